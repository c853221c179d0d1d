// The project's files that the editor writes as soon as they change (the database, the system
// data, the project options, the editor configuration and the variable names). They have no
// changed mark of their own: a save that failed is remembered here instead, so that closing the
// editor asks for it again rather than losing an edit that lives only in memory.
#pragma once

#include <windows.h>

enum eKeptFile {
  KEPT_DATABASE,
  KEPT_SYSTEM,
  KEPT_PRJ_OPTION,
  KEPT_EDIT_CONFIG,
  KEPT_VAR_NAMES,
  KEPT_FILE_COUNT
};

// Writes the object to its file(s); a failure names the file(s) and is remembered until a save
// of the same object succeeds. 1 when written. An object the author chose not to save at the
// closing question (No) is not tried again in this run: 0, no box.
int SaveKept(eKeptFile n);
// The author's own commit of the object (OK in its sheet): tried again even after that No, since
// it is a new request.
int CommitKept(eKeptFile n);
// Windows that go together (the editor's end, the stage window rebuilt, the world map closing
// with its palette) each store their part of a file as they go. While saves are held, a save is
// only noted and counts as done; the last release writes each noted file once, so a file that
// cannot be written is told once. Holds nest.
void HoldKeptSaves();
void ReleaseKeptSaves();
// The common-variable names to data\GValInfo.dat, as every editor that renames one and the
// shut-down do.
void SaveVarNames();
bool HasFailedSave(eKeptFile n);
// Whether the author answered No for the object at the closing question.
bool SaveGivenUp(eKeptFile n);
// The run is over: no object is written any more.
void GiveUpKeptSaves();
// Forgets every failed save, every No and every hold (a project loaded afresh).
void ForgetFailedSaves();
// Asks once for each object whose last save failed: Yes saves again, No goes on without it (and
// gives it up for the run), Cancel stops.
// 0 when closing must stop (Cancel, or a save that failed again); the Nos before it are then
// taken back.
int AskSaveFailed(HWND hOwner);
// The closing whose questions were answered did not go through after all (the end of the
// system's session refused by another program): its Nos are taken back, and the files they
// gave up are saved again and asked for at the next closing.
void TakeBackClosingNos();
