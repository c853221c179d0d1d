#include "model/SaveMarks.h"

#include <string>
#include <vector>

#include "app/MsgBox.h"
#include "app/TextFormat.h"
#include "model/DataFile.h"
#include "model/DataRecord.h"
#include "model/Database.h"
#include "model/EditConfig.h"
#include "model/Globals.h"
#include "model/PrjOption.h"
#include "model/ProjectLoad.h"
#include "model/SystemData.h"

namespace {

bool s_abFailed[KEPT_FILE_COUNT] = {};
// Answered No at the question: not written again in this run (the windows that close after the
// question would otherwise each try, and each fail with a box of its own).
bool s_abGivenUp[KEPT_FILE_COUNT] = {};

// Answered No at the question of a closing that has not gone through yet.
bool s_abNoThisClosing[KEPT_FILE_COUNT] = {};
// The saves noted while held, and how many holds are open.
bool s_abNoted[KEPT_FILE_COUNT] = {};
int s_nHolds = 0;

bool Valid(eKeptFile n) { return n >= 0 && n < KEPT_FILE_COUNT; }

// What the question at closing calls each object.
const char* const KEPT_NAMES[KEPT_FILE_COUNT] = {"データベース", "システムの設定", "プロジェクトオプション",
                                                 "エディターの設定", "変数名"};

int Write(eKeptFile n) {
  switch (n) {
    case KEPT_DATABASE:
      return Database.SaveAllOrReport();
    case KEPT_SYSTEM:
      return SaveOrReport(SystemData, SYSTEM_FILE);
    case KEPT_PRJ_OPTION:
      return SaveOrReport(PrjOption, PRJ_OPTION_FILE);
    case KEPT_EDIT_CONFIG:
      return SaveOrReport(EditConfig, EDIT_CONFIG_FILE);
    case KEPT_VAR_NAMES:
      return CheckSaved(SaveToFile(GValInfo, GVALINFO_FILE), GVALINFO_FILE);
    default:
      return 0;
  }
}

}  // namespace

int SaveKept(eKeptFile n) {
  if (!Valid(n) || s_abGivenUp[n]) return 0;
  if (s_nHolds > 0) {
    s_abNoted[n] = true;
    return 1;
  }
  const int bSaved = Write(n) ? 1 : 0;
  s_abFailed[n] = !bSaved;
  return bSaved;
}

int CommitKept(eKeptFile n) {
  if (!Valid(n)) return 0;
  s_abGivenUp[n] = false;
  return SaveKept(n);
}

void HoldKeptSaves() { ++s_nHolds; }

void ReleaseKeptSaves() {
  if (s_nHolds > 0 && --s_nHolds > 0) return;
  for (int i = 0; i < KEPT_FILE_COUNT; ++i) {
    if (!s_abNoted[i]) continue;
    s_abNoted[i] = false;
    SaveKept(static_cast<eKeptFile>(i));
  }
}

void SaveVarNames() { SaveKept(KEPT_VAR_NAMES); }

bool HasFailedSave(eKeptFile n) { return Valid(n) && s_abFailed[n]; }

bool SaveGivenUp(eKeptFile n) { return Valid(n) && s_abGivenUp[n]; }

void GiveUpKeptSaves() {
  for (bool& b : s_abGivenUp) b = true;
  for (bool& b : s_abFailed) b = false;
  for (bool& b : s_abNoted) b = false;
}

void ForgetFailedSaves() {
  for (bool& b : s_abFailed) b = false;
  for (bool& b : s_abGivenUp) b = false;
  for (bool& b : s_abNoThisClosing) b = false;
  for (bool& b : s_abNoted) b = false;
  s_nHolds = 0;
}

int AskSaveFailed(HWND hOwner) {
  for (bool& b : s_abNoThisClosing) b = false;
  for (int i = 0; i < KEPT_FILE_COUNT; ++i) {
    const eKeptFile n = static_cast<eKeptFile>(i);
    if (!s_abFailed[n]) continue;
    std::string strText;
    FormatStr(strText, "%sが保存されていません。\n保存しますか？", KEPT_NAMES[n]);
    const int nAnswer = MsgBox(hOwner, strText.c_str(), "保存確認", MB_YESNOCANCEL);
    if (nAnswer == IDCANCEL || (nAnswer == IDYES && !SaveKept(n))) {
      TakeBackClosingNos();
      return 0;
    }
    if (nAnswer == IDNO) {
      s_abFailed[n] = false;
      s_abGivenUp[n] = true;
      s_abNoThisClosing[n] = true;
    }
  }
  return 1;
}

void TakeBackClosingNos() {
  for (int i = 0; i < KEPT_FILE_COUNT; ++i) {
    if (!s_abNoThisClosing[i]) continue;
    s_abNoThisClosing[i] = false;
    s_abGivenUp[i] = false;
    s_abFailed[i] = true;
  }
}
