// The frame window: an off-screen top-level window of the class "Kordane4_Editor" that owns the
// stage window, carries the taskbar button, receives the messages that concern the whole
// application, and whose destruction ends the program.
#pragma once

#include <windows.h>

#include <cstdint>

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
  void ReloadStageWindow(WPARAM wParam);
  // What closing each open editor asks, before the editor ends: the world map's question when
  // it is open, then the stage window's (its changed stage and palette, the saves that failed).
  // 0 when the author cancels, or a save asked for failed.
  int32_t AskSaveBeforeEnd();
  // Ends the program once its questions agreed: the editors close, then the frame goes, and
  // every window with it.
  void EndEditor();
  // The editors that go with the frame close, their saves held for the shut-down.
  void CloseEditors();
  // The system's session is ending: the questions of closing, asked once however many of the
  // editor's windows are asked; TRUE when the editor may end.
  BOOL OnQueryEndSession();
  // bEnding: the session ends (the editor ends now, asking nothing); otherwise it goes on.
  void OnEndSession(WPARAM bEnding);

  // The window class procedure: every message goes to FrameWnd.
  static LRESULT CALLBACK ClassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  cStageWnd* m_lpStageWnd = nullptr;
  int32_t m_nActiveEditor = EDITOR_STAGE;

 private:
  enum { SESSION_RUNNING, SESSION_ASKING, SESSION_AGREED, SESSION_ENDED };
  int32_t m_nSession = SESSION_RUNNING;

  void OnActivateApp(WPARAM wParam, LPARAM lParam);
  bool StageWindowReady() const;
};

extern cFrameWnd FrameWnd;

// Class name and title of the frame window.
extern const char* const FRAME_CLASS_NAME;
extern const char* const FRAME_TITLE;
