// Test play: the game program started on the stage being edited (saved first) or on the whole
// game, guarded against a second start until the game reports back.
#include "stage/TestPlay.h"

#include <mmsystem.h>
#include <shellapi.h>

#include "app/AppGlobals.h"
#include "app/GameFinder.h"
#include "app/MsgBox.h"
#include "model/Database.h"
#include "model/Palette.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "model/StageEditState.h"
#include "stage/FrameWnd.h"
#include "stage/StageWnd.h"

DWORD g_dwTestPlayLaunchTime = 0;
HANDLE g_hTestPlayGame = nullptr;

namespace {

// The checks and saves before a stage test play; false (after its message) when it cannot go on.
bool PrepareStage(cStageWnd& wnd) {
  cStageEditState& st = StageEditState;
  if (st.m_strStagePath.empty()) {
    ErrorBoxText("ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！");
    return false;
  }
  if (!Stage.HasPlayer()) {
    MsgBox(wnd.m_hWnd, "プレイヤーが配置されていません！", "エラー", MB_OK);
    return false;
  }
  if (!wnd.SaveStage(0)) {
    ErrorBoxText("ステージファイルのパスが無効です！\n1度ステージを保存する必要があります！");
    return false;
  }
  // The game would play the palette as it was on disk: a palette that failed to save stops here.
  if (!wnd.SaveCommonPalette()) return false;
  st.m_bStageChanged = 0;
  wnd.EmptyUndo();
  return true;
}

// Starts the game program and keeps its process: a game that crashes or is ended never reports
// back, and its end must then end the test play.
bool StartGame(const char* pszGame, const char* pszParams) {
  SHELLEXECUTEINFOA sei = {};
  sei.cbSize = sizeof sei;
  sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  sei.hwnd = g_hMainWnd;
  sei.lpVerb = "open";
  sei.lpFile = pszGame;
  sei.lpParameters = pszParams;
  sei.nShow = SW_SHOW;
  if (!ShellExecuteExA(&sei) || reinterpret_cast<INT_PTR>(sei.hInstApp) <= 32) return false;
  g_hTestPlayGame = sei.hProcess;
  return true;
}

}  // namespace

void cStageWnd::TestPlay(int32_t bWholeGame) {
  char szGame[MAX_PATH] = "";
  if (!FindGameProgram(szGame, PrjOption.m_bAutoGamePath, PrjOption.m_strGamePath.c_str())) {
    ErrorBoxText("ゲームプログラムが見つかりません！");
    return;
  }
  const DWORD dwNow = timeGetTime();
  if (g_bTestPlayLaunching) {
    if (dwNow - g_dwTestPlayLaunchTime >= TESTPLAY_REPEAT_MS)
      ErrorBoxText("二重起動はできません！\n二重起動でないのにこのエラーが出る場合はエディタープログラムとゲームプログラムのバージョンが合っていない可能性があります。");
    return;
  }
  g_dwTestPlayLaunchTime = dwNow;
  g_bTestPlayLaunching = 1;
  // The game reads the database files as they are on disk: a save of them left half-way (a file
  // that could not be replaced) is completed first, and while it cannot be the game is not
  // started on a mix of old and new lists. Checked before the stage is saved and the undo
  // history dropped, which a test play that does not start must not cost.
  if (!Database.MakeWholeForTestPlay()) {
    g_bTestPlayLaunching = 0;
    return;
  }
  if (StageEditState.m_bStageOpen && !PrepareStage(*this)) {
    g_bTestPlayLaunching = 0;
    return;
  }
  if (!StartGame(szGame, bWholeGame ? nullptr : StageEditState.m_strStagePath.c_str())) {
    g_bTestPlayLaunching = 0;
    ErrorBoxOwned(g_hMainWnd, "ゲームプログラムが呼び出せません！");
  } else {
    FrameWnd.WatchGame(g_hTestPlayGame);
  }
  g_bAppActive = 0;
}
