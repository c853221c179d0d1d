// The undo store keeps only the cells an edit changes; it must give back exactly what whole-layer
// copies of the grids would. Each case runs a tool, edits again, undoes and redoes, and after every
// step compares the stage cell by cell with a model that keeps full copies of the three layers.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "model/Stage.h"
#include "model/StageEditState.h"
#include "stage/Tools.h"
#include "support/TestSupport.h"

namespace {

// Drives the editing tools with made-up mouse and key messages and checks the undo store against a
// simpler model. A tool asks its host for an undo step before it writes, and cBothHost passes that
// request to both the store and cFullCopyModel. The fixture then undoes or redoes on both sides,
// the model first, and compares grids and step counts. Everything works on the globals Stage and
// StageEditState, so each case needs a fresh SetUp. The figure returned here, 2^40 bytes, keeps
// the undo depth from being cut for lack of memory.
uint64_t PlentyOfMemory() { return uint64_t(1) << 40; }

// Whole-layer snapshots with the restore rule of the store: a cell that held an element comes back
// whole, a cell that was empty only has its graphic number cleared.
struct cFullCopy {
  // The layers this step gives back. The copies below hold all three layers whatever the mask; it
  // is applied only in Step().
  int32_t nMask;
  cChkVector<cEdBlock> vBlock;
  cChkVector<cEdChara> vChara;
  cChkVector<cEdItem> vItem;
};

// Both stacks have their newest step at the front. Undo() and Redo() never write to the stage:
// they leave the result they expect in the three public vectors, which ExpectSame() reads.
class cFullCopyModel {
 public:
  explicit cFullCopyModel(int32_t nDepth) : m_nDepth(nDepth) {}
  // Copies the stage as it is now, so it must run before the edit. bRedo picks the stack that
  // receives the copy.
  void Push(int32_t nMask, bool bRedo = false) {
    std::deque<cFullCopy>& s = bRedo ? m_Redo : m_Undo;
    s.push_front(cFullCopy{nMask, Stage.m_vBlockGrid.ToVector(), Stage.m_vCharaGrid.ToVector(), Stage.m_vItemGrid.ToVector()});
    // The oldest step is at the back. At depth 3 a fourth push leaves the newest three.
    if (static_cast<int32_t>(s.size()) > m_nDepth) s.pop_back();
  }
  void Undo() { Step(m_Undo, true); }
  void Redo() { Step(m_Redo, false); }
  void ClearRedo() { m_Redo.clear(); }
  void Clear() {
    m_Undo.clear();
    m_Redo.clear();
  }
  std::deque<cFullCopy> m_Undo, m_Redo;

  // The stage as the model says it should be.
  cChkVector<cEdBlock> m_vBlock;
  cChkVector<cEdChara> m_vChara;
  cChkVector<cEdItem> m_vItem;

 private:
  template <class T, class G>
  static void Restore(G& grid, const cChkVector<T>& snap) {
    // Goes by width, not pitch. With 20 columns in a pitch of 32, the 12 spare cells of a row keep
    // what the grid already held.
    for (int32_t y = 0; y < Stage.m_nHeight; ++y)
      for (int32_t x = 0; x < Stage.m_nWidth; ++x) {
        const int32_t i = Stage.CellIndex(x, y);
        // If an edit turns graphic 0, offset 9 into graphic 21, offset 2, undoing it gives graphic
        // 0 with offset 2, not 9.
        if (snap[i].m_nGraphic != 0)
          grid.data()[i] = snap[i];
        else
          grid.data()[i].m_nGraphic = 0;
      }
  }
  void Step(std::deque<cFullCopy>& from, bool bUndo) {
    // With no step left the expected grids stay as they were, so the store must change nothing
    // either.
    if (from.empty()) return;
    cFullCopy top = from.front();
    from.pop_front();
    // Saves the present stage on the opposite stack under the same mask, so the step can be
    // reversed. Undo passes true and fills the redo stack; redo passes false and fills the undo
    // stack, leaving the remaining redo steps alone.
    Push(top.nMask, bUndo);
    // Starts from the present stage, so layers outside the mask are expected to stay as they are.
    m_vBlock = Stage.m_vBlockGrid.ToVector(), m_vChara = Stage.m_vCharaGrid.ToVector(), m_vItem = Stage.m_vItemGrid.ToVector();
    if (top.nMask & UNDO_BLOCK) Restore(m_vBlock, top.vBlock);
    if (top.nMask & UNDO_CHARA) Restore(m_vChara, top.vChara);
    if (top.nMask & UNDO_ITEM) Restore(m_vItem, top.vItem);
  }
  int32_t m_nDepth;
};

class cBothHost : public cToolHost {
 public:
  explicit cBothHost(cFullCopyModel& model) : m_Model(model) {}
  void PushUndo(int32_t nMask) override {
    // Both snapshots are taken before the tool writes, so store and model start from the same
    // grids. A new edit then empties both redo stacks.
    StageEditState.PushSnapshot(nMask, StageEditState.m_Undo, Stage.m_vBlockGrid, Stage.m_vCharaGrid,
                                Stage.m_vItemGrid);
    StageEditState.m_Redo.m_nCount = 0;
    m_Model.Push(nMask);
    m_Model.ClearRedo();
  }
  void EditCell() override {}
  cFullCopyModel& m_Model;
};

// A record with a graphic number and one more field that tells it apart.
void Mark(cEdBlock& r, int16_t n) { r.m_nFrame = n; }
void Mark(cEdChara& r, int16_t n) { r.m_nOffsetX = n; }
void Mark(cEdItem& r, int16_t n) { r.m_nOffsetX = n; }
template <class T>
T Rec(int16_t nGraphic, int16_t nMark) {
  T r;
  r.m_nGraphic = nGraphic;
  Mark(r, nMark);
  return r;
}

// The members are public because the case lambdas reach them through an UndoStepsTest&. A test
// body is a class derived from the fixture and could not use protected members through a base
// reference.
class UndoStepsTest : public ::testing::Test {
 public:
  static constexpr int32_t DEPTH = 3;
  void SetUp() override {
    // Must come before AllocUndo(), which may lower the depth when free memory is short.
    m_pfnOld = SetFreeMemFn(PlentyOfMemory);
    Stage.Reset();  // 20 x 15
    Stage.m_nUndoDepth = DEPTH;
    StageEditState.Reset();
    StageEditState.AllocUndo(DEPTH, Stage.m_nPitch, Stage.m_nHeight);
    m_Model.Clear();
    // Something on every layer, and an emptied cell that still holds its other fields.
    for (int32_t y = 0; y < Stage.m_nHeight; y += 3)
      for (int32_t x = (y / 3) % 2; x < Stage.m_nWidth; x += 2) {
        const int32_t i = Stage.CellIndex(x, y);
        // Graphics run from 1 to 3: in row 0, x = 0, 2, 4 get 1, 3, 2. Items need an odd x, so
        // they appear only in rows 3 and 9.
        Stage.m_vBlockGrid.Unwatched(i) = Rec<cEdBlock>(static_cast<int16_t>(1 + x % 3), 7);
        if (x % 4 == 1) Stage.m_vItemGrid.Unwatched(i) = Rec<cEdItem>(3, 2);
      }
    cEdChara enemy = Rec<cEdChara>(5, 1);
    enemy.m_nControl = 1;
    Stage.m_vCharaGrid.Unwatched(Stage.CellIndex(6, 4)) = enemy;
    // Graphic 0 with offset 9 is the emptied cell. It lies beside the enemy, where the character
    // cases draw, fill and turn.
    Stage.m_vCharaGrid.Unwatched(Stage.CellIndex(7, 4)) = Rec<cEdChara>(0, 9);
    Brush(2, 1);
  }
  void TearDown() override {
    StageEditState.ClearUndo();
    StageEditState.Reset();
    Stage.Reset();
    SetFreeMemFn(m_pfnOld);
  }
  // A brush of W x H cells on every layer, numbered from n.
  void Brush(int32_t nW, int32_t nH, int16_t n = 11) {
    cStageEditState& st = StageEditState;
    st.m_nBrushWidth = nW;
    st.m_nBrushHeight = nH;
    st.m_vBrushBlock.clear(), st.m_vBrushChara.clear(), st.m_vBrushItem.clear();
    // Brush(2, 2, 21) makes graphics 21 to 24 on each layer. The marks 1, 2 and 3 tell the layers'
    // records apart.
    for (int32_t i = 0; i < nW * nH; ++i) {
      st.m_vBrushBlock.push_back(Rec<cEdBlock>(static_cast<int16_t>(n + i), 1));
      cEdChara c = Rec<cEdChara>(static_cast<int16_t>(n + i), 2);
      c.m_nControl = 1;
      st.m_vBrushChara.push_back(c);
      st.m_vBrushItem.push_back(Rec<cEdItem>(static_cast<int16_t>(n + i), 3));
    }
  }
  cToolContext Context(int32_t x, int32_t y, bool bShift, bool bLHeld) {
    return cToolContext{Stage, StageEditState, m_Host, x, y, bShift, bLHeld};
  }
  void Mouse(UINT uMsg, int32_t x, int32_t y, bool bShift, bool bLHeld = true) {
    cToolContext ctx = Context(x, y, bShift, bLHeld);
    RouteViewMouse(ctx, uMsg);
  }
  // One press, one move straight to the end cell and one release, the last with the left button no
  // longer held.
  void Drag(int32_t nTool, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool bShift) {
    StageEditState.SetTool(nTool);
    Mouse(WM_LBUTTONDOWN, x0, y0, bShift);
    Mouse(WM_MOUSEMOVE, x1, y1, bShift);
    Mouse(WM_LBUTTONUP, x1, y1, bShift, false);
  }
  // The key arrives while the right button is still down, between the move that sets the far
  // corner and the release.
  void AreaKey(WPARAM wKey, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool bShift) {
    Mouse(WM_RBUTTONDOWN, x0, y0, bShift, false);
    Mouse(WM_MOUSEMOVE, x1, y1, bShift, false);
    cToolContext ctx = Context(x1, y1, bShift, false);
    cAreaSelect::OnKey(ctx, wKey);
    Mouse(WM_RBUTTONUP, x1, y1, bShift, false);
  }
  // The model works out its expected grids from the stage as it is before the store's step.
  void Undo() {
    // If the store went first, the model would save the already undone stage as its redo copy.
    m_Model.Undo();
    StageEditState.Undo(Stage.m_vBlockGrid, Stage.m_vCharaGrid, Stage.m_vItemGrid);
  }
  void Redo() {
    m_Model.Redo();
    StageEditState.Redo(Stage.m_vBlockGrid, Stage.m_vCharaGrid, Stage.m_vItemGrid);
  }
  // Copies the stage into the model as the expected state after an edit.
  void Edited() {
    // Straight after this call ExpectSame() can fail only on the step counts; the grids are put to
    // the test by the undo and redo that follow.
    m_Model.m_vBlock = Stage.m_vBlockGrid.ToVector();
    m_Model.m_vChara = Stage.m_vCharaGrid.ToVector();
    m_Model.m_vItem = Stage.m_vItemGrid.ToVector();
  }
  template <class T, class G>
  static int32_t Diffs(const G& grid, const cChkVector<T>& want) {
    int32_t n = 0;
    // Runs over the whole vector, spare cells beyond the stage's width included, so a stray write
    // there counts as well.
    for (size_t i = 0; i < want.size(); ++i) n += !(grid.Get(static_cast<int>(i)) == want[static_cast<int>(i)]);
    return n;
  }
  void ExpectSame(const std::string& strWhere) {
    EXPECT_EQ(0, Diffs(Stage.m_vBlockGrid, m_Model.m_vBlock)) << strWhere << " blocks";
    EXPECT_EQ(0, Diffs(Stage.m_vCharaGrid, m_Model.m_vChara)) << strWhere << " characters";
    EXPECT_EQ(0, Diffs(Stage.m_vItemGrid, m_Model.m_vItem)) << strWhere << " items";
    // Equal counts show that the store drops old steps and empties its redo stack at the same
    // moments as the model.
    EXPECT_EQ(static_cast<int32_t>(m_Model.m_Undo.size()), StageEditState.m_Undo.m_nCount) << strWhere;
    EXPECT_EQ(static_cast<int32_t>(m_Model.m_Redo.size()), StageEditState.m_Redo.m_nCount) << strWhere;
  }

  // Declared before m_Host, which keeps a reference to it.
  cFullCopyModel m_Model{DEPTH};
  cBothHost m_Host{m_Model};
  FreeMemFn m_pfnOld = nullptr;
};

struct cEditCase {
  const char* pszName;
  int32_t nLayer;
  bool bShift;
  // Runs twice in a case, first with a 2 x 2 brush numbered from 21, then with a single cell
  // numbered 31, so it must not rely on being the first edit.
  std::function<void(UndoStepsTest&)> fnEdit;
};

TEST_F(UndoStepsTest, EveryToolUndoesAndRedoesToTheSameGridsAsWholeLayerCopies) {
  typedef UndoStepsTest T;
  const std::vector<cEditCase> aCases = {
      {"pen", LAYER_BLOCK, false, [](T& t) { t.Drag(0, 1, 0, 3, 3, false); }},
      {"pen chara", LAYER_CHARA, false, [](T& t) { t.Drag(0, 6, 4, 7, 4, false); }},
      {"pen shift", LAYER_ITEM, true, [](T& t) { t.Drag(0, 0, 0, 5, 6, true); }},
      {"line", LAYER_BLOCK, false, [](T& t) { t.Drag(1, 0, 1, 12, 9, false); }},
      {"line shift", LAYER_ITEM, true, [](T& t) { t.Drag(1, 19, 0, 0, 14, true); }},
      {"rectangle", LAYER_CHARA, false, [](T& t) { t.Drag(2, 3, 2, 9, 8, false); }},
      {"rectangle shift", LAYER_BLOCK, true, [](T& t) { t.Drag(2, 10, 10, 4, 5, true); }},
      {"fill empty", LAYER_BLOCK, false, [](T& t) { t.Drag(3, 1, 1, 1, 1, false); }},
      {"fill placed", LAYER_BLOCK, false, [](T& t) { t.Drag(3, 0, 0, 0, 0, false); }},
      {"fill chara", LAYER_CHARA, false, [](T& t) { t.Drag(3, 7, 4, 7, 4, false); }},
      {"fill item", LAYER_ITEM, true, [](T& t) { t.Drag(3, 2, 2, 2, 2, true); }},
      {"area cut", LAYER_BLOCK, false, [](T& t) { t.AreaKey('D', 0, 0, 6, 4, false); }},
      {"area clear shift", LAYER_ITEM, true, [](T& t) { t.AreaKey('Q', 2, 2, 9, 9, true); }},
      {"area turn", LAYER_CHARA, false, [](T& t) { t.AreaKey('R', 5, 3, 8, 5, false); }},
      {"clear layer", LAYER_ITEM, false,
       [](T& t) {
         t.m_Host.PushUndo(UNDO_ITEM | UNDO_BLOCK);
         cEdStage::ClearItemGrid(Stage.m_vItemGrid, Stage.m_nPitch * Stage.m_nHeight);
         cEdStage::ClearBlockGrid(Stage.m_vBlockGrid, Stage.m_nPitch * Stage.m_nHeight);
       }},
      {"writes beyond its mask", LAYER_ITEM, false,
       [](T& t) {
         // Only the item layer is in the step. Undoing it must leave both block writes in place,
         // the emptied cell (0, 0) among them.
         t.m_Host.PushUndo(UNDO_ITEM);
         Stage.m_vItemGrid.Write(Stage.CellIndex(9, 8)) = Rec<cEdItem>(8, 8);
         Stage.m_vBlockGrid.Write(Stage.CellIndex(9, 8)) = Rec<cEdBlock>(8, 8);
         Stage.m_vBlockGrid.Write(Stage.CellIndex(0, 0)) = Rec<cEdBlock>(0, 8);
       }},
      {"sheet writes through its pointer", LAYER_CHARA, false,
       [](T& t) {
         // The pointer is taken before the step is pushed, and the write through it makes no call
         // on the grid. The store must still bring the offset back from 44 to 1.
         StageEditState.m_lpCharaTarget = &Stage.m_vCharaGrid.Pin(Stage.CellIndex(6, 4));
         t.m_Host.PushUndo(UNDO_CHARA);
         StageEditState.m_lpCharaTarget->m_nOffsetX = 44;
         StageEditState.m_lpCharaTarget = nullptr;
       }},
  };
  for (const cEditCase& c : aCases) {
    // The framework has already run SetUp() once, so each case tears down first. A second SetUp()
    // in a row would save PlentyOfMemory as the function to put back.
    TearDown();
    SetUp();
    StageEditState.SelectLayer(c.nLayer);
    Edited();
    // A first edit on another layer, so that steps of different masks lie under the one tested.
    StageEditState.SelectLayer(LAYER_ITEM);
    Drag(0, 8, 8, 9, 8, false);
    Edited();
    StageEditState.SelectLayer(c.nLayer);
    Brush(2, 2, 21);
    c.fnEdit(*this);
    Edited();
    ExpectSame(std::string(c.pszName) + " edit");
    Undo();
    ExpectSame(std::string(c.pszName) + " undo");
    Undo();
    ExpectSame(std::string(c.pszName) + " second undo");
    Redo();
    ExpectSame(std::string(c.pszName) + " redo");
    Redo();
    ExpectSame(std::string(c.pszName) + " second redo");
    Undo();
    ExpectSame(std::string(c.pszName) + " undo after redo");
    // A new edit over the undone one, then past the depth.
    Brush(1, 1, 31);
    c.fnEdit(*this);
    Edited();
    StageEditState.SelectLayer(LAYER_BLOCK);
    // If each edit pushes one step, this drag and the next bring the total to four, one more than
    // the depth, and the oldest step is lost.
    Drag(0, 3, 3, 4, 3, true);
    Edited();
    Drag(0, 4, 3, 4, 3, false);
    Edited();
    // Neither stack holds more than DEPTH steps, so the last of these four rounds meets an empty
    // one and must change nothing. The same holds for the redo loop.
    for (int k = 0; k < DEPTH + 1; ++k) {
      Undo();
      ExpectSame(std::string(c.pszName) + " unwinding " + std::to_string(k));
    }
    for (int k = 0; k < DEPTH + 1; ++k) {
      Redo();
      ExpectSame(std::string(c.pszName) + " rewinding " + std::to_string(k));
    }
  }
}

}  // namespace
