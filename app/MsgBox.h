// Message boxes. Every box and every yes/no question of the program goes through ShowMsgBox, the
// one place where the system's message box is called; a test can put its own answerer there.
#pragma once

#include <windows.h>

#include <functional>

typedef int (*MsgBoxFn)(HWND hOwner, const char* pszText, const char* pszCaption, UINT uType);

// Replaces the function that shows the boxes; null restores the system's. Returns the previous one.
MsgBoxFn SetMsgBoxFn(MsgBoxFn pfn);
// While the box is open no other window of the thread takes input, as with a task-modal box; the
// window that had the keys has them again afterwards.
int ShowMsgBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT uType);
// The editor waits on something other than its main loop: a box or a file dialog of the program
// is open (its answer is still to come), or the main thread waits on a worker (a stage being
// read). An ending that comes then is refused: what it would save may be half made.
bool EditorWaits();
// Runs a question of the system other than a box (a file dialog) holding the editor as a box
// does: no other window takes input meanwhile, and the keys go back afterwards.
int RunHeld(HWND hOwner, const std::function<int()>& fnAsk);

// The main thread waits on a worker while this lives. No window is disabled: the wait takes in
// no input.
class cWorkerWait {
 public:
  cWorkerWait();
  ~cWorkerWait();
  cWorkerWait(const cWorkerWait&) = delete;
  cWorkerWait& operator=(const cWorkerWait&) = delete;
};

int MsgBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT uType = MB_OK);
int MsgBoxActive(const char* pszText, const char* pszCaption, UINT uType = MB_OK);
int ErrorBoxText(const char* pszText);
int ErrorBox(const char* pszFormat, ...);
int ErrorBoxOwned(HWND hOwner, const char* pszFormat, ...);
// Internal-consistency reports: shown only while the error log is on.
int DebugErrorBox(const char* pszFormat, ...);
// "メモリが不足しています！", then WM_CLOSE to the frame window (which asks before ending).
void OutOfMemory();
