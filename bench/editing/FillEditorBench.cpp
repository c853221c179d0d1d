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
//   from its file;
// - the first Ctrl+Z in the running editor after a fill over a fill whose area took in cells placed
//   before with the first fill's record (the enemy with 24 commands, the plain item) and read from
//   the stage's file, each keeping its position in its record, against the same undo where no
//   cells were placed before, each in a fresh process, timed as the first fill, and the memory it
//   adds against the file of the stage as it leaves it.
// Every figure is a median; a target whose figure could not be taken is printed as missed, with
// the reason.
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
// A target whose figure could not be taken: missed, and why.
void Missed(const std::string& strName, const char* pszUnit, double dGoal, const std::string& strWhy) {
  g_bMissed = true;
  printf("target %s: -%s (goal <= %.2f%s) missed (%s)\n", strName.c_str(), pszUnit, dGoal, pszUnit, strWhy.c_str());
}
// The target with its figure, or missed for the reason strWhy gives when it is not empty.
void TargetOr(const std::string& strWhy, const std::string& strName, double dFigure, const char* pszUnit, double dGoal) {
  if (strWhy.empty())
    Target(strName, dFigure, pszUnit, dGoal);
  else
    Missed(strName, pszUnit, dGoal, strWhy);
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

// The stage window as it is now: opening a stage deletes the window and makes it anew, so nothing
// keeps its address across an open.
cStageWnd* StageWnd() { return FrameWnd.m_lpStageWnd; }

// What a child that fills in the running editor works with: the editor started on its project,
// a stage opened through the stage window, the layer and the fill tool chosen, an empty cell of the
// view to fill at (and with bUnder one more, two rows below, for the fill that goes first) and the
// layer's tool windows counted.
struct cFillSession {
  std::string strDir;
  POINT pt = {0, 0}, ptUnder = {0, 0};
  int32_t nCell = -1, nUnderCell = -1;
  int nTools = 0;
};

// Settled as the editor is before a press: its queue worked off, the idle step run once.
void Settle() {
  for (int k = 0; k < 3; ++k) {
    RunEditorUntil([] { return true; }, GetTickCount(), false);
    if (StageWnd()) UpdateWindow(StageWnd()->m_hWnd);
  }
}

// Starts the editor and opens the stage that fnWrite writes to the path it is given; false, having
// said why, when a step did not come about.
template <class Write>
bool StartFill(cFillSession& s, int32_t nLayer, bool bCommands, bool bUnder, Write fnWrite) {
  s.strDir = StartBenchEditor("fill_click_bench");
  if (s.strDir.empty()) return false;
  PumpOnce();
  // The stage file goes where the editor keeps its stages; the open dialog is answered with it.
  g_strOpenAnswer = s.strDir + "\\data\\stg4\\fill_bench.stg4_778";
  if (!StageWnd() || !fnWrite(g_strOpenAnswer)) {
    printf("the stage window or the stage file is missing\n");
    return false;
  }
  SetFileDlgFn(AnswerOpen);
  SendMessageA(StageWnd()->m_hWnd, WM_COMMAND, ID_STAGE_OPEN, 0);
  PumpOnce();
  if (!StageWnd() || !StageEditState.m_bStageOpen || Stage.m_nWidth != SIZE || Stage.m_nHeight != SIZE) {
    printf("the stage was not opened\n");
    return false;
  }
  static const uint16_t LAYER_CMD[] = {ID_TB_LAYER_BLOCK, ID_TB_LAYER_CHARA, ID_TB_LAYER_ITEM};
  static const int TOOL_WND[] = {cStageWnd::TOOL_COMMON_BLOCK, cStageWnd::TOOL_COMMON_CHARA, cStageWnd::TOOL_COMMON_ITEM};
  // The layer's tool window may still be on its way when the command returns (on a busy machine
  // it was): the editor's queue is worked until the window is there, and again until the tool
  // is chosen.
  SendMessageA(StageWnd()->m_hWnd, WM_COMMAND, LAYER_CMD[nLayer], 0);
  auto palette = [&]() -> cDialog* { return StageWnd() ? StageWnd()->m_lpTool[TOOL_WND[nLayer]] : nullptr; };
  RunEditorUntil([&] { return StageEditState.m_nLayer == nLayer && palette() && palette()->m_hWnd; }, GetTickCount(),
                 false);
  if (palette() && palette()->m_hWnd) SendMessageA(palette()->m_hWnd, WM_COMMAND, ID_TOOL_FILL, 0);
  SetBrush(nLayer, bCommands);
  RunEditorUntil([] { return StageEditState.m_nTool == 3; }, GetTickCount(), false);
  if (!StageWnd() || StageEditState.m_nLayer != nLayer || StageEditState.m_nTool != 3) {
    printf("the layer or the fill tool was not chosen (layer %d, tool %d, its window %s)\n", StageEditState.m_nLayer,
           StageEditState.m_nTool, palette() && palette()->m_hWnd ? "there" : "missing");
    return false;
  }
  // An empty cell near the view's top-left corner, in row nRow of the view, and its middle on the
  // screen.
  auto emptyCell = [&](int32_t nRow, POINT& ptCell) {
    const cStageWnd* lpWnd = StageWnd();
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
  s.nCell = emptyCell(2, s.pt);
  s.nUnderCell = bUnder ? emptyCell(4, s.ptUnder) : -1;
  if (s.nCell < 0 || (bUnder && s.nUnderCell < 0)) {
    printf("no empty cell of the view lies open to a click\n");
    return false;
  }
  // The layer's tool windows, as the sample project shows them: the fill redraws them all.
  static const int LAYER_TOOLS[][3] = {{cStageWnd::TOOL_COMMON_BLOCK, cStageWnd::TOOL_STAGE_BLOCK, -1},
                                       {cStageWnd::TOOL_COMMON_CHARA, cStageWnd::TOOL_STAGE_CHARA, cStageWnd::TOOL_GROUP},
                                       {cStageWnd::TOOL_COMMON_ITEM, cStageWnd::TOOL_STAGE_ITEM, -1}};
  int nShown = 0;
  s.nTools = 0;
  for (int nTool : LAYER_TOOLS[nLayer])
    if (nTool >= 0) {
      const cDialog* lpTool = StageWnd()->m_lpTool[nTool];
      ++s.nTools;
      nShown += lpTool && lpTool->m_hWnd && IsWindowVisible(lpTool->m_hWnd);
    }
  if (nShown < s.nTools) {
    printf("the layer's tool windows are not all shown\n");
    return false;
  }
  SetForegroundWindow(StageWnd()->m_hWnd);
  SetCursorPos(s.pt.x, s.pt.y);
  Settle();
  return true;
}

// The fill that goes first, from the lower cell with the brush of SetUnderBrush, untimed; the
// brush then the one of SetOverBrush. With nBrushCell the brush is that cell's record as the stage
// holds it (as the author picks up what was placed there before).
bool FillUnder(const cFillSession& s, int32_t nLayer, bool bHeavy, int32_t nBrushCell = -1) {
  SetUnderBrush(nLayer, bHeavy);
  if (nBrushCell >= 0 && nLayer == LAYER_CHARA) StageEditState.m_vBrushChara.assign(1, Stage.m_vCharaGrid[nBrushCell]);
  if (nBrushCell >= 0 && nLayer == LAYER_ITEM) StageEditState.m_vBrushItem.assign(1, Stage.m_vItemGrid[nBrushCell]);
  cTimes t;
  if (!PressView(s.ptUnder, [&] { return Placed(nLayer, s.nUnderCell) && Placed(nLayer, s.nCell); }, t)) {
    printf("the click did not fill the layer the first time\n");
    return false;
  }
  SetOverBrush(nLayer);
  Settle();
  return true;
}

// Takes the editor down without saving, and writes the figures where the parent looks for them
// (the editor works in its project's folder, which goes with it).
int EndFill(const cFillSession& s, const char* pszResult, const std::vector<double>& vOut) {
  SetFileDlgFn(nullptr);
  StageEditState.m_bStageChanged = 0;
  if (!s.strDir.empty()) EndBenchEditor(s.strDir, PumpOnce);
  return WriteChildFigures(pszResult, vOut) ? 0 : 1;
}

// bOk, wall ms, CPU ms, cells the fill wrote, MiB of memory it took, tool windows of the layer shown.
// With nUnder 0 or 1 the empty area is filled first, untimed, with the plain or the heavy brush of
// SetUnderBrush, and the fill timed is the one over it with SetOverBrush.
int ClickChild(int32_t nLayer, bool bCommands, int nUnder, const char* pszStage) {
  std::vector<double> vOut = {0, 0, 0, 0, 0, 0};
  char szResult[MAX_PATH];
  GetFullPathNameA(RESULT_PATH, MAX_PATH, szResult, nullptr);
  cFillSession s;
  bool bOk = StartFill(s, nLayer, bCommands, nUnder >= 0,
                       [&](const std::string& strTo) { return CopyFileA(pszStage, strTo.c_str(), FALSE) != 0; });
  if (bOk && nUnder >= 0) bOk = FillUnder(s, nLayer, nUnder != 0);
  if (bOk) {
    const int16_t nGraphic = BrushGraphic(nLayer);
    const int32_t nCells0 = CellsOf(nLayer, nGraphic);
    const double dMem0 = PrivateMiB();
    cTimes t;
    const bool bDone = PressView(s.pt, [&] { return GraphicAt(nLayer, s.nCell) == nGraphic; }, t);
    const double dMem = PrivateMiB() - dMem0;
    if (!bDone) printf("the click did not fill the layer\n");
    vOut = {bDone ? 1.0 : 0.0, t.tWall * 1e3, t.tCpu * 1e3, static_cast<double>(CellsOf(nLayer, nGraphic) - nCells0),
            dMem, static_cast<double>(s.nTools)};
  }
  return EndFill(s, szResult, vOut);
}

// The cells of the stage where an author placed the brush here and there before: empty cells of
// the stage a tenth placed, spread over it.
bool PlacedHere(int32_t x, int32_t y) { return x % 31 == 5 && y % 31 == 7 && (x + y * SIZE) % 10 != 3; }
int32_t PlacedCells() {
  int32_t n = 0;
  for (int32_t y = 0; y < SIZE; ++y)
    for (int32_t x = 0; x < SIZE; ++x) n += PlacedHere(x, y);
  return n;
}

// Ctrl+Z through the system's input, worked off until fnDone holds and the editor answers again.
template <class Done>
bool PressCtrlZ(Done fnDone) {
  const DWORD dwStart = GetTickCount();
  if (!SendCtrlKey('Z')) return false;
  return RunEditorUntil(fnDone, dwStart, true);
}

// bOk, wall ms and CPU ms of the first Ctrl+Z after a fill over a fill, MiB of memory it added, MiB
// of the stage's file as that undo leaves it, cells of the layer that hold the first fill's record
// again. The stage a tenth placed is opened with the first fill's brush placed on PlacedCells()
// cells of it before (with bPlaced; as an author saved them, so that each comes from the file), the
// empty area filled with that brush, then filled over with SetOverBrush: the fill over takes in the
// placed cells too, which equal the clicked one.
int UndoChild(int32_t nLayer, bool bPlaced, const char* pszStage) {
  std::vector<double> vOut = {0, 0, 0, 0, 0, 0};
  char szResult[MAX_PATH];
  GetFullPathNameA(RESULT_PATH, MAX_PATH, szResult, nullptr);
  const bool bHeavy = nLayer == LAYER_CHARA;
  cFillSession s;
  bool bOk = StartFill(s, nLayer, false, true, [&](const std::string& strTo) {
    if (!bPlaced) return CopyFileA(pszStage, strTo.c_str(), FALSE) != 0;
    std::unique_ptr<cEdStage> pSt(new cEdStage);
    if (!pSt->Load(pszStage)) return false;
    SetUnderBrush(nLayer, bHeavy);
    for (int32_t y = 0; y < SIZE; ++y)
      for (int32_t x = 0; x < SIZE; ++x) {
        if (!PlacedHere(x, y)) continue;
        const int32_t i = pSt->CellIndex(x, y);
        if (nLayer == LAYER_CHARA) pSt->m_vCharaGrid.Unwatched(i) = StageEditState.m_vBrushChara[0];
        if (nLayer == LAYER_ITEM) pSt->m_vItemGrid.Unwatched(i) = StageEditState.m_vBrushItem[0];
      }
    return pSt->Save(strTo.c_str()) != 0;
  });
  int32_t nPlacedCell = -1;
  for (int32_t y = 0; y < SIZE && nPlacedCell < 0; ++y)
    for (int32_t x = 0; x < SIZE && nPlacedCell < 0; ++x)
      if (PlacedHere(x, y)) nPlacedCell = Stage.CellIndex(x, y);
  // The placed records come back from the file validated (a command's reference to an item the
  // stage's palette lacks is cut back), so the first fill takes one of them as its brush: the
  // fill over then finds them equal to the clicked cell, as an author's placed copies are.
  if (bOk) bOk = FillUnder(s, nLayer, bHeavy, bPlaced ? nPlacedCell : -1);
  const int16_t nOver = BrushGraphic(nLayer);
  if (bOk) {
    cTimes t;
    bOk = PressView(s.pt, [&] { return GraphicAt(nLayer, s.nCell) == nOver; }, t);
    if (!bOk) printf("the click did not fill over the fill\n");
    Settle();
  }
  SetUnderBrush(nLayer, bHeavy);
  const int16_t nUnder = BrushGraphic(nLayer);
  if (bOk && bPlaced && GraphicAt(nLayer, nPlacedCell) != nOver) {
    printf("the fill over the fill did not take in the placed cells\n");
    bOk = false;
  }
  if (bOk) {
    const double dMem0 = PrivateMiB();
    bool bDone = false;
    const cTimes t = Timed([&] {
      bDone = PressCtrlZ([&] { return GraphicAt(nLayer, s.nCell) == nUnder && GraphicAt(nLayer, nPlacedCell) == nUnder; });
    });
    const double dMem = PrivateMiB() - dMem0;
    if (!bDone) printf("Ctrl+Z did not undo the fill\n");
    const std::string strSaved = s.strDir + "\\undone.stg4_778";
    const bool bSaved = bDone && Stage.Save(strSaved.c_str());
    WIN32_FILE_ATTRIBUTE_DATA fa = {};
    GetFileAttributesExA(strSaved.c_str(), GetFileExInfoStandard, &fa);
    const double dFile = (static_cast<double>(fa.nFileSizeHigh) * 4294967296.0 + fa.nFileSizeLow) / 1048576.0;
    vOut = {bDone && bSaved ? 1.0 : 0.0, t.tWall * 1e3, t.tCpu * 1e3, dMem, dFile,
            static_cast<double>(CellsOf(nLayer, nUnder))};
  }
  return EndFill(s, szResult, vOut);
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

// The click children of nCases cases, CLICK_RUNS of each: wall and CPU medians. strWhy says what
// went wrong when one of them did not fill.
void RunClicks(const cCase* pCases, int nCases, const std::string& strStage, double* pWall, double* pCpu,
               std::string& strWhy) {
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
        strWhy = "the click in the editor did not fill (" + CaseName(c) + ")";
        printf("%s\n", strWhy.c_str());
        return;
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
}

void ClickFigures(const std::string& strStage) {
  constexpr int N = sizeof CLICK_CASES / sizeof CLICK_CASES[0];
  double aWall[N] = {}, aCpu[N] = {};
  printf("first fill of a layer in the running editor, the stage %d x %d (10%% placed, undo depth %d) just opened "
         "from its file, a click on the view through the system's input, from the press to the editor answering "
         "again (medians of %d fresh processes):\n",
         SIZE, SIZE, DEPTH, CLICK_RUNS);
  std::string strWhy;
  RunClicks(CLICK_CASES, N, strStage, aWall, aCpu, strWhy);
  for (int n = 0; n < N; ++n)
    TargetOr(strWhy, "first fill in the editor after opening 512 x 512, click to answer, " + CaseName(CLICK_CASES[n]),
             aWall[n], " ms", 50.0);
}

// The fill over a layer that a fill of the heavy or the plain brush covers, the cases of a layer
// side by side.
void OverFigures(const std::string& strStage) {
  constexpr int N = sizeof OVER_CASES / sizeof OVER_CASES[0];
  double aWall[N] = {}, aCpu[N] = {};
  printf("a fill over a layer filled before in the running editor, the stage %d x %d (10%% placed) just opened from "
         "its file, the first fill made by a click too, the second one with the plain record of another graphic, "
         "timed from its press to the editor answering again (medians of %d fresh processes):\n",
         SIZE, SIZE, CLICK_RUNS);
  std::string strWhy;
  RunClicks(OVER_CASES, N, strStage, aWall, aCpu, strWhy);
  for (int n = 0; n < N; n += 2) {
    const std::string strName = "fill over a 512 x 512 fill in the editor, click to answer, " + CaseName(OVER_CASES[n]);
    TargetOr(strWhy, strName, aWall[n], " ms", 50.0);
    TargetOr(strWhy, strName + " / over the plain one", aWall[n] / aWall[n + 1], "", 1.5);
  }
}

// The first Ctrl+Z after a fill over a fill whose area took in cells placed before with the first
// fill's record (each from the stage's file), against the same undo where no cells were placed
// before; the heavy enemy on the characters, the plain item on the items.
void UndoEditorFigures(const std::string& strStage) {
  const struct {
    int32_t nLayer;
    const char* pszName;
  } aLayer[] = {{LAYER_CHARA, "characters, enemy with 24 commands"}, {LAYER_ITEM, "items, plain item"}};
  printf("the first Ctrl+Z in the running editor after a fill over a fill of the stage %d x %d (10%% placed) just "
         "opened from its file, with %d cells of it placed with the first fill's record before and saved, and "
         "without them, from the press to the editor answering again (medians of %d fresh processes, taking turns):\n",
         SIZE, SIZE, PlacedCells(), CLICK_RUNS);
  for (const auto& l : aLayer) {
    std::vector<double> vWall[2], vCpu[2], vMem[2], vFile[2], vCells[2], v;
    std::string strWhy;
    for (int r = 0; r < CLICK_RUNS && strWhy.empty(); ++r)
      for (int k = 0; k < 2 && strWhy.empty(); ++k) {
        const int bPlaced = (k == 0) == (r % 2 == 0);
        const std::string strArgs = "undo " + std::to_string(l.nLayer) + " " + std::to_string(bPlaced) + " \"" + strStage + "\"";
        if (!RunChild(strArgs, RESULT_PATH, v) || v.size() != 6 || v[0] != 1) {
          strWhy = std::string("the fills or their undo in the editor did not come about (") + l.pszName +
                   (bPlaced ? ", placed cells" : "") + ")";
          printf("%s\n", strWhy.c_str());
          break;
        }
        vWall[bPlaced].push_back(v[1]);
        vCpu[bPlaced].push_back(v[2]);
        vMem[bPlaced].push_back(v[3]);
        vFile[bPlaced].push_back(v[4]);
        vCells[bPlaced].push_back(v[5]);
      }
    if (strWhy.empty())
      for (int b = 1; b >= 0; --b)
        printf("  %s, %s: %.1f ms wall, %.1f ms CPU, %.2f MiB more memory (file of the stage so undone %.1f MiB, %.0f "
               "cells given back the first fill's record)\n",
               l.pszName, b ? "with the placed cells" : "without them", Median(vWall[b]), Median(vCpu[b]),
               Median(vMem[b]), Median(vFile[b]), Median(vCells[b]));
    const std::string strName = std::string("first Ctrl+Z of a fill over a 512 x 512 fill that took in placed cells, ") +
                                l.pszName;
    TargetOr(strWhy, strName, strWhy.empty() ? Median(vWall[1]) : 0, " ms", 50.0);
    TargetOr(strWhy, strName + " / without the placed cells", strWhy.empty() ? Median(vWall[1]) / Median(vWall[0]) : 0,
             "", 1.5);
    TargetOr(strWhy, strName + ", memory added / file size", strWhy.empty() ? Median(vMem[1]) / Median(vFile[1]) : 0,
             "", 0.1);
  }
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

void SaveFigures() {
  std::vector<double> vFirst[LAYER_COUNT], vFirstCpu[LAYER_COUNT], vNext[LAYER_COUNT], vNextCpu[LAYER_COUNT],
      vSaveMem[LAYER_COUNT], vUndoMem[LAYER_COUNT], vFile[LAYER_COUNT], vCold[LAYER_COUNT], vColdCpu[LAYER_COUNT];
  std::vector<double> v;
  for (int r = 0; r < SAVE_RUNS; ++r)
    for (int k = 0; k < LAYER_COUNT; ++k) {
      const int32_t nLayer = r % 2 ? LAYER_COUNT - 1 - (k + r / 2) % LAYER_COUNT : (k + r / 2) % LAYER_COUNT;
      if (!RunChild("save " + std::to_string(nLayer) + " " + STAGE_PATH, RESULT_PATH, v) || v.size() != 10 || v[0] != 1) {
        const std::string strWhy = std::string("the save after a fill failed (") + LAYER_NAMES[nLayer] + ")";
        printf("%s\n", strWhy.c_str());
        for (int l = 0; l < LAYER_COUNT; ++l) {
          const std::string strLayer = LAYER_NAMES[l];
          Missed("first save after a 512 x 512 fill / next save, " + strLayer, "", 1.2, strWhy);
          Missed("memory added by the first save after a fill / file size, " + strLayer, "", 0.1, strWhy);
          Missed("memory added by the undo of that fill / file size, " + strLayer, "", 0.1, strWhy);
        }
        return;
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
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc > 5 && std::string(argv[1]) == "click")
    return ClickChild(atoi(argv[2]), atoi(argv[3]) != 0, atoi(argv[4]), argv[5]);
  if (argc > 3 && std::string(argv[1]) == "save") return SaveChild(atoi(argv[2]), argv[3]);
  if (argc > 4 && std::string(argv[1]) == "undo") return UndoChild(atoi(argv[2]), atoi(argv[3]) != 0, argv[4]);
  std::string strFull;
  if (!WriteStageFile(MakeStage, STAGE_PATH, strFull)) return 1;
  // With "over" as its argument it only times the fills over a fill, with "undo" only the undo of
  // such a fill in the editor.
  const std::string strOnly = argc > 1 ? argv[1] : "";
  const bool bAll = strOnly.empty();
  if (bAll) UndoFigures();
  if (bAll) SaveFigures();
  if (bAll) ClickFigures(strFull);
  if (bAll || strOnly == "over") OverFigures(strFull);
  if (bAll || strOnly == "undo") UndoEditorFigures(strFull);
  DeleteFileA(STAGE_PATH);
  return g_bMissed ? 2 : 0;
}
