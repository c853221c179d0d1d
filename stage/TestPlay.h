// The launch guard of test play: set from the start of the game program until it reports the
// end of its test play or its process ends (g_bTestPlayLaunching), the time of the last start and
// the game's process.
#pragma once

#include <windows.h>

// timeGetTime of the last start of the game program.
extern DWORD g_dwTestPlayLaunchTime;
// The process of the game started for the test play under way, or null (none, or the system
// named no process for the start).
extern HANDLE g_hTestPlayGame;
// A second start within this time of the last one is dropped without a word (F5 arrives twice).
constexpr DWORD TESTPLAY_REPEAT_MS = 3000;
