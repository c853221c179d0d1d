#include "model/FileSet.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/DataFile.h"
#include "model/SaveTemp.h"
#include "model/Sha256.h"

namespace {

const char* const STAGED_MARK = ".~new";
const char* const KEPT_MARK = ".~old";
// The folder beside the targets where a recovery keeps the bytes it must not destroy and no target
// holds; nothing of a save ever reads or writes in it.
const char* const SET_ASIDE_FOLDER = "SetAside";
// Copies of one name there with different bytes: the name, then the name with 2 to this after it.
const int SET_ASIDE_COPIES = 99;
// The first line of a journal; an earlier editor's began with the other one and named only the
// targets.
const char* const JOURNAL_HEAD = "Staged file set 2: size and SHA-256 of each target's old and new file\r\n";
const char* const OLDER_JOURNAL_HEAD = "Replacing these files with their staged copies (";
const char* const JOURNAL_CHECK = "check ";
// Far beyond what ten lines of paths take; a larger file is no journal of ours.
const DWORD JOURNAL_MAX = 64 * 1024;

int s_nStepsLeft = -1;
int s_nStep = 0;
bool s_bStopped = false;
FileSetStepFn s_pfnStep = nullptr;

bool Exists(const std::string& strPath) { return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

// What a file holds: nothing (no file), or its size and digest.
struct cSeal {
  bool bThere = false;
  uint64_t nSize = 0;
  std::array<uint8_t, 32> aDigest{};
  bool operator==(const cSeal& o) const { return bThere == o.bThere && nSize == o.nSize && aDigest == o.aDigest; }
  bool operator!=(const cSeal& o) const { return !(*this == o); }
};

// What a target's old and new file hold, as its journal names them.
struct cSealPair {
  cSeal old;
  cSeal fresh;
};

// How a look at a file went.
enum eLook { LOOK_READ, LOOK_FOLDER, LOOK_UNREADABLE };

HANDLE OpenToRead(const std::string& strPath) {
  return CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads what a file holds into seal (no file: bThere false). A file that is there but cannot be
// read (another program holds it without sharing it) tells nothing.
eLook SealOf(const std::string& strPath, cSeal& seal) {
  seal = cSeal();
  const DWORD nAttr = GetFileAttributesA(strPath.c_str());
  if (nAttr == INVALID_FILE_ATTRIBUTES) return NotFoundError(GetLastError()) ? LOOK_READ : LOOK_UNREADABLE;
  if (nAttr & FILE_ATTRIBUTE_DIRECTORY) return LOOK_FOLDER;
  const HANDLE h = OpenToRead(strPath);
  if (h == INVALID_HANDLE_VALUE) return NotFoundError(GetLastError()) ? LOOK_READ : LOOK_UNREADABLE;
  cSha256 sha;
  char a[16384];
  bool bOk = true;
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(h, a, sizeof a, &n, nullptr)) bOk = false;
    if (!bOk || n == 0) break;
    sha.Add(a, n);
    seal.nSize += n;
  }
  CloseHandle(h);
  if (!bOk) return LOOK_UNREADABLE;
  seal.bThere = true;
  seal.aDigest = sha.Finish();
  return LOOK_READ;
}

std::string SealText(const cSeal& seal) {
  if (!seal.bThere) return "-";
  char sz[32];
  snprintf(sz, sizeof sz, "%llu:", static_cast<unsigned long long>(seal.nSize));
  std::string str = sz;
  for (uint8_t b : seal.aDigest) {
    snprintf(sz, sizeof sz, "%02x", b);
    str += sz;
  }
  return str;
}

// The inverse of SealText; false for anything it would not have written.
bool ParseSeal(const std::string& str, cSeal& seal) {
  seal = cSeal();
  if (str == "-") return true;
  const size_t nColon = str.find(':');
  if (nColon == std::string::npos || nColon == 0 || nColon > 20 || str.size() != nColon + 1 + 64) return false;
  for (size_t i = 0; i < str.size(); ++i)
    if (i != nColon && !strchr(i < nColon ? "0123456789" : "0123456789abcdef", str[i])) return false;
  seal.nSize = strtoull(str.substr(0, nColon).c_str(), nullptr, 10);
  for (int i = 0; i < 32; ++i)
    seal.aDigest[i] = static_cast<uint8_t>(strtoul(str.substr(nColon + 1 + 2 * i, 2).c_str(), nullptr, 16));
  seal.bThere = true;
  return true;
}

// The journal: a head line, a line per target (old file, new file, path), and a last line with
// the length and digest of all before it.
std::string JournalText(const char* const* ppszTargets, const std::vector<cSealPair>& vSeals) {
  std::string str = JOURNAL_HEAD;
  for (size_t i = 0; i < vSeals.size(); ++i)
    str += SealText(vSeals[i].old) + "\t" + SealText(vSeals[i].fresh) + "\t" + ppszTargets[i] + "\r\n";
  cSha256 sha;
  sha.Add(str.data(), str.size());
  cSeal check;
  check.bThere = true;
  check.nSize = str.size();
  check.aDigest = sha.Finish();
  return str + JOURNAL_CHECK + SealText(check) + "\r\n";
}

// Reads a whole file of at most JOURNAL_MAX bytes.
eLook ReadSmallFile(const char* pszPath, std::string& str) {
  const HANDLE h = OpenToRead(pszPath);
  if (h == INVALID_HANDLE_VALUE) return LOOK_UNREADABLE;
  str.assign(JOURNAL_MAX + 1, '\0');
  DWORD nAll = 0;
  bool bOk = true;
  while (bOk && nAll < str.size()) {
    DWORD n = 0;
    bOk = ReadFile(h, &str[nAll], static_cast<DWORD>(str.size()) - nAll, &n, nullptr) != 0;
    if (n == 0) break;
    nAll += n;
  }
  CloseHandle(h);
  str.resize(nAll);
  return bOk ? LOOK_READ : LOOK_UNREADABLE;
}

// Reads what the journal names for each target: a journal is taken only when it is, byte for
// byte, the one this program writes for the targets with those contents.
eSetDoubt ReadJournal(const char* pszJournal, const char* const* ppszTargets, int nTargets,
                      std::vector<cSealPair>& vSeals) {
  std::string str;
  if (ReadSmallFile(pszJournal, str) != LOOK_READ) return DOUBT_UNREADABLE;
  if (str.compare(0, strlen(OLDER_JOURNAL_HEAD), OLDER_JOURNAL_HEAD) == 0) return DOUBT_JOURNAL_OLDER;
  vSeals.assign(nTargets, cSealPair());
  size_t nPos = strlen(JOURNAL_HEAD);
  for (int i = 0; i < nTargets && nPos < str.size(); ++i) {
    const size_t nTab1 = str.find('\t', nPos);
    const size_t nTab2 = nTab1 == std::string::npos ? nTab1 : str.find('\t', nTab1 + 1);
    if (nTab2 == std::string::npos) return DOUBT_JOURNAL_DAMAGED;
    if (!ParseSeal(str.substr(nPos, nTab1 - nPos), vSeals[i].old) ||
        !ParseSeal(str.substr(nTab1 + 1, nTab2 - nTab1 - 1), vSeals[i].fresh))
      return DOUBT_JOURNAL_DAMAGED;
    nPos = nTab2 + 1 + strlen(ppszTargets[i]) + 2;
  }
  return JournalText(ppszTargets, vSeals) == str ? DOUBT_NONE : DOUBT_JOURNAL_DAMAGED;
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

cSetOutcome Doubt(eSetDoubt nDoubt, const std::string& strFile) {
  cSetOutcome o = Outcome(SET_CANNOT_TELL, strFile);
  o.nDoubt = nDoubt;
  return o;
}

// Whether two paths hold the same bytes, both read.
bool SameBytes(const std::string& strA, const std::string& strB) {
  cSeal a, b;
  return SealOf(strA, a) == LOOK_READ && SealOf(strB, b) == LOOK_READ && a.bThere && a == b;
}

// The old file stays reachable under the kept name after the staged file has taken the target's
// name: a second name for the same file costs nothing, and a file system without them gets a
// whole copy. A target that its staged file leaves as it is gets none: so a kept file, once the
// journal is gone, always shows by its target whether that target was moved.
bool KeepOldFile(const char* pszTarget) {
  const std::string strKept = KeptPathOf(pszTarget);
  DeleteFileA(strKept.c_str());
  if (!Exists(pszTarget) || SameBytes(pszTarget, StagedPathOf(pszTarget))) return !Exists(strKept);
  return KeepFileAs(pszTarget, strKept.c_str()) != 0;
}

void DropFiles(const char* const* ppszTargets, int nTargets, std::string (*pfnPath)(const char*)) {
  for (int i = 0; i < nTargets; ++i) {
    const std::string strPath = pfnPath(ppszTargets[i]);
    DeleteFileA(strPath.c_str());
    RemoveSaveTempFiles(strPath.c_str());
  }
}

// Where the name of the file that a path leads to begins.
size_t NameAt(const std::string& strPath) {
  const size_t n = strPath.find_last_of("\\/");
  return n == std::string::npos ? 0 : n + 1;
}

// Keeps a file's bytes in the set-aside folder beside it, under its own name or, where a copy with
// other bytes has that name, the first free of the name with 2, 3 ... after it: an earlier copy is
// never written over. Where a copy there holds the same bytes already, none is made (a start that
// meets the same files again piles nothing up). bMove: the file leaves its name (it is moved, or
// goes once its bytes are there); else it is copied. Returns the copy that holds the bytes; empty,
// with nothing kept, when the folder cannot be made, the file cannot be read or moved, or every
// name is taken: the file is then where it was.
std::string SetAside(const std::string& strFile, bool bMove) {
  const std::string strFolder = SetAsideFolderOf(strFile.c_str());
  if (!CreateDirectoryA(strFolder.c_str(), nullptr) && !IsFolder(strFolder)) return std::string();
  cSeal seal;
  if (SealOf(strFile, seal) != LOOK_READ || !seal.bThere) return std::string();
  const std::string strBase = strFolder + "\\" + strFile.substr(NameAt(strFile));
  for (int n = 1; n <= SET_ASIDE_COPIES; ++n) {
    const std::string strCopy = n == 1 ? strBase : strBase + std::to_string(n);
    cSeal there;
    const eLook nThere = SealOf(strCopy, there);
    if (nThere == LOOK_READ && there == seal)
      return !bMove || DeleteFileA(strFile.c_str()) || !Exists(strFile) ? strCopy : std::string();
    if (nThere != LOOK_READ || there.bThere) continue;
    const BOOL bDone = bMove ? MoveFileExA(strFile.c_str(), strCopy.c_str(), MOVEFILE_WRITE_THROUGH)
                             : CopyFileA(strFile.c_str(), strCopy.c_str(), TRUE);
    if (bDone) return strCopy;
    // Only another copy that took the name meanwhile sends it on to the next name.
    if (!Exists(strCopy)) break;
  }
  return std::string();
}

// Whether SetAside could take the file now: its folder is there or can be made, a name there is
// free (or holds its bytes already), and nothing holds the file against its move. Asked of every
// file a look will set aside before it moves or deletes anything, so that a look that must stop
// leaves the next one the same files to judge.
bool CanSetAside(const std::string& strFile) {
  const std::string strFolder = SetAsideFolderOf(strFile.c_str());
  if (!CreateDirectoryA(strFolder.c_str(), nullptr) && !IsFolder(strFolder)) return false;
  cSeal seal;
  if (SealOf(strFile, seal) != LOOK_READ || !seal.bThere) return false;
  const HANDLE h = CreateFileA(strFile.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  const std::string strBase = strFolder + "\\" + strFile.substr(NameAt(strFile));
  for (int n = 1; n <= SET_ASIDE_COPIES; ++n) {
    cSeal there;
    if (SealOf(n == 1 ? strBase : strBase + std::to_string(n), there) == LOOK_READ && (!there.bThere || there == seal))
      return true;
  }
  return false;
}

cSetOutcome NotSetAside(const std::string& strFile) {
  cSetOutcome o = Outcome(SET_NOT_SET_ASIDE, strFile);
  o.vFiles.push_back(SetAsideFolderOf(strFile.c_str()));
  return o;
}

// Sets aside every file of vFiles, once each is known to go; pDone collects the copies. SET_WHOLE,
// or SET_NOT_SET_ASIDE naming the first that cannot go, with nothing moved.
cSetOutcome SetAsideAll(const std::vector<std::string>& vFiles, cSetOutcome* pDone) {
  for (const std::string& strFile : vFiles)
    if (!CanSetAside(strFile)) return NotSetAside(strFile);
  for (const std::string& strFile : vFiles) {
    const std::string strCopy = SetAside(strFile, true);
    if (strCopy.empty()) return NotSetAside(strFile);
    pDone->vSetAside.push_back(strCopy);
  }
  return Outcome(SET_WHOLE);
}

// What a save left beside the targets, with no journal to need it.
void DropSetFiles(const char* const* ppszTargets, int nTargets) {
  DropFiles(ppszTargets, nTargets, &StagedPathOf);
  DropFiles(ppszTargets, nTargets, &KeptPathOf);
}

bool AnySetFiles(const char* const* ppszTargets, int nTargets) {
  for (int i = 0; i < nTargets; ++i)
    if (Exists(StagedPathOf(ppszTargets[i])) || Exists(KeptPathOf(ppszTargets[i]))) return true;
  return false;
}

// What the kept file of a target shows without a journal. A save keeps the old file of every
// target it changes before its first move, and the kept files go only after the journal: a target
// that still holds its kept bytes was not moved, one that holds other whole bytes was. One that
// does not read whole proves no move: it may be the old file damaged from outside.
enum eShown {
  SHOWN_NOTHING,     // no kept file (or a folder at its name)
  SHOWN_NOT_MOVED,
  SHOWN_MOVED,
  SHOWN_LOST,        // the target is gone (or a folder) beside its kept file
  SHOWN_DAMAGED,     // the target does not read whole beside its kept file
  SHOWN_UNREADABLE,  // the target or its kept file cannot be read: strFile names it
};

// The target is read before its kept file: the two may be one file under two names, which a
// program holding the target holds under both, and the box names the file the author knows.
eShown ShownByKept(const char* const* ppszTargets, int nTarget, ReadsWholeFn pfnWhole, std::string& strFile) {
  const char* pszTarget = ppszTargets[nTarget];
  const std::string strKept = KeptPathOf(pszTarget);
  if (NothingAt(strKept)) return SHOWN_NOTHING;
  strFile = pszTarget;
  cSeal now;
  const eLook nNow = SealOf(strFile, now);
  if (nNow == LOOK_UNREADABLE) return SHOWN_UNREADABLE;
  strFile = strKept;
  cSeal kept;
  const eLook nKept = SealOf(strFile, kept);
  if (nKept == LOOK_UNREADABLE) return SHOWN_UNREADABLE;
  if (nKept == LOOK_FOLDER || !kept.bThere) return SHOWN_NOTHING;
  if (nNow == LOOK_FOLDER || !now.bThere) return SHOWN_LOST;
  if (now == kept) return SHOWN_NOT_MOVED;
  return pfnWhole(nTarget, pszTarget) ? SHOWN_MOVED : SHOWN_DAMAGED;
}

// What the kept files show of all targets, without a journal.
struct cShownMoves {
  bool bMoved = false;
  bool bNotMoved = false;
  bool bLost = false;
  // Each target that does not read whole beside its kept file.
  std::vector<bool> vDamaged;
  // Each target shown moved with a staged file of other whole bytes beside it: one of the two is
  // not the save's, and neither is deleted.
  std::vector<bool> vContradicted;
  // A save that kept the old files and was cut among its moves leaves a staged file with other
  // bytes beside every target not moved (it keeps only the old file of a target it changes), and
  // none beside a target moved. One there that holds whole bytes other than the target's and its
  // kept file's is another save's: the kept files may be too, and prove no move.
  bool bOtherStaged = false;
  // One of them holds other bytes than the new ones the journal there names: bytes of no save
  // known, which may be the newest.
  bool bUnknownStaged = false;
  // A target moved, or one without a kept file, has a staged file with other bytes than its own
  // (the kept ones, an earlier save's): moving every staged file in would not give one save's set.
  bool bStagedElsewhere = false;
  // A kept file holds the bytes of the staged file beside it, which no one save leaves (it keeps
  // no old file of a target whose bytes its new file does not change): one of the two is
  // another save's, and which cannot be told.
  bool bKeptLikeStaged = false;
  // A target not moved (or damaged) has no staged file with other bytes than its own.
  bool bNotMovedWithoutStaged = false;
  std::string strUnreadable;
};

// Whether the save of the journal whose seals are vSeals is the one whose files are pending: a
// target it changes still holds its old bytes, or holds its new ones beside its kept file that holds
// the old (moved by that save, whose journal would have gone before its kept files).
bool JournalsSavePending(const char* const* ppszTargets, int nTargets, const std::vector<cSealPair>& vSeals) {
  for (int i = 0; i < nTargets; ++i) {
    const cSealPair& s = vSeals[i];
    cSeal now, kept;
    if (s.old == s.fresh || SealOf(ppszTargets[i], now) != LOOK_READ) continue;
    if (now == s.old) return true;
    if (now == s.fresh && SealOf(KeptPathOf(ppszTargets[i]), kept) == LOOK_READ && kept == s.old) return true;
  }
  return false;
}

// pOther: what a journal there that counts for nothing names; a staged file that holds the new bytes
// it names is that earlier save's, left over, and tells nothing of the save that kept the kept files,
// unless that journal's save is the one pending.
cShownMoves ShownMoves(const char* const* ppszTargets, int nTargets, ReadsWholeFn pfnWhole,
                       const std::vector<cSealPair>* pOther = nullptr) {
  cShownMoves m;
  m.vDamaged.assign(nTargets, false);
  m.vContradicted.assign(nTargets, false);
  const bool bOtherPending = pOther && JournalsSavePending(ppszTargets, nTargets, *pOther);
  for (int i = 0; i < nTargets; ++i) {
    std::string strFile;
    const eShown n = ShownByKept(ppszTargets, i, pfnWhole, strFile);
    switch (n) {
      case SHOWN_UNREADABLE:
        if (m.strUnreadable.empty()) m.strUnreadable = strFile;
        break;
      case SHOWN_NOT_MOVED:
        m.bNotMoved = true;
        break;
      case SHOWN_MOVED:
        m.bMoved = true;
        break;
      case SHOWN_LOST:
        m.bLost = true;
        break;
      case SHOWN_DAMAGED:
        m.vDamaged[i] = true;
        break;
      default:
        break;
    }
    const std::string strStaged = StagedPathOf(ppszTargets[i]);
    const bool bStaged = IsFile(strStaged);
    const bool bSame = bStaged && SameBytes(strStaged, ppszTargets[i]);
    if (bStaged && n != SHOWN_NOTHING && SameBytes(strStaged, KeptPathOf(ppszTargets[i]))) m.bKeptLikeStaged = true;
    // A staged file holding the new bytes the journal there names, beside a target that no longer
    // holds that journal's old bytes, is its save's left over after later saves wrote the target;
    // never while that journal's save is the one pending, whose own staged files they are.
    bool bLeftOver = false;
    if (pOther && !bOtherPending && bStaged && !bSame) {
      cSeal staged, now;
      bLeftOver = SealOf(strStaged, staged) == LOOK_READ && staged == (*pOther)[i].fresh &&
                  SealOf(ppszTargets[i], now) == LOOK_READ && now != (*pOther)[i].old;
    }
    if (n == SHOWN_NOT_MOVED || n == SHOWN_DAMAGED) {
      if (!bStaged || bSame || bLeftOver) m.bNotMovedWithoutStaged = true;
    } else if (bStaged && !bSame) {
      m.bStagedElsewhere = true;
      if (n == SHOWN_MOVED && !SameBytes(strStaged, KeptPathOf(ppszTargets[i])) && pfnWhole(i, strStaged.c_str())) {
        m.bOtherStaged = true;
        m.vContradicted[i] = true;
        // Without a journal nothing but a stray file can lie so beside a target that every kept
        // file shows moved; with one that counts for nothing, its put-back files may have taken the
        // place of the kept files of a save cut short, whose staged file this is.
        if (pOther && !bLeftOver) m.bUnknownStaged = true;
      }
    }
  }
  return m;
}

// The staged files go first and the kept files last: while the journal is there, a staged file
// gone only means the set does not move on, and a kept file left without it is known as spare.
cSetOutcome EndJournal(const char* pszJournal, const char* const* ppszTargets, int nTargets, cSetOutcome done) {
  DropFiles(ppszTargets, nTargets, &StagedPathOf);
  if (!DeleteFileA(pszJournal) && Exists(pszJournal)) return Outcome(SET_JOURNAL_STAYS, pszJournal);
  RemoveSaveTempFiles(pszJournal);
  DropFiles(ppszTargets, nTargets, &KeptPathOf);
  return done;
}

// A pending set as its files show it against its journal.
struct cPending {
  const char* const* ppszTargets;
  int nTargets;
  ReadsWholeFn pfnWhole;
  std::vector<cSealPair> vSeals;
  std::vector<bool> vNew;  // the target holds its new bytes (all that changed once moved)
  bool bMoved = false;     // a target whose bytes change holds its new ones: a move was made
};

// Tells each target as old or new; SET_WHOLE when every one is either. Every target that is
// neither is named, not only the first: the advice on what gives a whole set may replace each.
cSetOutcome TellTargets(cPending& p) {
  p.vNew.assign(p.nTargets, false);
  cSetOutcome neither;
  for (int i = 0; i < p.nTargets; ++i) {
    cSeal now;
    const eLook n = SealOf(p.ppszTargets[i], now);
    if (n == LOOK_UNREADABLE) {
      if (neither.vFiles.empty()) return Doubt(DOUBT_UNREADABLE, p.ppszTargets[i]);
      continue;
    }
    const cSealPair& s = p.vSeals[i];
    if (n == LOOK_FOLDER || (now != s.old && now != s.fresh)) {
      if (neither.vFiles.empty())
        neither = Doubt(DOUBT_NEITHER, p.ppszTargets[i]);
      else
        neither.vFiles.push_back(p.ppszTargets[i]);
      continue;
    }
    p.vNew[i] = now == s.fresh;
    if (p.vNew[i] && s.old != s.fresh) p.bMoved = true;
  }
  return neither.vFiles.empty() ? Outcome(SET_WHOLE) : neither;
}

// Whether every target not new yet has a staged file holding its new bytes; strBad: the first
// that does not. SET_CANNOT_TELL when one cannot be read.
cSetOutcome CheckStaged(const cPending& p, std::string& strBad) {
  for (int i = 0; i < p.nTargets; ++i) {
    if (p.vNew[i]) continue;
    const std::string strStaged = StagedPathOf(p.ppszTargets[i]);
    cSeal now;
    const eLook n = SealOf(strStaged, now);
    if (n == LOOK_UNREADABLE) return Doubt(DOUBT_UNREADABLE, strStaged);
    if (n == LOOK_READ && now == p.vSeals[i].fresh) continue;
    // One there with other bytes (or a folder) is named before one not made yet.
    if (strBad.empty() || (!Exists(strBad) && Exists(strStaged))) strBad = strStaged;
  }
  return Outcome(SET_WHOLE);
}

// Whether the kept file of target i holds its old bytes (no file where there was none).
bool KeptHoldsOld(const cPending& p, int i) {
  cSeal now;
  return SealOf(KeptPathOf(p.ppszTargets[i]), now) == LOOK_READ && now == p.vSeals[i].old;
}

// A target whose new bytes are its old ones needs no kept file (and gets none).
bool EveryKeptReady(const cPending& p) {
  for (int i = 0; i < p.nTargets; ++i)
    if (p.vSeals[i].old != p.vSeals[i].fresh && !KeptHoldsOld(p, i)) return false;
  return true;
}

// A journal with nothing of its save beside the targets (no staged file, no kept file): a save
// cut short before its first staged file left every target it changes with its old bytes, and
// one that got further leaves staged or kept files until its journal is gone; so the journal is
// that save's, or one left by an earlier save and put back from outside, after later saves that
// may have changed any target again. Either way the targets are the set. What the journal proves
// is a mix: among the targets whose bytes it changes, some holding its old bytes and some its new
// ones (staged and kept files taken away after moves, or an old file put back): that is left to
// the look below, which refuses it. A target that cannot be read, or a folder, tells nothing.
bool TargetsAreTheSet(const cPending& p) {
  if (AnySetFiles(p.ppszTargets, p.nTargets)) return false;
  bool bOld = false;
  bool bNew = false;
  for (int i = 0; i < p.nTargets; ++i) {
    cSeal now;
    if (SealOf(p.ppszTargets[i], now) != LOOK_READ) return false;
    const cSealPair& s = p.vSeals[i];
    if (s.old == s.fresh) continue;
    if (now == s.old) bOld = true;
    if (now == s.fresh) bNew = true;
  }
  return !(bOld && bNew);
}

// Whether a staged (or kept) file holds what the journal's save leaves under that name.
bool FitsItsSave(const cSealPair& s, bool bKept, const cSeal& file) {
  return bKept ? s.old != s.fresh && file == s.old : file == s.fresh;
}

// A journal is the one of the save whose files lie beside the targets only while each of them
// holds what that save leaves in its place: a staged file the new bytes the journal names for its
// target, a kept file the old ones, and no kept file beside a target whose bytes it does not
// change. Any other file that reads whole as a target (damage, such as a file cut short, does not)
// was left by another save, whatever it holds: the bytes of its target (the kept file of a later
// save that had not moved that target yet), or the journal's new bytes in a kept file (a later save
// kept what this one wrote). A backup or sync tool may have put an earlier journal back over the
// files of a save cut short, or a file of another save beside those of this one; either way the
// journal's word about the targets is not taken, and the files are judged as if it were not
// there. SET_WHOLE where the journal stands; else DOUBT_OTHER_SAVE naming the first such file (or
// DOUBT_UNREADABLE).
cSetOutcome FindOtherSavesFile(const cPending& p) {
  for (int i = 0; i < p.nTargets; ++i) {
    const char* pszTarget = p.ppszTargets[i];
    const cSealPair& s = p.vSeals[i];
    for (const bool bKept : {false, true}) {
      const std::string strFile = bKept ? KeptPathOf(pszTarget) : StagedPathOf(pszTarget);
      cSeal file;
      const eLook nFile = SealOf(strFile, file);
      const bool bFits = FitsItsSave(s, bKept, file);
      if (nFile == LOOK_FOLDER || (nFile == LOOK_READ && (!file.bThere || bFits))) continue;
      // The target is read first: a program holding it holds its kept file too, and the box names
      // the file the author knows.
      cSeal now;
      if (SealOf(pszTarget, now) == LOOK_UNREADABLE) return Doubt(DOUBT_UNREADABLE, pszTarget);
      if (nFile == LOOK_UNREADABLE) return Doubt(DOUBT_UNREADABLE, strFile);
      if (!p.pfnWhole(i, strFile.c_str())) continue;
      return Doubt(DOUBT_OTHER_SAVE, strFile);
    }
  }
  return Outcome(SET_WHOLE);
}

// What becomes of a target once the targets are known to be the set.
enum eStand {
  STAND_NAMED,      // it holds bytes the journal names
  STAND_OTHER,      // it reads whole with bytes the journal does not name: it stays as it is
  STAND_STAGED_IN,  // it does not read whole: its staged file, holding its new bytes, goes in
};

// A save moves a target's staged file in only once its journal is whole, and a later save first
// finishes or undoes this one: so a target whose bytes the journal changes holds its old bytes
// until its move, its new bytes after it, and bytes the journal does not name only once a later
// save wrote it again, or another program did. When none of them holds its old bytes, every move
// was made or a later save wrote the set since: a backup or sync tool that saw the folder while the
// save ran may bring its staged and kept files back with its journal, and the lists then hold the
// newest set. Each target that reads whole stays as it is. One that does not read whole (cut
// short, damaged) gets its staged file where that holds its new bytes, the only whole bytes there
// are for it; without one nothing is known, and so too where a target is gone, cannot be read or
// is a folder: the look below deals with them.
bool EveryMoveMade(const cPending& p, std::vector<eStand>& vStand) {
  vStand.assign(p.nTargets, STAND_NAMED);
  for (int i = 0; i < p.nTargets; ++i) {
    const cSealPair& s = p.vSeals[i];
    cSeal now;
    if (SealOf(p.ppszTargets[i], now) != LOOK_READ) return false;
    if (now == s.fresh) continue;
    if (now == s.old || !now.bThere) return false;
    if (p.pfnWhole(i, p.ppszTargets[i])) {
      vStand[i] = STAND_OTHER;
      continue;
    }
    cSeal staged;
    if (SealOf(StagedPathOf(p.ppszTargets[i]), staged) != LOOK_READ || staged != s.fresh) return false;
    vStand[i] = STAND_STAGED_IN;
  }
  return true;
}

// The targets taken as the set. Beside a target that holds other bytes its save is not proven
// finished, so a staged or kept file there that the target does not hold is set aside, never
// destroyed; a target that does not read whole is set aside as it is and gets its staged file.
// Only then does the journal go, with what is left beside the targets: bytes that they hold, or
// that the save of this journal replaced where its move shows.
cSetOutcome TakeTargetsAsTheSet(const char* pszJournal, const cPending& p, const std::vector<eStand>& vStand) {
  cSetOutcome done;
  for (int i = 0; i < p.nTargets; ++i) {
    if (vStand[i] != STAND_OTHER) continue;
    for (const std::string& strFile : {StagedPathOf(p.ppszTargets[i]), KeptPathOf(p.ppszTargets[i])}) {
      if (!IsFile(strFile) || SameBytes(strFile, p.ppszTargets[i])) continue;
      const std::string strCopy = SetAside(strFile, true);
      if (strCopy.empty()) return NotSetAside(strFile);
      done.vSetAside.push_back(strCopy);
    }
  }
  for (int i = 0; i < p.nTargets; ++i) {
    if (vStand[i] != STAND_STAGED_IN) continue;
    const char* pszTarget = p.ppszTargets[i];
    const std::string strAside = SetAside(pszTarget, false);
    if (strAside.empty()) return NotSetAside(pszTarget);
    if (!MoveInPlace(StagedPathOf(pszTarget), pszTarget)) return Outcome(SET_CANNOT_FINISH, pszTarget);
    done.n = SET_DAMAGED_REPLACED;
    done.vFiles.push_back(pszTarget);
    done.vFiles.push_back(strAside);
  }
  return EndJournal(pszJournal, p.ppszTargets, p.nTargets, done);
}

cSetOutcome MoveTheRest(const char* pszJournal, const cPending& p, cSetOutcome done = Outcome(SET_WHOLE)) {
  for (int i = 0; i < p.nTargets; ++i)
    if (!p.vNew[i] && !MoveInPlace(StagedPathOf(p.ppszTargets[i]), p.ppszTargets[i]))
      return Outcome(SET_CANNOT_FINISH, p.ppszTargets[i]);
  return EndJournal(pszJournal, p.ppszTargets, p.nTargets, done);
}

// Gives every target that was replaced its old bytes back from its kept file, when each kept
// file holds them; otherwise nothing is touched. The kept files stay until the journal goes, so
// that an undo stopped half-way finds them all again.
cSetOutcome UndoMoves(const char* pszJournal, const cPending& p, cSetOutcome done) {
  for (int i = 0; i < p.nTargets; ++i) {
    if (!p.vNew[i] || p.vSeals[i].old == p.vSeals[i].fresh) continue;
    const std::string strKept = KeptPathOf(p.ppszTargets[i]);
    cSeal now;
    const eLook n = SealOf(strKept, now);
    if (n == LOOK_UNREADABLE) return Doubt(DOUBT_UNREADABLE, strKept);
    if (n == LOOK_READ && now == p.vSeals[i].old) continue;
    cSetOutcome o = Outcome(SET_CANNOT_UNDO, done.vFiles.empty() ? std::string() : done.vFiles[0]);
    o.vFiles.push_back(p.ppszTargets[i]);
    return o;
  }
  for (int i = 0; i < p.nTargets; ++i) {
    if (!p.vNew[i] || p.vSeals[i].old == p.vSeals[i].fresh) continue;
    const char* pszTarget = p.ppszTargets[i];
    const bool bBack = p.vSeals[i].old.bThere ? CopyFileWhole(KeptPathOf(pszTarget).c_str(), pszTarget) != 0
                                              : DeleteFileA(pszTarget) != 0;
    if (!bBack) return Outcome(SET_CANNOT_FINISH, pszTarget);
  }
  return EndJournal(pszJournal, p.ppszTargets, p.nTargets, done);
}

// No journal (or one of another save): the kept files tell the moves. A mix leaves everything as
// it is; otherwise the targets are the set. A kept file holds bytes its target holds or bytes that
// the moves it shows replaced, and goes; but a target that does not read whole shows no move, and
// its kept file may hold the only whole copy of its bytes: it is set aside. A staged file that its
// target does not hold is the new file of a save that never moved it in (its journal taken away
// from outside) or one put back from outside: nothing proves its bytes replaced, so it is set aside
// rather than destroyed, and so is the kept file beside a staged file that contradicts it (a target
// shown moved keeps no staged file). A journal there, of another save, goes once all that is set
// aside, which is checked before anything moves.
cSetOutcome RecoverWithoutJournal(const char* pszJournal, const char* const* ppszTargets, int nTargets,
                                  ReadsWholeFn pfnWhole, const std::vector<cSealPair>* pOther = nullptr) {
  const cShownMoves m = ShownMoves(ppszTargets, nTargets, pfnWhole, pOther);
  if (!m.strUnreadable.empty()) return Doubt(DOUBT_UNREADABLE, m.strUnreadable);
  if (m.bLost || (m.bMoved && m.bNotMoved) || m.bUnknownStaged) return Doubt(DOUBT_JOURNAL_GONE, pszJournal);
  cSetOutcome done = Outcome(SET_WHOLE);
  for (int i = 0; i < nTargets; ++i) {
    const std::string strStaged = StagedPathOf(ppszTargets[i]);
    if (!IsFile(strStaged)) continue;
    cSeal seal;
    if (SealOf(ppszTargets[i], seal) == LOOK_UNREADABLE) return Doubt(DOUBT_UNREADABLE, ppszTargets[i]);
    if (SealOf(strStaged, seal) == LOOK_UNREADABLE) return Doubt(DOUBT_UNREADABLE, strStaged);
  }
  // A target that does not read whole fails the load that follows: then no kept file is deleted,
  // so that the set before the save stays whole for the author to go back to. (Looked at only
  // where a save left files beside the targets: every other start reads them once, as it loads.)
  bool bLoadFails = false;
  const bool bSetFiles = AnySetFiles(ppszTargets, nTargets);
  for (int i = 0; i < nTargets && bSetFiles && !bLoadFails; ++i)
    bLoadFails = m.vDamaged[i] || !IsFile(ppszTargets[i]) || !pfnWhole(i, ppszTargets[i]);
  std::vector<std::string> vAside;
  for (int i = 0; i < nTargets; ++i) {
    const std::string strStaged = StagedPathOf(ppszTargets[i]);
    if (IsFile(strStaged) && !SameBytes(strStaged, ppszTargets[i])) vAside.push_back(strStaged);
    const std::string strKept = KeptPathOf(ppszTargets[i]);
    if ((m.vDamaged[i] || m.vContradicted[i] || bLoadFails) && IsFile(strKept)) vAside.push_back(strKept);
  }
  // Everything set aside goes before the journal: a look stopped here leaves the journal and every
  // file it judged, and the next one judges them alike.
  const cSetOutcome aside = SetAsideAll(vAside, &done);
  if (aside.n != SET_WHOLE) return aside;
  if (!DeleteFileA(pszJournal) && Exists(pszJournal)) return Outcome(SET_JOURNAL_STAYS, pszJournal);
  DropSetFiles(ppszTargets, nTargets);
  RemoveSaveTempFiles(pszJournal);
  return done;
}

// Whether targets that hold neither the old nor the new bytes the journal names were changed in
// place by another program while the save was pending: some target it changes still holds its old
// bytes (no later save came after it), and each that holds neither has a kept file that is a second
// name of it, changed with it. That kept file is then no other save's, and the target is named as
// it is where the journal stands.
bool ChangedInPlaceWhilePending(const cPending& p) {
  bool bOld = false;
  for (int i = 0; i < p.nTargets; ++i) {
    const cSealPair& s = p.vSeals[i];
    cSeal now;
    if (SealOf(p.ppszTargets[i], now) != LOOK_READ) return false;
    if (now == s.old && s.old != s.fresh) bOld = true;
    if (now != s.old && now != s.fresh && !SameBytes(KeptPathOf(p.ppszTargets[i]), p.ppszTargets[i])) return false;
  }
  return bOld;
}

// A file that is not the journal's save's takes away the journal's word, not what the targets and
// the files that do fit prove. Where every target holds bytes the journal names, and the staged files
// complete its new set (or the kept files its old one), that set is had as though the journal stood,
// and the files of no save known are set aside first. false where the files prove neither: the look
// without the journal decides.
bool RecoverByNamedBytes(const char* pszJournal, cPending& p, cSetOutcome& out) {
  const cSetOutcome told = TellTargets(p);
  if (told.n != SET_WHOLE) {
    if (told.nDoubt != DOUBT_UNREADABLE && !ChangedInPlaceWhilePending(p)) return false;
    out = told;
    return true;
  }
  bool bAllNew = true;
  for (const bool b : p.vNew) bAllNew = bAllNew && b;
  std::string strBad;
  bool bUndo = false;
  if (!bAllNew) {
    out = CheckStaged(p, strBad);
    if (out.n != SET_WHOLE) return true;
    if (!strBad.empty() || (!p.bMoved && !EveryKeptReady(p))) {
      // Undone only where the staged file that fails is gone or damaged, not one of another save
      // (which may be the newest), and every target moved has its old bytes in its kept file.
      for (int i = 0; i < p.nTargets; ++i) {
        if (!strBad.empty() && strBad == StagedPathOf(p.ppszTargets[i]) && IsFile(strBad) && p.pfnWhole(i, strBad.c_str()))
          return false;
        if (p.vNew[i] && p.vSeals[i].old != p.vSeals[i].fresh && !KeptHoldsOld(p, i)) return false;
      }
      bUndo = true;
    }
  }
  cSetOutcome done = Outcome(SET_WHOLE);
  std::vector<std::string> vAside;
  for (int i = 0; i < p.nTargets; ++i) {
    const cSealPair& s = p.vSeals[i];
    const cSeal& end = bUndo ? s.old : s.fresh;
    for (const bool bKept : {false, true}) {
      const std::string strFile = bKept ? KeptPathOf(p.ppszTargets[i]) : StagedPathOf(p.ppszTargets[i]);
      cSeal file;
      if (!IsFile(strFile) || SealOf(strFile, file) != LOOK_READ) continue;
      // Undone, the save's own staged files go too where the move was not made: nothing but the
      // file of no save known shows that it had not got as far as its moves, and its new bytes are
      // kept.
      const bool bUnsure = !FitsItsSave(s, bKept, file) || (bUndo && !p.bMoved && !bKept);
      if (bUnsure && file != end && p.pfnWhole(i, strFile.c_str())) vAside.push_back(strFile);
    }
  }
  out = SetAsideAll(vAside, &done);
  if (out.n != SET_WHOLE) return true;
  if (bAllNew) {
    out = EndJournal(pszJournal, p.ppszTargets, p.nTargets, done);
  } else if (!bUndo) {
    out = MoveTheRest(pszJournal, p, done);
  } else {
    const bool bThere = !strBad.empty() && Exists(strBad);
    if (p.bMoved || bThere) {
      done.n = SET_UNDONE;
      done.vFiles.assign(1, strBad);
      done.bStagedGone = !bThere;
    }
    out = UndoMoves(pszJournal, p, done);
  }
  return true;
}

// A pending set with a readable, whole journal.
cSetOutcome RecoverPending(const char* pszJournal, cPending& p) {
  cSetOutcome o = FindOtherSavesFile(p);
  if (o.nDoubt == DOUBT_OTHER_SAVE) {
    cSetOutcome byNamed;
    if (RecoverByNamedBytes(pszJournal, p, byNamed)) return byNamed;
    // The files are judged as if the journal were not there; where they show a mix the box names
    // the file that is not the journal's.
    const cSetOutcome without = RecoverWithoutJournal(pszJournal, p.ppszTargets, p.nTargets, p.pfnWhole, &p.vSeals);
    return without.nDoubt == DOUBT_JOURNAL_GONE ? o : without;
  }
  if (o.n != SET_WHOLE) return o;
  if (TargetsAreTheSet(p)) return EndJournal(pszJournal, p.ppszTargets, p.nTargets, Outcome(SET_WHOLE));
  std::vector<eStand> vStand;
  if (EveryMoveMade(p, vStand)) return TakeTargetsAsTheSet(pszJournal, p, vStand);
  o = TellTargets(p);
  if (o.n != SET_WHOLE) return o;
  std::string strBad;
  o = CheckStaged(p, strBad);
  if (o.n != SET_WHOLE) return o;
  // Before any move the save is completed only when it had got as far as its moves; with a
  // staged file not made yet or an old file not kept yet the old set stands.
  if (strBad.empty() && (p.bMoved || EveryKeptReady(p))) return MoveTheRest(pszJournal, p);
  // Undone without a word when nothing was moved and no staged file was damaged from outside:
  // the save was only cut short before its moves.
  const bool bThere = !strBad.empty() && Exists(strBad);
  if (!p.bMoved && !bThere) return UndoMoves(pszJournal, p, Outcome(SET_WHOLE));
  cSetOutcome undone = Outcome(SET_UNDONE, strBad);
  undone.bStagedGone = !bThere;
  return UndoMoves(pszJournal, p, undone);
}

// Whether every target holds the bytes vSeals names (the new ones when bNew) once each file at the
// name pfnPath gives (none: the targets as they are) is put in its target's place.
bool GivesSet(const char* const* ppszTargets, const std::vector<cSealPair>& vSeals, std::string (*pfnPath)(const char*),
              bool bNew) {
  for (size_t i = 0; i < vSeals.size(); ++i) {
    const cSeal& want = bNew ? vSeals[i].fresh : vSeals[i].old;
    cSeal now;
    if (pfnPath) {
      const eLook n = SealOf(pfnPath(ppszTargets[i]), now);
      if (n != LOOK_READ) return false;
      if (now.bThere) {
        if (now != want) return false;
        continue;
      }
    }
    if (SealOf(ppszTargets[i], now) != LOOK_READ || now != want) return false;
  }
  return true;
}

eSetAdvice AdviseBySeals(const char* const* ppszTargets, const std::vector<cSealPair>& vSeals) {
  if (GivesSet(ppszTargets, vSeals, nullptr, false) || GivesSet(ppszTargets, vSeals, nullptr, true))
    return ADVICE_AS_THEY_ARE;
  if (GivesSet(ppszTargets, vSeals, &StagedPathOf, true)) return ADVICE_STAGED;
  if (GivesSet(ppszTargets, vSeals, &KeptPathOf, false)) return ADVICE_KEPT;
  return ADVICE_BACKUP;
}

// Without the bytes a journal names (or with a journal of another save), the kept files tell the
// moves. Nothing shown (no kept file) proves nothing; with a staged file of another save beside
// them (or a kept file holding the bytes of the staged file beside it) neither set is proven; all
// shown alike is a whole set, unless a target does not read whole; a mix becomes the new set
// where the staged files are those of the save that kept the kept files, else the old one from the
// kept files, which every target moved has.
eSetAdvice AdviseByKept(const char* const* ppszTargets, int nTargets, ReadsWholeFn pfnWhole,
                        const std::vector<cSealPair>* pOther = nullptr) {
  cShownMoves m = ShownMoves(ppszTargets, nTargets, pfnWhole, pOther);
  // With a journal there that counts for nothing, staged files with other bytes than their
  // targets' of which some hold the new bytes it names and some do not are of two saves, and moving
  // them all in gives neither; so too kept files of which some hold its old bytes and some do not.
  bool abFit[2] = {false, false};
  bool abUnfit[2] = {false, false};
  for (int i = 0; pOther && i < nTargets; ++i) {
    const cSealPair& s = (*pOther)[i];
    cSeal now;
    SealOf(ppszTargets[i], now);
    for (const bool bKept : {false, true}) {
      cSeal file;
      if (SealOf(bKept ? KeptPathOf(ppszTargets[i]) : StagedPathOf(ppszTargets[i]), file) != LOOK_READ || !file.bThere ||
          file == now)
        continue;
      const bool bFits = bKept ? s.old != s.fresh && file == s.old : file == s.fresh;
      (bFits ? abFit : abUnfit)[bKept] = true;
    }
  }
  if (abFit[0] && abUnfit[0]) m.bStagedElsewhere = true;
  const bool bKeptOfTwo = abFit[1] && abUnfit[1];
  bool bDamaged = false;
  for (const bool b : m.vDamaged) bDamaged = bDamaged || b;
  if (!m.bMoved && !m.bNotMoved && !m.bLost && !bDamaged) return ADVICE_BACKUP;
  if (m.bOtherStaged || m.bKeptLikeStaged) return ADVICE_BACKUP;
  if (!m.bLost && !bDamaged && (!m.bMoved || !m.bNotMoved)) return ADVICE_AS_THEY_ARE;
  if (!m.bLost && !m.bNotMovedWithoutStaged && !m.bStagedElsewhere) return ADVICE_STAGED;
  return bKeptOfTwo ? ADVICE_BACKUP : ADVICE_KEPT;
}

}  // namespace

std::string StagedPathOf(const char* pszTarget) { return std::string(pszTarget ? pszTarget : "") + STAGED_MARK; }

std::string KeptPathOf(const char* pszTarget) { return std::string(pszTarget ? pszTarget : "") + KEPT_MARK; }

std::string SetAsideFolderOf(const char* pszTarget) {
  const std::string str = pszTarget ? pszTarget : "";
  return str.substr(0, NameAt(str)) + SET_ASIDE_FOLDER;
}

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

bool FilesHoldTheSameBytes(const std::string& strA, const std::string& strB) { return SameBytes(strA, strB); }

std::string SetFileInTheWay(const char* const* ppszTargets, int nTargets) {
  for (int i = 0; i < nTargets; ++i)
    for (const std::string& strPath : {StagedPathOf(ppszTargets[i]), KeptPathOf(ppszTargets[i])})
      if (!NothingAt(strPath)) return strPath;
  return std::string();
}

eSetAdvice AdviseWholeSet(const char* pszJournal, const char* const* ppszTargets, int nTargets, ReadsWholeFn pfnWhole) {
  cPending p{ppszTargets, nTargets, pfnWhole, {}, {}, false};
  if (!IsFile(pszJournal) || ReadJournal(pszJournal, ppszTargets, nTargets, p.vSeals) != DOUBT_NONE)
    return AdviseByKept(ppszTargets, nTargets, pfnWhole);
  if (FindOtherSavesFile(p).n == SET_WHOLE) return AdviseBySeals(ppszTargets, p.vSeals);
  // A list changed in place while its save was pending leaves that save's staged files the one
  // whole set, as where the list was replaced.
  if (ChangedInPlaceWhilePending(p) && GivesSet(ppszTargets, p.vSeals, &StagedPathOf, true)) return ADVICE_STAGED;
  return AdviseByKept(ppszTargets, nTargets, pfnWhole, &p.vSeals);
}

cSetOutcome BeginFileSet(const char* pszJournal, const char* const* ppszTargets, const char* const* ppszNew,
                         int nTargets) {
  std::vector<cSealPair> vSeals(nTargets);
  for (int i = 0; i < nTargets; ++i) {
    if (SealOf(ppszTargets[i], vSeals[i].old) != LOOK_READ) return Outcome(SET_NOT_STARTED, ppszTargets[i]);
    if (SealOf(ppszNew[i], vSeals[i].fresh) != LOOK_READ || !vSeals[i].fresh.bThere)
      return Outcome(SET_NOT_STARTED, ppszTargets[i]);
  }
  const std::string strJournal = JournalText(ppszTargets, vSeals);
  // Written whole and flushed before the first staged file: a staged or kept file never lies
  // beside a target without the journal that says what it must hold.
  if (!ReplaceFileWithBytes(pszJournal, strJournal.data(), strJournal.size()))
    return Outcome(SET_NOT_STARTED, pszJournal);
  return Outcome(SET_WHOLE);
}

void AbandonFileSet(const char* pszJournal, const char* const* ppszTargets, int nTargets) {
  EndJournal(pszJournal, ppszTargets, nTargets, Outcome(SET_NOT_STARTED));
}

cSetOutcome ReplaceFileSet(const char* pszJournal, const char* const* ppszTargets, int nTargets) {
  for (int i = 0; i < nTargets; ++i) {
    if (!TakeFileSetStep()) return Outcome(SET_NOT_STARTED);
    if (KeepOldFile(ppszTargets[i])) continue;
    AbandonFileSet(pszJournal, ppszTargets, nTargets);
    return Outcome(SET_NOT_STARTED, ppszTargets[i]);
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
  DropFiles(ppszTargets, nTargets, &KeptPathOf);
  return Outcome(SET_WHOLE);
}

cSetOutcome RecoverFileSet(const char* pszJournal, const char* const* ppszTargets, int nTargets, ReadsWholeFn pfnWhole) {
  if (IsFolder(pszJournal)) {
    // A folder bars the next set until it is gone. With files of a save beside the targets it may
    // stand where a journal was: nothing is touched while it is there.
    if (AnySetFiles(ppszTargets, nTargets)) return Doubt(DOUBT_JOURNAL_FOLDER, pszJournal);
    return Outcome(SET_JOURNAL_STAYS, pszJournal);
  }
  if (!Exists(pszJournal)) return RecoverWithoutJournal(pszJournal, ppszTargets, nTargets, pfnWhole);
  cPending p{ppszTargets, nTargets, pfnWhole, {}, {}, false};
  const eSetDoubt nDoubt = ReadJournal(pszJournal, ppszTargets, nTargets, p.vSeals);
  // A journal that names no contents, with no staged or kept file beside the targets: the targets
  // are a whole set. Ours had not made its first staged file yet (the kept files stay until the
  // journal is gone); an earlier editor's, written after its staged and kept files, had moved all.
  if ((nDoubt == DOUBT_JOURNAL_DAMAGED || nDoubt == DOUBT_JOURNAL_OLDER) && !AnySetFiles(ppszTargets, nTargets))
    return EndJournal(pszJournal, ppszTargets, nTargets, Outcome(SET_WHOLE));
  if (nDoubt != DOUBT_NONE) return Doubt(nDoubt, pszJournal);
  return RecoverPending(pszJournal, p);
}
