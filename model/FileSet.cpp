#include "model/FileSet.h"

#include <windows.h>

#include "model/DataFile.h"
#include "model/SaveTemp.h"

namespace {

const char* const STAGED_MARK = ".~new";
const char* const KEPT_MARK = ".~old";

int s_nStepsLeft = -1;
int s_nStep = 0;
bool s_bStopped = false;
FileSetStepFn s_pfnStep = nullptr;

bool Exists(const std::string& strPath) { return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool MoveInPlace(const std::string& strFrom, const char* pszTarget) {
  return MoveFileExA(strFrom.c_str(), pszTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

cSetOutcome Outcome(eSetOutcome n, const std::string& strFile = std::string()) {
  cSetOutcome o;
  o.n = n;
  if (!strFile.empty()) o.vFiles.push_back(strFile);
  return o;
}

// The journal's text only tells a person who finds it what was going on; recovery goes by its
// presence and by the staged files that are still there, so nothing read from it is trusted.
std::string JournalText(const char* const* ppszTargets, int nTargets) {
  std::string str = "Replacing these files with their staged copies (" + std::string(STAGED_MARK) + "):\r\n";
  for (int i = 0; i < nTargets; ++i) str += std::string(ppszTargets[i]) + "\r\n";
  return str;
}

// The old file stays reachable under the kept name after the staged file has taken the target's
// name: a second name for the same file costs nothing, and a file system without them gets a
// whole copy.
bool KeepOldFile(const char* pszTarget) {
  const std::string strKept = KeptPathOf(pszTarget);
  DeleteFileA(strKept.c_str());
  if (!Exists(pszTarget)) return !Exists(strKept);
  return KeepFileAs(pszTarget, strKept.c_str()) != 0;
}

void DropKeptFiles(const char* const* ppszTargets, int nTargets) {
  for (int i = 0; i < nTargets; ++i) {
    const std::string strKept = KeptPathOf(ppszTargets[i]);
    DeleteFileA(strKept.c_str());
    RemoveSaveTempFiles(strKept.c_str());
  }
}

// A set given up before its journal: what was made for it goes, the targets are untouched.
void DropSetFiles(const char* const* ppszTargets, int nTargets) {
  DropStagedFiles(ppszTargets, nTargets);
  DropKeptFiles(ppszTargets, nTargets);
}

// The journal goes first: while it is there, the staged files left count as the rest of the set.
cSetOutcome EndJournal(const char* pszJournal, const char* const* ppszTargets, int nTargets, cSetOutcome done) {
  if (!DeleteFileA(pszJournal) && Exists(pszJournal)) return Outcome(SET_JOURNAL_STAYS, pszJournal);
  RemoveSaveTempFiles(pszJournal);
  DropSetFiles(ppszTargets, nTargets);
  return done;
}

// A staged file that is not whole cannot complete the set: every target that already took its
// staged file gets its kept old file back, and the whole old set is what stays. Only whole old
// files can give it back: when one is gone (a journal of an editor that kept none) or damaged,
// nothing is touched, since an undo would mix the sets or put a damaged file in place. The old
// files are copied back and stay kept until the journal goes, so that an undo stopped half-way
// finds them all again.
cSetOutcome UndoMoves(const char* pszJournal, const char* const* ppszTargets, int nTargets, const std::string& strBad,
                      StagedFileCheck pfnWhole) {
  for (int i = 0; i < nTargets; ++i) {
    // A target whose staged file is still there was never replaced.
    if (Exists(StagedPathOf(ppszTargets[i]))) continue;
    const std::string strKept = KeptPathOf(ppszTargets[i]);
    if (Exists(strKept) && (!pfnWhole || pfnWhole(i, strKept.c_str()))) continue;
    cSetOutcome o = Outcome(SET_CANNOT_UNDO, strBad);
    o.vFiles.push_back(ppszTargets[i]);
    return o;
  }
  for (int i = 0; i < nTargets; ++i) {
    if (Exists(StagedPathOf(ppszTargets[i]))) continue;
    if (!CopyFileWhole(KeptPathOf(ppszTargets[i]).c_str(), ppszTargets[i]))
      return Outcome(SET_CANNOT_FINISH, ppszTargets[i]);
  }
  return EndJournal(pszJournal, ppszTargets, nTargets, Outcome(SET_UNDONE, strBad));
}

}  // namespace

std::string StagedPathOf(const char* pszTarget) { return std::string(pszTarget ? pszTarget : "") + STAGED_MARK; }

std::string KeptPathOf(const char* pszTarget) { return std::string(pszTarget ? pszTarget : "") + KEPT_MARK; }

bool TakeFileSetStep() {
  if (s_pfnStep) s_pfnStep(s_nStep);
  ++s_nStep;
  if (s_nStepsLeft < 0) return true;
  if (s_nStepsLeft == 0) {
    s_bStopped = true;
    return false;
  }
  --s_nStepsLeft;
  return true;
}

void SetFileSetStepLimit(int nSteps) {
  s_nStepsLeft = nSteps < 0 ? -1 : nSteps;
  s_nStep = 0;
  s_bStopped = false;
}

bool FileSetStopped() { return s_bStopped; }

FileSetStepFn SetFileSetStepFn(FileSetStepFn pfn) {
  FileSetStepFn pfnPrev = s_pfnStep;
  s_pfnStep = pfn;
  return pfnPrev;
}

void DropStagedFiles(const char* const* ppszTargets, int nTargets) {
  for (int i = 0; i < nTargets; ++i) {
    const std::string strStaged = StagedPathOf(ppszTargets[i]);
    DeleteFileA(strStaged.c_str());
    RemoveSaveTempFiles(strStaged.c_str());
  }
}

cSetOutcome ReplaceFileSet(const char* pszJournal, const char* const* ppszTargets, int nTargets) {
  for (int i = 0; i < nTargets; ++i) {
    if (!TakeFileSetStep()) return Outcome(SET_NOT_STARTED);
    if (KeepOldFile(ppszTargets[i])) continue;
    DropSetFiles(ppszTargets, nTargets);
    return Outcome(SET_NOT_STARTED, ppszTargets[i]);
  }
  if (!TakeFileSetStep()) return Outcome(SET_NOT_STARTED);
  const std::string strJournal = JournalText(ppszTargets, nTargets);
  // Written whole and flushed before the first move: once it is on disk the new set is complete
  // in its staged files and will be finished whatever happens next.
  if (!ReplaceFileWithBytes(pszJournal, strJournal.data(), strJournal.size())) {
    DropSetFiles(ppszTargets, nTargets);
    return Outcome(SET_NOT_STARTED, pszJournal);
  }
  for (int i = 0; i < nTargets; ++i) {
    if (!TakeFileSetStep()) return Outcome(SET_PENDING);
    if (MoveInPlace(StagedPathOf(ppszTargets[i]), ppszTargets[i])) continue;
    // The set is half moved now: the journal stays, and the rest is moved at the next recovery.
    cSetOutcome o = Outcome(SET_PENDING);
    for (int k = i; k < nTargets; ++k) o.vFiles.push_back(ppszTargets[k]);
    return o;
  }
  if (!TakeFileSetStep()) return Outcome(SET_WHOLE);
  // The set is whole. A journal that cannot go now stays until the next recovery, which stops
  // the next set and says what keeps it.
  if (!DeleteFileA(pszJournal)) return Outcome(SET_WHOLE);
  if (!TakeFileSetStep()) return Outcome(SET_WHOLE);
  DropKeptFiles(ppszTargets, nTargets);
  return Outcome(SET_WHOLE);
}

cSetOutcome RecoverFileSet(const char* pszJournal, const char* const* ppszTargets, int nTargets,
                           StagedFileCheck pfnWhole) {
  const DWORD nAttr = GetFileAttributesA(pszJournal);
  if (nAttr == INVALID_FILE_ATTRIBUTES) {
    // A set that never reached its journal: its old files are all still in place.
    DropSetFiles(ppszTargets, nTargets);
    RemoveSaveTempFiles(pszJournal);
    return Outcome(SET_WHOLE);
  }
  if (nAttr & FILE_ATTRIBUTE_DIRECTORY) {
    // Not a journal: no set ever got past its staged files while the folder was there, and none
    // can until it is gone.
    DropSetFiles(ppszTargets, nTargets);
    return Outcome(SET_JOURNAL_STAYS, pszJournal);
  }
  // Every staged file left is read before the first is moved: one damaged from outside must not
  // replace a good old file.
  for (int i = 0; i < nTargets; ++i) {
    const std::string strStaged = StagedPathOf(ppszTargets[i]);
    if (!Exists(strStaged)) continue;
    if (pfnWhole && !pfnWhole(i, strStaged.c_str()))
      return UndoMoves(pszJournal, ppszTargets, nTargets, strStaged, pfnWhole);
  }
  for (int i = 0; i < nTargets; ++i) {
    const std::string strStaged = StagedPathOf(ppszTargets[i]);
    if (!Exists(strStaged) || MoveInPlace(strStaged, ppszTargets[i])) continue;
    return Outcome(SET_CANNOT_FINISH, ppszTargets[i]);
  }
  return EndJournal(pszJournal, ppszTargets, nTargets, Outcome(SET_WHOLE));
}
