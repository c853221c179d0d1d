// The stage the editing benchmarks work on, the tool host that takes undo steps as the stage
// window does, a fill click as the view hands it to the tools, and the mixed commands of their brushes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "model/CommandKindTable.h"
#include "model/Palette.h"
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

// Command n of a list of mixed commands, as an author's flows mix them: waits, moves, turns, jumps,
// messages, status changes and sounds for a character (bItem false), and the kinds of an item's
// own numbering for an item.
inline cEdCommand MixedCommand(int n, bool bItem) {
  static const int8_t CHARA_KINDS[] = {1, 2, 9, 10, 19, 22, 35};
  static const int8_t ITEM_KINDS[] = {3, 4, 7, 11, 20};
  cEdCommand c;
  c.m_bItem = bItem ? 1 : 0;
  c.m_nKind = bItem ? ITEM_KINDS[n % 5] : CHARA_KINDS[n % 7];
  c.m_nTime = static_cast<int16_t>(5 + n % 20);
  const cCmdKindInfo* pInfo = FindCmdKindInfo(c.m_bItem, c.m_nKind);
  for (int32_t k = 0; pInfo && k < pInfo->m_nParamCount; ++k) c.m_vParam.push_back((n + k) % 3);
  if (c.m_nKind == (bItem ? 4 : 19)) c.m_strText = "こんにちは " + std::to_string(n);
  if (!bItem && c.m_nKind == 2) {
    CreateShared(c.m_pMove);
    c.m_pMove->m_nSpeed = static_cast<int16_t>(2 + n % 5);
  }
  return c;
}

// A flow of nCommands mixed commands.
inline cEdFlow MixedFlow(int nCommands, int nFirst = 0) {
  cEdFlow f;
  for (int i = 0; i < nCommands; ++i) f.m_vCommand.push_back(MixedCommand(nFirst + i, false));
  return f;
}

// Writes the stage that fnMake makes to pszPath, the file the benchmark's children open, and gives
// its full path; false, having said so, when it cannot be written.
template <class F>
inline bool WriteStageFile(F fnMake, const char* pszPath, std::string& strFull) {
  std::unique_ptr<cEdStage> pSt(new cEdStage);
  fnMake(*pSt);
  if (!pSt->Save(pszPath)) {
    printf("the stage file could not be written\n");
    return false;
  }
  char szFull[MAX_PATH];
  GetFullPathNameA(pszPath, MAX_PATH, szFull, nullptr);
  strFull = szFull;
  return true;
}

// The common palette's first enemy, or a record of its own when there is none: the brush the
// benchmarks give an author's flows.
inline cEdChara CommonEnemy() {
  cEdChara c;
  for (size_t i = 1; i < CommonPalette.m_vChara.size() && c.m_nGraphic == 0; ++i)
    if (CommonPalette.m_vChara[i].m_nGraphic != 0 && CommonPalette.m_vChara[i].m_nControl == 1) c = CommonPalette.m_vChara[i];
  if (c.m_nGraphic == 0) {
    c.m_nGraphic = 9;
    c.m_nControl = 1;
  }
  return c;
}
