#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/Database.h"
#include "model/EffectKindTables.h"
#include "model/FileSet.h"
#include "model/OneChangeStates.h"
#include "model/PutBackHistories.h"
#include "model/RecordTestSupport.h"
#include "support/TestSupport.h"

namespace {

const char* const FILES[] = {"AnimeSet.dat",  "Anime.dat",     "Bmp_CharaExc.dat", "SwordType.dat", "Effect.dat",
                             "CharaEffect.dat", "ScrEffect.dat", "Picture.dat",      "Sound.dat",     "Bgm.dat"};

// A project folder with data\database\ as the current directory's content.
class DatabaseFiles : public testing::Test {
 protected:
  DatabaseFiles() : m_Dir(true) {
    CreateDirectoryA("data", nullptr);
    CreateDirectoryA("data\\database", nullptr);
  }
  static std::string Path(const char* pszName) { return std::string("data\\database\\") + pszName; }
  // The texts of the boxes shown, in order.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> v;
    for (const auto& box : m_Boxes.Shown()) v.push_back(box.strText);
    return v;
  }
  cTempDir m_Dir;
  cMsgBoxRecorder m_Boxes;
};

template <class V>
std::vector<uint8_t> ListImage(V& v) {
  return WriteImage([&v](cDataWriter& out) { SaveRecords(out, v); });
}

template <class V>
int ReadList(V& v, const std::vector<uint8_t>& img) {
  return ParseImage(img, [&v](cDataReader& in) { return ReadRecords(in, v, READ_RESIZE); });
}

// One anime in a file of the given version (the sample fields are stored from 55 on).
cImage& Anime(cImage& img, const char* pszName) {
  return img.I(3).H(0).C(1).H(0).I(1).S(pszName).I(0);
}

}  // namespace

// --- Default contents and their files ----------------------------------------------------------------

TEST(Database, DefaultContents) {
  cEdDatabase db;
  EXPECT_EQ(1u, db.m_vAnimeSet.size());
  ASSERT_EQ(2u, db.m_vAnime.size());
  EXPECT_EQ("なし", db.m_vAnime[0].m_strName);
  EXPECT_EQ("アクションA", db.m_vAnime[1].m_strName);
  EXPECT_EQ(1u, db.m_vSwordType.size());
  ASSERT_EQ(1u, db.m_vSwordType[0].m_vPos.size());
  EXPECT_EQ(1, db.m_vSwordType[0].m_vPos[0].m_nTime);
  EXPECT_EQ(1, db.m_vSwordType[0].m_vPos[0].m_bFlipX);
  const cEdAnimeSet& set = db.m_vAnimeSet[0];
  ASSERT_EQ(4u, set.m_vSlot.size());
  EXPECT_EQ("立ち", set.m_vSlot[0].m_strName);
  EXPECT_EQ("飛行移動", set.m_vSlot[3].m_strName);
  EXPECT_EQ(1u, set.m_vSlot[3].m_vPattern.size());
  EXPECT_EQ(1, db.m_vCharaEffect[0].m_nKind);  // "no effect" only once loaded or saved
  EXPECT_EQ(2u, db.m_vBmpCharaExc.size());
  EXPECT_EQ(2u, db.m_vBgm.size());
}

TEST_F(DatabaseFiles, DefaultFilesHoldTheHandComputedBytes) {
  cEdDatabase db;
  ASSERT_EQ(1, db.SaveAll());
  cImage bgm;
  bgm.I(778).I(2);
  for (int i = 0; i < 2; ++i) bgm.I(1).I(0).I(2).S("").S("");
  EXPECT_EQ(HexOf(bgm), HexOf(ReadFileBytes(Path("Bgm.dat"))));

  cImage fx;
  fx.I(778).I(2);
  fx.I(2).I(0).I(0).I(0).I(0).I(0).I(0).I(1).S("");  // entry 0: no effect
  fx.I(2).I(1).I(0).I(0).I(0).I(0).I(0).I(1).S("");
  EXPECT_EQ(HexOf(fx), HexOf(ReadFileBytes(Path("CharaEffect.dat"))));

  cImage anime;
  anime.I(778).I(2);
  anime.I(3).H(0).C(1).H(0).I(1).S("なし").I(1).I(3).I(0).I(1).I(0).I(0);
  anime.I(3).H(0).C(1).H(0).I(1).S("アクションA").I(1).I(3).I(0).I(1).I(0).I(0);
  EXPECT_EQ(HexOf(anime), HexOf(ReadFileBytes(Path("Anime.dat"))));

  cImage sword;
  sword.I(778).I(1).I(1).I(0).I(3).S("").S("").S("");
  sword.I(1).I(10).I(0).I(0).I(1).I(0).I(0).I(0).I(0).I(0).I(0).I(1).I(0);
  EXPECT_EQ(HexOf(sword), HexOf(ReadFileBytes(Path("SwordType.dat"))));
}

TEST_F(DatabaseFiles, EveryDefaultFileRoundTripsByteExact) {
  cEdDatabase db;
  ASSERT_EQ(1, db.SaveAll());
  std::vector<std::vector<uint8_t>> first;
  for (const char* f : FILES) first.push_back(ReadFileBytes(Path(f)));

  cEdDatabase fresh;
  ASSERT_EQ(1, fresh.LoadAll());
  EXPECT_TRUE(m_Boxes.Shown().empty());
  for (const char* f : FILES) ASSERT_TRUE(DeleteFileA(Path(f).c_str()));
  ASSERT_EQ(1, fresh.SaveAll());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_FALSE(first[i].empty());
    EXPECT_EQ(HexOf(first[i]), HexOf(ReadFileBytes(Path(FILES[i])))) << FILES[i];
  }
}

// The ten files are one set: when some cannot be written, none replaces its old file, and no
// temporary file stays behind.
TEST_F(DatabaseFiles, FailedFileKeepsEveryOldFileOfTheSet) {
  cEdDatabase db;
  ASSERT_EQ(1, db.SaveAll());
  std::vector<std::vector<uint8_t>> vOld;
  for (const char* f : FILES) vOld.push_back(ReadFileBytes(Path(f)));
  db.m_vAnime.resize(5);
  db.m_vBgm.resize(7);
  static int s_nWrites;
  s_nWrites = 0;
  // The first four files are written whole, every later write fails.
  DataFileWriteFn pPrev = SetDataFileWriteFn([](HANDLE h, const void* p, DWORD n) -> int {
    if (++s_nWrites > 4) return 0;
    DWORD nDone = 0;
    return WriteFile(h, p, n, &nDone, nullptr) && nDone == n;
  });
  std::vector<std::string> vFailed;
  const int bSaved = db.SaveAll(&vFailed);
  SetDataFileWriteFn(pPrev);
  EXPECT_EQ(0, bSaved);
  ASSERT_EQ(6u, vFailed.size());
  EXPECT_EQ(Path("Effect.dat"), vFailed[0]);
  EXPECT_EQ(Path("Bgm.dat"), vFailed[5]);
  for (size_t i = 0; i < vOld.size(); ++i) EXPECT_EQ(HexOf(vOld[i]), HexOf(ReadFileBytes(Path(FILES[i])))) << FILES[i];
  WIN32_FIND_DATAA fd;
  HANDLE hFind = FindFirstFileA("data\\database\\*.tmp", &fd);
  EXPECT_EQ(INVALID_HANDLE_VALUE, hFind) << fd.cFileName;
  if (hFind != INVALID_HANDLE_VALUE) FindClose(hFind);
  ASSERT_EQ(1, db.SaveAll());  // the next save writes the whole set
  cEdDatabase fresh;
  ASSERT_EQ(1, fresh.LoadAll());
  EXPECT_EQ(5u, fresh.m_vAnime.size());
  EXPECT_EQ(7u, fresh.m_vBgm.size());
}

// The sizes of the ten lists, in file order: each list of the new set below differs in size from
// the old one, so that a load tells which set every file came from.
std::vector<size_t> ListSizes(const cEdDatabase& db) {
  return {db.m_vAnimeSet.size(), db.m_vAnime.size(),       db.m_vBmpCharaExc.size(), db.m_vSwordType.size(),
          db.m_vEffect.size(),   db.m_vCharaEffect.size(), db.m_vScrEffect.size(),   db.m_vPicture.size(),
          db.m_vSound.size(),    db.m_vBgm.size()};
}

// A save cut short after any of its steps (the journal, a file made whole beside its target, an
// old file kept, each of the ten moves, the journal's removal, the kept files' removal), as a
// killed process leaves it: the next load finds the whole old set or the whole new set without a
// word, and nothing of the save is left lying about. So too for a save that changes two lists
// and leaves eight as they were.
TEST_F(DatabaseFiles, SaveCutShortAfterAnyStepLeavesTheNextLoadAWholeSet) {
  cEdDatabase oldSet;
  cEdDatabase allChanged;
  allChanged.m_vAnimeSet.resize(3);
  allChanged.m_vAnime.resize(4);
  allChanged.m_vBmpCharaExc.resize(5);
  allChanged.m_vSwordType.resize(6);
  allChanged.m_vEffect.resize(7);
  allChanged.m_vCharaEffect.resize(8);
  allChanged.m_vScrEffect.resize(9);
  allChanged.m_vPicture.resize(10);
  allChanged.m_vSound.resize(11);
  allChanged.m_vBgm.resize(12);
  cEdDatabase twoChanged;
  twoChanged.m_vAnime.resize(4);
  twoChanged.m_vBgm.resize(12);
  const std::vector<size_t> vOld = ListSizes(oldSet);
  for (cEdDatabase* pNew : {&allChanged, &twoChanged}) {
    SCOPED_TRACE(pNew == &allChanged ? "all ten lists changed" : "two lists changed");
    cEdDatabase& newSet = *pNew;
    const std::vector<size_t> vNew = ListSizes(newSet);
    int nNewFrom = -1;
    for (int k = 0;; ++k) {
      SCOPED_TRACE(k);
      ASSERT_EQ(1, oldSet.SaveAll());
      SetFileSetStepLimit(k);
      newSet.SaveAll();
      const bool bStopped = FileSetStopped();
      SetFileSetStepLimit(-1);

      cEdDatabase loaded;
      ASSERT_EQ(1, loaded.LoadAll());
      const std::vector<size_t> vLoaded = ListSizes(loaded);
      EXPECT_TRUE(vLoaded == vOld || vLoaded == vNew);
      // Once the journal is down, every later stop finds the new set.
      if (vLoaded == vNew && nNewFrom < 0) nNewFrom = k;
      if (nNewFrom >= 0) { EXPECT_TRUE(vLoaded == vNew); }
      WIN32_FIND_DATAA fd;
      HANDLE hFind = FindFirstFileA("data\\database\\*.~*", &fd);
      EXPECT_EQ(INVALID_HANDLE_VALUE, hFind) << "left behind: " << fd.cFileName;
      if (hFind != INVALID_HANDLE_VALUE) FindClose(hFind);
      if (!bStopped) break;
      ASSERT_LT(k, 100);
    }
    // Cut short among the moves too: the journal, the ten files made whole and the ten old files
    // kept come first.
    EXPECT_EQ(2 * cEdDatabase::LIST_COUNT + 1, nNewFrom);
    EXPECT_TRUE(m_Boxes.Shown().empty());
  }
}

namespace {

// Step counts of a save of the set: the journal, the ten files made whole beside their targets,
// then the ten old files kept, the ten moves.
const int JOURNAL_STEP = 0;
const int FIRST_MOVE_STEP = 2 * cEdDatabase::LIST_COUNT + 1;

// The bytes of the ten files, in file order.
std::vector<std::vector<uint8_t>> SetBytes() {
  std::vector<std::vector<uint8_t>> v;
  for (const char* f : FILES) v.push_back(ReadFileBytes(std::string("data\\database\\") + f));
  return v;
}

// Empties data\database\, files (read-only ones too) and folders.
void ClearDatabaseFolder() {
  WIN32_FIND_DATAA fd;
  HANDLE hFind = FindFirstFileA("data\\database\\*", &fd);
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    const std::string str = std::string("data\\database\\") + fd.cFileName;
    if (fd.cFileName[0] == '.') continue;
    SetFileAttributesA(str.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileA(str.c_str())) RemoveDirectoryA(str.c_str());
  } while (FindNextFileA(hFind, &fd));
  FindClose(hFind);
}

std::vector<std::string> LeftBehind() {
  std::vector<std::string> v;
  WIN32_FIND_DATAA fd;
  HANDLE hFind = FindFirstFileA("data\\database\\*.~*", &fd);
  if (hFind == INVALID_HANDLE_VALUE) return v;
  do v.push_back(fd.cFileName);
  while (FindNextFileA(hFind, &fd));
  FindClose(hFind);
  return v;
}

// Where the recovery keeps what it takes off a staged or kept name while no list holds it.
const std::string SET_ASIDE = "data\\database\\SetAside\\";

// The files in data\database\SetAside\, by name, with their bytes.
std::map<std::string, std::vector<uint8_t>> SetAsideFiles() {
  std::map<std::string, std::vector<uint8_t>> m;
  WIN32_FIND_DATAA fd;
  HANDLE hFind = FindFirstFileA((SET_ASIDE + "*").c_str(), &fd);
  if (hFind == INVALID_HANDLE_VALUE) return m;
  do
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) m[fd.cFileName] = ReadFileBytes(SET_ASIDE + fd.cFileName);
  while (FindNextFileA(hFind, &fd));
  FindClose(hFind);
  return m;
}

void ClearSetAside() {
  for (const auto& file : SetAsideFiles()) {
    SetFileAttributesA((SET_ASIDE + file.first).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA((SET_ASIDE + file.first).c_str());
  }
  RemoveDirectoryA(SET_ASIDE.c_str());
}

// What lies beside the lists (the journal, staged and kept files), by name, with its bytes.
std::map<std::string, std::vector<uint8_t>> BesideFiles() {
  std::map<std::string, std::vector<uint8_t>> m;
  for (const std::string& strName : LeftBehind()) m[strName] = ReadFileBytes(std::string("data\\database\\") + strName);
  return m;
}

// Written as a new file in the place of the one of that name, as a tool that restores files may do
// (one that writes into the old file writes into every name it has).
void WriteAsNewFile(const std::string& strPath, const std::vector<uint8_t>& v) {
  DeleteFileA(strPath.c_str());
  WriteFileBytes(strPath, v);
}

// A box's advice followed to the letter: the journal removed, each file whose name ends in
// pszPut (when given) put in place of the file named without it, every other file of the save
// removed.
void PutInPlace(const char* pszPut) {
  DeleteFileA(cEdDatabase::s_pszJournal);
  for (const std::string& strName : LeftBehind()) {
    const std::string strPath = std::string("data\\database\\") + strName;
    const size_t nMark = pszPut ? strName.rfind(pszPut) : std::string::npos;
    if (nMark != std::string::npos && nMark + strlen(pszPut) == strName.size())
      MoveFileExA(strPath.c_str(), strPath.substr(0, strPath.size() - strlen(pszPut)).c_str(), MOVEFILE_REPLACE_EXISTING);
    else
      DeleteFileA(strPath.c_str());
  }
}

// An empty folder, the old set saved whole, then a save of the new set cut short after nSteps.
void SaveCutShort(cEdDatabase& oldSet, cEdDatabase& newSet, int nSteps) {
  ClearDatabaseFolder();
  ASSERT_EQ(1, oldSet.SaveAll());
  SetFileSetStepLimit(nSteps);
  newSet.SaveAll();
  SetFileSetStepLimit(-1);
}

HANDLE g_hHeld = INVALID_HANDLE_VALUE;

void HoldOpen(const std::string& strPath, DWORD nShare = FILE_SHARE_READ) {
  // Readable still, so that its bytes can be looked at, but neither removed nor replaced.
  g_hHeld = CreateFileA(strPath.c_str(), GENERIC_READ, nShare, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Held without sharing: not even read.
void HoldUnshared(const std::string& strPath) { HoldOpen(strPath, 0); }

void LetGo() {
  if (g_hHeld != INVALID_HANDLE_VALUE) CloseHandle(g_hHeld);
  g_hHeld = INVALID_HANDLE_VALUE;
}

// A file of the save in data\database\ loses its last half, as damage from outside leaves it.
void CutShort(const char* pszName) {
  const std::string strPath = std::string("data\\database\\") + pszName;
  std::vector<uint8_t> v = ReadFileBytes(strPath);
  v.resize(v.size() / 2);
  WriteFileBytes(strPath, v);
}

// How the box begins when a save cut short can be neither finished nor undone at a load, and its
// advice where the files on disk hold no whole set.
const std::string CANNOT_UNDO = "途中で止まっているデータベースの保存を、終えることも取り消すこともできません！\n";
const std::string FROM_BACKUP = std::string("データベースの10個のファイルをバックアップから元に戻し、") +
                                cEdDatabase::s_pszJournal +
                                " と、名前が .~new や .~old で終わる同じフォルダのファイルを削除してから、もう一度起動して下さい。";
// The advice where the lists as they are hold a whole set.
const std::string AS_THEY_ARE = std::string("データベースの10個のファイルは今のままで揃っているので、") +
                                cEdDatabase::s_pszJournal +
                                " と、名前が .~new や .~old で終わる同じフォルダのファイルを削除してから、もう一度起動して下さい。";
// The advice where the staged files give the new set.
const std::string FROM_STAGED = std::string(cEdDatabase::s_pszJournal) +
                                " を削除し、同じフォルダの名前が .~new で終わるファイルを、それぞれ名前の .~new を取って元のファイルと"
                                "置き換え（保存したデータベースになります）、名前が .~old で終わるファイルも削除してから、もう一度起動して下さい。";
// The advice where the kept old files give the set from before the save.
const std::string FROM_KEPT = std::string(cEdDatabase::s_pszJournal) +
                              " を削除し、同じフォルダの名前が .~old で終わるファイルを、それぞれ名前の .~old を取って元のファイルと"
                              "置き換え（保存の前のデータベースに戻ります）、名前が .~new で終わるファイルも削除してから、もう一度起動して下さい。";


// How the box begins where a file beside the lists is another save's than the journal's.
std::string OtherSave(const char* pszFile) {
  return CANNOT_UNDO + "data\\database\\" + pszFile + " は、" + cEdDatabase::s_pszJournal +
         " に書かれた保存のファイルではありません（ほかの保存のファイルです）。\n";
}

// The bytes a save writes for each list, in file order.
std::vector<std::vector<uint8_t>> ListImages(cEdDatabase db) {
  db.ClearNoneKinds();
  return {ListImage(db.m_vAnimeSet),    ListImage(db.m_vAnime),     ListImage(db.m_vBmpCharaExc),
          ListImage(db.m_vSwordType),   ListImage(db.m_vEffect),    ListImage(db.m_vCharaEffect),
          ListImage(db.m_vScrEffect),   ListImage(db.m_vPicture),   ListImage(db.m_vSound),
          ListImage(db.m_vBgm)};
}

}  // namespace

// A save cut short, and then something from outside: a staged file damaged, replaced or a folder
// in its place, a kept file replaced or removed, the journal removed, damaged, made read-only, one
// of an earlier editor or a folder of its name, a target changed or held open by another program,
// a file left over. The next load moves a staged file in only when it holds the new bytes the
// journal names and copies a kept file back only when it holds the old ones: it leaves the whole
// old or the whole new set, or, where it cannot tell which set the files are, leaves them as they
// are and says what to do instead of asking to copy the file from the factory data; test play then
// starts nothing. Once that is done the load after it finds a whole set and nothing of the save
// left about.
TEST_F(DatabaseFiles, PendingSaveDamagedFromOutsideLeavesAWholeSetAndSaysWhatToDo) {
  cEdDatabase oldSet;
  cEdDatabase newSet;
  newSet.m_vAnime.resize(4);
  newSet.m_vEffect.resize(7);
  newSet.m_vSound.resize(5);
  newSet.m_vBgm.resize(12);
  ASSERT_EQ(1, newSet.SaveAll());
  const std::vector<std::vector<uint8_t>> vNew = SetBytes();
  ClearDatabaseFolder();
  ASSERT_EQ(1, oldSet.SaveAll());
  const std::vector<std::vector<uint8_t>> vOld = SetBytes();
  ASSERT_NE(vOld[1], vNew[1]);
  ASSERT_NE(vOld[8], vNew[8]);

  const std::string strJournal = cEdDatabase::s_pszJournal;
  const char* const NOT_FINISHED = "途中で止まっていたデータベースの保存を取り消し、その保存の前のデータベースを読み込みます。";
  const std::string JOURNAL_GONE =
      CANNOT_UNDO + strJournal + " がありません。保存の前のファイルと違うファイルがあるため、どちらのデータベースか分かりません。\n";
  // What that advice comes to: the old set from a backup, the journal and the save's files gone
  // (a folder at one of their names is not a file, and stays for the row to deal with).
  auto FromBackup = [&vOld, strJournal] {
    for (int i = 0; i < cEdDatabase::LIST_COUNT; ++i) {
      DeleteFileA(Path(FILES[i]).c_str());
      WriteFileBytes(Path(FILES[i]), vOld[i]);
    }
    DeleteFileA(strJournal.c_str());
    for (const std::string& strName : LeftBehind()) DeleteFileA(Path(strName.c_str()).c_str());
  };
  // A journal taken away and a folder put in its place; then the folder gone and the journal back.
  static std::vector<uint8_t> s_vJournal;
  auto JournalToFolder = [strJournal] {
    s_vJournal = ReadFileBytes(strJournal);
    DeleteFileA(strJournal.c_str());
    CreateDirectoryA(strJournal.c_str(), nullptr);
  };
  auto JournalBack = [strJournal] {
    RemoveDirectoryA(strJournal.c_str());
    WriteFileBytes(strJournal, s_vJournal);
  };
  const std::string JOURNAL_FOLDER = CANNOT_UNDO + strJournal +
                                     " という名前のフォルダがあります。このフォルダを別の場所へ移して、そこにあったファイル " +
                                     strJournal + " を元に戻してから、もう一度起動して下さい。\nそのファイルがない場合は、";
  struct {
    const char* pszName;
    int nSteps;                      // the save is cut short after these
    std::function<void()> fnDamage;  // then this happens to the files
    int bLoads;                      // the first load after it
    const char* pszFiles;            // each file then: o old, n new, ? not looked at (held)
    std::string strText, strCaption; // the box of that load; no box when empty
    std::function<void()> fnMend;    // what the author does as told
    const char* pszMended;           // each file after the next load
    std::string strMendedText;       // the box of that load; no box when empty
    int bTestPlays = -1;             // whether test play starts at first; -1: when all are o or all n
  } const aCases[] = {
      {"staged file cut short before any move", FIRST_MOVE_STEP,
       [] {
         std::vector<uint8_t> v = ReadFileBytes(Path("Anime.dat.~new"));
         v.resize(100 < v.size() ? 100 : v.size() / 2);
         WriteFileBytes(Path("Anime.dat.~new"), v);
       },
       1, "oooooooooo", Path("Anime.dat.~new") + " が壊れています。\n" + NOT_FINISHED, "警告", [] {}, "oooooooooo"},
      {"staged file cut short after three moves", FIRST_MOVE_STEP + 3,
       [] {
         std::vector<uint8_t> v = ReadFileBytes(Path("Effect.dat.~new"));
         if (!v.empty()) v.pop_back();
         WriteFileBytes(Path("Effect.dat.~new"), v);
       },
       1, "oooooooooo", Path("Effect.dat.~new") + " が壊れています。\n" + NOT_FINISHED, "警告", [] {}, "oooooooooo"},
      {"folder in a staged file's place after three moves", FIRST_MOVE_STEP + 3,
       [] {
         DeleteFileA(Path("Effect.dat.~new").c_str());
         CreateDirectoryA(Path("Effect.dat.~new").c_str(), nullptr);
       },
       1, "oooooooooo",
       Path("Effect.dat.~new") + " という名前のフォルダがあります。\n" + NOT_FINISHED +
           "\nデータベースを保存するには、このフォルダを別の場所へ移すか削除して下さい。",
       "警告", [] { RemoveDirectoryA(Path("Effect.dat.~new").c_str()); }, "oooooooooo"},
      {"read-only journal after every move", FIRST_MOVE_STEP + cEdDatabase::LIST_COUNT,
       [strJournal] { SetFileAttributesA(strJournal.c_str(), FILE_ATTRIBUTE_READONLY); }, 0, "nnnnnnnnnn",
       strJournal + " を削除できません！\n読み取り専用の属性を外してから、もう一度起動して下さい。", "エラー",
       [strJournal] { SetFileAttributesA(strJournal.c_str(), FILE_ATTRIBUTE_NORMAL); }, "nnnnnnnnnn"},
      {"folder of the journal's name before the journal", JOURNAL_STEP,
       [strJournal] { CreateDirectoryA(strJournal.c_str(), nullptr); }, 0, "oooooooooo",
       strJournal + " という名前のフォルダがあるため、データベースを保存できません！\n"
                    "このフォルダを別の場所へ移すか削除してから、もう一度起動して下さい。",
       "エラー", [strJournal] { RemoveDirectoryA(strJournal.c_str()); }, "oooooooooo"},
      {"target held open by another program", FIRST_MOVE_STEP + 3, [] { HoldOpen(Path("Effect.dat")); }, 0,
       "nnnnoooooo",
       "途中で止まっているデータベースの保存を終えられません！\n" + Path("Effect.dat") +
           " を置き換えられません。読み取り専用になっていないか、ほかのプログラムが開いていないかを確かめてから、"
           "もう一度起動して下さい。",
       "エラー", [] { LetGo(); }, "nnnnnnnnnn"},
      // The moves done can be undone only from kept files that hold the old bytes. Without them (a
      // kept file gone or damaged) the set can be made neither old nor new: nothing is touched,
      // and the box asks for the old set from a backup (giving up the damaged file alone would
      // leave a mix).
      {"staged file cut short after three moves, no old file kept", FIRST_MOVE_STEP + 3,
       [] {
         for (const char* f : FILES) DeleteFileA((Path(f) + ".~old").c_str());
         CutShort("Effect.dat.~new");
       },
       0, "nnnnoooooo",
       CANNOT_UNDO + Path("Effect.dat.~new") + " が壊れていて、" + Path("Anime.dat") +
           " の保存の前のファイルも残っていません。\n" + FROM_BACKUP,
       "エラー", FromBackup, "oooooooooo"},
      {"staged file cut short after three moves, a kept old file cut short too", FIRST_MOVE_STEP + 3,
       [] {
         CutShort("Anime.dat.~old");
         CutShort("Effect.dat.~new");
       },
       0, "nnnnoooooo",
       CANNOT_UNDO + Path("Effect.dat.~new") + " が壊れていて、" + Path("Anime.dat") +
           " の保存の前のファイルも壊れています。\n" + FROM_BACKUP,
       "エラー", FromBackup, "oooooooooo"},
      {"staged file cut short after three moves, a folder in a kept old file's place", FIRST_MOVE_STEP + 3,
       [] {
         DeleteFileA(Path("Anime.dat.~old").c_str());
         CreateDirectoryA(Path("Anime.dat.~old").c_str(), nullptr);
         CutShort("Effect.dat.~new");
       },
       0, "nnnnoooooo",
       CANNOT_UNDO + Path("Effect.dat.~new") + " が壊れていて、" + Path("Anime.dat") + " の保存の前のファイルも残っていません（" +
           Path("Anime.dat.~old") + " という名前のフォルダがあります）。\n" + FROM_BACKUP,
       "エラー",
       [FromBackup] {
         FromBackup();
         RemoveDirectoryA(Path("Anime.dat.~old").c_str());
       },
       "oooooooooo"},
      // Whether a target was replaced is read from the target against the bytes its journal
      // names: a staged file that a backup or sync tool put back for a target replaced already
      // does not make the undo pass that target over.
      {"staged file put back for a target replaced already, another cut short", FIRST_MOVE_STEP + 3,
       [] {
         WriteFileBytes(Path("Anime.dat.~new"), ReadFileBytes(Path("Anime.dat")));
         CutShort("Effect.dat.~new");
       },
       1, "oooooooooo", Path("Effect.dat.~new") + " が壊れています。\n" + NOT_FINISHED, "警告", [] {}, "oooooooooo"},
      // A folder in the journal's place after moves: nothing is touched while it is there, and once
      // it is gone and the journal back the save is completed.
      {"folder in the journal's place after three moves", FIRST_MOVE_STEP + 3, JournalToFolder, 0, "nnnnoooooo",
       JOURNAL_FOLDER + FROM_STAGED, "エラー", JournalBack, "nnnnnnnnnn"},
      // Without a journal the save never reached its moves, whatever lies beside the targets: a
      // kept file left by an earlier save proves nothing.
      {"no journal, a save cut among its staged files, a kept file of an earlier save", 5,
       [strJournal, &vNew] {
         DeleteFileA(strJournal.c_str());
         WriteFileBytes(Path("Effect.dat.~old"), vNew[4]);
       },
       1, "oooooooooo", "", "", [] {}, "oooooooooo"},
      // A kept file that holds the new bytes the journal names is no file of its save (a later
      // save's, which kept what this one wrote): the journal is not taken at its word, but every
      // list holds bytes it names and the kept files of the lists moved hold their old ones, so the
      // save is undone as the damaged staged file asks, and that kept file is set aside.
      {"staged file cut short after three moves, a target not replaced yet has another kept file",
       FIRST_MOVE_STEP + 3,
       [&vNew] {
         DeleteFileA(Path("Sound.dat.~old").c_str());
         WriteFileBytes(Path("Sound.dat.~old"), vNew[8]);
         CutShort("Effect.dat.~new");
       },
       1, "oooooooooo", Path("Effect.dat.~new") + " が壊れています。\n" + NOT_FINISHED, "警告", [] {}, "oooooooooo"},
      {"staged file cut short after three moves, a target not replaced yet has no kept file", FIRST_MOVE_STEP + 3,
       [] {
         DeleteFileA(Path("Sound.dat.~old").c_str());
         CutShort("Effect.dat.~new");
       },
       1, "oooooooooo", Path("Effect.dat.~new") + " が壊れています。\n" + NOT_FINISHED, "警告", [] {}, "oooooooooo"},
      // A file that cannot be read is neither damaged nor changed: nothing is done until it can be.
      {"staged file cut short after three moves, a target not replaced yet held unshared", FIRST_MOVE_STEP + 3,
       [] {
         HoldUnshared(Path("Sound.dat"));
         CutShort("Effect.dat.~new");
       },
       0, "nnnnoooo?o",
       CANNOT_UNDO + Path("Sound.dat") + " をほかのプログラムが開いているため、読み込めません。そのプログラムを閉じてから、もう一度起動して下さい。",
       "エラー", [] { LetGo(); }, "oooooooooo", Path("Effect.dat.~new") + " が壊れています。\n" + NOT_FINISHED},
      {"staged file cut short after three moves, the kept file of a target replaced already held unshared",
       FIRST_MOVE_STEP + 3,
       [] {
         HoldUnshared(Path("Anime.dat.~old"));
         CutShort("Effect.dat.~new");
       },
       0, "nnnnoooooo",
       CANNOT_UNDO + Path("Anime.dat.~old") + " をほかのプログラムが開いているため、読み込めません。そのプログラムを閉じてから、もう一度起動して下さい。",
       "エラー", [] { LetGo(); }, "oooooooooo", Path("Effect.dat.~new") + " が壊れています。\n" + NOT_FINISHED},
      // Without the journal, staged files beside a kept file for every target prove no move only
      // while every target still holds its kept bytes; a target that cannot be read is not taken
      // as replaced nor as not replaced: nothing is touched until it can be read.
      {"no journal, a save cut after its kept files, a target held unshared", FIRST_MOVE_STEP,
       [strJournal] {
         DeleteFileA(strJournal.c_str());
         HoldUnshared(Path("Sound.dat"));
       },
       0, "oooooooo?o",
       CANNOT_UNDO + Path("Sound.dat") + " をほかのプログラムが開いているため、読み込めません。そのプログラムを閉じてから、もう一度起動して下さい。",
       "エラー", [] { LetGo(); }, "oooooooooo", ""},
      // A journal taken away after moves, the kept files still there: the kept files tell the
      // moves. A target that no longer holds its kept bytes was moved, one that still holds them
      // was not: some of each is a mix, and nothing is touched. A kept or staged file gone too
      // hides nothing of it; the advice, followed without a backup, gives the set the files on
      // disk still hold.
      {"journal removed after three moves", FIRST_MOVE_STEP + 3, [strJournal] { DeleteFileA(strJournal.c_str()); }, 0,
       "nnnnoooooo", JOURNAL_GONE + FROM_STAGED, "エラー", [] { PutInPlace(".~new"); }, "nnnnnnnnnn"},
      {"journal and the kept file of a target replaced already removed after nine moves", FIRST_MOVE_STEP + 9,
       [strJournal] {
         DeleteFileA(strJournal.c_str());
         DeleteFileA(Path("Effect.dat.~old").c_str());
       },
       0, "nnnnnnnnno", JOURNAL_GONE + FROM_STAGED, "エラー", [] { PutInPlace(".~new"); }, "nnnnnnnnnn"},
      // A staged file with other bytes beside a list without a kept file may be another save's:
      // the kept files give the old set.
      {"journal and the kept file of a target not replaced yet removed after three moves", FIRST_MOVE_STEP + 3,
       [strJournal] {
         DeleteFileA(strJournal.c_str());
         DeleteFileA(Path("Effect.dat.~old").c_str());
       },
       0, "nnnnoooooo", JOURNAL_GONE + FROM_KEPT, "エラー", [] { PutInPlace(".~old"); }, "oooooooooo"},
      {"journal and the last staged file removed after nine moves", FIRST_MOVE_STEP + 9,
       [strJournal] {
         DeleteFileA(strJournal.c_str());
         DeleteFileA(Path("Bgm.dat.~new").c_str());
       },
       0, "nnnnnnnnno", JOURNAL_GONE + FROM_KEPT, "エラー", [] { PutInPlace(".~old"); }, "oooooooooo"},
      // After the last move every target that changed no longer holds its kept bytes: the new set,
      // whatever stray file lies beside it.
      {"journal removed after every move, a staged file put back", FIRST_MOVE_STEP + cEdDatabase::LIST_COUNT,
       [strJournal, &vOld] {
         DeleteFileA(strJournal.c_str());
         WriteFileBytes(Path("Anime.dat.~new"), vOld[1]);
       },
       1, "nnnnnnnnnn", "", "", [] {}, "nnnnnnnnnn"},
      // A staged file that holds the old bytes the journal names is another save's; the other
      // staged files still complete the new set, which the save is finished to.
      {"staged file of a target replaced already put back from an earlier save", FIRST_MOVE_STEP + 3,
       [&vOld] { WriteFileBytes(Path("Anime.dat.~new"), vOld[1]); }, 1, "nnnnnnnnnn", "", "", [] {}, "nnnnnnnnnn"},
      // With no kept files either, a folder in the journal's place keeps the staged files that
      // hold the rest of the new set.
      {"folder in the journal's place after three moves, no old file kept", FIRST_MOVE_STEP + 3,
       [JournalToFolder] {
         for (const char* f : FILES) DeleteFileA((Path(f) + ".~old").c_str());
         JournalToFolder();
       },
       0, "nnnnoooooo", JOURNAL_FOLDER + FROM_BACKUP, "エラー", JournalBack, "nnnnnnnnnn"},
      {"journal cut short after three moves", FIRST_MOVE_STEP + 3, [] { CutShort("Replacing.~set"); }, 0, "nnnnoooooo",
       CANNOT_UNDO + strJournal + " が壊れています。\n" + FROM_STAGED, "エラー", [] { PutInPlace(".~new"); },
       "nnnnnnnnnn"},
      {"journal cut short before any move", FIRST_MOVE_STEP, [] { CutShort("Replacing.~set"); }, 0, "oooooooooo",
       CANNOT_UNDO + strJournal + " が壊れています。\n" + AS_THEY_ARE, "エラー", [] { PutInPlace(nullptr); },
       "oooooooooo", "", 0},
      {"journal of an earlier editor after three moves", FIRST_MOVE_STEP + 3,
       [strJournal] {
         std::string str = "Replacing these files with their staged copies (.~new):\r\n";
         for (const char* f : FILES) str += Path(f) + "\r\n";
         WriteFileBytes(strJournal, std::vector<uint8_t>(str.begin(), str.end()));
       },
       0, "nnnnoooooo",
       CANNOT_UNDO + strJournal +
           " は以前のバージョンのエディタが書いたもので、どのファイルを置き換えたかが分かりません。\n"
           "そのバージョンのエディタでプロジェクトを一度開いて保存を終えるか、" + FROM_STAGED,
       "エラー", [] { PutInPlace(".~new"); }, "nnnnnnnnnn"},
      {"target not replaced yet changed from outside after three moves", FIRST_MOVE_STEP + 3,
       [&vNew] {
         DeleteFileA(Path("Sound.dat").c_str());
         WriteFileBytes(Path("Sound.dat"), vNew[9]);
       },
       0, "nnnnoooo?o",
       CANNOT_UNDO + Path("Sound.dat") + " が、保存の前のファイルとも保存したファイルとも違います。\n" + FROM_STAGED, "エラー",
       [] { PutInPlace(".~new"); }, "nnnnnnnnnn"},
  };
  auto ExpectFiles = [&](const char* pszWhich) {
    const std::vector<std::vector<uint8_t>> vNow = SetBytes();
    for (int i = 0; i < cEdDatabase::LIST_COUNT; ++i)
      if (pszWhich[i] != '?') {
        EXPECT_TRUE(vNow[i] == (pszWhich[i] == 'n' ? vNew[i] : vOld[i])) << FILES[i] << " should be " << pszWhich[i];
      }
  };
  auto ExpectBox = [&](const std::string& strText, const std::string& strCaption) {
    if (strText.empty()) {
      EXPECT_TRUE(m_Boxes.Shown().empty()) << m_Boxes.Shown()[0].strText;
      return;
    }
    ASSERT_EQ(1u, m_Boxes.Shown().size());
    EXPECT_EQ(strText, m_Boxes.Shown()[0].strText);
    if (!strCaption.empty()) { EXPECT_EQ(strCaption, m_Boxes.Shown()[0].strCaption); }
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    SaveCutShort(oldSet, newSet, c.nSteps);
    c.fnDamage();
    m_Boxes.Clear();
    cEdDatabase loaded;
    EXPECT_EQ(c.bLoads, loaded.LoadAll());
    ExpectBox(c.strText, c.strCaption);
    ExpectFiles(c.pszFiles);
    if (c.bLoads) {
      EXPECT_EQ(ListSizes(c.pszFiles[0] == 'n' ? newSet : oldSet), ListSizes(loaded));
    }
    // Test play starts the game on the files as they now are only when they are a whole set.
    const std::string strNow = c.pszFiles;
    const bool bWhole = c.bTestPlays >= 0 ? c.bTestPlays != 0
                                          : strNow.find_first_not_of(strNow[0]) == std::string::npos;
    m_Boxes.Clear();
    EXPECT_EQ(bWhole ? 1 : 0, cEdDatabase().MakeWholeForTestPlay());
    EXPECT_EQ(bWhole ? 0u : 1u, m_Boxes.Shown().size());
    ExpectFiles(c.pszFiles);

    c.fnMend();
    m_Boxes.Clear();
    cEdDatabase again;
    EXPECT_EQ(1, again.LoadAll());
    ExpectBox(c.strMendedText, "");
    ExpectFiles(c.pszMended);
    EXPECT_EQ(std::vector<std::string>(), LeftBehind());
    LetGo();
  }
}

// A folder where a save of the set puts a new file or keeps an old one: the save names that folder
// and what to do, and replaces none of the ten files; once the folder is gone the same save works.
TEST_F(DatabaseFiles, SaveWithAFolderAtAStagedOrKeptNameNamesTheFolderAndKeepsTheOldSet) {
  cEdDatabase oldSet;
  cEdDatabase newSet;
  newSet.m_vAnime.resize(4);
  newSet.m_vBgm.resize(12);
  for (const char* pszFolder : {"Anime.dat.~old", "Bgm.dat.~new"}) {
    SCOPED_TRACE(pszFolder);
    ClearDatabaseFolder();
    ASSERT_EQ(1, oldSet.SaveAll());
    const std::vector<std::vector<uint8_t>> vOld = SetBytes();
    ASSERT_TRUE(CreateDirectoryA(Path(pszFolder).c_str(), nullptr));
    m_Boxes.Clear();
    EXPECT_EQ(0, newSet.SaveAllOrReport());
    ASSERT_EQ(1u, m_Boxes.Shown().size());
    EXPECT_EQ(Path(pszFolder) + " という名前のフォルダがあるため、データベースを保存できません！\n"
                                "このフォルダを別の場所へ移すか削除してから、もう一度保存して下さい。",
              m_Boxes.Shown()[0].strText);
    EXPECT_EQ("エラー", m_Boxes.Shown()[0].strCaption);
    EXPECT_TRUE(SetBytes() == vOld);
    EXPECT_EQ(std::vector<std::string>{pszFolder}, LeftBehind());

    ASSERT_TRUE(RemoveDirectoryA(Path(pszFolder).c_str()));
    m_Boxes.Clear();
    EXPECT_EQ(1, newSet.SaveAllOrReport());
    EXPECT_TRUE(m_Boxes.Shown().empty());
    cEdDatabase loaded;
    ASSERT_EQ(1, loaded.LoadAll());
    EXPECT_EQ(ListSizes(newSet), ListSizes(loaded));
    EXPECT_EQ(std::vector<std::string>(), LeftBehind());
  }
}

using putback::WithSizes;

// A journal of an earlier save put back (by a backup or sync tool, a folder copied back) after a
// later save: nothing of a save lies beside the lists, which are the whole newest set, whichever of
// the lists the earlier save changed the later one changed again, and so too where the journal is
// damaged or one of an earlier editor. It loads without a word, the journal goes, and the next save
// writes a whole set. So too where the tool saw the folder while that save ran and brings back its
// kept old files (and the new files still waiting) with the journal: none of the lists it changes
// holds its old bytes, so every move of that save was made, and the kept files, which would give the
// set from before it, go. Only where lists that the journal names as changed hold some its old and
// some its new bytes (an old list copied back) does the journal prove a mix: that is refused,
// touching nothing, and the box asks for the set from a backup where no file on disk gives one;
// where it advises the kept files, it names every list they would replace that holds bytes the
// journal does not name.
TEST_F(DatabaseFiles, JournalOfAnEarlierSavePutBackIsKnownAsStale) {
  const cEdDatabase base;
  const cEdDatabase ten = WithSizes({3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  const cEdDatabase tenThenSound = WithSizes({3, 4, 5, 6, 7, 8, 9, 10, 13, 12});
  const cEdDatabase tenThenSoundAndBgm = WithSizes({3, 4, 5, 6, 7, 8, 9, 10, 13, 14});
  const cEdDatabase tenThenAll = WithSizes({5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  const cEdDatabase two = WithSizes({1, 4, 2, 1, 2, 2, 2, 2, 2, 12});
  const cEdDatabase twoThenBoth = WithSizes({1, 6, 2, 1, 2, 2, 2, 2, 2, 9});
  const cEdDatabase twoThenAnime = WithSizes({1, 6, 2, 1, 2, 2, 2, 2, 2, 12});
  const cEdDatabase twoThenPicture = WithSizes({1, 4, 2, 1, 2, 2, 2, 3, 2, 12});
  cEdDatabase next = WithSizes({4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  ClearDatabaseFolder();
  ASSERT_EQ(1, next.SaveAll());
  const std::vector<std::vector<uint8_t>> vNext = SetBytes();

  const std::string strJournal = cEdDatabase::s_pszJournal;
  // What the earlier save left: its journal, the files beside the lists, and the lists before it.
  static std::vector<uint8_t> s_vJournal;
  static std::vector<std::pair<std::string, std::vector<uint8_t>>> s_vBeside;
  static std::vector<std::vector<uint8_t>> s_vBefore;
  auto JournalBack = [strJournal] { WriteFileBytes(strJournal, s_vJournal); };
  auto AnimeBackToo = [JournalBack] {
    JournalBack();
    WriteFileBytes(Path("Anime.dat"), s_vBefore[1]);
  };
  auto BesideBack = [](const char* pszMark) {
    for (const auto& file : s_vBeside)
      if (file.first.find(pszMark) != std::string::npos) WriteFileBytes(Path(file.first.c_str()), file.second);
  };
  auto KeptBack = [JournalBack, BesideBack] {
    JournalBack();
    BesideBack(".~old");
  };
  auto KeptAndStagedBack = [KeptBack, BesideBack] {
    KeptBack();
    BesideBack(".~new");
  };
  auto KeptAndAnimeBack = [KeptBack] {
    KeptBack();
    WriteFileBytes(Path("Anime.dat"), s_vBefore[1]);
  };
  auto DamagedJournalBack = [strJournal] {
    WriteFileBytes(strJournal, std::vector<uint8_t>(s_vJournal.begin(), s_vJournal.begin() + s_vJournal.size() / 2));
  };
  auto OlderJournalBack = [strJournal] {
    std::string str = "Replacing these files with their staged copies (.~new):\r\n";
    for (const char* f : FILES) str += Path(f) + "\r\n";
    WriteFileBytes(strJournal, std::vector<uint8_t>(str.begin(), str.end()));
  };
  struct {
    const char* pszName;
    const cEdDatabase& earlier;    // the save whose journal is put back
    const cEdDatabase& later;      // the save after it
    std::function<void()> fnBack;  // what is put back
    std::string strText;           // the box of the next load; empty: it loads without one
    bool bFromKept = false;        // that box advises the kept files (else a backup)
  } const aCases[] = {
      {"all ten changed, then one of them", ten, tenThenSound, JournalBack, ""},
      {"two changed, then one of them", two, twoThenAnime, JournalBack, ""},
      {"two changed, then both", two, twoThenBoth, JournalBack, ""},
      {"two changed, then another list", two, twoThenPicture, JournalBack, ""},
      {"all ten changed, then one of them, the journal damaged", ten, tenThenSound, DamagedJournalBack, ""},
      {"all ten changed, then one of them, a journal of an earlier editor", ten, tenThenSound, OlderJournalBack, ""},
      {"two changed, one of them copied back from before", two, two, AnimeBackToo,
       CANNOT_UNDO + Path("Anime.dat.~new") + " がなく、" + Path("Bgm.dat") + " の保存の前のファイルも残っていません。\n" +
           FROM_BACKUP},
      {"all ten changed, then one of them, another copied back from before", ten, tenThenSound, AnimeBackToo,
       CANNOT_UNDO + Path("Sound.dat") + " が、保存の前のファイルとも保存したファイルとも違います。\n" + FROM_BACKUP},
      {"all ten changed, then all ten again, its kept files back", ten, tenThenAll, KeptBack, ""},
      {"all ten changed, then one of them, its kept and new files back", ten, tenThenSound, KeptAndStagedBack, ""},
      {"two changed, then one of them, its kept files back", two, twoThenAnime, KeptBack, ""},
      {"two changed, then another list, its kept and new files back", two, twoThenPicture, KeptAndStagedBack, ""},
      {"all ten changed, then two of them, its kept files back, another copied back from before", ten,
       tenThenSoundAndBgm, KeptAndAnimeBack,
       CANNOT_UNDO + Path("Sound.dat") + " が、保存の前のファイルとも保存したファイルとも違います。\n" + Path("Bgm.dat") +
           " が、保存の前のファイルとも保存したファイルとも違います。\n" + FROM_KEPT,
       true},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    ClearDatabaseFolder();
    ASSERT_EQ(1, cEdDatabase(base).SaveAll());
    s_vBefore = SetBytes();
    SetFileSetStepLimit(FIRST_MOVE_STEP + 3);
    cEdDatabase(c.earlier).SaveAll();
    SetFileSetStepLimit(-1);
    s_vJournal = ReadFileBytes(strJournal);
    ASSERT_FALSE(s_vJournal.empty());
    s_vBeside.clear();
    for (const std::string& strName : LeftBehind())
      s_vBeside.emplace_back(strName, ReadFileBytes(Path(strName.c_str())));
    ASSERT_EQ(1, cEdDatabase(c.later).SaveAll());  // finishes the earlier save first
    ASSERT_EQ(std::vector<std::string>(), LeftBehind());
    const std::vector<std::vector<uint8_t>> vLater = SetBytes();
    c.fnBack();
    const std::vector<std::vector<uint8_t>> vBack = SetBytes();
    const std::vector<std::string> vBeside = LeftBehind();

    m_Boxes.Clear();
    cEdDatabase loaded;
    const int bLoads = c.strText.empty() ? 1 : 0;
    EXPECT_EQ(bLoads, loaded.LoadAll());
    if (bLoads) {
      EXPECT_TRUE(m_Boxes.Shown().empty()) << m_Boxes.Shown()[0].strText;
      EXPECT_EQ(ListSizes(c.later), ListSizes(loaded));
      EXPECT_TRUE(SetBytes() == vLater);
      EXPECT_EQ(std::vector<std::string>(), LeftBehind());
      EXPECT_EQ(1, next.SaveAll());
      EXPECT_TRUE(SetBytes() == vNext);
      EXPECT_EQ(std::vector<std::string>(), LeftBehind());
      continue;
    }
    ASSERT_EQ(1u, m_Boxes.Shown().size());
    EXPECT_EQ(c.strText, m_Boxes.Shown()[0].strText);
    EXPECT_EQ(0, next.SaveAll());
    EXPECT_TRUE(SetBytes() == vBack);
    EXPECT_EQ(vBeside, LeftBehind());
    // The advice followed: the kept files put back give the set from before the earlier save;
    // else the later set comes from a backup.
    if (c.bFromKept) {
      PutInPlace(".~old");
    } else {
      for (int i = 0; i < cEdDatabase::LIST_COUNT; ++i) WriteFileBytes(Path(FILES[i]), vLater[i]);
      PutInPlace(nullptr);
    }
    m_Boxes.Clear();
    cEdDatabase again;
    EXPECT_EQ(1, again.LoadAll());
    EXPECT_TRUE(m_Boxes.Shown().empty()) << m_Boxes.Shown()[0].strText;
    EXPECT_EQ(ListSizes(c.bFromKept ? base : c.later), ListSizes(again));
  }
}

// A save of all ten lists cut short before or among its moves, or left part-moved where another
// program held a list, and then a backup or sync tool puts back the journal of an earlier save:
// alone, with that save's kept files, or with its kept files and the new files it still had
// waiting, each written as a new file in the place of the one of that name. The files of the save
// cut short (its staged files, holding bytes that the journal does not name, its kept files,
// holding bytes of lists that the earlier save wrote) show that the journal is not theirs, and the
// files are judged as if it were not there. Where its kept files show no move the lists are the
// set, and its staged files are set aside. Where they show a mix, or where the earlier save's kept
// files in their place cannot be told for its own, nothing is touched: the lists and every file
// beside them keep their bytes, nothing is set aside, and the box names the first file that is not
// the journal's, with the advice that gives the save cut short where its staged files do, else a
// backup; followed, it loads that save or the newest set a backup holds.
// Where the tool's files took the place of every file that would show the save cut short, the
// files cannot be told from that earlier save finished and a later one that wrote some lists: the
// lists load as they are, and the tool's files beside those that hold other bytes are set aside.
TEST_F(DatabaseFiles, EarlierJournalPutBackOverASaveCutShortIsRefusedTouchingNothing) {
  const cEdDatabase base;
  const cEdDatabase ten = WithSizes({3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  const cEdDatabase two = WithSizes({1, 4, 2, 1, 2, 2, 2, 2, 2, 12});
  const cEdDatabase cut = WithSizes({5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  const std::string strJournal = cEdDatabase::s_pszJournal;
  enum ePutBack { JOURNAL, KEPT, KEPT_AND_STAGED };
  struct {
    const char* pszName;
    const cEdDatabase& earlier;  // the save whose journal is put back, seen after three moves
    ePutBack nBack;
    int nMoves;                  // the save of `cut` is cut short after these moves,
    bool bHeld;                  // or its next move is refused: another program holds that list
    std::string strAdvice;       // the advice of the box; empty: the lists load as they are
    const char* pszNamed = nullptr;  // the file the box names; null: the staged file of the first list not moved
    bool bUndone = false;        // the lists load as they are, the new files of the save cut short set aside
  } const aCases[] = {
      // The save's kept files show that it made no move: the lists are the set.
      {"journal alone, cut before its first move", ten, JOURNAL, 0, false, "", nullptr, true},
      // The save's kept files hold bytes of the earlier save's lists; its staged files finish it.
      {"journal alone, cut after one move", ten, JOURNAL, 1, false, FROM_STAGED, "AnimeSet.dat.~old"},
      {"journal alone, cut after nine moves", ten, JOURNAL, 9, false, FROM_STAGED, "AnimeSet.dat.~old"},
      {"journal alone, left pending at the fifth move", ten, JOURNAL, 4, true, FROM_STAGED, "AnimeSet.dat.~old"},
      // The earlier save's kept files in the place of the save's own show every list moved, but a
      // staged file beside a list moved shows that they are not its: neither set is proven.
      {"with its kept files, cut after one move", ten, KEPT, 1, false, FROM_BACKUP},
      {"with its kept files, cut after nine moves", ten, KEPT, 9, false, FROM_BACKUP},
      {"with its kept files, left pending at the fifth move", ten, KEPT, 4, true, FROM_BACKUP},
      {"with its kept and staged files, cut after two moves", ten, KEPT_AND_STAGED, 2, false, FROM_BACKUP},
      {"with its kept and staged files, left pending at the second move", ten, KEPT_AND_STAGED, 1, true, FROM_BACKUP},
      // A save keeps no old file of a list whose bytes it does not change.
      {"of two lists, with its kept and staged files, cut after five moves", two, KEPT_AND_STAGED, 5, false, FROM_BACKUP,
       "AnimeSet.dat.~old"},
      {"with its kept and staged files in the place of every staged and kept file left, cut after five moves", ten,
       KEPT_AND_STAGED, 5, false, ""},
  };
  static int s_nHeldMove;
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    ClearDatabaseFolder();
    ClearSetAside();
    ASSERT_EQ(1, cEdDatabase(base).SaveAll());
    SetFileSetStepLimit(FIRST_MOVE_STEP + 3);
    cEdDatabase(c.earlier).SaveAll();
    SetFileSetStepLimit(-1);
    const std::map<std::string, std::vector<uint8_t>> mEarlier = BesideFiles();
    ASSERT_EQ(1u, mEarlier.count("Replacing.~set"));

    // The save of `cut` finishes the earlier one first, then stops.
    if (c.bHeld) {
      s_nHeldMove = c.nMoves;
      const FileSetStepFn pfnPrev = SetFileSetStepFn([](int nStep) {
        if (nStep == FIRST_MOVE_STEP + s_nHeldMove) HoldOpen(Path(FILES[s_nHeldMove]));
      });
      EXPECT_EQ(0, cEdDatabase(cut).SaveAll());
      SetFileSetStepFn(pfnPrev);
      LetGo();
    } else {
      SetFileSetStepLimit(FIRST_MOVE_STEP + c.nMoves);
      cEdDatabase(cut).SaveAll();
      SetFileSetStepLimit(-1);
    }
    for (const auto& file : mEarlier) {
      const bool bKept = file.first.find(".~old") != std::string::npos;
      const bool bStaged = file.first.find(".~new") != std::string::npos;
      if (file.first == "Replacing.~set" || (bKept && c.nBack != JOURNAL) || (bStaged && c.nBack == KEPT_AND_STAGED))
        WriteAsNewFile(Path(file.first.c_str()), file.second);
    }
    const std::vector<std::vector<uint8_t>> vBack = SetBytes();
    const std::map<std::string, std::vector<uint8_t>> mBack = BesideFiles();

    m_Boxes.Clear();
    cEdDatabase loaded;
    if (c.strAdvice.empty()) {
      EXPECT_EQ(1, loaded.LoadAll());
      EXPECT_TRUE(m_Boxes.Shown().empty()) << m_Boxes.Shown()[0].strText;
      EXPECT_TRUE(SetBytes() == vBack);
      EXPECT_EQ(std::vector<std::string>(), LeftBehind());
      std::map<std::string, std::vector<uint8_t>> mAside;
      for (int i = 0; i < cEdDatabase::LIST_COUNT; ++i)
        for (const char* pszMark : {".~new", ".~old"}) {
          const auto it = mBack.find(std::string(FILES[i]) + pszMark);
          if (it != mBack.end() && (c.bUndone ? it->second != vBack[i] : i < c.nMoves)) mAside.insert(*it);
        }
      EXPECT_TRUE(SetAsideFiles() == mAside);
      continue;
    }
    EXPECT_EQ(0, loaded.LoadAll());
    EXPECT_EQ(std::vector<std::string>{CANNOT_UNDO + (c.pszNamed ? Path(c.pszNamed) : Path(FILES[c.nMoves]) + ".~new") +
                                       " は、" + strJournal +
                                       " に書かれた保存のファイルではありません（ほかの保存のファイルです）。\n" + c.strAdvice},
              BoxTexts());
    EXPECT_EQ(0, cEdDatabase().MakeWholeForTestPlay());
    EXPECT_EQ(0, cEdDatabase(cut).SaveAll());
    EXPECT_TRUE(SetBytes() == vBack);
    EXPECT_TRUE(BesideFiles() == mBack);
    EXPECT_TRUE(SetAsideFiles().empty());
    // The advice followed gives the save cut short, or the newest set a backup holds: the earlier
    // save's, which the save cut short finished first.
    const bool bStaged = c.strAdvice == FROM_STAGED;
    if (!bStaged) {
      const std::vector<std::vector<uint8_t>> vEarlier = ListImages(c.earlier);
      for (int i = 0; i < cEdDatabase::LIST_COUNT; ++i) WriteFileBytes(Path(FILES[i]), vEarlier[i]);
    }
    PutInPlace(bStaged ? ".~new" : nullptr);
    m_Boxes.Clear();
    cEdDatabase again;
    EXPECT_EQ(1, again.LoadAll());
    EXPECT_EQ(std::vector<std::string>(), BoxTexts());
    EXPECT_EQ(ListSizes(bStaged ? cut : c.earlier), ListSizes(again));
  }
}

// A save cut short before it moved a list it changes (a save of one list cut before its move, or of
// two after the first one's), and then another program changes that list. One that does not read
// whole any more (cut short, or damaged) gets the new bytes that its staged file holds, the only
// whole list there is, and the author is told where the damaged one was kept. One given other whole
// bytes (older bytes as a new file, or bytes written into it) loads as it is, as it must where a
// tool put back an earlier save's files after a later save wrote that list; its staged and kept
// files are set aside, not destroyed. So too a staged file (read-only even) found without a
// journal. Afterwards nothing of the save lies beside the lists, and the next save of the database
// leaves the set-aside copies as they are.
TEST_F(DatabaseFiles, ListChangedFromOutsideBesideASaveCutShortKeepsTheAuthorsNewBytes) {
  cEdDatabase base;
  const cEdDatabase oneList = WithSizes({1, 2, 2, 1, 2, 2, 2, 2, 2, 12});
  const cEdDatabase twoLists = WithSizes({1, 6, 2, 1, 2, 2, 2, 2, 2, 12});
  const cEdDatabase next = WithSizes({4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  cEdDatabase older;
  older.m_vBgm.resize(7);
  static std::vector<uint8_t> s_vOutside;  // what the other program left in Bgm.dat
  static std::vector<uint8_t> s_vOlder;
  s_vOlder = ListImage(older.m_vBgm);
  const std::string strJournal = cEdDatabase::s_pszJournal;
  auto CutShortBgm = [] {
    CutShort("Bgm.dat");
    s_vOutside = ReadFileBytes(Path("Bgm.dat"));
  };
  auto DamageBgm = [] {
    s_vOutside = ReadFileBytes(Path("Bgm.dat"));
    for (int i = 4; i < 8; ++i) s_vOutside[i] = 0x7F;  // the count of entries made huge
    WriteFileBytes(Path("Bgm.dat"), s_vOutside);
  };
  const std::string REPLACED = "途中で止まっていたデータベースの保存を終えました。\n" + Path("Bgm.dat") +
                               " が壊れていたため、その保存の新しいファイルを置きました。壊れていたファイルは " + SET_ASIDE +
                               "Bgm.dat に残しました。";
  enum eAside { OUTSIDE_AS_BGM, NEW_AND_OLD_BGM, NEW_BGM, NEW_ANIME_AND_BGM };
  struct {
    const char* pszName;
    const cEdDatabase& saved;        // the save cut short
    int nSteps;                      // after these
    std::function<void()> fnDamage;  // then this happens to the files
    const char* pszFiles;            // each list then: o its bytes before the save, n the save's, x the other program's
    std::string strText;             // the box of the load; no box when empty
    eAside nAside;                   // what is set aside
  } const aCases[] = {
      {"one list, cut before its move, the list cut short", oneList, FIRST_MOVE_STEP + 3, CutShortBgm, "nnnnnnnnnn",
       REPLACED, OUTSIDE_AS_BGM},
      {"one list, cut before its move, the list damaged", oneList, FIRST_MOVE_STEP, DamageBgm, "nnnnnnnnnn", REPLACED,
       OUTSIDE_AS_BGM},
      {"two lists, cut after the first one's move, the other cut short", twoLists, FIRST_MOVE_STEP + 3, CutShortBgm,
       "nnnnnnnnnn", REPLACED, OUTSIDE_AS_BGM},
      {"one list, cut before its move, the list given older bytes as a new file", oneList, FIRST_MOVE_STEP + 3,
       [] {
         s_vOutside = s_vOlder;
         WriteAsNewFile(Path("Bgm.dat"), s_vOutside);
       },
       "ooooooooox", "", NEW_AND_OLD_BGM},
      {"one list, cut before its move, other bytes written into the list", oneList, FIRST_MOVE_STEP + 3,
       [] {
         s_vOutside = s_vOlder;
         WriteFileBytes(Path("Bgm.dat"), s_vOutside);
       },
       "ooooooooox", "", NEW_BGM},
      {"two lists, journal taken away before any move, a staged file read-only", twoLists, FIRST_MOVE_STEP,
       [strJournal] {
         DeleteFileA(strJournal.c_str());
         SetFileAttributesA(Path("Anime.dat.~new").c_str(), FILE_ATTRIBUTE_READONLY);
       },
       "oooooooooo", "", NEW_ANIME_AND_BGM},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    ClearDatabaseFolder();
    ClearSetAside();
    ASSERT_EQ(1, cEdDatabase(c.saved).SaveAll());
    const std::vector<std::vector<uint8_t>> vNew = SetBytes();
    cEdDatabase saved = c.saved;
    SaveCutShort(base, saved, c.nSteps);
    const std::vector<std::vector<uint8_t>> vOld = SetBytes();
    c.fnDamage();

    m_Boxes.Clear();
    cEdDatabase loaded;
    EXPECT_EQ(1, loaded.LoadAll());
    EXPECT_EQ(c.strText.empty() ? std::vector<std::string>() : std::vector<std::string>{c.strText}, BoxTexts());
    if (!c.strText.empty() && !m_Boxes.Shown().empty()) { EXPECT_EQ("警告", m_Boxes.Shown()[0].strCaption); }
    const std::vector<std::vector<uint8_t>> vNow = SetBytes();
    for (int i = 0; i < cEdDatabase::LIST_COUNT; ++i) {
      const char ch = c.pszFiles[i];
      EXPECT_TRUE(vNow[i] == (ch == 'n' ? vNew[i] : ch == 'o' ? vOld[i] : s_vOutside)) << FILES[i] << " should be " << ch;
    }
    EXPECT_EQ(std::vector<std::string>(), LeftBehind());
    std::map<std::string, std::vector<uint8_t>> mAside;
    if (c.nAside == OUTSIDE_AS_BGM) {
      mAside["Bgm.dat"] = s_vOutside;
    } else {
      mAside["Bgm.dat.~new"] = vNew[9];
      if (c.nAside == NEW_AND_OLD_BGM) mAside["Bgm.dat.~old"] = vOld[9];
      if (c.nAside == NEW_ANIME_AND_BGM) mAside["Anime.dat.~new"] = vNew[1];
    }
    EXPECT_TRUE(SetAsideFiles() == mAside);

    EXPECT_EQ(1, cEdDatabase(next).SaveAll());
    EXPECT_TRUE(SetAsideFiles() == mAside);
    EXPECT_EQ(std::vector<std::string>(), LeftBehind());
  }
}

namespace {

// What a backup or sync tool saw of a save cut after nSteps (its journal and the files beside the
// lists), after the lists were saved whole as `before`; the save is then finished.
std::map<std::string, std::vector<uint8_t>> SeenOfASave(const cEdDatabase& before, const cEdDatabase& save, int nSteps) {
  cEdDatabase b = before;
  cEdDatabase s = save;
  SaveCutShort(b, s, nSteps);
  std::map<std::string, std::vector<uint8_t>> m = BesideFiles();
  EXPECT_EQ(1, s.SaveAll());
  return m;
}

// The sets the put-back tables save, each list sized apart from the others' so that its bytes tell
// the set: the sample's, a save of all ten, one between it and the save cut short, that save, and
// a save of the music list alone.
struct cPutBackSets {
  const cEdDatabase base;
  const cEdDatabase ten = WithSizes({3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  const cEdDatabase between = WithSizes({6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  const cEdDatabase cut = WithSizes({5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  const cEdDatabase bgm = WithSizes({1, 2, 2, 1, 2, 2, 2, 2, 2, 12});
};

// The files seen put back, each as a new file; only those whose name holds pszMark, and the
// journal, when it is given.
void PutBack(const std::map<std::string, std::vector<uint8_t>>& mSeen, const char* pszMark = nullptr) {
  for (const auto& file : mSeen)
    if (!pszMark || file.first == "Replacing.~set" || file.first.find(pszMark) != std::string::npos)
      WriteAsNewFile("data\\database\\" + file.first, file.second);
}

}  // namespace

// A journal is taken at its word only while every staged and kept file beside the lists holds what
// its own save left there: a staged file the new bytes it names for its list, a kept file the old
// ones, and no kept file beside a list whose bytes it does not change. One file that does not fit
// (a later save's kept file that holds the journal's new bytes or its list's own, a staged file of
// a save cut short, a stray kept file) and the files are judged as if there were no journal: a mix
// that the kept files show is refused, touching nothing, with a box that names that file and
// advises only what gives the newest whole set the files still hold (or asks for a backup where
// they hold none). Without a journal, a list that does not read whole proves no move: its kept file
// is set aside, not deleted, and the box of the failed load says where each file set aside went.
TEST_F(DatabaseFiles, JournalIsTakenOnlyWhileEveryFileBesideTheListsFitsItsSave) {
  const cPutBackSets sets;
  const cEdDatabase &base = sets.base, &ten = sets.ten, &between = sets.between, &cut = sets.cut, &bgm = sets.bgm;
  const cEdDatabase animeSet = WithSizes({3, 2, 2, 1, 2, 2, 2, 2, 2, 2});
  const std::string strJournal = cEdDatabase::s_pszJournal;
  struct {
    const char* pszName;
    std::function<void()> fnHistory;  // from an empty folder
    std::string strText;              // the box of the start, which loads nothing
    const char* pszFollow;            // the advice followed: the files of that mark put in place, "" none, null a backup
    const cEdDatabase* pBackup;       // the set a backup gives
    const cEdDatabase& after;         // what the start after it loads
  } const aCases[] = {
      // A later save's kept files hold the new bytes of the earlier journal put back.
      {"an earlier save of ten seen with its staged files, put back over a save of ten cut after three moves",
       [&] {
         const auto mSeen = SeenOfASave(base, ten, 1 + cEdDatabase::LIST_COUNT);
         cEdDatabase c = cut;
         SetFileSetStepLimit(FIRST_MOVE_STEP + 3);
         c.SaveAll();
         SetFileSetStepLimit(-1);
         PutBack(mSeen);
       },
       OtherSave("AnimeSet.dat.~old") + FROM_BACKUP, nullptr, &ten, ten},
      // The kept files of the lists a save cut short had not moved yet hold those lists' bytes, and
      // neither they nor the earlier save's files give a whole set.
      {"an earlier save of ten seen with three kept files, another finished, then a save of ten cut after two moves",
       [&] {
         const auto mSeen = SeenOfASave(base, ten, 1 + cEdDatabase::LIST_COUNT + 3);
         ASSERT_EQ(1, cEdDatabase(between).SaveAll());
         cEdDatabase c = cut;
         SetFileSetStepLimit(FIRST_MOVE_STEP + 2);
         c.SaveAll();
         SetFileSetStepLimit(-1);
         PutBack(mSeen);
       },
       OtherSave("SwordType.dat.~old") + FROM_BACKUP, nullptr, &between, between},
      // The advice is not worked out from the journal that is not theirs: the staged file of the
      // save cut short finishes it.
      {"a save of one list seen after its move, its journal and kept file put back over a save of ten cut after nine moves",
       [&] {
         const auto mSeen = SeenOfASave(base, animeSet, FIRST_MOVE_STEP + 1);
         cEdDatabase c = cut;
         SetFileSetStepLimit(FIRST_MOVE_STEP + 9);
         c.SaveAll();
         SetFileSetStepLimit(-1);
         PutBack(mSeen, ".~old");
       },
       OtherSave("Anime.dat.~old") + FROM_STAGED, ".~new", nullptr, cut},
      // A list cut short from outside beside its kept and staged files, without a journal.
      {"a list cut short beside a save of it cut before its move, the journal removed",
       [&] {
         cEdDatabase b = base;
         cEdDatabase t = bgm;
         SaveCutShort(b, t, FIRST_MOVE_STEP);
         DeleteFileA(strJournal.c_str());
         // Written as a new file: the kept file, a second name of the list, keeps its bytes.
         std::vector<uint8_t> v = ReadFileBytes(Path("Bgm.dat"));
         v.resize(v.size() / 2);
         WriteAsNewFile(Path("Bgm.dat"), v);
       },
       Path("Bgm.dat") + " の読み込みに失敗しました！\n途中で止まっていたデータベースの保存のファイルを、次の場所に移してあります"
                         "（名前が .~old で終わるものは保存の前のファイル、.~new で終わるものは保存したファイルです）。\n" +
           SET_ASIDE + "Bgm.dat.~new\n" + SET_ASIDE + "Bgm.dat.~old\n" + SET_ASIDE + "Bgm.dat.~new を " + Path("Bgm.dat") +
           " にコピーしてから、もう一度起動して下さい。",
       "", nullptr, bgm},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    ClearDatabaseFolder();
    ClearSetAside();
    c.fnHistory();
    const std::vector<std::vector<uint8_t>> vBack = SetBytes();
    const std::map<std::string, std::vector<uint8_t>> mBack = BesideFiles();
    const bool bAsideGiven = mBack.count("Bgm.dat.~old") && !mBack.count("Replacing.~set");

    m_Boxes.Clear();
    EXPECT_EQ(0, cEdDatabase().LoadAll());
    EXPECT_EQ(std::vector<std::string>{c.strText}, BoxTexts());
    if (bAsideGiven) {
      // The kept file, the only whole copy of the list's old bytes, is set aside with the staged
      // one; the author puts back the one the box names.
      EXPECT_TRUE(SetAsideFiles() == (std::map<std::string, std::vector<uint8_t>>{{"Bgm.dat.~new", mBack.at("Bgm.dat.~new")},
                                                                                {"Bgm.dat.~old", mBack.at("Bgm.dat.~old")}}));
      EXPECT_EQ(std::vector<std::string>(), LeftBehind());
      ASSERT_TRUE(CopyFileA((SET_ASIDE + "Bgm.dat.~new").c_str(), Path("Bgm.dat").c_str(), FALSE));
    } else {
      EXPECT_TRUE(SetBytes() == vBack);
      EXPECT_TRUE(BesideFiles() == mBack);
      EXPECT_TRUE(SetAsideFiles().empty());
      if (c.pBackup) {
        const std::vector<std::vector<uint8_t>> vBackup = ListImages(*c.pBackup);
        for (int i = 0; i < cEdDatabase::LIST_COUNT; ++i) WriteFileBytes(Path(FILES[i]), vBackup[i]);
      }
      PutInPlace(c.pszFollow && *c.pszFollow ? c.pszFollow : nullptr);
    }
    m_Boxes.Clear();
    cEdDatabase again;
    EXPECT_EQ(1, again.LoadAll());
    EXPECT_EQ(std::vector<std::string>(), BoxTexts());
    EXPECT_EQ(ListSizes(c.after), ListSizes(again));
  }
}

// One file beside the lists that is not the journal's save's takes away the journal's word, not
// what the lists and the other files prove: where the lists hold only bytes the journal names and
// its staged files complete the new set (or its kept files the old one), the save is finished (or
// undone) and the file that does not fit is set aside. A left-over staged file is never the pending
// save's own; no box's advice ends in a mix or loses a finished save; a start that must stop moves
// nothing first; and every start whose load fails on a list whose only whole copies were set aside
// names them and which one to copy back.
TEST_F(DatabaseFiles, AFileOfNoSaveKnownTakesTheJournalsWordNotWhatTheFilesProve) {
  const cPutBackSets sets;
  const cEdDatabase &base = sets.base, &ten = sets.ten, &between = sets.between, &cut = sets.cut, &bgm = sets.bgm;
  const cEdDatabase three = WithSizes({3, 2, 2, 1, 7, 2, 2, 2, 2, 12});
  const cEdDatabase scrEffect = WithSizes({1, 2, 2, 1, 2, 2, 5, 2, 2, 2});
  const cEdDatabase nineOthers = WithSizes({4, 5, 6, 7, 8, 9, 5, 10, 11, 12});
  const cEdDatabase twoLists = WithSizes({1, 6, 2, 1, 2, 2, 2, 2, 2, 12});
  const std::string strJournal = cEdDatabase::s_pszJournal;
  auto CutAfter = [](const cEdDatabase& db, int nSteps) {
    cEdDatabase c = db;
    SetFileSetStepLimit(nSteps);
    c.SaveAll();
    SetFileSetStepLimit(-1);
  };
  const std::string FAILED_LOAD = " の読み込みに失敗しました！\n途中で止まっていたデータベースの保存のファイルを、次の場所に移してあります"
                                  "（名前が .~old で終わるものは保存の前のファイル、.~new で終わるものは保存したファイルです）。";
  struct {
    const char* pszName;
    std::function<void()> fnHistory;  // from an empty folder
    std::string strText;              // the box of the start; none when empty (the start loads)
    std::function<void()> fnFollow;   // what the author does as the box says
    const cEdDatabase& after;         // what the start after it loads, without a box
    const char* pszStray = nullptr;   // a file from outside whose bytes the start must keep
  } const aCases[] = {
      {"a stray kept file holding its list's new bytes beside a save of three cut after three moves",
       [&] {
         ASSERT_EQ(1, cEdDatabase(base).SaveAll());
         CutAfter(three, FIRST_MOVE_STEP + 3);
         WriteAsNewFile(Path("AnimeSet.dat.~old"), ReadFileBytes(Path("AnimeSet.dat")));
       },
       "", [] {}, three},
      {"a stray kept file holding its list's new bytes beside a save of ten cut after its moves",
       [&] {
         ASSERT_EQ(1, cEdDatabase(base).SaveAll());
         CutAfter(ten, FIRST_MOVE_STEP + cEdDatabase::LIST_COUNT);
         WriteAsNewFile(Path("AnimeSet.dat.~old"), ReadFileBytes(Path("AnimeSet.dat")));
       },
       "", [] {}, ten},
      {"kept files a tool saw after the journal went, put back over a save of ten cut after one move",
       [&] {
         const auto mSeen = SeenOfASave(base, ten, FIRST_MOVE_STEP + cEdDatabase::LIST_COUNT + 1);
         ASSERT_EQ(1, cEdDatabase(between).SaveAll());
         CutAfter(cut, FIRST_MOVE_STEP + 1);
         PutBack(mSeen, ".~old");
       },
       "", [] {}, cut, "AnimeSet.dat.~old"},
      {"a save of one list seen after its move with its kept file, put back over a save of the nine others cut among "
       "its kept files",
       [&] {
         const auto mSeen = SeenOfASave(base, scrEffect, FIRST_MOVE_STEP + cEdDatabase::LIST_COUNT);
         CutAfter(nineOthers, 1 + cEdDatabase::LIST_COUNT + 4);
         PutBack(mSeen, ".~old");
       },
       "", [] {}, scrEffect, "AnimeSet.dat.~new"},
      {"a save of one list seen after five moves with its staged files, put back after a save between over a save of "
       "ten cut after five moves",
       [&] {
         const auto mSeen = SeenOfASave(base, bgm, FIRST_MOVE_STEP + 5);
         ASSERT_EQ(1, cEdDatabase(between).SaveAll());
         CutAfter(cut, FIRST_MOVE_STEP + 5);
         PutBack(mSeen, ".~new");
       },
       OtherSave("AnimeSet.dat.~old") + FROM_KEPT, [] { PutInPlace(".~old"); }, between},
      {"a list changed in place by another program beside a save of three cut before its moves",
       [&] {
         ASSERT_EQ(1, cEdDatabase(base).SaveAll());
         CutAfter(three, FIRST_MOVE_STEP);
         WriteFileBytes(Path("Effect.dat"), ListImages(between)[4]);
         ASSERT_TRUE(ReadFileBytes(Path("Effect.dat.~old")) == ListImages(between)[4]);
       },
       CANNOT_UNDO + Path("Effect.dat") + " が、保存の前のファイルとも保存したファイルとも違います。\n" + FROM_STAGED,
       [] { PutInPlace(".~new"); }, three},
      // The folder that would take the files set aside cannot be made: the start stops before the
      // journal goes, and once the file is moved away the next start decides as this one would have.
      {"an earlier journal put back over a save cut before its moves, a file where the set-aside folder goes",
       [&] {
         const auto mSeen = SeenOfASave(base, bgm, 1);
         ASSERT_EQ(1, cEdDatabase(between).SaveAll());
         CutAfter(cut, FIRST_MOVE_STEP);
         PutBack(mSeen);
         WriteFileBytes(SET_ASIDE.substr(0, SET_ASIDE.size() - 1), {1, 2, 3});
       },
       "途中で止まっているデータベースの保存を終えられません！\n" + Path("AnimeSet.dat.~new") + " を残すフォルダ " +
           SET_ASIDE.substr(0, SET_ASIDE.size() - 1) +
           " を作れません（同じ名前のファイルがあります）。そのファイルを別の場所へ移してから、もう一度起動して下さい。",
       [] { DeleteFileA(SET_ASIDE.substr(0, SET_ASIDE.size() - 1).c_str()); }, between},
      {"a stray kept file of a list the save does not change, beside a save cut before its moves",
       [&] {
         ASSERT_EQ(1, cEdDatabase(base).SaveAll());
         CutAfter(twoLists, FIRST_MOVE_STEP);
         WriteAsNewFile(Path("AnimeSet.dat.~old"), ListImages(ten)[0]);
       },
       "", [] {}, twoLists, "AnimeSet.dat.~old"},
      {"a stray staged file beside a save of ten cut after its moves, the journal removed",
       [&] {
         ASSERT_EQ(1, cEdDatabase(base).SaveAll());
         CutAfter(ten, FIRST_MOVE_STEP + cEdDatabase::LIST_COUNT);
         DeleteFileA(strJournal.c_str());
         WriteAsNewFile(Path("Anime.dat.~new"), ListImages(between)[1]);
       },
       "", [] {}, ten, "Anime.dat.~new"},
      {"a stale kept file beside a save cut among its staged files, the journal removed",
       [&] {
         ASSERT_EQ(1, cEdDatabase(ten).SaveAll());
         CutAfter(cut, 6);
         DeleteFileA(strJournal.c_str());
         WriteAsNewFile(Path("Anime.dat.~old"), ListImages(base)[1]);
       },
       "", [] {}, ten, "Anime.dat.~old"},
      // The kept file of the list is its only whole copy: this start and the next name it. The load
      // fails: the other kept files are set aside too, not deleted.
      {"a list cut short beside a save of three cut before its moves, the journal removed",
       [&] {
         ASSERT_EQ(1, cEdDatabase(base).SaveAll());
         CutAfter(three, FIRST_MOVE_STEP);
         DeleteFileA(strJournal.c_str());
         std::vector<uint8_t> v = ReadFileBytes(Path("Effect.dat"));
         v.resize(v.size() / 2);
         WriteAsNewFile(Path("Effect.dat"), v);
       },
       Path("Effect.dat") + FAILED_LOAD + "\n" + SET_ASIDE + "AnimeSet.dat.~new\n" + SET_ASIDE + "AnimeSet.dat.~old\n" +
           SET_ASIDE + "Effect.dat.~new\n" + SET_ASIDE + "Effect.dat.~old\n" + SET_ASIDE + "Bgm.dat.~new\n" + SET_ASIDE +
           "Bgm.dat.~old\n" + SET_ASIDE + "Effect.dat.~old を " + Path("Effect.dat") +
           " にコピーしてから、もう一度起動して下さい。",
       [this, FAILED_LOAD] {
         m_Boxes.Clear();
         EXPECT_EQ(0, cEdDatabase().LoadAll());
         EXPECT_EQ(std::vector<std::string>{Path("Effect.dat") + FAILED_LOAD + "\n" + SET_ASIDE + "Effect.dat.~old\n" +
                                            SET_ASIDE + "Effect.dat.~new\n" + SET_ASIDE + "Effect.dat.~old を " +
                                            Path("Effect.dat") + " にコピーしてから、もう一度起動して下さい。"},
                   BoxTexts());
         ASSERT_TRUE(CopyFileA((SET_ASIDE + "Effect.dat.~old").c_str(), Path("Effect.dat").c_str(), FALSE));
       },
       base},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    ClearDatabaseFolder();
    ClearSetAside();
    DeleteFileA(SET_ASIDE.substr(0, SET_ASIDE.size() - 1).c_str());
    c.fnHistory();
    const std::vector<std::vector<uint8_t>> vBack = SetBytes();
    const std::map<std::string, std::vector<uint8_t>> mBack = BesideFiles();
    m_Boxes.Clear();
    cEdDatabase first;
    const int bLoaded = first.LoadAll();
    EXPECT_EQ(c.strText.empty() ? std::vector<std::string>() : std::vector<std::string>{c.strText}, BoxTexts());
    if (c.strText.empty()) {
      EXPECT_EQ(1, bLoaded);
      EXPECT_EQ(ListSizes(c.after), ListSizes(first));
      EXPECT_EQ(std::vector<std::string>(), LeftBehind());
      // The file of no save known is kept where no list holds its bytes.
      if (c.pszStray) {
        const std::vector<uint8_t>& vStray = mBack.at(c.pszStray);
        bool bKept = false;
        for (const auto& list : SetBytes()) bKept = bKept || list == vStray;
        for (const auto& aside : SetAsideFiles()) bKept = bKept || aside.second == vStray;
        EXPECT_TRUE(bKept) << c.pszStray;
      }
    } else {
      EXPECT_EQ(0, bLoaded);
      if (c.strText.find(FAILED_LOAD) == std::string::npos) {
        EXPECT_TRUE(SetBytes() == vBack);
        EXPECT_TRUE(BesideFiles() == mBack);
      }
    }
    c.fnFollow();
    m_Boxes.Clear();
    cEdDatabase again;
    EXPECT_EQ(1, again.LoadAll());
    EXPECT_EQ(std::vector<std::string>(), BoxTexts());
    EXPECT_EQ(ListSizes(c.after), ListSizes(again));
  }
}

// Put-back histories (model/PutBackHistories.h; the recovery benchmark runs every one and prints
// the counts), one in every 331: an earlier save seen by a backup or sync tool, put back over later
// saves cut short, or a stray kept file beside them. Where the tool's files are put back as new
// files (not written into the files there, which for a kept file of a list not moved yet writes
// into the list itself), no start destroys the last copy of bytes of the save cut short or of the
// newest finished set while the lists are not that set, none loads a set older than the newest
// finished one, a mix loads without a box only where the tool's kept and new files both took the
// place of files of the save cut short, and no box's advice, followed to the letter, gives a mix or
// a set older than the newest finished one.
TEST_F(DatabaseFiles, PutBackHistoriesLoadNoOlderSetAndNoAdviceLosesAFinishedSave) {
  putback::cSweep sweep;
  const std::vector<putback::cHistory> vAll = sweep.All();
  int nRun = 0;
  for (size_t k = 0; k < vAll.size(); k += 331) {
    const putback::cHistory& h = vAll[k];
    if (h.bWrittenInto) continue;
    SCOPED_TRACE(h.Name());
    const putback::cResult r = sweep.Run(h);
    ++nRun;
    EXPECT_FALSE(r.bDestroyed);
    if (r.nStart == putback::START_REFUSED) {
      EXPECT_TRUE(r.bAfterLoads) << r.strBox;
      EXPECT_TRUE(r.nHeld == putback::HELD_CUT || r.nHeld == putback::HELD_NEWEST) << putback::HeldName(r.nHeld);
    } else if (r.nHeld == putback::HELD_MIX) {
      EXPECT_EQ(putback::START_SILENT, r.nStart);
      EXPECT_EQ(putback::PUT_BOTH, h.nPut);
      EXPECT_TRUE(r.bCutFilesReplaced);
    } else {
      EXPECT_NE(putback::HELD_OLDER, r.nHeld);
    }
  }
  EXPECT_GT(nRun, 25);
}

// One-change states (model/OneChangeStates.h; the recovery benchmark runs every one and prints the
// counts), one in every 37: a save of one, three or ten lists cut at a step of its own, then one
// file of its folder removed, put beside, written over or cut short from outside. Where the files
// left hold no bytes from outside the saves, they prove a whole set: no start loads a mix or a set
// older than the newest finished one without a box, and no box's advice that can be followed gives
// either.
TEST_F(DatabaseFiles, OneChangeStatesLoadNoMixAndNoOlderSetWithoutABoxNorByTheAdvice) {
  onechange::cStates states;
  const std::vector<onechange::cState> vAll = states.All();
  int nRun = 0;
  for (size_t k = 0; k < vAll.size(); k += 37) {
    const onechange::cState& s = vAll[k];
    if (!s.Change().bProves) continue;
    SCOPED_TRACE(s.Name());
    const putback::cResult r = states.Run(s);
    ++nRun;
    if (r.nStart == putback::START_WARNED || (r.nStart == putback::START_REFUSED && !r.bAfterLoads)) continue;
    EXPECT_NE(putback::HELD_MIX, r.nHeld);
    EXPECT_NE(putback::HELD_OLDER, r.nHeld);
  }
  EXPECT_GT(nRun, 20);
}

// The same history met again (a sync tool that puts the same files back at every start) sets
// nothing more aside; other bytes under a name already used get a name of their own, and no copy
// is written over. A file where the set-aside folder goes stops the start, touching nothing, until
// it is moved away.
TEST_F(DatabaseFiles, SetAsideCopiesNeitherPileUpNorWriteOverOneAnother) {
  cEdDatabase base;
  cEdDatabase editA = WithSizes({1, 2, 2, 1, 2, 2, 2, 2, 2, 12});
  cEdDatabase editB = WithSizes({1, 2, 2, 1, 2, 2, 2, 2, 2, 15});
  cEdDatabase older;
  older.m_vBgm.resize(7);
  const std::vector<uint8_t> vOlder = ListImage(older.m_vBgm);
  const std::vector<uint8_t> vA = ListImage(editA.m_vBgm);
  const std::vector<uint8_t> vB = ListImage(editB.m_vBgm);
  const std::vector<uint8_t> vBase = ListImage(base.m_vBgm);
  // The edit's save cut before its move, then Bgm.dat given older bytes from outside.
  auto History = [&](cEdDatabase& edit) {
    SaveCutShort(base, edit, FIRST_MOVE_STEP + 3);
    WriteAsNewFile(Path("Bgm.dat"), vOlder);
  };
  ClearSetAside();
  std::map<std::string, std::vector<uint8_t>> mAside{{"Bgm.dat.~new", vA}, {"Bgm.dat.~old", vBase}};
  for (cEdDatabase* pEdit : {&editA, &editA, &editB}) {
    History(*pEdit);
    m_Boxes.Clear();
    EXPECT_EQ(1, cEdDatabase().LoadAll());
    EXPECT_TRUE(m_Boxes.Shown().empty()) << m_Boxes.Shown()[0].strText;
    if (pEdit == &editB) mAside["Bgm.dat.~new2"] = vB;
    EXPECT_TRUE(SetAsideFiles() == mAside);
  }

  ClearSetAside();
  History(editA);
  ASSERT_TRUE(WriteFileBytes(SET_ASIDE.substr(0, SET_ASIDE.size() - 1), {1}));
  const std::vector<std::vector<uint8_t>> vBack = SetBytes();
  const std::map<std::string, std::vector<uint8_t>> mBack = BesideFiles();
  m_Boxes.Clear();
  EXPECT_EQ(0, cEdDatabase().LoadAll());
  EXPECT_EQ(std::vector<std::string>{"途中で止まっているデータベースの保存を終えられません！\n" + Path("Bgm.dat.~new") +
                                     " を残すフォルダ " + SET_ASIDE.substr(0, SET_ASIDE.size() - 1) +
                                     " を作れません（同じ名前のファイルがあります）。そのファイルを別の場所へ移してから、"
                                     "もう一度起動して下さい。"},
            BoxTexts());
  EXPECT_TRUE(SetBytes() == vBack);
  EXPECT_TRUE(BesideFiles() == mBack);
  ASSERT_TRUE(DeleteFileA(SET_ASIDE.substr(0, SET_ASIDE.size() - 1).c_str()));
  m_Boxes.Clear();
  EXPECT_EQ(1, cEdDatabase().LoadAll());
  EXPECT_TRUE(m_Boxes.Shown().empty()) << m_Boxes.Shown()[0].strText;
  EXPECT_TRUE(SetAsideFiles() == (std::map<std::string, std::vector<uint8_t>>{{"Bgm.dat.~new", vA}, {"Bgm.dat.~old", vBase}}));
}

// What recovery cannot remove or must move in as it is stops the next save, and its box names
// that file and why: a kept file left over that another program holds, a staged file made
// read-only that became the list itself, a read-only kept file left over. Nothing is replaced,
// and once the author has done as told the same save goes through.
TEST_F(DatabaseFiles, SaveNamesTheFileThatStandsInTheWayAndWhy) {
  cEdDatabase oldSet;
  cEdDatabase newSet;
  newSet.m_vAnime.resize(4);
  newSet.m_vEffect.resize(7);
  newSet.m_vBgm.resize(12);
  cEdDatabase nextSet;
  nextSet.m_vAnime.resize(6);
  nextSet.m_vEffect.resize(3);
  const std::string SAVE_AGAIN = "もう一度保存して下さい。";
  struct {
    const char* pszName;
    int nSteps;                      // the save of newSet is cut short after these
    std::function<void()> fnDamage;  // then this happens to the files
    std::string strText;             // the box of the next save
    std::function<void()> fnMend;    // what the author does as told
  } const aCases[] = {
      {"kept file left over after the journal went, held by another program", FIRST_MOVE_STEP + cEdDatabase::LIST_COUNT + 1,
       [] { HoldOpen(Path("Anime.dat.~old")); },
       Path("Anime.dat.~old") + " をほかのプログラムが開いているため、データベースを保存できません！\nそのプログラムを閉じてから、" +
           SAVE_AGAIN,
       [] { LetGo(); }},
      {"staged file made read-only, moved in by the recovery", FIRST_MOVE_STEP + 3,
       [] { SetFileAttributesA(Path("Effect.dat.~new").c_str(), FILE_ATTRIBUTE_READONLY); },
       Path("Effect.dat") + " の保存に失敗しました！\n" + Path("Effect.dat") + " が読み取り専用になっています。読み取り専用の属性を外してから、" +
           SAVE_AGAIN + "\nデータベースの10個のファイルは、どれも置き換えていません（元のままです）。",
       [] { SetFileAttributesA(Path("Effect.dat").c_str(), FILE_ATTRIBUTE_NORMAL); }},
      {"kept file left over after the journal went, read-only", FIRST_MOVE_STEP + cEdDatabase::LIST_COUNT + 1,
       [] { SetFileAttributesA(Path("Anime.dat.~old").c_str(), FILE_ATTRIBUTE_READONLY); },
       Path("Anime.dat.~old") + " が読み取り専用になっているため、データベースを保存できません！\n読み取り専用の属性を外すか、"
                                "このファイルを削除してから、" + SAVE_AGAIN,
       [] { SetFileAttributesA(Path("Anime.dat.~old").c_str(), FILE_ATTRIBUTE_NORMAL); }},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    SaveCutShort(oldSet, newSet, c.nSteps);
    c.fnDamage();
    m_Boxes.Clear();
    cEdDatabase loaded;
    EXPECT_EQ(1, loaded.LoadAll());  // the files are a whole set
    EXPECT_TRUE(m_Boxes.Shown().empty()) << m_Boxes.Shown()[0].strText;
    const std::vector<std::vector<uint8_t>> vLoaded = SetBytes();

    EXPECT_EQ(0, nextSet.SaveAllOrReport());
    ASSERT_EQ(1u, m_Boxes.Shown().size());
    EXPECT_EQ(c.strText, m_Boxes.Shown()[0].strText);
    EXPECT_EQ("エラー", m_Boxes.Shown()[0].strCaption);
    EXPECT_TRUE(SetBytes() == vLoaded);

    c.fnMend();
    m_Boxes.Clear();
    EXPECT_EQ(1, nextSet.SaveAllOrReport());
    EXPECT_TRUE(m_Boxes.Shown().empty()) << m_Boxes.Shown()[0].strText;
    cEdDatabase again;
    ASSERT_EQ(1, again.LoadAll());
    EXPECT_EQ(ListSizes(nextSet), ListSizes(again));
    EXPECT_EQ(std::vector<std::string>(), LeftBehind());
    LetGo();
  }
}

// --- Loading ---------------------------------------------------------------------------------------

TEST_F(DatabaseFiles, MissingSoundFileStopsTheLoadAndNamesTheFile) {
  cEdDatabase db;
  db.m_vPicture.resize(3);
  db.m_vBgm.resize(5);
  ASSERT_EQ(1, db.SaveAll());
  ASSERT_TRUE(DeleteFileA(Path("Sound.dat").c_str()));

  cEdDatabase fresh;
  EXPECT_EQ(0, fresh.LoadAll());
  EXPECT_EQ(3u, fresh.m_vPicture.size());  // the eighth list was read
  EXPECT_EQ(2u, fresh.m_vBgm.size());      // the tenth was not
  ASSERT_EQ(1u, m_Boxes.Shown().size());
  EXPECT_EQ("エラー", m_Boxes.Shown()[0].strCaption);
  EXPECT_EQ("data\\database\\Sound.dat の読み込みに失敗しました！\nこのファイルが存在しない場合は「default」フォルダから「data」フォルダへ同名のファイルをコピーして下さい。",
            m_Boxes.Shown()[0].strText);
}

TEST_F(DatabaseFiles, DamagedListFileIsALoadErrorNamingIt) {
  cEdDatabase db;
  ASSERT_EQ(1, db.SaveAll());
  std::vector<uint8_t> v = ReadFileBytes(Path("Effect.dat"));
  v.resize(v.size() - 3);
  ASSERT_TRUE(WriteFileBytes(Path("Effect.dat"), v));
  cEdDatabase fresh;
  fresh.m_vEffect[1].m_nWidth = 77;
  EXPECT_EQ(0, fresh.LoadAll());
  ASSERT_EQ(1u, m_Boxes.Shown().size());
  EXPECT_EQ(0u, m_Boxes.Shown()[0].strText.find("data\\database\\Effect.dat の読み込み"));
  EXPECT_EQ(77, fresh.m_vEffect[1].m_nWidth);  // the damaged list keeps what it held
}

TEST_F(DatabaseFiles, EntryZeroOfTheEffectListsIsNoEffectAndEmptyListsGetTheirDefaults) {
  cEdDatabase db;
  ASSERT_EQ(1, db.SaveAll());
  ASSERT_TRUE(WriteFileBytes(Path("CharaEffect.dat"), cImage().I(778).I(1).I(2).I(3).I(5).I(0).I(0).I(0).I(0).I(1).S("x")));
  ASSERT_TRUE(WriteFileBytes(Path("ScrEffect.dat"), cImage().I(778).I(0)));
  cEdDatabase fresh;
  ASSERT_EQ(1, fresh.LoadAll());
  ASSERT_EQ(1u, fresh.m_vCharaEffect.size());
  EXPECT_EQ(0, fresh.m_vCharaEffect[0].m_nKind);
  EXPECT_EQ(5, fresh.m_vCharaEffect[0].m_anParam[0]);
  ASSERT_EQ(2u, fresh.m_vScrEffect.size());
  EXPECT_EQ(0, fresh.m_vScrEffect[0].m_nKind);
  EXPECT_EQ(1, fresh.m_vScrEffect[1].m_nKind);

  fresh.m_vCharaEffect[0].m_nKind = 3;
  ASSERT_EQ(1, fresh.SaveAll());
  EXPECT_EQ(HexOf(cImage().I(778).I(1).I(2).I(0).I(5).I(0).I(0).I(0).I(0).I(1).S("x")),
            HexOf(ReadFileBytes(Path("CharaEffect.dat"))));
}

// A file that cannot be replaced is found out before the first one is: none is written.
TEST_F(DatabaseFiles, SaveAllReportsAFileThatCannotBeReplacedAndWritesNone) {
  ASSERT_TRUE(CreateDirectoryA(Path("Sound.dat").c_str(), nullptr));
  cEdDatabase db;
  std::vector<std::string> vFailed;
  EXPECT_EQ(0, db.SaveAll(&vFailed));
  EXPECT_EQ(std::vector<std::string>{Path("Sound.dat")}, vFailed);
  EXPECT_FALSE(FileExists(Path("Bgm.dat")));
  EXPECT_FALSE(FileExists(Path("AnimeSet.dat")));
  EXPECT_TRUE(m_Boxes.Shown().empty());
}

// --- Upgrades --------------------------------------------------------------------------------------

TEST(DatabaseUpgrade, AnimeSetsGetExactlyFourSlots) {
  // Version 118: no flying offset, two slots.
  cImage v118;
  v118.I(118).I(1).I(2).I(6).I(9).I(1).S("set").I(2);
  Anime(v118, "a");
  Anime(v118, "b");
  cChkVector<cEdAnimeSet> sets;
  ASSERT_EQ(1, ReadList(sets, v118));
  ASSERT_EQ(1u, sets.size());
  const cEdAnimeSet& s = sets[0];
  EXPECT_EQ(6, s.m_nInvincibleShift);
  EXPECT_EQ(0, s.m_nFlyShift);
  ASSERT_EQ(4u, s.m_vSlot.size());
  EXPECT_EQ("a", s.m_vSlot[0].m_strName);
  EXPECT_EQ("b", s.m_vSlot[1].m_strName);
  EXPECT_EQ("飛行", s.m_vSlot[2].m_strName);
  EXPECT_EQ("飛行移動", s.m_vSlot[3].m_strName);
  EXPECT_EQ(1u, s.m_vSlot[2].m_vPattern.size());  // a default animation
  EXPECT_EQ(1, s.m_vSlot[2].m_nSampleKind);

  // Version 125: six slots, the last two dropped.
  cImage v125;
  v125.I(125).I(1).I(3).I(4).I(8).I(2).I(1).S("set").I(6);
  for (const char* n : {"s1", "s2", "s3", "s4", "s5", "s6"}) Anime(v125, n);
  ASSERT_EQ(1, ReadList(sets, v125));
  ASSERT_EQ(4u, sets[0].m_vSlot.size());
  EXPECT_EQ(2, sets[0].m_nFlyShift);
  EXPECT_EQ("s2", sets[0].m_vSlot[1].m_strName);
  EXPECT_EQ("飛行", sets[0].m_vSlot[2].m_strName);
  EXPECT_EQ("飛行移動", sets[0].m_vSlot[3].m_strName);

  // Version 128 keeps the names it stored.
  cImage v128;
  v128.I(128).I(1).I(3).I(4).I(8).I(0).I(1).S("set").I(4);
  for (const char* n : {"s1", "s2", "s3", "s4"}) Anime(v128, n);
  ASSERT_EQ(1, ReadList(sets, v128));
  EXPECT_EQ("s3", sets[0].m_vSlot[2].m_strName);
}

TEST(DatabaseUpgrade, AnimeBeforeVersion55HasNoSampleFields) {
  cChkVector<cEdAnime> v;
  ASSERT_EQ(1, ReadList(v, cImage().I(54).I(1).I(0).I(1).S("old").I(1).I(3).I(2).I(5).I(1).I(0)));
  ASSERT_EQ(1u, v.size());
  EXPECT_EQ(1, v[0].m_nSampleKind);
  EXPECT_EQ(2, v[0].m_vPattern[0].m_nFrame);
  EXPECT_EQ(1, v[0].m_vPattern[0].m_bRunCmd);
}

TEST(DatabaseUpgrade, EffectRoughnessGetsItsDefaultUpToVersion510) {
  struct {
    int32_t nVersion;
    bool bScreen;
    int32_t nKind;
    int32_t anExpect[5];
  } cases[] = {
      {510, false, 4, {1, 2, 3, 4, 2}},   {510, false, 5, {1, 2, 3, 4, 2}},
      {510, false, 10, {1, 2, 3, 2, 5}},  {510, false, 1, {1, 2, 3, 4, 5}},
      {511, false, 4, {1, 2, 3, 4, 5}},   {510, true, 6, {1, 2, 3, 4, 8}},
      {510, true, 7, {1, 2, 3, 4, 10}},   {510, true, 10, {1, 2, 3, 8, 5}},
      {511, true, 7, {1, 2, 3, 4, 5}},
  };
  for (auto& c : cases) {
    std::vector<uint8_t> img = cImage().I(c.nVersion).I(1).I(2).I(c.nKind).I(1).I(2).I(3).I(4).I(5).I(1).S("e");
    std::vector<int32_t> got;
    if (c.bScreen) {
      cChkVector<cEdScrEffect> v;
      ASSERT_EQ(1, ReadList(v, img));
      got.assign(v[0].m_anParam, v[0].m_anParam + 5);
    } else {
      cChkVector<cEdCharaEffect> v;
      ASSERT_EQ(1, ReadList(v, img));
      got.assign(v[0].m_anParam, v[0].m_anParam + 5);
    }
    EXPECT_EQ(std::vector<int32_t>(c.anExpect, c.anExpect + 5), got) << c.nVersion << " " << c.bScreen << " " << c.nKind;
  }
}

TEST(DatabaseUpgrade, NameFollowsFileFlagIsClearedBeforeVersion153) {
  cChkVector<cEdSound> v;
  ASSERT_EQ(1, ReadList(v, cImage().I(152).I(1).I(1).I(1).I(2).S("n").S("p")));
  EXPECT_EQ(0, v[0].m_bNameIsFile);
  EXPECT_EQ("p", v[0].m_strPath);
  ASSERT_EQ(1, ReadList(v, cImage().I(153).I(1).I(1).I(1).I(2).S("n").S("p")));
  EXPECT_EQ(1, v[0].m_bNameIsFile);

  // Before 151 the flag was not stored at all; character bitmaps have it from 152 and the giant
  // settings from 172.
  cChkVector<cEdBmpCharaExc> b;
  ASSERT_EQ(1, ReadList(b, cImage().I(151).I(1).I(0).I(2).S("n").S("p")));
  EXPECT_EQ("p", b[0].m_strPath);
  EXPECT_EQ(2, b[0].m_nGiantSize);
  ASSERT_EQ(1, ReadList(b, cImage().I(172).I(1).I(3).I(1).I(1).I(5).I(2).S("n").S("p")));
  EXPECT_EQ(1, b[0].m_bNameIsFile);
  EXPECT_EQ(1, b[0].m_bGiant);
  EXPECT_EQ(5, b[0].m_nGiantSize);
}

TEST(DatabaseRecords, SoundStringsAreNameThenPathWithTheFlagInTheFieldSection) {
  cChkVector<cEdSound> v(1);
  v[0].m_strName = "n";
  v[0].m_bNameIsFile = 1;
  v[0].m_strPath = "p";
  EXPECT_EQ(HexOf(cImage().I(778).I(1).I(1).I(1).I(2).S("n").S("p")), HexOf(ListImage(v)));
}

TEST(DatabaseRecords, SwordPositionsBeforeVersion138HaveNoMirrorFlags) {
  cChkVector<cEdSwordType> v;
  cImage img;
  img.I(137).I(1).I(0).I(3).S("sw").S("l").S("r").I(1);
  img.I(8).I(1).I(2).I(3).I(4).I(5).I(6).I(7).I(8).I(0);
  ASSERT_EQ(1, ReadList(v, img));
  const cEdSwordPos& p = v[0].m_vPos[0];
  EXPECT_EQ(1, p.m_bFlipX);
  EXPECT_EQ(3, p.m_nDir);
  EXPECT_EQ(8, p.m_nTime);
  EXPECT_EQ("r", v[0].m_strBmpRight);
}

// --- Damaged files ---------------------------------------------------------------------------------

namespace {

// Reads damaged images of one list: every truncation must fail, and so must counts that cannot
// fit; seeded bit flips must end as a failure or as data that writes and reads back unchanged.
template <class V>
void DamageList(const std::vector<uint8_t>& img, std::mt19937& rng, int nFlips) {
  for (size_t n = 0; n < img.size(); ++n) {
    V v;
    ASSERT_EQ(0, ReadList(v, std::vector<uint8_t>(img.begin(), img.begin() + n))) << n;
  }
  for (size_t pos = 4; pos + 4 <= img.size(); ++pos)
    for (int32_t k : {0x7FFFFFFF, -1, 0x10000}) {
      std::vector<uint8_t> bad = img;
      memcpy(&bad[pos], &k, 4);
      V v;
      ReadList(v, bad);
    }
  for (int i = 0; i < nFlips; ++i) {
    std::vector<uint8_t> bad = img;
    int nBits = 1 + static_cast<int>(rng() % 3);
    for (int b = 0; b < nBits; ++b) bad[rng() % bad.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
    V v;
    if (!ReadList(v, bad)) continue;
    std::vector<uint8_t> again = ListImage(v);
    V w;
    ASSERT_EQ(1, ReadList(w, again));
    ASSERT_EQ(HexOf(again), HexOf(ListImage(w)));
  }
}

}  // namespace

TEST(DatabaseDamage, DamagedListFilesFailCleanlyOrReadAsValidData) {
  cEdDatabase db;
  db.ClearNoneKinds();
  db.m_vEffect[1].m_vFrame.resize(2);
  db.m_vSound[1].m_strName = "音";
  std::mt19937 rng(20240611);
  const int FLIPS = 400;
  DamageList<cChkVector<cEdAnimeSet>>(ListImage(db.m_vAnimeSet), rng, FLIPS);
  DamageList<cChkVector<cEdAnime>>(ListImage(db.m_vAnime), rng, FLIPS);
  DamageList<cChkVector<cEdBmpCharaExc>>(ListImage(db.m_vBmpCharaExc), rng, FLIPS);
  DamageList<cChkVector<cEdSwordType>>(ListImage(db.m_vSwordType), rng, FLIPS);
  DamageList<cChkVector<cEdEffect>>(ListImage(db.m_vEffect), rng, FLIPS);
  DamageList<cChkVector<cEdCharaEffect>>(ListImage(db.m_vCharaEffect), rng, FLIPS);
  DamageList<cChkVector<cEdScrEffect>>(ListImage(db.m_vScrEffect), rng, FLIPS);
  DamageList<cChkVector<cEdPicture>>(ListImage(db.m_vPicture), rng, FLIPS);
  DamageList<cChkVector<cEdSound>>(ListImage(db.m_vSound), rng, FLIPS);
  DamageList<cChkVector<cEdBgm>>(ListImage(db.m_vBgm), rng, FLIPS);
}

// --- Effect-kind tables ----------------------------------------------------------------------------

TEST(EffectKindTables, ShapesAndSampleEntries) {
  EXPECT_STREQ("ぼかし", CharaEffectNames[15]);
  EXPECT_STREQ("", CharaEffectNames[CHARA_EFFECT_KINDS]);
  EXPECT_STREQ("Direct3D有効時：遅い\nDirect3D無効時：画面が16bit色以上でのみ有効。遅い", CharaEffectNotes[15]);
  EXPECT_STREQ("", CharaEffectNotes[CHARA_EFFECT_KINDS]);
  EXPECT_STREQ("モザイク", ScrEffectNames[12]);
  EXPECT_STREQ("", ScrEffectNames[SCR_EFFECT_KINDS]);
  EXPECT_STREQ("", ScrEffectNotes[SCR_EFFECT_KINDS]);

  auto defaults = [](const cEffectParamInfo* t, int k) {
    std::vector<int> v;
    for (int p = 0; p < EFFECT_PARAMS; ++p) v.push_back(t[EFFECT_PARAMS * k + p].m_nDefault);
    return v;
  };
  EXPECT_EQ((std::vector<int>{10, 100, 5, 0, 0}), defaults(CharaEffectParams, 12));
  EXPECT_EQ((std::vector<int>{10, 2, 0, 0, 0}), defaults(CharaEffectParams, 6));
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0}), defaults(CharaEffectParams, 0));
  EXPECT_STREQ("", CharaEffectParams[EFFECT_PARAMS * 6 + 2].m_strCaption);
  const cEffectParamInfo& shift = ScrEffectParams[EFFECT_PARAMS * 12 + 3];
  EXPECT_STREQ("ズレX(dot)", shift.m_strCaption);
  EXPECT_EQ(-320, shift.m_nMin);
  EXPECT_EQ(320, shift.m_nMax);

  // Every used parameter's default lies inside its limits; unused ones are all zero.
  for (auto t : {std::make_pair(CharaEffectParams, CHARA_EFFECT_KINDS), std::make_pair(ScrEffectParams, SCR_EFFECT_KINDS)})
    for (int i = 0; i < (t.second + 1) * EFFECT_PARAMS; ++i) {
      const cEffectParamInfo& e = t.first[i];
      if (*e.m_strCaption) {
        EXPECT_LE(e.m_nMin, e.m_nDefault) << i;
        EXPECT_LE(e.m_nDefault, e.m_nMax) << i;
      } else {
        EXPECT_EQ(0, e.m_nMin | e.m_nMax | e.m_nDefault) << i;
      }
      if (i % EFFECT_PARAMS == 0 && i > 0) { EXPECT_STREQ("実行時間(1/10s)", e.m_strCaption) << i; }
    }
}
