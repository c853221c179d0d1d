#include "stage/FrameWnd.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "app/AppGlobals.h"
#include "app/EditorLinks.h"
#include "app/MsgBox.h"
#include "app/Paths.h"
#include "app/WindowList.h"
#include "model/SaveMarks.h"
#include "model/Stage.h"
#include "resources/AppIds.h"
#include "stage/StageServices.h"
#include "stage/StageWnd.h"

const char* const FRAME_CLASS_NAME = "Kordane4_Editor";
const char* const FRAME_TITLE = "Kordane4";

namespace {

// Posted to the frame when it was activated, or when the author came back to the editor from
// another program: the keys go on to the window the author works in.
const UINT WM_PASS_KEYS_ON = WM_APP;
// Posted by a test play's watcher once the game's process has ended.
const UINT WM_GAME_ENDED = WM_APP + 1;

DWORD ProcessOf(HWND hWnd) {
  DWORD dwPid = 0;
  if (hWnd) GetWindowThreadProcessId(hWnd, &dwPid);
  return dwPid;
}

// The end of a test play's game is seen under the modal loop of any box or dialog of the editor
// too, whose loops run no idle step and wait on nothing: a thread waits on the game's process and
// tells the frame, with no look at anything while the game runs.
struct cGameWatch {
  HANDLE hGame;
  HWND hFrame;
  DWORD dwPid;
};

DWORD WINAPI WatchGameThread(void* lpParam) {
  cGameWatch* p = static_cast<cGameWatch*>(lpParam);
  WaitForSingleObject(p->hGame, INFINITE);
  PostMessageA(p->hFrame, WM_GAME_ENDED, p->dwPid, 0);
  CloseHandle(p->hGame);
  delete p;
  return 0;
}

bool TakesInput(HWND hWnd) { return hWnd && IsWindowVisible(hWnd) && IsWindowEnabled(hWnd); }

// The editors' windows, their sheets, their dialogs and the boxes are all dialogs; the world map's
// palettes are tool windows, which serve the map and never stand in for it.
bool IsWorkWindow(HWND hWnd) {
  char sz[16] = "";
  if (!GetClassNameA(hWnd, sz, sizeof sz) || strcmp(sz, "#32770") != 0) return false;
  return (GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0;
}

}  // namespace

LRESULT cAppWindow::DefProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LRESULT nResult = cWindow::DefProc(hWnd, uMsg, wParam, lParam);
  if (uMsg == WM_CREATE) OnCreate(wParam, lParam);
  return nResult;
}

void cAppWindow::OnCreate(WPARAM, LPARAM) {}

cFrameWnd::~cFrameWnd() {
  delete m_lpStageWnd;
  m_lpStageWnd = nullptr;
}

void cFrameWnd::OnCreate(WPARAM, LPARAM) {
  // The frame carries the taskbar button and the messages to the whole program, and is never to be
  // seen: a window manager keeps a part of every window it maps on the screen (a sliver of its
  // border and title behind the stage window), which a click would activate. Of a window with an
  // empty region nothing shows and nothing can be clicked, wherever it is put.
  HRGN hNone = CreateRectRgn(0, 0, 0, 0);
  if (hNone && !SetWindowRgn(m_hWnd, hNone, FALSE)) DeleteObject(hNone);
  m_bInit = 1;
  m_nSession = SESSION_RUNNING;
  m_vAsked.clear();
  m_bGivenUp = false;
  m_hActiveBefore = m_hFocusBefore = nullptr;
  SetFrontWindowFn([] { return FrameWnd.WindowInFront(); });
}

void cFrameWnd::Init(uint16_t wTemplateId, HWND hParent) {
  InitTemplate(wTemplateId, hParent, nullptr);
  m_lpfnStaticProc = &cFrameWnd::ClassProc;
}

LRESULT CALLBACK cFrameWnd::ClassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return ProcBarrier([&] { return FrameWnd.MsgProc(hWnd, uMsg, wParam, lParam); });
}

void cFrameWnd::CreateStageWindow() {
  delete m_lpStageWnd;
  m_lpStageWnd = new (std::nothrow) cStageWnd(IDD_STAGE, this, KIND_DIALOG, &WindowList);
  if (!m_lpStageWnd) {
    OutOfMemory();
    return;
  }
  // Shown once its tool windows are (cStageWnd::CreateToolWindows), so that it has the keys.
  m_lpStageWnd->DoModeless(0, 0);
}

bool cFrameWnd::StageWindowReady() const {
  return m_lpStageWnd && m_lpStageWnd->m_hWnd && m_lpStageWnd->m_bInit;
}

void cFrameWnd::RestoreEditor() {
  ShowWindow(m_hWnd, SW_RESTORE);
  g_bFocusRequest = 1;
  if (m_nActiveEditor != EDITOR_STAGE || !StageWindowReady()) return;
  if (!m_lpStageWnd->m_bMinimised) return;
  m_lpStageWnd->ShowToolWindows();
  m_lpStageWnd->m_bMinimised = 0;
}

void cFrameWnd::OnActivateApp(WPARAM wParam, LPARAM lParam) {
  g_bAppActive = static_cast<int32_t>(wParam);
  // Only a real switch between applications (lParam names the other thread) restores or hides.
  if (!m_lpStageWnd || !m_lpStageWnd->m_hWnd || !lParam) return;
  if (wParam) {
    RestoreEditor();
    return;
  }
  if (m_nActiveEditor == EDITOR_STAGE && StageWindowReady() && m_lpStageWnd->m_bMinimised) {
    m_lpStageWnd->HideToolWindows();
    ShowWindow(m_hWnd, SW_MINIMIZE);
  }
}

void cFrameWnd::OnCopyData(WPARAM, const COPYDATASTRUCT* pData) {
  // Kind 0: the game program's test play has ended.
  if (!pData || pData->dwData != 0) return;
  EndTestPlay();
}

void cFrameWnd::EndTestPlay() {
  // A report with no test play under way (one that came after the game's end had ended the test
  // play, or from a game started elsewhere) leaves the undo steps made since.
  // While a stage is read the undo store is left alone: its size comes from the stage the worker
  // is filling, and the stage read (or, should the read fail, the stage window) makes it again.
  if (StagePathSet() && TestPlayOn() && !StageBeingRead()) AllocUndoForStage();
  // The keys go to the window in front, as the front is now: a game that reports from its last
  // screen, or a program the author went to, keeps them, and they come with the author's return.
  // A game that reports from its window in front has the editor's window right below it, where the
  // system looks for the window that has the front after it.
  const HWND hFront = GetForegroundWindow();
  const bool bGameInFront = hFront && ProcessOf(hFront) == GetProcessId(TestPlayGame());
  if (bGameInFront) StandBelow(WindowInFront(), hFront);
  SetTestPlayProcess(0);
  // The window manager's hand-on as the game's window went is read here, while the author is
  // where the game left them.
  if (!bGameInFront) ReadTheHandOnOfAWindowGone();
  PassKeysOn();
  m_dwKeysAwaitGame = bGameInFront && KeysNoted() ? GetProcessId(TestPlayGame()) : 0;
  ClearTestPlayGuard();
}

void cFrameWnd::WatchGame(HANDLE hGame) {
  SetTestPlayProcess(hGame ? GetProcessId(hGame) : 0);
  m_dwKeysAwaitGame = 0;
  HANDLE hWait = nullptr;
  if (!hGame || !DuplicateHandle(GetCurrentProcess(), hGame, GetCurrentProcess(), &hWait, SYNCHRONIZE, FALSE, 0))
    return;
  cGameWatch* p = new (std::nothrow) cGameWatch{hWait, m_hWnd, GetProcessId(hGame)};
  HANDLE hThread = p ? CreateThread(nullptr, 0, WatchGameThread, p, 0, nullptr) : nullptr;
  if (hThread) {
    CloseHandle(hThread);
    return;
  }
  // Without the watcher the main loop still sees the end; a box or dialog open then defers it.
  delete p;
  CloseHandle(hWait);
}

void cFrameWnd::EndTestPlayOfEndedGame() {
  const HANDLE hGame = TestPlayGame();
  if (!hGame || WaitForSingleObject(hGame, 0) != WAIT_OBJECT_0) return;
  EndTestPlay();
}

void cFrameWnd::GameProcessEnded(DWORD dwPid) {
  EndTestPlayOfEndedGame();
  // A game that reported its end from its window in front left the keys noted for the window of
  // ours in front; its window has gone with its process now, and the system may have activated
  // no other. Not once another test play has begun.
  if (!dwPid || dwPid != m_dwKeysAwaitGame) return;
  m_dwKeysAwaitGame = 0;
  if (!TestPlayOn()) KeysComeAsTheGameWent();
}

HWND cFrameWnd::WindowInFront() const {
  // The stage window while it takes input; its palettes serve it. Otherwise something holds it or
  // stands in for it: a box (which holds every other window, its owner too), a sheet that holds
  // it, the world map or the database that hides it. That window is the first from the top that
  // takes input: the stage window itself is disabled or hidden, and activating it would hand the
  // keys to a window the author cannot see or use.
  if (StageWindowReady() && TakesInput(m_lpStageWnd->m_hWnd)) return m_lpStageWnd->m_hWnd;
  const DWORD dwThread = GetCurrentThreadId();
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    if (h != m_hWnd && GetWindowThreadProcessId(h, nullptr) == dwThread && TakesInput(h) && IsWorkWindow(h))
      return h;
  return nullptr;
}

void cFrameWnd::PassKeysOn() {
  const HWND hFront = WindowInFront();
  if (hFront) GiveBackInput(hFront, hFront);
}

void cFrameWnd::ReloadStageWindow(WPARAM wParam) {
  if (wParam != 1) return;
  Sleep(100);
  if (g_pCurEditor == m_lpStageWnd) g_pCurEditor = nullptr;
  // The stage window and its tool windows each store their place as they go: one write for all,
  // and one box when the file cannot be written.
  ReplacingWindow(true);
  HoldKeptSaves();
  delete m_lpStageWnd;
  m_lpStageWnd = nullptr;
  ReleaseKeptSaves();
  ResetStageEditKeepingStage();
  ResetMouseState();
  CreateStageWindow();
  g_pCurEditor = m_lpStageWnd;
  // The new window has the keys, unless the author went to another program meanwhile (a stage
  // read takes a while): then it has them when the author comes back.
  if (m_lpStageWnd) m_lpStageWnd->CreateToolWindows();
  ReplacingWindow(false);
}

int32_t cFrameWnd::AskSaveBeforeEnd() {
  // Ending through the frame (Escape, the path after a memory shortage, the system's session)
  // would lose what closing each editor asks for: the same questions are asked, the editor in
  // front first, and a cancel keeps everything.
  if (CallLink(EditorLinks().pfnWorldMapCancelsEnd)) return 0;
  if (m_lpStageWnd && m_lpStageWnd->m_hWnd) return m_lpStageWnd->AskSave();
  return AskSaveFailed(m_hWnd);
}

void cFrameWnd::CloseEditors() {
  // The windows that go with the frame each store their place in the editor configuration, and
  // the shut-down stores the last stage: the file is written once, when the saves are released.
  if (!IsWindow(m_hWnd)) return;
  HoldKeptSaves();
  if (m_lpStageWnd) m_lpStageWnd->Close(0);
}

void cFrameWnd::EndEditor() {
  CloseEditors();
  if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

bool cFrameWnd::AskAlone(const std::function<bool()>& fnAsk) {
  // One question at a time: a closing asked for while a question of ending is open (a second
  // Escape, or the world map's close box, taken in by the question's own message loop) is left
  // to the question on screen.
  if (m_nSession == SESSION_CLOSING || m_nSession == SESSION_ASKING || m_nSession == SESSION_ENDED) return false;
  // A command's own question or file dialog is open (the stage's save question before another is
  // opened, the warning of a save, the open dialog), or a stage is being read: the closing would
  // ask over it and save what may be half made, or into the folder the dialog shows, and that
  // question's answer would then act on an editor already agreed to end. The author answers it
  // first and closes again.
  if (EditorWaits()) return false;
  if (m_nSession != SESSION_RUNNING) EndSessionRound(false);
  m_nSession = SESSION_CLOSING;
  const bool bAgreed = fnAsk();
  if (m_nSession == SESSION_CLOSING) m_nSession = SESSION_RUNNING;
  return bAgreed;
}

int32_t cFrameWnd::ConfirmEnd(bool bAskExit) {
  // Each box hands the activation to its owner as it closes, and the owner may be hidden (the
  // stage window behind the world map or the database, the off-screen frame, where Escape asks to
  // end the program): a closing that does not go through gives it back to the window that had it.
  const bool bEnds = AskAlone([&] {
    const HWND hActive = GetActiveWindow(), hFocus = GetFocus();
    if ((!bAskExit || ConfirmExit(m_hWnd)) && AskSaveBeforeEnd()) return true;
    GiveBackInput(hActive, hFocus);
    return false;
  });
  return bEnds ? 1 : 0;
}

bool cFrameWnd::WasAsked(HWND hWnd) const {
  return std::find(m_vAsked.begin(), m_vAsked.end(), hWnd) != m_vAsked.end();
}

void cFrameWnd::EndSessionRound(bool bGiveBack) {
  const bool bAgreed = m_nSession == SESSION_AGREED;
  m_nSession = SESSION_RUNNING;
  m_vAsked.clear();
  m_bGivenUp = false;
  if (bAgreed) TakeBackClosingNos();
  if (bGiveBack) GiveBackInput(m_hActiveBefore, m_hFocusBefore);
  m_hActiveBefore = m_hFocusBefore = nullptr;
}

BOOL cFrameWnd::OnQueryEndSession(HWND hAsked) {
  // The system asks each top-level window of the editor once, one after another (Windows) or all
  // at once, the later ones coming in while the first one's question is open (Wine): the first
  // asks the author, the others get the same answer. The answer holds for that end of the
  // session only, or an edit made after it would go unasked at the next end. The end is over
  // once it has come (WM_ENDSESSION either way, even while its question is open), once a window
  // it asked is asked again (a new end: Wine's end cancelled at its waiting box tells nothing),
  // or once the author presses a key or a button in the editor again (every edit starts so).
  switch (m_nSession) {
    case SESSION_ENDED:
      return TRUE;
    case SESSION_CLOSING:
      // The author is answering a closing's question. A second question over it would be
      // answered twice; agreeing would let the session end under it, dropping what the author
      // may be about to save. The end is refused: the closing goes on, and the author can end
      // the session again.
      return FALSE;
    case SESSION_ASKING:
      // The open question answers for the whole end (the session ends only when every window
      // agreed, the first one too). A window asked again belongs to another end, which it cannot
      // answer: the first was given up, and the new one is refused.
      if (!WasAsked(hAsked)) {
        m_vAsked.push_back(hAsked);
        return TRUE;
      }
      m_bGivenUp = true;
      return FALSE;
    case SESSION_AGREED:
    case SESSION_REFUSED:
      if (!WasAsked(hAsked)) {
        m_vAsked.push_back(hAsked);
        return m_nSession == SESSION_AGREED ? TRUE : FALSE;
      }
      EndSessionRound(false);
      break;
    default:
      break;
  }
  // A command's own question or file dialog is open, or a stage is being read: the end would ask
  // the same over it, and the command would go on after the answer. It is refused, as during a
  // closing's question.
  if (EditorWaits()) return FALSE;
  m_nSession = SESSION_ASKING;
  m_vAsked.assign(1, hAsked);
  m_bGivenUp = false;
  m_hActiveBefore = GetActiveWindow();
  m_hFocusBefore = GetFocus();
  const bool bAgreed = AskSaveBeforeEnd() != 0;
  // The session ended under the question: nothing is left to answer for.
  if (m_nSession != SESSION_ASKING) return bAgreed ? TRUE : FALSE;
  m_nSession = bAgreed ? SESSION_AGREED : SESSION_REFUSED;
  // The boxes handed the keys to their owner, which may be hidden. An agreed end may never come
  // (Wine's end cancelled at its waiting box tells nothing), and the author's next key must reach
  // the window that had it; if the end comes, the windows go anyway.
  if (m_bGivenUp)
    EndSessionRound(true);
  else
    GiveBackInput(m_hActiveBefore, m_hFocusBefore);
  return bAgreed ? TRUE : FALSE;
}

void cFrameWnd::OnEndSession(WPARAM bEnding) {
  if (m_nSession == SESSION_ENDED) return;
  if (!bEnding) {
    // Another program refused, or the system gave the end up: the editor goes on as it was, and
    // the next end asks again. Nothing was answered for it while a closing asks (the closing goes
    // on); while its own question is open, the answer still to come counts for nothing.
    if (m_nSession == SESSION_ASKING)
      m_bGivenUp = true;
    else if (m_nSession == SESSION_AGREED || m_nSession == SESSION_REFUSED)
      EndSessionRound(m_nSession == SESSION_AGREED);
    return;
  }
  // The answers are in; the process may be ended as soon as this returns. Everything the
  // shut-down keeps is written now, and nothing is asked again. The frame goes last: once it
  // has, the thread's quit message waits, and a box telling of a file that could not be written
  // would close before it was seen.
  m_nSession = SESSION_ENDED;
  CloseEditors();
  CallLink(EditorLinks().pfnSaveAtEnd);
  ReleaseKeptSaves();
  GiveUpKeptSaves();
  if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

void cFrameWnd::OnAuthorInput() {
  if (m_nSession == SESSION_AGREED || m_nSession == SESSION_REFUSED) EndSessionRound(false);
}

LRESULT cFrameWnd::MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LRESULT nBase = DefProc(hWnd, uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_DESTROY:
      SetFrontWindowFn(nullptr);
      StopStageLoadThread();
      PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
      if (ConfirmEnd(true)) EndEditor();
      return 0;
    case WM_QUERYENDSESSION:
      return OnQueryEndSession(hWnd);
    case WM_ENDSESSION:
      OnEndSession(wParam);
      return 0;
    case WM_ACTIVATEAPP:
      OnActivateApp(wParam, lParam);
      if (wParam) PostMessageA(hWnd, WM_PASS_KEYS_ON, 0, 0);
      return 0;
    case WM_WINDOWPOSCHANGING:
      // Moving the frame switches the idle step on again.
      SendMessageA(hWnd, WM_ACTIVATEAPP, 1, 0);
      return 0;
    case WM_COPYDATA:
      OnCopyData(wParam, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      return 0;
    case WM_GAME_ENDED:
      GameProcessEnded(static_cast<DWORD>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) PostMessageA(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSCOMMAND:
      if (m_lpStageWnd && m_lpStageWnd->m_hWnd && (wParam & 0xFFF0) == SC_RESTORE) RestoreEditor();
      return 0;
    case WM_USER:
      ReloadStageWindow(wParam);
      return 0;
    case WM_ACTIVATE:
      // The frame is off screen and takes no keys of its own: activated (a click on what a window
      // manager lets show of it, a box it owned gone), it hands them on once the activation is
      // through. Minimised, it stands for the editor on the taskbar, and its restore does that.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) PostMessageA(hWnd, WM_PASS_KEYS_ON, 0, 0);
      return nBase ? 0 : DefWindowProcA(hWnd, uMsg, wParam, lParam);
    case WM_PASS_KEYS_ON:
      if (KeysNoted())
        GiveKeysOnComingBack();
      else if (GetActiveWindow() == hWnd)
        PassKeysOn();
      else
        KeyboardFollowsActivation();
      return 0;
    case WM_MOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      return 0;
    default:
      return nBase ? 0 : DefWindowProcA(hWnd, uMsg, wParam, lParam);
  }
}
