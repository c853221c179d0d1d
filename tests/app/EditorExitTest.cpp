// How a process that started the editor in-process ends: a program that returns from main without
// the shut-down (benchmarks, tools), after a second stage was opened, after the frame went, or
// with music playing. Whatever way it ends normally, it ends, shows no box on the way, writes
// nothing after main returned, and leaves a configuration that still names the stage it had open.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "model/EditConfig.h"
#include "model/SaveMarks.h"
#include "model/StageEditState.h"
#include "project/DatabaseSheet.h"
#include "project/WorldMapWnd.h"
#include "resources/StageIds.h"
#include "app/WindowList.h"
#include "stage/FrameWnd.h"
#include "startup/StartUp.h"
#include "support/SampleProject.h"
#include "support/StartedEditor.h"
#include "support/TestSupport.h"

namespace {

std::string BesideTest(const char* pszName) {
  char sz[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, sz, MAX_PATH);
  std::string s = sz;
  return s.substr(0, s.find_last_of('\\') + 1) + pszName;
}

struct cProbeEnd {
  bool bEnded = false;
  DWORD dwExit = 0xFFFF;
};

// Runs the probe on the project folder. A process that has not ended after two minutes never
// will: it is ended here and reported as hung.
cProbeEnd RunProbe(const std::string& strDir, const char* pszHow) {
  const std::string strProbe = HostPath(EXIT_PROBE_PATH);
  std::string cmd = "\"" + strProbe + "\" \"" + strDir + "\" " + pszHow;
  cProbeEnd end;
  HANDLE hProcess = StartProgram(strProbe, cmd, strDir, false);
  if (!hProcess) return end;
  end.bEnded = WaitForSingleObject(hProcess, 120000) == WAIT_OBJECT_0;
  if (!end.bEnded) TerminateProcess(hProcess, 0xDEAD);
  GetExitCodeProcess(hProcess, &end.dwExit);
  CloseHandle(hProcess);
  return end;
}

}  // namespace

TEST(EditorExit, ProgramEndingWithoutShutDownLeavesTheConfigurationWhole) {
  for (const char* pszHow : {"plain", "second", "closed", "music"}) {
    SCOPED_TRACE(pszHow);
    cTempDir dir;
    ASSERT_TRUE(MakeSampleProject(dir.Path(), true));
    // The music the editor's player starts with: a tune its ogg library can play.
    CreateDirectoryA(dir.File("bgm").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(BesideTest("VoxSineFixture.ogg").c_str(), dir.File("bgm\\Free.ogg").c_str(), FALSE));

    const cProbeEnd end = RunProbe(dir.Path(), pszHow);
    EXPECT_TRUE(end.bEnded);
    EXPECT_EQ(0u, end.dwExit);
    EXPECT_EQ("", ReadFileText(dir.File("probe_boxes.txt")));
    // The run is over once main returns: the windows that go after it write nothing, since
    // what they would write with may be gone by then.
    const std::vector<unsigned char> vAtReturn = ReadFileBytes(dir.File("probe_config_at_return.dat"));
    ASSERT_FALSE(vAtReturn.empty());
    EXPECT_TRUE(vAtReturn == ReadFileBytes(dir.File("e_data\\EditConfig.dat"))) << "written after main returned";
    cEditConfig cfg;
    ASSERT_TRUE(cfg.Load(dir.File("e_data\\EditConfig.dat").c_str()));
    EXPECT_EQ(SAMPLE_DEMO_STAGE, cfg.m_strLastStage);
  }
}

// No to the closing question about a failed save means: not that file again in this run. The
// windows that close after it and the shut-down try nothing and show nothing; only the author's
// own commit of the object later tries again.
using EditorClosing = cStartedEditorTest;

TEST_F(EditorClosing, NoToAFailedSaveTriesThatFileNoMore) {
  struct cKept {
    eKeptFile nKept;
    const char* pszPath;
  };
  const cKept aKept[] = {{KEPT_PRJ_OPTION, "data\\PrjOption.dat"},
                         {KEPT_EDIT_CONFIG, "e_data\\EditConfig.dat"},
                         {KEPT_VAR_NAMES, "data\\GValInfo.dat"}};
  // A folder in each file's place: the saves fail for the rest of the run.
  for (const cKept& k : aKept) {
    ASSERT_TRUE(DeleteFileA(k.pszPath));
    ASSERT_TRUE(CreateDirectoryA(k.pszPath, nullptr));
    EXPECT_EQ(0, SaveKept(k.nKept));
  }
  ASSERT_EQ(3u, m_Boxes.Shown().size());
  m_Boxes.Clear();
  for (int i = 0; i < 3; ++i) m_Boxes.Answer(IDNO);
  ASSERT_TRUE(FrameWnd.m_lpStageWnd);
  SendMessageA(FrameWnd.m_lpStageWnd->m_hWnd, WM_CLOSE, 0, 0);
  DrainMessages();
  EXPECT_FALSE(IsWindow(g_hMainWnd));
  ShutDown();
  // The three questions, and nothing after them.
  ASSERT_EQ(3u, m_Boxes.Shown().size());
  EXPECT_EQ("プロジェクトオプションが保存されていません。\n保存しますか？", m_Boxes.Shown()[0].strText);
  EXPECT_EQ("エディターの設定が保存されていません。\n保存しますか？", m_Boxes.Shown()[1].strText);
  EXPECT_EQ("変数名が保存されていません。\n保存しますか？", m_Boxes.Shown()[2].strText);

  m_Boxes.Clear();
  EXPECT_EQ(0, CommitKept(KEPT_PRJ_OPTION));
  ASSERT_EQ(1u, m_Boxes.Shown().size());
  EXPECT_EQ("data\\PrjOption.dat の保存に失敗しました！", m_Boxes.Shown()[0].strText);
  for (const cKept& k : aKept) RemoveDirectoryA(k.pszPath);
}

// An editor configuration that cannot be written: every window that goes stores its place in it,
// and the shut-down the last stage, yet one closing tells the failure once.
TEST_F(EditorClosing, AConfigurationThatCannotBeWrittenIsToldOnceAClosing) {
  const std::string FAILED = "e_data\\EditConfig.dat の保存に失敗しました！";
  // The main loop takes the quit message the frame left before the shut-down runs.
  auto EndLoopAndShutDown = [] {
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    ShutDown();
  };
  // Every tool window made, by showing each layer.
  auto ShowEveryLayer = [] {
    for (uint16_t wLayer : {ID_TB_LAYER_CHARA, ID_TB_LAYER_ITEM, ID_TB_LAYER_BLOCK})
      SendMessageA(FrameWnd.m_lpStageWnd->m_hWnd, WM_COMMAND, wLayer, 0);
    ASSERT_EQ(8u, WindowList.m_vWindows.size());
  };
  struct {
    const char* pszName;
    std::function<void()> fnClose;
    size_t nQuestions;  // asked before it
  } const aClosings[] = {
      {"the stage window",
       [&] {
         ShowEveryLayer();
         SendMessageA(FrameWnd.m_lpStageWnd->m_hWnd, WM_CLOSE, 0, 0);
         EndLoopAndShutDown();
       },
       0},
      {"the frame",
       [&] {
         ShowEveryLayer();
         m_Boxes.Answer(IDYES);
         SendMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
         EndLoopAndShutDown();
       },
       1},
      // The process may be ended as soon as the end of the session is answered: what it keeps
      // is written then, and told before the frame goes.
      {"the end of the session",
       [&] {
         ShowEveryLayer();
         EXPECT_EQ(TRUE, SendMessageA(g_hMainWnd, WM_QUERYENDSESSION, 0, 0));
         SendMessageA(g_hMainWnd, WM_ENDSESSION, TRUE, 0);
         EndLoopAndShutDown();
       },
       0},
      {"the stage, whose window is made again",
       [&] {
         ShowEveryLayer();
         SendMessageA(FrameWnd.m_lpStageWnd->m_hWnd, WM_COMMAND, ID_CLOSE_STAGE, 0);
         DrainMessages();
       },
       0},
      {"the world map with its palette",
       [] {
         SendMessageA(FrameWnd.m_lpStageWnd->m_hWnd, WM_COMMAND, ID_WORLD_MAP, 0);
         ASSERT_TRUE(cWorldMapWnd::Current());
         SendMessageA(cWorldMapWnd::Current()->m_hWnd, WM_CLOSE, 0, 0);
         ASSERT_FALSE(IsWindow(cWorldMapWnd::Current()->m_hWnd));
       },
       0},
  };
  bool bStarted = true;
  for (const auto& c : aClosings) {
    SCOPED_TRACE(c.pszName);
    if (!bStarted) {
      ShutDownStartedEditor();
      ASSERT_TRUE(StartUp());
      DrainMessages();
    }
    bStarted = false;
    // A folder in the file's place, after start-up read it.
    DeleteFileA(EDIT_CONFIG_FILE);
    ASSERT_TRUE(CreateDirectoryA(EDIT_CONFIG_FILE, nullptr));
    m_Boxes.Clear();
    c.fnClose();
    size_t nFailed = 0;
    for (const cShownBox& b : m_Boxes.Shown()) nFailed += b.strText == FAILED && !b.bUnseen;
    EXPECT_EQ(1u, nFailed);
    EXPECT_EQ(c.nQuestions + 1, m_Boxes.Shown().size());
    RemoveDirectoryA(EDIT_CONFIG_FILE);
  }
}

// A closing that does not go through keeps the saves that failed, those answered No on the way
// too: a cancel at a later question, or the end of the system's session refused by another
// program. The next closing asks for each of them again.
TEST_F(EditorClosing, AClosingThatDoesNotGoThroughTakesBackItsNos) {
  const std::string PRJ_OPTION = "プロジェクトオプションが保存されていません。\n保存しますか？";
  const std::string CONFIG = "エディターの設定が保存されていません。\n保存しますか？";
  const char* const apszPaths[] = {"data\\PrjOption.dat", "e_data\\EditConfig.dat"};
  // A folder in each file's place: the saves fail for the rest of the run.
  for (const char* psz : apszPaths) {
    DeleteFileA(psz);
    ASSERT_TRUE(CreateDirectoryA(psz, nullptr));
  }
  EXPECT_EQ(0, SaveKept(KEPT_PRJ_OPTION));
  EXPECT_EQ(0, SaveKept(KEPT_EDIT_CONFIG));
  const HWND hStage = FrameWnd.m_lpStageWnd->m_hWnd;
  struct {
    const char* pszName;
    std::function<void()> fnClose;
  } const aClosings[] = {
      {"a cancel at the next question",
       [&] {
         for (int n : {IDNO, IDCANCEL}) m_Boxes.Answer(n);
         SendMessageA(hStage, WM_CLOSE, 0, 0);
       }},
      {"the end of the session refused elsewhere",
       [&] {
         for (int n : {IDNO, IDNO}) m_Boxes.Answer(n);
         EXPECT_EQ(TRUE, SendMessageA(g_hMainWnd, WM_QUERYENDSESSION, 0, 0));
         SendMessageA(g_hMainWnd, WM_ENDSESSION, FALSE, 0);
       }},
  };
  for (const auto& c : aClosings) {
    SCOPED_TRACE(c.pszName);
    m_Boxes.Clear();
    c.fnClose();
    ASSERT_EQ(2u, m_Boxes.Shown().size());
    EXPECT_EQ(PRJ_OPTION, m_Boxes.Shown()[0].strText);
    EXPECT_EQ(CONFIG, m_Boxes.Shown()[1].strText);
    EXPECT_TRUE(IsWindow(hStage));
    for (eKeptFile n : {KEPT_PRJ_OPTION, KEPT_EDIT_CONFIG}) {
      EXPECT_TRUE(HasFailedSave(n)) << n;
      EXPECT_FALSE(SaveGivenUp(n)) << n;
    }
  }
  // The closing that goes through: No to both, and nothing is tried after it.
  m_Boxes.Clear();
  for (int n : {IDNO, IDNO}) m_Boxes.Answer(n);
  SendMessageA(hStage, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(g_hMainWnd));
  ShutDown();
  ASSERT_EQ(2u, m_Boxes.Shown().size());
  EXPECT_EQ(PRJ_OPTION, m_Boxes.Shown()[0].strText);
  EXPECT_EQ(CONFIG, m_Boxes.Shown()[1].strText);
  for (const char* psz : apszPaths) RemoveDirectoryA(psz);
}

// With the database sheet open the stage window is hidden and disabled, and its questions are
// still the boxes of its own: a closing or an end of the session that does not go through leaves
// the keys with the sheet, not with the hidden window the last box handed them to, nor with the
// off-screen frame.
TEST_F(EditorClosing, AClosingThatDoesNotGoThroughGivesTheKeysBackToTheDatabaseSheet) {
  const std::string EXIT = "終了しますか？\n";
  const std::string STAGE = "ステージが変更された可能性があります。\n保存しますか？";
  const HWND hStage = FrameWnd.m_lpStageWnd->m_hWnd;
  SendMessageA(hStage, WM_COMMAND, ID_DATABASE, 0);
  ASSERT_TRUE(g_lpDatabaseSheet && g_lpDatabaseSheet->m_hSheet);
  const HWND hSheet = g_lpDatabaseSheet->m_hSheet;
  ASSERT_FALSE(IsWindowVisible(hStage));
  m_Boxes.ShowSystemBoxes();
  struct {
    const char* pszName;
    bool bSession;
    std::vector<int> vAnswers;
    std::vector<std::string> vAsked;
  } const aCases[] = {
      {"no at the exit question", false, {IDNO}, {EXIT}},
      {"cancel at the stage", false, {IDYES, IDCANCEL}, {EXIT, STAGE}},
      {"the end of the session, cancel at the stage", true, {IDCANCEL}, {STAGE}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    StageEditState.m_bStageChanged = 1;
    ASSERT_TRUE(Activate(hSheet));
    const HWND hFocus = GetFocus();
    m_Boxes.Clear();
    for (int n : c.vAnswers) m_Boxes.Answer(n);
    if (c.bSession) {
      EXPECT_EQ(FALSE, SendMessageA(g_hMainWnd, WM_QUERYENDSESSION, 0, 0));
      SendMessageA(g_hMainWnd, WM_ENDSESSION, FALSE, 0);
    } else {
      SendMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
    }
    ASSERT_EQ(c.vAsked.size(), m_Boxes.Shown().size());
    for (size_t i = 0; i < c.vAsked.size(); ++i) EXPECT_EQ(c.vAsked[i], m_Boxes.Shown()[i].strText);
    EXPECT_TRUE(IsWindowVisible(hSheet));
    EXPECT_EQ(hSheet, GetActiveWindow());
    EXPECT_EQ(hFocus, GetFocus());
  }
}
