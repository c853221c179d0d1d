// Whatever of the editor's own goes (the notice of an open or a new stage, the stage window
// rebuilt, a box, the game of a test play, whichever way it ends), the window the author was in,
// or the box still in front, has the front and takes the next key; another program's window
// lying behind the editor never takes them. Run on a desktop without a window manager
// (tests/app) and on one with it (tests/managed).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "app/MsgBox.h"
#include "app/Paths.h"
#include "model/Stage.h"
#include "model/StageEditState.h"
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

// A system box of the editor that runs a step from inside its own loop once it is up, and is then
// left to the author's keys. A box the keys cannot reach is closed after a while, and said so.
class cBoxLeftToKeys {
 public:
  explicit cBoxLeftToKeys(std::function<void(HWND)> fnStep) : m_pfnPrev(SetMsgBoxFn(&Show)) {
    Step() = std::move(fnStep);
    Box() = nullptr;
    Forced() = false;
  }
  ~cBoxLeftToKeys() {
    SetMsgBoxFn(m_pfnPrev);
    Step() = nullptr;
  }
  // The box had to be closed for the author.
  static bool& Forced() {
    static bool b = false;
    return b;
  }
  static std::string& Text() {
    static std::string s;
    return s;
  }

 private:
  static std::function<void(HWND)>& Step() {
    static std::function<void(HWND)> fn;
    return fn;
  }
  static HWND& Box() {
    static HWND h = nullptr;
    return h;
  }
  static DWORD& Shown() {
    static DWORD dw = 0;
    return dw;
  }
  static int WINAPI Show(HWND hOwner, const char* pszText, const char* pszCaption, UINT uType) {
    Text() = pszText ? pszText : "";
    Shown() = GetTickCount();
    SetTimer(nullptr, 0, 10, &Tick);
    return MessageBoxA(hOwner, pszText, pszCaption, uType);
  }
  static BOOL CALLBACK FindBox(HWND hWnd, LPARAM) {
    char sz[16] = "";
    GetClassNameA(hWnd, sz, sizeof sz);
    if (strcmp(sz, "#32770") != 0 || !IsWindowVisible(hWnd) || !IsWindowEnabled(hWnd) ||
        FrameWnd.m_lpStageWnd->m_hWnd == hWnd)
      return TRUE;
    Box() = hWnd;
    return FALSE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR nTimer, DWORD) {
    if (!Box()) {
      EnumThreadWindows(GetCurrentThreadId(), FindBox, 0);
      if (!Box()) return;
      std::function<void(HWND)> fn = std::move(Step());
      Step() = nullptr;
      if (fn) fn(Box());
      Shown() = GetTickCount();
      return;
    }
    if (!IsWindow(Box())) {
      KillTimer(nullptr, nTimer);
      return;
    }
    if (GetTickCount() - Shown() < 10000) return;
    Forced() = true;
    PostMessageA(Box(), WM_COMMAND, IDCANCEL, 0);
  }
  MsgBoxFn m_pfnPrev;
};

class cKeysComeBackTest : public cStartedEditorTest {
 protected:
  // How often each path is taken: a fault seen in a third of the tries fails the test.
  static const int TRIES = 8;

  void SetUp() override {
    cStartedEditorTest::SetUp();
    ASSERT_TRUE(CopyFileA(HostPath(GAME_EXE_PATH).c_str(), m_Dir.File("Game.exe").c_str(), FALSE));
    // Another program's window, lying behind the editor as on any desktop: the stand-in game
    // started apart in a folder of its own, where it reports to nobody.
    const std::string strOther = m_Dir.File("other");
    ASSERT_TRUE(CreateDirectoryA(strOther.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(strOther + "\\GameSilent.txt", {}));
    // A program start under load now and then fails at once; the next one goes through.
    DWORD dwError = 0;
    for (int nTry = 0; nTry < 3 && !m_hOther; ++nTry) {
      m_hOther = StartProgram(m_Dir.File("Game.exe"), "Game.exe", strOther, false);
      if (!m_hOther) dwError = GetLastError();
    }
    ASSERT_TRUE(m_hOther) << "error " << dwError;
    ASSERT_TRUE(PumpUntil([&] { return (m_hOtherWnd = ShownWindowOf(GetProcessId(m_hOther))) != nullptr; }, 30000));
  }
  void TearDown() override {
    if (m_hOther) {
      TerminateProcess(m_hOther, 0);
      WaitForSingleObject(m_hOther, 10000);
      CloseHandle(m_hOther);
    }
    cStartedEditorTest::TearDown();
  }

  static HWND Stage() { return FrameWnd.m_lpStageWnd ? FrameWnd.m_lpStageWnd->m_hWnd : nullptr; }

  // What the author sees in front, for a failure's message.
  static std::string FrontText() {
    const HWND h = GetForegroundWindow();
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

  // Brings a window of any program to the front, as the author's click does, and waits until it
  // has kept it a moment: a window manager on a busy desktop may still hand the keyboard to a
  // window brought up before, as if the author had switched there.
  static bool BringToFront(HWND hWnd) {
    const DWORD STEADY_MS = 300;
    DWORD dwSince = 0;
    return PumpUntil([&] {
      if (GetForegroundWindow() != hWnd) {
        SetForegroundWindow(hWnd);
        dwSince = 0;
        return false;
      }
      if (!dwSince) dwSince = GetTickCount() | 1;
      return GetTickCount() - dwSince >= STEADY_MS;
    }, 20000);
  }

  // The author in the stage window, the other program's window right behind the editor.
  void AuthorInTheStageWindow() {
    ASSERT_TRUE(BringToFront(m_hOtherWnd));
    ASSERT_TRUE(BringToFront(Stage()));
    ASSERT_TRUE(Activate(Stage()));
  }

  // The stage window has the front, and a real Space switches its layer.
  void ExpectStageTakesTheKeys(int nTry) {
    SCOPED_TRACE(nTry);
    const HWND hStage = Stage();
    ASSERT_TRUE(hStage);
    EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return GetForegroundWindow() == hStage; }, 5000))
        << "the front is on " << FrontText();
    EXPECT_EQ(hStage, GetActiveWindow());
    const int32_t nLayer = StageEditState.m_nLayer;
    InjectKey(VK_SPACE);
    EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return StageEditState.m_nLayer != nLayer; }, 5000));
  }

  // F5 in the stage window: the stand-in game plays and has the front; its window.
  HWND StartTestPlay() {
    SendMessageA(Stage(), WM_COMMAND, ID_TB_TESTPLAY, 0);
    EXPECT_TRUE(TestPlayOn());
    if (!TestPlayOn()) return nullptr;
    const DWORD dwPid = GetProcessId(TestPlayGame());
    HWND hGame = nullptr;
    EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return (hGame = ShownWindowOf(dwPid)) != nullptr; }, 30000));
    if (hGame) EXPECT_TRUE(BringToFront(hGame));
    return hGame;
  }

  // F5 pressed again in the stage window while the game plays: the 二重起動 box, in whose loop the
  // step runs; the box must then be answered by the author's Enter.
  void SecondF5(const std::function<void(HWND)>& fnInBox) {
    g_dwTestPlayLaunchTime -= TESTPLAY_REPEAT_MS;
    ASSERT_TRUE(BringToFront(Stage()));
    ASSERT_TRUE(Activate(Stage()));
    {
      cBoxLeftToKeys box(fnInBox);
      SendMessageA(Stage(), WM_COMMAND, ID_TB_TESTPLAY, 0);
    }
    EXPECT_EQ(0u, cBoxLeftToKeys::Text().find("二重起動はできません！")) << cBoxLeftToKeys::Text();
    EXPECT_FALSE(cBoxLeftToKeys::Forced()) << "Enter did not reach the box";
  }

  // Inside the box: once what ends the test play has ended it, the box has the front; the author's
  // Enter goes to it.
  static void ExpectBoxTakesTheKeys(HWND hBox, const std::function<bool()>& fnEnded) {
    EXPECT_TRUE(PumpUntil(fnEnded, 30000));
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == hBox; }, 5000))
        << "the front is on " << FrontText();
    EXPECT_EQ(hBox, GetActiveWindow());
    InjectKey(VK_RETURN);
  }

  // F5, then F5 again in the stage window, and the author back in the game behind the 二重起動 box,
  // where fnEnd ends it: the box has the keys, and once it is answered the stage window.
  void GameEndsInFrontWhileABoxIsOpen(int nTry, const std::function<void(HWND)>& fnEnd) {
    SCOPED_TRACE(nTry);
    AuthorInTheStageWindow();
    const HWND hGame = StartTestPlay();
    ASSERT_TRUE(hGame);
    SecondF5([&](HWND hBox) {
      EXPECT_TRUE(BringToFront(hGame));
      fnEnd(hGame);
      ExpectBoxTakesTheKeys(hBox, [&] { return !TestPlayOn() && !IsWindow(hGame); });
    });
    ExpectStageTakesTheKeys(nTry);
  }

  // The stage open, the new stage and the test play, each ending as its case says.
  void OpenStage() {
    static std::string s_strAnswer;
    s_strAnswer = m_Dir.File("data\\stg4\\Other.stg4_778");
    ASSERT_TRUE(::Stage.Save("data\\stg4\\Other.stg4_778"));
    StageEditState.m_bStageChanged = 0;
    const FileDlgFn pfnOld = SetFileDlgFn([](const cFileDlgAsk& ask) {
      lstrcpynA(ask.pszFile, s_strAnswer.c_str(), ask.nSize);
      return 1;
    });
    const HWND hOld = Stage();
    SendMessageA(hOld, WM_COMMAND, ID_STAGE_OPEN, 0);
    SetFileDlgFn(pfnOld);
    ASSERT_TRUE(WaitForStageWindowRebuild(hOld));
  }
  void FailNewStage() {
    m_Boxes.ShowSystemBoxes();
    m_Boxes.Clear();
    cWhenUp<cNewStageDlg> drive([](cNewStageDlg* p) {
      Type(p, IDC_NEW_TEMPLATE, "data\\stg4\\Missing.stg4_***");
      Click(p, IDC_STGDLG_OK);
    });
    SendMessageA(Stage(), WM_COMMAND, ID_STAGE_NEW, 0);
    ASSERT_TRUE(drive.Ran());
    bool bTold = false;
    for (const cShownBox& b : m_Boxes.Shown()) bTold |= b.strText.find("が見つかりません！") != std::string::npos;
    EXPECT_TRUE(bTold);
  }

  HANDLE m_hOther = nullptr;
  HWND m_hOtherWnd = nullptr;
};

// The tests themselves, the same on both desktops.
#define KEYS_COME_BACK_TESTS(Fixture)                                                                  \
  TEST_F(Fixture, AfterAStageIsOpened) {                                                               \
    for (int i = 0; i < TRIES; ++i) {                                                                  \
      AuthorInTheStageWindow();                                                                        \
      OpenStage();                                                                                     \
      ExpectStageTakesTheKeys(i);                                                                      \
    }                                                                                                  \
  }                                                                                                    \
  TEST_F(Fixture, AfterANewStageFailed) {                                                              \
    for (int i = 0; i < TRIES; ++i) {                                                                  \
      AuthorInTheStageWindow();                                                                        \
      FailNewStage();                                                                                  \
      ExpectStageTakesTheKeys(i);                                                                      \
    }                                                                                                  \
  }                                                                                                    \
  TEST_F(Fixture, AfterAGameReportsFromItsWindowInFrontWhileABoxIsOpen) {                              \
    ASSERT_TRUE(WriteFileBytes(m_Dir.File("GameReportsFirst.txt"), {}));                               \
    for (int i = 0; i < TRIES; ++i)                                                                    \
      GameEndsInFrontWhileABoxIsOpen(i, [](HWND hGame) { PostMessageA(hGame, WM_CLOSE, 0, 0); });      \
  }                                                                                                    \
  TEST_F(Fixture, AfterAGameIsKilledInFrontWhileABoxIsOpen) {                                          \
    for (int i = 0; i < TRIES; ++i)                                                                    \
      GameEndsInFrontWhileABoxIsOpen(i, [](HWND) { TerminateProcess(TestPlayGame(), 1); });            \
  }

// A game that tells from its window in front, with the stage window behind it.
#define KEYS_COME_BACK_AFTER_A_GAME_REPORTS_IN_FRONT(Fixture)                                          \
  TEST_F(Fixture, AfterAGameReportsFromItsWindowInFront) {                                             \
    ASSERT_TRUE(WriteFileBytes(m_Dir.File("GameReportsFirst.txt"), {}));                               \
    for (int i = 0; i < TRIES; ++i) {                                                                  \
      AuthorInTheStageWindow();                                                                        \
      const HWND hGame = StartTestPlay();                                                              \
      ASSERT_TRUE(hGame);                                                                              \
      PostMessageA(hGame, WM_CLOSE, 0, 0);                                                             \
      ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return !TestPlayOn() && !IsWindow(hGame); }, 30000)); \
      ExpectStageTakesTheKeys(i);                                                                      \
    }                                                                                                  \
  }
