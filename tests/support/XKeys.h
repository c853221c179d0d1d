// The author's keyboard and pointer as the X server under Wine takes them, and the X server's
// keyboard focus. Keys sent with SendInput reach Wine's foreground window whatever window has the
// keyboard; keys typed through the X server reach the window the X server gives them to, as the
// author's do. The tests drive xdotool (setup.sh installs it), a program of the host that Wine
// starts like any other.
#pragma once

#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "support/TestSupport.h"

namespace xkeys {

// How a test waits while a host program runs: pumping the editor's messages as the loop that runs
// now would (the main loop's, or a question's own).
using cPump = std::function<bool(const std::function<bool()>&, DWORD)>;

// Inside the loop of a box or a modal dialog: the messages go through the dialog manager of the
// window that is active, as that loop would hand them on (Enter, Escape and the buttons' letters
// act on the dialog).
inline bool PumpAsDialogsDo(const std::function<bool()>& fnCond, DWORD dwTimeoutMs) {
  const DWORD t0 = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      const HWND hActive = GetActiveWindow();
      if (hActive && IsDialogMessageW(hActive, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (fnCond()) return true;
    if (GetTickCount() - t0 > dwTimeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

inline cPump DialogPump() { return &PumpAsDialogsDo; }

// On a thread with no window of the editor's: a wait.
inline cPump PlainPump() {
  return [](const std::function<bool()>& fnCond, DWORD dwMs) { return PumpUntil(fnCond, dwMs); };
}

// A name for a file of the host's under /tmp, named apart from every other test's: each desktop has
// a Wine server of its own, whose process ids the others' repeat, and its own X server.
inline std::string HostFileName(const char* pszWhat) {
  char szDisplay[64] = "";
  GetEnvironmentVariableA("DISPLAY", szDisplay, sizeof szDisplay);
  for (char* p = szDisplay; *p; ++p)
    if (!isalnum(static_cast<unsigned char>(*p))) *p = '_';
  return std::string("/tmp/kordane4-") + pszWhat + "-" + szDisplay + "-" + std::to_string(GetCurrentProcessId());
}

// Runs a command of the host's shell and waits until it ended; what it printed. The host program
// gets no handle of Wine's to wait on: it leaves its output under a name of its own once done. The
// wait takes in no message: what the author types meanwhile is for the loop that runs, which
// handles it once the caller returns to it (a dialog's own loop hands Enter to its dialog manager).
inline bool RunOnHost(const std::string& strCommand, std::string* pstrOut = nullptr) {
  static int s_nRun = 0;
  const std::string strBase = HostFileName("xkeys") + "-" + std::to_string(++s_nRun);
  const std::string strDone = HostPath((strBase + ".done").c_str());
  const std::string strLine = "/bin/sh -c \"" + strCommand + " >" + strBase + ".out 2>&1; mv " + strBase + ".out " +
                              strBase + ".done\"";
  // The host's shell, started as Wine starts a program of the host: with no handle of the process
  // or its thread. Wine reports in their place whatever its stack held there, now and then a handle
  // of this process's own that an earlier call left, or a value Wine reads as one (the desktop's
  // among them): closed, it would be lost to this process, and with the desktop's every look at
  // the front fails from then on. What is reported is not closed.
  std::string strArgs = strLine;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(HostPath("/bin/sh").c_str(), &strArgs[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  // A deadline for a host program that never ends, not a time it must keep.
  const DWORD t0 = GetTickCount();
  while (GetFileAttributesA(strDone.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount() - t0 > 60000) return false;
    Sleep(5);
  }
  if (pstrOut) *pstrOut = ReadFileText(strDone);
  DeleteFileA(strDone.c_str());
  return true;
}

// Keys as xdotool names them ("space", "Return", "ctrl+o", "n").
inline bool Key(const std::string& strKeys) { return RunOnHost("/usr/bin/xdotool key --delay 20 " + strKeys); }

inline bool Type(const std::string& strText) {
  return RunOnHost("/usr/bin/xdotool type --delay 20 '" + strText + "'");
}

// A left click of the author at the screen point (Wine's screen is the X server's root window).
inline bool Click(POINT pt) {
  return RunOnHost("/usr/bin/xdotool mousemove " + std::to_string(pt.x) + " " + std::to_string(pt.y) +
                   " click 1");
}

// The window that has the X server's keyboard focus (0: none could be read).
inline uint64_t Focus() {
  std::string strOut;
  if (!RunOnHost("/usr/bin/xdotool getwindowfocus -f", &strOut)) return 0;
  return strtoull(strOut.c_str(), nullptr, 10);
}

// The X window of a top-level window of any program under this Wine server.
inline uint64_t WindowOf(HWND hWnd) {
  const HWND hRoot = hWnd ? GetAncestor(hWnd, GA_ROOT) : nullptr;
  return hRoot ? reinterpret_cast<uintptr_t>(GetPropA(hRoot, "__wine_x11_whole_window")) : 0;
}

// The X server's keyboard focus is on the window, or comes there before the deadline (a window
// manager hands it on a moment after the window it had went).
inline bool FocusComesTo(HWND hWnd, const cPump& fnPump) {
  const uint64_t nWant = WindowOf(hWnd);
  if (!nWant) return false;
  const DWORD t0 = GetTickCount();
  for (;;) {
    if (Focus() == nWant) return true;
    if (GetTickCount() - t0 > 30000) return false;
    fnPump([] { return false; }, 20);
  }
}

// The desktop's window manager frames Wine's windows (the prefix of the managed tests' desktop).
inline bool WindowsManaged() {
  char sz[8] = "";
  DWORD cb = sizeof sz;
  return RegGetValueA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", "Managed", RRF_RT_REG_SZ, nullptr, sz,
                      &cb) == ERROR_SUCCESS &&
         (sz[0] == 'Y' || sz[0] == 'y');
}

// Where the X server shows an X window (a window's client area, under a window manager's frame);
// empty when it could not be read.
inline RECT PlaceOf(uint64_t nXWindow) {
  std::string strOut;
  RECT rc = {};
  if (!RunOnHost("/usr/bin/xwininfo -id " + std::to_string(nXWindow), &strOut)) return rc;
  auto Field = [&](const char* pszName) {
    const size_t n = strOut.find(pszName);
    return n == std::string::npos ? 0L : strtol(strOut.c_str() + n + strlen(pszName), nullptr, 10);
  };
  rc.left = Field("Absolute upper-left X:");
  rc.top = Field("Absolute upper-left Y:");
  rc.right = rc.left + Field("Width:");
  rc.bottom = rc.top + Field("Height:");
  return rc;
}

// A spot on the window's title bar (the window manager's frame, or the caption Wine draws without
// one), or on its close box. The window manager's title bar stands right above the client area,
// its close box at its right end.
inline POINT TitleSpot(HWND hWnd, bool bCloseBox) {
  if (WindowsManaged()) {
    const RECT rc = PlaceOf(WindowOf(hWnd));
    return POINT{bCloseBox ? rc.right - 8 : rc.left + 40, rc.top - 9};
  }
  RECT rc = {};
  GetWindowRect(hWnd, &rc);
  const int nFrame = GetSystemMetrics(SM_CYSIZEFRAME);
  return POINT{bCloseBox ? rc.right - nFrame - GetSystemMetrics(SM_CXSIZE) / 2 - 1 : rc.left + 40,
               rc.top + nFrame + GetSystemMetrics(SM_CYCAPTION) / 2};
}

// The author's pointer rests on the screen point, with no click.
inline bool PointerTo(POINT pt) {
  return RunOnHost("/usr/bin/xdotool mousemove " + std::to_string(pt.x) + " " + std::to_string(pt.y));
}

// The author's pointer rests off every window, on the bare desktop.
inline bool PointerAway() { return PointerTo(POINT{4, 1010}); }

// The X server shows the window's X window over the screen point: a window another process moved
// is there once that process and the window manager have dealt with the move, and a window just
// shown once the window manager has mapped it (before, a click there finds the desktop).
inline bool XWindowOver(HWND hWnd, POINT pt) {
  const uint64_t nWindow = WindowOf(hWnd);
  std::string strOut;
  if (!nWindow || !RunOnHost("/usr/bin/xwininfo -id " + std::to_string(nWindow), &strOut) ||
      strOut.find("Map State: IsViewable") == std::string::npos)
    return false;
  if (!RunOnHost("/usr/bin/xdotool getwindowgeometry --shell " + std::to_string(nWindow), &strOut)) return false;
  auto Value = [&strOut](const char* pszName) {
    const size_t n = strOut.find(std::string("\n") + pszName + "=");
    return n == std::string::npos ? -1L : strtol(strOut.c_str() + n + strlen(pszName) + 2, nullptr, 10);
  };
  const long x = Value("X"), y = Value("Y"), w = Value("WIDTH"), h = Value("HEIGHT");
  return w > 0 && h > 0 && pt.x >= x && pt.x < x + w && pt.y >= y && pt.y < y + h;
}

// How the X server shows the window, for a failure's message: its map state and its place.
inline std::string XWindowText(HWND hWnd) {
  const uint64_t nWindow = WindowOf(hWnd);
  std::string strState, strPlace;
  if (!nWindow) return "no X window";
  RunOnHost("/usr/bin/xwininfo -id " + std::to_string(nWindow) + " | grep 'Map State'", &strState);
  RunOnHost("/usr/bin/xdotool getwindowgeometry " + std::to_string(nWindow), &strPlace);
  return "X window " + std::to_string(nWindow) + ":" + strState + strPlace;
}

// The centre of a window on the screen.
inline POINT CentreOf(HWND hWnd) {
  RECT rc = {};
  GetWindowRect(hWnd, &rc);
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

}  // namespace xkeys
