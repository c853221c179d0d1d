// The editor started in-process on a sample project of its own, for the benchmarks that time what
// an author does in its windows, and taken down again with its project.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "app/AppGlobals.h"
#include "app/WindowList.h"
#include "bench/BenchProject.h"
#include "model/Command.h"
#include "stage/FrameWnd.h"
#include "startup/StartUp.h"

// The project's folder, now the current one, with the editor started in it; an empty string when
// the project could not be made or the editor did not start (said on the output).
inline std::string StartBenchEditor(const char* pszName) {
  const std::string strDir = MakeBenchProject(pszName);
  if (strDir.empty()) {
    printf("the sample project could not be made\n");
    return strDir;
  }
  InitCommonControls();
  // A message box would wait for a person: it is printed and answered.
  SetMsgBoxFn([](HWND, const char* pszText, const char* pszCaption, UINT) {
    printf("message box %s: %s\n", pszCaption ? pszCaption : "", pszText ? pszText : "");
    return IDYES;
  });
  SetCurrentDirectoryA(strDir.c_str());
  if (!RegisterFrameClass(GetModuleHandleA(nullptr)) || !StartUp()) {
    printf("the editor did not start in %s\n", strDir.c_str());
    return std::string();
  }
  return strDir;
}

// Works off the messages waiting, each through the main loop's pre-translation as in the editor.
inline void PumpEditor() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!WindowList.PreTranslate(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
}

// Closes the editor's windows, lets pump work off what that posts, and removes the project.
template <class Pump>
void EndBenchEditor(const std::string& strDir, Pump pump) {
  if (IsWindow(g_hMainWnd)) DestroyWindow(g_hMainWnd);
  pump();
  char szTemp[MAX_PATH];
  GetTempPathA(MAX_PATH, szTemp);
  SetCurrentDirectoryA(szTemp);
  RemoveFolder(strDir);
}

// Ctrl and wKey pressed and let go through the system's input, as an author types the shortcut;
// false when the system did not take the input.
inline bool SendCtrlKey(WORD wKey) {
  INPUT in[4] = {};
  const WORD aKey[] = {VK_CONTROL, wKey, wKey, VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wVk = aKey[i];
    in[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  return SendInput(4, in, sizeof(INPUT)) == 4;
}

// A wait command of nTime frames: the commands that fill the benchmarks' long flows.
inline cEdCommand WaitCommand(int nTime) {
  cEdCommand c;
  c.m_nKind = 1;
  c.m_nTime = static_cast<int16_t>(nTime);
  return c;
}
