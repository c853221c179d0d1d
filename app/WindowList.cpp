#include "app/WindowList.h"

#include <commctrl.h>

#include <algorithm>

#include "app/PropSheet.h"
#include "app/Window.h"

// Every walk below runs over a copy of the list and skips entries that have left it meanwhile:
// the calls it makes (commands from accelerators, dialog messages, per-frame steps, activation
// messages) may unregister or delete windows and sheets.

void cWindowList::AddWindow(cWindow* lpWindow) {
  if (!HasWindow(lpWindow)) m_vWindows.push_back(lpWindow);
}

bool cWindowList::RemoveWindow(void* lpRegistered) {
  auto it = std::find(m_vWindows.begin(), m_vWindows.end(), lpRegistered);
  if (it == m_vWindows.end()) return false;
  m_vWindows.erase(it);
  return true;
}

bool cWindowList::HasWindow(const void* lpWindow) const {
  return std::find(m_vWindows.begin(), m_vWindows.end(), lpWindow) != m_vWindows.end();
}

bool cWindowList::RemoveSheet(const void* lpRegistered) {
  for (auto it = m_vSheets.begin(); it != m_vSheets.end(); ++it) {
    if (it->lpSheet == lpRegistered) {
      m_vSheets.erase(it);
      return true;
    }
  }
  return false;
}

bool cWindowList::HasSheet(const cPropSheet* lpSheet) const {
  for (const cSheetEntry& e : m_vSheets)
    if (e.lpSheet == lpSheet) return true;
  return false;
}

bool cWindowList::TranslateAccel(MSG* pMsg) {
  // Only a key going down or a character can be an accelerator's key: any other message goes on
  // without asking for the active window (a request to the window server under Wine, at every
  // message the program takes).
  const UINT uMsg = pMsg->message;
  if (uMsg != WM_KEYDOWN && uMsg != WM_SYSKEYDOWN && uMsg != WM_CHAR && uMsg != WM_SYSCHAR) return false;
  HWND hActive = GetActiveWindow();
  if (!hActive) return false;
  // The focus is asked once a message, when a table first needs it: each asking is a request to the
  // window server under Wine, and a page of four lists holds a table for each. A table that does not
  // fire leaves the focus where it was.
  HWND hFocus = nullptr;
  bool bFocusRead = false;
  std::vector<cWindow*> vSnapshot = m_vWindows;
  for (cWindow* w : vSnapshot) {
    if (!HasWindow(w) || !w->m_hWnd) continue;
    bool bActive;
    if (w->m_nKind == cWindow::KIND_PAGE)
      bActive = w->m_hSheetWnd == hActive &&
                reinterpret_cast<HWND>(SendMessageA(hActive, PSM_GETCURRENTPAGEHWND, 0, 0)) == w->m_hWnd;
    else
      bActive = w->m_hWnd == hActive;
    if (!bActive) continue;
    std::vector<cAccelEntry> vAccels = w->m_vAccels;
    for (const cAccelEntry& e : vAccels) {
      if (!e.hAccel) continue;
      if (e.hTarget != w->m_hWnd) {
        if (!bFocusRead) {
          hFocus = GetFocus();
          bFocusRead = true;
        }
        if (hFocus != e.hTarget) continue;
      }
      if (TranslateAcceleratorW(w->m_hWnd, e.hAccel, pMsg)) return true;
      // The command may have taken the window away.
      if (!HasWindow(w)) break;
    }
  }
  return false;
}

void cWindowList::ReapClosedSheets() {
  std::vector<cSheetEntry> vSnapshot = m_vSheets;
  for (const cSheetEntry& s : vSnapshot) {
    if (!HasSheet(s.lpSheet) || !s.lpSheet->m_hSheet) continue;
    if (SendMessageA(s.lpSheet->m_hSheet, PSM_GETCURRENTPAGEHWND, 0, 0)) continue;
    // The user closed it: the owner's pointer goes before the object, so nothing reached from
    // the destructors can find a half-deleted sheet.
    cPropSheet* lpSheet = s.lpSheet;
    lpSheet->DestroySheetWindow();
    for (const cSheetEntry& e : m_vSheets)
      if (e.lpSheet == lpSheet) {
        e.ClearOwnerSlot();
        break;
      }
    delete lpSheet;
  }
}

bool cWindowList::PreTranslate(MSG* pMsg) {
  // A sheet closed since the last message goes first; the message itself is still handled.
  ReapClosedSheets();
  if (TranslateAccel(pMsg)) return true;
  std::vector<cWindow*> vWindows = m_vWindows;
  for (cWindow* w : vWindows) {
    if (!HasWindow(w) || !w->m_hWnd) continue;
    if (IsDialogMessageW(w->m_hWnd, pMsg)) return true;
  }
  std::vector<cSheetEntry> vSheets = m_vSheets;
  for (const cSheetEntry& s : vSheets) {
    if (!HasSheet(s.lpSheet) || !s.lpSheet->m_hSheet) continue;
    if (SendMessageA(s.lpSheet->m_hSheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)))
      return true;
  }
  return false;
}

void cWindowList::ShowAll(int32_t bShow) {
  if (!bShow && !m_HiddenOpener.hActive) m_HiddenOpener = {GetActiveWindow(), GetFocus()};
  // The window that had the keys when the windows were hidden is shown last: a window manager
  // gives the keyboard to the window it maps last, and the system activates each window shown.
  HWND hLast = nullptr;
  if (bShow) {
    hLast = m_HiddenOpener.hActive;
    if (!hLast && !m_vOpeners.empty()) hLast = m_vOpeners.back().hActive;
    m_HiddenOpener = {};
  }
  int nCmd = bShow ? SW_SHOW : SW_HIDE;
  std::vector<HWND> vShow;
  std::vector<cWindow*> vWindows = m_vWindows;
  for (cWindow* w : vWindows) {
    // A page goes with its sheet; showing it by itself would lay it over the sheet's current page.
    if (!HasWindow(w) || !w->m_hWnd || w->m_nKind == cWindow::KIND_PAGE) continue;
    vShow.push_back(w->m_hWnd);
  }
  std::vector<cSheetEntry> vSheets = m_vSheets;
  for (const cSheetEntry& s : vSheets) {
    if (!HasSheet(s.lpSheet) || !s.lpSheet->m_hSheet) continue;
    vShow.push_back(s.lpSheet->m_hSheet);
  }
  auto it = std::find(vShow.begin(), vShow.end(), hLast);
  if (it != vShow.end()) std::rotate(it, it + 1, vShow.end());
  for (HWND h : vShow) ShowWindow(h, nCmd);
}

namespace {

bool CanTakeInput(HWND hWnd) { return hWnd && IsWindow(hWnd) && IsWindowVisible(hWnd) && IsWindowEnabled(hWnd); }

// The desktop's own window stands in front when no program's window does (a killed program's
// leaves it there).
bool NobodyIn(HWND hFront) { return !hFront || hFront == GetDesktopWindow() || hFront == GetShellWindow(); }

bool OursIn(HWND hFront) {
  DWORD dwPid = 0;
  if (hFront) GetWindowThreadProcessId(hFront, &dwPid);
  return hFront && dwPid == GetCurrentProcessId();
}

}  // namespace

bool NobodyInFront() { return NobodyIn(GetForegroundWindow()); }

// Bringing another window of ours up while ours is in front takes nothing from another program
// (the game of a test play keeps the front it has).
bool OursInFront() {
  const HWND hFront = GetForegroundWindow();
  return NobodyIn(hFront) || OursIn(hFront);
}

namespace {

// After something of the editor's own went, the front is brought back until the window that is to
// have it has held it for a while, for a few seconds at most. Once the front had gone elsewhere, a
// window manager is at work, which may hand the keyboard on again some moments later (later on a
// busy machine): the front is then looked after for those few seconds. It is looked at under every
// modal loop of the editor, whose loops dispatch thread timers too.
const DWORD FRONT_HELD_MS = 500;
const DWORD FRONT_BACK_MAX_MS = 3000;
const UINT FRONT_LOOK_MS = 50;

HWND (*s_pfnFrontWindow)() = nullptr;
UINT_PTR s_nFrontTimer = 0;
DWORD s_dwFrontSince = 0;  // when the hand-back began
DWORD s_dwHeldSince = 0;   // since when the window has held the front; 0: it does not
bool s_bFrontFromOurs = false;
bool s_bFrontMoved = false;  // the front was brought back at least once

void CALLBACK LookAtFront(HWND, UINT, UINT_PTR, DWORD) {
  const HWND hTarget = s_pfnFrontWindow ? s_pfnFrontWindow() : nullptr;
  const HWND hFront = GetForegroundWindow();
  const DWORD dwNow = GetTickCount();
  if (hTarget && hFront != hTarget && (!OursIn(hFront) || s_bFrontFromOurs)) {
    GiveBackInput(hTarget, hTarget, true);
    s_bFrontMoved = true;
  }
  if (!hTarget || GetForegroundWindow() != hTarget)
    s_dwHeldSince = 0;
  else if (!s_dwHeldSince)
    s_dwHeldSince = dwNow | 1;
  const bool bHeld = s_dwHeldSince && dwNow - s_dwHeldSince >= FRONT_HELD_MS && !s_bFrontMoved;
  if (!bHeld && dwNow - s_dwFrontSince < FRONT_BACK_MAX_MS) return;
  StopBringingFrontBack();
}

}  // namespace

void SetFrontWindowFn(HWND (*pfn)()) { s_pfnFrontWindow = pfn; }

void BringFrontBack(bool bFromOurs) {
  if (!s_pfnFrontWindow) return;
  s_bFrontFromOurs = s_nFrontTimer ? s_bFrontFromOurs || bFromOurs : bFromOurs;
  s_dwFrontSince = GetTickCount();
  s_dwHeldSince = 0;
  if (s_nFrontTimer) return;
  s_bFrontMoved = false;
  s_nFrontTimer = SetTimer(nullptr, 0, FRONT_LOOK_MS, &LookAtFront);
}

void StopBringingFrontBack() {
  if (s_nFrontTimer) KillTimer(nullptr, s_nFrontTimer);
  s_nFrontTimer = 0;
}

void GiveBackInput(HWND hActive, HWND hFocus, bool bTakeFront) {
  if (!CanTakeInput(hActive)) return;
  if (GetForegroundWindow() != hActive && (bTakeFront || OursInFront())) SetForegroundWindow(hActive);
  if (GetActiveWindow() != hActive) SetActiveWindow(hActive);
  if (GetActiveWindow() != hActive || GetFocus() == hFocus) return;
  if (!CanTakeInput(hFocus) || !IsChild(hActive, hFocus)) return;
  for (HWND h = GetParent(hFocus); h && h != hActive; h = GetParent(h))
    if (!IsWindowEnabled(h) || !IsWindowVisible(h)) return;
  SetFocus(hFocus);
}

namespace {

// A tool window the program has just shown turns down the keyboard that a window manager offers
// it for having been mapped last (Wine asks the window by a WM_MOUSEACTIVATE, and on a refusal
// gives the keyboard to the window that has the focus): the window that had the keys keeps them.
// The author's pointer on the tool window, or on its title above it, makes it take them as
// before, and the window is an ordinary one again from then on.
const UINT_PTR SHOWN_TOOL_SUBCLASS = 1;

bool PointerOn(HWND hWnd) {
  RECT rc;
  POINT pt;
  if (!GetWindowRect(hWnd, &rc) || !GetCursorPos(&pt)) return true;
  rc.top -= GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
  return PtInRect(&rc, pt) != 0;
}

LRESULT CALLBACK ShownToolProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR uId, DWORD_PTR) {
  if (uMsg == WM_MOUSEACTIVATE) {
    if (!PointerOn(hWnd)) return MA_NOACTIVATE;
    RemoveWindowSubclass(hWnd, ShownToolProc, uId);
  } else if (uMsg == WM_NCDESTROY) {
    RemoveWindowSubclass(hWnd, ShownToolProc, uId);
  }
  return DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

}  // namespace

void ShowToolWindow(HWND hTool, bool bShow) {
  if (!hTool) return;
  if (bShow && !IsWindowVisible(hTool)) SetWindowSubclass(hTool, ShownToolProc, SHOWN_TOOL_SUBCLASS, 0);
  ShowWindow(hTool, bShow ? SW_SHOWNA : SW_HIDE);
}

void cWindowList::EnableAll(int32_t bEnable) {
  if (!bEnable) {
    m_vOpeners.push_back(m_HiddenOpener.hActive ? m_HiddenOpener : cOpener{GetActiveWindow(), GetFocus()});
    m_HiddenOpener = {};
  }
  std::vector<cWindow*> vWindows = m_vWindows;
  for (cWindow* w : vWindows) {
    if (!HasWindow(w) || !w->m_hWnd) continue;
    w->Enable(bEnable);
  }
  std::vector<cSheetEntry> vSheets = m_vSheets;
  for (const cSheetEntry& s : vSheets) {
    if (!HasSheet(s.lpSheet) || !s.lpSheet->m_hSheet) continue;
    if (bEnable)
      s.lpSheet->ClearStyleBits(WS_DISABLED);
    else
      s.lpSheet->SetStyleBits(WS_DISABLED);
  }
  if (!bEnable || m_vOpeners.empty()) return;
  // The windows were still disabled when the sub-window went: the system could neither activate
  // its opener (it activates the next window it finds, the off-screen frame, where Escape asks to
  // end the program) nor put the focus back into it. They are the opener's again.
  const cOpener opener = m_vOpeners.back();
  m_vOpeners.pop_back();
  GiveBackInput(opener.hActive, opener.hFocus);
}

void cWindowList::FrameAll() {
  std::vector<cWindow*> vWindows = m_vWindows;
  for (cWindow* w : vWindows)
    if (HasWindow(w)) w->Frame();
}
