// The stage the editing benchmarks work on, and the tool host that takes undo steps as the stage
// window does.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/Stage.h"
#include "model/StageEditState.h"
#include "stage/Tools.h"

class cBenchToolHost : public cToolHost {
 public:
  void PushUndo(int32_t nMask) override {
    StageEditState.PushSnapshot(nMask, StageEditState.m_Undo, Stage.m_vBlockGrid, Stage.m_vCharaGrid,
                                Stage.m_vItemGrid);
    StageEditState.m_Redo.m_nCount = 0;
  }
  void EditCell() override {}
};

// nSize x nSize cells with a tenth of the cells of every layer placed, spread over the stage (the
// cells left empty hang together: a fill from any of them covers them all), and the undo depth.
inline void MakeTenthPlacedStage(cEdStage& stage, int32_t nSize, int32_t nDepth) {
  stage.Reset();
  stage.SetSize(nSize, nSize, 0, 0);
  stage.m_nUndoDepth = nDepth;
  for (int32_t y = 0; y < nSize; ++y)
    for (int32_t x = 0; x < nSize; ++x) {
      const int32_t n = x + y * nSize;
      if (n % 10 != 3) continue;
      const int32_t i = stage.CellIndex(x, y);
      stage.m_vBlockGrid.Unwatched(i).m_nGraphic = static_cast<int16_t>(1 + n % 7);
      stage.m_vCharaGrid.Unwatched(i).m_nGraphic = static_cast<int16_t>(1 + n % 5);
      stage.m_vCharaGrid.Unwatched(i).m_nControl = 1;
      stage.m_vItemGrid.Unwatched(i).m_nGraphic = static_cast<int16_t>(1 + n % 3);
    }
}

// A click of the fill tool on cell (x, y) of the current layer with the current brush, as the view
// hands it to the tools, its undo step taken.
inline void FillClickAt(int32_t x, int32_t y) {
  cBenchToolHost host;
  StageEditState.SetTool(3);
  for (UINT uMsg : {static_cast<UINT>(WM_LBUTTONDOWN), static_cast<UINT>(WM_LBUTTONUP)}) {
    cToolContext ctx{Stage, StageEditState, host, x, y, false, uMsg != WM_LBUTTONUP};
    RouteViewMouse(ctx, uMsg);
  }
}
