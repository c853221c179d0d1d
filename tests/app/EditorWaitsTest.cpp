// While the editor waits on something other than its main loop (a stage being read on the worker,
// a file dialog of a command), an ending saves nothing that may be half made or land in another
// project, no other window takes input, and the editor's own work runs in its project's folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/AppGlobals.h"
#include "app/Paths.h"
#include "app/Thread.h"
#include "app/Window.h"
#include "model/Stage.h"
#include "model/StageEditState.h"
#include "palette/PaletteWnd.h"
#include "resources/StageIds.h"
#include "stage/FrameWnd.h"
#include "stage/StageWnd.h"
#include "startup/StartUp.h"
#include "support/SampleProject.h"
#include "support/StartedEditor.h"
#include "support/TestSupport.h"

namespace {

const char* const DEMO = "data\\stg4\\Sample.stg4_778";
const std::string STAGE_QUESTION = "ステージが変更された可能性があります。\n保存しますか？";

// Every file under the folder by its path below it, with its bytes.
void AddFilesUnder(const std::string& strRoot, const std::string& strSub,
                   std::map<std::string, std::vector<unsigned char>>& mFiles) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((strRoot + "\\" + strSub + "*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const std::string strName = fd.cFileName;
    if (strName == "." || strName == "..") continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      AddFilesUnder(strRoot, strSub + strName + "\\", mFiles);
    else
      mFiles[strSub + strName] = ReadFileBytes(strRoot + "\\" + strSub + strName);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

std::map<std::string, std::vector<unsigned char>> FilesUnder(const std::string& strRoot) {
  std::map<std::string, std::vector<unsigned char>> m;
  AddFilesUnder(strRoot, "", m);
  return m;
}

std::string CurrentFolder() {
  char sz[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, sz);
  return sz;
}

class EditorWaitsTest : public cStartedEditorTest {
 protected:
  void SetUp() override {
    cStartedEditorTest::SetUp();
    m_hFrame = g_hMainWnd;
    ASSERT_TRUE(FrameWnd.m_lpStageWnd);
    m_hStage = FrameWnd.m_lpStageWnd->m_hWnd;
    ASSERT_EQ(DEMO, StageEditState.m_strStagePath);
  }
  // A block of its own in the first cell.
  void ChangeStage() {
    Stage.m_vBlockGrid.Write(0).m_nInheritPal = 0;
    Stage.m_vBlockGrid.Write(0).m_nGraphic = 77;
    StageEditState.m_bStageChanged = 1;
  }
  std::vector<std::string> TextsShown() const {
    std::vector<std::string> v;
    for (const cShownBox& b : m_Boxes.Shown()) v.push_back(b.strText);
    return v;
  }
  // The editor is still there with its edit: nothing ended it, nothing saved the stage.
  void ExpectEditorGoesOnWithTheEdit() {
    EXPECT_TRUE(IsWindow(m_hFrame));
    EXPECT_TRUE(IsWindowVisible(m_hStage));
    EXPECT_EQ(1, StageEditState.m_bStageChanged);
    EXPECT_EQ(DEMO, StageEditState.m_strStagePath);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  }
  // The system's end of the session: every window is asked, then told whether the end comes.
  void EndSession() {
    const LRESULT nFrame = SendMessageA(m_hFrame, WM_QUERYENDSESSION, 0, 0);
    const LRESULT nStage = IsWindow(m_hStage) ? SendMessageA(m_hStage, WM_QUERYENDSESSION, 0, 0) : TRUE;
    const WPARAM bEnds = nFrame && nStage;
    for (HWND h : {m_hFrame, m_hStage})
      if (IsWindow(h)) SendMessageA(h, WM_ENDSESSION, bEnds, 0);
  }

  HWND m_hFrame = nullptr;
  HWND m_hStage = nullptr;
};

// What the other thread does while the main thread waits on the worker: the ending, then the
// worker may end.
struct cEndingDuringWait {
  std::function<void()> fnEnd;
  HANDLE hTried;
};

DWORD WINAPI TryEnding(void* p) {
  cEndingDuringWait& e = *static_cast<cEndingDuringWait*>(p);
  e.fnEnd();
  SetEvent(e.hTried);
  return 0;
}

unsigned __stdcall WaitForTheEnding(void* p) {
  WaitForSingleObject(static_cast<cEndingDuringWait*>(p)->hTried, 30000);
  return 0;
}

// While a stage is read (the main thread waits on the worker that resets and fills the stage),
// an ending that the system or another program sends is refused without a question: a yes would
// write the half-read stage over the old stage's file.
TEST_F(EditorWaitsTest, AnEndingWhileTheMainThreadWaitsOnAWorkerIsRefusedWithoutAQuestion) {
  ChangeStage();
  const std::vector<unsigned char> vOld = ReadFileBytes(DEMO);
  ASSERT_FALSE(vOld.empty());
  struct {
    const char* pszName;
    std::function<void()> fnEnd;
  } const aCases[] = {
      {"the end of the session", [&] { EndSession(); }},
      {"closing the frame", [&] { SendMessageA(m_hFrame, WM_CLOSE, 0, 0); }},
      {"closing the stage window", [&] { SendMessageA(m_hStage, WM_CLOSE, 0, 0); }},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    m_Boxes.Clear();
    cEndingDuringWait e{c.fnEnd, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    // The ending is sent from another thread; the main thread takes it in only inside the wait.
    HANDLE hEnding = CreateThread(nullptr, 0, TryEnding, &e, 0, nullptr);
    ASSERT_TRUE(hEnding);
    cThread worker;
    EXPECT_EQ(1, worker.RunAndWait(WaitForTheEnding, &e));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hEnding, 10000));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(e.hTried, 0)) << "the worker ended before the ending was tried";
    CloseHandle(hEnding);
    CloseHandle(e.hTried);
    EXPECT_EQ(std::vector<std::string>{}, TextsShown());
    EXPECT_EQ(vOld, ReadFileBytes(DEMO));
    ExpectEditorGoesOnWithTheEdit();
  }
  // Once the wait is over, an ending asks as ever.
  m_Boxes.Clear();
  m_Boxes.Answer(IDNO);
  SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
  EXPECT_EQ(std::vector<std::string>{"終了しますか？\n"}, TextsShown());
}

// The open dialog of Ctrl+O (after the stage's question answered no) browsed to another project's
// folder, which the system's dialog makes the process's current folder: an ending that comes
// then touches no file of that project and loses no edit of this one.
TEST_F(EditorWaitsTest, AnEndingDuringTheOpenDialogTouchesNoFileOfTheProjectItShows) {
  cTempDir other;
  ASSERT_TRUE(MakeSampleProject(other.Path(), true));
  const std::map<std::string, std::vector<unsigned char>> mOther = FilesUnder(other.Path());
  ASSERT_EQ(1u, mOther.count(DEMO));
  const std::vector<unsigned char> vOwn = ReadFileBytes(DEMO);
  struct {
    const char* pszName;
    int nAnswer;  // every question of the ending, should one be asked
    std::function<void()> fnEnd;
  } const aCases[] = {
      {"closing the frame, yes", IDYES, [&] { SendMessageA(m_hFrame, WM_CLOSE, 0, 0); }},
      {"closing the stage window, yes", IDYES, [&] { SendMessageA(m_hStage, WM_CLOSE, 0, 0); }},
      {"the end of the session, yes", IDYES, [&] { EndSession(); }},
      {"the end of the session, no", IDNO, [&] { EndSession(); }},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    ChangeStage();
    m_Boxes.Clear();
    m_Boxes.ClearAnswers();
    m_Boxes.Answer(IDNO);
    for (int i = 0; i < 4; ++i) m_Boxes.Answer(c.nAnswer);
    {
      cDuringNextFileDlg during(c.fnEnd, other.Path());
      SendMessageA(m_hStage, WM_COMMAND, ID_STAGE_OPEN, 0);
      EXPECT_EQ(1, during.Asked());
    }
    EXPECT_EQ(std::vector<std::string>{STAGE_QUESTION}, TextsShown());
    EXPECT_TRUE(mOther == FilesUnder(other.Path())) << "a file of the other project changed";
    EXPECT_EQ(vOwn, ReadFileBytes(DEMO));
    ExpectEditorGoesOnWithTheEdit();
  }
}

// While a command's file dialog is open, no other window of the editor takes input, as with its
// boxes: the author's real click on a palette behind it selects nothing. Afterwards every window
// takes input again and the keys are where they were.
TEST_F(EditorWaitsTest, NoOtherWindowTakesInputWhileACommandsFileDialogIsOpen) {
  const int32_t nLayer = StageEditState.m_nLayer;
  cPaletteWnd* p = cPaletteWnd::Instance(cPaletteWnd::PALETTE_STAGE, nLayer);
  ASSERT_TRUE(p && IsWindowVisible(p->m_hWnd));
  ASSERT_LT(1, p->GetEntryCount());
  POINT pt = {cPaletteWnd::CELL + 16, 16};
  ClientToScreen(p->m_ViewCtrl.m_hWnd, &pt);
  ASSERT_EQ(p->m_hWnd, GetAncestor(WindowFromPoint(pt), GA_ROOT)) << "the entry is covered";
  struct {
    const char* pszName;
    std::function<void()> fnCommand;
  } const aCases[] = {
      {"Ctrl+S on a stage never saved",
       [&] {
         StageEditState.m_strStagePath.clear();
         SendMessageA(m_hStage, WM_COMMAND, ID_STAGE_SAVE, 0);
       }},
      {"Ctrl+O",
       [&] {
         m_Boxes.Answer(IDNO);
         SendMessageA(m_hStage, WM_COMMAND, ID_STAGE_OPEN, 0);
       }},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    ChangeStage();
    m_Boxes.ClearAnswers();
    StageEditState.m_nBrushPalette = cPaletteWnd::PALETTE_COMMON;
    StageEditState.m_nBrushEntry = 0;
    ASSERT_TRUE(Activate(m_hStage));
    SetFocus(m_hStage);
    const HWND hFocus = GetFocus();
    std::vector<HWND> vOthers = VisibleWindows();
    vOthers.erase(std::remove(vOthers.begin(), vOthers.end(), m_hStage), vOthers.end());
    ASSERT_FALSE(vOthers.empty());
    {
      cDuringNextFileDlg during([&] {
        for (HWND h : vOthers) EXPECT_FALSE(IsWindowEnabled(h)) << "a window takes input";
        EXPECT_TRUE(ClickAndTakeIn(pt));
      });
      c.fnCommand();
      EXPECT_EQ(1, during.Asked());
    }
    EXPECT_EQ(cPaletteWnd::PALETTE_COMMON, StageEditState.m_nBrushPalette) << "the click selected an entry";
    EXPECT_EQ(0, StageEditState.m_nBrushEntry);
    for (HWND h : vOthers) EXPECT_TRUE(IsWindowEnabled(h));
    EXPECT_EQ(m_hStage, GetActiveWindow());
    EXPECT_EQ(hFocus, GetFocus());
    StageEditState.m_strStagePath = DEMO;
  }
}

// The editor's own work in a window procedure runs in the project's folder whatever folder a file
// dialog shows meanwhile, and the dialog's folder is there again when the procedure returns.
TEST(ProjectFolderAnchor, AWindowProcedureRunsInTheProjectsFolder) {
  const std::string strOld = CurrentFolder();
  cTempDir project, elsewhere;
  // Each folder as the system names it once it is the current one.
  auto Named = [](const std::string& strPath) {
    EXPECT_TRUE(SetCurrentDirectoryA(strPath.c_str()));
    return CurrentFolder();
  };
  const std::string strProject = Named(project.Path()), strElsewhere = Named(elsewhere.Path());
  struct {
    const char* pszName;
    std::string strProject;  // empty: no project folder set
    std::string strCurrent;
    std::string strInside;
  } const aCases[] = {
      {"a dialog shows another folder", strProject, strElsewhere, strProject},
      {"the current folder is the project's", strProject, strProject, strProject},
      {"no project folder yet", "", strElsewhere, strElsewhere},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    SetProjectFolder(c.strProject.empty() ? nullptr : c.strProject.c_str());
    ASSERT_TRUE(SetCurrentDirectoryA(c.strCurrent.c_str()));
    std::string strInside;
    ProcBarrier([&] {
      strInside = CurrentFolder();
      return LRESULT(0);
    });
    EXPECT_EQ(c.strInside, strInside);
    EXPECT_EQ(c.strCurrent, CurrentFolder());
  }
  SetProjectFolder(nullptr);
  SetCurrentDirectoryA(strOld.c_str());
}

}  // namespace
