// Fills as an author makes them, with the brushes authors use: an enemy character that carries a
// flow of several commands (and an item that carries commands) beside the same record without
// them. On a 512 x 512 stage with a tenth of its cells placed and an undo depth of 9:
// - the first fill of each layer in the running editor, each in a fresh process: the editor
//   started on the sample project with its stage window and tool windows, the stage opened from
//   its file through the stage window's open command, the layer and the fill tool chosen through
//   their buttons' commands, and a click on the view sent through the system's input; timed from
//   the press to the editor answering again, its queue worked as its main loop works it (the idle
//   step that the press wakes, the press, the redraws of the view and of the layer's tool windows
//   that follow it, painting included, until nothing is left waiting), wall and CPU time;
// - a fill over a layer filled before in the same way, with an enemy that carries two flows of 16
//   and 8 mixed commands or an item that carries 12, against the same fill over a layer filled with
//   the plain enemy or item (the clicked cell's record there has nothing to compare), each in a
//   fresh process, timed as the first fill;
// - the undo and the redo of a whole 512 x 512 fill of each layer, the brush with and without its
//   commands taking turns in this process, each order in turn;
// - the first save after a fill of each layer, against the next save of the same stage in the same
//   process, both over a copy of the stage's file, and the memory the process's first save and the
//   undo of the fill back to an empty layer add, each in a fresh process that opened the stage
//   from its file.
// Every figure is a median.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AppGlobals.h"
#include "app/Paths.h"
#include "app/WindowList.h"
#include "bench/BenchChild.h"
#include "bench/BenchClock.h"
#include "bench/BenchEditor.h"
#include "bench/BenchStage.h"
#include "bench/WindowStart.h"
#include "model/Palette.h"
#include "model/Stage.h"
#include "model/StageEditState.h"
#include "resources/PaletteIds.h"
#include "resources/StageIds.h"
#include "stage/FrameWnd.h"
#include "stage/StageWnd.h"
#include "stage/Tools.h"
#include "startup/MainLoop.h"

namespace {

constexpr int32_t SIZE = 512;
constexpr int32_t DEPTH = 9;
constexpr int COMMANDS = 8;  // the commands of the enemy's flow (and of the item)
constexpr int MODEL_RUNS = 7;
constexpr int CLICK_RUNS = 5;
constexpr int SAVE_RUNS = 5;
constexpr DWORD TIMEOUT_MS = 60000;
const char* const STAGE_PATH = "fill_bench.stg4_778";
const char* const RESULT_PATH = "fill_bench_child.txt";
const char* const LAYER_NAMES[] = {"blocks", "characters", "items"};

bool g_bMissed = false;

void Target(const std::string& strName, double dFigure, const char* pszUnit, double dGoal) {
  g_bMissed = g_bMissed || !(dFigure <= dGoal);
  printf("target %s: %.2f%s (goal <= %.2f%s) %s\n", strName.c_str(), dFigure, pszUnit, dGoal, pszUnit,
         dFigure <= dGoal ? "met" : "missed");
}

void MakeStage(cEdStage& stage) { MakeTenthPlacedStage(stage, SIZE, DEPTH); }

// The brush of a layer: the common palette's first entry of it that shows something (for the
// characters, an enemy), or a record of its own when there is none; with bCommands a character
// gets a flow of COMMANDS commands and an item COMMANDS commands, as an author's enemy and a
// prize item carry them. Blocks carry none.
cEdFlow BrushFlow() {
  cEdFlow flow;
  for (int i = 0; i < COMMANDS; ++i) flow.m_vCommand.push_back(WaitCommand(10 + 7 * i));
  return flow;
}
cEdChara CharaBrush(bool bCommands) {
  cEdChara c = CommonEnemy();
  c.m_vFlow.clear();
  if (bCommands) c.m_vFlow.assign(1, BrushFlow());
  return c;
}
cEdItem ItemBrush(bool bCommands) {
  cEdItem it;
  for (size_t i = 1; i < CommonPalette.m_vItem.size() && it.m_nGraphic == 0; ++i)
    if (CommonPalette.m_vItem[i].m_nGraphic != 0) it = CommonPalette.m_vItem[i];
  if (it.m_nGraphic == 0) it.m_nGraphic = 9;
  it.m_vCommand.clear();
  if (bCommands) it.m_vCommand = BrushFlow().m_vCommand;
  return it;
}
cEdBlock BlockBrush() {
  cEdBlock b;
  for (size_t i = 1; i < CommonPalette.m_vBlock.size() && b.m_nGraphic == 0; ++i)
    if (CommonPalette.m_vBlock[i].m_nGraphic != 0) b = CommonPalette.m_vBlock[i];
  if (b.m_nGraphic == 0) b.m_nGraphic = 9;
  return b;
}
void SetBrush(int32_t nLayer, bool bCommands) {
  cStageEditState& st = StageEditState;
  st.m_nBrushWidth = st.m_nBrushHeight = 1;
  if (nLayer == LAYER_BLOCK) st.m_vBrushBlock.assign(1, BlockBrush());
  if (nLayer == LAYER_CHARA) st.m_vBrushChara.assign(1, CharaBrush(bCommands));
  if (nLayer == LAYER_ITEM) st.m_vBrushItem.assign(1, ItemBrush(bCommands));
}
// The brush of a layer that a fill over a fill puts down first: the plain enemy or item, or with
// bHeavy the enemy with two flows of 16 and 8 mixed commands and the item with 12 of them.
void SetUnderBrush(int32_t nLayer, bool bHeavy) {
  SetBrush(nLayer, false);
  if (!bHeavy) return;
  cStageEditState& st = StageEditState;
  if (nLayer == LAYER_CHARA) st.m_vBrushChara.data()[0].m_vFlow = {MixedFlow(16), MixedFlow(8, 16)};
  if (nLayer == LAYER_ITEM)
    for (int i = 0; i < 12; ++i) st.m_vBrushItem.data()[0].m_vCommand.push_back(MixedCommand(i, true));
}
// The brush that then fills over it: the plain record of another graphic.
void SetOverBrush(int32_t nLayer) {
  SetBrush(nLayer, false);
  cStageEditState& st = StageEditState;
  if (nLayer == LAYER_CHARA) ++st.m_vBrushChara.data()[0].m_nGraphic;
  if (nLayer == LAYER_ITEM) ++st.m_vBrushItem.data()[0].m_nGraphic;
}
int16_t BrushGraphic(int32_t nLayer) {
  const cStageEditState& st = StageEditState;
  return nLayer == LAYER_BLOCK ? st.m_vBrushBlock[0].m_nGraphic
         : nLayer == LAYER_CHARA ? st.m_vBrushChara[0].m_nGraphic
                                 : st.m_vBrushItem[0].m_nGraphic;
}
int16_t GraphicAt(int32_t nLayer, int32_t i) {
  return nLayer == LAYER_BLOCK ? Stage.m_vBlockGrid[i].m_nGraphic
         : nLayer == LAYER_CHARA ? Stage.m_vCharaGrid[i].m_nGraphic
                                 : Stage.m_vItemGrid[i].m_nGraphic;
}
// The cells of a layer that show a graphic.
int32_t CellsOf(int32_t nLayer, int16_t nGraphic) {
  int32_t n = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(Stage.m_vCharaGrid.size()); ++i) n += GraphicAt(nLayer, i) == nGraphic;
  return n;
}

bool Placed(int32_t nLayer, int32_t i) {
  return nLayer == LAYER_BLOCK ? Stage.m_vBlockGrid.Placed(i)
         : nLayer == LAYER_CHARA ? Stage.m_vCharaGrid.Placed(i)
                                 : Stage.m_vItemGrid.Placed(i);
}
size_t Held(int32_t nLayer) {
  return nLayer == LAYER_BLOCK ? Stage.m_vBlockGrid.Held()
         : nLayer == LAYER_CHARA ? Stage.m_vCharaGrid.Held()
                                 : Stage.m_vItemGrid.Held();
}

// ---------------------------------------------------------------------------------------------
// The first fill in the running editor (a child process per fill).

void PumpOnce() { PumpEditor(); }

// Nothing waits for the editor: no input, no message posted or sent to it, no window to paint.
bool Answered() { return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT)) == 0; }

// Works the editor's queue as its main loop does until fnDone holds with nothing left waiting: each
// message through the window list's pre-translation, closed sheets reaped after it, and whenever
// the queue runs dry while the editor is active, the loop's own idle step, which waits for the next
// message and then draws the tool windows before that message is handled. With bWoken the editor
// was waiting in that step when the message came (an author's press finds a settled editor
// there): the step's drawing comes first. A timer of the thread's own ends the idle step's wait
// now and then, so that a press that does nothing comes to the time limit. False at the time
// limit.
template <class Done>
bool RunEditorUntil(Done fnDone, DWORD dwStart, bool bWoken) {
  const UINT_PTR nTimer = SetTimer(nullptr, 0, 250, nullptr);
  bool bDone = false;
  if (bWoken && g_bAppActive && g_pCurEditor) IdleStep();
  for (;;) {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!WindowList.PreTranslate(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      WindowList.ReapClosedSheets();
      continue;
    }
    if (fnDone() && Answered()) {
      bDone = true;
      break;
    }
    if (GetTickCount() - dwStart > TIMEOUT_MS) break;
    if (!g_bAppActive || !g_pCurEditor)
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    else
      IdleStep();
  }
  KillTimer(nullptr, nTimer);
  return bDone;
}

std::string g_strOpenAnswer;
int AnswerOpen(const cFileDlgAsk& ask) {
  if (ask.bSave) return 0;
  lstrcpynA(ask.pszFile, g_strOpenAnswer.c_str(), ask.nSize);
  return 1;
}

bool MouseButton(DWORD dwFlags) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = dwFlags;
  return SendInput(1, &in, sizeof in) == 1;
}

// A press on the view at pt, timed until fnDone holds and the editor answers again, and its
// release; false when fnDone did not come to hold.
template <class Done>
bool PressView(POINT pt, Done fnDone, cTimes& t) {
  SetCursorPos(pt.x, pt.y);
  const DWORD dwStart = GetTickCount();
  bool bDone = false;
  t = Timed([&] {
    if (!MouseButton(MOUSEEVENTF_LEFTDOWN)) return;
    bDone = RunEditorUntil(fnDone, dwStart, true);
  });
  MouseButton(MOUSEEVENTF_LEFTUP);
  while (GetAsyncKeyState(VK_LBUTTON) < 0 && GetTickCount() - dwStart < TIMEOUT_MS) PumpOnce();
  PumpOnce();
  return bDone;
}

// bOk, wall ms, CPU ms, cells the fill wrote, MiB of memory it took, tool windows of the layer shown.
// With nUnder 0 or 1 the empty area is filled first, untimed, with the plain or the heavy brush of
// SetUnderBrush, and the fill timed is the one over it with SetOverBrush.
int ClickChild(int32_t nLayer, bool bCommands, int nUnder, const char* pszStage) {
  std::vector<double> vOut = {0, 0, 0, 0, 0, 0};
  // The editor works in its project's folder, which goes with it: the figures go where the parent
  // looks for them.
  char szResult[MAX_PATH];
  GetFullPathNameA(RESULT_PATH, MAX_PATH, szResult, nullptr);
  const std::string strDir = StartBenchEditor("fill_click_bench");
  if (strDir.empty()) return 1;
  PumpOnce();
  cStageWnd* lpWnd = FrameWnd.m_lpStageWnd;
  // The stage file goes where the editor keeps its stages; the open dialog is answered with it.
  g_strOpenAnswer = strDir + "\\data\\stg4\\fill_bench.stg4_778";
  bool bOk = lpWnd && CopyFileA(pszStage, g_strOpenAnswer.c_str(), FALSE);
  if (bOk) {
    SetFileDlgFn(AnswerOpen);
    SendMessageA(lpWnd->m_hWnd, WM_COMMAND, ID_STAGE_OPEN, 0);
    PumpOnce();
    bOk = StageEditState.m_bStageOpen && Stage.m_nWidth == SIZE && Stage.m_nHeight == SIZE;
    if (!bOk) printf("the stage was not opened\n");
  }
  static const uint16_t LAYER_CMD[] = {ID_TB_LAYER_BLOCK, ID_TB_LAYER_CHARA, ID_TB_LAYER_ITEM};
  static const int TOOL_WND[] = {cStageWnd::TOOL_COMMON_BLOCK, cStageWnd::TOOL_COMMON_CHARA, cStageWnd::TOOL_COMMON_ITEM};
  if (bOk) {
    // The layer's tool window may still be on its way when the command returns (on a busy machine
    // it was): the editor's queue is worked until the window is there, and again until the tool
    // is chosen.
    SendMessageA(lpWnd->m_hWnd, WM_COMMAND, LAYER_CMD[nLayer], 0);
    auto palette = [&] { return lpWnd->m_lpTool[TOOL_WND[nLayer]]; };
    RunEditorUntil([&] { return StageEditState.m_nLayer == nLayer && palette() && palette()->m_hWnd; }, GetTickCount(),
                   false);
    if (palette() && palette()->m_hWnd) SendMessageA(palette()->m_hWnd, WM_COMMAND, ID_TOOL_FILL, 0);
    SetBrush(nLayer, bCommands);
    RunEditorUntil([] { return StageEditState.m_nTool == 3; }, GetTickCount(), false);
    bOk = StageEditState.m_nLayer == nLayer && StageEditState.m_nTool == 3;
    if (!bOk)
      printf("the layer or the fill tool was not chosen (layer %d, tool %d, its window %s)\n", StageEditState.m_nLayer,
             StageEditState.m_nTool, palette() && palette()->m_hWnd ? "there" : "missing");
  }
  // An empty cell near the view's top-left corner, in row nRow of the view, and its middle on the
  // screen.
  auto emptyCell = [&](int32_t nRow, POINT& ptCell) {
    for (int32_t k = 0; k < 8; ++k) {
      const int32_t x = lpWnd->m_nViewCol + 2 + k, y = lpWnd->m_nViewRow + nRow;
      if (Placed(nLayer, Stage.CellIndex(x, y))) continue;
      ptCell = POINT{lpWnd->m_nViewX + (2 + k) * cStageWnd::CELL + 16, lpWnd->m_nViewY + nRow * cStageWnd::CELL + 16};
      ClientToScreen(lpWnd->m_hWnd, &ptCell);
      return WindowFromPoint(ptCell) == lpWnd->m_hWnd ? Stage.CellIndex(x, y) : -1;
    }
    return -1;
  };
  // A fill over a fill is made from a cell two rows below the one it is timed at: a second press
  // at the same place would be a double click.
  POINT pt = {0, 0}, ptUnder = {0, 0};
  const int32_t nCell = bOk ? emptyCell(2, pt) : -1;
  const int32_t nUnderCell = bOk && nUnder >= 0 ? emptyCell(4, ptUnder) : -1;
  if (bOk && (nCell < 0 || (nUnder >= 0 && nUnderCell < 0))) {
    printf("no empty cell of the view lies open to a click\n");
    bOk = false;
  }
  // The layer's tool windows, as the sample project shows them: the fill redraws them all.
  static const int LAYER_TOOLS[][3] = {{cStageWnd::TOOL_COMMON_BLOCK, cStageWnd::TOOL_STAGE_BLOCK, -1},
                                       {cStageWnd::TOOL_COMMON_CHARA, cStageWnd::TOOL_STAGE_CHARA, cStageWnd::TOOL_GROUP},
                                       {cStageWnd::TOOL_COMMON_ITEM, cStageWnd::TOOL_STAGE_ITEM, -1}};
  int nTools = 0, nShown = 0;
  for (int nTool : LAYER_TOOLS[nLayer])
    if (bOk && nTool >= 0) {
      const cDialog* lpTool = lpWnd->m_lpTool[nTool];
      ++nTools;
      nShown += lpTool && lpTool->m_hWnd && IsWindowVisible(lpTool->m_hWnd);
    }
  if (nShown < nTools) {
    printf("the layer's tool windows are not all shown\n");
    bOk = false;
  }
  // Settled as the editor is before a press: its queue worked off, the idle step run once.
  auto settle = [&] {
    for (int k = 0; k < 3; ++k) {
      RunEditorUntil([] { return true; }, GetTickCount(), false);
      UpdateWindow(lpWnd->m_hWnd);
    }
  };
  if (bOk) {
    SetForegroundWindow(lpWnd->m_hWnd);
    SetCursorPos(pt.x, pt.y);
    settle();
  }
  if (bOk && nUnder >= 0) {
    SetUnderBrush(nLayer, nUnder != 0);
    cTimes t;
    bOk = PressView(ptUnder, [&] { return Placed(nLayer, nUnderCell) && Placed(nLayer, nCell); }, t);
    if (!bOk) printf("the click did not fill the layer the first time\n");
    SetOverBrush(nLayer);
    settle();
  }
  if (bOk) {
    const int16_t nGraphic = BrushGraphic(nLayer);
    const int32_t nCells0 = CellsOf(nLayer, nGraphic);
    const double dMem0 = PrivateMiB();
    cTimes t;
    const bool bDone = PressView(pt, [&] { return GraphicAt(nLayer, nCell) == nGraphic; }, t);
    const double dMem = PrivateMiB() - dMem0;
    if (!bDone) printf("the click did not fill the layer\n");
    vOut = {bDone ? 1.0 : 0.0, t.tWall * 1e3, t.tCpu * 1e3, static_cast<double>(CellsOf(nLayer, nGraphic) - nCells0),
            dMem, static_cast<double>(nTools)};
  }
  SetFileDlgFn(nullptr);
  // The stage is not saved: the editor goes without asking.
  StageEditState.m_bStageChanged = 0;
  EndBenchEditor(strDir, PumpOnce);
  return WriteChildFigures(szResult, vOut) ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// The model: undo and redo of a whole fill, and the first save after a fill.

void Undo() { StageEditState.Undo(Stage.m_vBlockGrid, Stage.m_vCharaGrid, Stage.m_vItemGrid); }
void Redo() { StageEditState.Redo(Stage.m_vBlockGrid, Stage.m_vCharaGrid, Stage.m_vItemGrid); }

struct cUndoFigures {
  std::vector<double> vUndo, vRedo, vUndoCpu, vRedoCpu;
};

// The layer emptied on a stage set up afresh, filled whole with its undo step; its undo and redo
// timed.
void UndoRedo(int32_t nLayer, bool bCommands, cUndoFigures& f) {
  StageEditState.ClearUndo();
  MakeStage(Stage);
  StageEditState.Reset();
  StageEditState.AllocUndo(DEPTH, Stage.m_nPitch, Stage.m_nHeight);
  StageEditState.SelectLayer(nLayer);
  SetBrush(nLayer, bCommands);
  const int32_t nCells = Stage.m_nPitch * Stage.m_nHeight;
  if (nLayer == LAYER_BLOCK) cEdStage::ClearBlockGrid(Stage.m_vBlockGrid, nCells);
  if (nLayer == LAYER_CHARA) cEdStage::ClearCharaGrid(Stage.m_vCharaGrid, nCells);
  if (nLayer == LAYER_ITEM) cEdStage::ClearItemGrid(Stage.m_vItemGrid, nCells);
  FillClickAt(1, 1);
  const cTimes u = Timed(Undo);
  const cTimes r = Timed(Redo);
  if (Held(nLayer) != static_cast<size_t>(SIZE) * SIZE) printf("THE FILL WAS NOT REDONE WHOLE\n");
  f.vUndo.push_back(u.tWall * 1e3);
  f.vUndoCpu.push_back(u.tCpu * 1e3);
  f.vRedo.push_back(r.tWall * 1e3);
  f.vRedoCpu.push_back(r.tCpu * 1e3);
  StageEditState.ClearUndo();
}

// Where a save of the child goes: a copy of the stage file it opened, so that every save it times
// writes over a file of the same size, as an author's save writes over the stage's file.
std::string SaveTarget(const char* pszStage, int n) {
  const std::string strPath = "saved_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(n) + ".stg4_778";
  return CopyFileA(pszStage, strPath.c_str(), FALSE) ? strPath : std::string();
}

// bOk, first save wall ms, its CPU ms, next save wall ms, its CPU ms, MiB the first save added,
// MiB of the file, MiB the undo of the fill added, the first save of the process wall ms, its CPU ms.
// The memory is read around the first save after the first fill, which is also the first save of
// the process: it counts the writer's buffers as they are first taken. That fill is then undone
// and the layer filled again with the same brush; the first save after that fill is timed against
// the next save, both after a save of the process has paid what only the first one does (the
// writer's buffers and thread, the first validation of the records read): what the yardstick does
// not pay, the save it measures does not pay either.
int SaveChild(int32_t nLayer, const char* pszStage) {
  std::vector<double> vOut(10, 0.0);
  bool bOk = Stage.LoadThreaded(pszStage) != 0;
  if (bOk) StageEditState.AllocUndo(Stage.m_nUndoDepth, Stage.m_nPitch, Stage.m_nHeight);
  StageEditState.Reset();
  StageEditState.SelectLayer(nLayer);
  SetBrush(nLayer, true);
  const size_t nHeld0 = Held(nLayer);
  const std::string aTarget[] = {SaveTarget(pszStage, 0), SaveTarget(pszStage, 1), SaveTarget(pszStage, 2)};
  bOk = bOk && !aTarget[0].empty() && !aTarget[1].empty() && !aTarget[2].empty();
  if (bOk) FillClickAt(0, 0);
  auto filled = [&] { return Held(nLayer) > nHeld0 + static_cast<size_t>(SIZE) * SIZE / 2 && Placed(nLayer, 0); };
  bOk = bOk && filled();
  if (bOk) {
    const double dMem0 = PrivateMiB();
    int bSaved = 0;
    const cTimes cold = Timed([&] { bSaved = Stage.Save(aTarget[0].c_str()); });
    const double dMem1 = PrivateMiB();
    WIN32_FILE_ATTRIBUTE_DATA fa = {};
    GetFileAttributesExA(aTarget[0].c_str(), GetFileExInfoStandard, &fa);
    const double dFile = (static_cast<double>(fa.nFileSizeHigh) * 4294967296.0 + fa.nFileSizeLow) / 1048576.0;
    const double dMemU0 = PrivateMiB();
    Undo();
    const double dMemU1 = PrivateMiB();
    bOk = bSaved && !Placed(nLayer, 0);
    FillClickAt(0, 0);
    bOk = bOk && filled();
    const cTimes first = Timed([&] { bSaved &= Stage.Save(aTarget[1].c_str()); });
    const cTimes next = Timed([&] { bSaved &= Stage.Save(aTarget[2].c_str()); });
    bOk = bOk && bSaved;
    vOut = {bOk ? 1.0 : 0.0,    first.tWall * 1e3, first.tCpu * 1e3, next.tWall * 1e3, next.tCpu * 1e3,
            dMem1 - dMem0,      dFile,             dMemU1 - dMemU0,  cold.tWall * 1e3, cold.tCpu * 1e3};
  }
  for (const std::string& s : aTarget) DeleteFileA(s.c_str());
  return WriteChildFigures(RESULT_PATH, vOut) ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// The parent.

struct cCase {
  int32_t nLayer;
  bool bCommands;
  int nUnder;  // -1: the layer's first fill; else over a fill of the plain (0) or heavy (1) brush
};
const cCase CLICK_CASES[] = {{LAYER_BLOCK, false, -1}, {LAYER_CHARA, true, -1}, {LAYER_CHARA, false, -1},
                             {LAYER_ITEM, true, -1},   {LAYER_ITEM, false, -1}};
const cCase OVER_CASES[] = {{LAYER_CHARA, false, 1}, {LAYER_CHARA, false, 0}, {LAYER_ITEM, false, 1},
                            {LAYER_ITEM, false, 0}};

std::string CaseName(const cCase& c) {
  if (c.nUnder >= 0)
    return std::string(LAYER_NAMES[c.nLayer]) + " over a fill of the " +
           (c.nLayer == LAYER_CHARA ? c.nUnder ? "enemy with 24 commands" : "plain enemy"
                                    : c.nUnder ? "item with 12 commands" : "plain item");
  if (c.nLayer == LAYER_BLOCK) return "blocks";
  return std::string(LAYER_NAMES[c.nLayer]) + (c.bCommands ? c.nLayer == LAYER_CHARA ? ", enemy with a flow" : ", item with commands"
                                                           : c.nLayer == LAYER_CHARA ? ", plain enemy" : ", plain item");
}

// The click children of nCases cases, CLICK_RUNS of each: wall and CPU medians. False when one
// of them did not fill.
bool RunClicks(const cCase* pCases, int nCases, const std::string& strStage, double* pWall, double* pCpu) {
  std::vector<double> vWall[8], vCpu[8];
  double aCells[8] = {}, aMiB[8] = {}, aTools[8] = {};
  std::vector<double> v;
  for (int r = 0; r < CLICK_RUNS; ++r)
    for (int k = 0; k < nCases; ++k) {
      // The cases take turns, each round starting one further on and every other one backwards.
      const int n = r % 2 ? nCases - 1 - (k + r / 2) % nCases : (k + r / 2) % nCases;
      const cCase& c = pCases[n];
      const std::string strArgs = "click " + std::to_string(c.nLayer) + " " + (c.bCommands ? "1" : "0") + " " +
                                  std::to_string(c.nUnder) + " \"" + strStage + "\"";
      if (!RunChild(strArgs, RESULT_PATH, v) || v.size() != 6 || v[0] != 1) {
        printf("THE CLICK IN THE EDITOR DID NOT FILL (%s)\n", CaseName(c).c_str());
        return false;
      }
      vWall[n].push_back(v[1]);
      vCpu[n].push_back(v[2]);
      aCells[n] = v[3];
      aMiB[n] = v[4];
      aTools[n] = v[5];
    }
  for (int n = 0; n < nCases; ++n) {
    pWall[n] = Median(vWall[n]);
    pCpu[n] = Median(vCpu[n]);
    printf("  %s: %.1f ms wall, %.1f ms CPU (%.0f cells written, %.1f MiB more memory, %.0f tool windows redrawn)\n",
           CaseName(pCases[n]).c_str(), pWall[n], pCpu[n], aCells[n], aMiB[n], aTools[n]);
  }
  return true;
}

bool ClickFigures(const std::string& strStage) {
  constexpr int N = sizeof CLICK_CASES / sizeof CLICK_CASES[0];
  double aWall[N], aCpu[N];
  printf("first fill of a layer in the running editor, the stage %d x %d (10%% placed, undo depth %d) just opened "
         "from its file, a click on the view through the system's input, from the press to the editor answering "
         "again (medians of %d fresh processes):\n",
         SIZE, SIZE, DEPTH, CLICK_RUNS);
  if (!RunClicks(CLICK_CASES, N, strStage, aWall, aCpu)) return false;
  for (int n = 0; n < N; ++n)
    Target("first fill in the editor after opening 512 x 512, click to answer, " + CaseName(CLICK_CASES[n]), aWall[n],
           " ms", 50.0);
  return true;
}

// The fill over a layer that a fill of the heavy or the plain brush covers, the cases of a layer
// side by side.
bool OverFigures(const std::string& strStage) {
  constexpr int N = sizeof OVER_CASES / sizeof OVER_CASES[0];
  double aWall[N], aCpu[N];
  printf("a fill over a layer filled before in the running editor, the stage %d x %d (10%% placed) just opened from "
         "its file, the first fill made by a click too, the second one with the plain record of another graphic, "
         "timed from its press to the editor answering again (medians of %d fresh processes):\n",
         SIZE, SIZE, CLICK_RUNS);
  if (!RunClicks(OVER_CASES, N, strStage, aWall, aCpu)) return false;
  for (int n = 0; n < N; n += 2) {
    const std::string strName = "fill over a 512 x 512 fill in the editor, click to answer, " + CaseName(OVER_CASES[n]);
    Target(strName, aWall[n], " ms", 50.0);
    Target(strName + " / over the plain one", aWall[n] / aWall[n + 1], "", 1.5);
  }
  return true;
}

void UndoFigures() {
  // Per layer that carries commands: with them and without, each order in turn.
  cUndoFigures f[LAYER_COUNT][2];
  for (int r = 0; r < MODEL_RUNS; ++r)
    for (int32_t nLayer = 0; nLayer < LAYER_COUNT; ++nLayer) {
      if (nLayer == LAYER_BLOCK) {
        UndoRedo(nLayer, false, f[nLayer][0]);
        continue;
      }
      const bool bFirst = r % 2 == 0;
      UndoRedo(nLayer, bFirst, f[nLayer][bFirst ? 1 : 0]);
      UndoRedo(nLayer, !bFirst, f[nLayer][bFirst ? 0 : 1]);
    }
  printf("undo and redo of a whole %d x %d fill with its brush (medians of %d runs, the brushes taking turns):\n", SIZE,
         SIZE, MODEL_RUNS);
  printf("  blocks: undo %.2f ms [cpu %.2f], redo %.2f ms [cpu %.2f]\n", Median(f[0][0].vUndo), Median(f[0][0].vUndoCpu),
         Median(f[0][0].vRedo), Median(f[0][0].vRedoCpu));
  for (int32_t nLayer : {LAYER_CHARA, LAYER_ITEM}) {
    const char* pszWith = nLayer == LAYER_CHARA ? "enemy with a flow of 8 commands" : "item with 8 commands";
    printf("  %s, %s: undo %.2f ms [cpu %.2f], redo %.2f ms [cpu %.2f]; without them: undo %.2f ms [cpu %.2f], redo "
           "%.2f ms [cpu %.2f]\n",
           LAYER_NAMES[nLayer], pszWith, Median(f[nLayer][1].vUndo), Median(f[nLayer][1].vUndoCpu),
           Median(f[nLayer][1].vRedo), Median(f[nLayer][1].vRedoCpu), Median(f[nLayer][0].vUndo),
           Median(f[nLayer][0].vUndoCpu), Median(f[nLayer][0].vRedo), Median(f[nLayer][0].vRedoCpu));
  }
  Target("undo of a whole 512 x 512 fill, blocks", Median(f[0][0].vUndo), " ms", 50.0);
  Target("redo of a whole 512 x 512 fill, blocks", Median(f[0][0].vRedo), " ms", 50.0);
  for (int32_t nLayer : {LAYER_CHARA, LAYER_ITEM}) {
    const std::string strWith = nLayer == LAYER_CHARA ? "characters, enemy with a flow" : "items, item with commands";
    Target("undo of a whole 512 x 512 fill, " + strWith, Median(f[nLayer][1].vUndo), " ms", 50.0);
    Target("redo of a whole 512 x 512 fill, " + strWith, Median(f[nLayer][1].vRedo), " ms", 50.0);
    Target("undo of a whole 512 x 512 fill, " + strWith + " / without it",
           Median(f[nLayer][1].vUndo) / Median(f[nLayer][0].vUndo), "", 1.5);
    Target("redo of a whole 512 x 512 fill, " + strWith + " / without it",
           Median(f[nLayer][1].vRedo) / Median(f[nLayer][0].vRedo), "", 1.5);
  }
}

bool SaveFigures() {
  std::vector<double> vFirst[LAYER_COUNT], vFirstCpu[LAYER_COUNT], vNext[LAYER_COUNT], vNextCpu[LAYER_COUNT],
      vSaveMem[LAYER_COUNT], vUndoMem[LAYER_COUNT], vFile[LAYER_COUNT], vCold[LAYER_COUNT], vColdCpu[LAYER_COUNT];
  std::vector<double> v;
  for (int r = 0; r < SAVE_RUNS; ++r)
    for (int k = 0; k < LAYER_COUNT; ++k) {
      const int32_t nLayer = r % 2 ? LAYER_COUNT - 1 - (k + r / 2) % LAYER_COUNT : (k + r / 2) % LAYER_COUNT;
      if (!RunChild("save " + std::to_string(nLayer) + " " + STAGE_PATH, RESULT_PATH, v) || v.size() != 10 || v[0] != 1) {
        printf("THE SAVE AFTER A FILL FAILED (%s)\n", LAYER_NAMES[nLayer]);
        return false;
      }
      vFirst[nLayer].push_back(v[1]);
      vFirstCpu[nLayer].push_back(v[2]);
      vNext[nLayer].push_back(v[3]);
      vNextCpu[nLayer].push_back(v[4]);
      vSaveMem[nLayer].push_back(v[5]);
      vFile[nLayer].push_back(v[6]);
      vUndoMem[nLayer].push_back(v[7]);
      vCold[nLayer].push_back(v[8]);
      vColdCpu[nLayer].push_back(v[9]);
    }
  printf("first save after a fill of a layer of the stage just opened from its file (the brush with its commands), "
         "against the next save of the same stage, each over a copy of the stage's file, after a fill, a save and "
         "its undo have paid what only a process's first save does; the memory the first save of the process and "
         "the undo of its fill add (medians of %d fresh processes):\n",
         SAVE_RUNS);
  for (int l = 0; l < LAYER_COUNT; ++l)
    printf("  %s: first save %.1f ms [cpu %.1f], next save %.1f ms [cpu %.1f]; the process's first save %.1f ms [cpu "
           "%.1f]; file %.1f MiB; memory added by the first save %.2f MiB, by the undo of the fill %.2f MiB\n",
           LAYER_NAMES[l], Median(vFirst[l]), Median(vFirstCpu[l]), Median(vNext[l]), Median(vNextCpu[l]),
           Median(vCold[l]), Median(vColdCpu[l]), Median(vFile[l]), Median(vSaveMem[l]), Median(vUndoMem[l]));
  for (int l = 0; l < LAYER_COUNT; ++l) {
    const std::string strLayer = LAYER_NAMES[l];
    Target("first save after a 512 x 512 fill / next save, " + strLayer, Median(vFirst[l]) / Median(vNext[l]), "", 1.2);
    Target("memory added by the first save after a fill / file size, " + strLayer, Median(vSaveMem[l]) / Median(vFile[l]),
           "", 0.1);
    Target("memory added by the undo of that fill / file size, " + strLayer, Median(vUndoMem[l]) / Median(vFile[l]), "",
           0.1);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc > 5 && std::string(argv[1]) == "click")
    return ClickChild(atoi(argv[2]), atoi(argv[3]) != 0, atoi(argv[4]), argv[5]);
  if (argc > 3 && std::string(argv[1]) == "save") return SaveChild(atoi(argv[2]), argv[3]);
  std::string strFull;
  if (!WriteStageFile(MakeStage, STAGE_PATH, strFull)) return 1;
  // With "over" as its argument it only times the fills over a fill.
  const bool bAll = argc < 2 || std::string(argv[1]) != "over";
  if (bAll) UndoFigures();
  bool bOk = !bAll || SaveFigures();
  bOk = (!bAll || ClickFigures(strFull)) && bOk;
  bOk = OverFigures(strFull) && bOk;
  DeleteFileA(STAGE_PATH);
  return !bOk ? 1 : g_bMissed ? 2 : 0;
}
