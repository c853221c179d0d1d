#include "app/WindowList.h"

#include <commctrl.h>

#include <algorithm>

#include "app/AppGlobals.h"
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
  if (bShow) m_hHiddenFor = nullptr;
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
  if (!bShow) {
    NoteHiding(vShow);
    // Wine waits two seconds for a window manager that is gone, or was never there, at each window
    // it hides or shows again: the windows stay up, disabled, beneath the one that takes their place.
    if (NoWindowManagerToWaitFor()) {
      StayUpDisabled(vShow);
      return;
    }
  }
  for (HWND h : vShow)
    if (!bShow || !KeptHiddenByOwner(h)) ShowWindow(h, nCmd);
  if (bShow) {
    m_vHiddenByList.clear();
    EnableLeftUp();
  }
}

void cWindowList::StayUpDisabled(const std::vector<HWND>& vHiding) {
  for (HWND h : vHiding) {
    if (!IsWindowVisible(h) || !IsWindowEnabled(h)) continue;
    EnableWindow(h, FALSE);
    m_vLeftUp.push_back(h);
  }
}

void cWindowList::EnableLeftUp() {
  std::vector<HWND> vLeftUp;
  vLeftUp.swap(m_vLeftUp);
  for (HWND h : vLeftUp)
    if (IsWindow(h)) EnableWindow(h, TRUE);
}

void cWindowList::NoteHiding(const std::vector<HWND>& vHiding) {
  auto fnHas = [](const std::vector<HWND>& v, HWND h) { return std::find(v.begin(), v.end(), h) != v.end(); };
  // Windows that went since they were noted are forgotten: their handles may come again.
  auto fnGone = [](HWND h) { return !IsWindow(h); };
  m_vHiddenByOwner.erase(std::remove_if(m_vHiddenByOwner.begin(), m_vHiddenByOwner.end(), fnGone),
                         m_vHiddenByOwner.end());
  for (HWND h : vHiding) {
    if (IsWindowVisible(h)) {
      m_vHiddenByOwner.erase(std::remove(m_vHiddenByOwner.begin(), m_vHiddenByOwner.end(), h), m_vHiddenByOwner.end());
      if (!fnHas(m_vHiddenByList, h)) m_vHiddenByList.push_back(h);
    } else if (!fnHas(m_vHiddenByList, h) && !fnHas(m_vHiddenByOwner, h)) {
      m_vHiddenByOwner.push_back(h);
    }
  }
}

bool cWindowList::KeptHiddenByOwner(HWND h) const {
  return std::find(m_vHiddenByOwner.begin(), m_vHiddenByOwner.end(), h) != m_vHiddenByOwner.end();
}

void cWindowList::HideOthersFor(HWND hNew) {
  if (!hNew) return;
  // The new window's own tool windows, made with it, stay.
  auto fnOther = [hNew](HWND h) { return h && h != hNew && GetWindow(h, GW_OWNER) != hNew; };
  std::vector<HWND> vHide;
  std::vector<cWindow*> vWindows = m_vWindows;
  for (cWindow* w : vWindows)
    if (HasWindow(w) && fnOther(w->m_hWnd) && w->m_nKind != cWindow::KIND_PAGE) vHide.push_back(w->m_hWnd);
  std::vector<cSheetEntry> vSheets = m_vSheets;
  for (const cSheetEntry& s : vSheets)
    if (HasSheet(s.lpSheet) && fnOther(s.lpSheet->m_hSheet)) vHide.push_back(s.lpSheet->m_hSheet);
  m_hHiddenFor = hNew;
  NoteHiding(vHide);
  KeyboardComesFirstTo(hNew);
  // Without a window manager to wait for (found gone as the new window took the keys, or none
  // there): the others stay up, as in ShowAll.
  if (NoWindowManagerToWaitFor()) {
    StayUpDisabled(vHide);
    return;
  }
  for (HWND h : vHide) ShowWindow(h, SW_HIDE);
}

void cWindowList::GiveBackBeforeGoing(HWND hGoing) {
  if (!hGoing || hGoing != m_hHiddenFor || m_vOpeners.empty()) return;
  ShowAll(1);
  SetEnabled(1);
  // The opener stays noted: enabling again once the window went hands it the keys it has already.
  GiveBackInput(m_vOpeners.back().hActive, m_vOpeners.back().hFocus);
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

HWND (*s_pfnFrontWindow)() = nullptr;

// The window that is to have the keys once the author comes back from another program, and the
// control that is to have the focus in it.
HWND s_hNotedActive = nullptr;
HWND s_hNotedFocus = nullptr;

// A window manager offers the keyboard to the windows it maps and to the window it finds in
// front when another goes (Wine asks the window whether it takes the offer as a click on its menu
// would, with no button down). Once one has come, a window manager is at work on this desktop.
bool s_bOffersCome = false;

// No window manager is at work, though Wine leaves its windows to one: one went while the editor
// ran, or none was there (WindowManagerGone), until an offer of the keyboard shows one at work.
bool s_bWindowManagerWent = false;

// The editor is reading what the window manager did about a window of its own it mapped or let
// go: the offers of the keyboard that come meanwhile are the window manager's doing.
int s_nSettling = 0;

// The process of the game a test play runs, while it runs.
DWORD s_dwGame = 0;

// The game's window the editor has seen in front (SeeTheGamesWindowInFront), while the test play
// runs: an offer of the keyboard that comes while it is in front is the author's way in.
HWND s_hGameSeen = nullptr;

// The author's last input went to the running game (SetTestPlayProcess), and the hook that sees
// the author's next press in the editor, in whatever loop takes it.
bool s_bAuthorWithGame = false;
HHOOK s_hPressHook = nullptr;

LRESULT CALLBACK PressHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION && wParam == PM_REMOVE && IsAuthorPress(*reinterpret_cast<const MSG*>(lParam)))
    s_bAuthorWithGame = false;
  return CallNextHookEx(s_hPressHook, nCode, wParam, lParam);
}

// Under a window manager, the desktop's own window in front stands for a program that is not
// Wine's, where the author went while the editor was busy (CatchUpWithTheWindowSystem), until
// another window has the front.
bool s_bAuthorOutsideWine = false;

// The editor replaces the window that has the keys (ReplacingWindow), and the author went to
// another program of Wine's meanwhile (OursInFront).
bool s_bReplacing = false;
bool s_bLeftWhileReplacing = false;

// A window never shown to the author: the class of the probes (SettleWithWindowManager), and where
// a window that turned an offer down is told to take the activation again.
HWND s_hMark = nullptr;
const char* const MARK_CLASS = "Kordane4_KeysMark";

// Posted to the mark window: the windows held from the activation take it again.
const UINT WM_ACTIVATABLE_AGAIN = WM_APP + 0x3A1;
std::vector<HWND> s_vHeldFromActivation;
// A tool window went before the window manager's offer for it was read
// (HoldTheKeysTillTheOfferIsRead): the window system's events are read before the windows held
// take the activation again.
bool s_bHiddenOfferToRead = false;
void ReadWindowSystemEvents();
// The tool windows shown while one window had the keys count as shown while another had them.
void KeysAtShowPassOn(HWND hFrom, HWND hTo);

// Posted to the mark window, and its timer while a test play runs: the editor looks at the game's
// window in front.
const UINT WM_SEE_THE_GAMES_FRONT = WM_APP + 0x3A3;
const UINT_PTR GAME_LOOK_TIMER = 1;
const UINT GAME_LOOK_MS = 50;
void SeeTheGamesWindowInFront();

// Posted to the mark window as the editor lost the front to another program: the offers a window
// manager made as it mapped windows of ours are read, and none is due any more (MapOfferDueAsShown).
const UINT WM_MAP_OFFERS_READ = WM_APP + 0x3A4;
bool s_bMapOffersToRead = false;
// A window of ours may have a map offer due.
bool s_bMapOfferDue = false;
void ReadTheMapOffersLeft();

// The window that kept the keys as an offer of the keyboard to a tool window was turned down
// (KeepTheKeysFromTheOffer), while it is held from the activation.
HWND s_hKeptFromTheOffer = nullptr;

void ActivatableAgain(HWND hHeld) {
  if (IsWindow(hHeld))
    SetWindowLongPtrA(hHeld, GWL_EXSTYLE, GetWindowLongPtrA(hHeld, GWL_EXSTYLE) & ~WS_EX_NOACTIVATE);
}

// The windows held from the activation as an offer was read take it again: the offer is through.
void HeldWindowsActivatableAgain() {
  std::vector<HWND> vHeld;
  vHeld.swap(s_vHeldFromActivation);
  s_hKeptFromTheOffer = nullptr;
  for (HWND hHeld : vHeld) ActivatableAgain(hHeld);
}

// On the first probe of a settling (SettleWithWindowManager): the window manager's offer of the
// keyboard for it is decided as it is read (ProbeOfferRead).
const char* const PROBE_DECIDES_PROP = "Kordane4_ProbeDecides";
void ProbeOfferRead();

LRESULT CALLBACK MarkProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_MOUSEACTIVATE && GetPropA(hWnd, PROBE_DECIDES_PROP)) {
    ProbeOfferRead();
    return MA_NOACTIVATE;
  }
  // The one that takes the activation (the stand-in while a window is replaced) is asked about the
  // window manager's offers as any window of the editor's is.
  if (uMsg == WM_MOUSEACTIVATE && TurnDownKeyboardOffer(hWnd, lParam)) return MA_NOACTIVATE;
  if (uMsg == WM_SEE_THE_GAMES_FRONT || (uMsg == WM_TIMER && wParam == GAME_LOOK_TIMER)) {
    SeeTheGamesWindowInFront();
    return 0;
  }
  if (uMsg == WM_MAP_OFFERS_READ) {
    ReadTheMapOffersLeft();
    return 0;
  }
  if (uMsg != WM_ACTIVATABLE_AGAIN) return DefWindowProcA(hWnd, uMsg, wParam, lParam);
  if (s_bHiddenOfferToRead) {
    s_bHiddenOfferToRead = false;
    ReadWindowSystemEvents();
  }
  HeldWindowsActivatableAgain();
  return 0;
}

HWND MarkWindow() {
  if (s_hMark && IsWindow(s_hMark)) return s_hMark;
  const HINSTANCE hInst = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MarkProc;
  wc.hInstance = hInst;
  wc.lpszClassName = MARK_CLASS;
  RegisterClassA(&wc);
  // A popup with a system menu is one the window manager takes; an empty region shows nothing of
  // it wherever it is put, and it stays off the taskbar and the window switcher.
  s_hMark = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MARK_CLASS, "", WS_POPUP | WS_SYSMENU, -100, -100,
                            4, 4, nullptr, nullptr, hInst, nullptr);
  if (!s_hMark) return nullptr;
  HRGN hNone = CreateRectRgn(0, 0, 0, 0);
  if (hNone && !SetWindowRgn(s_hMark, hNone, FALSE)) DeleteObject(hNone);
  return s_hMark;
}

// The window takes no activation until the offer of the keyboard being read is through: the
// system then finds no window of ours to hand the keyboard on to.
bool TakesNoActivationUntilTheOfferIsThrough(HWND hWnd) {
  const LONG_PTR nExStyle = GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
  const HWND hMark = MarkWindow();
  if (!hMark || (nExStyle & WS_EX_NOACTIVATE)) return false;
  if (s_vHeldFromActivation.empty() && !PostMessageA(hMark, WM_ACTIVATABLE_AGAIN, 0, 0)) return false;
  s_vHeldFromActivation.push_back(hWnd);
  SetWindowLongPtrA(hWnd, GWL_EXSTYLE, nExStyle | WS_EX_NOACTIVATE);
  return true;
}

// No window of ours takes the activation until the offer being read is through: the system hands
// a refused offer on to the window that has the focus, the active one, or the one that had the
// keyboard last, whichever it finds, and would ask the X server for the keyboard with the offer's
// stamp.
void NoWindowTakesTheOffer() {
  if (GetActiveWindow()) SetActiveWindow(nullptr);
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM) -> BOOL {
        if (IsWindowVisible(h)) TakesNoActivationUntilTheOfferIsThrough(h);
        return TRUE;
      },
      0);
}

// The top-level window under the author's pointer; none where the pointer cannot be read.
HWND RootUnderPointer() {
  POINT pt;
  return GetCursorPos(&pt) ? GetAncestor(WindowFromPoint(pt), GA_ROOT) : nullptr;
}

// The process of the top-level window under the author's pointer; none on the bare desktop or
// where the pointer cannot be read.
DWORD ProcessUnderPointer() {
  const HWND hUnder = RootUnderPointer();
  DWORD dwPid = 0;
  if (!hUnder || hUnder == GetDesktopWindow() || !GetWindowThreadProcessId(hUnder, &dwPid)) return 0;
  return dwPid;
}

// The author is pressing the button on another program's window: the keyboard goes there, and
// what is offered to the editor meanwhile (a window manager's focus of a window of ours it mapped,
// stamped later than that click as it is read late) is not the author's way in.
bool AuthorPressesOnAnotherProgram() {
  if (GetAsyncKeyState(VK_LBUTTON) >= 0) return false;
  const DWORD dwUnder = ProcessUnderPointer();
  return dwUnder && dwUnder != GetCurrentProcessId();
}

// The author went to another program by a click: the author's pointer is on a window of it, and
// it has the front, or is taking it from the editor (the front is then nobody's window, and none of
// the editor's is active any more, until that program has made its window active).
bool AuthorClickedAnotherProgram() {
  const HWND hFront = GetForegroundWindow();
  const DWORD dwUnder = ProcessUnderPointer();
  if (!hFront) return !GetActiveWindow() && dwUnder && dwUnder != GetCurrentProcessId();
  DWORD dwFront = 0;
  if (OursIn(hFront) || NobodyIn(hFront) || !GetWindowThreadProcessId(hFront, &dwFront)) return false;
  return dwFront == dwUnder;
}

// The author's pointer is on the window, or on its title above it.
bool PointerOn(HWND hWnd) {
  RECT rc;
  POINT pt;
  if (!GetWindowRect(hWnd, &rc) || !GetCursorPos(&pt)) return true;
  rc.top -= GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
  return PtInRect(&rc, pt) != 0;
}

// Lets the editor read what arrived for its windows meanwhile, without handing on any message of
// its own queue: the window system's events are dealt with as the editor's threads wait.
void ReadWindowSystemEvents() { MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0); }

// Posted to the mark window and taken at once: the thread's last message is one of now.
const UINT WM_STAMP_NOW = WM_APP + 0x3A2;

// Without a window manager the system asks the X server for the keyboard of the window it
// activates or focuses, the request stamped with the time of the last message the thread took,
// and the X server ignores a request older than its last change of focus. An editor idle while a
// game or the program in front went (the X server gave the keyboard to nobody as its window went)
// would ask with a stamp from before that: its request is made to carry the time of now.
void StampRequestsNow() {
  const HWND hMark = MarkWindow();
  if (!hMark || !PostMessageA(hMark, WM_STAMP_NOW, 0, 0)) return;
  MSG msg;
  PeekMessageA(&msg, hMark, WM_STAMP_NOW, WM_STAMP_NOW, PM_REMOVE);
}

}  // namespace

bool IsKeysBookkeeping(const MSG& msg) { return s_hMark && msg.hwnd == s_hMark; }

bool NobodyInFront() { return NobodyIn(GetForegroundWindow()); }

// Without a window manager, asks the X server again for the keyboard of the window the system
// calls active: the system asks only as the activation or the focus moves, and a request it made
// with an old stamp, or before the window that had the keyboard went, left it with nobody.
// It asks twice, first with the stamp of the last message the thread took, then with that of now.
// The system turns a message's time into the X server's through an offset it learns from the
// events it reads, against a tick count it updates only every 16 ms or so: read on a busy machine,
// an event can set that offset ahead of the X server's clock, and a stamp of now then lies in the
// X server's future, which it ignores too. The earlier stamp is older by the work done since that
// message; where it is older than the last change of focus, the stamp of now is taken. Both ask
// for the same window, so whichever the X server takes leaves the keyboard there.
static void AskKeyboardAgain() {
  const HWND hFocus = GetFocus();
  if (s_bOffersCome || !hFocus) return;
  SetFocus(nullptr);
  SetFocus(hFocus);
  StampRequestsNow();
  SetFocus(nullptr);
  SetFocus(hFocus);
}

void KeyboardFollowsActivation() {
  if (!s_bAuthorWithGame && OursIn(GetForegroundWindow())) AskKeyboardAgain();
}

// Bringing another window of ours up while ours is in front takes nothing from another program
// (the game of a test play keeps the front it has). Wine gives the front to its desktop's own
// window as the X server's keyboard goes to a program that is not Wine's; a window that goes in
// front leaves no front at all. Without a window manager the desktop's window in front is such a
// program's, where the author went: the editor takes nothing from it. (A window manager hands the
// keyboard to the desktop itself for a moment as windows come and go; only where the editor
// changed no window meanwhile does it stand for such a program there.)
bool OursInFront() {
  const HWND hFront = GetForegroundWindow();
  const bool bDesktop = hFront && hFront == GetDesktopWindow();
  if (!bDesktop) s_bAuthorOutsideWine = false;
  if (OursIn(hFront)) {
    s_bLeftWhileReplacing = false;
    return true;
  }
  // While a window is replaced after a long read, the author's click on another program is the
  // only thing that takes the front: nobody's front with a window of ours still active is that
  // program's thread taking it, before it made its window active, and once seen, nobody's front is
  // that program's until the editor is in front again. Under a window manager the window that
  // stands in for the replaced one keeps its focus meanwhile (StandInWhileReplacing), so the
  // desktop's window in front is a program that is not Wine's, where the author went.
  if (s_bReplacing &&
      (hFront ? !NobodyIn(hFront) || (bDesktop && s_bOffersCome) : (GetActiveWindow() || s_bLeftWhileReplacing)))
    s_bLeftWhileReplacing = true;
  if (s_bLeftWhileReplacing) return false;
  if (bDesktop && (!s_bOffersCome || s_bAuthorOutsideWine)) return false;
  return NobodyIn(hFront);
}

void SetFrontWindowFn(HWND (*pfn)()) { s_pfnFrontWindow = pfn; }

bool IsAuthorPress(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return (msg.lParam & (1 << 30)) == 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

void SetTestPlayProcess(DWORD dwPid) {
  s_dwGame = dwPid;
  s_bAuthorWithGame = dwPid != 0;
  s_hGameSeen = nullptr;
  // The game's windows are looked at while it runs: a window manager's offers for the editor's
  // windows then are told from the author's by whether the editor has seen the game's window in
  // front (GameShowsANewWindowInFront).
  if (const HWND hMark = MarkWindow()) {
    if (dwPid)
      SetTimer(hMark, GAME_LOOK_TIMER, GAME_LOOK_MS, nullptr);
    else
      KillTimer(hMark, GAME_LOOK_TIMER);
  }
  if (dwPid && !s_hPressHook) s_hPressHook = SetWindowsHookExA(WH_GETMESSAGE, PressHookProc, nullptr, GetCurrentThreadId());
  if (!dwPid && s_hPressHook) {
    UnhookWindowsHookEx(s_hPressHook);
    s_hPressHook = nullptr;
  }
}

HWND FrontWindow() { return s_pfnFrontWindow ? s_pfnFrontWindow() : nullptr; }

// The control can take the focus in the window: it and every window between them take input.
static bool FocusCanGoTo(HWND hActive, HWND hFocus) {
  if (!CanTakeInput(hFocus) || !IsChild(hActive, hFocus)) return false;
  for (HWND h = GetParent(hFocus); h && h != hActive; h = GetParent(h))
    if (!IsWindowEnabled(h) || !IsWindowVisible(h)) return false;
  return true;
}

static void TakeInput(HWND hActive, HWND hFocus);

void GiveBackInput(HWND hActive, HWND hFocus) {
  if (!CanTakeInput(hActive)) return;
  // Looked at now, not before: the author may have gone to another program a moment ago. Its
  // window keeps the keys, and without a window manager the system would move the keyboard to any
  // window of ours activated meanwhile: the window is noted and has them when the author is back.
  // So while the author's last input went to a test play's game, whatever the system made of the
  // front meanwhile.
  if (!OursInFront() || s_bAuthorWithGame) {
    s_hNotedActive = hActive;
    s_hNotedFocus = hFocus;
    return;
  }
  s_hNotedActive = s_hNotedFocus = nullptr;
  TakeInput(hActive, hFocus);
}

// The window is brought to the front and activated, the control focused. A window manager is asked
// with the stamp of now; without one, the X server is asked once more when all is done, with the
// stamp the moves had and with that of now (AskKeyboardAgain).
static void TakeInput(HWND hActive, HWND hFocus) {
  if (s_bOffersCome) StampRequestsNow();
  if (GetForegroundWindow() != hActive) SetForegroundWindow(hActive);
  if (GetActiveWindow() != hActive) SetActiveWindow(hActive);
  if (GetActiveWindow() != hActive) return;
  if (GetFocus() != hFocus && FocusCanGoTo(hActive, hFocus)) SetFocus(hFocus);
  // Without a window manager the system asked the X server for the keyboard as the window or the
  // control moved (with the stamp of the last message, which may be older than the last change of
  // the X server's focus), and for nothing where nothing moved.
  AskKeyboardAgain();
}

void GiveKeysOnComingBack() {
  HWND hActive = s_hNotedActive, hFocus = s_hNotedFocus;
  s_hNotedActive = s_hNotedFocus = nullptr;
  const HWND hNow = GetActiveWindow();
  // A window the author brought up themselves keeps the keys; the off-screen frame and a tool
  // window the system activated hand them on.
  if (CanTakeInput(hNow) && !IsToolWindow(hNow) && hNow != g_hMainWnd) return;
  if (!CanTakeInput(hActive)) hActive = hFocus = FrontWindow();
  if (hActive && hActive != hNow) GiveBackInput(hActive, hFocus);
}

bool KeysNoted() { return s_hNotedActive != nullptr; }

void KeysComeAsTheGameWent() {
  // Nobody's front is what the game's window left as it went: without a window manager that is
  // the desktop's too, the X server's keyboard having gone back to nobody as the window went.
  if (!s_hNotedActive || !NobodyIn(GetForegroundWindow())) return;
  HWND hActive = s_hNotedActive, hFocus = s_hNotedFocus;
  s_hNotedActive = s_hNotedFocus = nullptr;
  if (!CanTakeInput(hActive)) hActive = hFocus = FrontWindow();
  if (CanTakeInput(hActive)) TakeInput(hActive, hFocus);
}

void StandBelow(HWND hWnd, HWND hFront) {
  // Under a window manager the window it focused last is offered the keyboard, wherever windows
  // stand; a window put below another there would go below every other window of its layer.
  if (s_bOffersCome || !CanTakeInput(hWnd) || !hFront || hFront == hWnd) return;
  SetWindowPos(hWnd, hFront, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER);
}

// The window of the test play's game that shows in front, if any.
static HWND GameWindowInFront() {
  const HWND hFront = GetForegroundWindow();
  DWORD dwPid = 0;
  if (!s_dwGame || !hFront || !IsWindowVisible(hFront)) return nullptr;
  GetWindowThreadProcessId(hFront, &dwPid);
  return dwPid == s_dwGame ? hFront : nullptr;
}

// A window of the test play's game shows in front that the editor has not seen there yet: the game
// put it up a moment ago in place of its last one (a switch between full screen and a window), and
// a window manager's offer that comes now is its hand-on as the game's last window went, read late,
// after the new one took the keyboard. Taken, the system's front would go to the editor while the
// X server keeps the keyboard with the game (the offer's stamp is older than the new window's). The
// offers that come until the editor has seen the window are turned down, and it looks at once. (A
// game that goes hides its window first: its hand-on finds no window of it showing.)
static bool GameShowsANewWindowInFront() {
  const HWND hGame = GameWindowInFront();
  if (!hGame || hGame == s_hGameSeen) return false;
  if (const HWND hMark = MarkWindow()) PostMessageA(hMark, WM_SEE_THE_GAMES_FRONT, 0, 0);
  return true;
}

// The author's pointer is on the window, or its title, where no other window lies above it.
static bool PointerShowsOn(HWND hWnd) {
  if (!PointerOn(hWnd)) return false;
  const HWND hUnder = RootUnderPointer();
  return !hUnder || hUnder == hWnd || hUnder == GetDesktopWindow();
}

// A window manager's offer of the keyboard, as the system asks the window about it: a click on its
// menu, with no button down or with the pointer elsewhere. The author's click on another program
// a moment before keeps the button down for every program while the offer is read late, and
// the author's own click on the window's menu comes with the pointer on it.
static bool IsOfferOfTheKeyboard(HWND hWnd, LPARAM lParam) {
  return lParam == MAKELPARAM(HTMENU, WM_LBUTTONDOWN) && (GetKeyState(VK_LBUTTON) >= 0 || !PointerShowsOn(hWnd));
}

// On a window of ours shown while the editor has the front, until the first offer of the keyboard
// to it is read, or the editor has read what came for it by the time it lost the front: a window
// manager offers a window it maps the keyboard as it maps it, or not at all.
const char* const MAP_OFFER_DUE_PROP = "Kordane4_MapOfferDue";

void MapOfferDueAsShown(HWND hWnd, bool bShown) {
  // Only where a window manager has made offers. The mark window, which reads what is left as
  // the front goes, is made here if need be, not in the middle of the change of activation.
  if (bShown && s_bOffersCome && !(GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) && !IsToolWindow(hWnd) &&
      OursIn(GetForegroundWindow()) && MarkWindow() && SetPropA(hWnd, MAP_OFFER_DUE_PROP, reinterpret_cast<HANDLE>(1)))
    s_bMapOfferDue = true;
  else
    RemovePropA(hWnd, MAP_OFFER_DUE_PROP);
}

void MapOffersReadAsTheFrontGoes() {
  if (!s_bMapOfferDue || s_bMapOffersToRead || !s_hMark) return;
  s_bMapOffersToRead = PostMessageA(s_hMark, WM_MAP_OFFERS_READ, 0, 0) != FALSE;
}

namespace {

// The window manager sent its offer for a window it mapped before the author's click that took
// the front from the editor: it lies among the window system's events the editor has not read
// yet, which are read now (the system reads them only once the editor's queue is empty). Any offer
// that comes after is the author's own. An offer read before is through: the windows held from
// the activation as it was read take it again first, or the events read now (the author's click
// on one of them among them) would find them held.
void ReadTheMapOffersLeft() {
  s_bMapOffersToRead = false;
  HeldWindowsActivatableAgain();
  ReadWindowSystemEvents();
  s_bMapOfferDue = false;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM) -> BOOL {
        RemovePropA(h, MAP_OFFER_DUE_PROP);
        return TRUE;
      },
      0);
}

}  // namespace

bool TurnDownKeyboardOffer(HWND hWnd, LPARAM lParam) {
  const bool bMapOffer = RemovePropA(hWnd, MAP_OFFER_DUE_PROP) != nullptr;
  if (!IsOfferOfTheKeyboard(hWnd, lParam)) return false;
  s_bOffersCome = true;
  s_bWindowManagerWent = false;
  // The author's own ways into the editor (a click on a window or its frame, the window switcher,
  // a taskbar, a pager, the window manager's menu) all come as such an offer, whatever program has
  // the front: they are taken. Only the offers the window manager makes of its own accord for
  // what the editor itself did (a window of ours mapped, or going) are told apart, by the editor's
  // reading them right where it did it (s_nSettling), and turned down while another program has
  // the front: the author went there meanwhile. So is one that comes while a window of the test
  // play's game the editor has not seen yet shows in front (GameShowsANewWindowInFront), and every
  // one that comes while the author presses the button on another program's window, wherever the
  // front is yet, and the offer the window manager made as it mapped a window the editor showed
  // while it had the front, read only once the author went to another program by a click
  // (AuthorClickedAnotherProgram): decided before that click and taken, it would give the window
  // the system's front with a stamp older than the click, the X server's keyboard staying with
  // that program. The changes of activation sent meanwhile are taken in first: another program
  // may have taken the front a moment ago.
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  if (!AuthorPressesOnAnotherProgram() && !(bMapOffer && AuthorClickedAnotherProgram())) {
    if (OursInFront()) return false;
    if (!s_nSettling && !GameShowsANewWindowInFront()) {
      s_bAuthorWithGame = false;
      return false;
    }
  }
  NoWindowTakesTheOffer();
  return true;
}

bool TurnsDownTheOffer(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_SHOWWINDOW && !lParam) MapOfferDueAsShown(hWnd, wParam != 0);
  if (uMsg == WM_ACTIVATEAPP && !wParam) MapOffersReadAsTheFrontGoes();
  return uMsg == WM_MOUSEACTIVATE && TurnDownKeyboardOffer(hWnd, lParam);
}

namespace {

// The system hands the window manager's offer for a settling's probe (which takes no activation
// itself) on to the window of ours that has the focus, and asks the X server for its keyboard with
// the offer's stamp: that window takes the front back, and the keyboard too where the offer was
// stamped as late as a click on another program read after it. Decided as it is read, not as the
// settling began: while another program has the front or is taking it, no window of ours takes it.
void ProbeOfferRead() {
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  if (OursInFront() && !AuthorPressesOnAnotherProgram() && !AuthorClickedAnotherProgram()) return;
  NoWindowTakesTheOffer();
}

}  // namespace

// The window that had the keys as the tool window was shown, and has them still, keeps them as
// the offer to the tool window is turned down; false when it has them no more. It keeps them too
// while the front is nobody's window: the program the author clicked a moment ago has the front
// already and makes its window active only next, and the offer, handed on to the window that has
// the keys, would take the keyboard from it with a stamp later than the click.
static bool KeepTheKeysFromTheOffer(HWND hKeysAtShow) {
  const HWND hFocus = GetFocus();
  const HWND hKeys = hFocus ? GetAncestor(hFocus, GA_ROOT) : GetActiveWindow();
  const HWND hFront = GetForegroundWindow();
  if (hKeys != hKeysAtShow || !CanTakeInput(hKeys) || IsToolWindow(hKeys) || (hFront && hFront != hKeys))
    return false;
  if (TakesNoActivationUntilTheOfferIsThrough(hKeys)) s_hKeptFromTheOffer = hKeys;
  return true;
}

namespace {

// Wine waits up to two seconds for the window manager to take a window it maps before it hides it
// again. A wait that long found none: it went while the editor ran (the author stopped it, or
// switched desktops). The editor goes on as on a desktop without one until the next offer of the
// keyboard shows one at work again, so that no closing waits for it.
const DWORD NO_WINDOW_MANAGER_MS = 1800;

void WindowManagerGone() {
  s_bOffersCome = false;
  s_bWindowManagerWent = true;
}

// The editor looked once whether a window manager Wine leaves its windows to is there
// (FindNoWindowManagerThere).
bool s_bLookedForOne = false;

void KeysWindowTakesOffersAgain() {
  const HWND hKept = s_hKeptFromTheOffer;
  if (!hKept || !OursInFront() || AuthorPressesOnAnotherProgram()) return;
  s_hKeptFromTheOffer = nullptr;
  s_vHeldFromActivation.erase(std::remove(s_vHeldFromActivation.begin(), s_vHeldFromActivation.end(), hKept),
                              s_vHeldFromActivation.end());
  ActivatableAgain(hKept);
}

// A window never seen (one pixel with an empty region), owned by hOwner, that takes no activation.
HWND NewProbe(HWND hOwner) {
  const HWND hProbe = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MARK_CLASS, "", WS_POPUP | WS_SYSMENU, 0, 0,
                                      1, 1, hOwner, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!hProbe) return nullptr;
  HRGN hNone = CreateRectRgn(0, 0, 0, 0);
  if (hNone && !SetWindowRgn(hProbe, hNone, FALSE)) DeleteObject(hNone);
  return hProbe;
}

// Wine hides a window before it destroys it, and holds the editor still for two seconds, the window
// showing, at each window it hides that no window manager took. Once the editor found no window
// manager to wait for, the going window and the windows it owns are marked hidden without being
// hidden: they have nothing left to hide as they are destroyed, and leave the screen with their X
// windows. (The editor does not look for one here: a window goes also while the author is in
// another program, and a window manager would offer the look's windows the keyboard.)
void GoesOffTheScreenAsDestroyed(HWND hWnd) {
  if (!s_bWindowManagerWent) return;
  struct cGoing {
    HWND hWnd;
    std::vector<HWND> vWindows;
  } going = {hWnd, {hWnd}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM lParam) -> BOOL {
        cGoing* p = reinterpret_cast<cGoing*>(lParam);
        for (HWND hOwner = GetWindow(h, GW_OWNER); hOwner; hOwner = GetWindow(hOwner, GW_OWNER))
          if (hOwner == p->hWnd) {
            p->vWindows.push_back(h);
            break;
          }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&going));
  for (HWND h : going.vWindows) {
    const LONG_PTR nStyle = GetWindowLongPtrA(h, GWL_STYLE);
    if (nStyle & WS_VISIBLE) SetWindowLongPtrA(h, GWL_STYLE, nStyle & ~WS_VISIBLE);
  }
}

bool IsDialogClass(HWND hWnd) {
  char sz[16] = "";
  return GetClassNameA(hWnd, sz, sizeof sz) && lstrcmpA(sz, "#32770") == 0;
}

// The system's own dialogs (a box, a file dialog) end out of the editor's hands: the system hides
// such a dialog as it ends it, and destroys it a moment later. While one is open and the editor has
// found no window manager to wait for, a dialog of the system's made meanwhile that is about to be
// hidden leaves the screen as it is destroyed instead (SystemsDialogsOpen).
HHOOK s_hSystemsDialogEnds = nullptr;
int s_nSystemsDialogsOpen = 0;
DWORD s_dwSystemsDialogsThread = 0;
std::vector<HWND> s_vBeforeTheSystemsDialogs;

LRESULT CALLBACK SystemsDialogEndsProc(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (nCode == HC_ACTION && p->message == WM_WINDOWPOSCHANGING &&
      (reinterpret_cast<const WINDOWPOS*>(p->lParam)->flags & SWP_HIDEWINDOW) && IsWindowVisible(p->hwnd) &&
      GetAncestor(p->hwnd, GA_PARENT) == GetDesktopWindow() && IsDialogClass(p->hwnd) &&
      std::find(s_vBeforeTheSystemsDialogs.begin(), s_vBeforeTheSystemsDialogs.end(), p->hwnd) ==
          s_vBeforeTheSystemsDialogs.end())
    GoesOffTheScreenAsDestroyed(p->hwnd);
  return CallNextHookEx(s_hSystemsDialogEnds, nCode, wParam, lParam);
}

// Lets the window manager deal with everything the editor asked of it so far, and reads what it
// did meanwhile. A probe owned by hOwner is shown, then a second one owned by the first is shown
// and hidden again: the system waits until the window manager has taken a window it maps before
// it hides it again, and the window manager takes the windows in the order they were asked for,
// so its offers of the keyboard for everything before the second probe (the first one included)
// are in by then, and are read. A window manager focuses a new window that belongs to a window of
// the program that has the keys, not one that belongs to another program's: so the first probe
// draws an offer only while the editor has the keys, and it goes on to the window of ours that
// has the focus (the probe takes no activation); the second one draws none of its own.
void SettleWithWindowManager(HWND hOwner) {
  const HWND hFirst = NewProbe(hOwner);
  if (!hFirst) return;
  const HWND hSecond = NewProbe(hFirst);
  const bool bOursInFront = OursInFront();
  // The first probe is asked about the offer for it as it is read (ProbeOfferRead), and answers that
  // it takes no activation itself.
  if (SetPropA(hFirst, PROBE_DECIDES_PROP, reinterpret_cast<HANDLE>(1))) ActivatableAgain(hFirst);
  ++s_nSettling;
  ShowWindow(hFirst, SW_SHOWNA);
  if (hSecond) {
    const DWORD dwStart = GetTickCount();
    ShowWindow(hSecond, SW_SHOWNA);
    ShowWindow(hSecond, SW_HIDE);
    if (GetTickCount() - dwStart >= NO_WINDOW_MANAGER_MS) WindowManagerGone();
  }
  // The system hands the window manager's offer of a window that takes no activation on to the
  // window of ours that has the focus, which then takes the front: the author who went to another
  // program meanwhile keeps it. The first probe's offer is decided again as it is read.
  if (bOursInFront && !OursInFront()) NoWindowTakesTheOffer();
  ReadWindowSystemEvents();
  // No window of ours is left that the system could activate as another goes.
  SetWindowLongPtrA(hFirst, GWL_EXSTYLE, GetWindowLongPtrA(hFirst, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
  RemovePropA(hFirst, PROBE_DECIDES_PROP);
  // Hidden without a window manager, the probe would be waited for again: it leaves the screen as it
  // is destroyed.
  if (s_bOffersCome)
    ShowWindow(hFirst, SW_HIDE);
  else
    GoesOffTheScreenAsDestroyed(hFirst);
  --s_nSettling;
  if (hSecond) DestroyWindow(hSecond);
  DestroyWindow(hFirst);
}

// A window never seen, shown and hidden again: true when its hiding took as long as Wine's wait for
// a window manager that does not come.
bool ProbeWaitedForAWindowManager() {
  const HWND hProbe = MarkWindow() ? NewProbe(nullptr) : nullptr;
  if (!hProbe) return false;
  ++s_nSettling;
  ShowWindow(hProbe, SW_SHOWNA);
  const DWORD dwStart = GetTickCount();
  ShowWindow(hProbe, SW_HIDE);
  const bool bWaited = GetTickCount() - dwStart >= NO_WINDOW_MANAGER_MS;
  ReadWindowSystemEvents();
  --s_nSettling;
  DestroyWindow(hProbe);
  return bWaited;
}

// Wine's windows may be left to a window manager where none was ever at work (an X server without
// one): Wine then waits two seconds at every window it hides. Looked for once, before the first
// windows the editor would hide while no window manager has shown itself: two probes that both
// wait that long find none (one alone may be a busy machine's), and the editor goes on as when one
// went. Where Wine handles its windows itself, or on Windows, the probes pass at once.
void FindNoWindowManagerThere() {
  if (s_bOffersCome || s_bWindowManagerWent || s_bLookedForOne) return;
  s_bLookedForOne = true;
  if (ProbeWaitedForAWindowManager() && ProbeWaitedForAWindowManager() && !s_bOffersCome) WindowManagerGone();
}

}  // namespace

bool NoWindowManagerToWaitFor() {
  FindNoWindowManagerThere();
  return s_bWindowManagerWent;
}

void KeyboardComesFirstTo(HWND hKeys) {
  if (!hKeys || GetActiveWindow() != hKeys || !OursInFront()) return;
  // A window hidden with the keyboard would leave it with nobody: the keys the author typed
  // meanwhile would be lost. Without a window manager the system asked the X server for the new
  // window's keyboard as it activated it, before it was mapped, which the X server refuses, and
  // asks again once it reads that the window was mapped, which a busy machine makes after the
  // others were hidden: their going gave the keyboard to nobody, later than that request's stamp.
  if (!s_bOffersCome) {
    AskKeyboardAgain();
    return;
  }
  // The system's front moves at once; a window manager's keyboard only once it has focused the new
  // window, which it may do late, and it would then hand the keyboard to the window it focused
  // before, another program's when the author was there last.
  if (MarkWindow()) SettleWithWindowManager(hKeys);
}

void LetWindowGo(HWND hWnd) {
  if (!hWnd || !IsWindow(hWnd) || (GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) return;
  GoesOffTheScreenAsDestroyed(hWnd);
  // While another program has the front, a window of ours that goes hands the keys to no other
  // window of ours: the system would activate the next one it finds, and without a window manager
  // move the keyboard there from the program the author is in.
  if (!OursInFront()) {
    if (GetActiveWindow() == hWnd) SetActiveWindow(nullptr);
    return;
  }
  if (!s_bOffersCome || !MarkWindow()) return;
  // A window manager gives the keyboard, as a window goes, to the window it focused before: another
  // program's, when the author went there and came back straight to the going window. So the
  // window manager is first asked to focus a window of the editor's that belongs to the window
  // that has the keys now: that offer goes on to the window that has them, and the window
  // manager's keyboard is with it before the going window is taken away. The window goes only once
  // every offer the window manager made before it took the window away has been read (an offer
  // that finds its window gone is lost, and the keyboard stays with no window at all): it is
  // hidden and the editor settles with the window manager again. One that comes once the author
  // went to another program meanwhile is turned down.
  ++s_nSettling;
  const bool bTookTheKeys = !(GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
  const HWND hKeys = GetActiveWindow();
  // The window manager's offer for the going window itself, made as it mapped it a moment ago and
  // read only now, takes no activation back from the window that has the keys: the system hands it
  // on to that window instead. Taken, the going window would be hidden active, and the keyboard
  // would go with it to nobody.
  if (hKeys && hKeys != hWnd) {
    SetWindowLongPtrA(hWnd, GWL_EXSTYLE, GetWindowLongPtrA(hWnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
    SettleWithWindowManager(hKeys);
    // An offer for a tool window shown a moment ago, read meanwhile, held the window that has the
    // keys from the activation (KeepTheKeysFromTheOffer): the window manager's offers read with it
    // found no window to take the keyboard, which stayed with the going window (the window manager
    // still sees that one focused, and offers nothing for a window that belongs to another). Taking
    // offers again, the window that has the keys is handed the offer for a probe of the going
    // window's, and has the keyboard before the going window is taken away: hidden with it, the
    // going window would leave it with nobody until the window manager came round to it.
    if (bTookTheKeys && s_hKeptFromTheOffer == hKeys) {
      KeysWindowTakesOffersAgain();
      if (!s_hKeptFromTheOffer) SettleWithWindowManager(hWnd);
    }
  }
  // The window that has the keys takes the window manager's offer of it made as the going window
  // goes, once the offers read so far are through: held from the activation until the editor's
  // loop comes round (it kept the keys as a tool window shown a moment ago was offered them), it
  // would turn it down, and the keyboard would stay with nobody. Not for a window that never took
  // the keys (a notice): the window manager has nothing to hand on as it goes.
  if (bTookTheKeys) KeysWindowTakesOffersAgain();
  // A window manager found gone meanwhile waits for nothing: the window goes as it is.
  if (s_bOffersCome && IsWindowVisible(hWnd))
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
  if (s_bOffersCome) SettleWithWindowManager(nullptr);
  --s_nSettling;
}

void SystemsDialogsOpen(bool bBegins) {
  // A thread's hook sees its own windows only: the dialogs are counted on the thread that opened the
  // first of them (a read's worker may put up a box), and one another thread opens meanwhile waits.
  if (s_nSystemsDialogsOpen > 0 && s_dwSystemsDialogsThread != GetCurrentThreadId()) return;
  if (bBegins) {
    s_dwSystemsDialogsThread = GetCurrentThreadId();
    if (s_nSystemsDialogsOpen++ || !s_bWindowManagerWent) return;
    s_vBeforeTheSystemsDialogs.clear();
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM) -> BOOL {
          s_vBeforeTheSystemsDialogs.push_back(h);
          return TRUE;
        },
        0);
    s_hSystemsDialogEnds = SetWindowsHookExA(WH_CALLWNDPROC, SystemsDialogEndsProc, nullptr, GetCurrentThreadId());
    return;
  }
  if (s_nSystemsDialogsOpen <= 0 || --s_nSystemsDialogsOpen) return;
  if (s_hSystemsDialogEnds) UnhookWindowsHookEx(s_hSystemsDialogEnds);
  s_hSystemsDialogEnds = nullptr;
  s_vBeforeTheSystemsDialogs.clear();
}

void ReadTheHandOnOfAWindowGone() {
  if (!s_bOffersCome || !MarkWindow()) return;
  ++s_nSettling;
  SettleWithWindowManager(nullptr);
  --s_nSettling;
}

namespace {

// The editor sees the game's window in front. One it has not seen there before came a moment ago:
// the window manager's offers made until now are read first (settling with it), the hand-on of the
// game's last window among them, and turned down while the game has the front; the window is seen
// then, and the offers that come while it is in front are the author's ways in.
void SeeTheGamesWindowInFront() {
  const HWND hGame = GameWindowInFront();
  if (!hGame || hGame == s_hGameSeen || s_nSettling) return;
  ReadTheHandOnOfAWindowGone();
  s_hGameSeen = hGame;
}

}  // namespace

void CatchUpWithTheWindowSystem() {
  // An offer of the keyboard read now was made for a window the editor mapped as it began (the
  // notice of a read), before the author went elsewhere: it is the window manager's doing.
  ++s_nSettling;
  ReadWindowSystemEvents();
  --s_nSettling;
  // The editor changed no window that could hand the keyboard to the desktop while it was busy
  // (the notice takes no activation): under a window manager too, the desktop's window in front
  // now stands for a program that is not Wine's, where the author went.
  if (s_bOffersCome && GetForegroundWindow() == GetDesktopWindow()) s_bAuthorOutsideWine = true;
}

namespace {

// The window that holds the window manager's focus while the window with the keys is replaced.
HWND s_hStandIn = nullptr;

// Under a window manager, as the window that has its focus goes, the window manager hands it to
// the window it focused before: another program's, when the author was there last, and it then
// focuses no new window of ours, the program it sees in front being another. So a window of ours
// that shows nothing takes the keys and the window manager's focus before the window is replaced,
// and keeps them until the new one has them. It belongs to the frame, as the stage window does:
// the window manager focuses a window of the program it has in front as it maps it.
void StandInWhileReplacing() {
  if (!s_bOffersCome || !g_hMainWnd || !MarkWindow()) return;
  s_hStandIn = NewProbe(g_hMainWnd);
  if (!s_hStandIn) return;
  // Looked at as late as can be: the author may have clicked another program a moment ago. The
  // editor changed no window since the read: nobody's front with none of its windows active is the
  // front leaving for that program (Wine gives it to its desktop's window a moment later where the
  // program is not Wine's).
  if (!GetForegroundWindow() && !GetActiveWindow()) s_bLeftWhileReplacing = true;
  if (!OursInFront()) {
    DestroyWindow(s_hStandIn);
    s_hStandIn = nullptr;
    return;
  }
  ActivatableAgain(s_hStandIn);
  ShowActiveWithinTheEditor(s_hStandIn, SW_SHOW);
  KeyboardComesFirstTo(s_hStandIn);
}

// The tool windows shown while the stand-in had the keys were shown for the new window, which has
// them now unless the author went elsewhere meanwhile: the window manager's offers for them, read
// late, leave the keys where the stand-in would have left them.
void StandInGoes() {
  const HWND hStandIn = s_hStandIn;
  s_hStandIn = nullptr;
  if (!hStandIn) return;
  KeysAtShowPassOn(hStandIn, GetActiveWindow());
  LetWindowGo(hStandIn);
  DestroyWindow(hStandIn);
}

}  // namespace

void ReplacingWindow(bool bBegins) {
  // The window is replaced once a long read ended.
  if (bBegins) {
    s_bReplacing = true;
    s_bLeftWhileReplacing = false;
    CatchUpWithTheWindowSystem();
    StandInWhileReplacing();
    return;
  }
  StandInGoes();
  s_bReplacing = s_bLeftWhileReplacing = false;
}

void ShowActiveWithinTheEditor(HWND hWnd, int nShow) {
  // The system moves the front along with the active window of the editor while the editor has
  // it; a window shown with the activation also takes it from whatever program has it, the one
  // the author clicked a moment ago too, the editor's look at the front notwithstanding.
  if (!s_bReplacing || (nShow != SW_SHOW && nShow != SW_SHOWNORMAL)) {
    ShowWindow(hWnd, nShow);
    return;
  }
  ShowWindow(hWnd, SW_SHOWNA);
  SetActiveWindow(hWnd);
}

void ShowWithoutTheFront(HWND hWnd) {
  if (!hWnd) return;
  // A window manager focuses a window mapped unless the author is busy elsewhere: while another
  // program has the front, where the author is, its offer for the window is read at once and
  // turned down. So too for the window that takes the place of the last one that had the keys,
  // once the author went elsewhere while it was made (the stand-in had the front till then).
  if (!s_bOffersCome || OursInFront() || !MarkWindow()) {
    ShowWindow(hWnd, SW_SHOWNA);
    return;
  }
  // Meanwhile no window of ours takes an offer: the window manager may not have seen yet that the
  // author went elsewhere, and offer the settling's own windows as it would the program it
  // focuses. The system hands such an offer on to the window of ours that had the keys, with a
  // stamp later than the author's click on the other program.
  NoWindowTakesTheOffer();
  ++s_nSettling;
  ShowWindow(hWnd, SW_SHOWNA);
  SettleWithWindowManager(hWnd);
  --s_nSettling;
}

namespace {

// The box of the system's being put up (AskWhereTheAuthorIs), whether it comes while the author is
// elsewhere, and the hooks that see it made and ready.
HWND s_hBoxComing = nullptr;
bool s_bBoxWithoutTheFront = false;
HHOOK s_hBoxMadeHook = nullptr;
HHOOK s_hBoxReadyHook = nullptr;

// The box focuses its button as it is made, before it shows, which activates it: without a window
// manager the system would then ask the X server for its keyboard as soon as it is mapped. A box
// that comes while the author is elsewhere is activated by nothing before it shows.
LRESULT CALLBACK BoxMadeProc(int nCode, WPARAM wParam, LPARAM lParam) {
  const HWND hWnd = reinterpret_cast<HWND>(wParam);
  if (nCode == HCBT_CREATEWND && !s_hBoxComing && IsDialogClass(hWnd) &&
      !(reinterpret_cast<const CBT_CREATEWNDA*>(lParam)->lpcs->style & WS_CHILD))
    s_hBoxComing = hWnd;
  if (nCode == HCBT_ACTIVATE && s_bBoxWithoutTheFront && hWnd && hWnd == s_hBoxComing && !IsWindowVisible(hWnd))
    return 1;
  return CallNextHookEx(s_hBoxMadeHook, nCode, wParam, lParam);
}

const UINT_PTR BOX_SUBCLASS = 1;

// The buttons that answer a box, and with it end it.
bool IsAnswer(WORD nId) {
  switch (nId) {
    case IDOK:
    case IDCANCEL:
    case IDABORT:
    case IDRETRY:
    case IDIGNORE:
    case IDYES:
    case IDNO:
    case IDTRYAGAIN:
    case IDCONTINUE:
      return true;
    default:
      return false;
  }
}

// The window manager's offers reach the box as they reach a dialog of ours, and are answered by
// the same rules. The author answered a box where it has the keys: its owner takes them before the
// box goes, as the window that opened a dialog of ours does before the dialog goes. A window
// manager hands the keyboard, as the box goes, to the window it focused before it: another
// program's, where the author went there and came back to the box.
LRESULT CALLBACK BoxAnswerProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR uId, DWORD_PTR) {
  if (TurnsDownTheOffer(hWnd, uMsg, wParam, lParam)) return MA_NOACTIVATE;
  if (uMsg == WM_COMMAND && IsAnswer(LOWORD(wParam))) {
    RemoveWindowSubclass(hWnd, BoxAnswerProc, uId);
    const HWND hOwner = GetWindow(hWnd, GW_OWNER);
    if (hOwner && GetActiveWindow() == hWnd && OursInFront()) {
      EnableWindow(hOwner, TRUE);
      TakeInput(hOwner, hOwner);
      if (GetActiveWindow() == hOwner) LetWindowGo(hWnd);
    }
  }
  return DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

// Shows a box that came while the author is elsewhere without the front, where the system would
// show it with the front; shown already, it is left as it is by the system's showing. The window
// manager's offer for it is read and turned down while the box takes no activation.
void ShowBoxWithoutTheFront(HWND hBox) {
  if (!s_bOffersCome || !MarkWindow()) {
    ShowWindow(hBox, SW_SHOWNA);
    return;
  }
  NoWindowTakesTheOffer();
  ++s_nSettling;
  ShowWindow(hBox, SW_SHOWNA);
  TakesNoActivationUntilTheOfferIsThrough(hBox);
  SettleWithWindowManager(hBox);
  --s_nSettling;
}

// The box is ready (its text and buttons in place): it answers as above, and one that comes while
// the author is elsewhere shows now.
LRESULT CALLBACK BoxReadyProc(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPRETSTRUCT* p = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (nCode == HC_ACTION && p->message == WM_INITDIALOG && p->hwnd == s_hBoxComing) {
    SetWindowSubclass(p->hwnd, BoxAnswerProc, BOX_SUBCLASS, 0);
    if (s_bBoxWithoutTheFront && !IsWindowVisible(p->hwnd)) ShowBoxWithoutTheFront(p->hwnd);
  }
  return CallNextHookEx(s_hBoxReadyHook, nCode, wParam, lParam);
}

}  // namespace

int AskWhereTheAuthorIs(const std::function<int()>& fnAsk) {
  // A box the answer to a box brings up is the system's as it is.
  if (s_hBoxMadeHook) return fnAsk();
  s_bBoxWithoutTheFront = !OursInFront() || s_bAuthorWithGame;
  s_hBoxComing = nullptr;
  s_hBoxMadeHook = SetWindowsHookExA(WH_CBT, BoxMadeProc, nullptr, GetCurrentThreadId());
  s_hBoxReadyHook = SetWindowsHookExA(WH_CALLWNDPROCRET, BoxReadyProc, nullptr, GetCurrentThreadId());
  const int nAnswer = fnAsk();
  if (s_hBoxReadyHook) UnhookWindowsHookEx(s_hBoxReadyHook);
  if (s_hBoxMadeHook) UnhookWindowsHookEx(s_hBoxMadeHook);
  s_hBoxReadyHook = s_hBoxMadeHook = nullptr;
  s_hBoxComing = nullptr;
  return nAnswer;
}

HWND OwnerForABox() {
  // A window that only tells something (the notice of a read) takes no activation, and goes
  // before long: the box is its owner's.
  auto fnTakesNoKeys = [](HWND h) { return (GetWindowLongPtrA(h, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0; };
  HWND h = FrontWindow();
  while (h && fnTakesNoKeys(h)) h = GetWindow(h, GW_OWNER);
  return h && h != g_hMainWnd && IsWindowVisible(h) ? h : nullptr;
}

namespace {

// A tool window (a palette) serves the window it belongs to; the system activates it only when it
// finds no other window (the window that had the keys went), and then the keys go on to the window
// the author works in. A window manager also offers the keyboard to the window it maps last,
// whatever the showing asked for: an editor shows its tool windows first and its own window after
// them, and a tool window shown while its editor's window stays up turns that offer down until the
// author points at it (Wine asks the window by a WM_MOUSEACTIVATE, and on a refusal gives the
// keyboard to the window that has the focus). The author's pointer on the tool window, or on its
// title above it, makes it take them as before.
const UINT_PTR TOOL_SUBCLASS = 1;
// On every tool window: TOOL_SERVES, or TOOL_JUST_SHOWN once shown until the author points at it.
const char* const TOOL_PROP = "Kordane4_Tool";
enum { TOOL_SERVES = 1, TOOL_JUST_SHOWN = 2 };
// The window that had the keys, shown and in front, as the tool window was shown: a window not
// shown yet (the stage window at the start, shown after its tool windows) has no keyboard of the
// window manager's to keep, and takes the offer handed on to it.
const char* const KEYS_AT_SHOW_PROP = "Kordane4_KeysAtShow";
// On a tool window shown while a window manager is at work, until the offer of the keyboard for it
// is read.
const char* const TOOL_OFFER_DUE_PROP = "Kordane4_ToolOfferDue";
const UINT WM_PASS_ACTIVATION_ON = WM_APP + 0x3A0;

// The tool window goes before the window manager's offer for it was read (the author went through
// a layer and on at once, the editor busy making the layer's windows). The system does not ask a
// hidden window about an offer: it hands it on to the window with the focus, though the author may
// have clicked another program since, and that program's keyboard would go to the stage window.
// The window that had the keys as the tool window was shown, and has them still, takes no
// activation until the editor, back in its own loop, has read what the window system sent
// meanwhile. A window given the keys since (one shown in place of the stage's windows) is left
// to take its own offer.
void HoldTheKeysTillTheOfferIsRead(HWND hKeysAtShow) {
  const HWND hFocus = GetFocus();
  const HWND hKeys = hFocus ? GetAncestor(hFocus, GA_ROOT) : GetActiveWindow();
  if (!hKeys || hKeys != hKeysAtShow) return;
  TakesNoActivationUntilTheOfferIsThrough(hKeys);
  if (!s_vHeldFromActivation.empty()) s_bHiddenOfferToRead = true;
}

void KeysAtShowPassOn(HWND hFrom, HWND hTo) {
  const HWND aPass[2] = {hFrom, hTo != hFrom ? hTo : nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM lParam) -> BOOL {
        const HWND* pPass = reinterpret_cast<const HWND*>(lParam);
        if (IsToolWindow(h) && GetPropA(h, KEYS_AT_SHOW_PROP) == pPass[0]) SetPropA(h, KEYS_AT_SHOW_PROP, pPass[1]);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(aPass));
}

LRESULT CALLBACK ToolProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR uId, DWORD_PTR) {
  switch (uMsg) {
    case WM_MOUSEACTIVATE:
      RemovePropA(hWnd, TOOL_OFFER_DUE_PROP);
      if (TurnDownKeyboardOffer(hWnd, lParam)) return MA_NOACTIVATE;
      if (GetPropA(hWnd, TOOL_PROP) != reinterpret_cast<HANDLE>(TOOL_JUST_SHOWN)) break;
      if (!PointerOn(hWnd)) {
        // The window manager offers the keyboard to the tool window it mapped, as it decided when
        // it mapped it: read late, the author may have clicked another program since, and the
        // system would hand the keyboard on from the tool window with the stamp of the offer,
        // which can be later than that click (the window manager stamps a window it maps with the
        // time it maps it). The window that has the keys has the keyboard already; once the
        // author went to another program by a click, no window of ours takes it. The front is
        // looked at in that order: the program the author clicked can take it between the looks,
        // and a later one then sees it there.
        if (IsOfferOfTheKeyboard(hWnd, lParam) &&
            !KeepTheKeysFromTheOffer(static_cast<HWND>(GetPropA(hWnd, KEYS_AT_SHOW_PROP))) &&
            AuthorClickedAnotherProgram())
          NoWindowTakesTheOffer();
        return MA_NOACTIVATE;
      }
      SetPropA(hWnd, TOOL_PROP, reinterpret_cast<HANDLE>(TOOL_SERVES));
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_ACTIVE && !HIWORD(wParam) && !PointerOn(hWnd))
        PostMessageA(hWnd, WM_PASS_ACTIVATION_ON, 0, 0);
      break;
    case WM_PASS_ACTIVATION_ON:
      if (GetActiveWindow() == hWnd && !PointerOn(hWnd)) {
        const HWND hFront = FrontWindow();
        if (hFront && hFront != hWnd) GiveBackInput(hFront, hFront);
      }
      return 0;
    case WM_NCDESTROY:
      RemovePropA(hWnd, TOOL_PROP);
      RemovePropA(hWnd, KEYS_AT_SHOW_PROP);
      RemovePropA(hWnd, TOOL_OFFER_DUE_PROP);
      RemoveWindowSubclass(hWnd, ToolProc, uId);
      break;
    default:
      break;
  }
  return DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

}  // namespace

bool IsToolWindow(HWND hWnd) { return hWnd && GetPropA(hWnd, TOOL_PROP) != nullptr; }

void ShowToolWindow(HWND hTool, bool bShow) {
  if (!hTool) return;
  if (!IsToolWindow(hTool)) SetWindowSubclass(hTool, ToolProc, TOOL_SUBCLASS, 0);
  const HWND hKeysAtShow = static_cast<HWND>(GetPropA(hTool, KEYS_AT_SHOW_PROP));
  if (!bShow || !IsWindowVisible(hTool)) {
    SetPropA(hTool, TOOL_PROP, reinterpret_cast<HANDLE>(bShow ? TOOL_JUST_SHOWN : TOOL_SERVES));
    const HWND hActive = GetActiveWindow();
    SetPropA(hTool, KEYS_AT_SHOW_PROP,
             bShow && GetForegroundWindow() == hActive && IsWindowVisible(hActive) ? hActive : nullptr);
  }
  if (bShow) {
    if (s_bOffersCome && !IsWindowVisible(hTool))
      SetPropA(hTool, TOOL_OFFER_DUE_PROP, reinterpret_cast<HANDLE>(1));
    ShowWithoutTheFront(hTool);
    return;
  }
  if (RemovePropA(hTool, TOOL_OFFER_DUE_PROP) && s_bOffersCome && IsWindowVisible(hTool))
    HoldTheKeysTillTheOfferIsRead(hKeysAtShow);
  ShowWindow(hTool, SW_HIDE);
}

void cWindowList::EnableAll(int32_t bEnable) {
  if (!bEnable) {
    m_vOpeners.push_back(m_HiddenOpener.hActive ? m_HiddenOpener : cOpener{GetActiveWindow(), GetFocus()});
    m_HiddenOpener = {};
  }
  SetEnabled(bEnable);
  if (!bEnable || m_vOpeners.empty()) return;
  // The windows were still disabled when the sub-window went: the system could neither activate
  // its opener (it activates the next window it finds, the off-screen frame, where Escape asks to
  // end the program) nor put the focus back into it. They are the opener's again.
  const cOpener opener = m_vOpeners.back();
  m_vOpeners.pop_back();
  GiveBackInput(opener.hActive, opener.hFocus);
}

void cWindowList::SetEnabled(int32_t bEnable) {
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
}

void cWindowList::FrameAll() {
  std::vector<cWindow*> vWindows = m_vWindows;
  for (cWindow* w : vWindows)
    if (HasWindow(w)) w->Frame();
}
