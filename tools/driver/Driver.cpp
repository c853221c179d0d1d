// Driver.exe <scenario> <Editor.exe> <project folder>
// Runs one scenario against the real editor and exits with 0 when every check held, 1 when one
// failed (the reason is written to the standard error), 2 on a bad command line.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const DWORD WAIT_MS = 30000;
const DWORD POLL_MS = 20;
const char* const FRAME_CLASS = "Kordane4_Editor";
const char* const DIALOG_CLASS = "#32770";
const char* const STAGE_CAPTION = "Kordane4";
const char* const DOUBLE_CAPTION = "二重起動";
const char* const DOUBLE_TEXT =
    "既に起動しています。\n二重起動しますか？  ※非推奨。データの上書き保存に注意！\n";
const char* const EXIT_CAPTION = "終了確認";
const char* const EXIT_TEXT = "終了しますか？\n";
const char* const DEFAULT_DATA_CAPTION = "デフォルトデータ作成の確認";
const char* const DEFAULT_DATA_TEXT = "データが存在しません！デフォルトデータを作成しますか？\n";
const char* const ERROR_CAPTION = "エラー";
const char* const MARK_MISSING_TEXT = "bmp\\Mark.bmp が読み込めません！";
const char* const LOAD_FAILED_TEXT =
    "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！";

const char* const GAME_CLASS = "Kordane4_GameStandIn";
const char* const CLEAR_CAPTION = "データクリアの確認";
const char* const CLEAR_BLOCKS_TEXT = "全てのブロックをクリアしますか？";
const WPARAM CLEAR_BLOCKS_ID = 40057;
const WPARAM ID_MENU_UNDO = 40052;
const WPARAM ID_MENU_REDO = 40053;
const char* const SAVE_CAPTION = "保存確認";
const char* const STAGE_CHANGED_TEXT = "ステージが変更された可能性があります。\n保存しますか？";
const WPARAM ID_LOAD_STAGE_PALETTE = 40083;
const char* const OPEN_FILE_CAPTION = "読み込むファイルの選択";
// The file name box of the system's file dialog: a combo box in the dialog of today, an edit box
// in the older one.
const int FILE_NAME_COMBO = 0x47c;
const int FILE_NAME_EDIT = 0x480;

std::string g_strExe, g_strDir;
std::vector<PROCESS_INFORMATION> g_vStarted;

struct cFailure {
  std::string strWhy;
};

void Check(bool bOk, const std::string& strWhy) {
  if (!bOk) throw cFailure{strWhy};
}

PROCESS_INFORMATION StartEditor() {
  STARTUPINFOA si;
  ZeroMemory(&si, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  ZeroMemory(&pi, sizeof pi);
  std::string cmd = "\"" + g_strExe + "\"";
  std::vector<char> buf(cmd.begin(), cmd.end());
  buf.push_back(0);
  BOOL ok = CreateProcessA(g_strExe.c_str(), buf.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           g_strDir.c_str(), &si, &pi);
  Check(ok != FALSE, "the editor could not be started: " + g_strExe);
  g_vStarted.push_back(pi);
  return pi;
}

struct cFind {
  DWORD dwPid;
  const char* pszClass;
  const char* pszCaption;
  bool bVisible;
  HWND hFound;
};

BOOL CALLBACK FindProc(HWND hWnd, LPARAM lParam) {
  cFind* f = reinterpret_cast<cFind*>(lParam);
  DWORD dwPid = 0;
  GetWindowThreadProcessId(hWnd, &dwPid);
  if (dwPid != f->dwPid) return TRUE;
  char sz[256];
  if (!GetClassNameA(hWnd, sz, sizeof sz) || strcmp(sz, f->pszClass) != 0) return TRUE;
  if (f->pszCaption) {
    GetWindowTextA(hWnd, sz, sizeof sz);
    // The stage window's title goes on with the open stage's path.
    size_t n = strlen(f->pszCaption);
    bool bStage = strcmp(f->pszCaption, STAGE_CAPTION) == 0 && strcmp(f->pszClass, DIALOG_CLASS) == 0;
    if (bStage ? strncmp(sz, f->pszCaption, n) != 0 : strcmp(sz, f->pszCaption) != 0) return TRUE;
  }
  if (f->bVisible && !IsWindowVisible(hWnd)) return TRUE;
  f->hFound = hWnd;
  return FALSE;
}

HWND FindTop(DWORD dwPid, const char* pszClass, const char* pszCaption, bool bVisible) {
  cFind f = {dwPid, pszClass, pszCaption, bVisible, nullptr};
  EnumWindows(FindProc, reinterpret_cast<LPARAM>(&f));
  return f.hFound;
}

// Polls until the window is there; a condition, not a pause.
HWND WaitTop(DWORD dwPid, const char* pszClass, const char* pszCaption, bool bVisible) {
  DWORD t0 = GetTickCount();
  for (;;) {
    HWND h = FindTop(dwPid, pszClass, pszCaption, bVisible);
    if (h) return h;
    if (GetTickCount() - t0 > WAIT_MS) return nullptr;
    Sleep(POLL_MS);
  }
}

bool WaitGone(HWND hWnd) {
  DWORD t0 = GetTickCount();
  while (IsWindow(hWnd)) {
    if (GetTickCount() - t0 > WAIT_MS) return false;
    Sleep(POLL_MS);
  }
  return true;
}

BOOL CALLBACK TextProc(HWND hWnd, LPARAM lParam) {
  std::pair<const char*, bool>* p = reinterpret_cast<std::pair<const char*, bool>*>(lParam);
  char sz[1024];
  GetWindowTextA(hWnd, sz, sizeof sz);
  // A static may show the line breaks as CR LF.
  std::string s(sz), want(p->first), norm;
  for (char c : s)
    if (c != '\r') norm += c;
  if (norm == want || norm + "\n" == want) {
    p->second = true;
    return FALSE;
  }
  return TRUE;
}

bool BoxShows(HWND hBox, const char* pszText) {
  std::pair<const char*, bool> p(pszText, false);
  EnumChildWindows(hBox, TextProc, reinterpret_cast<LPARAM>(&p));
  return p.second;
}

// Waits for the message box with this caption, checks its text and presses the button.
void AnswerBox(DWORD dwPid, const char* pszCaption, const char* pszText, int nButton,
               const char* pszWhat) {
  HWND hBox = WaitTop(dwPid, DIALOG_CLASS, pszCaption, true);
  Check(hBox != nullptr, std::string("no box ") + pszWhat);
  Check(BoxShows(hBox, pszText), std::string("the box ") + pszWhat + " shows another text");
  HWND hButton = GetDlgItem(hBox, nButton);
  Check(hButton != nullptr, std::string("the box ") + pszWhat + " has no such button");
  PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
  Check(WaitGone(hBox), std::string("the box ") + pszWhat + " stays open");
}

// What the screen showed when a check failed: the visible top-level windows of the started
// programs, the one in front and the focus of its thread.
void DescribeScreen() {
  EnumWindows(
      [](HWND h, LPARAM) -> BOOL {
        DWORD dwPid = 0;
        GetWindowThreadProcessId(h, &dwPid);
        bool bOurs = false;
        for (const PROCESS_INFORMATION& pi : g_vStarted) bOurs = bOurs || pi.dwProcessId == dwPid;
        if (!bOurs || !IsWindowVisible(h)) return TRUE;
        char szClass[64] = "", szText[256] = "";
        GetClassNameA(h, szClass, sizeof szClass);
        GetWindowTextA(h, szText, sizeof szText);
        fprintf(stderr, "  window %p [%s] \"%s\"%s\n", static_cast<void*>(h), szClass, szText,
                IsWindowEnabled(h) ? "" : " (disabled)");
        return TRUE;
      },
      0);
  POINT ptCursor = {};
  GetCursorPos(&ptCursor);
  HWND hUnder = WindowFromPoint(ptCursor);
  char szUnder[64] = "";
  if (hUnder) GetClassNameA(hUnder, szUnder, sizeof szUnder);
  fprintf(stderr, "  cursor at (%ld,%ld) over %p [%s]\n", ptCursor.x, ptCursor.y, static_cast<void*>(hUnder), szUnder);
  HWND hFront = GetForegroundWindow();
  GUITHREADINFO gi = {};
  gi.cbSize = sizeof gi;
  if (hFront) GetGUIThreadInfo(GetWindowThreadProcessId(hFront, nullptr), &gi);
  fprintf(stderr, "  in front %p, active %p, focus %p, flags %lx\n", static_cast<void*>(hFront),
          static_cast<void*>(gi.hwndActive), static_cast<void*>(gi.hwndFocus), gi.flags);
}

DWORD WaitExit(const PROCESS_INFORMATION& pi, const char* pszWhat) {
  Check(WaitForSingleObject(pi.hProcess, WAIT_MS) == WAIT_OBJECT_0,
        std::string(pszWhat) + " does not end");
  DWORD dwCode = 1234;
  GetExitCodeProcess(pi.hProcess, &dwCode);
  return dwCode;
}

bool Running(const PROCESS_INFORMATION& pi) {
  return WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT;
}

// The editor is up: its frame exists and its stage window shows.
HWND WaitReady(const PROCESS_INFORMATION& pi, const char* pszWhat) {
  HWND hFrame = WaitTop(pi.dwProcessId, FRAME_CLASS, "Kordane4", false);
  Check(hFrame != nullptr, std::string("no frame window of ") + pszWhat);
  Check(WaitTop(pi.dwProcessId, DIALOG_CLASS, STAGE_CAPTION, true) != nullptr,
        std::string("no stage window of ") + pszWhat);
  return hFrame;
}

// Closing through the frame: the question, then Yes, then exit code 0.
void CloseWithYes(const PROCESS_INFORMATION& pi, HWND hFrame, const char* pszWhat) {
  PostMessageA(hFrame, WM_CLOSE, 0, 0);
  AnswerBox(pi.dwProcessId, EXIT_CAPTION, EXIT_TEXT, IDYES, "終了確認");
  DWORD dwCode = WaitExit(pi, pszWhat);
  Check(dwCode == 0, std::string(pszWhat) + " ended with code " + std::to_string(dwCode));
}

std::string ReadText(const std::string& strPath) {
  std::string s;
  FILE* fp = fopen(strPath.c_str(), "rb");
  if (!fp) return s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0) s.append(buf, n);
  fclose(fp);
  return s;
}

// The file's size and time of last write, read without opening it: the editor cannot replace a
// file another program holds open (the save fails and says so), and a save is watched for while
// it runs.
std::string StampOf(const std::string& strPath) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &d)) return "";
  char sz[64];
  snprintf(sz, sizeof sz, "%lu %lu %lu", d.nFileSizeLow, d.ftLastWriteTime.dwHighDateTime,
           d.ftLastWriteTime.dwLowDateTime);
  return sz;
}

void CheckReportLog() {
  std::string s = ReadText(g_strDir + "\\Report_Editor.txt");
  Check(s.compare(0, 14, "App : ver 778\n") == 0 || s.compare(0, 15, "App : ver 778\r\n") == 0,
        "Report_Editor.txt does not begin with the version line");
  Check(s.find("OS : ") != std::string::npos && s.find("CPU : ") != std::string::npos &&
            s.find("Mem Total : ") != std::string::npos,
        "Report_Editor.txt has no system report");
}

// Escape on the frame and WM_CLOSE ask first; No keeps the editor, Yes ends it with 0.
void ScenarioClose() {
  PROCESS_INFORMATION a = StartEditor();
  HWND hFrame = WaitReady(a, "the editor");
  PostMessageA(hFrame, WM_KEYDOWN, VK_ESCAPE, 0);
  AnswerBox(a.dwProcessId, EXIT_CAPTION, EXIT_TEXT, IDNO, "終了確認");
  Check(Running(a) && IsWindow(hFrame), "the editor ended although the answer was No");
  PostMessageA(hFrame, WM_CLOSE, 0, 0);
  AnswerBox(a.dwProcessId, EXIT_CAPTION, EXIT_TEXT, IDNO, "終了確認");
  Check(Running(a) && IsWindow(hFrame), "the editor ended although the answer was No");
  CloseWithYes(a, hFrame, "the editor");
  CheckReportLog();
}

// A second copy asks; No ends it with 0 and leaves the first one running.
void ScenarioDoubleNo() {
  PROCESS_INFORMATION a = StartEditor();
  HWND hFrame = WaitReady(a, "the first editor");
  PROCESS_INFORMATION b = StartEditor();
  AnswerBox(b.dwProcessId, DOUBLE_CAPTION, DOUBLE_TEXT, IDNO, "二重起動");
  DWORD dwCode = WaitExit(b, "the second editor");
  Check(dwCode == 0, "the second editor ended with code " + std::to_string(dwCode));
  Check(FindTop(b.dwProcessId, FRAME_CLASS, nullptr, false) == nullptr,
        "the second editor made a frame window");
  Check(Running(a) && IsWindow(hFrame), "the first editor did not survive the second start");
  CloseWithYes(a, hFrame, "the first editor");
  CheckReportLog();
}

// Yes starts a full second editor; both close normally.
void ScenarioDoubleYes() {
  PROCESS_INFORMATION a = StartEditor();
  HWND hFrameA = WaitReady(a, "the first editor");
  PROCESS_INFORMATION b = StartEditor();
  AnswerBox(b.dwProcessId, DOUBLE_CAPTION, DOUBLE_TEXT, IDYES, "二重起動");
  HWND hFrameB = WaitReady(b, "the second editor");
  CloseWithYes(b, hFrameB, "the second editor");
  Check(Running(a) && IsWindow(hFrameA), "the first editor ended with the second");
  CloseWithYes(a, hFrameA, "the first editor");
}

// A project without data\: the question; Yes makes the data and the editor opens without any
// further message.
void ScenarioDefaultYes() {
  PROCESS_INFORMATION a = StartEditor();
  AnswerBox(a.dwProcessId, DEFAULT_DATA_CAPTION, DEFAULT_DATA_TEXT, IDYES, "デフォルトデータ作成の確認");
  HWND hFrame = WaitReady(a, "the editor");
  Check(FindTop(a.dwProcessId, DIALOG_CLASS, ERROR_CAPTION, false) == nullptr, "an error box is shown");
  CloseWithYes(a, hFrame, "the editor");
}

// No ends the editor before any window exists.
void ScenarioDefaultNo() {
  PROCESS_INFORMATION a = StartEditor();
  AnswerBox(a.dwProcessId, DEFAULT_DATA_CAPTION, DEFAULT_DATA_TEXT, IDNO, "デフォルトデータ作成の確認");
  DWORD dwCode = WaitExit(a, "the editor");
  Check(dwCode == 0, "the editor ended with code " + std::to_string(dwCode));
  Check(FindTop(a.dwProcessId, FRAME_CLASS, nullptr, false) == nullptr, "the editor made a frame window");
}

// A project whose bmp\Mark.bmp is missing: the loader's box, the project load's box, then the
// start-up's; the editor ends cleanly before any window exists.
void ScenarioMissingChip() {
  PROCESS_INFORMATION a = StartEditor();
  AnswerBox(a.dwProcessId, ERROR_CAPTION, MARK_MISSING_TEXT, IDOK, "of the loader");
  AnswerBox(a.dwProcessId, ERROR_CAPTION, MARK_MISSING_TEXT, IDOK, "of the project load");
  AnswerBox(a.dwProcessId, ERROR_CAPTION, LOAD_FAILED_TEXT, IDOK, "of the start-up");
  DWORD dwCode = WaitExit(a, "the editor");
  Check(dwCode == 0, "the editor ended with code " + std::to_string(dwCode));
  Check(FindTop(a.dwProcessId, FRAME_CLASS, nullptr, false) == nullptr, "the editor made a frame window");
}

// Real keys to the stage window: it is brought to the front first, as the author's click would.
// The window is in front and its thread's keyboard focus is on it or one of its controls: keys
// sent now reach it (right after a box closes, the window can be in front before the focus is
// back).
bool TakesKeys(HWND hWnd) {
  if (GetForegroundWindow() != hWnd) return false;
  GUITHREADINFO gi = {};
  gi.cbSize = sizeof gi;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(hWnd, nullptr), &gi)) return false;
  return gi.hwndFocus == hWnd || (gi.hwndFocus && IsChild(hWnd, gi.hwndFocus));
}

// Presses the keys in turn and lets them go in reverse, through the system's input: they go to
// whichever window has the keys now.
void SendKeys(const std::vector<WORD>& vKeys) {
  std::vector<INPUT> v;
  for (WORD w : vKeys) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = w;
    v.push_back(in);
  }
  for (size_t i = vKeys.size(); i-- > 0;) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vKeys[i];
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    v.push_back(in);
  }
  SendInput(static_cast<UINT>(v.size()), v.data(), sizeof(INPUT));
}

void PressKeys(HWND hStage, const std::vector<WORD>& vKeys) {
  // Asked again while the window is not in front: as a program ends, the system may still be
  // handing the front to the desktop after the first asking took effect, and an author whose
  // click did not bring the window up clicks again.
  DWORD t0 = GetTickCount(), tAsked = t0;
  SetForegroundWindow(hStage);
  while (!TakesKeys(hStage)) {
    Check(GetTickCount() - t0 < WAIT_MS, "the stage window does not come to the front to take keys");
    Sleep(POLL_MS);
    if (GetForegroundWindow() != hStage && GetTickCount() - tAsked >= 500) {
      SetForegroundWindow(hStage);
      tAsked = GetTickCount();
    }
  }
  SendKeys(vKeys);
}

// Polls until the condition holds; a condition, not a pause.
template <class F>
bool WaitFor(F fn) {
  DWORD t0 = GetTickCount();
  while (!fn()) {
    if (GetTickCount() - t0 > WAIT_MS) return false;
    Sleep(POLL_MS);
  }
  return true;
}

// Presses the keys until they show their effect. When another program's window or a box goes,
// the system may hand the front to the desktop a while later, after the stage window was brought
// up and the keys were sent: they then reach nobody, and the author, seeing the window lose the
// front, presses them again. A press that took effect is never repeated: only a window that lost
// the front without the effect showing is pressed again.
template <class F>
bool PressKeysUntil(HWND hStage, const std::vector<WORD>& vKeys, F fnDone) {
  const DWORD t0 = GetTickCount();
  for (;;) {
    PressKeys(hStage, vKeys);
    while (!fnDone()) {
      if (GetTickCount() - t0 > WAIT_MS) return false;
      if (GetForegroundWindow() != hStage) break;
      Sleep(POLL_MS);
    }
    if (fnDone()) return true;
  }
}

// Closes the stand-in game's window and waits until the editor can start it again.
void EndGame(HWND hGame) {
  PostMessageA(hGame, WM_CLOSE, 0, 0);
  Check(WaitGone(hGame), "the game window stays open");
}

// The editor started on the demo stage and the stage changed: its blocks cleared (after the
// question). The stage file's bytes before are kept.
struct cChangedStage {
  std::string strPath = g_strDir + "\\data\\stg4\\Sample.stg4_778";
  std::string strBefore;
  PROCESS_INFORMATION pi;
  HWND hFrame;
  HWND hStage;
};

cChangedStage StartOverChangedStage() {
  cChangedStage c;
  c.strBefore = ReadText(c.strPath);
  Check(!c.strBefore.empty(), "no demo stage");
  c.pi = StartEditor();
  c.hFrame = WaitReady(c.pi, "the editor");
  c.hStage = WaitTop(c.pi.dwProcessId, DIALOG_CLASS, STAGE_CAPTION, true);
  PostMessageA(c.hStage, WM_COMMAND, CLEAR_BLOCKS_ID, 0);
  AnswerBox(c.pi.dwProcessId, CLEAR_CAPTION, CLEAR_BLOCKS_TEXT, IDYES, "データクリアの確認");
  return c;
}

// The demo stage changed, saved with Ctrl+S (in place, no backup left behind), then F5 starts the
// game (a copy of the stand-in in the project folder) once on the stage; when the game ends the
// editor lets F5 start it again.
void ScenarioSavePlay() {
  const cChangedStage c = StartOverChangedStage();
  const std::string& strStage = c.strPath;
  const std::string& strBefore = c.strBefore;
  const PROCESS_INFORMATION& a = c.pi;
  const HWND hFrame = c.hFrame, hStage = c.hStage;
  const std::string strLaunch = g_strDir + "\\GameLaunch.txt";
  const size_t LAUNCH_LINE_SIZE = strlen("data\\stg4\\Sample.stg4_778\r\n");
  const std::string strStampBefore = StampOf(strStage);
  Check(PressKeysUntil(hStage, {VK_CONTROL, 'S'}, [&] { return StampOf(strStage) != strStampBefore; }),
        "Ctrl+S did not save the stage");
  Check(ReadText(strStage) != strBefore, "Ctrl+S saved the stage unchanged");
  // The stage file is replaced before its backup is removed: the backup may still be there when
  // the new contents show.
  const std::string strBackup = g_strDir + "\\data\\work\\Sample.stg4_778";
  Check(WaitFor([&] { return GetFileAttributesA(strBackup.c_str()) == INVALID_FILE_ATTRIBUTES; }),
        "the backup stays in data\\work");

  // The game writes its launch before it makes its window, which then takes the front.
  const auto fnStarted = [&](size_t nLaunches) {
    return [&, nLaunches] { return ReadText(strLaunch).size() >= nLaunches * LAUNCH_LINE_SIZE; };
  };
  HWND hGame = nullptr;
  Check(PressKeysUntil(hStage, {VK_F5}, fnStarted(1)), "F5 started no game");
  Check(WaitFor([&] { return (hGame = FindWindowA(GAME_CLASS, nullptr)) != nullptr; }), "the game shows no window");
  Check(ReadText(strLaunch) == "data\\stg4\\Sample.stg4_778\r\n",
        "the game was not started once on the stage: " + ReadText(strLaunch));
  EndGame(hGame);
  Check(PressKeysUntil(hStage, {VK_F5}, fnStarted(2)), "the game could not be started again after it ended");
  Check(WaitFor([&] { return (hGame = FindWindowA(GAME_CLASS, nullptr)) != nullptr; }),
        "the game started again shows no window");
  EndGame(hGame);
  Check(ReadText(strLaunch) == "data\\stg4\\Sample.stg4_778\r\ndata\\stg4\\Sample.stg4_778\r\n",
        "two presses of F5 did not start the game twice: " + ReadText(strLaunch));
  Check(FindTop(a.dwProcessId, DIALOG_CLASS, ERROR_CAPTION, false) == nullptr, "an error box is shown");
  CloseWithYes(a, hFrame, "the editor");
}

// The system's open dialog of the editor: the file's path in its name box, then its OK.
void ChooseFile(DWORD dwPid, const std::string& strPath) {
  HWND hDlg = WaitTop(dwPid, DIALOG_CLASS, OPEN_FILE_CAPTION, true);
  Check(hDlg != nullptr, "no file dialog");
  HWND hName = GetDlgItem(hDlg, FILE_NAME_COMBO);
  if (!hName) hName = GetDlgItem(hDlg, FILE_NAME_EDIT);
  Check(hName != nullptr, "the file dialog has no name box");
  SetWindowTextA(hName, strPath.c_str());
  PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDOK)));
  Check(WaitGone(hDlg), "the file dialog stays open");
}

// The demo stage changed, then a stage palette loaded (data\plt4\Loaded.plt4, which the test
// wrote): the stage window is made again, the closing asks about the stage (cancelled), and
// Ctrl+S writes the stage, with its change and the loaded palettes.
void ScenarioPaletteLoadSave() {
  const cChangedStage c = StartOverChangedStage();
  PostMessageA(c.hStage, WM_COMMAND, ID_LOAD_STAGE_PALETTE, 0);
  ChooseFile(c.pi.dwProcessId, g_strDir + "\\data\\plt4\\Loaded.plt4");
  Check(WaitGone(c.hStage), "the stage window was not made again after the palette load");
  const HWND hStage = WaitTop(c.pi.dwProcessId, DIALOG_CLASS, STAGE_CAPTION, true);
  Check(hStage != nullptr, "no stage window after the palette load");
  Check(ReadText(c.strPath) == c.strBefore, "the palette load wrote the stage");

  PostMessageA(c.hFrame, WM_CLOSE, 0, 0);
  AnswerBox(c.pi.dwProcessId, EXIT_CAPTION, EXIT_TEXT, IDYES, "終了確認");
  AnswerBox(c.pi.dwProcessId, SAVE_CAPTION, STAGE_CHANGED_TEXT, IDCANCEL, "保存確認 of the stage");
  Check(Running(c.pi), "the editor ended at a cancelled question");

  const std::string strStamp = StampOf(c.strPath);
  Check(PressKeysUntil(hStage, {VK_CONTROL, 'S'}, [&] { return StampOf(c.strPath) != strStamp; }),
        "Ctrl+S did not save the stage after the palette load");
  Check(ReadText(c.strPath) != c.strBefore, "Ctrl+S saved the stage unchanged");
  Check(FindTop(c.pi.dwProcessId, DIALOG_CLASS, ERROR_CAPTION, false) == nullptr, "an error box is shown");
  CloseWithYes(c.pi, c.hFrame, "the editor");
}

// Presses F5 until the game has been started nLaunches times in all, and returns its window.
HWND StartGameByF5(HWND hStage, size_t nLaunches, const std::string& strWhy) {
  const std::string strLaunch = g_strDir + "\\GameLaunch.txt";
  const size_t LAUNCH_LINE_SIZE = strlen("data\\stg4\\Sample.stg4_778\r\n");
  Check(PressKeysUntil(hStage, {VK_F5}, [&] { return ReadText(strLaunch).size() >= nLaunches * LAUNCH_LINE_SIZE; }),
        "F5 started no game" + strWhy);
  HWND hGame = nullptr;
  Check(WaitFor([&] { return (hGame = FindWindowA(GAME_CLASS, nullptr)) != nullptr; }), "the game shows no window" + strWhy);
  return hGame;
}

bool ButtonEnabled(HWND hToolBar, WPARAM wId) { return SendMessageA(hToolBar, TB_ISBUTTONENABLED, wId, 0) != 0; }

// A game that ends without its report (it is killed, or it closes and its report is lost) ends the
// test play all the same: an edit made after it can be undone by Ctrl+Z, and F5 starts the game
// again.
void ScenarioPlayUnreported() {
  const cChangedStage c = StartOverChangedStage();
  const PROCESS_INFORMATION& a = c.pi;
  const HWND hStage = c.hStage;
  const HWND hToolBar = FindWindowExA(hStage, nullptr, TOOLBARCLASSNAMEA, nullptr);
  Check(hToolBar != nullptr, "the stage window has no toolbar");
  const std::string strSilent = g_strDir + "\\GameSilent.txt";
  struct cEnd {
    const char* pszHow;
    bool bKilled;  // or closed without its report
  };
  const cEnd aEnds[] = {{"killed", true}, {"closed without its report", false}};
  size_t nLaunches = 0;
  for (const cEnd& e : aEnds) {
    const std::string strHow = std::string(" (the game ") + e.pszHow + ")";
    if (!e.bKilled) {
      HANDLE h = CreateFileA(strSilent.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      Check(h != INVALID_HANDLE_VALUE, "GameSilent.txt could not be made");
      CloseHandle(h);
    }
    const HWND hGame = StartGameByF5(hStage, ++nLaunches, strHow);
    DWORD dwGame = 0;
    GetWindowThreadProcessId(hGame, &dwGame);
    HANDLE hProcess = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, dwGame);
    Check(hProcess != nullptr, "the game's process cannot be opened" + strHow);
    if (e.bKilled)
      TerminateProcess(hProcess, 1);
    else
      PostMessageA(hGame, WM_CLOSE, 0, 0);
    const bool bEnded = WaitForSingleObject(hProcess, WAIT_MS) == WAIT_OBJECT_0;
    CloseHandle(hProcess);
    DeleteFileA(strSilent.c_str());
    Check(bEnded, "the game does not end" + strHow);
    // An edit made before the editor has seen the game's end is refused its undo step, as during
    // the test play: it is made again until its step is kept.
    Check(WaitFor([&] {
            PostMessageA(hStage, WM_COMMAND, CLEAR_BLOCKS_ID, 0);
            AnswerBox(a.dwProcessId, CLEAR_CAPTION, CLEAR_BLOCKS_TEXT, IDYES, "データクリアの確認");
            return ButtonEnabled(hToolBar, ID_MENU_UNDO);
          }),
          "an edit after the test play cannot be undone" + strHow);
    Check(PressKeysUntil(hStage, {VK_CONTROL, 'Z'}, [&] { return ButtonEnabled(hToolBar, ID_MENU_REDO); }),
          "Ctrl+Z undid nothing after the test play" + strHow);
  }
  // The last test play ends as the game reports it; it saved the stage, which then counts as saved.
  EndGame(StartGameByF5(hStage, ++nLaunches, " after the games that did not report"));
  Check(FindTop(a.dwProcessId, DIALOG_CLASS, ERROR_CAPTION, false) == nullptr, "an error box is shown");
  CloseWithYes(a, c.hFrame, "the editor");
}

// The end of the system's session as Wine brings it to a program: the query goes to every
// top-level window of the program at once, and once all have answered, the end goes to every one
// with the combined answer; after a yes the program is ended.
struct cSessionRound {
  int nSent = 0;
  int nReplied = 0;
  bool bAllAgreed = true;
};

void CALLBACK SessionReply(HWND, UINT, ULONG_PTR dwData, LRESULT lResult) {
  cSessionRound* r = reinterpret_cast<cSessionRound*>(dwData);
  ++r->nReplied;
  if (!lResult) r->bAllAgreed = false;
}

BOOL CALLBACK CollectProc(HWND hWnd, LPARAM lParam) {
  std::pair<DWORD, std::vector<HWND>>* p = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(lParam);
  DWORD dwPid = 0;
  GetWindowThreadProcessId(hWnd, &dwPid);
  if (dwPid == p->first) p->second.push_back(hWnd);
  return TRUE;
}

// Sends the message to every top-level window of the program and waits for every answer (or the
// program's end), answering meanwhile each question of the editor with the button. Returns
// whether every window agreed; the questions asked are counted.
bool SendToEveryWindow(const PROCESS_INFORMATION& pi, UINT uMsg, WPARAM wParam, int nButton, int* pnAsked) {
  std::pair<DWORD, std::vector<HWND>> windows(pi.dwProcessId, {});
  EnumWindows(CollectProc, reinterpret_cast<LPARAM>(&windows));
  Check(!windows.second.empty(), "the editor has no window to end");
  cSessionRound round;
  for (HWND h : windows.second)
    if (SendMessageCallbackA(h, uMsg, wParam, 0, SessionReply, reinterpret_cast<ULONG_PTR>(&round)))
      ++round.nSent;
  *pnAsked = 0;
  const DWORD t0 = GetTickCount();
  while (round.nReplied < round.nSent && Running(pi)) {
    Check(GetTickCount() - t0 < WAIT_MS, "the editor's windows do not all answer the end of the session");
    // The answers come back to this thread while it looks at its messages.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    HWND hBox = FindTop(pi.dwProcessId, DIALOG_CLASS, SAVE_CAPTION, true);
    if (!hBox) {
      Sleep(POLL_MS);
      continue;
    }
    Check(BoxShows(hBox, STAGE_CHANGED_TEXT), "the end of the session asks something else");
    ++*pnAsked;
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hBox, nButton)));
    Check(WaitGone(hBox), "the question at the end of the session stays open");
  }
  return round.bAllAgreed;
}

// The end of the session over a changed stage: Cancel answers no and keeps the editor and the
// stage as they are; an answer holds for its own end only; Yes saves the stage, and the end asks
// nothing more and writes the configuration. Each time the author is asked once, not once for
// each window.
void ScenarioSessionEnd() {
  const cChangedStage c = StartOverChangedStage();
  const std::string& strStage = c.strPath;
  const std::string& strBefore = c.strBefore;
  const PROCESS_INFORMATION& a = c.pi;
  const HWND hStage = c.hStage;
  const std::string strConfig = g_strDir + "\\e_data\\EditConfig.dat";
  // The configuration as the start left it: the end that is cancelled writes none.
  const std::string strConfigBefore = ReadText(strConfig);

  int nAsked = 0;
  Check(!SendToEveryWindow(a, WM_QUERYENDSESSION, 0, IDCANCEL, &nAsked), "a cancel answered yes");
  Check(nAsked == 1, "the cancelled end asked " + std::to_string(nAsked) + " times");
  SendToEveryWindow(a, WM_ENDSESSION, FALSE, IDCANCEL, &nAsked);
  Check(nAsked == 0, "the end that did not come asked again");
  Check(Running(a) && IsWindow(hStage), "the editor ended although the end was cancelled");
  Check(ReadText(strStage) == strBefore, "the cancelled end wrote the stage");
  Check(ReadText(strConfig) == strConfigBefore, "the cancelled end wrote the configuration");

  // An end that is answered but never comes (Wine's end cancelled at its waiting box sends no
  // WM_ENDSESSION): the answer held for it only, and the next end asks again.
  Check(SendToEveryWindow(a, WM_QUERYENDSESSION, 0, IDNO, &nAsked), "the end was refused after No");
  Check(nAsked == 1, "the end answered No asked " + std::to_string(nAsked) + " times");
  Check(!SendToEveryWindow(a, WM_QUERYENDSESSION, 0, IDCANCEL, &nAsked), "the next end agreed unasked");
  Check(nAsked == 1, "the next end asked " + std::to_string(nAsked) + " times");
  SendToEveryWindow(a, WM_ENDSESSION, FALSE, IDCANCEL, &nAsked);
  Check(ReadText(strStage) == strBefore, "the ends that did not come wrote the stage");

  Check(SendToEveryWindow(a, WM_QUERYENDSESSION, 0, IDYES, &nAsked), "the end was refused after Yes");
  Check(nAsked == 1, "the end asked " + std::to_string(nAsked) + " times");
  const std::string strSaved = ReadText(strStage);
  Check(strSaved != strBefore, "Yes did not save the stage");
  SendToEveryWindow(a, WM_ENDSESSION, TRUE, IDCANCEL, &nAsked);
  Check(nAsked == 0, "the end asked again once answered");
  // The system ends the program once every window has had the end.
  if (Running(a)) TerminateProcess(a.hProcess, 0);
  WaitForSingleObject(a.hProcess, WAIT_MS);
  Check(ReadText(strStage) == strSaved, "the stage changed at the end");
  Check(ReadText(strConfig) != strConfigBefore, "the end did not write the configuration");
}

// The stage window's view and its horizontal scroll bar (their control ids), and the size of a
// cell on the view.
const int VIEW_ID = 1006;
const int HSCROLL_ID = 1008;
const int VSCROLL_ID = 1009;
const int CELL_PX = 32;

BOOL CALLBACK SheetProc(HWND hWnd, LPARAM lParam) {
  std::pair<DWORD, HWND>* p = reinterpret_cast<std::pair<DWORD, HWND>*>(lParam);
  DWORD dwPid = 0;
  GetWindowThreadProcessId(hWnd, &dwPid);
  if (dwPid != p->first || !IsWindowVisible(hWnd)) return TRUE;
  if (!FindWindowExA(hWnd, nullptr, "SysTabControl32", nullptr)) return TRUE;
  p->second = hWnd;
  return FALSE;
}

// A property sheet of the editor that shows.
HWND FindSheet(DWORD dwPid) {
  std::pair<DWORD, HWND> p(dwPid, nullptr);
  EnumWindows(SheetProc, reinterpret_cast<LPARAM>(&p));
  return p.second;
}

// A right double-click on the stage's cell, where the author sees it on the view.
void RightDoubleClickCell(HWND hStage, int nX, int nY) {
  HWND hView = GetDlgItem(hStage, VIEW_ID);
  Check(hView != nullptr, "the stage window has no view");
  const int nCol = static_cast<int>(SendMessageA(GetDlgItem(hStage, HSCROLL_ID), SBM_GETPOS, 0, 0));
  const int nRow = static_cast<int>(SendMessageA(GetDlgItem(hStage, VSCROLL_ID), SBM_GETPOS, 0, 0));
  RECT rc;
  GetWindowRect(hView, &rc);
  POINT pt = {rc.left + (nX - nCol) * CELL_PX + CELL_PX / 2, rc.top + (nY - nRow) * CELL_PX + CELL_PX / 2};
  Check(PtInRect(&rc, pt), "the cell is not on the view");
  HWND hUnder = WindowFromPoint(pt);
  Check(hUnder == hView || hUnder == hStage, "another window covers the cell on the view");
  // The mouse goes there first, as the author's hand does: the view takes the cell from the move.
  // Each press and release then carries the point as well, as a real mouse's do: a press alone
  // takes the system's pointer where it is when the press comes in, and an editor busy with what
  // came before (its windows' showing at start-up) can still move that pointer back to where it
  // last saw it, so the double-click landed on another cell.
  INPUT in[5] = {};
  for (INPUT& i : in) {
    i.type = INPUT_MOUSE;
    i.mi.dx = MulDiv(pt.x, 65536, GetSystemMetrics(SM_CXSCREEN));
    i.mi.dy = MulDiv(pt.y, 65536, GetSystemMetrics(SM_CYSCREEN));
    i.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  }
  SendInput(1, in, sizeof(INPUT));
  POINT at = {};
  // The system's scaling of the position may round by a pixel: the middle of the cell is as good.
  Check(WaitFor([&] { return GetCursorPos(&at) && abs(at.x - pt.x) <= 1 && abs(at.y - pt.y) <= 1; }),
        "the mouse does not reach the cell");
  for (int i = 1; i < 5; ++i) in[i].mi.dwFlags |= i % 2 ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
  SendInput(4, in + 1, sizeof(INPUT));
}

// With the block layer current, a right double-click on a character opens the character's data
// sheet; Escape, the cancel button or OK closes it, and the stage window has the keys again, with
// nothing clicked: an arrow scrolls the stage.
void ScenarioSheetKeys() {
  PROCESS_INFORMATION a = StartEditor();
  const HWND hFrame = WaitReady(a, "the editor");
  const HWND hStage = WaitTop(a.dwProcessId, DIALOG_CLASS, STAGE_CAPTION, true);
  const HWND hScroll = GetDlgItem(hStage, HSCROLL_ID);
  Check(hScroll != nullptr, "the stage window has no horizontal scroll bar");
  struct cClosing {
    const char* pszHow;
    WORD wKey;        // a key the author presses, or
    WPARAM wButton;   // the sheet's button pressed
  };
  const cClosing aClosings[] = {
      {"Escape", VK_ESCAPE, 0}, {"the cancel button", 0, PSBTN_CANCEL}, {"OK", 0, PSBTN_OK}};
  for (const cClosing& c : aClosings) {
    const std::string strHow = std::string(" (") + c.pszHow + ")";
    // The player of the demo stage, in the block layer that the editor starts in.
    SetForegroundWindow(hStage);
    Check(WaitFor([&] { return TakesKeys(hStage); }), "the stage window does not come to the front" + strHow);
    RightDoubleClickCell(hStage, 2, 12);
    HWND hSheet = nullptr;
    Check(WaitFor([&] {
            hSheet = FindSheet(a.dwProcessId);
            return hSheet && GetForegroundWindow() == hSheet;
          }),
          "the double-click opened no data sheet in front" + strHow);
    if (c.wKey)
      SendKeys({c.wKey});
    else
      PostMessageA(hSheet, PSM_PRESSBUTTON, c.wButton, 0);
    Check(WaitGone(hSheet), "the data sheet stays open" + strHow);
    // Nothing brings the window up now: the keys must be its own once the sheet has gone.
    Check(WaitFor([&] { return TakesKeys(hStage); }),
          "the stage window does not have the keys once the sheet is gone" + strHow);
    const LRESULT nBefore = SendMessageA(hScroll, SBM_GETPOS, 0, 0);
    SendKeys({VK_RIGHT});
    Check(WaitFor([&] { return SendMessageA(hScroll, SBM_GETPOS, 0, 0) > nBefore; }),
          "the right arrow did not scroll the stage" + strHow);
    Check(TakesKeys(hStage), "the stage window lost the keys" + strHow);
  }
  // OK stored the character again: the stage counts as changed.
  PostMessageA(hFrame, WM_CLOSE, 0, 0);
  AnswerBox(a.dwProcessId, EXIT_CAPTION, EXIT_TEXT, IDYES, "終了確認");
  AnswerBox(a.dwProcessId, SAVE_CAPTION, STAGE_CHANGED_TEXT, IDNO, "保存確認");
  DWORD dwCode = WaitExit(a, "the editor");
  Check(dwCode == 0, "the editor ended with code " + std::to_string(dwCode));
}

void KillStarted() {
  for (PROCESS_INFORMATION& pi : g_vStarted) {
    if (Running(pi)) {
      TerminateProcess(pi.hProcess, 99);
      WaitForSingleObject(pi.hProcess, WAIT_MS);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  g_vStarted.clear();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: Driver <scenario> <Editor.exe> <project folder>\n");
    return 2;
  }
  std::string strScenario = argv[1];
  g_strExe = argv[2];
  g_strDir = argv[3];
  struct {
    const char* pszName;
    void (*pfn)();
  } const aScenarios[] = {
      {"close", ScenarioClose},           {"double-no", ScenarioDoubleNo},
      {"double-yes", ScenarioDoubleYes},  {"default-yes", ScenarioDefaultYes},
      {"default-no", ScenarioDefaultNo},  {"missing-chip", ScenarioMissingChip},
      {"save-play", ScenarioSavePlay},    {"session-end", ScenarioSessionEnd},
      {"sheet-keys", ScenarioSheetKeys},  {"play-unreported", ScenarioPlayUnreported},
      {"palette-load-save", ScenarioPaletteLoadSave}};
  for (const auto& s : aScenarios) {
    if (strScenario != s.pszName) continue;
    int nResult = 0;
    try {
      s.pfn();
    } catch (const cFailure& f) {
      fprintf(stderr, "Driver %s: %s\n", s.pszName, f.strWhy.c_str());
      DescribeScreen();
      nResult = 1;
    }
    KillStarted();
    return nResult;
  }
  fprintf(stderr, "Driver: unknown scenario %s\n", strScenario.c_str());
  return 2;
}
