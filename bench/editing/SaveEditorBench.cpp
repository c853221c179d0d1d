// Saves of a large filled stage, as an author makes them. On a 512 x 512 stage with a tenth of the
// blocks and items placed and the characters layer filled with an enemy that carries a flow of
// commands with parts (some 330 MiB written):
// - every overwrite save in the running editor (Ctrl+S through the system's input, the stage's
//   file on disk as large as the stage), the process's first one and the later ones, against the
//   same stage written to a new file through the editor's save-as command and a flushed raw
//   overwrite of the file's bytes, each in turn in a fresh editor that opened the stage from its
//   file; timed from the keys to the editor answering again, wall and CPU time, each overwrite
//   against the save to a new file of its own round. The backup that
//   the overwrite keeps in data\work\ is looked at while the file is written: whether it is the
//   old file under a second name;
// - the private memory of a process of the stage model before and after the save of such a stage,
//   after a second save, after the undo of the fill and after a save of the emptied layer, each in
//   a fresh process.
// Every figure is a median.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Paths.h"
#include "app/WindowList.h"
#include "bench/BenchChild.h"
#include "bench/BenchClock.h"
#include "bench/BenchEditor.h"
#include "bench/BenchStage.h"
#include "bench/WindowStart.h"
#include "model/DataFile.h"
#include "model/Palette.h"
#include "model/Stage.h"
#include "model/StageEditState.h"
#include "resources/StageIds.h"
#include "stage/FrameWnd.h"
#include "stage/StageWnd.h"

namespace {

constexpr int32_t SIZE = 512;
constexpr int32_t DEPTH = 9;
constexpr int COMMANDS = 5;  // the commands of the enemy's flow
constexpr int TIME_CHILDREN = 5;
constexpr int ROUNDS = 4;  // of the three saves in each editor, each order in turn
constexpr int MEMORY_CHILDREN = 3;
constexpr double MIN_TIME_MIB = 100.0, MIN_MEMORY_MIB = 300.0;
constexpr DWORD TIMEOUT_MS = 120000;
constexpr size_t RAW_PIECE = 1u << 20;
const char* const STAGE_PATH = "save_bench.stg4_778";
const char* const STAGE_NAME = "save_bench.stg4_778";
const char* const RESULT_PATH = "save_bench_child.txt";

bool g_bMissed = false;

void Target(const std::string& strName, double dFigure, const char* pszUnit, double dGoal) {
  g_bMissed = g_bMissed || !(dFigure <= dGoal);
  printf("target %s: %.2f%s (goal <= %.2f%s) %s\n", strName.c_str(), dFigure, pszUnit, dGoal, pszUnit,
         dFigure <= dGoal ? "met" : "missed");
}

// The stage the editor opens: a tenth of the blocks and items placed, and of the characters only
// the player, in the first cell, so that a fill from any other cell covers the rest of the layer.
void MakeBaseStage(cEdStage& stage) {
  MakeTenthPlacedStage(stage, SIZE, DEPTH);
  cEdStage::ClearCharaGrid(stage.m_vCharaGrid, stage.m_nPitch * stage.m_nHeight);
  cEdChara& player = stage.m_vCharaGrid.Unwatched(stage.CellIndex(0, 0));
  player.m_nGraphic = 1;
  player.m_nControl = 0;
}

// An enemy of the common palette (or a record of its own when there is none) with a flow of
// COMMANDS commands, each with move, shot and condition parts.
cEdChara EnemyBrush() {
  cEdChara c = CommonEnemy();
  cEdFlow flow;
  for (int i = 0; i < COMMANDS; ++i) {
    cEdCommand cmd = WaitCommand(10 + 7 * i);
    CreateShared(cmd.m_pMove);
    CreateShared(cmd.m_pShot);
    CreateShared(cmd.m_pCondList);
    flow.m_vCommand.push_back(cmd);
  }
  c.m_vFlow.assign(1, flow);
  return c;
}

// Fills the characters layer of the open stage, all but the player, with the enemy, with its undo
// step; true when every cell holds a character.
bool FillCharacters() {
  StageEditState.SelectLayer(LAYER_CHARA);
  StageEditState.m_nBrushWidth = StageEditState.m_nBrushHeight = 1;
  StageEditState.m_vBrushChara.assign(1, EnemyBrush());
  FillClickAt(1, 1);
  return Stage.m_vCharaGrid.Held() == static_cast<size_t>(SIZE) * SIZE;
}

double FileMiB(const std::string& strPath) {
  WIN32_FILE_ATTRIBUTE_DATA fa = {};
  if (!GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &fa)) return 0;
  return (static_cast<double>(fa.nFileSizeHigh) * 4294967296.0 + fa.nFileSizeLow) / 1048576.0;
}

// ---------------------------------------------------------------------------------------------
// The saves in the running editor (a child process per editor).

std::string g_strOpenAnswer, g_strSaveAnswer;
int AnswerFileDlg(const cFileDlgAsk& ask) {
  lstrcpynA(ask.pszFile, (ask.bSave ? g_strSaveAnswer : g_strOpenAnswer).c_str(), ask.nSize);
  return 1;
}

// The stage writer's seam, watching the backup: at the first write of the stage's file in a save
// asked to look, whether the stage's file and its backup are one file under two names.
std::string g_strStageFile, g_strBackup;
bool g_bLook = false;
int g_nLinked = 0, g_nLooked = 0;
DataFileWriteFn g_pfnWrite = nullptr;
bool SameFile(const std::string& strA, const std::string& strB) {
  BY_HANDLE_FILE_INFORMATION a = {}, b = {};
  for (auto* p : {&a, &b}) {
    HANDLE h = CreateFileA((p == &a ? strA : strB).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const BOOL bOk = GetFileInformationByHandle(h, p);
    CloseHandle(h);
    if (!bOk) return false;
  }
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}
int LookingWrite(HANDLE h, const void* p, DWORD n) {
  // The common palette is saved first: the stage's own write is known by its temporary file.
  if (g_bLook && GetFileAttributesA((g_strStageFile + ".~0.tmp").c_str()) != INVALID_FILE_ATTRIBUTES) {
    g_bLook = false;
    ++g_nLooked;
    g_nLinked += SameFile(g_strStageFile, g_strBackup);
  }
  return g_pfnWrite(h, p, n);
}

bool Answered() { return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT)) == 0; }

// Works the editor's queue as its main loop does until fnDone holds with nothing left waiting;
// false at the time limit.
template <class Done>
bool RunEditorUntil(Done fnDone, DWORD dwStart) {
  for (;;) {
    PumpEditor();
    WindowList.ReapClosedSheets();
    if (fnDone() && Answered()) return true;
    if (GetTickCount() - dwStart > TIMEOUT_MS) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
}

// The releases of the control key that the editor's thread has taken from its queue.
int g_nCtrlUps = 0;
LRESULT CALLBACK KeyWatch(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION && wParam == VK_CONTROL && (lParam & 0x80000000)) ++g_nCtrlUps;
  return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Ctrl+S through the system's input, worked off until the editor has taken the keys and the stage
// is saved.
bool PressCtrlS() {
  static HHOOK s_hHook = SetWindowsHookExA(WH_KEYBOARD, KeyWatch, nullptr, GetCurrentThreadId());
  if (!s_hHook) return false;
  const int nUps = g_nCtrlUps;
  const DWORD dwStart = GetTickCount();
  if (!SendCtrlKey('S')) return false;
  return RunEditorUntil([nUps] { return g_nCtrlUps > nUps && !StageEditState.m_bStageChanged; }, dwStart);
}

// Ctrl+S of the changed stage, as the author presses it.
bool CtrlS(cTimes& t) {
  StageEditState.m_bStageChanged = 1;
  g_bLook = true;
  bool bDone = false;
  t = Timed([&] { bDone = PressCtrlS(); });
  g_bLook = false;
  return bDone;
}

// The stage written to a new file through the save-as command; the stage window then goes on
// with its own file.
bool SaveAs(const std::string& strNew, cTimes& t) {
  cStageWnd* lpWnd = FrameWnd.m_lpStageWnd;
  const std::string strPath = StageEditState.m_strStagePath;
  StageEditState.m_bStageChanged = 1;
  g_strSaveAnswer = strNew;
  const DWORD dwStart = GetTickCount();
  bool bDone = false;
  t = Timed([&] {
    PostMessageA(lpWnd->m_hWnd, WM_COMMAND, ID_SAVE_AS, 0);
    bDone = RunEditorUntil([] { return !StageEditState.m_bStageChanged; }, dwStart);
  });
  StageEditState.m_strStagePath = strPath;
  return bDone && FileMiB(strNew) > 0;
}

// The file's bytes written over it in place, in the writer's pieces, and flushed.
bool RawOverwrite(const std::string& strPath, const std::vector<uint8_t>& v, cTimes& t) {
  bool bOk = false;
  t = Timed([&] {
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    bOk = true;
    for (size_t i = 0; bOk && i < v.size(); i += RAW_PIECE) {
      DWORD n = 0;
      const DWORD nPiece = static_cast<DWORD>(v.size() - i < RAW_PIECE ? v.size() - i : RAW_PIECE);
      bOk = WriteFile(h, v.data() + i, nPiece, &n, nullptr) && n == nPiece;
    }
    bOk = FlushFileBuffers(h) && bOk;
    bOk = CloseHandle(h) && bOk;
  });
  return bOk;
}

std::vector<uint8_t> ReadAll(const std::string& strPath) {
  std::vector<uint8_t> v;
  HANDLE h = CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return v;
  LARGE_INTEGER size;
  DWORD n = 0;
  if (GetFileSizeEx(h, &size)) {
    v.resize(static_cast<size_t>(size.QuadPart));
    if (!v.empty() && (!ReadFile(h, v.data(), static_cast<DWORD>(v.size()), &n, nullptr) || n != v.size())) v.clear();
  }
  CloseHandle(h);
  return v;
}

enum { OVER, NEW, RAW, KINDS };

// Figures: bOk, file MiB, backups looked at, of them the old file itself, MiB the first Ctrl+S
// added, then for each round and kind (OVER, NEW, RAW) wall ms and CPU ms.
int TimeChild(const char* pszStage) {
  std::vector<double> vOut = {0, 0, 0, 0, 0};
  char szResult[MAX_PATH];
  GetFullPathNameA(RESULT_PATH, MAX_PATH, szResult, nullptr);
  const std::string strDir = StartBenchEditor("save_editor_bench");
  if (strDir.empty()) return 1;
  PumpEditor();
  cStageWnd* lpWnd = FrameWnd.m_lpStageWnd;
  g_strStageFile = strDir + "\\data\\stg4\\" + STAGE_NAME;
  g_strBackup = strDir + "\\data\\work\\" + STAGE_NAME;
  g_strOpenAnswer = g_strStageFile;
  SetFileDlgFn(AnswerFileDlg);
  bool bOk = lpWnd && CopyFileA(pszStage, g_strStageFile.c_str(), FALSE);
  if (bOk) {
    SendMessageA(lpWnd->m_hWnd, WM_COMMAND, ID_STAGE_OPEN, 0);
    PumpEditor();
    bOk = StageEditState.m_bStageOpen && Stage.m_nWidth == SIZE && FillCharacters();
    if (!bOk) printf("the stage was not opened and filled\n");
  }
  // A first save to a new file pays what only a process's first save does; its file, the stage as
  // it is, then takes the place of the stage's file, as after an earlier save, and its bytes are
  // read for the raw overwrite.
  const std::string strScratch = strDir + "\\data\\stg4\\scratch.stg4_778";
  cTimes t;
  bOk = bOk && SaveAs(strScratch, t) && MoveFileExA(strScratch.c_str(), g_strStageFile.c_str(), MOVEFILE_REPLACE_EXISTING);
  const std::vector<uint8_t> vBytes = bOk ? ReadAll(g_strStageFile) : std::vector<uint8_t>();
  bOk = bOk && !vBytes.empty();
  // New files take their pages where the files replaced or removed before them left some: this
  // machine's first touch of memory that no file held for a while costs some 10 us a page, as much
  // as the save's own work. One more save to a new file, removed again, leaves such pages, as the
  // saves timed here leave them for one another.
  bOk = bOk && SaveAs(strScratch, t) && DeleteFileA(strScratch.c_str());
  if (bOk) {
    g_pfnWrite = SetDataFileWriteFn(LookingWrite);
    SetForegroundWindow(lpWnd->m_hWnd);
    SetFocus(lpWnd->m_hWnd);
    PumpEditor();
    // The author has pressed keys before: the system's first handling of keys in a process (its
    // keyboard tables) is no part of a save. Ctrl+S of the unchanged stage writes nothing of it.
    StageEditState.m_bStageChanged = 0;
    bOk = PressCtrlS();
    if (!bOk) printf("the keys did not reach the editor\n");
    vOut[1] = static_cast<double>(vBytes.size()) / 1048576.0;
  }
  for (int r = 0; bOk && r < ROUNDS; ++r)
    for (int k = 0; bOk && k < KINDS; ++k) {
      const int nKind = (k + r) % KINDS;  // the first round starts with the process's first Ctrl+S
      if (nKind == OVER) {
        const double dMem0 = PrivateMiB();
        bOk = CtrlS(t) && FileMiB(g_strStageFile) == vOut[1];
        if (r == 0) vOut[4] = PrivateMiB() - dMem0;
        if (!bOk) printf("Ctrl+S did not save the stage\n");
      } else if (nKind == NEW) {
        const std::string strNew = strDir + "\\data\\stg4\\new_" + std::to_string(r) + ".stg4_778";
        bOk = SaveAs(strNew, t) && FileMiB(strNew) == vOut[1];
        DeleteFileA(strNew.c_str());
        if (!bOk) printf("the save to a new file failed\n");
      } else {
        bOk = RawOverwrite(g_strStageFile, vBytes, t);
        if (!bOk) printf("the raw overwrite failed\n");
      }
      vOut.push_back(t.tWall * 1e3);
      vOut.push_back(t.tCpu * 1e3);
    }
  if (g_pfnWrite) SetDataFileWriteFn(g_pfnWrite);
  vOut[0] = bOk ? 1 : 0;
  vOut[2] = g_nLooked;
  vOut[3] = g_nLinked;
  SetFileDlgFn(nullptr);
  StageEditState.m_bStageChanged = 0;
  EndBenchEditor(strDir, PumpEditor);
  return WriteChildFigures(szResult, vOut) ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// The memory of a process of the stage model (a child process each).

// Figures: bOk, MiB of the file, then the process's private MiB before the first save, after it,
// after a second save, after the undo of the fill and after a save of the emptied layer.
int MemoryChild() {
  std::vector<double> vOut(7, 0.0);
  const std::string strPath = "save_memory_" + std::to_string(GetCurrentProcessId()) + ".stg4_778";
  MakeBaseStage(Stage);
  StageEditState.AllocUndo(Stage.m_nUndoDepth, Stage.m_nPitch, Stage.m_nHeight);
  StageEditState.Reset();
  bool bOk = FillCharacters();
  if (bOk) {
    vOut[2] = PrivateMiB();
    bOk = Stage.Save(strPath.c_str()) != 0;
    vOut[3] = PrivateMiB();
    vOut[1] = FileMiB(strPath);
    bOk = bOk && Stage.Save(strPath.c_str());
    vOut[4] = PrivateMiB();
    StageEditState.Undo(Stage.m_vBlockGrid, Stage.m_vCharaGrid, Stage.m_vItemGrid);
    bOk = bOk && !Stage.m_vCharaGrid.Placed(Stage.CellIndex(1, 1));
    vOut[5] = PrivateMiB();
    bOk = bOk && Stage.Save(strPath.c_str());
    vOut[6] = PrivateMiB();
  }
  vOut[0] = bOk ? 1 : 0;
  DeleteFileA(strPath.c_str());
  return WriteChildFigures(RESULT_PATH, vOut) ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// The parent.

struct cTimeFigures {
  std::vector<double> vFirst, vLater, vFirstRatio, vLaterRatio, vNew, vRaw, vOverCpu, vNewCpu, vRawCpu, vMem;
  double dFile = 0;
  int nLooked = 0, nLinked = 0;
};

bool TimeRun(const std::string& strStage, cTimeFigures& f) {
  std::vector<double> v;
  if (!RunChild("time \"" + strStage + "\"", RESULT_PATH, v) || v.size() != 5 + 2 * KINDS * ROUNDS || v[0] != 1) {
    printf("THE SAVES IN THE EDITOR FAILED\n");
    return false;
  }
  f.dFile = v[1];
  f.nLooked += static_cast<int>(v[2]);
  f.nLinked += static_cast<int>(v[3]);
  f.vMem.push_back(v[4]);
  std::vector<double> vKind[KINDS], vCpu[KINDS], vRound[ROUNDS];
  for (int r = 0; r < ROUNDS; ++r)
    for (int k = 0; k < KINDS; ++k) {
      const int nKind = (k + r) % KINDS;
      vKind[nKind].push_back(v[5 + 2 * (r * KINDS + k)]);
      vCpu[nKind].push_back(v[6 + 2 * (r * KINDS + k)]);
    }
  // Each overwrite against the save to a new file of its own round, both beside the same load of
  // the machine, over this editor's raw overwrites.
  const double dRaw = Median(vKind[RAW]);
  for (int r = 0; r < ROUNDS; ++r) {
    const double dBeyond = (vKind[OVER][r] - vKind[NEW][r]) / dRaw;
    (r == 0 ? f.vFirstRatio : f.vLaterRatio).push_back(dBeyond);
    (r == 0 ? f.vFirst : f.vLater).push_back(vKind[OVER][r]);
  }
  f.vNew.insert(f.vNew.end(), vKind[NEW].begin(), vKind[NEW].end());
  f.vRaw.insert(f.vRaw.end(), vKind[RAW].begin(), vKind[RAW].end());
  f.vOverCpu.insert(f.vOverCpu.end(), vCpu[OVER].begin(), vCpu[OVER].end());
  f.vNewCpu.insert(f.vNewCpu.end(), vCpu[NEW].begin(), vCpu[NEW].end());
  f.vRawCpu.insert(f.vRawCpu.end(), vCpu[RAW].begin(), vCpu[RAW].end());
  return true;
}

struct cMemoryFigures {
  std::vector<double> vSave, vSecond, vUndo, vEmpty, vBefore;
  double dFile = 0;
};

bool MemoryRun(cMemoryFigures& f) {
  std::vector<double> v;
  if (!RunChild("memory", RESULT_PATH, v) || v.size() != 7 || v[0] != 1) {
    printf("THE SAVES OF THE STAGE MODEL FAILED\n");
    return false;
  }
  f.dFile = v[1];
  f.vBefore.push_back(v[2]);
  f.vSave.push_back(v[3] - v[2]);
  f.vSecond.push_back(v[4] - v[2]);
  f.vUndo.push_back(v[5] - v[2]);
  f.vEmpty.push_back(v[6] - v[2]);
  return true;
}

void PrintTime(const cTimeFigures& f) {
  printf("overwrite saves (Ctrl+S) in the running editor of a %d x %d stage whose characters are filled with an "
         "enemy of %d commands with parts, %.1f MiB, against the same stage written to a new file (save-as) and a flushed raw "
         "overwrite of its bytes, taking turns (%d fresh editors, %d rounds each):\n",
         SIZE, SIZE, COMMANDS, f.dFile, TIME_CHILDREN, ROUNDS);
  printf("  the process's first Ctrl+S %.1f ms, later ones %.1f ms [cpu %.1f]; to a new file %.1f ms [cpu %.1f]; raw "
         "overwrite %.1f ms [cpu %.1f]; the first Ctrl+S added %.1f MiB of memory\n",
         Median(f.vFirst), Median(f.vLater), Median(f.vOverCpu), Median(f.vNew), Median(f.vNewCpu), Median(f.vRaw),
         Median(f.vRawCpu), Median(f.vMem));
  printf("  the backup in data\\work\\ while the file was written: the old file under a second name in %d of %d "
         "saves (%s)\n",
         f.nLinked, f.nLooked, f.nLinked == f.nLooked && f.nLooked > 0 ? "a link" : "A COPY");
  if (f.dFile < MIN_TIME_MIB) printf("THE STAGE FILE IS SMALLER THAN %.0f MiB\n", MIN_TIME_MIB);
  Target("first Ctrl+S of a 512 x 512 stage beyond its save to a new file / flushed raw overwrite",
         Median(f.vFirstRatio), "", 1.0);
  Target("later Ctrl+S of a 512 x 512 stage beyond its save to a new file / flushed raw overwrite",
         Median(f.vLaterRatio), "", 1.0);
  if (f.nLinked != f.nLooked || f.nLooked == 0) g_bMissed = true;
}

void PrintMemory(const cMemoryFigures& f) {
  printf("private memory of a process of the stage model around saves of a %d x %d stage whose characters are "
         "filled with an enemy of %d commands with parts, %.1f MiB written (medians of %d fresh processes, %.1f MiB "
         "before the save):\n",
         SIZE, SIZE, COMMANDS, f.dFile, MEMORY_CHILDREN, Median(f.vBefore));
  printf("  more than before the save: after it %.1f MiB, after a second save %.1f MiB, after the undo of the fill "
         "%.1f MiB, after a save of the emptied layer %.1f MiB\n",
         Median(f.vSave), Median(f.vSecond), Median(f.vUndo), Median(f.vEmpty));
  if (f.dFile < MIN_MEMORY_MIB) printf("THE STAGE FILE IS SMALLER THAN %.0f MiB\n", MIN_MEMORY_MIB);
  Target("memory after the save of a 512 x 512 filled stage / file size", Median(f.vSave) / f.dFile, "", 0.1);
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc > 2 && std::string(argv[1]) == "time") return TimeChild(argv[2]);
  if (argc > 1 && std::string(argv[1]) == "memory") return MemoryChild();
  std::string strFull;
  if (!WriteStageFile(MakeBaseStage, STAGE_PATH, strFull)) return 1;
  cTimeFigures tf;
  cMemoryFigures mf;
  bool bOk = true;
  // The two kinds of child take turns.
  for (int nTime = 0, nMemory = 0; bOk && (nTime < TIME_CHILDREN || nMemory < MEMORY_CHILDREN);) {
    if (nTime < TIME_CHILDREN) bOk = TimeRun(strFull, tf) && ++nTime;
    if (bOk && nMemory < MEMORY_CHILDREN) bOk = MemoryRun(mf) && ++nMemory;
  }
  if (bOk) {
    PrintTime(tf);
    PrintMemory(mf);
  }
  DeleteFileA(STAGE_PATH);
  return !bOk ? 1 : g_bMissed ? 2 : 0;
}
