// Edits of lists as an author makes them on the real pages, each timed from the command to the
// list painted: on the flow page of the character sheet, a flow of 1 command and one of 998 take
// an appended command and one inserted in the middle (both through the command palette and the
// wait command's dialog) and an edit of one through its dialog, each beside a trivial modal dialog
// closed over the same sheet, in alternating order; the flow of 998 also loses a deleted command,
// takes a paste of ten and has one row selected. On the database sheet, a list of 998 pictures
// takes a pasted record and loses a cut one. Then the character sheet opens on a character with 9
// flows of 111 commands, in turn with a trivial dialog program's start to its dialog shown: the
// target times the sheet to the same point, its window shown on the flow page; the time to the
// page painted as well is printed beside.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/AppGlobals.h"
#include "stage/FrameWnd.h"
#include "app/WindowList.h"
#include "bench/BenchClock.h"
#include "bench/BenchEditor.h"
#include "bench/BenchProject.h"
#include "bench/WindowStart.h"
#include "flow/CommandText.h"
#include "flow/FlowPage.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/Stage.h"
#include "model/StageEditState.h"
#include "palette/DataSheets.h"
#include "project/DatabaseSheet.h"
#include "stage/StageWnd.h"
#include "resources/CmdDialogIds.h"
#include "resources/DatabaseSheetIds.h"
#include "resources/FlowPageIds.h"
#include "resources/ListIds.h"
#include "startup/StartUp.h"

namespace {

// A dialog closing under Wine takes 1-2 ms most times and 10-20 ms now and then (hiding it and
// giving the owner back its activation wait on the window server), the edits and their yardstick
// alike. Medians of 25 runs stay in the usual case; of 9 they fell in the slow one often enough
// to make either side's figure several times the other's from one run to the next.
constexpr int RUNS = 25;
constexpr int LONG_FLOW = 998;
constexpr double LIST_GOAL_MS = 50, SELECT_GOAL_MS = 16, SHEET_GOAL = 1.0, TRIVIAL_GOAL = 2.0;
const WORD PALETTE_WAIT_BUTTON = 1267;  // "ウエイト" on the command palette

double ThreadCpuNow() {
  FILETIME c, e, k, u;
  GetThreadTimes(GetCurrentThread(), &c, &e, &k, &u);
  auto v = [](const FILETIME& f) { return (static_cast<ULONGLONG>(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  return static_cast<double>(v(k) + v(u)) * 1e-7;
}

void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The command palette picks the wait command and its dialog confirms, as soon as each is up: the
// answers are posted from the dialogs' own initialisation, so no timer adds to the figures. The
// first dialog after a command is the palette, the second the wait command's dialog, whose time
// is set first, so that an edited row really changes. The trivial dialog is confirmed the same way.
// The moments each step reaches, for the figures that split an operation at its dialogs: each
// dialog initialised, and each answer taken from the queue (where an author's click would be).
int s_nDialogsUp = 0;
int s_nWaitTime = 0;
bool s_bTrivial = false;
double s_tPaletteUp = 0, s_tChoice = 0, s_tDialogUp = 0, s_tOk = 0;
LRESULT CALLBACK AnswerDialogs(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPRETSTRUCT* p = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (nCode == HC_ACTION && p->message == WM_INITDIALOG && s_bTrivial) {
    s_tDialogUp = Now();
    PostMessageA(p->hwnd, WM_COMMAND, IDOK, 0);
  } else if (nCode == HC_ACTION && p->message == WM_INITDIALOG) {
    if (s_nDialogsUp == 0) {
      s_tPaletteUp = Now();
      PostMessageA(p->hwnd, WM_COMMAND, MAKEWPARAM(PALETTE_WAIT_BUTTON, BN_CLICKED), 0);
    }
    if (s_nDialogsUp == 1) {
      SetDlgItemInt(p->hwnd, IDC_CMD_TIME, static_cast<UINT>(s_nWaitTime), FALSE);
      s_tDialogUp = Now();
      PostMessageA(p->hwnd, WM_COMMAND, IDC_CMD_OK, 0);
    }
    ++s_nDialogsUp;
  }
  return CallNextHookEx(nullptr, nCode, wParam, lParam);
}
LRESULT CALLBACK SeeAnswers(int nCode, WPARAM wParam, LPARAM lParam) {
  const MSG* p = reinterpret_cast<const MSG*>(lParam);
  if (nCode == HC_ACTION && wParam == PM_REMOVE && p->message == WM_COMMAND && p->lParam == 0) {
    if (p->wParam == MAKEWPARAM(PALETTE_WAIT_BUTTON, BN_CLICKED)) s_tChoice = Now();
    if (p->wParam == (s_bTrivial ? IDOK : IDC_CMD_OK)) s_tOk = Now();
  }
  return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// A benchmark that waits on a dialog nobody answers says so and ends, instead of hanging.
volatile LONG s_nPhase = 0;
const char* volatile s_pszPhase = "start";
DWORD WINAPI Watchdog(void*) {
  LONG nSeen = -1;
  for (;;) {
    Sleep(120000);
    if (s_nPhase == nSeen) {
      printf("stuck in: %s\n", s_pszPhase);
      fflush(stdout);
      ExitProcess(3);
    }
    nSeen = s_nPhase;
  }
}
void Phase(const char* psz) {
  s_pszPhase = psz;
  InterlockedIncrement(&s_nPhase);
}

struct cFigure {
  std::vector<double> vWall, vCpu;
  bool bDone = true;
  void Add(double dWall, double dCpu) {
    vWall.push_back(dWall);
    vCpu.push_back(dCpu);
  }
};

// Wall and CPU seconds of one run of the action, up to the painted window.
void Time(cFigure& fig, HWND hPainted, const std::function<void()>& fnAction) {
  Drain();
  const double t0 = Now(), c0 = ThreadCpuNow();
  fnAction();
  UpdateWindow(hPainted);
  fig.Add(Now() - t0, ThreadCpuNow() - c0);
}

// An operation through dialogs, timed whole and in its steps: the button to the first dialog up
// (the palette, or the command's own dialog for an edit), the palette's choice to the command's
// dialog up, and the dialog's OK to the list shown (wall time only: the CPU time is not split).
struct cDialogFigures {
  cFigure whole, open, choice, fromOk;
};
void TimeThroughDialogs(cDialogFigures& f, bool bPalette, HWND hPainted, const std::function<void()>& fnAction) {
  s_tPaletteUp = s_tChoice = s_tDialogUp = s_tOk = 0;
  Drain();
  const double t0 = Now(), c0 = ThreadCpuNow();
  fnAction();
  UpdateWindow(hPainted);
  const double t1 = Now();
  f.whole.Add(t1 - t0, ThreadCpuNow() - c0);
  f.open.Add((bPalette ? s_tPaletteUp : s_tDialogUp) - t0, 0);
  if (bPalette) f.choice.Add(s_tDialogUp - s_tChoice, 0);
  f.fromOk.Add(t1 - s_tOk, 0);
  const bool bSeen = s_tDialogUp > 0 && s_tOk > 0 && (!bPalette || (s_tPaletteUp > 0 && s_tChoice > 0));
  if (!bSeen) f.fromOk.bDone = false;
}

void PrintDialogFigures(const char* pszName, const cDialogFigures& f, bool bPalette) {
  printf("  %s, whole operation: %.1f ms [cpu %.1f ms]; the button to the %s dialog initialised: %.1f ms", pszName,
         Median(f.whole.vWall) * 1e3, Median(f.whole.vCpu) * 1e3, bPalette ? "palette's" : "command's",
         Median(f.open.vWall) * 1e3);
  if (bPalette) printf("; the palette's choice to the command's dialog initialised: %.1f ms", Median(f.choice.vWall) * 1e3);
  printf("\n");
}

// The yardstick of the dialog edits: a modal dialog with nothing but OK, from an in-memory
// template, owned by the page and centred on its list as the command dialogs are.
INT_PTR CALLBACK TrivialProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    RECT rcList, rc;
    GetWindowRect(reinterpret_cast<HWND>(lParam), &rcList);
    GetWindowRect(hWnd, &rc);
    SetWindowPos(hWnd, nullptr, (rcList.left + rcList.right - (rc.right - rc.left)) / 2,
                 (rcList.top + rcList.bottom - (rc.bottom - rc.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }
  if (uMsg == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(hWnd, 1);
  return FALSE;
}

INT_PTR RunTrivialDialog(HWND hOwner, HWND hOver) {
  // DLGTEMPLATE, no menu, the standard class, a title; one DLGITEMTEMPLATE on a DWORD boundary.
  std::vector<WORD> v;
  auto dword = [&](DWORD d) {
    v.push_back(LOWORD(d));
    v.push_back(HIWORD(d));
  };
  auto text = [&](const wchar_t* psz) {
    for (; *psz; ++psz) v.push_back(static_cast<WORD>(*psz));
    v.push_back(0);
  };
  dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  dword(0);
  for (WORD w : {WORD(1), WORD(0), WORD(0), WORD(120), WORD(50), WORD(0), WORD(0)}) v.push_back(w);
  text(L"OK");
  if (v.size() % 2) v.push_back(0);
  dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
  dword(0);
  for (WORD w : {WORD(35), WORD(18), WORD(50), WORD(14), WORD(IDOK), WORD(0xFFFF), WORD(0x0080)}) v.push_back(w);
  text(L"OK");
  v.push_back(0);
  return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(v.data()), hOwner,
                                 &TrivialProc, reinterpret_cast<LPARAM>(hOver));
}

bool PrintTarget(const char* pszName, const cFigure& fig, double dGoalMs) {
  const double dMs = Median(fig.vWall) * 1e3, dCpuMs = Median(fig.vCpu) * 1e3;
  const bool bMet = fig.bDone && dMs <= dGoalMs;
  printf("target %s: %.1f ms (goal <= %.0f ms) %s   [cpu %.1f ms]%s\n", pszName, dMs, dGoalMs, bMet ? "met" : "missed",
         dCpuMs, fig.bDone ? "" : " (the operation did not always happen)");
  return bMet;
}

cEdFlow FlowOf(int nCmds) {
  cEdFlow f;
  for (int i = 0; i < nCmds; ++i) f.m_vCommand.push_back(WaitCommand(10 + i % 500));
  return f;
}

class cFlowPageRun {
 public:
  explicit cFlowPageRun(cFlowPage& page) : m_Page(page), m_List(page.m_CmdList) {}
  HWND List() const { return m_List.m_hWnd; }
  // An edited command skips the palette: its own dialog opens from the palette's initialisation.
  void Click(int nId) {
    s_nDialogsUp = nId == IDC_FP_CMD_EDIT ? 1 : 0;
    SendMessageA(m_Page.m_hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(m_Page.m_hWnd, nId)));
  }
  void Key(WORD wId) {
    // The keys act only in the list that has the focus, in the active window.
    SetForegroundWindow(GetAncestor(List(), GA_ROOT));
    SetFocus(List());
    SendMessageA(m_Page.m_hWnd, WM_COMMAND, MAKEWPARAM(wId, 1), 0);
  }
  // Rows first to last selected, the caret on the first, as a shift-click leaves them.
  void Select(int nFirst, int nLast) {
    SendMessageA(List(), LB_SETSEL, FALSE, -1);
    SendMessageA(List(), LB_SELITEMRANGEEX, nFirst, nLast);
    SendMessageA(List(), LB_SETCARETINDEX, nFirst, 0);
    SendMessageA(List(), LB_SETANCHORINDEX, nFirst, 0);
    SendMessageA(m_Page.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_FP_CMD_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(List()));
  }
  int Rows() const { return static_cast<int>(SendMessageA(List(), LB_GETCOUNT, 0, 0)); }
  std::string Text(int nRow) const {
    const LRESULT n = SendMessageA(List(), LB_GETTEXTLEN, static_cast<WPARAM>(nRow), 0);
    if (n == LB_ERR || n <= 0) return std::string();
    std::string str(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(List(), LB_GETTEXT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&str[0]));
    str.resize(static_cast<size_t>(n));
    return str;
  }
  // The text the command's own line gives, as the list should show it.
  std::string CmdText(int nIndex) const {
    std::string str;
    CmdListText(str, nIndex, m_Page.m_EditFlow.m_vCommand[nIndex]);
    return str;
  }
  bool SelectedOnly(int nRow) const {
    return SendMessageA(List(), LB_GETSELCOUNT, 0, 0) == 1 && SendMessageA(List(), LB_GETSEL, nRow, 0) > 0 &&
           SendMessageA(List(), LB_GETCARETINDEX, 0, 0) == nRow;
  }

 private:
  cFlowPage& m_Page;
  cCmdListCtrl& m_List;
};

cEdChara& PlaceChara(int nFlows, int nCmds) {
  cEdChara& c = Stage.m_vCharaGrid.Write(Stage.CellIndex(2, 3));
  c = cEdChara();
  c.m_nGraphic = 1;
  c.m_nControl = 1;
  c.m_vFlow.assign(static_cast<size_t>(nFlows), FlowOf(nCmds));
  return c;
}

cCharaDataSheet* OpenCharaSheet(cPropSheet*& lpSlot) {
  StageEditState.m_nEditContext = EDIT_CELL;
  EditConfig.m_nCharaSheetPage = cCharaDataSheet::PAGE_FLOW;
  OpenCharaDataSheet(FrameWnd.m_lpStageWnd, &lpSlot);
  return static_cast<cCharaDataSheet*>(lpSlot);
}

void CloseSheet(cPropSheet*& lpSlot) {
  delete lpSlot;
  lpSlot = nullptr;
  Drain();
}

// An operation that did not happen would time nothing: it is named, and its figure counts as missed.
bool Done(cFigure& fig, bool bDone, const char* pszWhat, int nRun) {
  if (!bDone) {
    printf("NOT DONE (run %d): %s\n", nRun, pszWhat);
    fig.bDone = false;
  }
  return bDone;
}

// The trivial dialog closed over the page, timed as a dialog edit is.
void TimeTrivial(cDialogFigures& f, HWND hOwner, HWND hList) {
  s_bTrivial = true;
  TimeThroughDialogs(f, false, hList, [&] { RunTrivialDialog(hOwner, hList); });
  s_bTrivial = false;
}

// A dialog edit's target beside the trivial dialog closed over the same sheet: OK to the list
// shown within the goal, and within TRIVIAL_GOAL times the trivial dialog's OK to the list shown.
bool PrintBesideTrivial(const std::string& strName, const cDialogFigures& edit, const cDialogFigures& trivial,
                        bool bPalette) {
  bool bMet = PrintTarget((strName + " (OK to the list shown)").c_str(), edit.fromOk, LIST_GOAL_MS);
  PrintDialogFigures(strName.c_str(), edit, bPalette);
  const double dEdit = Median(edit.fromOk.vWall), dTrivial = Median(trivial.fromOk.vWall);
  const double dRatio = dEdit / dTrivial;
  const bool bRatio = edit.fromOk.bDone && trivial.fromOk.bDone && dRatio <= TRIVIAL_GOAL;
  printf("target %s / trivial dialog: %.2f (goal <= %.2f) %s   [%.1f ms / %.1f ms; trivial dialog: the button to "
         "it initialised %.1f ms, whole %.1f ms]\n",
         strName.c_str(), dRatio, TRIVIAL_GOAL, bRatio ? "met" : "missed", dEdit * 1e3, dTrivial * 1e3,
         Median(trivial.open.vWall) * 1e3, Median(trivial.whole.vWall) * 1e3);
  return bMet && bRatio;
}

// The flow page on one flow of nCmds commands. Each run edits through the dialogs (append at the
// end row, insert in the middle, edit in the middle) with the trivial dialog closed over the same
// sheet right before each edit in even runs and right after it in odd ones; a long flow also
// loses a deleted command, goes through a cut and paste of ten, and has a row selected.
bool FlowPageFigures(int nCmds) {
  cEdChara& chara = PlaceChara(1, nCmds);
  StageEditState.m_lpCharaTarget = &chara;
  cPropSheet* lpSlot = nullptr;
  cCharaDataSheet* lpSheet = OpenCharaSheet(lpSlot);
  if (!lpSheet || !lpSheet->m_lpFlowPage || !lpSheet->m_lpFlowPage->m_hWnd) {
    printf("the character sheet did not show its flow page\n");
    return false;
  }
  HWND hPage = lpSheet->m_lpFlowPage->m_hWnd;
  cFlowPageRun run(*static_cast<cFlowPage*>(lpSheet->m_lpFlowPage));
  HHOOK hHook = SetWindowsHookExA(WH_CALLWNDPROCRET, AnswerDialogs, nullptr, GetCurrentThreadId());
  HHOOK hSeeHook = SetWindowsHookExA(WH_GETMESSAGE, SeeAnswers, nullptr, GetCurrentThreadId());
  cDialogFigures append, insert, edit, trivialAppend, trivialInsert, trivialEdit;
  cFigure del, cut, paste, select;
  const bool bLong = nCmds > 10;
  const int nMid = nCmds / 2;
  const int nRows = nCmds + 1;  // with the end row
  bool bOk = true;
  for (int r = 0; r < RUNS && bOk; ++r) {
    // The edit and its yardstick, in this run's order.
    auto besideTrivial = [&](cDialogFigures& trivial, const std::function<void()>& fnEdit) {
      if (r % 2 == 0) TimeTrivial(trivial, hPage, run.List());
      fnEdit();
      if (r % 2 == 1) TimeTrivial(trivial, hPage, run.List());
      if (!trivial.fromOk.bDone) Done(trivial.fromOk, false, "the trivial dialog", r);
    };
    Phase("flow page: append");
    s_nWaitTime = 600 + r;
    besideTrivial(trivialAppend, [&] {
      run.Select(nCmds, nCmds);  // the end row
      TimeThroughDialogs(append, true, run.List(), [&] { run.Click(IDC_FP_CMD_INSERT); });
    });
    bOk &= Done(append.fromOk, run.Rows() == nRows + 1 && run.Text(nCmds) == run.CmdText(nCmds) &&
                    run.Text(nCmds).find(std::to_string(600 + r)) != std::string::npos,
                "append a command", r);
    run.Select(nCmds, nCmds);
    Time(del, run.List(), [&] { run.Click(IDC_FP_CMD_DELETE); });
    bOk &= Done(del, run.Rows() == nRows && run.Text(nCmds - 1) == run.CmdText(nCmds - 1),
                "delete the appended command", r);
    Phase("flow page: insert");
    s_nWaitTime = 700 + r;
    besideTrivial(trivialInsert, [&] {
      run.Select(nMid, nMid);
      TimeThroughDialogs(insert, true, run.List(), [&] { run.Click(IDC_FP_CMD_INSERT); });
    });
    bOk &= Done(insert.fromOk, run.Rows() == nRows + 1 && run.Text(nMid).find(std::to_string(700 + r)) != std::string::npos,
                "insert a command in the middle", r);
    run.Select(nMid, nMid);
    run.Click(IDC_FP_CMD_DELETE);
    bOk &= Done(del, run.Rows() == nRows, "delete the inserted command", r);
    Phase("flow page: edit");
    s_nWaitTime = 800 + r;
    const int nEdit = bLong ? nMid + r : 0;
    besideTrivial(trivialEdit, [&] {
      run.Select(nEdit, nEdit);
      TimeThroughDialogs(edit, false, run.List(), [&] { run.Click(IDC_FP_CMD_EDIT); });
    });
    bOk &= Done(edit.fromOk, run.Rows() == nRows && run.Text(nEdit).find(std::to_string(800 + r)) != std::string::npos,
                "edit a command", r);
    if (!bLong) continue;
    Phase("flow page: cut and paste");
    // A flow holds at most 999 commands: ten go out first and come back at the same place.
    run.Select(nMid, nMid + 9);
    const std::string strFirst = run.Text(nMid), strAfter = run.Text(nMid + 10);
    Time(cut, run.List(), [&] { run.Key(ID_ACC_CUT_4); });
    bOk &= Done(cut, run.Rows() == nRows - 10 && run.Text(nMid) == strAfter, "cut 10 commands", r);
    run.Select(nMid, nMid);
    Time(paste, run.List(), [&] { run.Key(ID_ACC_PASTE_4); });
    bOk &= Done(paste, run.Rows() == nRows && run.Text(nMid) == strFirst && run.Text(nMid + 10) == strAfter,
                "paste 10 commands", r);
    const int nPick = nMid + 100 + r;
    Time(select, run.List(), [&] { run.Select(nPick, nPick); });
    bOk &= Done(select, run.SelectedOnly(nPick), "select a command", r);
  }
  UnhookWindowsHookEx(hSeeHook);
  UnhookWindowsHookEx(hHook);
  CloseSheet(lpSlot);
  printf("flow page, command list of %d command%s (medians of %d runs; wall, cpu of this thread). Append and\n"
         "insert go through the command palette and the wait command's dialog, edit through the wait command's\n"
         "dialog: their targets run from the dialog's OK (taken from the queue) to the list shown, the steps\n"
         "before are printed beside them, and beside each its yardstick: a trivial modal dialog (OK only)\n"
         "closed over the same sheet, from its OK to the list shown, timed right before the edit in even runs\n"
         "and right after it in odd ones.%s\n",
         nCmds, nCmds == 1 ? "" : "s", RUNS,
         bLong ? " Delete: the delete button to the list shown; cut and paste: Ctrl+X,\n"
                 "Ctrl+V in the list to the list shown; select: the list's selection change to the list shown."
               : "");
  const std::string strAt = " at " + std::to_string(nCmds) + (nCmds == 1 ? " command" : " commands");
  bool bMet = PrintBesideTrivial("append a command" + strAt, append, trivialAppend, true);
  bMet &= PrintBesideTrivial("insert a command in the middle" + strAt, insert, trivialInsert, true);
  bMet &= PrintBesideTrivial("edit a command" + strAt, edit, trivialEdit, false);
  if (bLong) {
    bMet &= PrintTarget("delete a command", del, LIST_GOAL_MS);
    bMet &= PrintTarget("cut 10 commands", cut, LIST_GOAL_MS);
    bMet &= PrintTarget("paste 10 commands", paste, LIST_GOAL_MS);
    bMet &= PrintTarget("select a command", select, SELECT_GOAL_MS);
  }
  return bMet && bOk;
}

bool DatabaseFigures() {
  const int nListed = 998;
  Database.m_vPicture.assign(static_cast<size_t>(nListed + 1), cEdPicture());
  for (int i = 1; i <= nListed; ++i) Database.m_vPicture[i].m_strName = "picture" + std::to_string(i);
  OpenDatabaseSheet(nullptr);
  if (!g_lpDatabaseSheet || !g_lpDatabaseSheet->m_hSheet) {
    printf("the database sheet did not open\n");
    return false;
  }
  const int TAB_PICTURE = 7;
  g_lpDatabaseSheet->SetCurPage(TAB_PICTURE);
  HWND hPage = g_lpDatabaseSheet->m_vPages[TAB_PICTURE]->m_hWnd;
  HWND hList = GetDlgItem(hPage, IDC_DB_LIST_PICTURE);
  auto select = [&](int nRow) {
    SendMessageA(hList, LB_SETSEL, FALSE, -1);
    SendMessageA(hList, LB_SETSEL, TRUE, nRow);
    SendMessageA(hList, LB_SETCARETINDEX, nRow, 0);
    SendMessageA(hList, LB_SETANCHORINDEX, nRow, 0);
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_DB_LIST_PICTURE, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
  };
  auto key = [&](WORD wId) {
    SetFocus(hList);
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(wId, 1), 0);
  };
  cFigure insert, del;
  auto rows = [&] { return static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0)); };
  auto text = [&](int nRow) {
    char sz[512] = "";
    if (SendMessageA(hList, LB_GETTEXTLEN, static_cast<WPARAM>(nRow), 0) < static_cast<LRESULT>(sizeof sz))
      SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(sz));
    return std::string(sz);
  };
  select(10);
  key(ID_ACC_COPY_1);
  // A pasted record shows the copied record's name under its own number.
  const std::string strCopied = text(10), strMid = text(nListed / 2);
  const std::string strName = strCopied.substr(strCopied.find(' ') + 1);
  const int nRows = rows();
  bool bOk = true;
  for (int r = 0; r < RUNS && bOk; ++r) {
    Phase("database list");
    select(nListed / 2);
    Time(insert, hList, [&] { key(ID_ACC_PASTE_1); });
    bOk &= Done(insert, rows() == nRows + 1 && text(nListed / 2).find(strName) != std::string::npos,
                "database insert (paste one record)", r);
    select(nListed / 2);
    Time(del, hList, [&] { key(ID_ACC_CUT_1); });
    bOk &= Done(del, rows() == nRows && text(nListed / 2) == strMid, "database delete (cut one record)", r);
  }
  SendMessageA(g_lpDatabaseSheet->m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  for (int i = 0; i < 200 && g_lpDatabaseSheet; ++i) {
    MSG msg = {};
    WindowList.PreTranslate(&msg);
    Drain();
    Sleep(1);
  }
  printf("database sheet, picture list of %d records (medians of %d runs):\n", nListed, RUNS);
  bool bMet = PrintTarget("database insert (paste one record)", insert, LIST_GOAL_MS);
  bMet &= PrintTarget("database delete (cut one record)", del, LIST_GOAL_MS);
  return bMet && bOk;
}

bool SheetFigures(const std::string& strDir) {
  cEdChara& chara = PlaceChara(9, 111);
  StageEditState.m_lpCharaTarget = &chara;
  const std::string strTrivial = HostPath(TRIVIAL_EXE_PATH);
  std::vector<double> vSheet, vPainted, vSheetCpu, vTrivial;
  for (int r = 0; r < RUNS; ++r) {
    Phase("character sheet");
    auto fnSheet = [&] {
      cPropSheet* lpSlot = nullptr;
      Drain();
      const double t0 = Now(), c0 = ThreadCpuNow();
      cCharaDataSheet* lpSheet = OpenCharaSheet(lpSlot);
      const bool bShown = lpSheet && lpSheet->m_hSheet && IsWindowVisible(lpSheet->m_hSheet) &&
                          lpSheet->m_lpFlowPage && IsWindowVisible(lpSheet->m_lpFlowPage->m_hWnd);
      vSheet.push_back(bShown ? Now() - t0 : -1);
      if (bShown) UpdateWindow(lpSheet->m_hSheet);
      vPainted.push_back(Now() - t0);
      vSheetCpu.push_back(ThreadCpuNow() - c0);
      CloseSheet(lpSlot);
    };
    // Each order in turn.
    if (r % 2) fnSheet();
    vTrivial.push_back(TimeToWindow(strTrivial, strDir, nullptr));
    if (!(r % 2)) fnSheet();
    if (vSheet.back() < 0 || vTrivial.back() < 0) {
      printf("the character sheet or the trivial dialog program did not show its window\n");
      return false;
    }
  }
  const double dSheet = Median(vSheet), dTrivial = Median(vTrivial);
  const double dRatio = dSheet / dTrivial;
  printf("character sheet on 9 flows x 111 commands, to its flow page shown: %.1f ms, painted: %.1f ms [cpu %.1f "
         "ms]; trivial dialog program's start to its dialog shown: %.1f ms (medians of %d alternating runs)\n",
         dSheet * 1e3, Median(vPainted) * 1e3, Median(vSheetCpu) * 1e3, dTrivial * 1e3, RUNS);
  printf("target character sheet / trivial dialog program: %.2f (goal <= %.2f) %s\n", dRatio, SHEET_GOAL,
         dRatio <= SHEET_GOAL ? "met" : "missed");
  return dRatio <= SHEET_GOAL;
}

}  // namespace

int main() {
  setvbuf(stdout, nullptr, _IONBF, 0);
  CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
  Phase("start-up");
  const std::string strDir = StartBenchEditor("lists_bench");
  if (strDir.empty()) return 1;
  Drain();
  Phase("character sheet on a flow of one command");
  bool bMet = FlowPageFigures(1);
  Phase("character sheet on a long flow");
  bMet &= FlowPageFigures(LONG_FLOW);
  bMet &= DatabaseFigures();
  bMet &= SheetFigures(strDir);
  EndBenchEditor(strDir, Drain);
  return bMet ? 0 : 2;
}
