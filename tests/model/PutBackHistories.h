// Histories in which a backup or sync tool puts back what it saw of an earlier save of the
// database over the files of later saves, and what the next start makes of them: the start, and
// then the advice of its box followed to the letter. Run by the database tests on a few of them
// and by the recovery benchmark on all, which prints the counts.
//
// A history: the sample's lists saved whole; an earlier save E (of one, two or all ten lists) seen
// by the tool after a step of its own (its journal, each staged file, each kept file, each move,
// the journal's removal), then finished; maybe a save C of all ten lists that finished; a save H
// (of one, two or ten lists) cut after some of its moves, or after its journal went; then the
// tool puts back E's journal alone, with the kept files it saw, with the staged files, or with
// both, each as a new file or written into the file of that name that is there (which for a kept
// file of a list not moved yet is the list itself under a second name); seen after E's journal
// went, the tool has only E's kept files to put back. Other histories have no E put back but a
// stray kept file beside H's files: one list's own bytes as they are after H was cut, or the
// sample's bytes of that list, under its kept name.
// The working folder is the project folder: data\database\ is emptied for each history.
#pragma once

#include <windows.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/Database.h"
#include "model/FileSet.h"
#include "support/TestSupport.h"

namespace putback {

typedef std::vector<unsigned char> tBytes;

// Written as a new file in the place of the one of that name (WriteFileBytes writes into the file
// there, and so into every name it has).
inline void WriteAsNew(const std::string& strPath, const tBytes& v) {
  DeleteFileA(strPath.c_str());
  WriteFileBytes(strPath, v);
}

const int LISTS = cEdDatabase::LIST_COUNT;
// Steps of a save of the set: the journal, the ten staged files, the ten kept files, the ten
// moves, the journal's removal, the kept files' removal.
const int FIRST_MOVE = 2 * LISTS + 1;
const int LAST_STEP = FIRST_MOVE + LISTS + 2;

inline std::string DbPath(const std::string& strName) { return std::string("data\\database\\") + strName; }

// What lies in data\database\ (lists and the files beside them), by name.
inline std::map<std::string, tBytes> FolderFiles() {
  std::map<std::string, tBytes> m;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA("data\\database\\*", &fd);
  if (h == INVALID_HANDLE_VALUE) return m;
  do
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) m[fd.cFileName] = ReadFileBytes(DbPath(fd.cFileName));
  while (FindNextFileA(h, &fd));
  FindClose(h);
  return m;
}

inline void EmptyFolder(const std::string& strFolder) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((strFolder + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const std::string str = strFolder + "\\" + fd.cFileName;
    if (fd.cFileName[0] == '.') continue;
    SetFileAttributesA(str.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      EmptyFolder(str);
      RemoveDirectoryA(str.c_str());
    } else {
      DeleteFileA(str.c_str());
    }
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

inline std::vector<tBytes> ListBytes() {
  std::vector<tBytes> v;
  for (int i = 0; i < LISTS; ++i) v.push_back(ReadFileBytes(cEdDatabase::s_apszFiles[i]));
  return v;
}

inline std::string ListName(int i) {
  const std::string str = cEdDatabase::s_apszFiles[i];
  return str.substr(str.rfind('\\') + 1);
}

inline cEdDatabase WithSizes(const std::vector<size_t>& v) {
  cEdDatabase db;
  db.m_vAnimeSet.resize(v[0]);
  db.m_vAnime.resize(v[1]);
  db.m_vBmpCharaExc.resize(v[2]);
  db.m_vSwordType.resize(v[3]);
  db.m_vEffect.resize(v[4]);
  db.m_vCharaEffect.resize(v[5]);
  db.m_vScrEffect.resize(v[6]);
  db.m_vPicture.resize(v[7]);
  db.m_vSound.resize(v[8]);
  db.m_vBgm.resize(v[9]);
  return db;
}

// The saves of a history, by the lists they change. Each gives every list it changes bytes of its
// own, so that a list tells which save wrote it.
enum eKind { ONE, TWO, TEN };
inline const char* KindName(eKind n) { return n == ONE ? "one" : n == TWO ? "two" : "ten"; }

typedef std::vector<size_t> tSizes;

// E, after the sample's lists.
inline tSizes EarlierSave(eKind n) {
  if (n == ONE) return {1, 2, 2, 1, 2, 2, 2, 2, 2, 12};
  if (n == TWO) return {1, 4, 2, 1, 2, 2, 2, 2, 2, 12};
  return {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
}

// C: all ten, after E.
inline tSizes BetweenSave() { return {6, 7, 8, 9, 10, 11, 12, 13, 14, 15}; }

// H changes its lists of the set before it (E's or C's).
inline tSizes CutSave(eKind n, tSizes v) {
  if (n == ONE) {
    v[9] = 17;
  } else if (n == TWO) {
    v[1] = 18;
    v[9] = 17;
  } else {
    v = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  }
  return v;
}

// What E's files put back are.
enum ePut { PUT_JOURNAL, PUT_KEPT, PUT_STAGED, PUT_BOTH, PUT_STRAY_KEPT, PUT_STALE_KEPT };
inline const char* PutName(ePut n) {
  static const char* const NAMES[] = {"journal", "kept", "staged", "kept+staged", "stray kept (its list's bytes)",
                                      "stale kept (the sample's bytes)"};
  return NAMES[n];
}
inline bool IsStray(ePut n) { return n == PUT_STRAY_KEPT || n == PUT_STALE_KEPT; }
// The lists a stray kept file is put beside.
const int STRAY_LISTS[] = {0, 1, 9};

struct cHistory {
  eKind nEarlier;
  int nSeenAfter;  // E's steps done when the tool saw it; for a stray kept file, its list
  ePut nPut;
  bool bWrittenInto;  // E's files written into those there, else as new files
  bool bBetween;      // C finished between E and H
  eKind nCut;
  int nCutAfter;  // H's steps done: FIRST_MOVE + moves, or FIRST_MOVE + LISTS + 1 (its journal gone)
  std::string Name() const {
    char sz[200];
    const int nMoves = nCutAfter - FIRST_MOVE;
    if (IsStray(nPut))
      snprintf(sz, sizeof sz, "E %s, %s of %s, %s, H %s %s %d", KindName(nEarlier), PutName(nPut), ListName(nSeenAfter).c_str(),
               bBetween ? "C between" : "no C", KindName(nCut), nMoves > LISTS ? "journal gone after moves" : "cut after moves",
               nMoves > LISTS ? LISTS : nMoves);
    else
      snprintf(sz, sizeof sz, "E %s seen after step %d, %s%s, %s, H %s %s %d", KindName(nEarlier), nSeenAfter,
               PutName(nPut), nPut == PUT_JOURNAL ? "" : bWrittenInto ? " written into" : " as new files",
               bBetween ? "C between" : "no C", KindName(nCut), nMoves > LISTS ? "journal gone after moves" : "cut after moves",
               nMoves > LISTS ? LISTS : nMoves);
    return sz;
  }
};

// What the lists hold: one set whole, or a mix.
enum eHeld {
  HELD_CUT,     // H's new set
  HELD_NEWEST,  // the newest finished set (C, else E)
  HELD_OLDER,   // a finished set older than that: a finished save lost
  HELD_MIX,     // lists of different sets, or a list of none
};
inline const char* HeldName(eHeld n) {
  return n == HELD_CUT ? "cut save" : n == HELD_NEWEST ? "newest finished" : n == HELD_OLDER ? "OLDER" : "MIX";
}

// What became of the start, and of the advice of its box followed.
enum eStart {
  START_SILENT,   // loaded, no box
  START_WARNED,   // loaded after a warning
  START_REFUSED,  // not loaded
};

struct cResult {
  eStart nStart = START_SILENT;
  eHeld nHeld = HELD_MIX;  // after the start (when loaded) or after the advice followed
  // Where refused: the advice of the box, and what the start after following it did.
  enum eAdvice { ADVICE_NONE_GIVEN, AS_THEY_ARE, MOVE_STAGED, MOVE_KEPT, FROM_BACKUP } nAdvice = ADVICE_NONE_GIVEN;
  bool bAfterLoads = false;
  std::string strBox;
  // Whether the disk state that the start met holds a file of H that the tool's files replaced.
  bool bCutFilesReplaced = false;
  // Whether the start left no copy (a list, a file beside them, one set aside) of bytes of a list of
  // H's set that some file held before it, unless the lists are H's set then, or of the newest
  // finished set, unless the lists are H's set or that one.
  bool bDestroyed = false;
};

// The sets a start is judged by: that of the save cut short, the newest finished one, and older
// finished ones.
struct cSetsKnown {
  const std::vector<tBytes>* pCut;
  const std::vector<tBytes>* pNewest;
  std::vector<const std::vector<tBytes>*> vOlder;

  // What the lists hold now.
  eHeld Held() const {
    const std::vector<tBytes> v = ListBytes();
    if (*pCut == v) return HELD_CUT;
    if (*pNewest == v) return HELD_NEWEST;
    for (const std::vector<tBytes>* p : vOlder)
      if (*p == v) return HELD_OLDER;
    return HELD_MIX;
  }
};

// The bytes of every file in data\database\ and its set-aside folder.
inline std::set<tBytes> AllBytes() {
  std::set<tBytes> all;
  for (const std::string& strFolder : {std::string("data\\database\\"), DbPath("SetAside\\")}) {
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((strFolder + "*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE) continue;
    do
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) all.insert(ReadFileBytes(strFolder + fd.cFileName));
    while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
  }
  return all;
}

inline void WriteLists(const std::vector<tBytes>& v) {
  for (int i = 0; i < LISTS; ++i) WriteAsNew(cEdDatabase::s_apszFiles[i], v[i]);
}

// A save of db that stops after nSteps of its steps, as a process killed then would.
inline void SaveCutAfter(const cEdDatabase& db, int nSteps) {
  cEdDatabase copy = db;
  SetFileSetStepLimit(nSteps);
  copy.SaveAll();
  SetFileSetStepLimit(-1);
}

// The lists a whole save of the database writes, saved in an emptied folder.
inline std::vector<tBytes> SavedBytes(const cEdDatabase& db) {
  EmptyFolder("data\\database");
  cEdDatabase copy = db;
  copy.SaveAll();
  return ListBytes();
}

// The box's advice to the letter: the journal removed, each file whose name ends in the mark
// given put in place of its list, every other file of a save removed; a backup gives the newest
// finished set.
inline void FollowAdvice(cResult& r, const std::vector<tBytes>& vNewest) {
  const std::string& str = r.strBox;
  const char* pszPut = nullptr;
  if (str.find("今のままで揃っているので") != std::string::npos) {
    r.nAdvice = cResult::AS_THEY_ARE;
  } else if (str.find("保存したデータベースになります") != std::string::npos) {
    r.nAdvice = cResult::MOVE_STAGED;
    pszPut = ".~new";
  } else if (str.find("保存の前のデータベースに戻ります") != std::string::npos) {
    r.nAdvice = cResult::MOVE_KEPT;
    pszPut = ".~old";
  } else if (str.find("バックアップから元に戻し") != std::string::npos) {
    r.nAdvice = cResult::FROM_BACKUP;
    WriteLists(vNewest);
  } else {
    return;
  }
  DeleteFileA(cEdDatabase::s_pszJournal);
  for (const auto& file : FolderFiles()) {
    const std::string& strName = file.first;
    if (strName.find(".~") == std::string::npos) continue;
    const std::string strPath = DbPath(strName);
    const size_t nMark = pszPut ? strName.rfind(pszPut) : std::string::npos;
    if (nMark != std::string::npos && nMark + 5 == strName.size())
      MoveFileExA(strPath.c_str(), strPath.substr(0, strPath.size() - 5).c_str(), MOVEFILE_REPLACE_EXISTING);
    else
      DeleteFileA(strPath.c_str());
  }
}

// The start on the files as they are now, and where it refuses, its advice followed and the start
// after that. r comes with what the history knows of the files the start meets.
inline cResult JudgeStart(const cSetsKnown& sets, cResult r) {
  const std::set<tBytes> allBefore = AllBytes();
  {
    cMsgBoxRecorder boxes;
    cEdDatabase loaded;
    const int bLoaded = loaded.LoadAll();
    const std::set<tBytes> allAfter = AllBytes();
    const eHeld nNow = sets.Held();
    for (const std::vector<tBytes>* pSet : {sets.pCut, sets.pNewest}) {
      if (nNow == HELD_CUT || (nNow == HELD_NEWEST && pSet == sets.pNewest)) continue;
      for (const tBytes& v : *pSet)
        if (allBefore.count(v) && !allAfter.count(v)) r.bDestroyed = true;
    }
    r.strBox = boxes.Shown().empty() ? std::string() : boxes.Shown()[0].strText;
    if (bLoaded) {
      r.nStart = boxes.Shown().empty() ? START_SILENT : START_WARNED;
      r.nHeld = nNow;
      return r;
    }
  }
  r.nStart = START_REFUSED;
  FollowAdvice(r, *sets.pNewest);
  cMsgBoxRecorder boxes;
  r.bAfterLoads = cEdDatabase().LoadAll() != 0;
  r.nHeld = sets.Held();
  return r;
}

class cSweep {
 public:
  cSweep() {
    CreateDirectoryA("data", nullptr);
    CreateDirectoryA("data\\database", nullptr);
    // The bytes of every set, and E's files at each of its steps.
    const cEdDatabase base;
    m_vBase = SavedBytes(base);
    m_vBetween = SavedBytes(WithSizes(BetweenSave()));
    for (eKind n : {ONE, TWO, TEN}) {
      m_aEarlier[n] = SavedBytes(WithSizes(EarlierSave(n)));
      for (eKind nCut : {ONE, TWO, TEN}) {
        m_aCut[n][nCut][0] = SavedBytes(WithSizes(CutSave(nCut, EarlierSave(n))));
        m_aCut[n][nCut][1] = SavedBytes(WithSizes(CutSave(nCut, BetweenSave())));
      }
      for (int nStep = 1; nStep < LAST_STEP; ++nStep) {
        EmptyFolder("data\\database");
        WriteLists(m_vBase);
        SaveCutAfter(WithSizes(EarlierSave(n)), nStep);
        std::map<std::string, tBytes> m = FolderFiles();
        for (int i = 0; i < LISTS; ++i) m.erase(ListName(i));
        m_aSeen[n][nStep] = m;
      }
    }
  }

  // Every history of the sweep: E of each kind seen after each step, each put-back, C or not, H of
  // each kind cut after 0 to 10 moves or after its journal went. Put-backs that would put back the
  // same files as another of the same history are left out.
  std::vector<cHistory> All() const {
    std::vector<cHistory> v;
    for (eKind nE : {ONE, TWO, TEN}) {
      std::set<std::pair<int, std::map<std::string, tBytes>>> seen;
      for (int nStep = 1; nStep < LAST_STEP; ++nStep)
        for (ePut nPut : {PUT_JOURNAL, PUT_KEPT, PUT_STAGED, PUT_BOTH}) {
          const std::map<std::string, tBytes> m = PutFiles(nE, nStep, nPut);
          // Seen after its journal went, E has kept files only.
          if (m.empty() || (!m.count("Replacing.~set") && (nPut == PUT_JOURNAL || nPut == PUT_BOTH))) continue;
          if (!seen.insert({nPut, m}).second) continue;
          for (bool bInto : {false, true}) {
            if (nPut == PUT_JOURNAL && bInto) continue;
            for (bool bBetween : {false, true})
              for (eKind nH : {ONE, TWO, TEN})
                for (int nMoves = 0; nMoves <= LISTS + 1; ++nMoves)
                  v.push_back(cHistory{nE, nStep, nPut, bInto, bBetween, nH, FIRST_MOVE + nMoves});
          }
        }
    }
    for (eKind nE : {ONE, TWO, TEN})
      for (ePut nPut : {PUT_STRAY_KEPT, PUT_STALE_KEPT})
        for (int nList : STRAY_LISTS)
          for (bool bBetween : {false, true})
            for (eKind nH : {ONE, TWO, TEN})
              for (int nMoves = 0; nMoves <= LISTS + 1; ++nMoves)
                v.push_back(cHistory{nE, nList, nPut, false, bBetween, nH, FIRST_MOVE + nMoves});
    return v;
  }

  // E's files that the tool puts back, by name.
  std::map<std::string, tBytes> PutFiles(eKind nE, int nStep, ePut nPut) const {
    std::map<std::string, tBytes> m;
    for (const auto& file : m_aSeen[nE].at(nStep)) {
      const bool bKept = file.first.find(".~old") != std::string::npos;
      const bool bStaged = file.first.find(".~new") != std::string::npos;
      if (bKept && nPut != PUT_KEPT && nPut != PUT_BOTH) continue;
      if (bStaged && nPut != PUT_STAGED && nPut != PUT_BOTH) continue;
      if (!bKept && !bStaged && file.first != "Replacing.~set") continue;
      m.insert(file);
    }
    return m;
  }

  cResult Run(const cHistory& h) {
    cResult r;
    EmptyFolder("data\\database");
    WriteLists(Newest(h));
    SaveCutAfter(WithSizes(CutSave(h.nCut, h.bBetween ? BetweenSave() : EarlierSave(h.nEarlier))), h.nCutAfter);
    const std::map<std::string, tBytes> mBefore = FolderFiles();
    std::map<std::string, tBytes> mPut;
    if (IsStray(h.nPut))
      mPut[ListName(h.nSeenAfter) + ".~old"] = h.nPut == PUT_STRAY_KEPT ? ListBytes()[h.nSeenAfter] : m_vBase[h.nSeenAfter];
    else
      mPut = PutFiles(h.nEarlier, h.nSeenAfter, h.nPut);
    for (const auto& file : mPut) {
      const auto it = mBefore.find(file.first);
      if (it != mBefore.end() && it->second != file.second && file.first != "Replacing.~set") r.bCutFilesReplaced = true;
      if (h.bWrittenInto)
        WriteFileBytes(DbPath(file.first), file.second);
      else
        WriteAsNew(DbPath(file.first), file.second);
    }
    return JudgeStart(Sets(h), r);
  }

  // What the lists hold now.
  eHeld Held(const cHistory& h) const { return Sets(h).Held(); }

 private:
  const std::vector<tBytes>& Newest(const cHistory& h) const { return h.bBetween ? m_vBetween : m_aEarlier[h.nEarlier]; }

  cSetsKnown Sets(const cHistory& h) const {
    return {&m_aCut[h.nEarlier][h.nCut][h.bBetween ? 1 : 0], &Newest(h), {h.bBetween ? &m_aEarlier[h.nEarlier] : &m_vBase, &m_vBase}};
  }

  std::vector<tBytes> m_vBase;
  std::vector<tBytes> m_aEarlier[3];
  // H's lists, by E's kind, H's kind, and whether C came between.
  std::vector<tBytes> m_aCut[3][3][2];
  std::vector<tBytes> m_vBetween;
  std::map<int, std::map<std::string, tBytes>> m_aSeen[3];
};

}  // namespace putback
