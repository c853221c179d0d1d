/*
 * Gives the editor's windows their common behaviour: message handling, sizes and places, toolbars
 * with tooltips, mouse state and message tracing. DefProc records the window handle, refreshes the
 * mouse and passes commands, painting and mouse messages to their handlers. SetLayout turns a
 * wanted drawing area into client sizes, and Relayout works the frame and the drawing area back
 * out of them; SetClientSize, SetPosition and the style calls end in UpdateStyle, which reads the
 * real window and runs Relayout again. InitTemplate must come before accelerators are loaded, and
 * the toolbar must exist before buttons are added, else they are ignored.
 */
#include "app/Window.h"

#include <new>
#include <vector>

#include "app/AppGlobals.h"
#include "app/Control.h"
#include "app/DoNothing.h"
#include "app/Log.h"
#include "app/MsgBox.h"
#include "app/WindowList.h"

// The upper limit is applied last and wins when the range is empty: with limits 0 and -1, as for a
// list without entries, 5 becomes -1. The value is changed in place and also returned.
int32_t Clamp(int32_t& nValue, int32_t nLow, int32_t nHigh) {
  if (nValue < nLow) nValue = nLow;
  if (nValue > nHigh) nValue = nHigh;
  return nValue;
}

// Stepping past an end lands on the opposite end, whatever the overshoot: in 0 to 9, 8 plus 5
// gives 0 and 1 minus 3 gives 9. The sum is made in 64 bits, so it cannot overflow before it is
// compared.
int32_t WrapAdd(int32_t& nIndex, int32_t nStep, int32_t nLow, int32_t nHigh) {
  int64_t n = static_cast<int64_t>(nIndex) + nStep;
  if (n < nLow)
    n = nHigh;
  else if (n > nHigh)
    n = nLow;
  nIndex = static_cast<int32_t>(n);
  return nIndex;
}

namespace {

// The press latches are shared by every window: only one window handles input at a time.
int32_t s_bLPressLatch = 0;
int32_t s_bRPressLatch = 0;

bool IsButtonDown(int nKey) { return (GetAsyncKeyState(nKey) & 0x8000) != 0; }

// The messages of a window's own upkeep: it is made, placed, sized, named, painted, activated,
// given its font or told of the input method. None of them comes from the mouse, and a window
// gets dozens of them as it is made or shown, where each look at the cursor and the buttons is a
// round trip to the window system.
bool IsUpkeepMessage(UINT uMsg) {
  // A message listed here reaches its handler with the push and release flags cleared and the old
  // cursor position, so one whose handler needs the current mouse must stay out of the list.
  // Anything not named gets a fresh look at the mouse.
  switch (uMsg) {
    case WM_NCCREATE: case WM_CREATE: case WM_NCDESTROY: case WM_DESTROY:
    case WM_MOVE: case WM_SIZE: case WM_WINDOWPOSCHANGING: case WM_WINDOWPOSCHANGED:
    case WM_NCCALCSIZE: case WM_GETMINMAXINFO: case WM_SHOWWINDOW: case WM_STYLECHANGING:
    case WM_STYLECHANGED: case WM_GETTEXT: case WM_GETTEXTLENGTH: case WM_SETTEXT:
    case WM_SETFONT: case WM_GETFONT: case WM_GETICON: case WM_SETICON: case WM_NOTIFYFORMAT:
    case WM_QUERYNEWPALETTE: case WM_NCPAINT: case WM_ERASEBKGND: case WM_PAINT:
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_DRAWITEM:
    case WM_MEASUREITEM: case WM_SETREDRAW: case WM_GETOBJECT: case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE: case WM_QUERYUISTATE: case WM_ACTIVATE: case WM_NCACTIVATE:
    case WM_ACTIVATEAPP: case WM_SETFOCUS: case WM_KILLFOCUS: case WM_IME_SETCONTEXT:
    case WM_IME_SELECT: case WM_IME_NOTIFY:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Flag 1 refreshes the held state, 2 finds presses, 4 finds releases. Presses are judged against
// the latches shared by all windows, releases against this window's own held state from before the
// call. With all three set, a button down for three calls gives push 1, 0, 0 and hold 1, 1, 1; the
// first call after it is let go gives release 1. A press already seen by one window gives no push
// in another.
void cMouse::Update(uint32_t dwFlags) {
  int32_t bPrevL = bLHold, bPrevR = bRHold;
  int32_t bL = IsButtonDown(VK_LBUTTON) ? 1 : 0;
  int32_t bR = IsButtonDown(VK_RBUTTON) ? 1 : 0;
  if (dwFlags & 1) {
    bLHold = bL;
    bRHold = bR;
  }
  if (dwFlags & 2) {
    bLPush = (bL && !s_bLPressLatch) ? 1 : 0;
    bRPush = (bR && !s_bRPressLatch) ? 1 : 0;
    s_bLPressLatch = bL;
    s_bRPressLatch = bR;
  }
  if (dwFlags & 4) {
    bLRelease = (bPrevL && !bL) ? 1 : 0;
    bRRelease = (bPrevR && !bR) ? 1 : 0;
  }
}

// Held states and latches stay as they are, so a button that goes down or up during upkeep
// messages and stays so is still found as a push or release by the next Update.
void cMouse::PassEdges() { bLPush = bRPush = bLRelease = bRRelease = 0; }

void cToolButton::Set(int nImage, int nCommand, BYTE bState, BYTE bStyle, const char* pszTip) {
  ZeroMemory(&m_Button, sizeof m_Button);
  m_Button.iBitmap = nImage;
  m_Button.idCommand = nCommand;
  m_Button.fsState = bState;
  m_Button.fsStyle = bStyle;
  m_strTip = pszTip ? pszTip : "";
}

cWindow::cWindow() { Reset(); }

// The anchor is only pointed to, not owned; Place reads it later, so it must still exist then.
// Reset runs first in each constructor, as it would wipe a stored position set before it.
cWindow::cWindow(cWindow* lpAnchor, int32_t bCentre) {
  Reset();
  m_lpAnchorWnd = lpAnchor;
  m_bCentre = bCentre;
}

cWindow::cWindow(cControl* lpAnchor, int32_t bCentre) {
  Reset();
  m_lpAnchorCtrl = lpAnchor;
  m_bCentre = bCentre;
}

cWindow::cWindow(int32_t x, int32_t y) {
  Reset();
  m_ptStored.x = x;
  m_ptStored.y = y;
}

cWindow::~cWindow() {
  for (const cAccelEntry& e : m_vAccels)
    if (e.hAccel) DestroyAcceleratorTable(e.hAccel);
  ReleaseToolBitmaps();
}

void cWindow::Reset() {
  m_Mouse = cMouse();
  m_MouseAtInit = cMouse();
  m_ptStored.x = NO_POS;
  m_ptStored.y = NO_POS;
}

void cWindow::Frame() { DoNothing(); }
void cWindow::OnCommand(WPARAM, LPARAM) { DoNothing(); }
void cWindow::OnMouseMove(WPARAM, LPARAM) { DoNothing(); }
void cWindow::OnLButtonDown(WPARAM, LPARAM) { DoNothing(); }
void cWindow::OnRButtonDown(WPARAM, LPARAM) { DoNothing(); }
void cWindow::OnLButtonDblClk(WPARAM, LPARAM) { DoNothing(); }
void cWindow::OnRButtonDblClk(WPARAM, LPARAM) { DoNothing(); }
void cWindow::OnLButtonUp(WPARAM, LPARAM) { DoNothing(); }
void cWindow::OnRButtonUp(WPARAM, LPARAM) { DoNothing(); }
LRESULT cWindow::MsgProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
void cWindow::RedrawList() { DoNothing(); }
void cWindow::Draw() { DoNothing(); }

// Answers 1 for the messages handled here, and 0 for notifications, dropped commands and all
// others. The handle is taken from the message itself, so handlers can use m_hWnd from the first
// message on. The mouse is refreshed before the switch because the handlers read m_Mouse.
LRESULT cWindow::DefProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  m_hWnd = hWnd;
  if (uMsg == WM_COMMAND) {
    // A command raised while a command is being handled is dropped.
    if (m_bInCommand) return 0;
    // Set before the trace and mouse calls and cleared in the WM_COMMAND case below. An inner
    // command has already returned above, so it cannot clear the flag of the outer one.
    m_bInCommand = 1;
  }
  if (m_bTrace) TraceMessage(uMsg, wParam, lParam);
  // Any other message looks at the mouse, as the handlers below and the windows built on this
  // one read it while they handle it.
  if (IsUpkeepMessage(uMsg))
    m_Mouse.PassEdges();
  else
    UpdateMouse(0, 7);
  switch (uMsg) {
    case WM_DESTROY:
      m_hWnd = nullptr;
      // The toolbar goes with the window; nothing draws from its bitmaps any more.
      ReleaseToolBitmaps();
      return 1;
    case WM_NOTIFY:
      OnToolTipNotify(lParam);
      return 0;
    case WM_MOVE:
      // Asked from the window and not taken from lParam, which holds the client area's corner;
      // m_ptPos is the outer corner in screen coordinates.
      m_ptPos = GetPos();
      return 1;
    case WM_SIZE:
      // UpdateStyle must come first: LayoutStatusBar places the bar from the client and view sizes
      // it refreshes. The toolbar fits itself to the new width when it gets WM_SIZE.
      UpdateStyle();
      if (m_hToolBar) SendMessageA(m_hToolBar, WM_SIZE, wParam, lParam);
      LayoutStatusBar();
      return 1;
    case WM_ACTIVATEAPP:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hWnd, &ps);
      Draw();
      EndPaint(hWnd, &ps);
      return 1;
    }
    case WM_GETMINMAXINFO: {
      MINMAXINFO* p = reinterpret_cast<MINMAXINFO*>(lParam);
      // Track sizes are outer sizes while the layout limits are client sizes, so the frame is
      // added: a minimum client width of 320 with borders of 8 on each side gives 336.
      int32_t nExtraW = m_nFrameLeft + m_nFrameRight, nExtraH = m_nFrameTop + m_nFrameBottom;
      p->ptMinTrackSize.x = m_rcMinClient.right + nExtraW;
      p->ptMinTrackSize.y = m_rcMinClient.bottom + nExtraH;
      // A layout without a maximum leaves the system's: a zero maximum would crush the window.
      if (m_rcMaxClient.right > 0 && m_rcMaxClient.bottom > 0) {
        p->ptMaxTrackSize.x = m_rcMaxClient.right + nExtraW;
        p->ptMaxTrackSize.y = m_rcMaxClient.bottom + nExtraH;
      }
      return 1;
    }
    case WM_COMMAND: {
      // Cleared however the handler ends, so one failed command does not lock out the rest.
      struct cClear {
        int32_t& b;
        ~cClear() { b = 0; }
      } clear{m_bInCommand};
      OnCommand(wParam, lParam);
      return 1;
    }
    case WM_MOUSEMOVE: OnMouseMove(wParam, lParam); return 1;
    case WM_LBUTTONDOWN: OnLButtonDown(wParam, lParam); return 1;
    case WM_LBUTTONUP: OnLButtonUp(wParam, lParam); return 1;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(wParam, lParam); return 1;
    case WM_RBUTTONDOWN: OnRButtonDown(wParam, lParam); return 1;
    case WM_RBUTTONUP: OnRButtonUp(wParam, lParam); return 1;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(wParam, lParam); return 1;
    default:
      return 0;
  }
}

// The instance found here is where AddAccel looks for its tables, so this call must come first.
void cWindow::InitTemplate(uint16_t wTemplateId, HWND hParent, cWindowList* lpWindowList) {
  m_wTemplateId = wTemplateId;
  m_hParent = hParent;
  m_lpWindowList = lpWindowList;
  m_hInstance = g_hMainWnd ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(g_hMainWnd, GWLP_HINSTANCE))
                           : nullptr;
  // Before the frame exists (and in tools that have none) the resources are the program's own.
  if (!m_hInstance) m_hInstance = GetModuleHandleA(nullptr);
}

// The sizes passed in are those of the drawing area; toolbar rows, status bar and scroll bars are
// added to get client sizes. With a drawing area of 640 by 480, a 28 dot toolbar row, a 20 dot
// status bar and both scroll bars of 17, the client request is 657 by 545, and Relayout gets 640
// by 480 back.
void cWindow::SetLayout(int32_t nWidth, int32_t nHeight, int32_t nMinWidth, int32_t nMinHeight,
                        int32_t nMaxWidth, int32_t nMaxHeight, DWORD dwStyle, int32_t bMenu,
                        int32_t nToolBarRows, int32_t nStatusMode, int32_t, DWORD dwScrollBars) {
  m_dwStyle = dwStyle;
  m_bMenu = bMenu;
  m_nToolBarRows = nToolBarRows;
  m_nStatusMode = nStatusMode;
  m_dwScrollBars = dwScrollBars;
  // These four amounts must match those in Relayout; if only one place is changed, the view no
  // longer has the requested size.
  int32_t T = nToolBarRows * g_nToolBarHeight;
  int32_t S = nStatusMode == 1 ? g_nStatusBarHeight : 0;
  int32_t H = (dwScrollBars & SCROLL_H) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  int32_t V = (dwScrollBars & SCROLL_V) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  m_rcRequest = cRect();
  m_rcRequest.right = nWidth + V;
  m_rcRequest.bottom = nHeight + H + S + T;
  m_rcClient = m_rcRequest;
  m_rcMinClient = cRect();
  m_rcMinClient.right = nMinWidth + V;
  m_rcMinClient.bottom = nMinHeight + H + S + T;
  m_rcMaxClient = cRect();
  m_rcMaxClient.right = nMaxWidth + V;
  m_rcMaxClient.bottom = nMaxHeight + H + S + T;
  m_nViewX = 0;
  m_nViewY = T;
  Relayout();
}

// Takes the style and client area from the live window, so changes made by the user or the system
// are picked up; before creation the values from SetLayout stay. Relayout follows in both cases,
// as the view size depends on them.
void cWindow::UpdateStyle() {
  if (m_hWnd && IsWindow(m_hWnd)) {
    m_dwStyle = static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE));
    RECT rc;
    if (GetClientRect(m_hWnd, &rc)) {
      m_rcClient.left = rc.left;
      m_rcClient.top = rc.top;
      m_rcClient.right = rc.right;
      m_rcClient.bottom = rc.bottom;
    }
  }
  Relayout();
}

void cWindow::FrameMetricsFromStyle() {
  m_nFrameLeft = m_nFrameRight = m_nFrameTop = m_nFrameBottom = 0;
  if (m_dwStyle & WS_CAPTION) m_nFrameTop += GetSystemMetrics(SM_CYCAPTION);
  // WS_CAPTION includes the WS_DLGFRAME bit, so the sizing border is tested first; the other way
  // round a sizeable window with a caption would get dialog border widths.
  if (m_dwStyle & WS_THICKFRAME) {
    m_nFrameLeft = m_nFrameRight = GetSystemMetrics(SM_CXFRAME);
    m_nFrameTop += GetSystemMetrics(SM_CYFRAME);
    m_nFrameBottom = GetSystemMetrics(SM_CYFRAME);
  } else if (m_dwStyle & WS_DLGFRAME) {
    m_nFrameLeft = m_nFrameRight = GetSystemMetrics(SM_CXDLGFRAME);
    m_nFrameTop += GetSystemMetrics(SM_CYDLGFRAME);
    m_nFrameBottom = GetSystemMetrics(SM_CYDLGFRAME);
  }
  if (m_bMenu) m_nFrameTop += GetSystemMetrics(SM_CYMENU);
}

// Gets the frame widths, then the outer size and the view from m_rcClient. m_rcWindow starts at 0,
// 0, so its right and bottom are the outer width and height, not screen positions.
void cWindow::Relayout() {
  // A window that exists is measured, so menus that wrap and themed borders count as they are;
  // before creation the style decides.
  RECT rcWnd, rcCli;
  POINT ptCli = {0, 0};
  if (m_hWnd && IsWindow(m_hWnd) && !IsIconic(m_hWnd) && GetWindowRect(m_hWnd, &rcWnd) &&
      GetClientRect(m_hWnd, &rcCli) && ClientToScreen(m_hWnd, &ptCli)) {
    m_nFrameLeft = ptCli.x - rcWnd.left;
    m_nFrameTop = ptCli.y - rcWnd.top;
    m_nFrameRight = rcWnd.right - (ptCli.x + rcCli.right);
    m_nFrameBottom = rcWnd.bottom - (ptCli.y + rcCli.bottom);
  } else {
    FrameMetricsFromStyle();
  }
  int32_t nClientW = m_rcClient.right - m_rcClient.left;
  int32_t nClientH = m_rcClient.bottom - m_rcClient.top;
  m_rcWindow = cRect();
  m_rcWindow.right = nClientW + m_nFrameLeft + m_nFrameRight;
  m_rcWindow.bottom = nClientH + m_nFrameTop + m_nFrameBottom;
  int32_t T = m_nToolBarRows * g_nToolBarHeight;
  int32_t S = m_nStatusMode == 1 ? g_nStatusBarHeight : 0;
  int32_t H = (m_dwScrollBars & SCROLL_H) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  int32_t V = (m_dwScrollBars & SCROLL_V) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  // The view starts below the toolbar and stops before the scroll bars and status bar; UpdateMouse
  // uses it as origin and limit.
  m_nViewX = 0;
  m_nViewY = T;
  m_nViewW = nClientW - V;
  m_nViewH = nClientH - T - H - S;
}

// True only when SetWindowPos would change nothing, so the caller may skip it; a case in doubt,
// such as an unreadable rectangle, answers false and costs just a needless call. Sizes are outer
// sizes; x and y count only with bMove.
bool cWindow::StandsAt(int32_t x, int32_t y, int32_t nWidth, int32_t nHeight, bool bMove) const {
  // A child window's place is its parent's, not the screen's, which is all the window's rectangle
  // tells: it is moved whatever it stands at.
  if (bMove && (GetWindowLongPtrA(m_hWnd, GWL_STYLE) & WS_CHILD)) return false;
  RECT rc;
  if (!GetWindowRect(m_hWnd, &rc)) return false;
  if (bMove && (rc.left != x || rc.top != y)) return false;
  if (rc.right - rc.left != nWidth || rc.bottom - rc.top != nHeight) return false;
  // A move to the same size still lets the system apply the window's size limits; only a size
  // that they keep as it is may be left alone. Without a maximum of ours the system's stands,
  // which is not asked for here.
  if (m_rcMaxClient.right <= 0 || m_rcMaxClient.bottom <= 0) return false;
  const int32_t nExtraW = m_nFrameLeft + m_nFrameRight, nExtraH = m_nFrameTop + m_nFrameBottom;
  return nWidth >= m_rcMinClient.right + nExtraW && nHeight >= m_rcMinClient.bottom + nExtraH &&
         nWidth <= m_rcMaxClient.right + nExtraW && nHeight <= m_rcMaxClient.bottom + nExtraH;
}

// The size is that of the whole client area, bars included, not just the view. The frame from the
// last Relayout is added to get the outer size, and UpdateStyle then reads back what the system
// granted, which size limits may have changed.
void cWindow::SetClientSize(int32_t nWidth, int32_t nHeight) {
  if (!m_hWnd) return;
  // Each move of a window costs a round of messages and of questions to the system; one that
  // would change nothing is not made.
  const int32_t nOuterW = nWidth + m_nFrameLeft + m_nFrameRight, nOuterH = nHeight + m_nFrameTop + m_nFrameBottom;
  if (!StandsAt(0, 0, nOuterW, nOuterH, false))
    SetWindowPos(m_hWnd, nullptr, 0, 0, nOuterW, nOuterH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateStyle();
}

// Also sets the outer size to m_rcWindow, so the size of the last layout takes effect when Place
// calls this.
void cWindow::SetPosition(int32_t x, int32_t y) {
  if (!m_hWnd) return;
  if (!StandsAt(x, y, m_rcWindow.right, m_rcWindow.bottom, true))
    SetWindowPos(m_hWnd, nullptr, x, y, m_rcWindow.right, m_rcWindow.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  m_ptPos.x = x;
  m_ptPos.y = y;
  UpdateStyle();
}

RECT WorkArea() {
  // The screen is asked for only when the work area cannot be had: each of these questions
  // makes the system look its display devices over again.
  RECT rcWork;
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0)) return rcWork;
  rcWork = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return rcWork;
}

// Moves the corner, never the size. In a work area from 0 to 1920, x 1800 with width 300 becomes
// 1620; a width of 2000 first gives -80 and the last step brings it back to 0.
void FitInWorkArea(int32_t& x, int32_t& y, int32_t nWidth, int32_t nHeight) {
  const RECT rcWork = WorkArea();
  if (x + nWidth >= rcWork.right) x = rcWork.right - nWidth;
  if (y + nHeight >= rcWork.bottom) y = rcWork.bottom - nHeight;
  // The top-left corner last, so a window larger than the work area keeps its caption reachable.
  if (x < rcWork.left) x = rcWork.left;
  if (y < rcWork.top) y = rcWork.top;
}

void KeepInWorkArea(HWND hWnd) {
  // A child window (a property page) lies in its parent, not on the desktop.
  if (!hWnd || (GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) return;
  RECT rc;
  if (!GetWindowRect(hWnd, &rc)) return;
  int32_t x = rc.left, y = rc.top;
  FitInWorkArea(x, y, rc.right - rc.left, rc.bottom - rc.top);
  if (x == rc.left && y == rc.top) return;
  SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Picks the place from the first source that applies: anchor window, anchor control, stored
// position, then the template's own place. An anchor without a window handle is passed over. A
// corner from the first three is fitted into the work area, by the outer size from the last
// Relayout, before the window moves.
void cWindow::Place() {
  int32_t x, y;
  int32_t nClientW = m_rcClient.right - m_rcClient.left;
  int32_t nClientH = m_rcClient.bottom - m_rcClient.top;
  bool bStored = false;
  if (m_lpAnchorWnd && m_lpAnchorWnd->m_hWnd) {
    RECT rc = {0, 0, 0, 0}, rcCli = {0, 0, 0, 0};
    GetWindowRect(m_lpAnchorWnd->m_hWnd, &rc);
    GetClientRect(m_lpAnchorWnd->m_hWnd, &rcCli);
    x = rc.left;
    y = rc.top;
    if (m_bCentre) {
      // Centres client width on client width, measured from the anchor's outer corner: an anchor
      // at 100 with a client width of 800 and an own client width of 300 gives 100 + 400 - 150 =
      // 350.
      x += rcCli.right / 2 - nClientW / 2;
      y += rcCli.bottom / 2 - nClientH / 2;
    }
  } else if (m_lpAnchorCtrl && m_lpAnchorCtrl->m_hWnd) {
    RECT rc = {0, 0, 0, 0}, rcCli = {0, 0, 0, 0};
    GetWindowRect(m_lpAnchorCtrl->m_hWnd, &rc);
    GetClientRect(m_lpAnchorCtrl->m_hWnd, &rcCli);
    x = rc.left;
    y = rc.top;
    if (m_bCentre) {
      x += rcCli.right / 2 - nClientW / 2;
      y += rcCli.bottom / 2 - nClientH / 2;
    }
  } else if (m_ptStored.x != NO_POS && m_ptStored.y != NO_POS) {
    x = m_ptStored.x;
    y = m_ptStored.y;
    bStored = true;
  } else {
    // The template's own position stands, as far as the work area lets it: a dialog's template
    // places it against its owner, which may stand near the edge of the screen.
    KeepInWorkArea(m_hWnd);
    return;
  }
  FitInWorkArea(x, y, m_rcWindow.right, m_rcWindow.bottom);
  // The fitted corner replaces the stored one, so a position outside the work area is not used
  // again.
  if (bStored) {
    m_ptStored.x = x;
    m_ptStored.y = y;
  }
  SetPosition(x, y);
}

POINT cWindow::GetPos() const {
  POINT pt = {0, 0};
  RECT rc;
  if (m_hWnd && GetWindowRect(m_hWnd, &rc)) {
    pt.x = rc.left;
    pt.y = rc.top;
  }
  return pt;
}

bool cWindow::GetClientSize(cRect& rcOut) const {
  RECT rc;
  if (!m_hWnd || !GetClientRect(m_hWnd, &rc)) return false;
  rcOut.left = rc.left;
  rcOut.top = rc.top;
  rcOut.right = rc.right;
  rcOut.bottom = rc.bottom;
  return true;
}

void cWindow::SetStyleBits(DWORD dwBits) {
  if (!m_hWnd) return;
  LONG_PTR style = GetWindowLongPtrA(m_hWnd, GWL_STYLE);
  SetWindowLongPtrA(m_hWnd, GWL_STYLE, style | static_cast<LONG_PTR>(dwBits));
  UpdateStyle();
}

void cWindow::ClearStyleBits(DWORD dwBits) {
  if (!m_hWnd) return;
  LONG_PTR style = GetWindowLongPtrA(m_hWnd, GWL_STYLE);
  SetWindowLongPtrA(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(dwBits));
  UpdateStyle();
}

void cWindow::Enable(int32_t bEnable) {
  if (bEnable)
    ClearStyleBits(WS_DISABLED);
  else
    SetStyleBits(WS_DISABLED);
}

// Either way the result tells whether the window was visible before the call, not whether showing
// it succeeded.
BOOL cWindow::Show(int32_t bShow) {
  if (!bShow) return ShowWindow(m_hWnd, SW_HIDE);
  return ShowUnlessAnotherProgramIsInFront(SW_SHOW);
}

BOOL cWindow::ShowLeavingTheKeys() { return ShowUnlessAnotherProgramIsInFront(SW_SHOWNA); }

BOOL cWindow::ShowUnlessAnotherProgramIsInFront(int nShow) {
  // Shown while another program has the front, the window only shows: activated, it would take
  // the keyboard from that program where no window manager stands between.
  const BOOL bWasVisible = IsWindowVisible(m_hWnd);
  if (OursInFront())
    ShowActiveWithinTheEditor(m_hWnd, nShow);
  else
    ShowWithoutTheFront(m_hWnd);
  return bWasVisible;
}

// Returns the number of tables held, the new one included. A table that cannot be loaded is still
// entered, as null; the destructor skips it.
int cWindow::AddAccel(HWND hTarget, uint16_t wAccelId) {
  HACCEL h = LoadAcceleratorsA(m_hInstance, MAKEINTRESOURCEA(wAccelId));
  m_vAccels.push_back({h, hTarget});
  return static_cast<int>(m_vAccels.size());
}

namespace {

int32_t s_nLiveToolBitmaps = 0;

}  // namespace

int32_t LiveToolBitmaps() { return s_nLiveToolBitmaps; }

// Made empty, with 16 by 15 images; the strips loaded by AddToolBitmap use the same cell size.
HWND cWindow::CreateToolBar(int nId) {
  m_hToolBar = CreateToolbarEx(m_hWnd, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, nId, 0, nullptr, 0, nullptr, 0,
                               16, 15, 16, 15, sizeof(TBBUTTON));
  return m_hToolBar;
}

void cWindow::AddToolButtons(cToolButton* pButtons, int nCount) {
  if (!m_hToolBar) return;
  SendMessageA(m_hToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP ab = {HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
  int nBase = static_cast<int>(SendMessageA(m_hToolBar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&ab)));
  InsertToolButtons(pButtons, nCount, nBase);
}

// Changes the caller's array: image 2 with nBase 15 becomes 17, so passing the same array again
// would shift it twice. Buttons go through m_vHeldButtons even when no batch is open, and are then
// sent at once.
void cWindow::InsertToolButtons(cToolButton* pButtons, int nCount, int nBase) {
  for (int i = 0; i < nCount; ++i) {
    // A separator's image number is its width.
    if (pButtons[i].m_Button.fsStyle != BTNS_SEP) pButtons[i].m_Button.iBitmap += nBase;
    m_vHeldButtons.push_back(pButtons[i].m_Button);
    AddToolTip(pButtons[i], -1);
  }
  if (!m_bHoldButtons) AddHeldToolButtons();
}

// Opens a batch: buttons added from here on are collected until AddHeldToolButtons sends them in
// one message, in the order they were added. Buttons still waiting from before are dropped.
void cWindow::HoldToolButtons() {
  m_bHoldButtons = true;
  m_vHeldButtons.clear();
}

void cWindow::AddHeldToolButtons() {
  m_bHoldButtons = false;
  if (m_hToolBar && !m_vHeldButtons.empty())
    SendMessageA(m_hToolBar, TB_ADDBUTTONSA, m_vHeldButtons.size(), reinterpret_cast<LPARAM>(m_vHeldButtons.data()));
  m_vHeldButtons.clear();
}

// The file holds one strip of nCount images, asked for at 16 dots each: 4 buttons need 64 by 15.
// The toolbar draws from the bitmap itself, so it stays in m_vToolBitmaps until the window is
// destroyed.
void cWindow::AddToolBitmap(cToolButton* pButtons, int nCount, const char* pszBitmapFile) {
  if (!m_hToolBar) return;
  // Not shared: a shared image loaded from a file is a new bitmap at every load all the same, and
  // one that nobody deletes. This one is the window's and is deleted with it.
  HBITMAP hBmp = static_cast<HBITMAP>(LoadImageA(nullptr, pszBitmapFile, IMAGE_BITMAP, nCount * 16, 15,
                                                  LR_LOADFROMFILE));
  if (!hBmp) return;  // a missing bitmap adds nothing
  m_vToolBitmaps.push_back(hBmp);
  ++s_nLiveToolBitmaps;
  SendMessageA(m_hToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP ab = {nullptr, reinterpret_cast<UINT_PTR>(hBmp)};
  int nBase = static_cast<int>(
      SendMessageA(m_hToolBar, TB_ADDBITMAP, nCount, reinterpret_cast<LPARAM>(&ab)));
  InsertToolButtons(pButtons, nCount, nBase);
}

// Runs at WM_DESTROY and again in the destructor; the cleared list makes the second run do
// nothing.
void cWindow::ReleaseToolBitmaps() {
  for (HBITMAP h : m_vToolBitmaps)
    if (DeleteObject(h)) --s_nLiveToolBitmaps;
  m_vToolBitmaps.clear();
}

// Keeps one tip per command: adding a command again replaces its text. Separators and buttons
// without a tip are left out.
void cWindow::AddToolTip(const cToolButton& Button, int) {
  const int nCommand = Button.m_Button.idCommand;
  if (Button.m_Button.fsStyle == BTNS_SEP || Button.m_strTip.empty()) return;
  for (auto& tip : m_vToolTips)
    if (tip.first == nCommand) {
      tip.second = Button.m_strTip;
      return;
    }
  m_vToolTips.emplace_back(nCommand, Button.m_strTip);
}

const char* cWindow::ToolTipText(int nCommand) const {
  for (const auto& tip : m_vToolTips)
    if (tip.first == nCommand) return tip.second.c_str();
  return nullptr;
}

// Answers a tooltip's request for text. idFrom carries the command number of the button, the key
// under which AddToolTip stored the text; false means another notification or a command without a
// tip.
bool cWindow::OnToolTipNotify(LPARAM lParam) {
  const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
  if (!pHdr || (pHdr->code != TTN_GETDISPINFOA && pHdr->code != TTN_GETDISPINFOW)) return false;
  const char* pszTip = ToolTipText(static_cast<int>(pHdr->idFrom));
  if (!pszTip) return false;
  if (pHdr->code == TTN_GETDISPINFOA) {
    NMTTDISPINFOA* p = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    p->hinst = nullptr;
    // The text lives as long as the window.
    p->lpszText = const_cast<char*>(pszTip);
    return true;
  }
  // A toolbar that talks Unicode to its tooltip asks in wide characters.
  NMTTDISPINFOW* p = reinterpret_cast<NMTTDISPINFOW*>(lParam);
  p->hinst = nullptr;
  p->szText[0] = 0;
  MultiByteToWideChar(CP_ACP, 0, pszTip, -1, p->szText, static_cast<int>(sizeof p->szText / sizeof p->szText[0]));
  // A tip too long for szText makes the conversion fail without a sure end of text, so one is
  // forced here.
  p->szText[sizeof p->szText / sizeof p->szText[0] - 1] = 0;
  p->lpszText = p->szText;
  return true;
}

// Opens at the cursor position of the last UpdateMouse that got through, in screen coordinates as
// TrackPopupMenu wants them. The choice comes back to this window as WM_COMMAND.
void cWindow::PopupMenu(HMENU hMenu) {
  TrackPopupMenu(hMenu, TPM_RIGHTBUTTON, m_ptCursor.x, m_ptCursor.y, 0, m_hWnd, nullptr);
}

// Turns the cursor into view coordinates and refreshes m_Mouse. Outside the view it returns false
// and leaves position, buttons and latches as they were, unless bForce is set; forced positions
// can be negative or beyond the view. With a 28 dot toolbar, client y 40 becomes 12.
bool cWindow::UpdateMouse(int32_t bForce, uint32_t dwFlags) {
  POINT ptScreen;
  if (!GetCursorPos(&ptScreen)) {
    ErrorLog("GetCursorPos失敗！");
    return false;
  }
  POINT pt = ptScreen;
  if (m_hWnd) ScreenToClient(m_hWnd, &pt);
  pt.x -= m_nViewX;
  pt.y -= m_nViewY;
  if (!bForce && (pt.x < 0 || pt.y < 0 || pt.x >= m_nViewW || pt.y >= m_nViewH)) return false;
  m_Mouse.x = pt.x;
  m_Mouse.y = pt.y;
  m_ptCursor = ptScreen;
  m_Mouse.Update(dwFlags);
  return true;
}

// A click is the release of the right button while the left one is up. The first call that finds
// the right button up only arms the check, so true can come from the next call on.
bool cWindow::IsRightClicked() {
  if (!m_bInit) return false;
  if (!m_bMouseReady) {
    // The right button that opened this window must be let go before a click counts.
    if (!IsButtonDown(VK_RBUTTON)) m_bMouseReady = 1;
    return false;
  }
  if (m_Mouse.bLHold || !m_Mouse.bRRelease) return false;
  // A property page is a child of its sheet and does not become the active window, so the sheet is
  // asked which page is in front.
  if (m_nKind == KIND_PAGE)
    return reinterpret_cast<HWND>(SendMessageA(m_hSheetWnd, PSM_GETCURRENTPAGEHWND, 0, 0)) == m_hWnd;
  return GetActiveWindow() == m_hWnd;
}

int cWindow::CheckCommand(WPARAM) { return 1; }

// Sits in the bottom strip that Relayout leaves out of the view: a client height of 545 and a bar
// of 20 give y 525. The width m_nViewW ends the bar before a vertical scroll bar.
void cWindow::LayoutStatusBar() {
  if (m_nStatusMode != 1 || !m_hStatusBar) return;
  int32_t nClientH = m_rcClient.bottom - m_rcClient.top;
  MoveWindow(m_hStatusBar, 0, nClientH - g_nStatusBarHeight, m_nViewW, g_nStatusBarHeight, TRUE);
  SendMessageA(m_hStatusBar, WM_SIZE, 0, 0);
}

void cWindow::TraceMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_GETTEXT) return;
  // Both parameters are cut to 32 bits for the log. The pairs show the high word first: 65538 is
  // logged with 1,2.
  unsigned wp = static_cast<unsigned>(wParam);
  int lp = static_cast<int>(lParam);
  const char* pszName = MessageName(uMsg);
  if (pszName)
    ErrorLogF("%s | msg:%s | wp:%u(%u,%u) | lp:%d(%d,%d)", m_strTraceName.c_str(), pszName, wp,
              HIWORD(wp), LOWORD(wp), lp, HIWORD(lp), LOWORD(lp));
  else
    ErrorLogF("%s | msg:0x%4x | wp:%u(%u,%u) | lp:%d(%d,%d)", m_strTraceName.c_str(), uMsg, wp,
              HIWORD(wp), LOWORD(wp), lp, HIWORD(lp), LOWORD(lp));
}

void ReportProcFault(bool bMemory) {
  if (bMemory) {
    OutOfMemory();
    return;
  }
  ReportAndErrorLog("window procedure fault");
}

namespace {

struct cMsgName {
  UINT uMsg;
  const char* pszName;
};

// Writes each constant once as number and as text, so a name in the table cannot drift from its
// value.
#define MSG_NAME(m) {m, #m}
const cMsgName s_aMsgNames[] = {
    MSG_NAME(WM_NULL), MSG_NAME(WM_CREATE), MSG_NAME(WM_DESTROY), MSG_NAME(WM_MOVE),
    MSG_NAME(WM_SIZE), MSG_NAME(WM_ACTIVATE), MSG_NAME(WM_SETFOCUS), MSG_NAME(WM_KILLFOCUS),
    MSG_NAME(WM_ENABLE), MSG_NAME(WM_SETREDRAW), MSG_NAME(WM_SETTEXT), MSG_NAME(WM_GETTEXT),
    MSG_NAME(WM_GETTEXTLENGTH), MSG_NAME(WM_PAINT), MSG_NAME(WM_CLOSE),
    MSG_NAME(WM_QUERYENDSESSION), MSG_NAME(WM_QUIT), MSG_NAME(WM_QUERYOPEN),
    MSG_NAME(WM_ERASEBKGND), MSG_NAME(WM_SYSCOLORCHANGE), MSG_NAME(WM_ENDSESSION),
    MSG_NAME(WM_SHOWWINDOW), MSG_NAME(WM_WININICHANGE), MSG_NAME(WM_DEVMODECHANGE),
    MSG_NAME(WM_ACTIVATEAPP), MSG_NAME(WM_FONTCHANGE), MSG_NAME(WM_TIMECHANGE),
    MSG_NAME(WM_CANCELMODE), MSG_NAME(WM_SETCURSOR), MSG_NAME(WM_MOUSEACTIVATE),
    MSG_NAME(WM_CHILDACTIVATE), MSG_NAME(WM_QUEUESYNC), MSG_NAME(WM_GETMINMAXINFO),
    MSG_NAME(WM_PAINTICON), MSG_NAME(WM_ICONERASEBKGND), MSG_NAME(WM_NEXTDLGCTL),
    MSG_NAME(WM_SPOOLERSTATUS), MSG_NAME(WM_DRAWITEM), MSG_NAME(WM_MEASUREITEM),
    MSG_NAME(WM_DELETEITEM), MSG_NAME(WM_VKEYTOITEM), MSG_NAME(WM_CHARTOITEM),
    MSG_NAME(WM_SETFONT), MSG_NAME(WM_GETFONT), MSG_NAME(WM_SETHOTKEY), MSG_NAME(WM_GETHOTKEY),
    MSG_NAME(WM_QUERYDRAGICON), MSG_NAME(WM_COMPAREITEM), MSG_NAME(WM_GETOBJECT),
    MSG_NAME(WM_COMPACTING), MSG_NAME(WM_COMMNOTIFY), MSG_NAME(WM_WINDOWPOSCHANGING),
    MSG_NAME(WM_WINDOWPOSCHANGED), MSG_NAME(WM_POWER), MSG_NAME(WM_COPYDATA),
    MSG_NAME(WM_CANCELJOURNAL), MSG_NAME(WM_NOTIFY), MSG_NAME(WM_INPUTLANGCHANGEREQUEST),
    MSG_NAME(WM_INPUTLANGCHANGE), MSG_NAME(WM_TCARD), MSG_NAME(WM_HELP),
    MSG_NAME(WM_USERCHANGED), MSG_NAME(WM_NOTIFYFORMAT), MSG_NAME(WM_CONTEXTMENU),
    MSG_NAME(WM_STYLECHANGING), MSG_NAME(WM_STYLECHANGED), MSG_NAME(WM_DISPLAYCHANGE),
    MSG_NAME(WM_GETICON), MSG_NAME(WM_SETICON), MSG_NAME(WM_NCCREATE), MSG_NAME(WM_NCDESTROY),
    MSG_NAME(WM_NCCALCSIZE), MSG_NAME(WM_NCHITTEST), MSG_NAME(WM_NCPAINT),
    MSG_NAME(WM_NCACTIVATE), MSG_NAME(WM_GETDLGCODE), MSG_NAME(WM_SYNCPAINT),
    MSG_NAME(WM_NCMOUSEMOVE), MSG_NAME(WM_NCLBUTTONDOWN), MSG_NAME(WM_NCLBUTTONUP),
    MSG_NAME(WM_NCLBUTTONDBLCLK), MSG_NAME(WM_NCRBUTTONDOWN), MSG_NAME(WM_NCRBUTTONUP),
    MSG_NAME(WM_NCRBUTTONDBLCLK), MSG_NAME(WM_NCMBUTTONDOWN), MSG_NAME(WM_NCMBUTTONUP),
    MSG_NAME(WM_NCMBUTTONDBLCLK), MSG_NAME(WM_NCXBUTTONDOWN), MSG_NAME(WM_NCXBUTTONUP),
    MSG_NAME(WM_NCXBUTTONDBLCLK), MSG_NAME(WM_INPUT), MSG_NAME(WM_KEYDOWN), MSG_NAME(WM_KEYUP),
    MSG_NAME(WM_CHAR), MSG_NAME(WM_DEADCHAR), MSG_NAME(WM_SYSKEYDOWN), MSG_NAME(WM_SYSKEYUP),
    MSG_NAME(WM_SYSCHAR), MSG_NAME(WM_SYSDEADCHAR), MSG_NAME(WM_UNICHAR),
    MSG_NAME(WM_IME_STARTCOMPOSITION), MSG_NAME(WM_IME_ENDCOMPOSITION),
    MSG_NAME(WM_IME_COMPOSITION), MSG_NAME(WM_INITDIALOG), MSG_NAME(WM_COMMAND),
    MSG_NAME(WM_SYSCOMMAND), MSG_NAME(WM_TIMER), MSG_NAME(WM_HSCROLL), MSG_NAME(WM_VSCROLL),
    MSG_NAME(WM_INITMENU), MSG_NAME(WM_INITMENUPOPUP), MSG_NAME(WM_MENUSELECT),
    MSG_NAME(WM_MENUCHAR), MSG_NAME(WM_ENTERIDLE), MSG_NAME(WM_MENURBUTTONUP),
    MSG_NAME(WM_MENUDRAG), MSG_NAME(WM_MENUGETOBJECT), MSG_NAME(WM_UNINITMENUPOPUP),
    MSG_NAME(WM_MENUCOMMAND), MSG_NAME(WM_CHANGEUISTATE), MSG_NAME(WM_UPDATEUISTATE),
    MSG_NAME(WM_QUERYUISTATE), MSG_NAME(WM_CTLCOLORMSGBOX), MSG_NAME(WM_CTLCOLOREDIT),
    MSG_NAME(WM_CTLCOLORLISTBOX), MSG_NAME(WM_CTLCOLORBTN), MSG_NAME(WM_CTLCOLORDLG),
    MSG_NAME(WM_CTLCOLORSCROLLBAR), MSG_NAME(WM_CTLCOLORSTATIC), MSG_NAME(WM_MOUSEMOVE),
    MSG_NAME(WM_LBUTTONDOWN), MSG_NAME(WM_LBUTTONUP), MSG_NAME(WM_LBUTTONDBLCLK),
    MSG_NAME(WM_RBUTTONDOWN), MSG_NAME(WM_RBUTTONUP), MSG_NAME(WM_RBUTTONDBLCLK),
    MSG_NAME(WM_MBUTTONDOWN), MSG_NAME(WM_MBUTTONUP), MSG_NAME(WM_MBUTTONDBLCLK),
    MSG_NAME(WM_MOUSEWHEEL), MSG_NAME(WM_XBUTTONDOWN), MSG_NAME(WM_XBUTTONUP),
    MSG_NAME(WM_XBUTTONDBLCLK), MSG_NAME(WM_MOUSEHWHEEL), MSG_NAME(WM_PARENTNOTIFY),
    MSG_NAME(WM_ENTERMENULOOP), MSG_NAME(WM_EXITMENULOOP), MSG_NAME(WM_NEXTMENU),
    MSG_NAME(WM_SIZING), MSG_NAME(WM_CAPTURECHANGED), MSG_NAME(WM_MOVING),
    MSG_NAME(WM_POWERBROADCAST), MSG_NAME(WM_DEVICECHANGE), MSG_NAME(WM_MDICREATE),
    MSG_NAME(WM_MDIDESTROY), MSG_NAME(WM_MDIACTIVATE), MSG_NAME(WM_MDIRESTORE),
    MSG_NAME(WM_MDINEXT), MSG_NAME(WM_MDIMAXIMIZE), MSG_NAME(WM_MDITILE),
    MSG_NAME(WM_MDICASCADE), MSG_NAME(WM_MDIICONARRANGE), MSG_NAME(WM_MDIGETACTIVE),
    MSG_NAME(WM_MDISETMENU), MSG_NAME(WM_ENTERSIZEMOVE), MSG_NAME(WM_EXITSIZEMOVE),
    MSG_NAME(WM_DROPFILES), MSG_NAME(WM_MDIREFRESHMENU), MSG_NAME(WM_IME_SETCONTEXT),
    MSG_NAME(WM_IME_NOTIFY), MSG_NAME(WM_IME_CONTROL), MSG_NAME(WM_IME_COMPOSITIONFULL),
    MSG_NAME(WM_IME_SELECT), MSG_NAME(WM_IME_CHAR), MSG_NAME(WM_IME_REQUEST),
    MSG_NAME(WM_IME_KEYDOWN), MSG_NAME(WM_IME_KEYUP), MSG_NAME(WM_NCMOUSEHOVER),
    MSG_NAME(WM_MOUSEHOVER), MSG_NAME(WM_NCMOUSELEAVE), MSG_NAME(WM_MOUSELEAVE),
    MSG_NAME(WM_CUT), MSG_NAME(WM_COPY), MSG_NAME(WM_PASTE), MSG_NAME(WM_CLEAR),
    MSG_NAME(WM_UNDO), MSG_NAME(WM_RENDERFORMAT), MSG_NAME(WM_RENDERALLFORMATS),
    MSG_NAME(WM_DESTROYCLIPBOARD), MSG_NAME(WM_DRAWCLIPBOARD), MSG_NAME(WM_PAINTCLIPBOARD),
    MSG_NAME(WM_VSCROLLCLIPBOARD), MSG_NAME(WM_SIZECLIPBOARD), MSG_NAME(WM_ASKCBFORMATNAME),
    MSG_NAME(WM_CHANGECBCHAIN), MSG_NAME(WM_HSCROLLCLIPBOARD), MSG_NAME(WM_QUERYNEWPALETTE),
    MSG_NAME(WM_PALETTEISCHANGING), MSG_NAME(WM_PALETTECHANGED), MSG_NAME(WM_HOTKEY),
    MSG_NAME(WM_PRINT), MSG_NAME(WM_PRINTCLIENT), MSG_NAME(WM_APPCOMMAND),
    MSG_NAME(WM_THEMECHANGED), MSG_NAME(WM_USER),
};
#undef MSG_NAME

}  // namespace

// The first entry with the number wins. Null means the table has none, as for private messages
// above WM_USER, which TraceMessage then logs by number.
const char* MessageName(UINT uMsg) {
  for (const cMsgName& n : s_aMsgNames)
    if (n.uMsg == uMsg) return n.pszName;
  return nullptr;
}
