// Files that must change together (the database's ten lists refer to one another): the new files
// are first made whole beside their targets under a staged name, each old file is kept under a
// second name, then a journal is written whole and flushed, and only then are the staged files
// moved onto their targets, one by one, after which the journal goes, and the kept old files with
// it. Whatever moment the process dies at, the next look at the set (before it is read or saved
// again) finds either no journal, and drops the staged and kept files that never got that far (the
// old set stays), or the journal, and moves the staged files that are still there (the new set is
// completed). A staged file damaged from outside in the meantime is never moved: the moves done
// are undone from the kept old files instead, so the set is whole either way (or, when an old file
// replaced already was not kept whole, left untouched for the author to decide). Which targets
// were replaced is read from each target against its kept old file, never from which staged files
// are there, and a journal taken from outside after moves (deleted, or a folder in its place) does
// not make a part-replaced set pass for the old one.
#pragma once

#include <string>
#include <vector>

// The name a set's new file waits under, beside its target, until the set is moved into place.
std::string StagedPathOf(const char* pszTarget);
// The name a target's old file is kept under while its set is replaced, so that the moves can be
// undone.
std::string KeptPathOf(const char* pszTarget);

// What became of a set that was replaced or looked at.
enum eSetOutcome {
  // The set is whole: replaced, nothing was pending, or the pending moves were finished.
  SET_WHOLE,
  // A staged file of a pending set did not read as a whole file of its kind: nothing more was
  // moved, the moves done were undone, and the old set is whole again. vFiles: that staged file.
  SET_UNDONE,
  // The new set could not be made ready: no target was touched and the staged files are gone.
  // vFiles: the targets that could not be written or whose old file could not be kept, or the
  // journal when it could not be written.
  SET_NOT_STARTED,
  // A move failed after others were done: the set is part-replaced and the journal stays, so that
  // the next look completes it. vFiles: the targets not replaced yet.
  SET_PENDING,
  // A pending set could be neither completed nor undone: a file could not be put in place, or a
  // folder stands in the place of the journal of a set part-replaced already. It is left as it
  // was, the journal with it. vFiles: the target that could not be replaced, or that folder.
  SET_CANNOT_FINISH,
  // A staged file of a pending set did not read whole, and a target it replaced already has no
  // whole old file to undo the move with: neither set can be had. Nothing is touched. vFiles: that
  // staged file, then that target.
  SET_CANNOT_UNDO,
  // The set is whole, but its journal cannot be removed (read-only, held open, or a folder of that
  // name): no new set may be started while it stays. vFiles: the journal.
  SET_JOURNAL_STAYS,
  // A folder stands where a new set puts a staged file or keeps an old one: no new set can be made
  // ready, and no target was touched. Only a save meets it. vFiles: that folder.
  SET_FOLDER_IN_THE_WAY,
};

struct cSetOutcome {
  eSetOutcome n = SET_WHOLE;
  std::vector<std::string> vFiles;
};

// Whether a staged file reads as a whole file of its target's kind (nTarget: its index in the set).
typedef bool (*StagedFileCheck)(int nTarget, const char* pszStaged);

// Moves every target's staged file onto the target as one change (old files kept, journal, moves,
// journal removed, kept files removed). SET_WHOLE, SET_NOT_STARTED or SET_PENDING.
cSetOutcome ReplaceFileSet(const char* pszJournal, const char* const* ppszTargets, int nTargets);

// Brings a set whose replacing was cut short to a whole state, before anything reads or saves it:
// with a journal, each staged file still there is checked and, when all read whole, moved into
// place; otherwise the moves done are undone from whole kept old files, or nothing is touched.
// Any outcome but SET_PENDING and SET_NOT_STARTED.
cSetOutcome RecoverFileSet(const char* pszJournal, const char* const* ppszTargets, int nTargets,
                           StagedFileCheck pfnWhole);

// The first folder found at the name of a target's staged or kept file; empty when there is none.
std::string FolderInTheWay(const char* const* ppszTargets, int nTargets);

// Removes the staged files of the targets (a set given up before its journal).
void DropStagedFiles(const char* const* ppszTargets, int nTargets);

// Each step that puts a file of a set in place (a staged file made, an old file kept, the journal
// written, a move, the journal removed, the kept files removed) asks first; false means the save
// must end at once, leaving every file as it is, as a process killed at that moment would. Tests
// set a stop point with SetFileSetStepLimit: after that many steps every later one is refused
// (-1, the default: none).
bool TakeFileSetStep();
void SetFileSetStepLimit(int nSteps);
// Whether a step was refused since the limit was set.
bool FileSetStopped();
// Tests also hear of each step before it is taken (its number, counted from 0 since the limit was
// last set), to do at that moment what another program might (hold a target open); null: none.
typedef void (*FileSetStepFn)(int nStep);
FileSetStepFn SetFileSetStepFn(FileSetStepFn pfn);
