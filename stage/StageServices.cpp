#include "stage/StageServices.h"

#include <string>
#include <utility>

#include "model/Globals.h"
#include "model/Stage.h"
#include "model/StageEditState.h"
#include "stage/TestPlay.h"

bool StagePathSet() { return !StageEditState.m_strStagePath.empty(); }

void AllocUndoForStage() {
  StageEditState.AllocUndo(Stage.m_nUndoDepth, Stage.m_nPitch, Stage.m_nHeight);
}

bool TestPlayOn() { return g_bTestPlayLaunching != 0; }

HANDLE TestPlayGame() { return g_hTestPlayGame; }

void ClearTestPlayGuard() {
  g_bTestPlayLaunching = 0;
  if (g_hTestPlayGame) CloseHandle(g_hTestPlayGame);
  g_hTestPlayGame = nullptr;
}

void ResetStageEditKeepingStage() {
  cStageEditState& st = StageEditState;
  std::string strPath = std::move(st.m_strStagePath);
  const int32_t bOpen = st.m_bStageOpen;
  // The rebuild replaces no data: what was changed and not written stays marked, or the next
  // closing would not ask for it (the command that replaced the stage set the stage's mark).
  const int32_t bStageChanged = st.m_bStageChanged;
  const int32_t bPaletteChanged = st.m_bPaletteChanged;
  const int32_t bWorldMapChanged = st.m_bWorldMapChanged;
  st.Reset();
  st.m_strStagePath = std::move(strPath);
  st.m_bStageOpen = bOpen;
  st.m_bStageChanged = bStageChanged;
  st.m_bPaletteChanged = bPaletteChanged;
  st.m_bWorldMapChanged = bWorldMapChanged;
}

void ResetMouseState() { MouseState.Reset(); }

void StopStageLoadThread() { StageLoadThread.Stop(); }
