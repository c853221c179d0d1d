#include "app/MsgBox.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

#include "app/AppGlobals.h"
#include "app/Log.h"
#include "app/TextFormat.h"
#include "app/WindowList.h"

namespace {

int WINAPI SystemMsgBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT uType) {
  return MessageBoxA(hOwner, pszText, pszCaption, uType);
}

MsgBoxFn s_pfnMsgBox = nullptr;

const char* const ERROR_CAPTION = "エラー";

// Boxes and file dialogs open.
int s_nOpenBoxes = 0;
// Waits of the main thread on a worker.
int s_nWorkerWaits = 0;

BOOL CALLBACK AddThreadWindow(HWND hWnd, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
  return TRUE;
}

// A question keeps the whole editor waiting, as a task-modal box does: the system's box disables
// its owner only, and the owner is often hidden (the stage window behind the world map or a sheet,
// the off-screen frame), so the window in front would take clicks and keys behind the question
// (a chip drawn on the map while the stage's question of ending is open, lost unasked). Every other
// window of the editor that can take input is disabled while the box is open; afterwards exactly
// those are enabled again, and the keys go back to the one that had them, which the box's owner
// took as the box closed.
class cQuestionHold {
 public:
  explicit cQuestionHold(HWND hOwner)
      : m_hActive(GetActiveWindow()), m_hFocus(GetFocus()), m_hOwner(hOwner ? GetAncestor(hOwner, GA_ROOT) : nullptr) {
    ++s_nOpenBoxes;
    SystemsDialogsOpen(true);
    std::vector<HWND> vAll;
    EnumThreadWindows(GetCurrentThreadId(), AddThreadWindow, reinterpret_cast<LPARAM>(&vAll));
    for (HWND h : vAll) {
      // The owner is the box's own to disable and enable again.
      if (h == m_hOwner || !IsWindowVisible(h) || !IsWindowEnabled(h)) continue;
      EnableWindow(h, FALSE);
      m_vDisabled.push_back(h);
    }
  }
  ~cQuestionHold() {
    for (HWND h : m_vDisabled)
      if (IsWindow(h)) EnableWindow(h, TRUE);
    --s_nOpenBoxes;
    SystemsDialogsOpen(false);
    if (std::find(m_vDisabled.begin(), m_vDisabled.end(), m_hActive) != m_vDisabled.end())
      GiveBackInput(m_hActive, m_hFocus);
    ReadTheHandOnOfAWindowGone();
  }
  cQuestionHold(const cQuestionHold&) = delete;
  cQuestionHold& operator=(const cQuestionHold&) = delete;

 private:
  HWND m_hActive, m_hFocus, m_hOwner;
  std::vector<HWND> m_vDisabled;
};

}  // namespace

MsgBoxFn SetMsgBoxFn(MsgBoxFn pfn) {
  MsgBoxFn old = s_pfnMsgBox;
  s_pfnMsgBox = pfn;
  return old;
}

bool EditorWaits() { return s_nOpenBoxes > 0 || s_nWorkerWaits > 0; }

int RunHeld(HWND hOwner, const std::function<int()>& fnAsk) {
  cQuestionHold hold(hOwner);
  return fnAsk();
}

cWorkerWait::cWorkerWait() { ++s_nWorkerWaits; }
cWorkerWait::~cWorkerWait() { --s_nWorkerWaits; }

int ShowMsgBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT uType) {
  // A box owned by no window of ours hands the keys, as it goes, to whatever window the system
  // finds next, another program's as like as not.
  if (!hOwner) hOwner = OwnerForABox();
  cQuestionHold hold(hOwner);
  if (s_pfnMsgBox) return s_pfnMsgBox(hOwner, pszText, pszCaption, uType);
  return AskWhereTheAuthorIs([&] { return SystemMsgBox(hOwner, pszText, pszCaption, uType); });
}

int MsgBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT uType) {
  return ShowMsgBox(hOwner, pszText, pszCaption, uType);
}

int MsgBoxActive(const char* pszText, const char* pszCaption, UINT uType) {
  return ShowMsgBox(GetActiveWindow(), pszText, pszCaption, uType);
}

int ErrorBoxText(const char* pszText) { return MsgBoxActive(pszText, ERROR_CAPTION, MB_OK); }

int ErrorBox(const char* pszFormat, ...) {
  char sz[MSG_BUF_SIZE];
  va_list args;
  va_start(args, pszFormat);
  FormatBounded(sz, sizeof sz, pszFormat, args);
  va_end(args);
  return MsgBoxActive(sz, ERROR_CAPTION, MB_OK);
}

int ErrorBoxOwned(HWND hOwner, const char* pszFormat, ...) {
  char sz[MSG_BUF_SIZE];
  va_list args;
  va_start(args, pszFormat);
  FormatBounded(sz, sizeof sz, pszFormat, args);
  va_end(args);
  return ShowMsgBox(hOwner, sz, ERROR_CAPTION, MB_OK);
}

int DebugErrorBox(const char* pszFormat, ...) {
  if (!IsErrorLogOn()) return 0;
  char sz[MSG_BUF_SIZE];
  va_list args;
  va_start(args, pszFormat);
  FormatBounded(sz, sizeof sz, pszFormat, args);
  va_end(args);
  return MsgBoxActive(sz, ERROR_CAPTION, MB_OK);
}

void OutOfMemory() {
  MsgBoxActive("メモリが不足しています！", ERROR_CAPTION, MB_OK);
  PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
}
