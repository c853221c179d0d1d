// The frame window: an off-screen top-level window of the class "Kordane4_Editor" that owns the
// stage window, carries the taskbar button, receives the messages that concern the whole
// application, and whose destruction ends the program.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/Window.h"

class cStageWnd;

// A window made with CreateWindowExA rather than from a dialog template.
class cAppWindow : public cWindow {
 public:
  LRESULT DefProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  virtual void OnCreate(WPARAM wParam, LPARAM lParam);
};

class cFrameWnd : public cAppWindow {
 public:
  enum { EDITOR_STAGE = 0, EDITOR_WORLDMAP = 1 };

  cFrameWnd() {}
  ~cFrameWnd() override;

  LRESULT MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnCreate(WPARAM wParam, LPARAM lParam) override;

  void Init(uint16_t wTemplateId, HWND hParent);
  void CreateStageWindow();
  void RestoreEditor();
  void OnCopyData(WPARAM wParam, const COPYDATASTRUCT* pData);
  // The test play is over, as the game reported or as its process ended without a word: the undo
  // store is given back, the keys go to the window in front and the launch guard is cleared.
  void EndTestPlay();
  // The window the author works in: the stage window, or what holds it or stands in for it (an
  // open box, a sheet, the world map); null when none takes input (the editor minimised).
  HWND WindowInFront() const;
  // The keys and the front go to that window, unless another program has the front: then the
  // window has them when the author comes back to the editor.
  void PassKeysOn();
  // A test play's game was started: the end of its process is seen from now on, under every box
  // and dialog of the editor too.
  void WatchGame(HANDLE hGame);
  // A game that crashed or was ended never reports: once its process has ended, its test play is
  // over as if it had (a report can be lost too).
  void EndTestPlayOfEndedGame();
  // The watcher saw the game's process end.
  void GameProcessEnded(DWORD dwPid);
  void ReloadStageWindow(WPARAM wParam);
  // What closing each open editor asks, before the editor ends: the world map's question when
  // it is open, then the stage window's (its changed stage and palette, the saves that failed).
  // 0 when the author cancels, or a save asked for failed.
  int32_t AskSaveBeforeEnd();
  // The author closes the editor (the frame's close, Escape, the stage window's close box): the
  // exit question when bAskExit, then AskSaveBeforeEnd. 1 when the editor may end. Nothing is
  // asked while another question of ending is open: that one decides. A closing that does not go
  // through gives the keys back to the window that had them.
  int32_t ConfirmEnd(bool bAskExit);
  // Asks a closing's question (fnAsk: true when the window may close) unless another question of
  // ending, or any other question of the editor, is open, which it would be asked over and
  // answered apart from: false then, nothing asked. While it is open, an end of the session is
  // refused and other closings ask nothing.
  bool AskAlone(const std::function<bool()>& fnAsk);
  // Ends the program once its questions agreed: the editors close, then the frame goes, and
  // every window with it.
  void EndEditor();
  // The editors that go with the frame close, their saves held for the shut-down.
  void CloseEditors();
  // The system's session is ending and asks hAsked, one of the editor's top-level windows: the
  // questions of closing, asked once for each end of the session however many of the editor's
  // windows are asked; TRUE when the editor may end. Refused while a command's question is open.
  BOOL OnQueryEndSession(HWND hAsked);
  // bEnding: the session ends (the editor ends now, asking nothing); otherwise it goes on.
  void OnEndSession(WPARAM bEnding);
  // The main loop took a key or a button pressed by the author: an end of the session answered
  // before is over, the editor being the author's again.
  void OnAuthorInput();

  // The window class procedure: every message goes to FrameWnd.
  static LRESULT CALLBACK ClassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  cStageWnd* m_lpStageWnd = nullptr;
  int32_t m_nActiveEditor = EDITOR_STAGE;

 private:
  // CLOSING: the author's closing asks. ASKING: an end of the session asks. AGREED, REFUSED: it
  // was answered, and its other windows get the same answer.
  enum { SESSION_RUNNING, SESSION_CLOSING, SESSION_ASKING, SESSION_AGREED, SESSION_REFUSED, SESSION_ENDED };
  int32_t m_nSession = SESSION_RUNNING;
  // The game that reported its end from its window in front: the keys wait for its process to go.
  DWORD m_dwKeysAwaitGame = 0;
  // The windows the current end of the session asked.
  std::vector<HWND> m_vAsked;
  // The system gave the end up while its question was open: the answer counts for nothing.
  bool m_bGivenUp = false;
  // The window that had the activation, and its focus, when the end of the session came.
  HWND m_hActiveBefore = nullptr;
  HWND m_hFocusBefore = nullptr;

  bool WasAsked(HWND hWnd) const;
  // The end of the session that was answered is over without ending the editor: the Nos of its
  // answer are taken back, and with bGiveBack the keys go back to the window that had them.
  void EndSessionRound(bool bGiveBack);

  void OnActivateApp(WPARAM wParam, LPARAM lParam);
  bool StageWindowReady() const;

};

extern cFrameWnd FrameWnd;

// Class name and title of the frame window.
extern const char* const FRAME_CLASS_NAME;
extern const char* const FRAME_TITLE;
