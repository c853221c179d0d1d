#include "model/Database.h"

#include <array>
#include <new>

#include "app/MsgBox.h"
#include "app/TextFormat.h"
#include "model/EffectKindTables.h"
#include "model/FileSet.h"
#include "model/SaveTemp.h"

cEdDatabase Database;

const char* const SwordDirNames[5] = {"前", "後", "上", "下", ""};

const char* const cEdDatabase::s_apszFiles[LIST_COUNT] = {
    "data\\database\\AnimeSet.dat",    "data\\database\\Anime.dat",
    "data\\database\\Bmp_CharaExc.dat", "data\\database\\SwordType.dat",
    "data\\database\\Effect.dat",      "data\\database\\CharaEffect.dat",
    "data\\database\\ScrEffect.dat",   "data\\database\\Picture.dat",
    "data\\database\\Sound.dat",       "data\\database\\Bgm.dat",
};

const char* const cEdDatabase::s_pszJournal = "data\\database\\Replacing.~set";

// ---------------------------------------------------------------------------------------------
// Animations

void cEdAnimePattern::SetDefault() {
  Clear();
  m_nTime = 1;
}

void cEdAnimePattern::RegisterFields(cFieldRegistrar& reg, int32_t) const {
  reg.AddInt(&m_nFrame);
  reg.AddInt(&m_nTime);
  reg.AddInt(&m_bRunCmd);
}

void cEdAnime::SetDefault() {
  Clear();
  m_vPattern.assign(1, cEdAnimePattern());
  m_nSampleKind = 1;
}

void cEdAnime::RegisterFields(cFieldRegistrar& reg, int32_t nVersion) const {
  reg.AddString(&m_strName);
  if (nVersion >= 55) {
    reg.AddShort(&m_nSampleNo);
    reg.AddChar(&m_nSampleKind);
    reg.AddShort(&m_nSampleFrame);
  }
}

int cEdAnime::Read(cDataReader& in) { return cDataRecord::Read(in) && ReadRecords(in, m_vPattern); }

void cEdAnime::Write(cDataWriter& out) {
  cDataRecord::Write(out);
  SaveRecords(out, m_vPattern);
}

namespace {

const char* const ANIME_SLOT_NAMES[4] = {"立ち", "立ち移動", "飛行", "飛行移動"};

}  // namespace

void cEdAnimeSet::SetDefault() {
  Clear();
  m_nInvincibleShift = 4;
  m_nBlockShift = 8;
  m_nFlyShift = 0;
  m_vSlot.resize(4);
  for (int i = 0; i < 4; ++i) m_vSlot[i].m_strName = ANIME_SLOT_NAMES[i];
}

void cEdAnimeSet::RegisterFields(cFieldRegistrar& reg, int32_t nVersion) const {
  reg.AddString(&m_strName);
  reg.AddInt(&m_nInvincibleShift);
  reg.AddInt(&m_nBlockShift);
  if (nVersion >= 119) reg.AddInt(&m_nFlyShift);
}

int cEdAnimeSet::Read(cDataReader& in) {
  if (!cDataRecord::Read(in) || !ReadRecords(in, m_vSlot)) return 0;
  // Older sets had fewer or more slots; the set always has four since then.
  if (g_nFileVersion < 119) m_vSlot.resize(4);
  if (g_nFileVersion < 128) {
    m_vSlot.resize(4);
    m_vSlot[2].m_strName = ANIME_SLOT_NAMES[2];
    m_vSlot[3].m_strName = ANIME_SLOT_NAMES[3];
  }
  return 1;
}

void cEdAnimeSet::Write(cDataWriter& out) {
  cDataRecord::Write(out);
  SaveRecords(out, m_vSlot);
}

// ---------------------------------------------------------------------------------------------
// Named files

int cEdNamedEntry::Read(cDataReader& in) {
  if (!cDataRecord::Read(in)) return 0;
  if (g_nFileVersion < 153) m_bNameIsFile = 0;
  return 1;
}

void cEdNamedFile::RegisterFields(cFieldRegistrar& reg, int32_t nVersion) const {
  reg.AddString(&m_strName);
  if (nVersion >= 151) reg.AddInt(&m_bNameIsFile);
  reg.AddString(&m_strPath);
}

void cEdBmpCharaExc::SetDefault() {
  Clear();
  m_bGiant = 0;
  m_nGiantSize = 2;
}

void cEdBmpCharaExc::RegisterFields(cFieldRegistrar& reg, int32_t nVersion) const {
  reg.AddString(&m_strName);
  if (nVersion >= 152) reg.AddInt(&m_bNameIsFile);
  reg.AddString(&m_strPath);
  if (nVersion >= 172) {
    reg.AddInt(&m_bGiant);
    reg.AddInt(&m_nGiantSize);
  }
}

// ---------------------------------------------------------------------------------------------
// Swords

void cEdSwordPos::SetDefault() {
  Clear();
  m_bFlipX = 1;
}

void cEdSwordPos::RegisterFields(cFieldRegistrar& reg, int32_t nVersion) const {
  reg.AddInt(&m_nX);
  reg.AddInt(&m_nY);
  if (nVersion >= 138) {
    reg.AddInt(&m_bFlipX);
    reg.AddInt(&m_bFlipY);
  }
  reg.AddInt(&m_nDir);
  reg.AddInt(&m_nSrcX);
  reg.AddInt(&m_nSrcY);
  reg.AddInt(&m_nWidth);
  reg.AddInt(&m_nHeight);
  reg.AddInt(&m_nTime);
}

void cEdSwordType::SetDefault() {
  Clear();
  cEdSwordPos pos;
  pos.m_nTime = 1;
  m_vPos.assign(1, pos);
}

void cEdSwordType::RegisterFields(cFieldRegistrar& reg, int32_t nVersion) const {
  reg.AddString(&m_strName);
  if (nVersion >= 151) reg.AddInt(&m_bNameIsFile);
  reg.AddString(&m_strBmpLeft);
  reg.AddString(&m_strBmpRight);
}

int cEdSwordType::Read(cDataReader& in) { return cEdNamedEntry::Read(in) && ReadRecords(in, m_vPos); }

void cEdSwordType::Write(cDataWriter& out) {
  cDataRecord::Write(out);
  SaveRecords(out, m_vPos);
}

// ---------------------------------------------------------------------------------------------
// Effects

void cEdEffectFrame::SetDefault() {
  Clear();
  m_nTime = 1;
}

void cEdEffectFrame::RegisterFields(cFieldRegistrar& reg, int32_t) const {
  reg.AddInt(&m_nFrame);
  reg.AddInt(&m_nTime);
}

void cEdEffect::SetDefault() {
  Clear();
  m_nWidth = 32;
  m_nHeight = 32;
  m_bAllowZoom = 0;
}

void cEdEffect::RegisterFields(cFieldRegistrar& reg, int32_t nVersion) const {
  reg.AddString(&m_strName);
  if (nVersion >= 151) reg.AddInt(&m_bNameIsFile);
  reg.AddString(&m_strPath);
  reg.AddInt(&m_nWidth);
  reg.AddInt(&m_nHeight);
  reg.AddInt(&m_bAllowZoom);
}

int cEdEffect::Read(cDataReader& in) { return cEdNamedEntry::Read(in) && ReadRecords(in, m_vFrame); }

void cEdEffect::Write(cDataWriter& out) {
  cDataRecord::Write(out);
  SaveRecords(out, m_vFrame);
}

void cEdKindEffect::SetDefault() {
  Clear();
  m_nKind = 1;
}

void cEdKindEffect::RegisterFields(cFieldRegistrar& reg, int32_t) const {
  reg.AddString(&m_strName);
  reg.AddInt(&m_nKind);
  reg.AddInt(m_anParam, 5);
}

namespace {

// Versions up to 510 stored no roughness for these kinds: they get the kind's default.
struct cParamUpgrade {
  int32_t nKind;
  int nParam;  // counted from 1
};

void UpgradeParams(cEdKindEffect& e, const cParamUpgrade* pSteps, int nSteps, const cEffectParamInfo* pTable) {
  if (g_nFileVersion > 510) return;
  for (int i = 0; i < nSteps; ++i)
    if (e.m_nKind == pSteps[i].nKind)
      e.m_anParam[pSteps[i].nParam - 1] = pTable[EFFECT_PARAMS * pSteps[i].nKind + pSteps[i].nParam - 1].m_nDefault;
}

const cParamUpgrade CHARA_UPGRADES[] = {{4, 5}, {5, 5}, {10, 4}};
const cParamUpgrade SCR_UPGRADES[] = {{6, 5}, {7, 5}, {10, 4}};

}  // namespace

int cEdCharaEffect::Read(cDataReader& in) {
  if (!cDataRecord::Read(in)) return 0;
  UpgradeParams(*this, CHARA_UPGRADES, 3, CharaEffectParams);
  return 1;
}

int cEdScrEffect::Read(cDataReader& in) {
  if (!cDataRecord::Read(in)) return 0;
  UpgradeParams(*this, SCR_UPGRADES, 3, ScrEffectParams);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// The database

namespace {

template <class V>
void FillDefault(V& v, size_t n) {
  v.clear();
  v.resize(n);
}

// Calls fn(list, index) for each of the ten lists in member order; stops when fn returns 0.
template <class F>
int ForEachList(cEdDatabase& db, F fn) {
  return fn(db.m_vAnimeSet, 0) && fn(db.m_vAnime, 1) && fn(db.m_vBmpCharaExc, 2) && fn(db.m_vSwordType, 3) &&
         fn(db.m_vEffect, 4) && fn(db.m_vCharaEffect, 5) && fn(db.m_vScrEffect, 6) && fn(db.m_vPicture, 7) &&
         fn(db.m_vSound, 8) && fn(db.m_vBgm, 9);
}

}  // namespace

cEdDatabase::cEdDatabase() {
  FillDefault(m_vAnimeSet, 1);
  FillDefault(m_vAnime, 2);
  FillDefault(m_vBmpCharaExc, 2);
  FillDefault(m_vSwordType, 1);
  FillDefault(m_vEffect, 2);
  FillDefault(m_vCharaEffect, 2);
  FillDefault(m_vScrEffect, 2);
  FillDefault(m_vPicture, 2);
  FillDefault(m_vSound, 2);
  FillDefault(m_vBgm, 2);
  m_vAnime[0].m_strName = "なし";
  m_vAnime[1].m_strName = "アクションA";
}

namespace {

// Whether a file reads whole as list nList. The version read is put back: the look happens
// outside any load.
bool ReadsAsList(int nList, const char* pszPath) {
  const int32_t nVersion = g_nFileVersion;
  cEdDatabase db;
  const int bWhole = ForEachList(db, [nList, pszPath](auto& v, int i) { return i != nList || LoadFromFile(v, pszPath); });
  g_nFileVersion = nVersion;
  return bWhole != 0;
}

cSetOutcome RecoverDatabaseFiles() {
  return RecoverFileSet(cEdDatabase::s_pszJournal, cEdDatabase::s_apszFiles, cEdDatabase::LIST_COUNT, &ReadsAsList);
}

// What the files were wanted for when a save cut short was found: the boxes say how to go on.
enum eFilesUse { FOR_LOAD, FOR_SAVE, FOR_TEST_PLAY };
const char* const TRY_AGAIN[] = {"もう一度起動して下さい。", "もう一度保存して下さい。", "もう一度テストプレイして下さい。"};
// How a box begins when the files are not a whole set as test play is about to start the game.
const char* const NOT_WHOLE_FOR_TEST_PLAY = "データベースのファイルが揃っていないため、テストプレイは実行できません！\n";

bool HasAttribute(const std::string& strPath, DWORD nAttr) {
  const DWORD n = GetFileAttributesA(strPath.c_str());
  return n != INVALID_FILE_ATTRIBUTES && (n & nAttr);
}

std::string FirstOf(const std::vector<std::string>& v) { return v.empty() ? std::string() : v[0]; }

// A pending save whose next file cannot be put in place (nor the moves undone).
std::string CannotFinishText(const std::string& strTarget, eFilesUse nUse) {
  std::string strText = nUse == FOR_TEST_PLAY ? NOT_WHOLE_FOR_TEST_PLAY
                                               : "途中で止まっているデータベースの保存を終えられません！\n";
  std::string strWhat;
  if (HasAttribute(strTarget, FILE_ATTRIBUTE_DIRECTORY))
    FormatStr(strWhat, "%s という名前のフォルダがあります。このフォルダを別の場所へ移してから、%s", strTarget.c_str(),
              TRY_AGAIN[nUse]);
  else
    FormatStr(strWhat, "%s を置き換えられません。読み取り専用になっていないか、ほかのプログラムが開いていないかを確かめてから、%s",
              strTarget.c_str(), TRY_AGAIN[nUse]);
  return strText + strWhat;
}

// A folder at a name that a save of the set writes: no save can begin while it is there.
std::string FolderBarsSaveText(const std::string& strFolder, eFilesUse nUse) {
  std::string strText;
  FormatStr(strText, "%s という名前のフォルダがあるため、データベースを保存できません！\nこのフォルダを別の場所へ移すか削除してから、%s",
            strFolder.c_str(), TRY_AGAIN[nUse]);
  return strText;
}

// A journal that cannot go: while it stays no new set may be started.
std::string JournalStaysText(const std::string& strJournal, eFilesUse nUse) {
  if (HasAttribute(strJournal, FILE_ATTRIBUTE_DIRECTORY)) return FolderBarsSaveText(strJournal, nUse);
  std::string strText;
  if (HasAttribute(strJournal, FILE_ATTRIBUTE_READONLY))
    FormatStr(strText, "%s を削除できません！\n読み取り専用の属性を外してから、%s", strJournal.c_str(), TRY_AGAIN[nUse]);
  else
    FormatStr(strText, "%s を削除できません！\nほかのプログラムがこのファイルを開いていないかを確かめてから、%s",
              strJournal.c_str(), TRY_AGAIN[nUse]);
  return strText;
}

// What stands where a staged file should be: a file damaged, a folder of that name, or nothing.
std::string StagedFault(const std::string& strStaged, const char* pszFile, const char* pszFolder,
                        const char* pszMissing) {
  const char* pszFormat = pszMissing;
  if (HasAttribute(strStaged, FILE_ATTRIBUTE_DIRECTORY))
    pszFormat = pszFolder;
  else if (GetFileAttributesA(strStaged.c_str()) != INVALID_FILE_ATTRIBUTES)
    pszFormat = pszFile;
  std::string strText;
  FormatStr(strText, pszFormat, strStaged.c_str());
  return strText;
}

// How a box begins when a save cut short can be neither completed nor undone.
std::string NeitherSetText(eFilesUse nUse) {
  return nUse == FOR_TEST_PLAY ? NOT_WHOLE_FOR_TEST_PLAY
                               : "途中で止まっているデータベースの保存を、終えることも取り消すこともできません！\n";
}

// What gives a whole set when the files cannot be made one here: the set the files on disk still
// hold where they hold one, else the ten from a backup; either way the journal and what the save
// left beside the files go, so that the next look takes the files as they are. (Without a
// journal, kept files that the targets do not match would look like one taken away after moves.)
std::string WholeSetText(eFilesUse nUse) {
  const char* pszJournal = cEdDatabase::s_pszJournal;
  const char* pszFormat =
      "データベースの10個のファイルをバックアップから元に戻し、%s と、名前が .~new や .~old で終わる同じフォルダの"
      "ファイルを削除してから、%s";
  switch (AdviseWholeSet(pszJournal, cEdDatabase::s_apszFiles, cEdDatabase::LIST_COUNT, &ReadsAsList)) {
    case ADVICE_AS_THEY_ARE:
      pszFormat = "データベースの10個のファイルは今のままで揃っているので、%s と、名前が .~new や .~old で終わる同じフォルダの"
                  "ファイルを削除してから、%s";
      break;
    case ADVICE_STAGED:
      pszFormat = "%s を削除し、同じフォルダの名前が .~new で終わるファイルを、それぞれ名前の .~new を取って元のファイルと"
                  "置き換え（保存したデータベースになります）、名前が .~old で終わるファイルも削除してから、%s";
      break;
    case ADVICE_KEPT:
      pszFormat = "%s を削除し、同じフォルダの名前が .~old で終わるファイルを、それぞれ名前の .~old を取って元のファイルと"
                  "置き換え（保存の前のデータベースに戻ります）、名前が .~new で終わるファイルも削除してから、%s";
      break;
    default:
      break;
  }
  std::string strText;
  FormatStr(strText, pszFormat, pszJournal, TRY_AGAIN[nUse]);
  return strText;
}

// A pending save with a staged file that does not hold its new bytes, whose moves done cannot be
// undone either: a target replaced already has no kept file holding its old bytes.
std::string CannotUndoText(const std::vector<std::string>& vFiles, eFilesUse nUse) {
  const std::string strStaged = FirstOf(vFiles);
  const std::string strTarget = vFiles.size() > 1 ? vFiles[1] : std::string();
  std::string strText = NeitherSetText(nUse);
  strText += StagedFault(strStaged, "%s が壊れていて、", "%s という名前のフォルダがあり、", "%s がなく、");
  std::string str;
  const std::string strKept = KeptPathOf(strTarget.c_str());
  if (HasAttribute(strKept, FILE_ATTRIBUTE_DIRECTORY))
    FormatStr(str, "%s の保存の前のファイルも残っていません（%s という名前のフォルダがあります）。\n", strTarget.c_str(),
              strKept.c_str());
  else if (GetFileAttributesA(strKept.c_str()) != INVALID_FILE_ATTRIBUTES)
    FormatStr(str, "%s の保存の前のファイルも壊れています。\n", strTarget.c_str());
  else
    FormatStr(str, "%s の保存の前のファイルも残っていません。\n", strTarget.c_str());
  return strText + str + WholeSetText(nUse);
}

// A file that another program holds open without letting it be read.
std::string HeldText(const char* pszPath, eFilesUse nUse) {
  std::string strText;
  FormatStr(strText, "%s をほかのプログラムが開いているため、読み込めません。そのプログラムを閉じてから、%s", pszPath,
            TRY_AGAIN[nUse]);
  return strText;
}

// A pending save whose files cannot be told as the old set or the new one: nothing was touched.
std::string CannotTellText(const cSetOutcome& o, eFilesUse nUse) {
  const std::string strFile = FirstOf(o.vFiles);
  const char* psz = strFile.c_str();
  std::string str;
  switch (o.nDoubt) {
    case DOUBT_UNREADABLE:
      // Nothing is wrong with the files: once the other program lets go, the save is finished.
      return NeitherSetText(nUse) + HeldText(psz, nUse);
    case DOUBT_JOURNAL_FOLDER:
      FormatStr(str,
                "%s という名前のフォルダがあります。このフォルダを別の場所へ移して、そこにあったファイル %s を元に戻してから、%s\n"
                "そのファイルがない場合は、",
                psz, psz, TRY_AGAIN[nUse]);
      break;
    case DOUBT_JOURNAL_OLDER:
      FormatStr(str,
                "%s は以前のバージョンのエディタが書いたもので、どのファイルを置き換えたかが分かりません。\n"
                "そのバージョンのエディタでプロジェクトを一度開いて保存を終えるか、",
                psz);
      break;
    case DOUBT_JOURNAL_DAMAGED:
      FormatStr(str, "%s が壊れています。\n", psz);
      break;
    case DOUBT_JOURNAL_GONE:
      FormatStr(str, "%s がありません。保存の前のファイルと違うファイルがあるため、どちらのデータベースか分かりません。\n", psz);
      break;
    case DOUBT_OTHER_SAVE:
      // The journal may be an earlier one put back over that of the save cut short: neither is
      // finished on its word.
      FormatStr(str, "%s は、%s に書かれた保存のファイルではありません（ほかの保存のファイルです）。\n", psz,
                cEdDatabase::s_pszJournal);
      break;
    default:
      // Every list that holds neither set's bytes is named: the advice below may replace it.
      for (const std::string& strTarget : o.vFiles)
        FormatAppend(str,
                     GetFileAttributesA(strTarget.c_str()) == INVALID_FILE_ATTRIBUTES
                         ? "%s がありません。\n"
                         : "%s が、保存の前のファイルとも保存したファイルとも違います。\n",
                     strTarget.c_str());
      break;
  }
  return NeitherSetText(nUse) + str + WholeSetText(nUse);
}

// A pending save given up for a staged file that did not hold its new bytes (or was gone): the
// old set is back.
std::string UndoneText(const std::string& strStaged, bool bGone, eFilesUse nUse) {
  const char* pszNow = nUse == FOR_TEST_PLAY ? "その保存の前のデータベースでテストプレイします。"
                                             : "その保存の前のデータベースを読み込みます。";
  std::string strText;
  if (HasAttribute(strStaged, FILE_ATTRIBUTE_DIRECTORY))
    FormatStr(strText,
              "%s という名前のフォルダがあります。\n途中で止まっていたデータベースの保存を取り消し、%s\n"
              "データベースを保存するには、このフォルダを別の場所へ移すか削除して下さい。",
              strStaged.c_str(), pszNow);
  else
    FormatStr(strText,
              bGone ? "%s がありません。\n途中で止まっていたデータベースの保存を取り消し、%s"
                  : "%s が壊れています。\n途中で止まっていたデータベースの保存を取り消し、%s",
              strStaged.c_str(), pszNow);
  return strText;
}

// A file that recovery must not destroy and could not set aside.
std::string NotSetAsideText(const std::vector<std::string>& vFiles, eFilesUse nUse) {
  const std::string strFile = FirstOf(vFiles);
  const std::string strFolder = vFiles.size() > 1 ? vFiles[1] : std::string();
  std::string strText = nUse == FOR_TEST_PLAY ? NOT_WHOLE_FOR_TEST_PLAY
                                               : "途中で止まっているデータベースの保存を終えられません！\n";
  if (IsFile(strFolder))
    FormatAppend(strText, "%s を残すフォルダ %s を作れません（同じ名前のファイルがあります）。そのファイルを別の場所へ移してから、%s",
                 strFile.c_str(), strFolder.c_str(), TRY_AGAIN[nUse]);
  else
    FormatAppend(strText, "%s を %s へ移せません。ほかのプログラムが開いていないかを確かめてから、%s", strFile.c_str(),
                 strFolder.c_str(), TRY_AGAIN[nUse]);
  return strText;
}

// Lists that could not be read and got the new files of a save cut short: vFiles holds each list,
// then where its own bytes are now.
std::string DamagedReplacedText(const std::vector<std::string>& vFiles) {
  std::string strText = "途中で止まっていたデータベースの保存を終えました。\n";
  for (size_t i = 0; i + 1 < vFiles.size(); i += 2)
    FormatAppend(strText, "%s%s が壊れていたため、その保存の新しいファイルを置きました。壊れていたファイルは %s に残しました。",
                 i ? "\n" : "", vFiles[i].c_str(), vFiles[i + 1].c_str());
  return strText;
}

// Completes or undoes a save cut short before the files are read; 1 when they are a whole set.
// pvSetAside (when given): where the files it took off their names went.
int MakeFilesWhole(eFilesUse nUse, std::vector<std::string>* pvSetAside = nullptr) {
  const cSetOutcome o = RecoverDatabaseFiles();
  if (pvSetAside) *pvSetAside = o.vSetAside;
  switch (o.n) {
    case SET_DAMAGED_REPLACED:
      MsgBoxActive(DamagedReplacedText(o.vFiles).c_str(), "警告", MB_OK | MB_ICONWARNING);
      return 1;
    case SET_UNDONE:
      MsgBoxActive(UndoneText(FirstOf(o.vFiles), o.bStagedGone, nUse).c_str(), "警告", MB_OK | MB_ICONWARNING);
      return 1;
    case SET_CANNOT_FINISH:
      ErrorBoxText(CannotFinishText(FirstOf(o.vFiles), nUse).c_str());
      return 0;
    case SET_CANNOT_UNDO:
      ErrorBoxText(CannotUndoText(o.vFiles, nUse).c_str());
      return 0;
    case SET_CANNOT_TELL:
      ErrorBoxText(CannotTellText(o, nUse).c_str());
      return 0;
    case SET_NOT_SET_ASIDE:
      ErrorBoxText(NotSetAsideText(o.vFiles, nUse).c_str());
      return 0;
    case SET_JOURNAL_STAYS:
      // The files are a whole set; only the next save of them is barred, which a game started on
      // them does not need.
      if (nUse == FOR_TEST_PLAY) return 1;
      ErrorBoxText(JournalStaysText(FirstOf(o.vFiles), nUse).c_str());
      return 0;
    default:
      return 1;
  }
}

// Why a file cannot be removed or replaced, as far as can be told.
enum eBlock { BLOCK_NONE, BLOCK_FOLDER, BLOCK_READ_ONLY, BLOCK_HELD };

eBlock BlockAt(const std::string& strPath) {
  const DWORD nAttr = GetFileAttributesA(strPath.c_str());
  if (nAttr == INVALID_FILE_ATTRIBUTES) return BLOCK_NONE;
  if (nAttr & FILE_ATTRIBUTE_DIRECTORY) return BLOCK_FOLDER;
  if (nAttr & FILE_ATTRIBUTE_READONLY) return BLOCK_READ_ONLY;
  // Asking to delete it, letting others do anything, fails only against a program that holds it
  // without letting it go.
  const HANDLE h = CreateFileA(strPath.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return BLOCK_NONE;
  }
  const DWORD nError = GetLastError();
  return nError == ERROR_SHARING_VIOLATION || nError == ERROR_LOCK_VIOLATION ? BLOCK_HELD : BLOCK_NONE;
}

// Something a save left beside a list that recovery could not remove: no save can begin while it
// is there.
std::string InTheWayText(const std::string& strPath, eFilesUse nUse) {
  const char* pszFormat = "%s を削除できないため、データベースを保存できません！\nこのファイルを削除してから、%s";
  switch (BlockAt(strPath)) {
    case BLOCK_FOLDER:
      return FolderBarsSaveText(strPath, nUse);
    case BLOCK_READ_ONLY:
      pszFormat = "%s が読み取り専用になっているため、データベースを保存できません！\n読み取り専用の属性を外すか、"
                  "このファイルを削除してから、%s";
      break;
    case BLOCK_HELD:
      pszFormat = "%s をほかのプログラムが開いているため、データベースを保存できません！\nそのプログラムを閉じてから、%s";
      break;
    default:
      break;
  }
  std::string strText;
  FormatStr(strText, pszFormat, strPath.c_str(), TRY_AGAIN[nUse]);
  return strText;
}

// Why a list file could not be written or replaced, as a line of the save's error box; empty when
// it cannot be told.
std::string NotReplacedText(const std::string& strPath) {
  const char* pszFormat = nullptr;
  switch (BlockAt(strPath)) {
    case BLOCK_FOLDER:
      pszFormat = "%s という名前のフォルダがあります。このフォルダを別の場所へ移すか削除してから、%s\n";
      break;
    case BLOCK_READ_ONLY:
      pszFormat = "%s が読み取り専用になっています。読み取り専用の属性を外してから、%s\n";
      break;
    case BLOCK_HELD:
      pszFormat = "%s をほかのプログラムが開いています。そのプログラムを閉じてから、%s\n";
      break;
    default:
      return std::string();
  }
  std::string strText;
  FormatStr(strText, pszFormat, strPath.c_str(), TRY_AGAIN[FOR_SAVE]);
  return strText;
}

bool HeldByAnotherProgram(const char* pszPath) {
  const HANDLE h = CreateFileA(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_LOCK_VIOLATION;
  CloseHandle(h);
  return false;
}

// The copies in the set-aside folder that were the kept (bKept) or staged files of a list, whole,
// oldest first: the list's own name with the mark, then with 2, 3 ... after it.
std::vector<std::string> SetAsideCopiesOf(int nList, bool bKept) {
  const std::string strList = cEdDatabase::s_apszFiles[nList];
  const std::string strBase = SetAsideFolderOf(strList.c_str()) + "\\" +
                              (bKept ? KeptPathOf(strList.c_str()) : StagedPathOf(strList.c_str())).substr(strList.rfind('\\') + 1);
  std::vector<std::string> v;
  for (int n = 1; n <= 99; ++n) {
    const std::string strCopy = n == 1 ? strBase : strBase + std::to_string(n);
    if (IsFile(strCopy) && ReadsAsList(nList, strCopy.c_str())) v.push_back(strCopy);
  }
  return v;
}

// Which copy set aside, put in a list's place, makes the lists a whole set. A staged file set aside
// beside another list that holds other bytes was never moved in: the save had not reached its
// moves there, so the lists are the set from before it, and the list's kept bytes belong with them.
// Otherwise the save had moved the others in, or changed that list alone: its staged bytes do.
// The latest copy of each is taken. Empty when there is none.
std::string CopyToPutBack(int nList) {
  bool bOthersNotMoved = false;
  for (int i = 0; i < cEdDatabase::LIST_COUNT && !bOthersNotMoved; ++i)
    for (const std::string& strCopy : i == nList ? std::vector<std::string>() : SetAsideCopiesOf(i, false))
      if (!FilesHoldTheSameBytes(strCopy, cEdDatabase::s_apszFiles[i])) bOthersNotMoved = true;
  const std::vector<std::string> vKept = SetAsideCopiesOf(nList, true);
  const std::vector<std::string> vStaged = SetAsideCopiesOf(nList, false);
  const std::vector<std::string>& vFirst = bOthersNotMoved ? vKept : vStaged;
  const std::vector<std::string>& vThen = bOthersNotMoved ? vStaged : vKept;
  if (!vFirst.empty()) return vFirst.back();
  return vThen.empty() ? std::string() : vThen.back();
}

// A list file that could not be read. One held by another program is named as such: the usual
// advice, to copy the factory's file in its place, would mix that file into the set. Where a
// recovery set files of a save aside (at this start, or at one before it), the box says where they
// are and which to copy back: one of them may hold the only whole bytes of that list.
void ReportListLoadError(int nList, const std::vector<std::string>& vSetAside) {
  const char* pszPath = cEdDatabase::s_apszFiles[nList];
  if (HeldByAnotherProgram(pszPath)) {
    ErrorBoxText(HeldText(pszPath, FOR_LOAD).c_str());
    return;
  }
  const std::string strCopy = CopyToPutBack(nList);
  if (vSetAside.empty() && strCopy.empty()) {
    ReportLoadError(pszPath);
    return;
  }
  std::vector<std::string> vShown = vSetAside;
  if (vShown.empty()) {
    vShown = SetAsideCopiesOf(nList, true);
    for (const std::string& str : SetAsideCopiesOf(nList, false)) vShown.push_back(str);
  }
  std::string strText;
  FormatStr(strText,
            "%s の読み込みに失敗しました！\n途中で止まっていたデータベースの保存のファイルを、次の場所に移してあります"
            "（名前が .~old で終わるものは保存の前のファイル、.~new で終わるものは保存したファイルです）。",
            pszPath);
  for (const std::string& str : vShown) strText += "\n" + str;
  if (!strCopy.empty())
    FormatAppend(strText, "\n%s を %s にコピーしてから、%s", strCopy.c_str(), pszPath, TRY_AGAIN[FOR_LOAD]);
  ErrorBoxText(strText.c_str());
}

}  // namespace

int cEdDatabase::LoadAll() {
  std::vector<std::string> vSetAside;
  if (!MakeFilesWhole(FOR_LOAD, &vSetAside)) return 0;
  int bOk = ForEachList(*this, [&vSetAside](auto& v, int i) {
    if (LoadFromFile(v, s_apszFiles[i])) return 1;
    ReportListLoadError(i, vSetAside);
    return 0;
  });
  if (!bOk) return 0;
  ClearNoneKinds();
  return 1;
}

int cEdDatabase::MakeWholeForTestPlay() { return MakeFilesWhole(FOR_TEST_PLAY); }

int cEdDatabase::SaveAll(std::vector<std::string>* pvFailed, eSetOutcome* pnOutcome, eSetDoubt* pnDoubt) {
  ClearNoneKinds();
  cSetOutcome result;
  auto Result = [&]() {
    if (pvFailed) pvFailed->swap(result.vFiles);
    if (pnOutcome) *pnOutcome = result.n;
    if (pnDoubt) *pnDoubt = result.nDoubt;
    return result.n == SET_WHOLE ? 1 : 0;
  };
  // A set whose replacing was cut short is completed (or undone) before new staged files could
  // mix with it; when it can be neither, nothing of this save is begun.
  result = RecoverDatabaseFiles();
  if (result.n != SET_WHOLE && result.n != SET_UNDONE && result.n != SET_DAMAGED_REPLACED) return Result();
  result = cSetOutcome();
  // What recovery could not remove where a staged file goes or an old file is kept (a folder, a
  // read-only file, one another program holds) would stop the set half-made; it is named before
  // anything is written.
  const std::string strInTheWay = SetFileInTheWay(s_apszFiles, LIST_COUNT);
  if (!strInTheWay.empty()) {
    result.n = SET_IN_THE_WAY;
    result.vFiles.push_back(strInTheWay);
    return Result();
  }
  // The files refer to one another (anime sets to animations, characters' pictures to their
  // exceptions ...): all are written whole beside their targets before any replaces its old
  // file, so that a failure leaves the old set on disk rather than a mix of old and new.
  std::vector<std::string>& vFailed = result.vFiles;
  std::array<std::string, LIST_COUNT> aStaged;
  for (int i = 0; i < LIST_COUNT; ++i) aStaged[i] = StagedPathOf(s_apszFiles[i]);
  std::array<cDataWriter, LIST_COUNT> aOut;
  ForEachList(*this, [&aOut, &aStaged, &vFailed](auto& v, int i) {
    if (!SaveToTempFile(v, aStaged[i].c_str(), aOut[i])) vFailed.push_back(s_apszFiles[i]);
    return 1;  // every file is tried, so that the message names all that fail
  });
  if (vFailed.empty())
    for (int i = 0; i < LIST_COUNT; ++i)
      if (!TargetReplaceable(s_apszFiles[i])) vFailed.push_back(s_apszFiles[i]);
  if (!vFailed.empty()) {
    result.n = SET_NOT_STARTED;
    return Result();
  }
  // The journal names what every old and new file holds before the first staged file is there,
  // so that recovery goes by what the files hold, never by which of them lie about.
  if (!TakeFileSetStep()) {
    result.n = SET_NOT_STARTED;
    return Result();
  }
  std::array<const char*, LIST_COUNT> apszNew;
  for (int i = 0; i < LIST_COUNT; ++i) apszNew[i] = aOut[i].TempPath().c_str();
  result = BeginFileSet(s_pszJournal, s_apszFiles, apszNew.data(), LIST_COUNT);
  if (result.n != SET_WHOLE) return Result();
  for (int i = 0; i < LIST_COUNT; ++i) {
    if (!TakeFileSetStep()) {
      result.n = SET_NOT_STARTED;
      return Result();
    }
    if (!CommitTempFile(aOut[i])) vFailed.push_back(s_apszFiles[i]);
  }
  if (!vFailed.empty()) {
    AbandonFileSet(s_pszJournal, s_apszFiles, LIST_COUNT);
    result.n = SET_NOT_STARTED;
    return Result();
  }
  // The moves onto the targets go through the journal: a process that dies among them leaves the
  // set for the next start to complete.
  result = ReplaceFileSet(s_pszJournal, s_apszFiles, LIST_COUNT);
  return Result();
}

int cEdDatabase::SaveAllOrReport() {
  std::vector<std::string> vFailed;
  eSetOutcome n = SET_WHOLE;
  eSetDoubt nDoubt = DOUBT_NONE;
  if (SaveAll(&vFailed, &n, &nDoubt)) return 1;
  std::string strText;
  if (n == SET_CANNOT_FINISH) {
    strText = CannotFinishText(FirstOf(vFailed), FOR_SAVE);
  } else if (n == SET_CANNOT_UNDO) {
    strText = CannotUndoText(vFailed, FOR_SAVE);
  } else if (n == SET_CANNOT_TELL) {
    strText = CannotTellText(cSetOutcome{n, vFailed, nDoubt}, FOR_SAVE);
  } else if (n == SET_JOURNAL_STAYS) {
    strText = JournalStaysText(FirstOf(vFailed), FOR_SAVE);
  } else if (n == SET_IN_THE_WAY) {
    strText = InTheWayText(FirstOf(vFailed), FOR_SAVE);
  } else if (n == SET_NOT_SET_ASIDE) {
    strText = NotSetAsideText(vFailed, FOR_SAVE);
  } else {
    // One box names every file that could not be written (or the journal), why where that can be
    // told (a move that failed half-way is tried again anyway), and says what became of the set: normally none of the ten was replaced; after a move
    // that failed half-way, the rest follows before the files are next used.
    std::string strFiles;
    std::string strWhy;
    for (const std::string& s : vFailed) {
      strFiles += (strFiles.empty() ? "" : "\n") + s;
      if (n == SET_NOT_STARTED) strWhy += NotReplacedText(s);
    }
    FormatStr(strText, "%s の保存に失敗しました！\n%s%s", strFiles.c_str(), strWhy.c_str(),
              n == SET_PENDING ? "残りのファイルは、次にデータベースを保存するか読み込むとき、またはテストプレイの前に置き換えます。"
                               : "データベースの10個のファイルは、どれも置き換えていません（元のままです）。");
  }
  ErrorBoxText(strText.c_str());
  return 0;
}

void cEdDatabase::ClearNoneKinds() {
  if (m_vCharaEffect.empty()) FillDefault(m_vCharaEffect, 2);
  if (m_vScrEffect.empty()) FillDefault(m_vScrEffect, 2);
  m_vCharaEffect[0].m_nKind = 0;
  m_vScrEffect[0].m_nKind = 0;
}
