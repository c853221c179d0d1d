// Opens stages saved after fills, as an author reopens them: a 512 x 512 stage a tenth placed whose
// character layer a fill of an enemy with a flow of 8 mixed commands under 4 conditions covers,
// the same stage with all three layers filled (a cloud, a slime with a flow of 11 commands, a
// coin), a 200 x 200 stage whose characters a fill of an enemy with a flow of 230 mixed
// commands covers (records of some 18 KiB, a file of some 700 MiB), and stages whose characters a
// fill of a brush of several enemies covers (the fill tiles it, A B A B): brushes of 2 x 1 and
// 2 x 2 enemies with a flow of 16 mixed commands that differ only in graphic or name; a brush
// with empty cells, as an area copied from the stage keeps them (enemy, empty, enemy, empty),
// on the blocks too; brushes of 5 x 1 and 2 x 1 enemies filled below a row of characters that
// all differ; brushes of records far larger than the reader's window (2 x 1 enemies of some
// 100 KiB, one enemy of over 255 KiB) on stages that hold them; and brushes of enemies alike in
// their head (one name and fields, different flows): five, and a thousand whose flows have eight
// lengths. Each stage is opened from its
// file in fresh processes as the stage window opens it (the threaded load, then the undo store
// the file asks for), against the project's own save of the same stage, made by the same fills
// in a fresh process of its own and written to a new file (the first save of that process):
// wall and CPU time, and the private memory the open adds against the size of the file. The two
// take turns, each order in turn; every figure is a median.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SampleData.h"
#include "bench/BenchChild.h"
#include "bench/BenchStage.h"
#include "bench/WindowStart.h"
#include "model/Stage.h"
#include "model/StageEditState.h"
#include "stage/Tools.h"

namespace {

constexpr int32_t SIZE = 512;
constexpr int32_t DEPTH = 9;
constexpr int RUNS = 5;
const char* const RESULT_PATH = "fill_open_child.txt";
constexpr int32_t LARGE_SIZE = 200;
constexpr int LARGE_COMMANDS = 230;
constexpr int BRUSH_COMMANDS = 16;
// Mixed commands take some 80 bytes each: the commands of an enemy of some 100 KiB and of one of
// over 255 KiB.
constexpr int HUGE_COMMANDS = 1300, HUGER_COMMANDS = 3600;

// A stage whose characters a fill of a brush of enemies covers. Its cells differ in graphic
// across and in name down, or (bAlike) only in their flows; with bGaps every other column of the
// brush is empty, and the blocks are filled with such a brush too; with bRowAbove the fill covers
// the rows below a first row of characters that all differ; with nLengths cell k's flow has
// k % nLengths commands more.
struct cBrushStage {
  const char* pszName;
  const char* pszPath;
  int32_t nSize;
  int32_t nWidth, nHeight;
  int nCommands;
  bool bGaps, bRowAbove, bAlike;
  int nLengths;
};
const cBrushStage BRUSH_STAGES[] = {
    {"512 x 512 stage, characters filled with a 2 x 1 brush of enemies of 16 commands", "fill_open_brush2x1.stg4_778",
     SIZE, 2, 1, BRUSH_COMMANDS, false, false, false},
    {"512 x 512 stage, characters filled with a 2 x 2 brush of enemies of 16 commands", "fill_open_brush2x2.stg4_778",
     SIZE, 2, 2, BRUSH_COMMANDS, false, false, false},
    {"512 x 512 stage, characters and blocks filled with a 4 x 1 brush with empty cells (enemies of 16 commands)",
     "fill_open_gaps.stg4_778", SIZE, 4, 1, BRUSH_COMMANDS, true, false, false},
    {"512 x 512 stage, characters filled with a 5 x 1 brush of enemies of 16 commands below a row of different "
     "characters",
     "fill_open_below5x1.stg4_778", SIZE, 5, 1, BRUSH_COMMANDS, false, true, false},
    {"512 x 512 stage, characters filled with a 2 x 1 brush of enemies of 24 commands below a row of different "
     "characters",
     "fill_open_below2x1.stg4_778", SIZE, 2, 1, 24, false, true, false},
    {"28 x 28 stage, characters filled with a 2 x 1 brush of enemies of some 100 KiB", "fill_open_huge2x1.stg4_778", 28,
     2, 1, HUGE_COMMANDS, false, false, false},
    {"16 x 16 stage, characters filled with an enemy of over 255 KiB", "fill_open_huger.stg4_778", 16, 1, 1,
     HUGER_COMMANDS, false, false, false},
    {"512 x 512 stage, characters filled with a 5 x 1 brush of enemies alike in their head (different flows of 16 "
     "commands)",
     "fill_open_alike5x1.stg4_778", SIZE, 5, 1, BRUSH_COMMANDS, false, false, true},
    {"512 x 512 stage, characters filled with a 40 x 25 brush of enemies alike in their head (different flows of 16 "
     "to 23 commands)",
     "fill_open_alike40x25.stg4_778", SIZE, 40, 25, BRUSH_COMMANDS, false, false, true, 8}};
constexpr int BRUSH_STAGE_COUNT = sizeof BRUSH_STAGES / sizeof BRUSH_STAGES[0];
const char* const FILL_NAMES[] = {
    "512 x 512 stage a tenth placed, characters filled with an enemy of 8 commands under 4 conditions",
    "512 x 512 stage a tenth placed, all three layers filled (a cloud, a slime of 11 commands, a coin)",
    "200 x 200 stage, characters filled with an enemy of 230 commands (records over 16 KiB)"};
const char* const FILL_PATHS[] = {"fill_open_chara.stg4_778", "fill_open_all.stg4_778", "fill_open_large.stg4_778"};
constexpr int FILLS = 3;
constexpr int STAGES = FILLS + BRUSH_STAGE_COUNT;

const char* StageName(int n) { return n < FILLS ? FILL_NAMES[n] : BRUSH_STAGES[n - FILLS].pszName; }
const char* StagePath(int n) { return n < FILLS ? FILL_PATHS[n] : BRUSH_STAGES[n - FILLS].pszPath; }
int32_t StageSize(int n) { return n < FILLS ? (n == 2 ? LARGE_SIZE : SIZE) : BRUSH_STAGES[n - FILLS].nSize; }

bool g_bMissed = false;

void Target(const std::string& strName, double dFigure, double dGoal) {
  g_bMissed = g_bMissed || !(dFigure <= dGoal);
  printf("target %s: %.2f (goal <= %.2f) %s\n", strName.c_str(), dFigure, dGoal, dFigure <= dGoal ? "met" : "missed");
}
// A target whose figure could not be taken: missed, and why.
void Missed(const std::string& strName, double dGoal, const char* pszWhy) {
  g_bMissed = true;
  printf("target %s: - (goal <= %.2f) missed (%s)\n", strName.c_str(), dGoal, pszWhy);
}

// A fill of one layer from cell (0, 0), which is empty on the stage a tenth placed, with its undo
// step, as a click with the fill tool makes it.
template <class T>
void Fill(int32_t nLayer, const T& brush, cChkVector<T>& vBrush) {
  StageEditState.SelectLayer(nLayer);
  StageEditState.m_nBrushWidth = StageEditState.m_nBrushHeight = 1;
  vBrush.assign(1, brush);
  FillClickAt(0, 0);
}

// The brush of a brush stage for one layer: cell k made by fnCell(k, x, y), the odd columns empty
// with bGaps.
template <class T, class F>
void SetBrush(const cBrushStage& b, cChkVector<T>& vBrush, F fnCell) {
  vBrush.assign(static_cast<size_t>(b.nWidth * b.nHeight), T());
  for (int32_t y = 0; y < b.nHeight; ++y)
    for (int32_t x = 0; x < b.nWidth; ++x)
      if (!b.bGaps || x % 2 == 0) vBrush.data()[x + y * b.nWidth] = fnCell(x + y * b.nWidth, x, y);
}

// The characters of a brush stage filled from the first cell of the rows it fills, its blocks too
// with bGaps.
void FillWithBrush(const cBrushStage& b) {
  const cSampleEntries& e = SampleEntries();
  cEdChara enemy = e.vChara[1];
  enemy.m_vFlow.assign(1, MixedFlow(b.nCommands));
  const int32_t y0 = b.bRowAbove ? 1 : 0;
  if (b.bRowAbove)
    for (int32_t x = 0; x < Stage.m_nWidth; ++x) {
      cEdChara& c = Stage.m_vCharaGrid.Unwatched(Stage.CellIndex(x, 0));
      c = e.vChara[1];
      c.m_strName = "てき" + std::to_string(x);
    }
  // The layer first: choosing it brings back the brush size it had, which the brush's replaces.
  StageEditState.SelectLayer(LAYER_CHARA);
  StageEditState.m_nBrushWidth = b.nWidth;
  StageEditState.m_nBrushHeight = b.nHeight;
  SetBrush(b, StageEditState.m_vBrushChara, [&](int32_t k, int32_t x, int32_t y) {
    cEdChara c = enemy;
    if (b.bAlike) {
      c.m_vFlow.assign(1, MixedFlow(b.nCommands + (b.nLengths ? k % b.nLengths : 0), 7 * k));
      return c;
    }
    c.m_nGraphic = static_cast<int16_t>(enemy.m_nGraphic + x);
    if (y) c.m_strName = enemy.m_strName + "・" + std::to_string(y);
    return c;
  });
  FillClickAt(0, y0);
  if (!b.bGaps) return;
  StageEditState.SelectLayer(LAYER_BLOCK);
  StageEditState.m_nBrushWidth = b.nWidth;
  StageEditState.m_nBrushHeight = b.nHeight;
  SetBrush(b, StageEditState.m_vBrushBlock, [&](int32_t, int32_t x, int32_t) {
    cEdBlock block = e.vBlock[9];
    block.m_nGraphic = static_cast<int16_t>(block.m_nGraphic + x);
    return block;
  });
  FillClickAt(0, y0);
}

// Stage n (StageName) in the editor's stage, made by its fills.
void MakeFilledStage(int n) {
  StageEditState.ClearUndo();
  MakeTenthPlacedStage(Stage, StageSize(n), DEPTH);
  if (n >= 2) cEdStage::ClearCharaGrid(Stage.m_vCharaGrid, Stage.m_nPitch * Stage.m_nHeight);
  if (n >= FILLS && BRUSH_STAGES[n - FILLS].bGaps)
    cEdStage::ClearBlockGrid(Stage.m_vBlockGrid, Stage.m_nPitch * Stage.m_nHeight);
  StageEditState.Reset();
  StageEditState.AllocUndo(DEPTH, Stage.m_nPitch, Stage.m_nHeight);
  if (n >= FILLS) {
    FillWithBrush(BRUSH_STAGES[n - FILLS]);
    return;
  }
  const cSampleEntries& e = SampleEntries();
  cEdChara enemy = e.vChara[1];
  enemy.m_vFlow.assign(1, MixedFlow(n == 0 ? 8 : n == 1 ? 11 : LARGE_COMMANDS));
  // The enemy's flow runs under conditions, as an author's mostly do.
  for (int k = 0; n == 0 && k < 4; ++k) {
    cCond cond;
    cond.m_nKind = static_cast<int8_t>(1 + k);
    cond.m_nValue = 10 * k;
    enemy.m_vFlow[0].m_vCond.push_back(cond);
  }
  if (n == 1) Fill(LAYER_BLOCK, e.vBlock[9], StageEditState.m_vBrushBlock);
  Fill(LAYER_CHARA, enemy, StageEditState.m_vBrushChara);
  if (n == 1) Fill(LAYER_ITEM, e.vItem[0], StageEditState.m_vBrushItem);
}

double FileMiB(const char* pszPath) {
  WIN32_FILE_ATTRIBUTE_DATA fa = {};
  if (!GetFileAttributesExA(pszPath, GetFileExInfoStandard, &fa)) return 0;
  return (static_cast<double>(fa.nFileSizeHigh) * 4294967296.0 + fa.nFileSizeLow) / 1048576.0;
}

// ---------------------------------------------------------------------------------------------
// Children

// bOk, open wall ms, its CPU ms, MiB of private memory it added, cells that share a record.
int OpenChild(const char* pszPath) {
  const double dMem0 = PrivateMiB();
  int bOk = 0;
  const cTimes t = Timed([&] {
    bOk = Stage.LoadThreaded(pszPath);
    if (bOk) StageEditState.AllocUndo(Stage.m_nUndoDepth, Stage.m_nPitch, Stage.m_nHeight);
  });
  const double dMem = PrivateMiB() - dMem0;
  const size_t nSharing =
      Stage.m_vBlockGrid.SharingCells() + Stage.m_vCharaGrid.SharingCells() + Stage.m_vItemGrid.SharingCells();
  return WriteChildFigures(RESULT_PATH, {bOk ? 1.0 : 0.0, t.tWall * 1e3, t.tCpu * 1e3, dMem, static_cast<double>(nSharing)})
             ? 0
             : 1;
}

// bOk, save wall ms, its CPU ms: stage n made by its fills and saved to a new file, which goes again.
int SaveChild(int n) {
  MakeFilledStage(n);
  const std::string strPath = "fill_open_saved_" + std::to_string(GetCurrentProcessId()) + ".stg4_778";
  int bOk = 0;
  const cTimes t = Timed([&] { bOk = Stage.Save(strPath.c_str()); });
  DeleteFileA(strPath.c_str());
  return WriteChildFigures(RESULT_PATH, {bOk ? 1.0 : 0.0, t.tWall * 1e3, t.tCpu * 1e3}) ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// The parent

// The cells of stage n that hold a record of the layers filled.
double Cells(int n) {
  const double dSide = StageSize(n);
  return dSide * dSide * (n == 1 ? 3 : n >= FILLS && BRUSH_STAGES[n - FILLS].bGaps ? 2 : 1);
}

// The targets of stage n: its figures, or missed with the reason when a step failed.
void StageTargets(int n, double dMemRatio, double dTimeRatio, const char* pszFailed) {
  const std::string strName = std::string("opening a ") + StageName(n);
  if (pszFailed) {
    Missed(strName + ", memory added / file size", 0.25, pszFailed);
    Missed(strName + ", wall time / the project's save of it", 5.0, pszFailed);
    return;
  }
  Target(strName + ", memory added / file size", dMemRatio, 0.25);
  Target(strName + ", wall time / the project's save of it", dTimeRatio, 5.0);
}

// The cells of stage n's brush that hold a record (1 for the fills of one record).
int BrushCells(int n) {
  if (n < FILLS) return 1;
  const cBrushStage& b = BRUSH_STAGES[n - FILLS];
  return (b.bGaps ? (b.nWidth + 1) / 2 : b.nWidth) * b.nHeight;
}

void StageFigures(int n) {
  const char* pszPath = StagePath(n);
  MakeFilledStage(n);
  // The records the characters hold, a shared one once: at least one per cell of the brush, or the
  // fill did not lay the brush the stage is named for.
  size_t nRecords = 0;
  static_cast<const cStageGrid<cEdChara>&>(Stage.m_vCharaGrid).ForEachRecord([&](const cEdChara&) { ++nRecords; });
  if (nRecords < static_cast<size_t>(BrushCells(n))) {
    StageTargets(n, 0, 0, "the fill did not lay the whole brush");
    return;
  }
  if (!Stage.Save(pszPath)) {
    StageTargets(n, 0, 0, "the stage file could not be written");
    return;
  }
  // The benchmark's own copy goes before the children open the file, and their memory with it.
  StageEditState.ClearUndo();
  Stage.Reset();
  const double dFile = FileMiB(pszPath);
  std::vector<double> vOpen, vOpenCpu, vMem, vSave, vSaveCpu, v;
  double dSharing = 0;
  for (int r = 0; r < RUNS; ++r)
    for (int k = 0; k < 2; ++k) {
      // The open first in every other round.
      const bool bOpen = (k == 0) == (r % 2 == 0);
      if (bOpen) {
        if (!RunChild("open " + std::string(pszPath), RESULT_PATH, v) || v.size() != 5 || v[0] != 1) {
          StageTargets(n, 0, 0, "the open failed");
          return;
        }
        vOpen.push_back(v[1]);
        vOpenCpu.push_back(v[2]);
        vMem.push_back(v[3]);
        dSharing = v[4];
      } else {
        if (!RunChild("save " + std::to_string(n), RESULT_PATH, v) || v.size() != 3 || v[0] != 1) {
          StageTargets(n, 0, 0, "the project's save failed");
          return;
        }
        vSave.push_back(v[1]);
        vSaveCpu.push_back(v[2]);
      }
    }
  printf("%s: %d different characters in the brush; file %.1f MiB (%.1f KiB a cell); open %.0f ms wall, %.0f ms CPU, %.1f MiB added, %.0f cells sharing a record; the "
         "project's save of the same stage %.0f ms wall, %.0f ms CPU (medians of %d fresh processes each, taking "
         "turns)\n",
         StageName(n), BrushCells(n), dFile, dFile * 1024 / Cells(n), Median(vOpen), Median(vOpenCpu), Median(vMem), dSharing, Median(vSave),
         Median(vSaveCpu), RUNS);
  StageTargets(n, Median(vMem) / dFile, Median(vOpen) / Median(vSave), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  const std::string strMode = argc > 2 ? argv[1] : "";
  if (strMode == "open") return OpenChild(argv[2]);
  if (strMode == "save") return SaveChild(atoi(argv[2]));
  // With "stages" and numbers only those stages are measured.
  std::vector<int> vStages;
  for (int i = 2; strMode == "stages" && i < argc; ++i) vStages.push_back(atoi(argv[i]));
  for (int n = 0; n < STAGES; ++n) {
    if (!vStages.empty() && std::find(vStages.begin(), vStages.end(), n) == vStages.end()) continue;
    StageFigures(n);
    DeleteFileA(StagePath(n));
  }
  return g_bMissed ? 2 : 0;
}
