// Stand-in for the game program. It appends the parameters it was started with (the stage file's
// path, or nothing for the whole game) as one line to "GameLaunch.txt" in its current directory,
// shows a small window while the "test play" runs, and when that window closes tells the editor's
// frame window that the test play has ended (WM_COPYDATA of kind 0). A file "GameSilent.txt" in
// its current directory makes it end without that report, as a game whose report was lost; a file
// "GameReportsFirst.txt" makes it report as it is asked to close, from its window still in front,
// and close a moment later, as a game that reports from its last screen. Every character typed in
// its window is appended to "GameKeys.txt"; with "GameNewWindow.txt" there, an "r" typed makes it
// put a new window in place of the one it shows, as a game switching between full screen and a
// window does (the new one shown before the old one goes when the file says "first", as a game's
// start-up window makes way for its main one). With "GameCrashes.txt" there, a "c" typed makes it
// die at once, its window still up and nothing reported, as a game that crashes does.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>

namespace {

const char* const EDITOR_FRAME_CLASS = "Kordane4_Editor";
const char* const GAME_CLASS = "Kordane4_GameStandIn";

void RecordLaunch(const char* pszParams) {
  FILE* fp = fopen("GameLaunch.txt", "ab");
  if (!fp) return;
  fprintf(fp, "%s\r\n", pszParams ? pszParams : "");
  fclose(fp);
}

DWORD ParentProcessId() {
  DWORD dwSelf = GetCurrentProcessId(), dwParent = 0;
  HANDLE hSnap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (hSnap == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 pe = {};
  pe.dwSize = sizeof pe;
  for (BOOL b = Process32First(hSnap, &pe); b; b = Process32Next(hSnap, &pe))
    if (pe.th32ProcessID == dwSelf) dwParent = pe.th32ParentProcessID;
  CloseHandle(hSnap);
  return dwParent;
}

struct sEditorSearch {
  DWORD dwParent;
  HWND hParentFrame;
  HWND hAnyFrame;
};

BOOL CALLBACK CollectFrame(HWND hWnd, LPARAM lParam) {
  auto* p = reinterpret_cast<sEditorSearch*>(lParam);
  char szClass[64];
  if (!GetClassNameA(hWnd, szClass, sizeof szClass) || strcmp(szClass, EDITOR_FRAME_CLASS) != 0)
    return TRUE;
  DWORD dwPid = 0;
  GetWindowThreadProcessId(hWnd, &dwPid);
  if (!p->hAnyFrame) p->hAnyFrame = hWnd;
  if (p->dwParent && dwPid == p->dwParent) p->hParentFrame = hWnd;
  return TRUE;
}

// The editor that started us; any editor frame when we were started otherwise.
HWND FindEditorFrame() {
  sEditorSearch search = {ParentProcessId(), nullptr, nullptr};
  EnumWindows(CollectFrame, reinterpret_cast<LPARAM>(&search));
  return search.hParentFrame ? search.hParentFrame : search.hAnyFrame;
}

void ReportEndOfTestPlay(HWND hFrom) {
  if (GetFileAttributesA("GameSilent.txt") != INVALID_FILE_ATTRIBUTES) return;
  HWND hEditor = FindEditorFrame();
  if (!hEditor) return;
  COPYDATASTRUCT cds = {};
  cds.dwData = 0;
  DWORD_PTR dwResult = 0;
  SendMessageTimeoutA(hEditor, WM_COPYDATA, reinterpret_cast<WPARAM>(hFrom),
                      reinterpret_cast<LPARAM>(&cds), SMTO_ABORTIFHUNG, 5000, &dwResult);
}

bool g_bReported = false;
// The window goes because a new one takes its place: the game plays on.
bool g_bReplacing = false;
const UINT_PTR CLOSE_TIMER = 1;
const UINT LAST_SCREEN_MS = 300;

bool Marked(const char* pszFile) { return GetFileAttributesA(pszFile) != INVALID_FILE_ATTRIBUTES; }

void RecordKey(WPARAM wChar) {
  FILE* fp = fopen("GameKeys.txt", "ab");
  if (!fp) return;
  fputc(static_cast<int>(wChar & 0xFF), fp);
  fclose(fp);
}

HWND MakeWindow(HINSTANCE hInstance, int nShow);

void ReplaceWindow(HWND hOld) {
  const HINSTANCE hInst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hOld, GWLP_HINSTANCE));
  // "first" in the file: the new window is shown before the old one goes.
  FILE* fp = fopen("GameNewWindow.txt", "rb");
  char sz[8] = "";
  if (fp) {
    if (!fgets(sz, sizeof sz, fp)) sz[0] = '\0';
    fclose(fp);
  }
  const bool bNewFirst = strncmp(sz, "first", 5) == 0;
  if (bNewFirst) MakeWindow(hInst, SW_SHOW);
  g_bReplacing = true;
  DestroyWindow(hOld);
  g_bReplacing = false;
  if (!bNewFirst) MakeWindow(hInst, SW_SHOW);
}

LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_CLOSE:
      if (!Marked("GameReportsFirst.txt") || g_bReported)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
      ReportEndOfTestPlay(hWnd);
      g_bReported = true;
      SetTimer(hWnd, CLOSE_TIMER, LAST_SCREEN_MS, nullptr);
      return 0;
    case WM_TIMER:
      if (wParam == CLOSE_TIMER) DestroyWindow(hWnd);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) DestroyWindow(hWnd);
      return 0;
    case WM_LBUTTONDOWN:
      // A click brings the window to the front, as on any desktop. Without a window manager Wine
      // activates a clicked window only when its thread's own active window changes, and that
      // may still name this window since the front left it unannounced: so it is named anew.
      if (GetForegroundWindow() != hWnd) {
        SetActiveWindow(nullptr);
        SetForegroundWindow(hWnd);
      }
      return 0;
    case WM_CHAR:
      RecordKey(wParam);
      if (wParam == 'c' && Marked("GameCrashes.txt")) TerminateProcess(GetCurrentProcess(), 0xC0000005);
      if (wParam == 'r' && Marked("GameNewWindow.txt")) ReplaceWindow(hWnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hWnd, &ps);
      RECT rc;
      GetClientRect(hWnd, &rc);
      DrawTextA(hdc, "テストプレイ中 (閉じると終了)", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      if (g_bReplacing) return 0;
      if (!g_bReported) ReportEndOfTestPlay(hWnd);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hWnd, uMsg, wParam, lParam);
  }
}

}  // namespace

namespace {

HWND MakeWindow(HINSTANCE hInstance, int nShow) {
  HWND hWnd = CreateWindowA(GAME_CLASS, "Game", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                            320, 120, nullptr, nullptr, hInstance, nullptr);
  if (hWnd) ShowWindow(hWnd, nShow);
  return hWnd;
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR pszCmdLine, int nShow) {
  RecordLaunch(pszCmdLine);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WndProc;
  wc.hInstance = hInstance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = GAME_CLASS;
  if (!RegisterClassA(&wc)) return 1;
  if (!MakeWindow(hInstance, nShow)) return 1;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
