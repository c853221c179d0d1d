// Start-up in this process: the off-screen frame, the stage window it owns, and what the frame
// does with closing, activation, minimising, the test-play return and the rebuild request.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "ShellFixtures.h"
#include "support/EditorSession.h"
#include "app/AppGlobals.h"
#include "stage/FrameWnd.h"
#include "startup/MainLoop.h"
#include "startup/StartUp.h"
#include "support/SampleProject.h"
#include "stage/StageServices.h"
#include "stage/StageWnd.h"
#include "stage/TestPlay.h"
#include "model/Stage.h"
#include "model/StageEditState.h"
#include "model/EditConfig.h"
#include "app/MsgBox.h"
#include "support/XKeys.h"
#include "resources/StageIds.h"

namespace {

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


class FrameWndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterFrameClass(GetModuleHandleA(nullptr)); }
  void SetUp() override {
    ASSERT_TRUE(MakeSampleProject(m_Dir.Path(), true));
    ASSERT_TRUE(StartUp());
    m_hFrame = g_hMainWnd;
    ASSERT_TRUE(FrameWnd.m_lpStageWnd);
    m_hStage = FrameWnd.m_lpStageWnd->m_hWnd;
    DrainMessages();
  }
  void TearDown() override {
    ShutDownStartedEditor();
    g_bFocusRequest = 0;
    EXPECT_TRUE(WindowList.m_vWindows.empty());
  }
  bool QuitPosted(WPARAM* pnCode) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
    *pnCode = msg.wParam;
    return true;
  }

  cTempDir m_Dir{true};
  cMsgBoxRecorder m_Boxes;
  HWND m_hFrame = nullptr;
  HWND m_hStage = nullptr;
};

TEST_F(FrameWndTest, StartUpShowsTheStageWindowOwnedByTheOffScreenFrame) {
  char sz[64];
  GetClassNameA(m_hFrame, sz, sizeof sz);
  EXPECT_STREQ("Kordane4_Editor", sz);
  GetWindowTextA(m_hFrame, sz, sizeof sz);
  EXPECT_STREQ("Kordane4", sz);
  RECT rc;
  GetWindowRect(m_hFrame, &rc);
  EXPECT_EQ(9999, rc.left);
  EXPECT_EQ(9999, rc.top);
  EXPECT_EQ(1, FrameWnd.m_bInit);
  EXPECT_EQ(1, g_bStarted);

  cStageWnd* lpStage = FrameWnd.m_lpStageWnd;
  EXPECT_EQ(lpStage, g_pCurEditor);
  EXPECT_TRUE(IsWindowVisible(m_hStage));
  EXPECT_EQ(m_hFrame, GetWindow(m_hStage, GW_OWNER));
  // The stage window first, then the palette windows of the layer it shows; the other tool
  // windows are made when their layer is first shown.
  ASSERT_EQ(3u, WindowList.m_vWindows.size());
  EXPECT_EQ(lpStage, WindowList.m_vWindows[0]);
  EXPECT_EQ(1, lpStage->m_bInit);
  GetWindowRect(m_hStage, &rc);
  EXPECT_EQ(50, rc.left);
  EXPECT_EQ(50, rc.top);
  GetClientRect(lpStage->m_ViewCtrl.m_hWnd, &rc);
  EXPECT_EQ(640, rc.right);
  EXPECT_EQ(480, rc.bottom);
  EXPECT_TRUE(FileExists(m_Dir.File("e_data")));
  EXPECT_TRUE(FileExists(m_Dir.File("e_bmp")));
  EXPECT_TRUE(m_Boxes.Shown().empty());
}

// A project that cannot be loaded: start-up says so and ends with nothing shown. The frame that
// was made while the project was read goes again, and leaves nothing that would end the thread's
// message loop.
TEST(FrameWndStartUp, AFailedProjectLoadEndsStartUpWithItsMessageAndNoWindow) {
  RegisterFrameClass(GetModuleHandleA(nullptr));
  cTempDir dir{true};
  ASSERT_TRUE(MakeSampleProject(dir.Path(), true));
  ASSERT_TRUE(DeleteFileA(dir.File("data\\System.dat").c_str()));
  cMsgBoxRecorder boxes;
  EXPECT_FALSE(StartUp());
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ("プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！",
            boxes.Shown().back().strText);
  EXPECT_EQ(nullptr, g_hMainWnd);
  EXPECT_EQ(0, g_bStarted);
  int nFrames = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hWnd, LPARAM lParam) {
        char sz[64] = "";
        GetClassNameA(hWnd, sz, sizeof sz);
        if (strcmp(sz, "Kordane4_Editor") == 0) ++*reinterpret_cast<int*>(lParam);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&nFrames));
  EXPECT_EQ(0, nFrames);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(FrameWndTest, ClosingTheFrameAsksFirstAndEndsTheLoopWithZeroOnYes) {
  m_Boxes.Answer(IDNO);
  SendMessageA(m_hFrame, WM_KEYDOWN, VK_ESCAPE, 0);
  DrainMessages();
  m_Boxes.Answer(IDNO);
  SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
  WPARAM nCode = 99;
  EXPECT_FALSE(QuitPosted(&nCode));
  EXPECT_TRUE(IsWindow(m_hFrame));
  EXPECT_TRUE(IsWindowVisible(m_hStage));
  ASSERT_EQ(2u, m_Boxes.Shown().size());
  for (const cShownBox& b : m_Boxes.Shown()) {
    EXPECT_EQ("終了しますか？\n", b.strText);
    EXPECT_EQ("終了確認", b.strCaption);
    EXPECT_EQ(m_hFrame, b.hOwner);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), b.uType & MB_TYPEMASK);
  }
  m_Boxes.Answer(IDYES);
  PostMessageA(m_hFrame, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, RunMainLoop());
  EXPECT_FALSE(IsWindow(m_hFrame));
  EXPECT_FALSE(IsWindow(m_hStage));
  EXPECT_EQ(nullptr, g_pCurEditor);
}

// Ending through the frame (Escape, the memory-shortage box) asks what closing the stage window
// asks; a cancel anywhere keeps the editor with its changes.
TEST_F(FrameWndTest, ClosingTheFrameOverAChangedStageAsksToSaveItFirst) {
  const std::string EXIT = "終了しますか？\n";
  const std::string STAGE = "ステージが変更された可能性があります。\n保存しますか？";
  const std::string PALETTE = "コモンパレットが変更された可能性があります。\n保存しますか？";
  const std::string strPath = StageEditState.m_strStagePath;
  ASSERT_FALSE(strPath.empty());
  const std::vector<unsigned char> vBefore = ReadFileBytes(strPath);
  Stage.m_vBlockGrid.Write(0).m_nGraphic = 81;
  StageEditState.m_bStageChanged = 1;
  StageEditState.m_bPaletteChanged = 1;
  struct {
    const char* pszName;
    std::vector<int> vAnswers;
    std::vector<std::string> vAsked;
  } const aKept[] = {
      {"cancel at the stage", {IDYES, IDCANCEL}, {EXIT, STAGE}},
      {"cancel at the common palette", {IDYES, IDNO, IDCANCEL}, {EXIT, STAGE, PALETTE}},
  };
  for (const auto& c : aKept) {
    SCOPED_TRACE(c.pszName);
    m_Boxes.Clear();
    for (int n : c.vAnswers) m_Boxes.Answer(n);
    SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
    ASSERT_EQ(c.vAsked.size(), m_Boxes.Shown().size());
    for (size_t i = 0; i < c.vAsked.size(); ++i) EXPECT_EQ(c.vAsked[i], m_Boxes.Shown()[i].strText);
    WPARAM nCode = 99;
    EXPECT_FALSE(QuitPosted(&nCode));
    EXPECT_TRUE(IsWindow(m_hFrame));
    EXPECT_TRUE(IsWindowVisible(m_hStage));
    EXPECT_EQ(1, StageEditState.m_bStageChanged);
    EXPECT_EQ(81, Stage.m_vBlockGrid[0].m_nGraphic);
    EXPECT_EQ(vBefore, ReadFileBytes(strPath));
  }
  // Yes to the stage saves it before the editor ends.
  m_Boxes.Clear();
  for (int n : {IDYES, IDYES, IDNO}) m_Boxes.Answer(n);
  SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(m_hFrame));
  EXPECT_EQ(0, StageEditState.m_bStageChanged);
  cEdStage saved;
  ASSERT_TRUE(saved.Load(strPath.c_str()));
  EXPECT_EQ(81, saved.m_vBlockGrid[0].m_nGraphic);
}

// The end of the system's session over a changed stage asks what closing asks, once, whichever
// window is asked first and however the queries come. Cancel answers no and keeps everything, and
// the next end asks again; once answered, the end itself asks nothing and keeps what the author
// chose: the saved stage, the configuration naming it as the last one.
TEST_F(FrameWndTest, TheEndOfTheSessionAsksWhatClosingAsksOnce) {
  const std::string STAGE = "ステージが変更された可能性があります。\n保存しますか？";
  const std::string strPath = StageEditState.m_strStagePath;
  ASSERT_FALSE(strPath.empty());
  const std::vector<unsigned char> vBefore = ReadFileBytes(strPath);
  const std::string strConfig = m_Dir.File("e_data\\EditConfig.dat");
  DeleteFileA(strConfig.c_str());
  struct {
    const char* pszName;
    int nAnswer;
    bool bFrameFirst;  // the frame is asked first, else the stage window
    bool bAtOnce;      // the second query arrives while the question is open
    bool bEnds;        // the session ends
  } const aCases[] = {
      {"cancel, every window at once", IDCANCEL, false, true, false},
      {"cancel, the first window refuses", IDCANCEL, true, false, false},
      {"yes, one window after another", IDYES, true, false, true},
      {"no, every window at once", IDNO, false, true, true},
  };
  cEdStage onDisk;
  ASSERT_TRUE(onDisk.Load(strPath.c_str()));
  const int16_t nOldCell = onDisk.m_vBlockGrid[0].m_nGraphic;
  ASSERT_NE(81, nOldCell);
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    if (!IsWindow(g_hMainWnd)) {
      ASSERT_TRUE(WriteFileBytes(strPath, vBefore));
      ShutDownStartedEditor();
      ASSERT_TRUE(StartUp());
      DrainMessages();
      m_hFrame = g_hMainWnd;
      m_hStage = FrameWnd.m_lpStageWnd->m_hWnd;
    }
    Stage.m_vBlockGrid.Write(0).m_nGraphic = 81;
    StageEditState.m_bStageChanged = 1;
    m_Boxes.Clear();
    m_Boxes.Answer(c.nAnswer);
    const HWND hFirst = c.bFrameFirst ? m_hFrame : m_hStage;
    const HWND hSecond = c.bFrameFirst ? m_hStage : m_hFrame;
    LRESULT lFirst = 0, lSecond = -1;
    if (c.bAtOnce) {
      cDuringNextBox during([&] { lSecond = SendMessageA(hSecond, WM_QUERYENDSESSION, 0, 0); });
      lFirst = SendMessageA(hFirst, WM_QUERYENDSESSION, 0, 0);
    } else {
      lFirst = SendMessageA(hFirst, WM_QUERYENDSESSION, 0, 0);
      // Windows asks no other window once one refused.
      if (lFirst) lSecond = SendMessageA(hSecond, WM_QUERYENDSESSION, 0, 0);
    }
    const bool bAgreed = c.nAnswer != IDCANCEL;
    EXPECT_EQ(bAgreed, lFirst != 0);
    // A window asked while the question is open leaves the answer to it.
    if (c.bAtOnce || bAgreed) { EXPECT_EQ(TRUE, lSecond); }
    ASSERT_EQ(1u, m_Boxes.Shown().size());
    EXPECT_EQ(STAGE, m_Boxes.Shown()[0].strText);
    // The end goes to the windows that were asked, with the answer of them all; Windows need not
    // tell the window that refused.
    if (c.bAtOnce || lFirst) SendMessageA(hFirst, WM_ENDSESSION, c.bEnds, 0);
    if (lSecond != -1) SendMessageA(hSecond, WM_ENDSESSION, c.bEnds, 0);
    EXPECT_EQ(1u, m_Boxes.Shown().size()) << "asked again at the end";
    ASSERT_TRUE(onDisk.Load(strPath.c_str()));
    EXPECT_EQ(c.nAnswer == IDYES ? 81 : nOldCell, onDisk.m_vBlockGrid[0].m_nGraphic);
    if (!c.bEnds) {
      EXPECT_TRUE(IsWindow(m_hFrame));
      EXPECT_TRUE(IsWindowVisible(m_hStage));
      EXPECT_EQ(1, StageEditState.m_bStageChanged);
      EXPECT_EQ(81, Stage.m_vBlockGrid[0].m_nGraphic);
      EXPECT_EQ(vBefore, ReadFileBytes(strPath));
      EXPECT_FALSE(FileExists(strConfig));
      continue;
    }
    // The process may be ended as soon as the end returns: what the shut-down keeps is written.
    EXPECT_FALSE(IsWindow(m_hFrame));
    EXPECT_FALSE(IsWindow(m_hStage));
    cEditConfig cfg;
    ASSERT_TRUE(cfg.Load(strConfig.c_str()));
    EXPECT_EQ(strPath, cfg.m_strLastStage);
  }
}

// An answer holds for the end of the session that asked for it: an end given up while its
// question was open, or one that never came to an end (Wine's end cancelled at its waiting box
// tells nothing), leaves nothing agreed, and blocks drawn afterwards are asked about at the next
// end. The windows asked within one end still get the one answer.
TEST_F(FrameWndTest, AnAnswerHoldsForItsOwnEndOfTheSessionOnly) {
  const std::string STAGE = "ステージが変更された可能性があります。\n保存しますか？";
  cStageEditState& st = StageEditState;
  st.SetTool(0);
  st.m_vBrushBlock.assign(1, cEdBlock());
  st.m_vBrushBlock[0].m_nGraphic = 3;
  st.m_nBrushWidth = st.m_nBrushHeight = 1;
  cStageWnd* lpStage = FrameWnd.m_lpStageWnd;
  struct {
    const char* pszName;
    HWND hFirst;                      // asked first
    std::function<void()> fnDuring;   // comes in while the question is open
    bool bMainLoop;                   // the blocks are drawn through the main loop, not handed to the window
    HWND hNext;                       // the next end asks it first
  } const aCases[] = {
      {"given up while the question is open", m_hFrame,
       [&] { SendMessageA(m_hFrame, WM_ENDSESSION, FALSE, 0); }, false, m_hStage},
      {"no end comes after every window was asked", m_hStage,
       [&] { EXPECT_EQ(TRUE, SendMessageA(m_hFrame, WM_QUERYENDSESSION, 0, 0)); }, false, m_hFrame},
      {"no end comes, the author draws in the editor", m_hFrame, [] {}, true, m_hStage},
  };
  int32_t nCol = 2;
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    StageEditState.m_bStageChanged = 1;
    ASSERT_EQ(std::vector<std::string>{STAGE},
              TextsAsked(m_Boxes, {IDNO}, c.fnDuring, [&] { SendMessageA(c.hFirst, WM_QUERYENDSESSION, 0, 0); }));
    // Blocks drawn afterwards.
    const LPARAM lAt = MAKELPARAM(lpStage->m_nViewX + nCol * 32 + 16, lpStage->m_nViewY + 32 + 16);
    if (c.bMainLoop) {
      PostMessageA(m_hStage, WM_LBUTTONDOWN, MK_LBUTTON, lAt);
      PostMessageA(m_hStage, WM_LBUTTONUP, 0, lAt);
      PostQuitMessage(0);
      EXPECT_EQ(0u, RunMainLoop());
    } else {
      SendMessageA(m_hStage, WM_LBUTTONDOWN, MK_LBUTTON, lAt);
      SendMessageA(m_hStage, WM_LBUTTONUP, 0, lAt);
    }
    ASSERT_EQ(3, Stage.m_vBlockGrid[Stage.CellIndex(nCol, 1)].m_nGraphic);
    ++nCol;
    // The next end asks, and its cancel keeps them.
    m_Boxes.Answer(IDCANCEL);
    EXPECT_EQ(FALSE, SendMessageA(c.hNext, WM_QUERYENDSESSION, 0, 0));
    ASSERT_EQ(2u, m_Boxes.Shown().size()) << "the next end asked nothing";
    EXPECT_EQ(STAGE, m_Boxes.Shown()[1].strText);
    SendMessageA(c.hNext, WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(IsWindowVisible(m_hStage));
  }
}

// One question at a time, answered once: the end of the session coming while a closing asks is
// refused without a second question over the first (agreeing would let the session end under
// it), and a closing asked for while the end of the session asks is left to that question.
TEST_F(FrameWndTest, OneQuestionAtATime) {
  const std::string EXIT = "終了しますか？\n";
  const std::string STAGE = "ステージが変更された可能性があります。\n保存しますか？";
  struct {
    const char* pszName;
    std::function<void()> fnDuring;
    std::function<void()> fnEnd;
    std::vector<int> vAnswers;
    std::vector<std::string> vAsked;
  } const aCases[] = {
      {"the end of the session during the exit question", ExpectEndOfSessionRefused,
       [&] { SendMessageA(m_hFrame, WM_CLOSE, 0, 0); }, {IDYES, IDCANCEL}, {EXIT, STAGE}},
      {"the end of the session during the stage's question", ExpectEndOfSessionRefused,
       [&] { SendMessageA(m_hStage, WM_CLOSE, 0, 0); }, {IDCANCEL}, {STAGE}},
      {"closings during the end's question",
       [&] {
         SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
         SendMessageA(m_hStage, WM_CLOSE, 0, 0);
       },
       [&] {
         EXPECT_EQ(FALSE, SendMessageA(m_hFrame, WM_QUERYENDSESSION, 0, 0));
         SendMessageA(m_hFrame, WM_ENDSESSION, FALSE, 0);
       },
       {IDCANCEL}, {STAGE}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    StageEditState.m_bStageChanged = 1;
    EXPECT_EQ(c.vAsked, TextsAsked(m_Boxes, c.vAnswers, c.fnDuring, c.fnEnd));
    WPARAM nCode = 99;
    EXPECT_FALSE(QuitPosted(&nCode));
    EXPECT_TRUE(IsWindowVisible(m_hStage));
    EXPECT_TRUE(IsWindowEnabled(m_hStage));
    EXPECT_EQ(1, StageEditState.m_bStageChanged);
  }
}

// A command's own question is answered before anything else is asked: an end coming while it is
// open (the frame's or the stage window's closing, the end of the session) asks nothing over it
// and lets the command go on with its answer; the next closing asks as ever.
TEST_F(FrameWndTest, AnEndWhileACommandAsksAsksNothingOverIt) {
  const std::string EXIT = "終了しますか？\n";
  const std::string STAGE = "ステージが変更された可能性があります。\n保存しますか？";
  const std::string NO_PLAYER = "まだプレイヤーが配置されていないので遊ぶことはできません！";
  auto EveryEnd = [&] {
    SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
    SendMessageA(m_hStage, WM_CLOSE, 0, 0);
    ExpectEndOfSessionRefused();
  };
  struct {
    const char* pszName;
    std::function<void()> fnCommand;
    int nAnswer;
    std::string strAsked;
    int32_t bChangedAfter;
  } const aCases[] = {
      {"the save question of Ctrl+O, cancelled", [&] { SendMessageA(m_hStage, WM_COMMAND, ID_STAGE_OPEN, 0); },
       IDCANCEL, STAGE, 1},
      {"the warning of Ctrl+S on a stage without a player",
       [&] {
         for (cCellPos p; (p = Stage.FindPlayer()).x != -1;) Stage.m_vCharaGrid.Erase(Stage.CellIndex(p.x, p.y));
         SendMessageA(m_hStage, WM_COMMAND, ID_STAGE_SAVE, 0);
       },
       IDOK, NO_PLAYER, 0},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    StageEditState.m_bStageChanged = 1;
    EXPECT_EQ(std::vector<std::string>{c.strAsked}, TextsAsked(m_Boxes, {c.nAnswer}, EveryEnd, c.fnCommand));
    WPARAM nCode = 99;
    EXPECT_FALSE(QuitPosted(&nCode));
    EXPECT_TRUE(IsWindowVisible(m_hStage));
    EXPECT_EQ(c.bChangedAfter, StageEditState.m_bStageChanged);
    EXPECT_EQ(std::vector<std::string>{EXIT}, TextsAsked(m_Boxes, {IDNO}, [] {}, [&] {
                SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
              }));
  }
}

TEST_F(FrameWndTest, ClosingTheStageWindowEndsTheProgramWithoutTheExitQuestion) {
  SendMessageA(m_hStage, WM_CLOSE, 0, 0);
  WPARAM nCode = 99;
  EXPECT_TRUE(QuitPosted(&nCode));
  EXPECT_EQ(0u, nCode);
  EXPECT_FALSE(IsWindow(m_hFrame));
  EXPECT_TRUE(m_Boxes.Shown().empty());
}

TEST_F(FrameWndTest, TestPlayReturnOfKindZeroActivatesTheStageWindowOtherKindsDoNothing) {
  HWND hOther = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 700, 600, 100, 50,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  auto fnSend = [&](ULONG_PTR nKind) {
    char data[4] = {1, 2, 3, 4};
    COPYDATASTRUCT cds = {nKind, sizeof data, data};
    return SendMessageA(m_hFrame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
  };
  for (ULONG_PTR nKind : {1, 2}) {
    EXPECT_TRUE(Retried([&] {
      if (!Activate(hOther)) return false;
      EXPECT_EQ(0, fnSend(nKind));
      return GetActiveWindow() == hOther;
    })) << nKind;
  }
  EXPECT_TRUE(Retried([&] {
    if (!Activate(hOther)) return false;
    fnSend(0);
    return GetActiveWindow() == m_hStage;
  }));
  DestroyWindow(hOther);
}


// F5 pressed again while the stand-in game plays asks "二重起動", and the game reports its end
// while the box is open: the box keeps the front and the keys above the stage window it holds, and
// the author's Enter answers it; the stage's own keys see nothing of it.
TEST_F(FrameWndTest, TestPlayReportWhileABoxIsOpenLeavesTheKeysWithTheBox) {
  ASSERT_TRUE(CopyFileA(HostPath(GAME_EXE_PATH).c_str(), m_Dir.File("Game.exe").c_str(), FALSE));
  ASSERT_TRUE(Activate(m_hStage));
  SendMessageA(m_hStage, WM_COMMAND, ID_TB_TESTPLAY, 0);
  ASSERT_TRUE(TestPlayOn());
  HWND hGame = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (hGame = GameStandInShown()) != nullptr; }, 30000));
  // The author comes back to the stage window once the repeat has gone by, and presses F5 again.
  g_dwTestPlayLaunchTime -= TESTPLAY_REPEAT_MS;
  ASSERT_TRUE(Activate(m_hStage));
  const int32_t nLayer = StageEditState.m_nLayer;
  HWND hBoxUp = nullptr, hActiveAfterReport = nullptr;
  bool bBoxAboveStage = false;
  {
    cBoxLeftToKeys box([&](HWND hBox) {
      hBoxUp = hBox;
      // The author goes back to the game by a click on it, clear of the editor's windows, and closes
      // it; its report comes in through the box's loop. (A game the system brought to the front
      // while it had seen no input of the author's asks the X server for the keyboard with no time
      // at all, a request that wins over any other whenever it is read.)
      SetWindowPos(hGame, nullptr, 900, 800, 320, 120, SWP_NOZORDER | SWP_NOACTIVATE);
      const POINT pt = {1060, 860};
      EXPECT_TRUE(PumpUntil([&] {
        const HWND hAt = WindowFromPoint(pt);
        return hAt && GetAncestor(hAt, GA_ROOT) == hGame && xkeys::XWindowOver(hGame, pt);
      }, 30000)) << xkeys::XWindowText(hGame);
      EXPECT_TRUE(xkeys::Click(pt));
      EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == hGame; }, 20000));
      PostMessageA(hGame, WM_CLOSE, 0, 0);
      EXPECT_TRUE(PumpUntil([&] { return !TestPlayOn() && !IsWindow(hGame); }, 30000));
      // The front comes back once the game's window is gone, on a busy machine some moments later:
      // it must come to the box, not to the stage window or elsewhere.
      PumpUntil([] { return GetActiveWindow() != nullptr; }, 10000);
      hActiveAfterReport = GetActiveWindow();
      for (HWND h = GetWindow(hBox, GW_HWNDNEXT); h && !bBoxAboveStage; h = GetWindow(h, GW_HWNDNEXT))
        bBoxAboveStage = h == m_hStage;
      InjectKey(VK_RETURN);
    });
    SendMessageA(m_hStage, WM_COMMAND, ID_TB_TESTPLAY, 0);
    EXPECT_EQ(0u, cBoxLeftToKeys::Text().find("二重起動はできません！")) << cBoxLeftToKeys::Text();
    EXPECT_FALSE(cBoxLeftToKeys::Forced()) << "Enter did not reach the box";
  }
  ASSERT_TRUE(hBoxUp);
  EXPECT_EQ(hBoxUp, hActiveAfterReport);
  EXPECT_TRUE(bBoxAboveStage);
  EXPECT_EQ(nLayer, StageEditState.m_nLayer);
  EXPECT_FALSE(TestPlayOn());
  EXPECT_TRUE(IsWindowEnabled(m_hStage));
}

TEST_F(FrameWndTest, RebuildRequestReplacesTheStageWindow) {
  for (WPARAM w : {0, 2}) {
    SendMessageA(m_hFrame, WM_USER, w, 0);
    EXPECT_EQ(m_hStage, FrameWnd.m_lpStageWnd->m_hWnd) << w;
  }
  // Every tool window of the old one made, by showing each layer.
  for (uint16_t wLayer : {ID_TB_LAYER_CHARA, ID_TB_LAYER_ITEM, ID_TB_LAYER_BLOCK})
    SendMessageA(m_hStage, WM_COMMAND, wLayer, 0);
  ASSERT_EQ(8u, WindowList.m_vWindows.size());
  SendMessageA(m_hFrame, WM_USER, 1, 0);
  cStageWnd* lpNew = FrameWnd.m_lpStageWnd;
  ASSERT_TRUE(lpNew);
  EXPECT_FALSE(IsWindow(m_hStage));
  EXPECT_TRUE(IsWindow(lpNew->m_hWnd));
  EXPECT_TRUE(IsWindowVisible(lpNew->m_hWnd));
  EXPECT_EQ(lpNew, g_pCurEditor);
  // Only the new stage window and its own tool windows are registered.
  ASSERT_EQ(3u, WindowList.m_vWindows.size());
  EXPECT_EQ(lpNew, WindowList.m_vWindows[0]);
  EXPECT_TRUE(m_Boxes.Shown().empty());
}

TEST_F(FrameWndTest, MinimisingHidesTheEditorAndActivationRestoresIt) {
  cStageWnd* lpStage = FrameWnd.m_lpStageWnd;
  SendMessageA(m_hStage, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(1, lpStage->m_bMinimised);
  EXPECT_FALSE(IsWindowVisible(m_hStage));
  EXPECT_TRUE(IsIconic(m_hFrame));

  // The frame's own activation message (no other thread named) only switches the idle step on.
  g_bAppActive = 0;
  SendMessageA(m_hFrame, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(1, g_bAppActive);
  EXPECT_EQ(1, lpStage->m_bMinimised);
  EXPECT_FALSE(IsWindowVisible(m_hStage));

  SendMessageA(m_hFrame, WM_ACTIVATEAPP, 0, 1234);
  EXPECT_EQ(0, g_bAppActive);
  EXPECT_TRUE(IsIconic(m_hFrame));
  EXPECT_FALSE(IsWindowVisible(m_hStage));

  g_bFocusRequest = 0;
  SendMessageA(m_hFrame, WM_ACTIVATEAPP, 1, 1234);
  EXPECT_EQ(0, lpStage->m_bMinimised);
  EXPECT_TRUE(IsWindowVisible(m_hStage));
  EXPECT_FALSE(IsIconic(m_hFrame));
  EXPECT_EQ(1, g_bFocusRequest);

  // Restoring from the taskbar goes the same way.
  SendMessageA(m_hStage, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  SendMessageA(m_hFrame, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(0, lpStage->m_bMinimised);
  EXPECT_TRUE(IsWindowVisible(m_hStage));

  // Moving the frame switches the idle step on again.
  g_bAppActive = 0;
  SetWindowPos(m_hFrame, nullptr, 9990, 9990, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(1, g_bAppActive);
}

}  // namespace
