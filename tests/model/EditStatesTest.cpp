// The editing states and global objects as start-up, the frame's rebuild and the project load
// find and leave them.
#include <gtest/gtest.h>

#include <cstring>

#include "model/Globals.h"
#include "model/StageEditState.h"
#include "model/WorldMapEditState.h"
#include "stage/StageServices.h"

namespace {

// The marks are given mixed values, two at 1 and one at 0, so the test would notice a rebuild that
// sets them all as well as one that clears them all.
TEST(EditStates, RebuildKeepsTheStagePathOpenFlagAndChangedMarksAndClearsEverythingElse) {
  cStageEditState& s = StageEditState;
  s.m_strStagePath = "data\\stg4\\a.stg4_778";
  s.m_bStageOpen = 1;
  s.m_bStageChanged = s.m_bWorldMapChanged = 1;
  s.m_bPaletteChanged = 0;
  s.m_nLayer = s.m_nPendingLayer = 2;
  s.m_nTool = s.m_nToolGroup = 3;
  s.m_nBrushWidth = 4;
  s.m_nSelStartX = 7;
  s.m_vBrushBlock.resize(6);
  s.m_aLayerSel[1].m_nWidth = 5;
  ResetStageEditKeepingStage();
  EXPECT_EQ("data\\stg4\\a.stg4_778", s.m_strStagePath);
  EXPECT_EQ(1, s.m_bStageOpen);
  EXPECT_TRUE(StagePathSet());
  // Nothing was written or read back: each mark stays as it was.
  EXPECT_EQ(1, s.m_bStageChanged);
  EXPECT_EQ(0, s.m_bPaletteChanged);
  EXPECT_EQ(1, s.m_bWorldMapChanged);
  // One sum covers four fields: a 2 or 3 left over from the set-up would make it non-zero.
  EXPECT_EQ(0, s.m_nLayer + s.m_nPendingLayer + s.m_nTool + s.m_nToolGroup);
  EXPECT_EQ(1, s.m_nBrushWidth);
  EXPECT_EQ(-1, s.m_nSelStartX);
  // The block goes from six cells to a single one with graphic 0, which fits the brush width of 1.
  EXPECT_EQ(1u, s.m_vBrushBlock.size());
  EXPECT_EQ(0, s.m_vBrushBlock[0].m_nGraphic);
  EXPECT_EQ(5, s.m_aLayerSel[1].m_nWidth);  // saved selections outlive a reset

  // The full reset also drops the path and the open flag, the two things the rebuild had to keep.
  s.Reset();
  EXPECT_TRUE(s.m_strStagePath.empty());
  EXPECT_EQ(0, s.m_bStageOpen);
  EXPECT_FALSE(StagePathSet());
}

TEST(EditStates, CursorStateResetsToOneZeroedCurrentRecord) {
  // m_pCur points into m_vCell, so resizing the vector can leave it dangling. It starts here on
  // the third record, which no longer exists once one is left; the reset has to point it at the
  // first again.
  MouseState.m_vCell.resize(3);
  MouseState.m_vCell[0].m_nX = 9;
  MouseState.m_pCur = &MouseState.m_vCell[2];
  MouseState.m_nCount = 4;
  ResetMouseState();
  ASSERT_EQ(1u, MouseState.m_vCell.size());
  EXPECT_EQ(&MouseState.m_vCell[0], MouseState.m_pCur);
  EXPECT_EQ(0, MouseState.m_pCur->m_nX + MouseState.m_pCur->m_nY + MouseState.m_pCur->m_nViewX +
                   MouseState.m_pCur->m_nViewY);
  EXPECT_EQ(0, MouseState.m_nCount);
}

TEST(EditStates, WorldMapResetPreparesEventModeOnTheFirstTemplateOnlyWhenThereIsOne) {
  cWorldMapEditState& st = WorldMapEditState;
  // WorldMap is global, so its templates are copied here and put back at the end for the tests
  // that follow.
  cChkVector<cEdWmEvent> vKeep = WorldMap.m_vTemplates;
  WorldMap.m_vTemplates[0].m_strName = "first";
  st.m_UndoGrids.emplace_back();
  st.m_UndoEvents.emplace_back();
  st.m_nAnchorX = 5;
  st.m_nPaletteMode = 1;
  st.Reset();
  EXPECT_EQ(0, st.m_nPaletteMode);
  EXPECT_EQ(0, st.m_nSelected);
  EXPECT_EQ(-1, st.m_nAnchorX);
  EXPECT_EQ(1, st.m_nBrushW);
  EXPECT_FALSE(st.CanUndo());
  // A reference, not a copy: the checks after the second Reset read the same slot again.
  const cWmPaletteSel& ev = st.m_Slots[1];
  EXPECT_EQ(0, ev.m_nSelected);
  EXPECT_EQ(1, ev.m_nBrushW);
  EXPECT_EQ("first", st.m_SelTemplate.m_strName);

  // With no template to choose, selection and list cursor become -1 and the brush 0 by 0, not 0
  // and a width of 1.
  WorldMap.m_vTemplates.clear();
  st.Reset();
  EXPECT_EQ(-1, ev.m_nSelected);
  EXPECT_EQ(-1, ev.m_nListCursor);
  EXPECT_EQ(0, ev.m_nBrushW);
  EXPECT_EQ(0, ev.m_nBrushH);
  WorldMap.m_vTemplates = vKeep;
  // Runs after the templates are back, so that the state is prepared from the restored list.
  st.Reset();
}

TEST(EditStates, ChipSheetRequestsMaskMirrorAndEmptyPickerSheets) {
  // The checks below index up to slot 32, so both tables must hold 33 entries before any is read.
  ASSERT_EQ(33u, ChipBitmaps.size());
  ASSERT_EQ(33u, ChipBmpRequests.size());
  // Slots 2 and 3 use one bitmap, plain and with a mirror width of 32; slots 20 and 21 do the same
  // with 16.
  struct cCase {
    int nSlot;
    const char* pszPath;
    int bMask, nMirrorW;
  } const aCases[] = {
      {1, "bmp\\Block.bmp", 0, 0},        {2, "bmp\\Character1.bmp", 1, 0},
      {3, "bmp\\Character1.bmp", 1, 32},  {17, "bmp\\Character8.bmp", 1, 32},
      {18, "bmp\\Item.bmp", 1, 0},        {19, "bmp\\Item_Mini.bmp", 1, 0},
      {20, "bmp\\Shot.bmp", 1, 0},        {21, "bmp\\Shot.bmp", 1, 16},
      {22, "bmp\\Mark.bmp", 1, 0},        {24, "bmp\\WorldMapChip.bmp", 1, 0},
      {25, "bmp\\WorldEvent.bmp", 1, 0},  {26, "bmp\\Symbol.bmp", 1, 0},
      {27, "bmp\\Accessory.bmp", 1, 0},
  };
  for (const cCase& c : aCases) {
    const cBmpLoadRequest& r = ChipBmpRequests[c.nSlot];
    EXPECT_STREQ(c.pszPath, r.szPath) << c.nSlot;
    EXPECT_EQ(c.bMask, r.bMask) << c.nSlot;
    EXPECT_EQ(c.nMirrorW, r.nMirrorW) << c.nSlot;
    EXPECT_EQ(0, r.nMirrorH) << c.nSlot;
  }
  // These five slots share one path string and carry their own depth and size, 8 bits and 256 by
  // 480.
  for (int nSlot = 28; nSlot <= 32; ++nSlot) {
    const cBmpLoadRequest& r = ChipBmpRequests[nSlot];
    EXPECT_STREQ("E", r.szPath);
    EXPECT_EQ(8, r.nBits);
    EXPECT_EQ(1, r.bMask);
    EXPECT_EQ(256, r.nWidth);
    EXPECT_EQ(480, r.nHeight);
  }
}

}  // namespace
