// A program of the host (xdotool, xev, the shell) run from a test under Wine: the test's own
// handles stay open whatever Wine leaves in the process information it reports.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>

#include "support/XKeys.h"

namespace {

// Leaves the value in the stack below the caller, where the next calls' locals lie: a handle that
// an earlier call passed about stays there the same way.
__attribute__((noinline)) void LeaveOnTheStack(HANDLE h) {
  volatile HANDLE a[8192];
  for (auto& x : a) x = h;
}

bool StillOpen(HANDLE h) {
  DWORD dwFlags = 0;
  return GetHandleInformation(h, &dwFlags) != 0;
}

}  // namespace

// Wine starts a host program with no handle of its process or thread and reports whatever its
// stack held in their place; Wine reads a handle with its two low bits ignored, so a value one or
// two above a handle names it too (the desktop's handle, which Wine keeps from a close of its own
// value, among them).
TEST(HostProgram, RunningOneClosesNoHandleOfTheTests) {
  const HANDLE hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(hEvent != nullptr);
  // Once closed, the handle's number may go to the next handle made (the failure's message may
  // make one): it is looked at once and then left alone.
  bool bOpen = true;
  for (uintptr_t nLow : {0, 2}) {
    LeaveOnTheStack(reinterpret_cast<HANDLE>(reinterpret_cast<uintptr_t>(hEvent) | nLow));
    ASSERT_TRUE(xkeys::RunOnHost("true"));
    bOpen = StillOpen(hEvent);
    EXPECT_TRUE(bOpen) << "the event's handle was closed, the stack holding its value + " << nLow;
    if (!bOpen) break;
  }
  if (bOpen) CloseHandle(hEvent);

  // The desktop's handle: every look at the front goes through it.
  const HDESK hDesk = GetThreadDesktop(GetCurrentThreadId());
  ASSERT_TRUE(hDesk != nullptr);
  LeaveOnTheStack(reinterpret_cast<HANDLE>(reinterpret_cast<uintptr_t>(hDesk) | 2));
  ASSERT_TRUE(xkeys::RunOnHost("true"));
  GUITHREADINFO gui = {};
  gui.cbSize = sizeof gui;
  EXPECT_TRUE(GetGUIThreadInfo(0, &gui)) << "the front cannot be looked at: error " << GetLastError();
}
