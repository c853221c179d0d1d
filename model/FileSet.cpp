#include "model/FileSet.h"

#include <windows.h>

#include <cstring>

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

HANDLE OpenToCompare(const std::string& strPath) {
  return CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool SameContents(HANDLE hA, HANDLE hB) {
  LARGE_INTEGER nSizeA, nSizeB;
  if (!GetFileSizeEx(hA, &nSizeA) || !GetFileSizeEx(hB, &nSizeB) || nSizeA.QuadPart != nSizeB.QuadPart) return false;
  char aA[8192], aB[8192];
  for (;;) {
    DWORD nA = 0, nB = 0;
    if (!ReadFile(hA, aA, sizeof aA, &nA, nullptr) || !ReadFile(hB, aB, sizeof aB, &nB, nullptr) || nA != nB)
      return false;
    if (nA == 0) return true;
    if (memcmp(aA, aB, nA) != 0) return false;
  }
}

// Whether two files hold the same bytes; false when either cannot be read.
bool SameBytes(const std::string& strA, const std::string& strB) {
  const HANDLE hA = OpenToCompare(strA);
  if (hA == INVALID_HANDLE_VALUE) return false;
  const HANDLE hB = OpenToCompare(strB);
  const bool bSame = hB != INVALID_HANDLE_VALUE && SameContents(hA, hB);
  if (hB != INVALID_HANDLE_VALUE) CloseHandle(hB);
  CloseHandle(hA);
  return bSame;
}

// Whether a move of the set was made onto the target, read from what the files hold: it no longer
// holds the old file kept beside it. A move is made only once the journal is whole on disk, so
// this holds whatever became of the journal since. A staged file's presence tells nothing here:
// another program (a backup or sync tool) may have put one back after its move.
bool Replaced(const char* pszTarget) {
  const std::string strKept = KeptPathOf(pszTarget);
  return IsFile(strKept) && !SameBytes(pszTarget, strKept);
}

bool AnyReplaced(const char* const* ppszTargets, int nTargets) {
  for (int i = 0; i < nTargets; ++i)
    if (Replaced(ppszTargets[i])) return true;
  return false;
}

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
// presence and by what the files beside the targets hold, so nothing read from it is trusted.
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

// A staged file that is not whole cannot complete the set: every target that no longer holds its
// kept old file gets it back, and the whole old set is what stays. Only whole old files can give
// it back: when a target's is gone (a journal of an editor that kept none, or one taken from
// outside) or damaged, nothing is touched, since an undo would mix the sets or put a damaged file
// in place; without a kept file, only a target that is not there shows it was never replaced. The
// old files are copied back and stay kept until the journal goes, so that an undo stopped half-way
// finds them all again.
cSetOutcome UndoMoves(const char* pszJournal, const char* const* ppszTargets, int nTargets, const std::string& strBad,
                      StagedFileCheck pfnWhole) {
  std::vector<int> vBack;
  for (int i = 0; i < nTargets; ++i) {
    const std::string strKept = KeptPathOf(ppszTargets[i]);
    if (IsFile(strKept)) {
      if (SameBytes(ppszTargets[i], strKept)) continue;
      if (!pfnWhole || pfnWhole(i, strKept.c_str())) {
        vBack.push_back(i);
        continue;
      }
    } else if (!Exists(ppszTargets[i])) {
      continue;
    }
    cSetOutcome o = Outcome(SET_CANNOT_UNDO, strBad);
    o.vFiles.push_back(ppszTargets[i]);
    return o;
  }
  for (int i : vBack)
    if (!CopyFileWhole(KeptPathOf(ppszTargets[i]).c_str(), ppszTargets[i]))
      return Outcome(SET_CANNOT_FINISH, ppszTargets[i]);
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

std::string FolderInTheWay(const char* const* ppszTargets, int nTargets) {
  for (int i = 0; i < nTargets; ++i)
    for (const std::string& strPath : {StagedPathOf(ppszTargets[i]), KeptPathOf(ppszTargets[i])})
      if (IsFolder(strPath)) return strPath;
  return std::string();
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
  const bool bFolder = IsFolder(pszJournal);
  if (!IsFile(pszJournal)) {
    if (!AnyReplaced(ppszTargets, nTargets)) {
      // A set that never reached its moves: its old files are all still in place. A folder of the
      // journal's name bars the next set until it is gone.
      DropSetFiles(ppszTargets, nTargets);
      if (bFolder) return Outcome(SET_JOURNAL_STAYS, pszJournal);
      RemoveSaveTempFiles(pszJournal);
      return Outcome(SET_WHOLE);
    }
    // Moves were made, so the journal was there and was taken from outside. While a folder holds
    // its name nothing is touched; once the place is free the set is recovered as with a journal.
    if (bFolder) return Outcome(SET_CANNOT_FINISH, pszJournal);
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
