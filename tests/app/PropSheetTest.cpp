// Modeless property sheets: reaping after the user closed them, the caption buttons, and which
// page takes the window list's accelerators.
#include <gtest/gtest.h>

#include "ShellFixtures.h"

namespace {

// Gives the tests an open owner dialog registered in the global window list, and a sheet they open
// on it. Teardown checks that both lists are empty again, so a window that fails to unregister
// shows up in the test that left it behind.
class PropSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCommonControls();
    m_lpOwner = new cProbeDlg<1>(IDD_STAGE, nullptr, cWindow::KIND_DIALOG, &WindowList);
    m_lpOwner->DoModeless(0, 1);
    ASSERT_TRUE(m_lpOwner->m_hWnd);
  }
  void TearDown() override {
    // The sheet goes before the owner it refers to. If it was already reaped, the pointer is null
    // and the delete does nothing.
    delete m_lpSheet;
    m_lpSheet = nullptr;
    delete m_lpOwner;
    EXPECT_TRUE(WindowList.m_vWindows.empty());
    EXPECT_TRUE(WindowList.m_vSheets.empty());
  }
  void OpenSheet() {
    // The sheet gets the address of this pointer so that it can be cleared when the window list
    // deletes the sheet. Without that, teardown would delete it a second time.
    m_lpSheet = new cProbeSheet(m_lpOwner, &m_lpSheet);
    m_lpSheet->Run();
    ASSERT_TRUE(m_lpSheet->m_hSheet);
  }
  // Offers one message to the window list as the main loop does.
  bool NextMessage() {
    MSG msg = {};  // a thread message: no dialog takes it
    msg.message = WM_NULL;
    // False means the message was not consumed and the caller still has to dispatch it.
    return WindowList.PreTranslate(&msg);
  }

  cMsgBoxRecorder m_Boxes;
  cProbeDlg<1>* m_lpOwner = nullptr;
  cProbeSheet* m_lpSheet = nullptr;
};

// Closing a modeless sheet only marks its end; the object and its windows go when the window list
// sees the next message. The three ways to close must end alike.
TEST_F(PropSheetTest, ClosedSheetIsDeletedAtTheNextMessageWhichGoesOnAndOwnersPointerCleared) {
  struct {
    const char* pszHow;
    std::function<void(HWND)> fnClose;
  } const aCases[] = {
      {"OK", [](HWND h) { SendMessageA(h, PSM_PRESSBUTTON, PSBTN_OK, 0); }},
      {"Cancel", [](HWND h) { SendMessageA(h, PSM_PRESSBUTTON, PSBTN_CANCEL, 0); }},
      {"close box", [](HWND h) { SendMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszHow);
    OpenSheet();
    // Both handles are taken now because the sheet object no longer exists when they are checked.
    HWND hSheet = m_lpSheet->m_hSheet;
    HWND hPage = m_lpSheet->m_Page1.m_hWnd;
    ASSERT_TRUE(WindowList.HasWindow(&m_lpSheet->m_Page1));
    c.fnClose(hSheet);
    EXPECT_FALSE(NextMessage());  // reaped, and the message itself is still to be dispatched
    EXPECT_EQ(nullptr, m_lpSheet);
    EXPECT_FALSE(IsWindow(hSheet));
    EXPECT_FALSE(IsWindow(hPage));
    EXPECT_TRUE(WindowList.m_vSheets.empty());
    ASSERT_EQ(1u, WindowList.m_vWindows.size());  // only the owner is left
    // A second message finds nothing left to reap.
    EXPECT_FALSE(NextMessage());
  }
  EXPECT_TRUE(m_Boxes.Shown().empty());
}

TEST_F(PropSheetTest, OpenSheetIsLeftAloneAndHasNoContextHelpButton) {
  OpenSheet();
  EXPECT_FALSE(NextMessage());
  EXPECT_NE(nullptr, m_lpSheet);
  EXPECT_EQ(0, GetWindowLongPtrA(m_lpSheet->m_hSheet, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
  EXPECT_EQ(0, m_lpSheet->GetCurPage());
  // Page 2 gets its window when it is first selected, so its links to the sheet and the owner are
  // checked only after the switch.
  m_lpSheet->SetCurPage(1);
  EXPECT_EQ(1, m_lpSheet->GetCurPage());
  EXPECT_EQ(m_lpSheet, m_lpSheet->m_Page2.m_lpSheet);
  EXPECT_EQ(m_lpSheet->m_hSheet, m_lpSheet->m_Page2.m_hSheetWnd);
  EXPECT_EQ(m_lpOwner, m_lpSheet->m_Page2.m_lpParentClass);
  // Counted after the switch, so that drawing done by the page change itself does not enter the
  // comparison.
  int nDraws = m_lpSheet->m_Page2.m_nDraws;
  m_lpSheet->DrawCurPage();
  EXPECT_EQ(nDraws + 1, m_lpSheet->m_Page2.m_nDraws);
}

// A sheet opened on a later page makes that page first: the page knows the sheet's window from its
// initialisation on, and so takes the sheet's first set-active as the sheet's.
TEST_F(PropSheetTest, PageTheSheetOpensOnKnowsTheSheetFromItsFirstNotification) {
  // OpenSheet is not used here because the page's callbacks have to be in place before Run creates
  // the sheet.
  m_lpSheet = new cProbeSheet(m_lpOwner, &m_lpSheet);
  cProbeDlg<102>& page = m_lpSheet->m_Page2;
  HWND hAtInit = nullptr;
  int nSetActiveFromSheet = 0;
  page.m_fnInit = [&](cProbeDlg<102>* p) { hAtInit = p->m_hSheetWnd; };
  page.m_fnMsg = [&](cProbeDlg<102>* p, UINT uMsg, WPARAM, LPARAM lParam) {
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // The message test stands first because lParam points to a notification header only for
    // WM_NOTIFY. PSN_SETACTIVE is negative while the code field is unsigned, hence the cast.
    if (uMsg == WM_NOTIFY && pHdr->code == static_cast<UINT>(PSN_SETACTIVE) && pHdr->hwndFrom == p->m_hSheetWnd)
      ++nSetActiveFromSheet;
  };
  m_lpSheet->Run(nullptr, 1);
  // The callbacks refer to locals of this test, but the sheet lives on until teardown and still
  // receives messages there, so they must be removed first.
  page.m_fnInit = nullptr;
  page.m_fnMsg = nullptr;
  ASSERT_TRUE(m_lpSheet->m_hSheet);
  EXPECT_EQ(1, m_lpSheet->GetCurPage());
  EXPECT_EQ(m_lpSheet->m_hSheet, hAtInit);
  EXPECT_EQ(1, nSetActiveFromSheet);
  // Pages are created on demand: page 1 was never shown and has no window.
  EXPECT_EQ(nullptr, m_lpSheet->m_Page1.m_hWnd);
}

// A sheet opens at its owner's corner and then grows to fit its pages: an owner near the edge of
// the screen must not leave the sheet's buttons off it.
TEST_F(PropSheetTest, SheetOfAnOwnerNearTheEdgeOpensInsideTheWorkArea) {
  RECT rcWork;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
  // The owner's corner is put 100 pixels from the right edge and 80 from the bottom, too near for
  // a sheet opening there to fit without being moved.
  SetWindowPos(m_lpOwner->m_hWnd, nullptr, rcWork.right - 100, rcWork.bottom - 80, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  OpenSheet();
  RECT rc;
  GetWindowRect(m_lpSheet->m_hSheet, &rc);
  EXPECT_GE(rc.left, rcWork.left);
  EXPECT_GE(rc.top, rcWork.top);
  EXPECT_LE(rc.right, rcWork.right);
  EXPECT_LE(rc.bottom, rcWork.bottom);
  // The button is measured separately, since a child can lie outside its parent's rectangle if the
  // sheet did not grow enough.
  HWND hOk = GetDlgItem(m_lpSheet->m_hSheet, IDOK);
  ASSERT_TRUE(hOk);
  GetWindowRect(hOk, &rc);
  EXPECT_LE(rc.right, rcWork.right);
  EXPECT_LE(rc.bottom, rcWork.bottom);
}

// Every caption a property sheet window has while it is visible, in order.
std::vector<std::string> g_vShownCaptions;
// Runs after a window procedure has handled a sent message, so it sees the state which that
// message left behind.
LRESULT CALLBACK RecordSheetCaption(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPRETSTRUCT* p = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  char szClass[32] = "";
  GetClassNameA(p->hwnd, szClass, sizeof szClass);
  const bool bTopLevel = (GetWindowLongPtrA(p->hwnd, GWL_STYLE) & WS_CHILD) == 0;
  // Pages and ordinary dialogs share the class #32770. Pages are excluded as child windows, and
  // other dialogs by having no tab control as a direct child.
  const bool bSheet = lstrcmpA(szClass, "#32770") == 0 && bTopLevel &&
                      FindWindowExA(p->hwnd, nullptr, "SysTabControl32", nullptr);
  if (bSheet && IsWindowVisible(p->hwnd)) {
    // Read without a message of its own, which would come back through this hook.
    WCHAR wsz[128] = L"";
    InternalGetWindowText(p->hwnd, wsz, 128);
    char sz[256] = "";
    // Code page 932 gives the Shift-JIS bytes that the test's literal is compared in.
    WideCharToMultiByte(932, 0, wsz, -1, sz, sizeof sz, nullptr, nullptr);
    // Repeats are dropped, so the list holds changes only. A sheet shown first with an empty
    // caption and titled later would give two entries, "" and the title.
    if (g_vShownCaptions.empty() || g_vShownCaptions.back() != sz) g_vShownCaptions.push_back(sz);
  }
  return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST_F(PropSheetTest, SheetIsNeverSeenWithoutItsCaption) {
  g_vShownCaptions.clear();
  HHOOK hHook = SetWindowsHookExA(WH_CALLWNDPROCRET, RecordSheetCaption, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hHook);
  m_lpSheet = new cProbeSheet(m_lpOwner, &m_lpSheet);
  m_lpSheet->Run("ステージの設定");
  // Unhooked before the first assertion that could leave the test, so the hook cannot stay on the
  // thread.
  UnhookWindowsHookEx(hHook);
  ASSERT_TRUE(m_lpSheet->m_hSheet);
  EXPECT_TRUE(IsWindowVisible(m_lpSheet->m_hSheet));
  EXPECT_EQ(std::vector<std::string>{"ステージの設定"}, g_vShownCaptions);
}

TEST_F(PropSheetTest, OwnerThatDeletesItsSheetTakesTheWindowAndRegistrationsAway) {
  OpenSheet();
  HWND hSheet = m_lpSheet->m_hSheet;
  // Here the owner deletes an open sheet directly, with no closing and no message in between, so
  // the destructor has to do the whole clean-up.
  delete m_lpSheet;
  m_lpSheet = nullptr;
  EXPECT_FALSE(IsWindow(hSheet));
  EXPECT_TRUE(WindowList.m_vSheets.empty());
  EXPECT_EQ(1u, WindowList.m_vWindows.size());
  EXPECT_TRUE(m_Boxes.Shown().empty());
}

TEST_F(PropSheetTest, PageAcceleratorsFireOnlyOnTheCurrentPageOfTheActiveSheet) {
  OpenSheet();
  m_lpSheet->SetCurPage(1);
  // Visiting page 2 and returning creates its window, whose handle its accelerator entry needs.
  m_lpSheet->SetCurPage(0);  // both pages now have windows
  ACCEL a = {FVIRTKEY, VK_F6, 5006};
  // Both tables map F6 to the same command, so only the choice of page decides which one receives
  // it.
  HACCEL h1 = CreateAcceleratorTableA(&a, 1), h2 = CreateAcceleratorTableA(&a, 1);
  m_lpSheet->m_Page1.m_vAccels.push_back({h1, m_lpSheet->m_Page1.m_hWnd});
  m_lpSheet->m_Page2.m_vAccels.push_back({h2, m_lpSheet->m_Page2.m_hWnd});
  HWND hSheet = m_lpSheet->m_hSheet;
  EXPECT_TRUE(UnderActivation(hSheet, [&] {
    m_lpSheet->m_Page1.m_vCommands.clear();
    m_lpSheet->m_Page2.m_vCommands.clear();
    MSG msg = KeyDownMsg(m_lpSheet->m_Page1.m_hWnd, VK_F6);
    bool bTaken = WindowList.PreTranslate(&msg);
    return bTaken && m_lpSheet->m_Page1.m_vCommands == std::vector<WORD>{5006} &&
           m_lpSheet->m_Page2.m_vCommands.empty();
  }));
  // Page 1 is still the sheet's current page, but with the owner active its key must do nothing.
  EXPECT_TRUE(UnderActivation(m_lpOwner->m_hWnd, [&] {
    m_lpSheet->m_Page1.m_vCommands.clear();
    MSG msg = KeyDownMsg(m_lpOwner->m_hWnd, VK_F6);
    WindowList.PreTranslate(&msg);
    return m_lpSheet->m_Page1.m_vCommands.empty();
  }));
}

TEST_F(PropSheetTest, HidingAndShowingAllKeepsTheOtherPagesOfASheetHidden) {
  OpenSheet();
  m_lpSheet->SetCurPage(1);
  m_lpSheet->SetCurPage(0);
  HWND hPage2 = m_lpSheet->m_Page2.m_hWnd;
  ASSERT_TRUE(hPage2);
  // Page 2 has a window but is not current. Showing everything again must not bring it up over
  // page 1.
  ASSERT_FALSE(IsWindowVisible(hPage2));
  WindowList.ShowAll(0);
  EXPECT_FALSE(IsWindowVisible(m_lpSheet->m_hSheet));
  EXPECT_FALSE(IsWindowVisible(m_lpOwner->m_hWnd));
  WindowList.ShowAll(1);
  EXPECT_TRUE(IsWindowVisible(m_lpSheet->m_hSheet));
  EXPECT_TRUE(IsWindowVisible(m_lpSheet->m_Page1.m_hWnd));
  EXPECT_FALSE(IsWindowVisible(hPage2));
}

TEST_F(PropSheetTest, GivingTheWindowsBackLeavesHiddenWhatTheirOwnersHid) {
  OpenSheet();
  // A registered window its owner hid before (a palette of another layer).
  cProbeDlg<2> kept(IDD_STAGE, nullptr, cWindow::KIND_DIALOG, &WindowList);
  // The second argument 0 opens the dialog hidden, yet it is registered like the visible ones.
  kept.DoModeless(0, 0);
  ASSERT_TRUE(kept.m_hWnd);
  ASSERT_FALSE(IsWindowVisible(kept.m_hWnd));
  const HWND hSheet = m_lpSheet->m_hSheet;
  struct {
    const char* pszWay;
    std::function<void()> fnHide, fnGiveBack;
  } aWays[] = {
      {"hidden and shown again", [] { WindowList.ShowAll(0); }, [] { WindowList.ShowAll(1); }},
      {"a dialog hiding them over another",
       [] {
         WindowList.ShowAll(0);
         // Hiding nests: two calls need two calls to show. The second finds the windows already
         // hidden and must not take that for their owners' wish.
         WindowList.ShowAll(0);
       },
       [] {
         WindowList.ShowAll(1);
         WindowList.ShowAll(1);
       }},
      {"a window taking their place",
       [hSheet] {
         WindowList.EnableAll(0);
         WindowList.HideOthersFor(hSheet);
       },
       [hSheet] {
         // Undoes the steps in reverse order, with the sheet as the window that took the others'
         // place.
         WindowList.GiveBackBeforeGoing(hSheet);
         WindowList.EnableAll(1);
       }},
  };
  for (const auto& way : aWays) {
    SCOPED_TRACE(way.pszWay);
    // First round: the palette was hidden beforehand, so giving back returns the owner but not the
    // palette.
    way.fnHide();
    EXPECT_FALSE(IsWindowVisible(m_lpOwner->m_hWnd));
    way.fnGiveBack();
    EXPECT_TRUE(IsWindowVisible(m_lpOwner->m_hWnd));
    EXPECT_FALSE(IsWindowVisible(kept.m_hWnd));
    // Shown by its owner meanwhile, it stays; shown when hidden next, it comes back then.
    way.fnHide();
    // Second round: the owner shows the palette while the rest is hidden, and giving back must not
    // hide it again. SW_SHOWNA leaves the activation alone.
    ShowWindow(kept.m_hWnd, SW_SHOWNA);
    way.fnGiveBack();
    EXPECT_TRUE(IsWindowVisible(kept.m_hWnd));
    // Third round: the palette is now visible when the hiding starts, so it goes and comes back
    // with the others. What counts is its state at each hiding, not the one it was opened in.
    way.fnHide();
    EXPECT_FALSE(IsWindowVisible(kept.m_hWnd));
    way.fnGiveBack();
    EXPECT_TRUE(IsWindowVisible(kept.m_hWnd));
    // Hidden again so that the next way starts from the same state.
    ShowWindow(kept.m_hWnd, SW_HIDE);
  }
}

}  // namespace
