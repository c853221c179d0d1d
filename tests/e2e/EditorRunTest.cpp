// The real editor in a fresh project folder, driven from outside by Driver.exe: the default-data
// question, a failed project load, the single-instance question, the exit question, exit codes,
// the report log, saving the stage, starting the game, a game that ends without its report, the
// keys after a data sheet, the end of the system's session and a stage palette loaded before a
// save.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "model/EditConfig.h"
#include "model/Globals.h"
#include "model/ProjectLoad.h"
#include "model/Stage.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"

namespace {

// Runs the driver on one scenario and returns its exit code.
DWORD RunDriver(const std::string& strScenario, const std::string& strDir) {
  std::string strDriver = HostPath(DRIVER_EXE_PATH);
  std::string strEditor = HostPath(EDITOR_EXE_PATH);
  std::string cmd = "\"" + strDriver + "\" " + strScenario + " \"" + strEditor + "\" \"" + strDir + "\"";
  HANDLE hProcess = StartProgram(strDriver, cmd, strDir, true);
  if (!hProcess) return 0xFFFF;
  WaitForSingleObject(hProcess, INFINITE);
  DWORD dwCode = 0xFFFF;
  GetExitCodeProcess(hProcess, &dwCode);
  CloseHandle(hProcess);
  return dwCode;
}

TEST(EditorRun, ExitQuestionNoKeepsRunningYesEndsWithZeroAndReportLogIsWritten) {
  cTempDir dir;
  ASSERT_TRUE(MakeSampleProject(dir.Path(), true));
  EXPECT_EQ(0u, RunDriver("close", dir.Path()));
}

TEST(EditorRun, SecondStartAnsweredNoEndsWithZeroAndFirstKeepsRunning) {
  cTempDir dir;
  ASSERT_TRUE(MakeSampleProject(dir.Path(), true));
  EXPECT_EQ(0u, RunDriver("double-no", dir.Path()));
}

TEST(EditorRun, SecondStartAnsweredYesRunsASecondEditor) {
  cTempDir dir;
  ASSERT_TRUE(MakeSampleProject(dir.Path(), true));
  EXPECT_EQ(0u, RunDriver("double-yes", dir.Path()));
}

TEST(EditorRun, DefaultDataAnsweredYesMakesDataAndEveryFolderAndTheProjectLoads) {
  cTempDir dir;
  ASSERT_TRUE(MakeSampleProject(dir.Path(), false));
  EXPECT_EQ(0u, RunDriver("default-yes", dir.Path()));
  EXPECT_FALSE(FileExists(dir.File("data\\default")));
  EXPECT_EQ(ReadFileBytes(dir.File("default\\System.dat")), ReadFileBytes(dir.File("data\\System.dat")));
  for (const char* psz : EditorFolders) EXPECT_TRUE(FileExists(dir.File(psz))) << psz;
  for (const char* psz : ProjectFolders) EXPECT_TRUE(FileExists(dir.File(psz))) << psz;
  // Shut-down keeps the demo stage as the last one and writes the thousand common-variable names.
  cEditConfig cfg;
  ASSERT_TRUE(cfg.Load(dir.File("e_data\\EditConfig.dat").c_str()));
  EXPECT_EQ(SAMPLE_DEMO_STAGE, cfg.m_strLastStage);
  cChkVector<cEdVarName> vNames;
  ASSERT_TRUE(ReadVarNames(vNames, dir.File("data\\GValInfo.dat").c_str()));
  EXPECT_EQ(1000u, vNames.size());
}

TEST(EditorRun, DefaultDataAnsweredNoEndsWithoutAWindowOrData) {
  cTempDir dir;
  ASSERT_TRUE(MakeSampleProject(dir.Path(), false));
  EXPECT_EQ(0u, RunDriver("default-no", dir.Path()));
  EXPECT_FALSE(FileExists(dir.File("data")));
}

TEST(EditorRun, MissingChipBitmapEndsTheStartWithItsMessages) {
  cTempDir dir;
  ASSERT_TRUE(MakeSampleProject(dir.Path(), true));
  ASSERT_TRUE(DeleteFileA(dir.File("bmp\\Mark.bmp").c_str()));
  EXPECT_EQ(0u, RunDriver("missing-chip", dir.Path()));
}

TEST(EditorRun, CtrlSSavesTheDemoStageAndF5StartsTheGameOnItOnce) {
  cTempDir dir;
  ASSERT_TRUE(MakeSampleProject(dir.Path(), true));
  ASSERT_TRUE(CopyFileA(HostPath(GAME_EXE_PATH).c_str(), dir.File("Game.exe").c_str(), FALSE));
  EXPECT_EQ(0u, RunDriver("save-play", dir.Path()));
}

// The game killed, or closed with its report lost: the editor takes the test play as over, so that
// Ctrl+Z undoes the next edit and F5 starts the game again.
TEST(EditorRun, AGameEndedWithoutItsReportEndsTheTestPlayUndoAndF5WorkAgain) {
  cTempDir dir;
  ASSERT_TRUE(MakeSampleProject(dir.Path(), true));
  ASSERT_TRUE(CopyFileA(HostPath(GAME_EXE_PATH).c_str(), dir.File("Game.exe").c_str(), FALSE));
  EXPECT_EQ(0u, RunDriver("play-unreported", dir.Path()));
}

// The demo stage changed, then a stage palette loaded: the closing asks about the stage, and
// Ctrl+S writes the change and the loaded palettes.
TEST(EditorRun, AStagePaletteLoadLeavesTheStageToBeAskedAboutAndSavedWithTheLoadedPalettes) {
  cTempDir dir;
  ASSERT_TRUE(MakeSampleProject(dir.Path(), true));
  CreateDirectoryA(dir.File("data\\plt4").c_str(), nullptr);
  {
    std::unique_ptr<cEdStage> p(new cEdStage);
    p->m_vPalBlock.resize(2);
    p->m_vPalBlock[1].m_strName = "from the file";
    ASSERT_TRUE(p->SavePalettes(dir.File("data\\plt4\\Loaded.plt4").c_str()));
  }
  EXPECT_EQ(0u, RunDriver("palette-load-save", dir.Path()));
  std::unique_ptr<cEdStage> pSaved(new cEdStage);
  ASSERT_TRUE(pSaved->Load(dir.File(SAMPLE_DEMO_STAGE).c_str()));
  EXPECT_EQ(0u, pSaved->m_vBlockGrid.Held());  // the blocks cleared before the load
  ASSERT_GT(pSaved->m_vPalBlock.size(), 1u);
  EXPECT_EQ("from the file", pSaved->m_vPalBlock[1].m_strName);
}

// A character's data sheet opened from the view while the block layer is current, closed by
// Escape, the cancel button or OK: the stage window has the keys back, and an arrow scrolls the
// stage.
TEST(EditorRun, DataSheetOfAnotherLayerClosedLeavesTheKeysWithTheStage) {
  cTempDir dir;
  ASSERT_TRUE(MakeSampleProject(dir.Path(), true));
  EXPECT_EQ(0u, RunDriver("sheet-keys", dir.Path()));
}

// The end of the system's session reaches every window of the editor at once; the author is asked
// what closing asks, once.
TEST(EditorRun, TheEndOfTheSessionAsksOnceCancelKeepsEverythingYesSavesTheStage) {
  cTempDir dir;
  ASSERT_TRUE(MakeSampleProject(dir.Path(), true));
  EXPECT_EQ(0u, RunDriver("session-end", dir.Path()));
  cEditConfig cfg;
  ASSERT_TRUE(cfg.Load(dir.File("e_data\\EditConfig.dat").c_str()));
  EXPECT_EQ(SAMPLE_DEMO_STAGE, cfg.m_strLastStage);
}

}  // namespace
