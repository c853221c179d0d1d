// Opens stages saved after fills, as an author reopens them: a 512 x 512 stage a tenth placed whose
// character layer a fill of an enemy with a flow of 8 mixed commands under 4 conditions covers,
// the same stage with all three layers filled (a cloud, a slime with a flow of 11 commands, a
// coin), a 200 x 200 stage whose characters a fill of an enemy with a flow of 230 mixed
// commands covers (records of some 18 KiB, a file of some 700 MiB), and 512 x 512 stages whose
// characters a fill of a brush of 2 x 1 and of 2 x 2 enemies covers, enemies with a flow of 16
// mixed commands that differ only in graphic or name (the fill tiles them A B A B). Each stage is opened from its file in fresh processes as the stage window opens it (the
// threaded load, then the undo store the file asks for), against the project's own save of the
// same stage, made by the same fills in a fresh process of its own and written to a new file (the
// first save of that process): wall and CPU time, and the private memory the open adds against the
// size of the file. The two take turns, each order in turn; every figure is a median.
#include <windows.h>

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
const char* const STAGE_NAMES[] = {
    "512 x 512 stage a tenth placed, characters filled with an enemy of 8 commands under 4 conditions",
    "512 x 512 stage a tenth placed, all three layers filled (a cloud, a slime of 11 commands, a coin)",
    "200 x 200 stage, characters filled with an enemy of 230 commands (records over 16 KiB)",
    "512 x 512 stage, characters filled with a 2 x 1 brush of enemies of 16 commands",
    "512 x 512 stage, characters filled with a 2 x 2 brush of enemies of 16 commands"};
const char* const STAGE_PATHS[] = {"fill_open_chara.stg4_778", "fill_open_all.stg4_778", "fill_open_large.stg4_778",
                                   "fill_open_brush2x1.stg4_778", "fill_open_brush2x2.stg4_778"};
constexpr int STAGES = 5;
constexpr int BRUSH_COMMANDS = 16;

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

// The characters of stage n (3 or 4) filled from cell (0, 0) with a brush of 2 x 1 or 2 x 2
// enemies, each with the same flow, told apart by their graphic (across) and name (down).
void FillWithBrush(int n) {
  const int32_t nHeight = n == 3 ? 1 : 2;
  cEdChara enemy = SampleEntries().vChara[1];
  enemy.m_vFlow.assign(1, MixedFlow(BRUSH_COMMANDS));
  StageEditState.SelectLayer(LAYER_CHARA);
  StageEditState.m_nBrushWidth = 2;
  StageEditState.m_nBrushHeight = nHeight;
  StageEditState.m_vBrushChara.assign(static_cast<size_t>(2 * nHeight), enemy);
  for (int32_t k = 0; k < 2 * nHeight; ++k) {
    cEdChara& c = StageEditState.m_vBrushChara.data()[k];
    c.m_nGraphic = static_cast<int16_t>(enemy.m_nGraphic + k % 2);
    if (k >= 2) c.m_strName = enemy.m_strName + "・二";
  }
  FillClickAt(0, 0);
}

// Stage n of STAGE_NAMES in the editor's stage, made by its fills.
void MakeFilledStage(int n) {
  StageEditState.ClearUndo();
  MakeTenthPlacedStage(Stage, n == 2 ? LARGE_SIZE : SIZE, DEPTH);
  if (n >= 2) cEdStage::ClearCharaGrid(Stage.m_vCharaGrid, Stage.m_nPitch * Stage.m_nHeight);
  StageEditState.Reset();
  StageEditState.AllocUndo(DEPTH, Stage.m_nPitch, Stage.m_nHeight);
  if (n >= 3) {
    FillWithBrush(n);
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
  const double dSide = n == 2 ? LARGE_SIZE : SIZE;
  return dSide * dSide * (n == 1 ? 3 : 1);
}

// The targets of stage n: its figures, or missed with the reason when a step failed.
void StageTargets(int n, double dMemRatio, double dTimeRatio, const char* pszFailed) {
  const std::string strName = std::string("opening a ") + STAGE_NAMES[n];
  if (pszFailed) {
    Missed(strName + ", memory added / file size", 0.25, pszFailed);
    Missed(strName + ", wall time / the project's save of it", 5.0, pszFailed);
    return;
  }
  Target(strName + ", memory added / file size", dMemRatio, 0.25);
  Target(strName + ", wall time / the project's save of it", dTimeRatio, 5.0);
}

void StageFigures(int n) {
  const char* pszPath = STAGE_PATHS[n];
  MakeFilledStage(n);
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
  printf("%s: file %.1f MiB (%.1f KiB a cell); open %.0f ms wall, %.0f ms CPU, %.1f MiB added, %.0f cells sharing a record; the "
         "project's save of the same stage %.0f ms wall, %.0f ms CPU (medians of %d fresh processes each, taking "
         "turns)\n",
         STAGE_NAMES[n], dFile, dFile * 1024 / Cells(n), Median(vOpen), Median(vOpenCpu), Median(vMem), dSharing, Median(vSave),
         Median(vSaveCpu), RUNS);
  StageTargets(n, Median(vMem) / dFile, Median(vOpen) / Median(vSave), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  const std::string strMode = argc > 2 ? argv[1] : "";
  if (strMode == "open") return OpenChild(argv[2]);
  if (strMode == "save") return SaveChild(atoi(argv[2]));
  for (int n = 0; n < STAGES; ++n) {
    StageFigures(n);
    DeleteFileA(STAGE_PATHS[n]);
  }
  return g_bMissed ? 2 : 0;
}
