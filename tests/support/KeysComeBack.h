// Where the author's keys go as the editor's windows, its test play's game and another program
// come and go: typed through the X server as the author types, and looked for where the X server
// has its keyboard focus and where the key acts. Whatever of the editor's own goes (a box, a
// dialog with the box it asked, a picker with the page it opened, the notice of an open, the stage
// window rebuilt, the game of a test play), the window the author was in, or the box still in
// front, has the keys; a program the author goes to keeps them, and the editor takes them from no
// program. Run on a desktop without a window manager (tests/app) and on one with it
// (tests/managed).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/MsgBox.h"
#include "app/Paths.h"
#include "app/WindowList.h"
#include "flow/CondKindDlg.h"
#include "flow/VarCondPages.h"
#include "model/EditConfig.h"
#include "model/Palette.h"
#include "model/Stage.h"
#include "model/StageEditState.h"
#include "model/WorldMapEditState.h"
#include "palette/DataSheets.h"
#include "project/WorldMapWnd.h"
#include "resources/CondKindIds.h"
#include "resources/CondPageIds.h"
#include "resources/DataSheetIds.h"
#include "resources/StageDialogIds.h"
#include "resources/StageIds.h"
#include "stage/FrameWnd.h"
#include "stage/NewStageDlg.h"
#include "stage/StageServices.h"
#include "stage/StageWnd.h"
#include "stage/TestPlay.h"
#include "support/EditorSession.h"
#include "support/ModalStep.h"
#include "support/StartedEditor.h"
#include "support/TestSupport.h"
#include "support/XKeys.h"

// Runs the step once inside the modal loop of the dialog of class D, once it is on screen: the
// author acts on what they see.
template <class D>
using cWhenShown = cWhenUp<D, true>;

class cKeysComeBackTest : public cStartedEditorTest {
 protected:
  // How often each path is taken: a fault seen in a third of the tries fails the test.
  static const int TRIES = 4;

  void SetUp() override {
    cStartedEditorTest::SetUp();
    // The editor's boxes are the system's, left to the author's keys.
    m_pfnBoxBefore = SetMsgBoxFn([](HWND hOwner, const char* pszText, const char* pszCaption, UINT uType) {
      return MessageBoxA(hOwner, pszText, pszCaption, uType);
    });
    ASSERT_TRUE(CopyFileA(HostPath(GAME_EXE_PATH).c_str(), m_Dir.File("Game.exe").c_str(), FALSE));
    const std::string strOther = m_Dir.File("other");
    ASSERT_TRUE(CreateDirectoryA(strOther.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(strOther + "\\GameSilent.txt", {}));
    m_strOtherKeys = strOther + "\\GameKeys.txt";
    StartOther();
  }
  // Another program beside the editor, as on any desktop, that the author can type in: the
  // stand-in game started apart in a folder of its own, where it reports to nobody and writes
  // down what is typed in its window. (A program start under load now and then fails at once;
  // StartProgram tries again.)
  void StartOther() {
    if (m_hOther) CloseHandle(m_hOther);
    m_hOtherWnd = nullptr;
    m_hOther = StartProgram(m_Dir.File("Game.exe"), "Game.exe", m_Dir.File("other"), false);
    ASSERT_TRUE(m_hOther) << "error " << GetLastError();
    ASSERT_TRUE(PumpUntil([&] { return (m_hOtherWnd = ShownWindowOf(GetProcessId(m_hOther))) != nullptr; }, 60000));
    // Beside the editor's windows rather than over them, so that a click on either finds it, and
    // behind them, as the author left it when they went back to the editor.
    SetWindowPos(m_hOtherWnd, HWND_BOTTOM, 760, 660, 420, 200, SWP_NOACTIVATE);
  }
  void TearDown() override {
    SetMsgBoxFn(m_pfnBoxBefore);
    if (TestPlayGame()) TerminateProcess(TestPlayGame(), 0);
    if (m_hOther) {
      TerminateProcess(m_hOther, 0);
      WaitForSingleObject(m_hOther, 10000);
      CloseHandle(m_hOther);
    }
    cStartedEditorTest::TearDown();
  }

  static HWND Stage() { return FrameWnd.m_lpStageWnd ? FrameWnd.m_lpStageWnd->m_hWnd : nullptr; }

  // The author's acts and the looks at the X server, with the editor's messages handled meanwhile
  // as its main loop handles them.
  static xkeys::cPump MainLoop() {
    return [](const std::function<bool()>& fnCond, DWORD dwMs) { return PumpThroughMainLoopUntil(fnCond, dwMs); };
  }
  // Typed in the window that has the keys; the loop that runs takes it in afterwards.
  static void Key(const char* pszKeys) { ASSERT_TRUE(xkeys::Key(pszKeys)) << pszKeys; }

  // What the author sees in front, for a failure's message.
  static std::string FrontText() { return WindowText(GetForegroundWindow()); }
  static std::string WindowText(HWND h) {
    char szClass[64] = "", szTitle[64] = "";
    GetClassNameA(h, szClass, sizeof szClass);
    GetWindowTextA(h, szTitle, sizeof szTitle);
    DWORD dwPid = 0;
    GetWindowThreadProcessId(h, &dwPid);
    return std::string(h ? "" : "no window") + szClass + " \"" + szTitle + "\"" +
           (dwPid == GetCurrentProcessId() ? " (ours)" : "");
  }

  // A shown top-level window of the process; null when it has none.
  static HWND ShownWindowOf(DWORD dwPid) {
    struct cSearch {
      DWORD dwPid;
      HWND hFound;
    } search = {dwPid, nullptr};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
          auto* p = reinterpret_cast<cSearch*>(lParam);
          DWORD dw = 0;
          GetWindowThreadProcessId(hWnd, &dw);
          if (dw != p->dwPid || !IsWindowVisible(hWnd)) return TRUE;
          p->hFound = hWnd;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.hFound;
  }

  // The author clicks the window: an editor's window (the stage window, the world map) on its
  // status bar, where a click does nothing else, another window in the middle of where the X
  // server shows it (a window of another program the test just moved shows there before that
  // program has taken the move in). The author clicks a window once it shows: the window manager
  // maps a window a moment after it was shown, and a click before that falls on the bare desktop.
  static void ClickOn(HWND hWnd) {
    const HWND hBar = FindWindowExA(hWnd, nullptr, "msctls_statusbar32", nullptr);
    auto Spot = [&] {
      if (hBar) return xkeys::CentreOf(hBar);
      const RECT rc = xkeys::PlaceOf(xkeys::WindowOf(hWnd));
      return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    };
    POINT pt = {};
    const DWORD t0 = GetTickCount();
    while (!xkeys::XWindowOver(hWnd, pt = Spot())) {
      ASSERT_LT(GetTickCount() - t0, 30000u)
          << "the window clicked (" << WindowText(hWnd) << ") does not show at " << pt.x << "," << pt.y << "; "
          << xkeys::XWindowText(hWnd);
      Sleep(20);
    }
    ASSERT_TRUE(xkeys::Click(pt));
  }

  // The window has the X server's keyboard focus and is Wine's foreground window.
  static void ExpectKeysIn(HWND hWnd, const xkeys::cPump& fnPump = MainLoop()) {
    EXPECT_TRUE(xkeys::FocusComesTo(hWnd, fnPump))
        << "the front is on " << FrontText() << ", the X focus on " << xkeys::Focus() << ", not "
        << xkeys::WindowOf(hWnd);
    EXPECT_TRUE(fnPump([&] { return GetForegroundWindow() == hWnd; }, 30000)) << "the front is on " << FrontText();
  }

  // The author in the stage window, the other program's window beside it.
  void AuthorInTheStageWindow() {
    SCOPED_TRACE("the author clicks the stage window");
    ClickOn(Stage());
    ExpectKeysIn(Stage());
  }

  // The stage window has the keys: a Space typed switches its layer.
  void ExpectStageTakesTheKeys(int nTry) {
    SCOPED_TRACE(nTry);
    const HWND hStage = Stage();
    ASSERT_TRUE(hStage);
    ExpectKeysIn(hStage);
    const int32_t nLayer = StageEditState.m_nLayer;
    Key("space");
    EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return StageEditState.m_nLayer != nLayer; }, 30000));
  }

  // The other program keeps the keys the author gave it: what the author types there lands there,
  // and nothing of it in the editor.
  void ExpectOtherProgramKeepsTheKeys(int nTry) {
    SCOPED_TRACE(nTry);
    ExpectKeysIn(m_hOtherWnd);
    const std::string strTyped = "k" + std::to_string(++m_nTyped) + " ";
    const std::string strBefore = ReadFileText(m_strOtherKeys);
    const int32_t nLayer = StageEditState.m_nLayer;
    ASSERT_TRUE(xkeys::Type(strTyped));
    EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return ReadFileText(m_strOtherKeys) == strBefore + strTyped; }, 30000))
        << "the other program took \"" << ReadFileText(m_strOtherKeys) << "\"";
    EXPECT_EQ(nLayer, StageEditState.m_nLayer);
    EXPECT_EQ(m_hOtherWnd, GetForegroundWindow()) << "the front is on " << FrontText();
  }

  // The author goes to the other program at once, as they may a moment after something of the
  // editor went.
  void AuthorGoesToTheOtherProgram() { ClickOn(m_hOtherWnd); }

  // The other program, as the system sees it a moment after the author clicked it: the pointer on
  // its window, the front taken from the editor, and no window of its own active yet (a thread of
  // the test's takes it). fnMeanwhile runs then; the front as it began is returned.
  static HWND WhileAnotherProgramTakesTheFront(HWND hOtherWnd, const std::function<void()>& fnMeanwhile) {
    const RECT rcOther = xkeys::PlaceOf(xkeys::WindowOf(hOtherWnd));
    EXPECT_TRUE(xkeys::PointerTo(POINT{(rcOther.left + rcOther.right) / 2, (rcOther.top + rcOther.bottom) / 2}));
    HANDLE hTaken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread other([&] {
      const HWND hOther = CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                          GetModuleHandleA(nullptr), nullptr);
      SetForegroundWindow(hOther);
      SetActiveWindow(nullptr);
      SetEvent(hTaken);
      WaitForSingleObject(hDone, 30000);
      DestroyWindow(hOther);
    });
    WaitForSingleObject(hTaken, 30000);
    const HWND hFront = GetForegroundWindow();
    fnMeanwhile();
    SetEvent(hDone);
    other.join();
    CloseHandle(hTaken);
    CloseHandle(hDone);
    return hFront;
  }
  // A window manager's offer of the keyboard to the window, as the system puts it to the window.
  static LRESULT OfferTheKeyboard(HWND hWnd) {
    return SendMessageA(hWnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(HTMENU, WM_LBUTTONDOWN));
  }

  // A Space typed in the stage window shows the next layer's palettes, and the window manager's
  // offer of the keyboard to one of them is read as the program the author clicked a moment ago
  // takes the front: it has it, and makes its window active only next. The offer is turned down,
  // and the system, which hands a refused offer on to a window of the editor's, finds none taking
  // the activation meanwhile: handed on, the offer would take the keyboard from that program.
  void PaletteOfferReadAsAnotherProgramTakesTheFront() {
    AuthorInTheStageWindow();
    const int32_t nLayer = StageEditState.m_nLayer;
    Key("space");
    ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return StageEditState.m_nLayer != nLayer; }, 30000));
    // A palette, away from the spot of the stage window the author clicked (the character layer's
    // group window lies right below it).
    HWND hPalette = nullptr;
    ASSERT_TRUE(PumpThroughMainLoopUntil(
        [&] {
          for (HWND h = GetTopWindow(nullptr); h && !hPalette; h = GetWindow(h, GW_HWNDNEXT))
            if (IsToolWindow(h) && IsWindowVisible(h) && WindowText(h).find("パレット") != std::string::npos)
              hPalette = h;
          return hPalette != nullptr;
        },
        30000));
    LRESULT nAnswer = 0;
    bool bStageHeld = false;
    const HWND hFront = WhileAnotherProgramTakesTheFront(m_hOtherWnd, [&] {
      nAnswer = OfferTheKeyboard(hPalette);
      bStageHeld = (GetWindowLongPtrA(Stage(), GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0;
    });
    ASSERT_EQ(nullptr, hFront) << "the front is on " << WindowText(hFront);
    EXPECT_EQ(MA_NOACTIVATE, nAnswer);
    EXPECT_TRUE(bStageHeld) << "the stage window would take the offer handed on";
    // Once the offer is through, the stage window takes the keys again.
    AuthorInTheStageWindow();
    ExpectStageTakesTheKeys(0);
  }

  // A window of the editor's (the new-stage dialog, a box, a character's data sheet), shown while
  // it has the front, and the window manager's offer of the keyboard for it as it mapped it read
  // only as the program the author clicked a moment ago takes the front: the offer is turned down
  // and no window of the editor's takes the activation while it is read (taken, it would give the
  // window the front with a stamp older than the click, the keyboard staying with that program).
  // The next offer is the author's own way back, and taken; so is the first one once the editor has
  // taken in that it lost the front (the window manager made no offer as it mapped the window).
  void MapOfferReadAsAnotherProgramTakesTheFront() {
    const HWND hOtherWnd = m_hOtherWnd;
    const auto fnOffers = [hOtherWnd](HWND hWnd, const xkeys::cPump& fnPump) {
      // The offer that came as it was mapped gave it the keys.
      ExpectKeysIn(hWnd, fnPump);
      for (const bool bLossTakenIn : {false, true}) {
        SCOPED_TRACE(bLossTakenIn ? "the loss of the front taken in first" : "the offer read at once");
        // Shown again while it has the front, its offer still to come.
        SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
        LRESULT nFirst = 0, nNext = 0;
        bool bHeld = false;
        const HWND hFront = WhileAnotherProgramTakesTheFront(hOtherWnd, [&] {
          MSG msg;
          for (int n = 0; bLossTakenIn && n < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n)
            DispatchMessageA(&msg);
          nFirst = OfferTheKeyboard(hWnd);
          bHeld = (GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0;
          nNext = OfferTheKeyboard(hWnd);
        });
        EXPECT_EQ(nullptr, hFront) << "the front is on " << WindowText(hFront);
        if (bLossTakenIn) {
          EXPECT_NE(MA_NOACTIVATE, nFirst);
        } else {
          EXPECT_EQ(MA_NOACTIVATE, nFirst);
          EXPECT_TRUE(bHeld) << "the window would take the offer handed on";
        }
        EXPECT_NE(MA_NOACTIVATE, nNext);
        ComeBack(hWnd, BACK_BY_REQUEST);
        ExpectKeysIn(hWnd, fnPump);
      }
    };
    {
      SCOPED_TRACE("the new-stage dialog");
      AuthorInTheStageWindow();
      NewStage([&](cNewStageDlg* p) {
        fnOffers(p->m_hWnd, xkeys::DialogPump());
        AnswerByKey(p->m_hWnd, "Escape");
      });
      ExpectStageTakesTheKeys(0);
    }
    {
      SCOPED_TRACE("a box");
      AuthorInTheStageWindow();
      cInNextWindow box([&](HWND hBox) {
        fnOffers(hBox, xkeys::DialogPump());
        AnswerByKey(hBox, "Escape");
      });
      // As the editor puts up its boxes (the fixture's own box function leaves this out).
      const HWND hStage = FrameWnd.m_lpStageWnd->m_hWnd;
      AskWhereTheAuthorIs([hStage] { return MessageBoxA(hStage, "box", "box", MB_OKCANCEL); });
      EXPECT_TRUE(box.Ran());
      ExpectStageTakesTheKeys(0);
    }
    {
      SCOPED_TRACE("a character's data sheet");
      AuthorInTheStageWindow();
      const HWND hSheet = OpenCharaSheet();
      ASSERT_TRUE(hSheet);
      fnOffers(hSheet, MainLoop());
      ASSERT_TRUE(xkeys::Click(xkeys::CentreOf(GetDlgItem(hSheet, IDCANCEL))));
      EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return !IsWindow(hSheet) && !m_lpSheet; }, 30000));
      if (m_lpSheet) SafeDelete(m_lpSheet);
      ExpectStageTakesTheKeys(0);
    }
  }

  // F5 typed in the stage window: the stand-in game plays, and the author is in it; its window.
  HWND StartTestPlay() {
    Key("F5");
    EXPECT_TRUE(PumpThroughMainLoopUntil([] { return TestPlayOn(); }, 60000));
    if (!TestPlayOn()) return nullptr;
    const DWORD dwPid = GetProcessId(TestPlayGame());
    HWND hGame = nullptr;
    EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return (hGame = ShownWindowOf(dwPid)) != nullptr; }, 60000));
    if (!hGame) return nullptr;
    // Clear of the editor's windows, so that the author's click finds it whatever lies above.
    SetWindowPos(hGame, nullptr, 760, 420, 320, 120, SWP_NOZORDER | SWP_NOACTIVATE);
    ClickOn(hGame);
    ExpectKeysIn(hGame);
    return hGame;
  }
  static bool TestPlayEnded(HWND hGame) { return !TestPlayOn() && !IsWindow(hGame); }

  // The system's windows of the editor the author can see now: its boxes, its open dialog. (The
  // editor's own dialogs are tied to their objects.)
  static std::vector<HWND> ShownDialogs() {
    std::vector<HWND> v;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
          char sz[16] = "";
          GetClassNameA(hWnd, sz, sizeof sz);
          if (strcmp(sz, "#32770") == 0 && IsWindowVisible(hWnd) && IsWindowEnabled(hWnd) &&
              !GetPropA(hWnd, "DLG_CLASS"))
            reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&v));
    return v;
  }

  // Runs the steps inside the loops of the next system windows of the editor to come up (a box,
  // the open dialog), each once its window is up.
  class cInNextWindow {
   public:
    explicit cInNextWindow(std::vector<std::function<void(HWND)>> vSteps) {
      Steps() = std::move(vSteps);
      // A window is marked once seen: the system may give a new one the handle of one gone.
      for (HWND h : ShownDialogs()) SetPropA(h, SEEN_PROP, reinterpret_cast<HANDLE>(1));
      m_nTimer = SetTimer(nullptr, 0, 10, &Tick);
    }
    explicit cInNextWindow(std::function<void(HWND)> fnStep)
        : cInNextWindow(std::vector<std::function<void(HWND)>>{std::move(fnStep)}) {}
    ~cInNextWindow() {
      KillTimer(nullptr, m_nTimer);
      Steps().clear();
    }
    bool Ran() const { return Steps().empty(); }

   private:
    static constexpr const char* SEEN_PROP = "KeysComeBackSeen";
    static std::vector<std::function<void(HWND)>>& Steps() {
      static std::vector<std::function<void(HWND)>> v;
      return v;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
      if (Steps().empty()) return;
      for (HWND h : ShownDialogs()) {
        if (GetPropA(h, SEEN_PROP)) continue;
        SetPropA(h, SEEN_PROP, reinterpret_cast<HANDLE>(1));
        std::function<void(HWND)> fn = std::move(Steps().front());
        Steps().erase(Steps().begin());
        fn(h);
        return;
      }
    }
    UINT_PTR m_nTimer;
  };

  // Inside a box or dialog: it has the keys, and the author answers it with the key, which its own
  // loop takes in once the step returns. A window the key did not close is closed for the author a
  // while later, who would otherwise wait in its loop for good, and that is a failure.
  static void AnswerByKey(HWND hWnd, const char* pszKey) {
    ExpectKeysIn(hWnd, xkeys::DialogPump());

    EXPECT_TRUE(xkeys::Key(pszKey)) << pszKey;
    s_hAnswered = hWnd;
    s_strAnswerKey = pszKey;
    SetTimer(nullptr, 0, 60000, [](HWND, UINT, UINT_PTR nTimer, DWORD) {
      KillTimer(nullptr, nTimer);
      if (!IsWindow(s_hAnswered) || !IsWindowVisible(s_hAnswered)) return;
      ADD_FAILURE() << "the window did not take " << s_strAnswerKey;
      PostMessageA(s_hAnswered, WM_CLOSE, 0, 0);
    });
  }

  // F5 typed again in the stage window while the game plays: the 二重起動 box, in whose loop the
  // step runs; the box must then have been answered.
  static void SecondF5(const std::function<void(HWND)>& fnInBox) {
    g_dwTestPlayLaunchTime -= TESTPLAY_REPEAT_MS;
    cInNextWindow box(fnInBox);
    Key("F5");
    EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return box.Ran() && ShownDialogs().empty(); }, 120000))
        << "the box never came up, or stayed";
  }

  // The game of a test play ended as the case says: closed (it reports), by the author's mouse on
  // its close box, by its process being killed, by its crashing as the author types in it.
  enum eGameEnd { GAME_CLOSED, GAME_CLOSE_BOX, GAME_KILLED, GAME_CRASHED };
  void EndGame(HWND hGame, eGameEnd nHow) {
    switch (nHow) {
      case GAME_CLOSED:
        PostMessageA(hGame, WM_CLOSE, 0, 0);
        break;
      case GAME_CLOSE_BOX:
        ClickCloseBox(hGame);
        break;
      case GAME_KILLED:
        TerminateProcess(TestPlayGame(), 1);
        break;
      case GAME_CRASHED:
        ASSERT_TRUE(WriteFileBytes(m_Dir.File("GameCrashes.txt"), {}));
        Key("c");
        EXPECT_TRUE(PumpThroughMainLoopUntil([] { return !TestPlayOn(); }, 60000));
        DeleteFileA(m_Dir.File("GameCrashes.txt").c_str());
        break;
    }
  }

  // Each way a test play's game ends, the game told to report first where the case says so.
  struct cGameEndCase {
    const char* pszHow;
    eGameEnd nHow;
    bool bReportsFirst;
  };
  void ForEachGameEnd(std::initializer_list<cGameEndCase> cases, const std::function<void(eGameEnd)>& fnCase) {
    for (const cGameEndCase& c : cases) {
      SCOPED_TRACE(c.pszHow);
      if (c.bReportsFirst) {
        ASSERT_TRUE(WriteFileBytes(m_Dir.File("GameReportsFirst.txt"), {}));
      }
      fnCase(c.nHow);
      DeleteFileA(m_Dir.File("GameReportsFirst.txt").c_str());
      if (HasFatalFailure()) return;
    }
  }

  // The desktop's window manager frames the windows (the managed tests' desktop).
  static bool Managed() { return xkeys::WindowsManaged(); }

  // A spot on the window's title bar (the window manager's frame, or the caption the system draws
  // without one), or on its close box.
  static POINT TitleSpot(HWND hWnd, bool bCloseBox) {
    const POINT pt = xkeys::TitleSpot(hWnd, bCloseBox);
    if (!Managed()) {
      EXPECT_EQ(bCloseBox ? HTCLOSE : HTCAPTION, SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
    }
    return pt;
  }
  static void ClickCloseBox(HWND hWnd) { ASSERT_TRUE(xkeys::Click(TitleSpot(hWnd, true))); }

  // The author's pointer rests off every window, on the bare desktop.
  static void PointerAway() { ASSERT_TRUE(xkeys::PointerAway()); }

  // The ways the author comes back to a window of the editor from another program, besides a
  // click on it: the window switcher (Alt+Tab, the pointer elsewhere), a taskbar's or pager's
  // request to activate it, a click on its frame's title bar.
  enum eWayBack { BACK_BY_ALT_TAB, BACK_BY_REQUEST, BACK_BY_TITLE };
  static const char* WayBackName(eWayBack nWay) {
    return nWay == BACK_BY_ALT_TAB ? "Alt+Tab" : nWay == BACK_BY_REQUEST ? "a request to activate" : "its title bar";
  }
  static void ComeBack(HWND hTo, eWayBack nWay) {
    switch (nWay) {
      case BACK_BY_ALT_TAB:
        PointerAway();
        Key("alt+Tab");
        break;
      case BACK_BY_REQUEST:
        ASSERT_TRUE(xkeys::RunOnHost("/usr/bin/xdotool windowactivate " + std::to_string(xkeys::WindowOf(hTo))));
        break;
      case BACK_BY_TITLE:
        ASSERT_TRUE(xkeys::Click(TitleSpot(hTo, false)));
        break;
    }
  }

  // F5, then F5 again in the stage window, and the author back in the game behind the 二重起動 box,
  // where the game ends: the box has the keys, and once it is answered the stage window.
  void GameEndsInFrontWhileABoxIsOpen(int nTry, eGameEnd nHow) {
    SCOPED_TRACE(nTry);
    AuthorInTheStageWindow();
    const HWND hGame = StartTestPlay();
    ASSERT_TRUE(hGame);
    ClickOn(Stage());
    ExpectKeysIn(Stage());
    SecondF5([&](HWND hBox) {
      // The author sees the box in front, and goes back to the game behind it.
      ExpectKeysIn(hBox, xkeys::DialogPump());
      ClickOn(hGame);
      ExpectKeysIn(hGame, xkeys::DialogPump());
      EndGame(hGame, nHow);
      EXPECT_TRUE(xkeys::PumpAsDialogsDo([&] { return TestPlayEnded(hGame); }, 60000));
      AnswerByKey(hBox, "Return");
    });
    ExpectStageTakesTheKeys(nTry);
  }

  // The stage open (Ctrl+O with its file chosen), the stage window made anew for it. fnDuringRead
  // runs on the worker that reads the stage, before it reads.
  void OpenStage(void (*pfnDuringRead)() = nullptr) {
    static std::string s_strAnswer;
    s_strAnswer = m_Dir.File("data\\stg4\\Other.stg4_778");
    ASSERT_TRUE(::Stage.Save("data\\stg4\\Other.stg4_778"));
    StageEditState.m_bStageChanged = 0;
    const FileDlgFn pfnOld = SetFileDlgFn([](const cFileDlgAsk& ask) {
      lstrcpynA(ask.pszFile, s_strAnswer.c_str(), ask.nSize);
      return 1;
    });
    const StageLoadHookFn pfnOldHook = SetStageLoadHook(pfnDuringRead);
    const HWND hOld = Stage();
    Key("ctrl+o");
    EXPECT_TRUE(PumpThroughMainLoopUntil(
        [&] { return !IsWindow(hOld) && FrameWnd.m_lpStageWnd && IsWindow(FrameWnd.m_lpStageWnd->m_hWnd); },
        60000));
    SetStageLoadHook(pfnOldHook);
    SetFileDlgFn(pfnOld);
  }

  // Ctrl+N typed in the stage window: the new-stage dialog, where fnInDialog runs once it is up.
  static void NewStage(std::function<void(cNewStageDlg*)> fnInDialog) {
    cWhenShown<cNewStageDlg> step(std::move(fnInDialog));
    Key("ctrl+n");
    EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return step.Ran() && !cNewStageDlg::Current(); }, 120000));
  }

  // The data sheet of a character placed in the stage, opened as a double click on it opens it.
  HWND OpenCharaSheet() {
    cEdChara& c = ::Stage.m_vCharaGrid.Write(::Stage.CellIndex(2, 3));
    c = cEdChara();
    c.m_nGraphic = 1;
    c.m_nControl = 1;
    StageEditState.m_lpCharaTarget = &c;
    StageEditState.m_nEditContext = EDIT_CELL;
    EditConfig.m_nCharaSheetPage = 0;
    OpenCharaDataSheet(FrameWnd.m_lpStageWnd, &m_lpSheet);
    return m_lpSheet ? m_lpSheet->m_hSheet : nullptr;
  }
  // A condition page closed as the case says.
  static void ClosePage(cDialog* p) {
    switch (s_nCloseHow) {
      case 0:
        PostMessageA(p->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_CP_OK, BN_CLICKED), 0);
        break;
      case 1:
        PostMessageA(p->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_CP_CANCEL, BN_CLICKED), 0);
        break;
      case 2:
        AnswerByKey(p->m_hWnd, "Escape");
        break;
      default:
        PostMessageA(p->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
  }

  static int s_nCloseHow;
  static eWayBack s_nWayBack;
  static HWND s_hGoTo;
  static HWND s_hAnswered;
  static std::string s_strAnswerKey;
  cPropSheet* m_lpSheet = nullptr;
  MsgBoxFn m_pfnBoxBefore = nullptr;
  HANDLE m_hOther = nullptr;
  HWND m_hOtherWnd = nullptr;
  std::string m_strOtherKeys;
  int m_nTyped = 0;
};

inline int cKeysComeBackTest::s_nCloseHow = 0;
inline cKeysComeBackTest::eWayBack cKeysComeBackTest::s_nWayBack = cKeysComeBackTest::BACK_BY_ALT_TAB;
inline HWND cKeysComeBackTest::s_hGoTo = nullptr;
inline HWND cKeysComeBackTest::s_hAnswered = nullptr;
inline std::string cKeysComeBackTest::s_strAnswerKey;

// The cases on either desktop.
#define KEYS_COME_BACK_TESTS(Fixture)                                                                      \
  TEST_F(Fixture, AfterAStageIsOpened) {                                                                   \
    for (int i = 0; i < TRIES; ++i) {                                                                      \
      AuthorInTheStageWindow();                                                                            \
      OpenStage();                                                                                         \
      ExpectStageTakesTheKeys(i);                                                                          \
    }                                                                                                      \
  }                                                                                                        \
  TEST_F(Fixture, AfterANewStageWhoseTemplateIsMissing) {                                                  \
    for (int i = 0; i < TRIES; ++i) {                                                                      \
      AuthorInTheStageWindow();                                                                            \
      /* はい to the question whether to drop the open stage, then OK to the box that says why not. */       \
      cInNextWindow boxes({[](HWND hBox) { AnswerByKey(hBox, "Return"); },                                 \
                           [](HWND hBox) { AnswerByKey(hBox, "Return"); }});                               \
      NewStage([](cNewStageDlg* p) {                                                                       \
        Type(p, IDC_NEW_TEMPLATE, "data\\stg4\\Missing.stg4_***");                                         \
        AnswerByKey(p->m_hWnd, "Return");                                                                  \
      });                                                                                                  \
      EXPECT_TRUE(boxes.Ran());                                                                            \
      ExpectStageTakesTheKeys(i);                                                                          \
    }                                                                                                      \
  }                                                                                                        \
  TEST_F(Fixture, AfterANewStageAnsweredNo) {                                                              \
    for (int i = 0; i < TRIES; ++i) {                                                                      \
      AuthorInTheStageWindow();                                                                            \
      cInNextWindow box([](HWND hBox) { AnswerByKey(hBox, "n"); });                                        \
      NewStage([](cNewStageDlg* p) { AnswerByKey(p->m_hWnd, "Return"); });                                 \
      EXPECT_TRUE(box.Ran());                                                                              \
      ExpectStageTakesTheKeys(i);                                                                          \
    }                                                                                                      \
  }                                                                                                        \
  TEST_F(Fixture, AfterAGameReportsFromItsWindowInFront) {                                                 \
    ASSERT_TRUE(WriteFileBytes(m_Dir.File("GameReportsFirst.txt"), {}));                                   \
    for (int i = 0; i < TRIES; ++i) {                                                                      \
      AuthorInTheStageWindow();                                                                            \
      const HWND hGame = StartTestPlay();                                                                  \
      ASSERT_TRUE(hGame);                                                                                  \
      EndGame(hGame, GAME_CLOSED);                                                                         \
      ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return TestPlayEnded(hGame); }, 60000));                  \
      ExpectStageTakesTheKeys(i);                                                                          \
    }                                                                                                      \
  }                                                                                                        \
  TEST_F(Fixture, AfterAGameReportsFromItsWindowInFrontWhileABoxIsOpen) {                                  \
    ASSERT_TRUE(WriteFileBytes(m_Dir.File("GameReportsFirst.txt"), {}));                                   \
    for (int i = 0; i < TRIES; ++i) GameEndsInFrontWhileABoxIsOpen(i, GAME_CLOSED);                        \
  }                                                                                                        \
  TEST_F(Fixture, AfterAGameIsKilledInFrontWhileABoxIsOpen) {                                              \
    for (int i = 0; i < TRIES; ++i) GameEndsInFrontWhileABoxIsOpen(i, GAME_KILLED);                        \
  }                                                                                                        \
  TEST_F(Fixture, TheAuthorInAnotherProgramKeepsTheKeysWhenTheTestPlayEnds) {                              \
    ForEachGameEnd({{"the game closes and reports", GAME_CLOSED, false},                                   \
                    {"the game reports and closes", GAME_CLOSED, true},                                    \
                    {"the game is killed", GAME_KILLED, false}},                                           \
                   [&](eGameEnd nHow) {                                                                    \
                     for (int i = 0; i < TRIES; ++i) {                                                     \
                       AuthorInTheStageWindow();                                                           \
                       const HWND hGame = StartTestPlay();                                                 \
                       ASSERT_TRUE(hGame);                                                                 \
                       AuthorGoesToTheOtherProgram();                                                      \
                       ASSERT_TRUE(xkeys::FocusComesTo(m_hOtherWnd, MainLoop()));                          \
                       EndGame(hGame, nHow);                                                               \
                       ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return TestPlayEnded(hGame); }, 60000)); \
                       ExpectOtherProgramKeepsTheKeys(i);                                                  \
                       /* The author comes back, and the stage window takes the keys again. */             \
                       ClickOn(Stage());                                                                   \
                       ExpectStageTakesTheKeys(i);                                                         \
                     }                                                                                     \
                   });                                                                                     \
  }                                                                                                        \
  TEST_F(Fixture, TheAuthorInAnotherProgramKeepsTheKeysWhenAStageReadEnds) {                               \
    for (int i = 0; i < TRIES; ++i) {                                                                      \
      AuthorInTheStageWindow();                                                                            \
      /* The author goes to the other program while the stage is read. */                                  \
      s_hGoTo = m_hOtherWnd;                                                                               \
      OpenStage([] {                                                                                       \
        const xkeys::cPump fnWait = xkeys::PlainPump();                                                    \
        if (xkeys::Click(xkeys::CentreOf(s_hGoTo))) xkeys::FocusComesTo(s_hGoTo, fnWait);                  \
      });                                                                                                  \
      ExpectOtherProgramKeepsTheKeys(i);                                                                   \
      ClickOn(Stage());                                                                                    \
      ExpectStageTakesTheKeys(i);                                                                          \
    }                                                                                                      \
  }                                                                                                        \
  TEST_F(Fixture, TheGameKeepsTheKeysWhenItPutsANewWindowInPlaceOfItsOwn) {                                \
    /* The old window gone first (a switch between full screen and a window), or the new one shown         \
       first (a start-up window, then the main one). */                                                    \
    for (const bool bNewFirst : {false, true}) {                                                           \
      SCOPED_TRACE(bNewFirst ? "the new window shown first" : "the old window gone first");                \
      const std::string strFirst = bNewFirst ? "first" : "";                                               \
      ASSERT_TRUE(WriteFileBytes(m_Dir.File("GameNewWindow.txt"), {strFirst.begin(), strFirst.end()}));    \
      for (int i = 0; i < TRIES; ++i) {                                                                    \
        SCOPED_TRACE(i);                                                                                   \
        AuthorInTheStageWindow();                                                                          \
        const HWND hGame = StartTestPlay();                                                                \
        ASSERT_TRUE(hGame);                                                                                \
        const DWORD dwPid = GetProcessId(TestPlayGame());                                                  \
        DeleteFileA(m_Dir.File("GameKeys.txt").c_str());                                                   \
        Key("r");                                                                                          \
        HWND hNew = nullptr;                                                                               \
        ASSERT_TRUE(PumpThroughMainLoopUntil(                                                              \
            [&] { return !IsWindow(hGame) && (hNew = ShownWindowOf(dwPid)) != nullptr; }, 60000));         \
        ExpectKeysIn(hNew);                                                                                \
        Key("x y z");                                                                                      \
        EXPECT_TRUE(PumpThroughMainLoopUntil(                                                              \
            [&] { return ReadFileText(m_Dir.File("GameKeys.txt")) == "rxyz"; }, 30000))                    \
            << "the game took \"" << ReadFileText(m_Dir.File("GameKeys.txt")) << "\"";                     \
        EndGame(hNew, GAME_CLOSED);                                                                        \
        ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return !TestPlayOn(); }, 60000));                       \
      }                                                                                                    \
    }                                                                                                      \
  }                                                                                                        \
  TEST_F(Fixture, EveryEndOfATestPlayInFrontLeavesTheKeysWithTheEditor) {                                \
    ForEachGameEnd({{"the author's mouse on its close box", GAME_CLOSE_BOX, false},                        \
                    {"its close box, reporting first", GAME_CLOSE_BOX, true},                              \
                    {"killed", GAME_KILLED, false},                                                        \
                    {"crashing", GAME_CRASHED, false}},                                                    \
                   [&](eGameEnd nHow) {                                                                    \
                     for (int i = 0; i < TRIES; ++i) {                                                     \
                       AuthorInTheStageWindow();                                                           \
                       const HWND hGame = StartTestPlay();                                                 \
                       ASSERT_TRUE(hGame);                                                                 \
                       EndGame(hGame, nHow);                                                               \
                       ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return TestPlayEnded(hGame); }, 60000)); \
                       ExpectStageTakesTheKeys(i);                                                         \
                     }                                                                                     \
                   });                                                                                     \
  }                                                                                                        \
  TEST_F(Fixture, ClosingTheProgramInFrontHandsTheKeysToTheEditorBelowIt) {                                \
    for (int i = 0; i < TRIES; ++i) {                                                                      \
      AuthorInTheStageWindow();                                                                            \
      AuthorGoesToTheOtherProgram();                                                                       \
      ExpectKeysIn(m_hOtherWnd);                                                                           \
      PointerAway();                                                                                       \
      Key("alt+F4");                                                                                       \
      ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return WaitForSingleObject(m_hOther, 0) == WAIT_OBJECT_0; }, \
                                           60000));                                                        \
      ExpectStageTakesTheKeys(i);                                                                          \
      StartOther();                                                                                        \
    }                                                                                                      \
  }                                                                                                        \
  TEST_F(Fixture, ASheetClosedAfterAVisitToAnotherProgramLeavesTheKeysWithTheStage) {                      \
    enum { BY_ESCAPE, BY_OK, BY_CANCEL };                                                                  \
    const struct {                                                                                         \
      const char* pszHow;                                                                                  \
      bool bSettings; /* ステージの設定 by Alt+S, E; else a character's data sheet */                      \
      int nClose;                                                                                          \
    } aCases[] = {{"ステージの設定, Escape", true, BY_ESCAPE},                                             \
                  {"ステージの設定, OK clicked", true, BY_OK},                                             \
                  {"キャラデータ, OK clicked", false, BY_OK},                                              \
                  {"キャラデータ, キャンセル clicked", false, BY_CANCEL}};                                 \
    for (const auto& c : aCases) {                                                                         \
      SCOPED_TRACE(c.pszHow);                                                                              \
      /* ステージの設定 hides the editor's windows until it went: a window manager then gives the     \
         keyboard to the program below (see the readme). */                                               \
      if (c.bSettings && Managed()) continue;                                                              \
      for (int i = 0; i < TRIES; ++i) {                                                                    \
        SCOPED_TRACE(i);                                                                                   \
        AuthorInTheStageWindow();                                                                          \
        AuthorGoesToTheOtherProgram();                                                                     \
        ExpectKeysIn(m_hOtherWnd);                                                                         \
        AuthorInTheStageWindow();                                                                          \
        HWND hSheet = nullptr;                                                                             \
        if (c.bSettings) {                                                                                 \
          Key("alt+s e");                                                                                  \
          ASSERT_TRUE(PumpThroughMainLoopUntil(                                                            \
              [&] { return (hSheet = FindWindowA(nullptr, "ステージの設定")) != nullptr; }, 30000));       \
        } else {                                                                                           \
          hSheet = OpenCharaSheet();                                                                       \
          ASSERT_TRUE(hSheet);                                                                             \
        }                                                                                                  \
        ExpectKeysIn(hSheet);                                                                              \
        if (c.nClose == BY_ESCAPE)                                                                         \
          Key("Escape");                                                                                   \
        else                                                                                               \
          ASSERT_TRUE(xkeys::Click(xkeys::CentreOf(GetDlgItem(hSheet, c.nClose == BY_OK ? IDOK : IDCANCEL)))); \
        EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return !IsWindow(hSheet); }, 30000));                   \
        if (!c.bSettings) {                                                                                \
          EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return !m_lpSheet; }, 30000));                        \
          if (m_lpSheet) SafeDelete(m_lpSheet);                                                            \
        }                                                                                                  \
        ExpectStageTakesTheKeys(i);                                                                        \
      }                                                                                                    \
    }                                                                                                      \
  }

// The paths that lost the keys only under a window manager, or took them from the program the
// author had just gone to.
#define KEYS_COME_BACK_UNDER_A_WINDOW_MANAGER_TESTS(Fixture)                                               \
  TEST_F(Fixture, AfterAConditionPageAddedWithInsert) {                                                    \
    const struct {                                                                                         \
      const char* pszHow;                                                                                  \
      int nHow; /* 0 OK, 1 cancel button, 2 Escape typed, 3 close box */                                   \
    } aCases[] = {{"OK", 0}, {"cancel button", 1}, {"Escape", 2}, {"close box", 3}};                       \
    for (const auto& c : aCases) {                                                                         \
      SCOPED_TRACE(c.pszHow);                                                                              \
      s_nCloseHow = c.nHow;                                                                                \
      for (int i = 0; i < TRIES; ++i) {                                                                    \
        SCOPED_TRACE(i);                                                                                   \
        AuthorInTheStageWindow();                                                                          \
        const HWND hSheet = OpenCharaSheet();                                                              \
        ASSERT_TRUE(hSheet);                                                                               \
        ClickOn(hSheet);                                                                                   \
        ExpectKeysIn(hSheet);                                                                              \
        {                                                                                                  \
          cWhenShown<cCondKindDlg> kind(                                                                   \
              [](cCondKindDlg* p) { PostMessageA(p->m_hWnd, WM_COMMAND, IDC_CK_STAGE_VAR, 0); });          \
          cWhenShown<cStageVarCondDlg> page([](cStageVarCondDlg* p) { ClosePage(p); });                    \
          Click(m_lpSheet->m_vPages[0], IDC_COND_INSERT);                                                  \
          EXPECT_TRUE(page.Ran());                                                                         \
        }                                                                                                  \
        /* The sheet has the keys: Escape typed cancels it. */                                             \
        ExpectKeysIn(hSheet);                                                                              \
        Key("Escape");                                                                                     \
        EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return !IsWindow(hSheet) && !m_lpSheet; }, 30000));     \
        if (m_lpSheet) SafeDelete(m_lpSheet);                                                              \
        /* And the stage window has them once the sheet went. */                                           \
        ExpectStageTakesTheKeys(i);                                                                        \
      }                                                                                                    \
    }                                                                                                      \
  }                                                                                                        \
  TEST_F(Fixture, TheAuthorGoingToAnotherProgramAtOnceKeepsTheKeys) {                                      \
    enum { AFTER_BOX, AFTER_OPEN_CANCELLED, AFTER_GAME };                                                  \
    const struct {                                                                                         \
      const char* pszAfter;                                                                                \
      int nAfter;                                                                                          \
    } aCases[] = {{"the 二重起動 box answered", AFTER_BOX},                                                    \
                  {"the open dialog cancelled", AFTER_OPEN_CANCELLED},                                     \
                  {"the game closed", AFTER_GAME}};                                                        \
    for (const auto& c : aCases) {                                                                         \
      SCOPED_TRACE(c.pszAfter);                                                                            \
      for (int i = 0; i < TRIES; ++i) {                                                                    \
        AuthorInTheStageWindow();                                                                          \
        if (c.nAfter == AFTER_OPEN_CANCELLED) {                                                            \
          cInNextWindow dialog([](HWND hDialog) { AnswerByKey(hDialog, "Escape"); });                      \
          Key("ctrl+o");                                                                                   \
          EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return dialog.Ran() && ShownDialogs().empty(); },     \
                                               120000));                                                   \
          AuthorGoesToTheOtherProgram();                                                                   \
        } else {                                                                                           \
          const HWND hGame = StartTestPlay();                                                              \
          ASSERT_TRUE(hGame);                                                                              \
          if (c.nAfter == AFTER_BOX) {                                                                     \
            ClickOn(Stage());                                                                              \
            ExpectKeysIn(Stage());                                                                         \
            SecondF5([](HWND hBox) { AnswerByKey(hBox, "Return"); });                                      \
            AuthorGoesToTheOtherProgram();                                                                 \
          } else {                                                                                         \
            EndGame(hGame, GAME_CLOSED);                                                                   \
            ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return TestPlayEnded(hGame); }, 60000));            \
            AuthorGoesToTheOtherProgram();                                                                 \
          }                                                                                                \
        }                                                                                                  \
        ExpectOtherProgramKeepsTheKeys(i);                                                                 \
        if (TestPlayGame()) TerminateProcess(TestPlayGame(), 0);                                           \
        PumpThroughMainLoopUntil([] { return !TestPlayOn(); }, 60000);                                     \
      }                                                                                                    \
    }                                                                                                      \
  }                                                                                                        \
  TEST_F(Fixture, EveryWayBackFromAnotherProgramGivesTheEditorTheKeys) {                                   \
    for (const eWayBack nWay : {BACK_BY_ALT_TAB, BACK_BY_REQUEST, BACK_BY_TITLE}) {                         \
      SCOPED_TRACE(WayBackName(nWay));                                                                     \
      for (int i = 0; i < TRIES; ++i) {                                                                    \
        AuthorInTheStageWindow();                                                                          \
        AuthorGoesToTheOtherProgram();                                                                     \
        ExpectKeysIn(m_hOtherWnd);                                                                         \
        ComeBack(Stage(), nWay);                                                                           \
        ExpectStageTakesTheKeys(i);                                                                        \
      }                                                                                                    \
    }                                                                                                      \
  }                                                                                                        \
  TEST_F(Fixture, EveryWayBackToTheWorldMapOrADialogGivesItTheKeys) {                                      \
    for (const eWayBack nWay : {BACK_BY_ALT_TAB, BACK_BY_REQUEST}) {                                       \
      SCOPED_TRACE(WayBackName(nWay));                                                                     \
      for (int i = 0; i < TRIES / 2; ++i) {                                                                \
        SCOPED_TRACE(i);                                                                                   \
        AuthorInTheStageWindow();                                                                          \
        /* The world map: a Space typed switches its palette. */                                           \
        SendMessageA(Stage(), WM_COMMAND, ID_WORLD_MAP, 0);                                                \
        cWorldMapWnd* lpMap = cWorldMapWnd::Current();                                                     \
        ASSERT_TRUE(lpMap);                                                                                \
        const HWND hMap = lpMap->m_hWnd;                                                                   \
        ClickOn(hMap);                                                                                     \
        ExpectKeysIn(hMap);                                                                                \
        AuthorGoesToTheOtherProgram();                                                                     \
        ExpectKeysIn(m_hOtherWnd);                                                                         \
        ComeBack(hMap, nWay);                                                                              \
        ExpectKeysIn(hMap);                                                                                \
        const int32_t nMode = WorldMapEditState.m_nPaletteMode;                                            \
        Key("space");                                                                                      \
        EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return WorldMapEditState.m_nPaletteMode != nMode; }, 30000)); \
        {                                                                                                  \
          /* The map is closed without saving it. */                                                       \
          cInNextWindow box([](HWND hBox) { PostMessageA(hBox, WM_COMMAND, IDNO, 0); });                   \
          SendMessageA(hMap, WM_CLOSE, 0, 0);                                                              \
        }                                                                                                  \
        ASSERT_FALSE(IsWindow(hMap));                                                                      \
        /* The new-stage dialog: Escape typed closes it. */                                                \
        AuthorInTheStageWindow();                                                                          \
        s_nWayBack = nWay;                                                                                 \
        s_hGoTo = m_hOtherWnd;                                                                             \
        NewStage([](cNewStageDlg* p) {                                                                     \
          ExpectKeysIn(p->m_hWnd, xkeys::DialogPump());                                                    \
          ClickOn(s_hGoTo);                                                                                \
          ExpectKeysIn(s_hGoTo, xkeys::DialogPump());                                                      \
          ComeBack(p->m_hWnd, s_nWayBack);                                                                 \
          AnswerByKey(p->m_hWnd, "Escape");                                                                \
        });                                                                                                \
        ExpectStageTakesTheKeys(i);                                                                        \
      }                                                                                                    \
    }                                                                                                      \
  }                                                                                                        \
  TEST_F(Fixture, APaletteOfferReadAsAnotherProgramTakesTheFrontHandsNothingOn) {                          \
    PaletteOfferReadAsAnotherProgramTakesTheFront();                                                       \
  }                                                                                                        \
  TEST_F(Fixture, AWindowsMapOfferReadAsAnotherProgramTakesTheFrontHandsNothingOn) {                       \
    MapOfferReadAsAnotherProgramTakesTheFront();                                                           \
  }

