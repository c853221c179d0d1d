// The window base: the layout of bars and view, first placement inside the work area, and the
// control base's geometry and scroll-bar operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShellFixtures.h"
#include "app/AppGlobals.h"
#include "app/Log.h"
#include "app/WindowTie.h"

namespace {

// Read from the system at run time, so the expected edges follow the machine's screen and taskbar.
RECT WorkArea() {
  RECT rc;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
  return rc;
}

RECT WindowRect(HWND hWnd) {
  // Preset to zeros, so a failed call gives an empty rectangle rather than random numbers.
  RECT rc = {0, 0, 0, 0};
  GetWindowRect(hWnd, &rc);
  return rc;
}

TEST(WindowLayout, ToolbarStatusBarAndScrollBarsShrinkTheView) {
  // Scroll-bar sizes depend on the system's settings, so the expectations are built from them and
  // not from fixed numbers.
  const int32_t H = GetSystemMetrics(SM_CYHSCROLL), V = GetSystemMetrics(SM_CXVSCROLL);
  struct {
    const char* pszCase;
    int32_t nRows, nStatus;
    // Bit 1 asks for the horizontal bar and bit 2 for the vertical one; 3 is both.
    DWORD dwBars;
    int32_t nViewY, nClientW, nClientH;
  } const aCases[] = {
      {"plain", 0, 0, 0, 0, 400, 300},
      {"toolbar, status bar, both bars", 1, 1, 3, 28, 400 + V, 300 + 28 + 20 + H},
      {"two toolbar rows", 2, 0, 0, 56, 400, 300 + 56},
      {"vertical bar only", 0, 0, 2, 0, 400 + V, 300},
      {"horizontal bar and status bar", 0, 1, 1, 0, 400, 300 + 20 + H},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszCase);
    // No window is opened: SetLayout works out the rectangles on the object alone.
    cWindow w;
    // The view is 400 x 300, with limits of 100 x 80 and 640 x 480. A toolbar row adds 28 and the
    // status bar 20 to the client height, so the second case comes to 300 + 28 + 20 + H.
    w.SetLayout(400, 300, 100, 80, 640, 480, WS_OVERLAPPED, 0, c.nRows, c.nStatus, 0, c.dwBars);
    EXPECT_EQ(c.nClientW, w.m_rcClient.right);
    EXPECT_EQ(c.nClientH, w.m_rcClient.bottom);
    EXPECT_EQ(0, w.m_nViewX);
    EXPECT_EQ(c.nViewY, w.m_nViewY);
    EXPECT_EQ(400, w.ViewWidth());
    EXPECT_EQ(300, w.ViewHeight());
    // The limits are given for the view and grow by the same bars as the client area: with a
    // vertical bar the least client width is 100 + V.
    EXPECT_EQ(100 + (c.nClientW - 400), w.m_rcMinClient.right);
    EXPECT_EQ(480 + (c.nClientH - 300), w.m_rcMaxClient.bottom);
  }
}

TEST(WindowLayout, FrameMetricsOfTheStyleMakeTheWindowSize) {
  cWindow w;
  // The 1 after the style stands for a menu, whose height is expected in the window's height
  // below.
  w.SetLayout(200, 100, 0, 0, 0, 0, WS_CAPTION | WS_THICKFRAME, 1, 0, 0, 0, 0);
  EXPECT_EQ(200 + 2 * GetSystemMetrics(SM_CXFRAME), w.WindowWidth());
  EXPECT_EQ(100 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) +
                2 * GetSystemMetrics(SM_CYFRAME),
            w.WindowHeight());
  // With no frame style and no menu nothing is added, so window and client area have the same
  // size.
  w.SetLayout(1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(1, w.WindowWidth());
  EXPECT_EQ(1, w.WindowHeight());
}

TEST(WindowLayout, ClampAndInclusiveRectSizes) {
  int32_t n = 5;
  // Clamp changes the variable it is given and also returns the new value, hence the second check
  // on n.
  EXPECT_EQ(3, Clamp(n, 0, 3));
  EXPECT_EQ(3, n);
  n = -2;
  EXPECT_EQ(0, Clamp(n, 0, 3));
  cRect rc;
  rc.left = 10;
  // Both edges belong to the rectangle: 19 - 10 + 1 gives 10, and equal top and bottom still make
  // one row.
  rc.right = 19;
  rc.top = 5;
  rc.bottom = 5;
  EXPECT_EQ(10, rc.Width());
  EXPECT_EQ(1, rc.Height());
}

// TearDown runs after the test body's locals are destroyed, so a dialog that failed to leave
// WindowList shows up here.
class PlaceTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(WindowList.m_vWindows.empty()); }
  cMsgBoxRecorder m_Boxes;
};

TEST_F(PlaceTest, StoredPositionIsKeptInsideTheWorkArea) {
  const RECT rcWork = WorkArea();
  struct {
    const char* pszCase;
    int32_t x, y;
    bool bRightEdge, bBottomEdge;  // expected against the far edges instead
    int32_t nX, nY;
  } const aCases[] = {
      {"inside", 100, 120, false, false, 100, 120},
      {"negative", -50, -20, false, false, rcWork.left, rcWork.top},
      {"past the bottom right", rcWork.right - 10, rcWork.bottom - 10, true, true, 0, 0},
      {"past the right only", rcWork.right + 500, 40, true, false, 0, 40},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszCase);
    // The dialog is destroyed at the end of each pass, so every case places a new window.
    cProbeDlg<1> dlg(IDD_STAGE, nullptr, cWindow::KIND_DIALOG, &WindowList, c.x, c.y);
    dlg.DoModeless(0, 1);
    RECT rc = WindowRect(dlg.m_hWnd);
    // The size is known only once the window exists, so a far-edge case works out its expected
    // corner here; its nX or nY in the table is then unused.
    int32_t w = rc.right - rc.left, h = rc.bottom - rc.top;
    EXPECT_EQ(c.bRightEdge ? rcWork.right - w : c.nX, rc.left);
    EXPECT_EQ(c.bBottomEdge ? rcWork.bottom - h : c.nY, rc.top);
    EXPECT_EQ(rc.left, dlg.m_ptStored.x);  // the clamped place is remembered
    EXPECT_EQ(rc.top, dlg.m_ptStored.y);
  }
}

// A window whose limits changed after it was sized (a palette window whose entries went) is
// brought inside them by a move or a resize to where and how large it already is.
TEST_F(PlaceTest, AMoveToWhereItStandsStillBringsItInsideNewLimits) {
  for (bool bMove : {true, false}) {
    SCOPED_TRACE(bMove ? "move" : "resize");
    cProbeDlg<1> dlg(IDD_STAGE, nullptr, cWindow::KIND_DIALOG, &WindowList, 100, 80);
    // The limits run from 100 to 400 both ways, so the starting size of 300 x 200 lies well inside
    // them.
    dlg.SetLayout(300, 200, 100, 100, 400, 400, 0, 0, 0, 0, 0, 0);
    dlg.DoModeless(0, 1);
    RECT rcCli;
    GetClientRect(dlg.m_hWnd, &rcCli);
    // The steps below count on this starting height. If it were already different, their results
    // would say nothing about the limits.
    ASSERT_EQ(200, rcCli.bottom);
    // Taken once, before the limits change, and used for every later placing: the top edge must
    // stay where it was while the height changes.
    const RECT rc = WindowRect(dlg.m_hWnd);
    // Placed again where it stands, or given the client height it asks for; the height it gets.
    auto placeAgain = [&](int32_t nClientH) {
      // A move passes no size, so nClientH matters only to the resize; both must end at the same
      // height.
      if (bMove)
        dlg.SetPosition(rc.left, rc.top);
      else
        dlg.SetClientSize(300, nClientH);
      GetClientRect(dlg.m_hWnd, &rcCli);
      return rcCli.bottom;
    };
    // Left as it stands while inside its limits.
    EXPECT_EQ(200, placeAgain(200));
    // The bottom edge is compared too, since the outer window must not shift either.
    EXPECT_EQ(rc.bottom, WindowRect(dlg.m_hWnd).bottom);
    // Writing the field changes nothing on screen; the window keeps its 200 until the next call
    // brings it down to 150.
    dlg.m_rcMaxClient.bottom = 150;
    EXPECT_EQ(150, placeAgain(200));
    EXPECT_EQ(rc.top, WindowRect(dlg.m_hWnd).top);
    // The least height is now above the greatest, 180 against 150, and the least one wins.
    dlg.m_rcMinClient.bottom = 180;
    EXPECT_EQ(180, placeAgain(150));
  }
}

TEST_F(PlaceTest, WithoutAnchorOrStoredPositionTheTemplatePlaceStands) {
  // Unlike the other cases, this one passes neither a position nor an anchor to the constructor.
  cProbeDlg<1> dlg(IDD_STAGE, nullptr, cWindow::KIND_DIALOG, &WindowList);
  dlg.DoModeless(0, 1);
  RECT rc = WindowRect(dlg.m_hWnd);
  // The template asks for 0, 0 and has no owner to be placed against.
  EXPECT_EQ(0, rc.left);
  EXPECT_EQ(0, rc.top);
}

TEST_F(PlaceTest, AnchoredToAControlItCentresOnItOrTakesItsCorner) {
  // The host comes first because the anchor is one of its controls and needs the open dialog to
  // get a window handle.
  cProbeDlg<1> host(IDD_STAGE, nullptr, cWindow::KIND_DIALOG, &WindowList, 200, 150);
  host.DoModeless(0, 1);
  cControl anchor;
  anchor.Attach(&host, IDC_STAGE_VIEW);
  ASSERT_TRUE(anchor.m_hWnd);
  // Two rectangles are needed: the corner comes from the window rectangle in screen coordinates,
  // the size for centring from the client area.
  RECT rcAnchor = WindowRect(anchor.m_hWnd), rcAnchorCli;
  GetClientRect(anchor.m_hWnd, &rcAnchorCli);
  for (int32_t bCentre : {1, 0}) {
    SCOPED_TRACE(bCentre);
    cProbeDlg<2> dlg(IDD_STAGE, &host, cWindow::KIND_DIALOG, &WindowList, &anchor, bCentre);
    // Set before the dialog opens, so the placement already works with 100 x 60 and not with the
    // template's size.
    dlg.SetLayout(100, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    dlg.DoModeless(0, 1);
    RECT rc = WindowRect(dlg.m_hWnd);
    int32_t nX = rcAnchor.left, nY = rcAnchor.top;
    if (bCentre) {
      // Half the anchor's width less half the dialog's: for an anchor 200 wide this would be 100 -
      // 50, so 50 to the right of its left edge. The halves are rounded down separately, as whole
      // numbers.
      nX += rcAnchorCli.right / 2 - 100 / 2;
      nY += rcAnchorCli.bottom / 2 - 60 / 2;
    }
    EXPECT_EQ(nX, rc.left);
    EXPECT_EQ(nY, rc.top);
    RECT rcCli;
    GetClientRect(dlg.m_hWnd, &rcCli);
    EXPECT_EQ(100, rcCli.right);  // the asked client size
    EXPECT_EQ(60, rcCli.bottom);
  }
}

TEST_F(PlaceTest, NearAnOwnerAtTheEdgeItIsPushedBackInside) {
  const RECT rcWork = WorkArea();
  // A small window in the corner. Placed at its corner, the larger dialog would reach past both
  // edges; placed where its template says (the owner's client corner), the system fits the
  // template's size there and the dialog then grows to its own size.
  cProbeDlg<1> host(IDD_STAGE, nullptr, cWindow::KIND_DIALOG, &WindowList, rcWork.right - 80,
                    rcWork.bottom - 60);
  // Set before DoModeless, so the owner opens small enough to stand in the corner.
  host.SetLayout(50, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  host.DoModeless(0, 1);
  for (bool bAnchored : {true, false}) {
    SCOPED_TRACE(bAnchored ? "anchored to the owner" : "the template's place");
    // The two constructors take different arguments, so the dialog is made on the heap. The
    // pointer is declared inside the loop, which destroys each dialog before its owner.
    std::unique_ptr<cProbeDlg<2>> dlg(
        bAnchored ? new cProbeDlg<2>(IDD_STAGE, &host, cWindow::KIND_DIALOG, &WindowList, static_cast<cWindow*>(&host), 0)
                  : new cProbeDlg<2>(IDD_STAGE, &host, cWindow::KIND_DIALOG, &WindowList));
    // The unanchored dialog needs the larger size: the system has already fitted the template's
    // size, so only strong growth carries it past the edges.
    dlg->SetLayout(bAnchored ? 300 : 900, bAnchored ? 200 : 700, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    dlg->DoModeless(0, 1);
    RECT rc = WindowRect(dlg->m_hWnd);
    // Only the far edges are compared, so the check holds for whatever frame the dialog has.
    EXPECT_EQ(rcWork.right, rc.right);
    EXPECT_EQ(rcWork.bottom, rc.bottom);
  }
}

// Right and bottom count as inside, unlike with PtInRect, so the hit area is one pixel wider and
// higher than the window. Each of the four outside points lies one pixel beyond an edge.
TEST(ControlBase, HitTestCountsEveryEdgeAsInside) {
  cProbeDlg<1> host(IDD_STAGE, nullptr, cWindow::KIND_DIALOG, &WindowList, 100, 100);
  host.DoModeless(0, 1);
  cControl ctrl;
  ctrl.Attach(&host, IDC_STAGE_VIEW);
  RECT rc = WindowRect(ctrl.m_hWnd);
  struct {
    LONG x, y;
    bool bIn;
  } const aPoints[] = {
      {rc.left, rc.top, true},          {rc.right, rc.bottom, true},
      {rc.right, rc.top, true},         {rc.left, rc.bottom, true},
      {rc.left - 1, rc.top, false},     {rc.right + 1, rc.top, false},
      {rc.left, rc.bottom + 1, false},  {(rc.left + rc.right) / 2, rc.top - 1, false},
  };
  for (const auto& p : aPoints) EXPECT_EQ(p.bIn, ctrl.HitTest(POINT{p.x, p.y})) << p.x << "," << p.y;
  EXPECT_EQ(&host, ctrl.m_lpOwner);
  EXPECT_EQ(host.m_hWnd, ctrl.m_hOwner);
  // Attach records the position twice, in screen coordinates and in the owner's client
  // coordinates, and both are compared with what the system reports.
  EXPECT_EQ(rc.left, ctrl.m_ptScreen.x);
  POINT pt = {rc.left, rc.top};
  ScreenToClient(host.m_hWnd, &pt);
  EXPECT_EQ(pt.x, ctrl.m_ptClient.x);
  EXPECT_EQ(pt.y, ctrl.m_ptClient.y);
  // Moving and resizing keep to the owner's client coordinates.
  ctrl.MoveTo(7, 9);
  // The stored position must follow the move, since later calls read it instead of asking the
  // window.
  EXPECT_EQ(7, ctrl.m_ptClient.x);
  EXPECT_EQ(9, ctrl.m_ptClient.y);
  ctrl.Resize(30, 20);
  RECT rcNew = WindowRect(ctrl.m_hWnd);
  EXPECT_EQ(30, rcNew.right - rcNew.left);
  EXPECT_EQ(20, rcNew.bottom - rcNew.top);
  // Resize must leave the position alone, in the field as well.
  EXPECT_EQ(7, ctrl.m_ptClient.x);
}

TEST(ControlBase, AControlWithoutItsItemDoesNothing) {
  cProbeDlg<1> host(IDD_STAGE, nullptr, cWindow::KIND_DIALOG, &WindowList);
  host.DoModeless(0, 1);
  cControl ctrl;
  // The dialog has no item with this id. Attach still keeps the id but gets no window handle, and
  // the calls below must cope with that.
  ctrl.Attach(&host, 4321);
  EXPECT_EQ(nullptr, ctrl.m_hWnd);
  ctrl.Resize(10, 10);
  ctrl.MoveTo(1, 1);
  EXPECT_FALSE(ctrl.HitTest(POINT{0, 0}));
  EXPECT_EQ(4321, ctrl.m_wId);
  EXPECT_TRUE(ctrl.m_strTip.empty());
}

TEST(ControlBase, ScrollByMovesToTheRangeEndAndReportsOnlyRealMoves) {
  cProbeDlg<1> host(IDD_STAGE, nullptr, cWindow::KIND_DIALOG, &WindowList);
  host.DoModeless(0, 1);
  cScrollCtrl bar;
  cScrollParam p;
  // Range 0 to 20 with a page of 5, so the highest position is 20 - 5 + 1 = 16.
  p.Set(IDC_HSCROLL, 0, 20, 5, 1);
  bar.Attach(&host, p);
  ASSERT_TRUE(bar.m_hWnd);
  EXPECT_EQ(cControl::KIND_SCROLL, bar.m_nKind);
  EXPECT_EQ(0, bar.GetPos());
  EXPECT_TRUE(bar.ScrollBy(3));
  EXPECT_EQ(3, bar.GetPos());
  EXPECT_TRUE(bar.ScrollBy(100));  // clamped to maximum - page + 1
  EXPECT_EQ(16, bar.GetPos());
  // Already at 16: nothing moves, so the answer is false and a caller can skip its redraw.
  EXPECT_FALSE(bar.ScrollBy(1));
  // Step returns the new position, 16 - 1 = 15, while ScrollBy returns whether the bar moved.
  EXPECT_EQ(15, bar.Step(-1));
  EXPECT_TRUE(bar.ScrollBy(-100));
  EXPECT_EQ(0, bar.GetPos());
  // The bar's own context menu is never offered.
  EXPECT_EQ(0, SendMessageA(bar.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(2, 2)));
  // The property leads from the bare window handle back to the control object.
  EXPECT_EQ(&bar, GetPropA(bar.m_hWnd, "CTRL_SCROLL_CLASS"));
  // Attaching again does not chain the subclass to itself.
  bar.Attach(&host, p);
  // From 0 to 2, a real move, which shows that the bar still works after the second Attach.
  EXPECT_TRUE(bar.ScrollBy(2));
}

}  // namespace

namespace {

TEST(WindowTrace, TraceLinesNameTheMessageOrItsCodeAndSkipGetText) {
  cTempDir dir;
  std::string strLog = dir.File("EC_Trace.txt");
  // Trace lines go to the error log, so the log is pointed at a file that this test can read
  // alone.
  SetErrorLog(1, strLog.c_str());
  cWindow w;
  w.m_bTrace = 1;
  w.m_strTraceName = "probe";
  // A null window is enough, as only the trace line counts. The words are printed high one first:
  // 2 * 65536 + 1 is 131073, shown as (2,1).
  w.DefProc(nullptr, WM_MOVE, MAKEWPARAM(1, 2), MAKELPARAM(3, 4));
  w.DefProc(nullptr, WM_GETTEXT, 0, 0);
  // This is WM_USER + 1, which has no name, so the line shows the code in hex, padded to four
  // places.
  w.DefProc(nullptr, 0x0401, 7, 0);
  w.m_bTrace = 0;
  // With tracing off again this message must add no line to the file.
  w.DefProc(nullptr, WM_MOVE, 0, 0);
  // The log setting is global and must not go on pointing into the temporary directory once that
  // is gone.
  SetErrorLog(0, "EC_Editor.txt");
  std::string s;
  for (char c : ReadFileText(strLog))
    if (c != '\r') s += c;
  EXPECT_EQ(
      "probe | msg:WM_MOVE | wp:131073(2,1) | lp:262147(4,3)\n"
      "probe | msg:0x 401 | wp:7(0,7) | lp:0(0,0)\n",
      s);
  EXPECT_STREQ("WM_NULL", MessageName(0));
  EXPECT_STREQ("WM_USER", MessageName(WM_USER));
  EXPECT_EQ(nullptr, MessageName(0x0402));
}

// Each test gets an open dialog with a toolbar of one row and a status bar. The dialog is held by
// a raw pointer so that a test can delete it early and check what goes with it.
class ToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCommonControls();
    m_lpDlg = new cProbeDlg<1>(IDD_STAGE, nullptr, cWindow::KIND_DIALOG, &WindowList);
    m_lpDlg->SetLayout(400, 200, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0);
    // Set before DoModeless, which runs it once the dialog's window exists; both bars are created
    // as children of that window. The id 124 returns as the sender's id in the tooltip questions.
    m_lpDlg->m_fnInit = [](cProbeDlg<1>* p) {
      p->CreateToolBar(124);
      p->m_hStatusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | CCS_BOTTOM, "", p->m_hWnd, 1);
    };
    m_lpDlg->DoModeless(0, 1);
    ASSERT_TRUE(m_lpDlg->m_hToolBar && m_lpDlg->m_hStatusBar);
  }
  void TearDown() override {
    // A test that deleted the dialog itself leaves a null pointer here, and deleting null does
    // nothing.
    delete m_lpDlg;
    EXPECT_TRUE(WindowList.m_vWindows.empty());
  }
  int ButtonCount() { return static_cast<int>(SendMessageA(m_lpDlg->m_hToolBar, TB_BUTTONCOUNT, 0, 0)); }
  TBBUTTON Button(int i) {
    // Zeroed first, so asking for a button that does not exist gives zeros.
    TBBUTTON b = {};
    SendMessageA(m_lpDlg->m_hToolBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
    return b;
  }
  // What the toolbar's tooltip is told when it asks the window for a button's text, in the
  // ANSI and the wide form.
  std::string AskTip(int nCommand) {
    // The text pointer starts as null, so a window that does not answer gives an empty string. An
    // answer is copied into the returned string at once, before the pointer can become stale.
    NMTTDISPINFOA di = {};
    di.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageA(m_lpDlg->m_hToolBar, TB_GETTOOLTIPS, 0, 0));
    di.hdr.idFrom = nCommand;
    di.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(m_lpDlg->m_hWnd, WM_NOTIFY, 124, reinterpret_cast<LPARAM>(&di));
    return di.lpszText ? di.lpszText : "";
  }
  std::wstring AskTipW(int nCommand) {
    // The wide form leaves hwndFrom null, so the window's answer has to come from the command id
    // alone.
    NMTTDISPINFOW di = {};
    di.hdr.idFrom = nCommand;
    di.hdr.code = TTN_GETDISPINFOW;
    SendMessageA(m_lpDlg->m_hWnd, WM_NOTIFY, 124, reinterpret_cast<LPARAM>(&di));
    return di.lpszText ? di.lpszText : L"";
  }
  cProbeDlg<1>* m_lpDlg = nullptr;
};

TEST_F(ToolBarTest, StandardButtonsMoveTheirImagesAndGetOneTooltipEach) {
  cToolButton a[3];
  // The first number picks an image among the standard ones; adding the buttons rewrites it to the
  // image's place in this toolbar.
  a[0].Set(STD_FILENEW, 40079, TBSTATE_ENABLED, 0, "新規作成");
  a[1].Set(0, 0, 0, BTNS_SEP, "");
  a[2].Set(STD_FILEOPEN, 40074, TBSTATE_ENABLED, 0, "開く");
  m_lpDlg->AddToolButtons(a, 3);
  ASSERT_EQ(3, ButtonCount());
  EXPECT_EQ(40079, Button(0).idCommand);
  EXPECT_EQ(a[0].m_Button.iBitmap, Button(0).iBitmap);
  // Both images move by the same amount, so the distance between them stays that of the standard
  // set.
  EXPECT_EQ(STD_FILEOPEN - STD_FILENEW, a[2].m_Button.iBitmap - a[0].m_Button.iBitmap);
  EXPECT_EQ(0, a[1].m_Button.iBitmap);  // a separator keeps its index
  // The toolbar's own tooltip (the one that shows under Wine too) asks the window for the texts.
  EXPECT_TRUE(SendMessageA(m_lpDlg->m_hToolBar, TB_GETTOOLTIPS, 0, 0));
  EXPECT_EQ("新規作成", AskTip(40079));
  EXPECT_EQ("開く", AskTip(40074));
  EXPECT_EQ(L"開く", AskTipW(40074));
  // Neither the separator's command 0 nor a command without a button may get a text.
  EXPECT_EQ("", AskTip(0));
  EXPECT_EQ("", AskTip(40001));
}

TEST_F(ToolBarTest, BitmapButtonsComeFromTheFileOrNotAtAll) {
  cToolButton a[2];
  a[0].Set(0, 40048, TBSTATE_ENABLED, BTNS_CHECKGROUP, "ブロックパレット");
  a[1].Set(1, 40049, TBSTATE_ENABLED, BTNS_CHECKGROUP, "キャラパレット");
  cTempDir dir;
  // A file that cannot be read adds no buttons at all, rather than buttons without pictures.
  m_lpDlg->AddToolBitmap(a, 2, dir.File("missing.bmp").c_str());
  EXPECT_EQ(0, ButtonCount());
  // A 32 x 15 picture of two images, 24 bits.
  const int W = 32, H = 15, nRow = W * 3, nSize = 54 + nRow * H;
  // The headers take 54 bytes. A row is 32 * 3 = 96 bytes, already a multiple of 4, so it needs no
  // padding, and the file has 54 + 96 * 15 = 1494 bytes.
  std::vector<unsigned char> v(nSize, 0);
  auto put32 = [&](int at, uint32_t n) {
    // Bitmap headers store their numbers with the lowest byte first.
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>(n >> (8 * i));
  };
  v[0] = 'B';
  v[1] = 'M';
  put32(2, nSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, W);
  put32(22, H);
  v[26] = 1;
  v[28] = 24;
  ASSERT_TRUE(WriteFileBytes(dir.File("ToolBar.bmp"), v));
  // Counted before the call, so bitmaps that other windows may hold do not disturb the comparison.
  const int32_t nLive = LiveToolBitmaps();
  m_lpDlg->AddToolBitmap(a, 2, dir.File("ToolBar.bmp").c_str());
  ASSERT_EQ(2, ButtonCount());
  EXPECT_EQ("キャラパレット", AskTip(40049));
  EXPECT_EQ(40049, Button(1).idCommand);
  // The file holds two images side by side, so the second button's index is one above the first's.
  EXPECT_EQ(a[0].m_Button.iBitmap + 1, a[1].m_Button.iBitmap);
  EXPECT_EQ(a[1].m_Button.iBitmap, Button(1).iBitmap);
  // The bitmap is the window's and goes with it.
  EXPECT_EQ(nLive + 1, LiveToolBitmaps());
  delete m_lpDlg;
  // Cleared so that TearDown does not delete the dialog a second time.
  m_lpDlg = nullptr;
  EXPECT_EQ(nLive, LiveToolBitmaps());
}

TEST_F(ToolBarTest, HeldGroupsGoInTogetherInTheirOrderWithTheirOwnImages) {
  cToolButton aFirst[2], aSecond[1];
  aFirst[0].Set(STD_FILENEW, 40079, TBSTATE_ENABLED, 0, "新規作成");
  aFirst[1].Set(0, 0, 0, BTNS_SEP, "");
  aSecond[0].Set(STD_FILEOPEN, 40074, TBSTATE_ENABLED, 0, "開く");
  // From here on added buttons are kept back until AddHeldToolButtons puts them all in with one
  // call.
  m_lpDlg->HoldToolButtons();
  m_lpDlg->AddToolButtons(aFirst, 2);
  m_lpDlg->AddToolButtons(aSecond, 1);
  EXPECT_EQ(0, ButtonCount());
  m_lpDlg->AddHeldToolButtons();
  ASSERT_EQ(3, ButtonCount());
  EXPECT_EQ(40079, Button(0).idCommand);
  // The separator of the first group must keep its place between the two buttons.
  EXPECT_EQ(BTNS_SEP, Button(1).fsStyle);
  EXPECT_EQ(40074, Button(2).idCommand);
  // Each group's images were added before it, as without holding.
  EXPECT_EQ(aSecond[0].m_Button.iBitmap, Button(2).iBitmap);
  // The second group's images come after the first's, although no button was in the toolbar yet.
  EXPECT_GT(aSecond[0].m_Button.iBitmap, aFirst[0].m_Button.iBitmap);
  EXPECT_EQ("開く", AskTip(40074));
  // Buttons added afterwards go in at once again.
  m_lpDlg->AddToolButtons(aSecond, 1);
  // The group already carries its moved image index from the first time, so only the number of
  // buttons is checked.
  EXPECT_EQ(4, ButtonCount());
}

TEST_F(ToolBarTest, ViewSitsBelowTheToolbarAndTheStatusBarStaysAtTheBottom) {
  EXPECT_EQ(28, m_lpDlg->m_nViewY);
  EXPECT_EQ(200, m_lpDlg->m_nViewH);
  // SetClientSize takes the whole client area: of the 348 rows the toolbar takes 28 and the status
  // bar 20, which leaves 300 for the view.
  m_lpDlg->SetClientSize(500, 300 + 28 + 20);
  RECT rcCli, rcBar;
  GetClientRect(m_lpDlg->m_hWnd, &rcCli);
  GetWindowRect(m_lpDlg->m_hStatusBar, &rcBar);
  // Two points are one rectangle: both corners go from screen to client coordinates in one call.
  MapWindowPoints(nullptr, m_lpDlg->m_hWnd, reinterpret_cast<POINT*>(&rcBar), 2);
  EXPECT_EQ(rcCli.bottom, rcBar.bottom);
  EXPECT_EQ(300, m_lpDlg->m_nViewH);
  EXPECT_EQ(500, m_lpDlg->m_nViewW);
}

}  // namespace

namespace {

// A tie is read back from the process and stands in the window's property too; a name is known by
// its text; tying again replaces; untying one name leaves the others.
TEST(WindowTie, EachNameHoldsItsObjectUntilUntiedAndThePropertySaysTheSame) {
  // STATIC is a class of the system, so no window class has to be registered for the test.
  HWND hWnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(hWnd);
  int a = 0, b = 0, c = 0;
  static const char* const NAME_A = "TIE_TEST_A";
  // A copy in other memory: a lookup that compared pointers instead of characters would miss it.
  const std::string strSameText = NAME_A;  // the same name from another string
  TieToWindow(hWnd, NAME_A, &a);
  TieToWindow(hWnd, "TIE_TEST_B", &b);
  EXPECT_EQ(&a, TiedToWindow(hWnd, strSameText.c_str()));
  EXPECT_EQ(&b, TiedToWindow(hWnd, "TIE_TEST_B"));
  EXPECT_EQ(&a, GetPropA(hWnd, NAME_A));
  // The second tie under the name replaces the first in both places, without an untie in between.
  TieToWindow(hWnd, NAME_A, &c);
  EXPECT_EQ(&c, TiedToWindow(hWnd, NAME_A));
  EXPECT_EQ(&c, GetPropA(hWnd, NAME_A));
  UntieFromWindow(hWnd, NAME_A);
  EXPECT_EQ(nullptr, TiedToWindow(hWnd, NAME_A));
  EXPECT_EQ(nullptr, GetPropA(hWnd, NAME_A));
  // The other name must outlive the removal of its neighbour.
  EXPECT_EQ(&b, TiedToWindow(hWnd, "TIE_TEST_B"));
  UntieFromWindow(hWnd, "TIE_TEST_B");
  EXPECT_EQ(nullptr, TiedToWindow(hWnd, "TIE_TEST_B"));
  DestroyWindow(hWnd);
}

}  // namespace
