// One-change states of the database's save: a save of one list, of three or of all ten, cut after
// a step of its own (the journal, staged files, kept files, moves, the journal's removal), then
// exactly one change made to its folder from outside: a file removed, a stray file put beside, a
// list written over, a file cut short (and, where it costs nothing, the journal removed together
// with a stray staged file put back). The next start and the advice of its box followed are judged
// as for the put-back histories (model/PutBackHistories.h). Run by the database tests on a few
// states and by the recovery benchmark on all.
//
// Every list of every set has bytes of its own: the sample's lists (S), the newest finished save
// (P, all ten), the save cut short (H, of one, three or ten lists of P), and bytes that no save of
// the folder wrote (another program's, X).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "model/PutBackHistories.h"

namespace onechange {

using putback::cResult;
using putback::cSetsKnown;
using putback::DbPath;
using putback::FIRST_MOVE;
using putback::LISTS;
using putback::ListName;
using putback::tBytes;
using putback::tSizes;

enum eSave { SAVE_ONE, SAVE_THREE, SAVE_TEN };
inline const char* SaveName(eSave n) { return n == SAVE_ONE ? "one" : n == SAVE_THREE ? "three" : "ten"; }

inline tSizes NewestSave() { return {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; }
inline tSizes CutSave(eSave n) {
  tSizes v = NewestSave();
  if (n == SAVE_TEN) return {16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  if (n == SAVE_THREE) {
    v[1] = 17;
    v[4] = 20;
  }
  v[9] = 25;
  return v;
}
inline tSizes OtherProgramsBytes() { return {26, 27, 28, 29, 30, 31, 32, 33, 34, 35}; }

// Where the save is cut, by its steps done: its journal, five staged files, all ten, each kept
// file, each move (the last with the journal still there), the journal's removal.
inline std::vector<int> CutPoints() {
  std::vector<int> v = {1, 6};
  for (int n = 1 + LISTS; n <= FIRST_MOVE + LISTS + 1; ++n) v.push_back(n);
  return v;
}
inline std::string CutName(int nSteps) {
  const int nKept = nSteps - 1 - LISTS, nMoves = nSteps - FIRST_MOVE;
  if (nSteps == 1) return "cut after its journal";
  if (nKept < 0) return "cut after " + std::to_string(nSteps - 1) + " staged files";
  if (nKept == 0) return "cut after its staged files";
  if (nMoves <= 0) return "cut after keeping the old files of " + std::to_string(nKept) + " lists";
  if (nMoves < LISTS) return "cut after " + std::to_string(nMoves) + " moves";
  return nMoves == LISTS ? "cut after its moves, the journal still there" : "cut after its journal's removal";
}

// What of the folder a change acts on, and whether that file must be there or must not.
enum eOn { ON_JOURNAL, ON_LIST, ON_STAGED, ON_KEPT };

enum eChange {
  REMOVED,
  STRAY_KEPT_CURRENT,   // a kept file holding its list's bytes as they are
  STRAY_KEPT_SAMPLE,    // a kept file holding the sample's bytes of its list
  STRAY_STAGED_SAMPLE,  // a staged file of an earlier save (the sample's bytes)
  STRAY_STAGED_OTHER,   // a staged file of a list the save leaves as it is, another save's bytes
  WRITTEN_INTO,         // other bytes written into the list (and every other name it has)
  REPLACED,             // the list replaced by a new file of other bytes
  CUT_SHORT,            // the file cut to half its length where it is
  JOURNAL_GONE_STRAY_STAGED,
};

struct cChangeKind {
  eChange nChange;
  eOn nOn;
  bool bThere;        // the file it acts on must be there (else must not)
  const char* pszName;  // %s: that file
  // The files left prove a whole set (no bytes come from outside the history): no start may load
  // a mix or an older set without a box.
  bool bProves;
};

const cChangeKind CHANGES[] = {
    {REMOVED, ON_JOURNAL, true, "%s removed", true},
    {REMOVED, ON_STAGED, true, "%s removed", true},
    {REMOVED, ON_KEPT, true, "%s removed", true},
    {STRAY_KEPT_CURRENT, ON_KEPT, false, "a stray %s holding its list's bytes", true},
    {STRAY_KEPT_SAMPLE, ON_KEPT, false, "a stray %s holding the sample's bytes", true},
    {STRAY_STAGED_SAMPLE, ON_STAGED, false, "a stray %s of an earlier save (the sample's bytes)", true},
    {STRAY_STAGED_OTHER, ON_STAGED, false, "a stray %s of a list the save leaves, another save's bytes", true},
    {WRITTEN_INTO, ON_LIST, true, "%s written into with another program's bytes", false},
    {REPLACED, ON_LIST, true, "%s replaced by a new file of another program's bytes", false},
    {CUT_SHORT, ON_JOURNAL, true, "%s cut short", true},
    {CUT_SHORT, ON_LIST, true, "%s cut short", true},
    {CUT_SHORT, ON_STAGED, true, "%s cut short", true},
    {CUT_SHORT, ON_KEPT, true, "%s cut short", true},
    {JOURNAL_GONE_STRAY_STAGED, ON_STAGED, false, "the journal removed and a stray %s of an earlier save put back", true},
};

inline std::string FileName(eOn nOn, int nList) {
  if (nOn == ON_JOURNAL) return "Replacing.~set";
  return ListName(nList) + (nOn == ON_STAGED ? ".~new" : nOn == ON_KEPT ? ".~old" : "");
}

struct cState {
  eSave nSave;
  int nSteps;
  int nKind;  // index into CHANGES
  int nList;  // the list whose file the change acts on (none for the journal)
  const cChangeKind& Change() const { return CHANGES[nKind]; }
  std::string Name() const {
    char sz[200];
    snprintf(sz, sizeof sz, Change().pszName, FileName(Change().nOn, nList).c_str());
    return std::string("save of ") + SaveName(nSave) + " " + CutName(nSteps) + ", " + sz;
  }
};

class cStates {
 public:
  cStates() {
    CreateDirectoryA("data", nullptr);
    CreateDirectoryA("data\\database", nullptr);
    m_vSample = putback::SavedBytes(cEdDatabase());
    m_vNewest = putback::SavedBytes(putback::WithSizes(NewestSave()));
    m_vOther = putback::SavedBytes(putback::WithSizes(OtherProgramsBytes()));
    for (eSave n : {SAVE_ONE, SAVE_THREE, SAVE_TEN}) {
      m_aCut[n] = putback::SavedBytes(putback::WithSizes(CutSave(n)));
      for (int nSteps : CutPoints()) {
        Cut(n, nSteps);
        m_aFiles[n][nSteps] = putback::FolderFiles();
      }
    }
  }

  // Every state: each save cut at each point (a point that leaves the same files as the one
  // before it is left out), each change that fits the files there, on the first and the last list
  // it fits.
  std::vector<cState> All() const {
    std::vector<cState> v;
    for (eSave n : {SAVE_ONE, SAVE_THREE, SAVE_TEN}) {
      const std::map<std::string, tBytes>* pBefore = nullptr;
      for (int nSteps : CutPoints()) {
        const std::map<std::string, tBytes>& m = m_aFiles[n].at(nSteps);
        if (pBefore && *pBefore == m) continue;
        pBefore = &m;
        for (int k = 0; k < static_cast<int>(sizeof CHANGES / sizeof CHANGES[0]); ++k) {
          std::vector<int> vFit;
          for (int i = 0; i < LISTS; ++i)
            if (Fits(CHANGES[k], n, m, i)) vFit.push_back(i);
          if (vFit.empty()) continue;
          v.push_back(cState{n, nSteps, k, vFit.front()});
          if (vFit.back() != vFit.front() && CHANGES[k].nOn != ON_JOURNAL) v.push_back(cState{n, nSteps, k, vFit.back()});
        }
      }
    }
    return v;
  }

  cResult Run(const cState& s) {
    Cut(s.nSave, s.nSteps);
    Change(s);
    return putback::JudgeStart(Sets(s), cResult());
  }

  cSetsKnown Sets(const cState& s) const { return {&m_aCut[s.nSave], &m_vNewest, {&m_vSample}}; }

 private:
  // The newest finished set on disk, then the save cut after nSteps of its steps.
  void Cut(eSave n, int nSteps) {
    putback::EmptyFolder("data\\database");
    putback::WriteLists(m_vNewest);
    putback::SaveCutAfter(putback::WithSizes(CutSave(n)), nSteps);
  }

  bool Fits(const cChangeKind& c, eSave n, const std::map<std::string, tBytes>& m, int nList) const {
    if ((m.count(FileName(c.nOn, nList)) != 0) != c.bThere) return false;
    if (c.nChange == STRAY_STAGED_OTHER && m_aCut[n][nList] != m_vNewest[nList]) return false;
    return c.nChange != JOURNAL_GONE_STRAY_STAGED || m.count(FileName(ON_JOURNAL, 0));
  }

  void Change(const cState& s) {
    const std::string strPath = DbPath(FileName(s.Change().nOn, s.nList));
    switch (s.Change().nChange) {
      case REMOVED:
        DeleteFileA(strPath.c_str());
        break;
      case STRAY_KEPT_CURRENT:
        WriteFileBytes(strPath, ReadFileBytes(DbPath(ListName(s.nList))));
        break;
      case STRAY_KEPT_SAMPLE:
      case STRAY_STAGED_SAMPLE:
        WriteFileBytes(strPath, m_vSample[s.nList]);
        break;
      case STRAY_STAGED_OTHER:
      case WRITTEN_INTO:
        WriteFileBytes(strPath, m_vOther[s.nList]);
        break;
      case REPLACED:
        putback::WriteAsNew(strPath, m_vOther[s.nList]);
        break;
      case CUT_SHORT: {
        const tBytes v = ReadFileBytes(strPath);
        WriteFileBytes(strPath, tBytes(v.begin(), v.begin() + v.size() / 2));
        break;
      }
      case JOURNAL_GONE_STRAY_STAGED:
        DeleteFileA(cEdDatabase::s_pszJournal);
        WriteFileBytes(strPath, m_vSample[s.nList]);
        break;
    }
  }

  std::vector<tBytes> m_vSample, m_vNewest, m_vOther;
  std::vector<tBytes> m_aCut[3];
  // The files each save leaves, by where it is cut.
  std::map<int, std::map<std::string, tBytes>> m_aFiles[3];
};

}  // namespace onechange
