/*
 * Plays the user's part for tests that run the editor in their own process: it answers message
 * boxes and file dialogs, makes key and mouse input, pumps messages and reads back files and list
 * rows. The box and dialog classes put a static function in place through SetMsgBoxFn or
 * SetFileDlgFn when built and put the previous one back when destroyed, so nested ones must end in
 * reverse order. Those functions get no context argument and find their object or step through
 * statics. Injected input only lands in the system's queues; a pump such as PumpUntil or
 * DrainMessages has to run before windows react to it.
 */
#include "support/TestSupport.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "app/MsgBox.h"
#include "app/Paths.h"

cMsgBoxRecorder* cMsgBoxRecorder::s_pActive = nullptr;

cMsgBoxRecorder::cMsgBoxRecorder() {
  // Kept as void* so that the header needs no declaration of MsgBoxFn; the destructor casts it
  // back.
  m_pPrev = reinterpret_cast<void*>(SetMsgBoxFn(&cMsgBoxRecorder::Show));
  s_pActive = this;
}

cMsgBoxRecorder::~cMsgBoxRecorder() {
  SetMsgBoxFn(reinterpret_cast<MsgBoxFn>(m_pPrev));
  s_pActive = nullptr;
}

int cMsgBoxRecorder::Show(HWND hOwner, const char* pszText, const char* pszCaption, UINT uType) {
  cMsgBoxRecorder* p = s_pActive;
  if (!p) return IDOK;
  MSG msg;
  // PM_NOREMOVE leaves the quit message waiting for the loop it is meant for.
  const bool bQuitWaits = PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
  p->m_Shown.push_back({hOwner, pszText ? pszText : "", pszCaption ? pszCaption : "", uType, bQuitWaits});
  int nAnswer = IDOK;
  // Queued answers go out first in, first out: after Answer(IDNO) and Answer(IDCANCEL) the first
  // box gets IDNO, the second IDCANCEL, and the third falls to the default below.
  if (!p->m_Answers.empty()) {
    nAnswer = p->m_Answers.front();
    p->m_Answers.pop_front();
  } else {
    // The mask drops icon and default-button flags: MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24 &
    // 0x0F leaves 4, which is MB_YESNO.
    UINT kind = uType & MB_TYPEMASK;
    nAnswer = (kind == MB_YESNO || kind == MB_YESNOCANCEL) ? IDYES : IDOK;
  }
  return p->m_bSystem ? ShowSystemBox(hOwner, pszText, pszCaption, uType, nAnswer) : nAnswer;
}

namespace {

// The button PressAnswer still has to press; 0 means nothing is waiting. It is static because a
// hook procedure is handed no context.
int s_nBoxAnswer = 0;

// Presses the answer's button of the box as soon as it is activated, once.
LRESULT CALLBACK PressAnswer(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HCBT_ACTIVATE && s_nBoxAnswer) {
    HWND hBox = reinterpret_cast<HWND>(wParam);
    char sz[16] = "";
    GetClassNameA(hBox, sz, sizeof sz);
    // "#32770" is the system's dialog class, which message boxes use. Other windows activated
    // meanwhile leave the answer waiting.
    if (strcmp(sz, "#32770") == 0) {
      // Posted, not sent: the hook runs while the activation is still under way, so the press is
      // handled later by the box's own message loop.
      PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(s_nBoxAnswer, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hBox, s_nBoxAnswer)));
      // Cleared at once, so that a second activation of the box does not press the button again.
      s_nBoxAnswer = 0;
    }
  }
  return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

}  // namespace

int cMsgBoxRecorder::ShowSystemBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT uType,
                                   int nAnswer) {
  s_nBoxAnswer = nAnswer;
  // The hook covers the current thread only, which is why no module handle is needed.
  HHOOK hHook = SetWindowsHookExA(WH_CBT, PressAnswer, nullptr, GetCurrentThreadId());
  const int nResult = MessageBoxA(hOwner, pszText, pszCaption, uType);
  if (hHook) UnhookWindowsHookEx(hHook);
  // Covers a box that was never activated, so its answer cannot reach a later dialog.
  s_nBoxAnswer = 0;
  return nResult;
}

std::function<void()> cDuringNextBox::s_fnStep;
std::string cDuringNextBox::s_strText;
void* cDuringNextBox::s_pPrev = nullptr;

cDuringNextBox::cDuringNextBox(std::function<void()> fnStep, std::string strText) {
  s_fnStep = std::move(fnStep);
  s_strText = std::move(strText);
  s_pPrev = reinterpret_cast<void*>(SetMsgBoxFn(&cDuringNextBox::Show));
}

cDuringNextBox::~cDuringNextBox() {
  SetMsgBoxFn(reinterpret_cast<MsgBoxFn>(s_pPrev));
  s_fnStep = nullptr;
}

int cDuringNextBox::Show(HWND hOwner, const char* pszText, const char* pszCaption, UINT uType) {
  // An empty s_strText matches the next box whatever it says; otherwise the whole text must be
  // equal, not just a part.
  if (s_fnStep && (s_strText.empty() || s_strText == (pszText ? pszText : ""))) {
    // Taken out before the call, so a box raised by the step itself goes straight to the previous
    // handler instead of running the step again.
    std::function<void()> fn = std::move(s_fnStep);
    s_fnStep = nullptr;
    fn();
  }
  const MsgBoxFn pfnPrev = reinterpret_cast<MsgBoxFn>(s_pPrev);
  // The previous handler gets the box only after the step is done, so a recorder underneath lists
  // boxes raised by the step before this one.
  return pfnPrev ? pfnPrev(hOwner, pszText, pszCaption, uType) : MessageBoxA(hOwner, pszText, pszCaption, uType);
}

std::vector<std::string> TextsAsked(cMsgBoxRecorder& boxes, const std::vector<int>& vAnswers,
                                    std::function<void()> fnDuring, const std::function<void()>& fnRun) {
  // Drops the recorded boxes only; answers queued earlier stay and are given before those in
  // vAnswers.
  boxes.Clear();
  for (int n : vAnswers) boxes.Answer(n);
  {
    cDuringNextBox during(std::move(fnDuring));
    fnRun();
  }
  std::vector<std::string> v;
  for (const cShownBox& b : boxes.Shown()) v.push_back(b.strText);
  return v;
}

cFileDlgRecorder* cFileDlgRecorder::s_pActive = nullptr;

cFileDlgRecorder::cFileDlgRecorder() {
  m_pPrev = reinterpret_cast<void*>(SetFileDlgFn(&cFileDlgRecorder::Ask));
  s_pActive = this;
}

cFileDlgRecorder::~cFileDlgRecorder() {
  SetFileDlgFn(reinterpret_cast<FileDlgFn>(m_pPrev));
  s_pActive = nullptr;
}

// Returning 0 tells the caller that the dialog was cancelled. A filter of "Maps\0*.map\0\0" is
// recorded as the two entries "Maps" and "*.map".
int cFileDlgRecorder::Ask(const cFileDlgAsk& ask) {
  if (!s_pActive) return 0;
  cAskedFileDlg a{ask.bSave, ask.pszInitDir ? ask.pszInitDir : "", ask.pszTitle ? ask.pszTitle : "", {},
                  ask.pszDefExt ? ask.pszDefExt : ""};
  // The list of zero-ended strings ends with an empty one.
  for (const char* p = ask.pszFilter; p && *p; p += strlen(p) + 1) a.vFilter.push_back(p);
  s_pActive->m_Asked.push_back(a);
  return 0;
}

cDuringNextFileDlg* cDuringNextFileDlg::s_pActive = nullptr;

cDuringNextFileDlg::cDuringNextFileDlg(std::function<void()> fnStep, std::string strShownFolder,
                                       std::string strAnswer)
    : m_fnStep(std::move(fnStep)), m_strShownFolder(std::move(strShownFolder)), m_strAnswer(std::move(strAnswer)) {
  m_pPrev = reinterpret_cast<void*>(SetFileDlgFn(&cDuringNextFileDlg::Ask));
  s_pActive = this;
}

cDuringNextFileDlg::~cDuringNextFileDlg() {
  SetFileDlgFn(reinterpret_cast<FileDlgFn>(m_pPrev));
  s_pActive = nullptr;
}

int cDuringNextFileDlg::Ask(const cFileDlgAsk& ask) {
  cDuringNextFileDlg* p = s_pActive;
  // The count rises before the step runs, so a dialog opened by the step is already a later one
  // and is cancelled. Asked() counts the cancelled ones too.
  if (!p || p->m_nAsked++ > 0) return 0;
  char szOld[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, szOld);
  if (!p->m_strShownFolder.empty()) SetCurrentDirectoryA(p->m_strShownFolder.c_str());
  if (p->m_fnStep) p->m_fnStep();
  SetCurrentDirectoryA(szOld);
  if (p->m_strAnswer.empty()) return 0;
  lstrcpynA(ask.pszFile, p->m_strAnswer.c_str(), ask.nSize);
  return 1;
}

cTempDir::cTempDir(bool bEnter) {
  char szTmp[MAX_PATH];
  GetTempPathA(MAX_PATH, szTmp);
  static unsigned s_nSeq = 0;
  char sz[MAX_PATH];
  for (;;) {
    // GetTempPathA ends its result with a backslash, so none is added. In process 1234 the names
    // run edt_1234_0, edt_1234_1 and so on; a name that already exists just moves on to the next
    // number.
    snprintf(sz, sizeof sz, "%sedt_%lu_%u", szTmp, GetCurrentProcessId(), s_nSeq++);
    if (CreateDirectoryA(sz, nullptr)) break;
  }
  m_strPath = sz;
  if (bEnter) {
    char szCwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, szCwd);
    m_strOldCwd = szCwd;
    SetCurrentDirectoryA(m_strPath.c_str());
  }
}

cTempDir::~cTempDir() {
  // Goes first, because Windows does not remove a folder that is a process's current directory.
  if (!m_strOldCwd.empty()) SetCurrentDirectoryA(m_strOldCwd.c_str());
  // pFrom is a list of zero-ended names closed by an extra zero: one zero is added here, c_str()
  // supplies the other.
  std::string from = m_strPath + std::string(1, '\0');
  SHFILEOPSTRUCTA op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  SHFileOperationA(&op);
}

// A file that cannot be opened gives the same empty result as an empty file; FileExists tells them
// apart.
std::vector<unsigned char> ReadFileBytes(const std::string& strPath) {
  std::vector<unsigned char> v;
  FILE* fp = fopen(strPath.c_str(), "rb");
  if (!fp) return v;
  unsigned char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0) v.insert(v.end(), buf, buf + n);
  fclose(fp);
  return v;
}

bool WriteFileBytes(const std::string& strPath, const std::vector<unsigned char>& vBytes) {
  FILE* fp = fopen(strPath.c_str(), "wb");
  if (!fp) return false;
  bool ok = vBytes.empty() || fwrite(vBytes.data(), 1, vBytes.size(), fp) == vBytes.size();
  // The close comes first in the test so that it happens even after a short write, and its result
  // counts because buffered bytes may reach the disk only then.
  return fclose(fp) == 0 && ok;
}

std::string ReadFileText(const std::string& strPath) {
  auto v = ReadFileBytes(strPath);
  return std::string(v.begin(), v.end());
}

bool FileExists(const std::string& strPath) {
  return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

bool FileInfoOf(const std::string& strPath, BY_HANDLE_FILE_INFORMATION& fi) {
  // Access 0 asks for the file's information only, and full sharing lets this work while the
  // program holds the file open. Folders do not open this way and count as failed.
  HANDLE h = CreateFileA(strPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool bOk = GetFileInformationByHandle(h, &fi) != 0;
  CloseHandle(h);
  return bOk;
}

}  // namespace

bool SameFile(const std::string& strA, const std::string& strB) {
  BY_HANDLE_FILE_INFORMATION a = {}, b = {};
  // Volume serial number and the two halves of the file index together identify a file, so two
  // hard links to one file compare equal while a copy with the same bytes does not.
  return FileInfoOf(strA, a) && FileInfoOf(strB, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

int NamesOfFile(const std::string& strPath) {
  BY_HANDLE_FILE_INFORMATION fi = {};
  return FileInfoOf(strPath, fi) ? static_cast<int>(fi.nNumberOfLinks) : 0;
}

bool PumpUntil(const std::function<bool()>& cond, DWORD dwTimeoutMs) {
  DWORD t0 = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // Tested after the queue is emptied and before the clock, so the condition is checked at least
    // once even with a timeout of 0.
    if (cond()) return true;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms.
    if (GetTickCount() - t0 > dwTimeoutMs) return false;
    // Wakes on new input or after 10 ms, so conditions that no message announces are still polled.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

std::string HostPath(const char* pszPath) {
  std::string s = pszPath;
  for (char& c : s)
    if (c == '/') c = '\\';
  // "/home/a" becomes "Z:\home\a"; a relative path only has its slashes turned.
  if (!s.empty() && s[0] == '\\') s = "Z:" + s;
  return s;
}

HANDLE StartProgram(const std::string& strExe, const std::string& strCmdLine, const std::string& strDir,
                    bool bInherit) {
  // CreateProcessA takes a writable command line, hence the copy with its own closing zero.
  std::vector<char> buf(strCmdLine.begin(), strCmdLine.end());
  buf.push_back(0);
  STARTUPINFOA si;
  ZeroMemory(&si, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  // A program that is there and that Wine failed to start (a loaded machine now and then has a new
  // process end before it ran) is started again, as run-test.sh does for the test programs.
  for (int nStart = 1;; ++nStart) {
    if (CreateProcessA(strExe.c_str(), buf.data(), nullptr, nullptr, bInherit ? TRUE : FALSE, 0, nullptr,
                       strDir.c_str(), &si, &pi))
      break;
    const DWORD dwError = GetLastError();
    // These errors would come back on each try, so they end the loop at once; others get up to
    // three starts, 200 ms apart.
    if (nStart == 3 || dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND ||
        dwError == ERROR_BAD_EXE_FORMAT || dwError == ERROR_DIRECTORY)
      return nullptr;
    fprintf(stderr, "StartProgram: %s did not start (error %lu); started again\n", strExe.c_str(),
            static_cast<unsigned long>(dwError));
    Sleep(200);
  }
  // Only the process handle is passed on, and the caller has to close it.
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

std::string HexOf(const std::vector<unsigned char>& v) {
  std::string s;
  char sz[4];
  for (size_t i = 0; i < v.size(); ++i) {
    snprintf(sz, sizeof sz, i ? " %02X" : "%02X", v[i]);
    s += sz;
  }
  return s;
}

bool Activate(HWND hWnd) {
  // Asked again while it is not yet active: a window of another program that is still showing
  // itself may take the front after the first request.
  return PumpUntil([&] {
    // GetActiveWindow knows only the calling thread's windows, so hWnd must belong to this thread.
    if (GetActiveWindow() == hWnd) return true;
    SetForegroundWindow(hWnd);
    SetActiveWindow(hWnd);
    return GetActiveWindow() == hWnd;
  }, 3000);
}

HWND GameStandInShown() {
  const HWND h = FindWindowA("Kordane4_GameStandIn", nullptr);
  return h && IsWindowVisible(h) ? h : nullptr;
}

bool UnderActivation(HWND hWnd, const std::function<bool()>& fnCheck) {
  for (int nTry = 0; nTry < 5; ++nTry) {
    if (!Activate(hWnd)) continue;
    bool bOk = fnCheck();
    // The result counts only if the window is still active afterwards, whether it is true or
    // false. The check may run up to five times and must bear repeating.
    if (GetActiveWindow() == hWnd) return bOk;
  }
  return false;
}

bool Retried(const std::function<bool()>& fnCheck) {
  for (int nTry = 0; nTry < 5; ++nTry)
    if (fnCheck()) return true;
  return false;
}

MSG KeyDownMsg(HWND hWnd, WPARAM wKey) {
  MSG msg;
  ZeroMemory(&msg, sizeof msg);
  msg.hwnd = hWnd;
  msg.message = WM_KEYDOWN;
  msg.wParam = wKey;
  msg.lParam = 1;
  msg.time = GetTickCount();
  return msg;
}

bool IsDisabled(HWND hWnd) { return (GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_DISABLED) != 0; }

void InjectKey(WORD wKey) {
  INPUT in[2] = {};
  in[0].type = INPUT_KEYBOARD;
  in[0].ki.wVk = wKey;
  // Press and release go in one SendInput call, so no other input can come between them.
  in[1] = in[0];
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

bool IsButtonHeld(int nKey) { return (GetAsyncKeyState(nKey) & 0x8000) != 0; }

bool PressMouseButton(DWORD dwFlags) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = dwFlags;
  SendInput(1, &in, sizeof in);
  // MOUSEEVENTF_RIGHTUP, for example, picks VK_RBUTTON with bDown false, so the wait below lasts
  // until that button reads as up.
  const int nKey = dwFlags & (MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP) ? VK_RBUTTON : VK_LBUTTON;
  const bool bDown = (dwFlags & (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_RIGHTDOWN)) != 0;
  const DWORD t0 = GetTickCount();
  while (IsButtonHeld(nKey) != bDown && GetTickCount() - t0 < 5000) Sleep(1);
  return IsButtonHeld(nKey) == bDown;
}

std::vector<HWND> VisibleWindows() {
  std::vector<HWND> v;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM l) {
        if (IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&v));
  return v;
}

bool ClickAndTakeIn(POINT pt) {
  SetCursorPos(pt.x, pt.y);
  if (!PressMouseButton(MOUSEEVENTF_LEFTDOWN) || !PressMouseButton(MOUSEEVENTF_LEFTUP)) return false;
  // The high word tells which kinds of message are in the queue now, so zero means that both the
  // press and the release have been taken out.
  return PumpUntil([] { return HIWORD(GetQueueStatus(QS_MOUSEBUTTON)) == 0; });
}

void DropMouseMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
}

void DrainMessages() {
  MSG msg;
  // A waiting WM_QUIT is taken out like the rest and does not end the loop.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

std::string RowText(HWND hList, int nRow) {
  LRESULT n = SendMessageA(hList, LB_GETTEXTLEN, nRow, 0);
  if (n == LB_ERR) return "<none>";
  // LB_GETTEXTLEN leaves out the closing zero that LB_GETTEXT writes: a row "abc" gives 3, needs 4
  // characters and is cut back to 3.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  SendMessageA(hList, LB_GETTEXT, nRow, reinterpret_cast<LPARAM>(&s[0]));
  s.resize(static_cast<size_t>(n));
  return s;
}

std::vector<std::string> RowTexts(HWND hList) {
  std::vector<std::string> v;
  // On failure the count is LB_ERR, which is -1, so the loop does not run and the list stays
  // empty.
  int n = static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) v.push_back(RowText(hList, i));
  return v;
}
