// What the frame window asks of the stage editor beyond the stage window itself: its editing
// state, its undo store, its test-play guard and its stage-load worker.
#pragma once

#include <windows.h>

// A stage path is set in the editing state.
bool StagePathSet();
// The undo store allocated again for the open stage's undo depth, pitch and height.
void AllocUndoForStage();
// A test play is under way: the game was started and has not reported back.
bool TestPlayOn();
// The process of the test play's game, while the editor holds it; null otherwise.
HANDLE TestPlayGame();
// The test play is over (the game reported back, or its process ended): a new one may start, and
// the game's process is let go.
void ClearTestPlayGuard();
// The editing state reset, keeping the stage path, the stage-open flag and the changed marks.
void ResetStageEditKeepingStage();
// The cursor-cell state back to one empty record.
void ResetMouseState();
// The frame's WM_DESTROY: the stage-load worker is stopped before the loop ends.
void StopStageLoadThread();
