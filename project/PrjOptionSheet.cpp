/*
 * Runs the project option sheet: a general page and a page of inheritance defaults, both bound
 * straight to the fields of PrjOption. The controls are filled from PrjOption when a page opens
 * and copied back in Save, which one chosen page triggers when the sheet sends PSN_APPLY. While
 * the sheet is up the other windows are disabled and hidden, and the general page's WM_DESTROY
 * brings them back or calls the hook set in their place. The general page also opens the sheets
 * that edit the default block, character and item, handing over the record through StageEditState.
 */
#include "project/PrjOptionSheet.h"

#include <commctrl.h>
#include <prsht.h>

#include <new>

#include "app/MsgBox.h"
#include "app/Paths.h"
#include "app/WindowList.h"
#include "model/DataRecord.h"
#include "model/Inherit.h"
#include "model/PaletteOptionTables.h"
#include "model/PrjOption.h"
#include "model/SaveMarks.h"
#include "model/StageEditState.h"
#include "palette/DataSheets.h"
#include "resources/ProjectSheetIds.h"

// The order is the binding: the inheritance page walks this table with one running index, by kind,
// then situation, then flag. The build checks only the number of ids, so two swapped ids would
// compile and tie each box to the other's flag.
constexpr int32_t PrjInheritCheckIds[cPrjOptionInheritPage::CHECK_COUNT + 1] = {
    // block, "ステージ", "コモン→配置", "ステージ→配置"
    1257, 1258, 1259, 1260, 1261, 1262, 1263, 1264, 1265, 11301, 1366,
    1307, 1308, 1309, 1310, 1311, 1312, 1313, 1314, 1315, 1328, 1367,
    1188, 1189, 1190, 1191, 1192, 1193, 1194, 1195, 1196, 11300, 1365,
    // character
    1268, 1269, 1270, 1271, 1272, 1273, 1274, 1275, 1276, 1277, 1278, 1279,
    1280, 1281, 1282, 1283, 1284, 1285, 1286, 1287, 1288, 1289, 1290, 1291,
    1292, 1293, 1294, 1295, 1296, 1297, 1298, 1299, 1301, 1303, 1369, 1371,
    1375,
    1330, 1331, 1332, 1333, 1334, 1335, 1336, 1337, 1338, 1339, 1340, 1341,
    1342, 1343, 1344, 1345, 1346, 1347, 1348, 1349, 1316, 1317, 1318, 1319,
    1320, 1321, 1322, 1323, 1324, 1325, 1326, 1327, 1329, 1370, 1373, 1374,
    1376,
    1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208,
    1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1218, 1219, 1220,
    1221, 1222, 1223, 1224, 1225, 1226, 1227, 1228, 1300, 1302, 1368, 1372,
    1377,
    // item
    1229, 1243, 1244, 1245, 1246, 1247, 1248, 1249, 1250, 1251, 1252, 1253, 1363,
    1350, 1351, 1352, 1353, 1354, 1355, 1356, 1357, 1358, 1359, 1360, 1361, 1364,
    1242, 1231, 1232, 1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241, 1362,
    -1};

// Ordered by situation first and kind second, unlike the check boxes. The index is 3 * situation +
// kind, so situation 1 with kind 2 (item) is entry 5, IDC_INH_ITEM_COMMON_PLACE.
const int32_t PrjInheritComboIds[9] = {
    IDC_INH_BLOCK_STAGE,        IDC_INH_CHARA_STAGE,        IDC_INH_ITEM_STAGE,
    IDC_INH_BLOCK_COMMON_PLACE, IDC_INH_CHARA_COMMON_PLACE, IDC_INH_ITEM_COMMON_PLACE,
    IDC_INH_BLOCK_STAGE_PLACE,  IDC_INH_CHARA_STAGE_PLACE,  IDC_INH_ITEM_STAGE_PLACE,
};

namespace {

// Counts the ids before the closing -1 by calling itself once per id, which lets the compiler
// evaluate it. Without the -1 it would read past the table, and the build would stop.
constexpr int CountIds(const int32_t* p) { return *p == -1 ? 0 : 1 + CountIds(p + 1); }
// The table is fixed: a wrong count is a fault of this file, caught when it is built.
static_assert(CountIds(PrjInheritCheckIds) == cPrjOptionInheritPage::CHECK_COUNT,
              "one inheritance check box per flag");

// Flags per kind: block, character, item.
const int ROWS[3] = {cEdBlock::INHERIT_GROUPS, cEdChara::INHERIT_GROUPS, cEdItem::INHERIT_GROUPS};
// The factor 3 stands for the three situations, each of which has a full set of flags for every
// kind.
static_assert(3 * (cEdBlock::INHERIT_GROUPS + cEdChara::INHERIT_GROUPS + cEdItem::INHERIT_GROUPS) ==
                  cPrjOptionInheritPage::CHECK_COUNT,
              "the check boxes cover every flag");

// "ステージ→配置" shows "継承しない" and "ステージパレット", which stand for 0 and 2.
const int32_t STAGE_PLACE_CONV[2] = {SRC_NONE, SRC_STAGE};

// Null means the default, ShowAndEnableAll. A function set here runs instead of it, not in
// addition.
PrjOptionClosedFn s_pfnClosed = nullptr;

void ShowAndEnableAll() {
  WindowList.ShowAll(1);
  WindowList.EnableAll(1);
}

// PSM_CHANGED tells the property sheet that this page has unsaved changes, which enables its Apply
// button. The page's parent window stands in when no sheet handle has been recorded.
void TellSheetChanged(cDialog* lpPage) {
  HWND hSheet = lpPage->m_hSheetWnd ? lpPage->m_hSheetWnd : GetParent(lpPage->m_hWnd);
  if (hSheet) SendMessageA(hSheet, PSM_CHANGED, reinterpret_cast<WPARAM>(lpPage->m_hWnd), 0);
}

void HideView(cDialog* lpDlg) {
  if (lpDlg->m_ViewCtrl.m_hWnd) ShowWindow(lpDlg->m_ViewCtrl.m_hWnd, SW_HIDE);
}

// The pages' message handling after the base: OK or Apply commits through the page's sheet; a
// message the base did not take answers 0.
LRESULT PageMessage(cDialog* lpPage, LRESULT nDefault, UINT uMsg, LPARAM lParam) {
  // PSN_APPLY is a negative number while the code field is unsigned, hence the cast for the
  // comparison.
  if (uMsg == WM_NOTIFY && lParam && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(PSN_APPLY)) {
    cPrjOptionSheet* lpSheet = static_cast<cPrjOptionSheet*>(lpPage->m_lpSheet);
    // The sheet sends PSN_APPLY to each page that has been created. CommitsFor accepts one of
    // them, so a single OK or Apply saves once.
    if (lpSheet && lpSheet->CommitsFor(lpPage)) lpSheet->Save();
  }
  if (!nDefault) return 0;
  lpPage->Draw();
  return 1;
}

}  // namespace

// ---- conversion-table combo ----

void cConvComboCtrl::DataToCtrl() {
  if (!Table()) {
    cComboCtrl<int32_t>::DataToCtrl();
    return;
  }
  if (!m_pData) return;
  // A value missing from the table leaves -1, which clears the combo's selection. With the table
  // {0, 2}, a stored 2 selects row 1, while a stored 1 selects nothing.
  int32_t nPos = -1;
  for (int32_t i = 0; i < ItemCount(); ++i)
    if (Table()[i] == *m_pData) {
      nPos = i;
      break;
    }
  SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nPos), 0);
}

void cConvComboCtrl::CtrlToData() {
  if (!Table()) {
    cComboCtrl<int32_t>::CtrlToData();
    return;
  }
  int32_t nValue = GetConvData();
  // Without a selection GetConvData gives -1 and the data stays as it was, so a stored value the
  // table cannot show survives a save. Table values must therefore not be negative.
  if (m_pData && nValue >= 0) *m_pData = nValue;
}

// Turns the selected row into the value it stands for, or -1 when no row is selected. Without a
// table the base combo's own data is the answer.
int32_t cConvComboCtrl::GetConvData() const {
  int32_t nPos = static_cast<int32_t>(SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0));
  if (!Table()) return GetCurData();
  return nPos >= 0 && nPos < ItemCount() ? Table()[nPos] : -1;
}

// ---- "全般" ----

cPrjOptionGeneralPage::cPrjOptionGeneralPage(uint16_t wTemplateId, cWindow* lpOwner, int32_t nKind,
                                             cWindowList* lpWindowList)
    : cDialogClass<cPrjOptionGeneralPage>(wTemplateId, lpOwner, nKind, lpWindowList) {
  // The controls point at the live PrjOption, with no working copy between. The options change
  // when CtrlsToData runs, not while the user types.
  m_Ctrls.Path(IDC_PRJ_GAME_PATH, &PrjOption.m_strGamePath);
  m_Ctrls.Check(IDC_PRJ_AUTO_GAME, &PrjOption.m_bAutoGamePath);
  m_Ctrls.Combo(IDC_PRJ_OLD_STAGE, &PrjOption.m_nOldVerStage, OldVerStageNames);
  for (uint32_t nId : {IDC_PRJ_DEF_BLOCK, IDC_PRJ_DEF_CHARA, IDC_PRJ_DEF_ITEM, IDC_PRJ_GAME_BROWSE}) m_Ctrls.Button(nId);
}

cPrjOptionGeneralPage::~cPrjOptionGeneralPage() {
  // The record sheets were given this page and the address of their slot in it, so they are
  // deleted while both still exist.
  for (cPropSheet*& lpSheet : m_lpDataSheet) SafeDelete(lpSheet);
  Dispose();
}

void cPrjOptionGeneralPage::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  HideView(this);
  m_Ctrls.AttachAll(this);
  // The order matters: the controls need their windows before they can be filled, and UpdateEnable
  // reads the check box, which must already show the stored option. m_bInit comes last, so
  // commands raised while filling do not run UpdateEnable from OnCommand.
  DataToCtrls();
  UpdateEnable();
  m_bInit = 1;
}

// The path is typed only when the program is not found automatically.
void cPrjOptionGeneralPage::UpdateEnable() {
  cCheckCtrl<int32_t>* lpAuto = m_Ctrls.Chk(IDC_PRJ_AUTO_GAME);
  if (lpAuto) m_Ctrls.Enable(IDC_PRJ_GAME_PATH, lpAuto->GetCheck() == 0);
}

// False when the chosen path cannot be made relative (another drive): the command then ends at
// once and the edit keeps its text.
bool cPrjOptionGeneralPage::BrowseGameProgram() {
  char szPath[MAX_PATH] = "";
  // Cancelling the dialog returns true: the edit is untouched and the command runs on as usual.
  if (!OpenFileDlg(m_hWnd, szPath, MAX_PATH, ".\\", "ゲームプログラムの選択", "ExeFile ( *.exe )\0*.exe\0\0",
                   "exe", 0, nullptr))
    return true;
  if (!MakeRelativePath(szPath)) return false;
  cEditStrCtrl* lpEdit = m_Ctrls.Edit(IDC_PRJ_GAME_PATH);
  if (lpEdit) lpEdit->SetText(szPath);
  return true;
}

void cPrjOptionGeneralPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (!CheckCommand(wParam)) return;
  cDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDC_PRJ_GAME_BROWSE:
      // A false result returns here, before the enable rule and before the sheet is told of a
      // change.
      if (HIWORD(wParam) == BN_CLICKED && !BrowseGameProgram()) return;
      break;
    case IDC_PRJ_DEF_BLOCK:
    case IDC_PRJ_DEF_CHARA:
    case IDC_PRJ_DEF_ITEM:
      // The subtraction yields the kind, so the three button ids must be consecutive in the order
      // block, character, item: the character button gives 1.
      OpenDefaultRecordSheet(LOWORD(wParam) - IDC_PRJ_DEF_BLOCK, this);
      break;
    default:
      break;
  }
  if (m_bInit && ChangedCtrlId(wParam)) UpdateEnable();
  TellSheetChanged(this);
}

LRESULT cPrjOptionGeneralPage::MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LRESULT nDefault = DefProc(hWnd, uMsg, wParam, lParam);
  // Only this page of the two does this, so closing the sheet brings the windows back once. A hook
  // set by SetPrjOptionClosedFn must see to the windows itself, since ShowAndEnableAll is then not
  // called.
  if (uMsg == WM_DESTROY) (s_pfnClosed ? s_pfnClosed : ShowAndEnableAll)();
  return PageMessage(this, nDefault, uMsg, lParam);
}

// ---- "継承のデフォルト" ----

cPrjOptionInheritPage::cPrjOptionInheritPage(uint16_t wTemplateId, cWindow* lpOwner, int32_t nKind,
                                             cWindowList* lpWindowList)
    : cDialogClass<cPrjOptionInheritPage>(wTemplateId, lpOwner, nKind, lpWindowList) {
  // Runs on across all three loops and is not reset per kind or situation; it must advance exactly
  // once per flag to stay in step with PrjInheritCheckIds.
  int i = 0;
  for (int nKindNo = 0; nKindNo < 3; ++nKindNo)
    for (int nSit = 0; nSit < 3; ++nSit)
      for (int nRow = 0; nRow < ROWS[nKindNo]; ++nRow, ++i)
        m_Ctrls.Check(static_cast<uint32_t>(PrjInheritCheckIds[i]), &PrjOption.DefFlags(nSit, nKindNo)[nRow]);
  // Three situations times three kinds, in the order of PrjInheritComboIds.
  m_vCombo.resize(9);
  for (int nSit = 0; nSit < 3; ++nSit)
    for (int nKindNo = 0; nKindNo < 3; ++nKindNo) {
      int k = 3 * nSit + nKindNo;
      cComboParam<int32_t>& p = m_vCombo[k].m_Param;
      // The stage-to-placement combo offers two sources whose values are not their row numbers, so
      // it needs the conversion table. The other two situations do without one.
      if (nSit == INHERIT_PLACE_STAGE) {
        p.SetTable(static_cast<uint32_t>(PrjInheritComboIds[k]), &PrjOption.m_anDefInheritPal[nSit][nKindNo],
                   InheritSrcNamesStage, 0);
        p.pConv = STAGE_PLACE_CONV;
      } else {
        p.SetTable(static_cast<uint32_t>(PrjInheritComboIds[k]), &PrjOption.m_anDefInheritPal[nSit][nKindNo],
                   InheritSrcNamesCommon, 0);
      }
    }
}

cPrjOptionInheritPage::~cPrjOptionInheritPage() { Dispose(); }

void cPrjOptionInheritPage::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  HideView(this);
  m_Ctrls.AttachAll(this);
  AttachCtrls(m_vCombo);
  DataToCtrls();
  m_bInit = 1;
}

void cPrjOptionInheritPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (!CheckCommand(wParam)) return;
  cDialog::OnCommand(wParam, lParam);
  // No control here depends on another, so a command has nothing to refresh and just marks the
  // sheet changed.
  TellSheetChanged(this);
}

LRESULT cPrjOptionInheritPage::MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LRESULT nDefault = DefProc(hWnd, uMsg, wParam, lParam);
  return PageMessage(this, nDefault, uMsg, lParam);
}

// ---- the sheet ----

cPrjOptionSheet* g_lpPrjOptionSheet = nullptr;

bool cPrjOptionSheet::Create() {
  // The sheet deletes its pages after its window, so that they see their WM_DESTROY.
  m_lpGeneral = Own(new (std::nothrow) cPrjOptionGeneralPage(IDD_PRJ_OPTION_GENERAL, m_lpOwner, cWindow::KIND_PAGE,
                                                             m_lpWindowList));
  m_lpInherit = Own(new (std::nothrow) cPrjOptionInheritPage(IDD_PRJ_OPTION_INHERIT, m_lpOwner, cWindow::KIND_PAGE,
                                                             m_lpWindowList));
  // A sheet with a page missing would commit half the options: it does not open.
  if (!m_lpGeneral || !m_lpInherit) {
    OutOfMemory();
    // Frees whichever page was made. The pointers are cleared after it because CommitsFor and Save
    // test them and would otherwise reach a deleted page.
    DeleteOwnedPages();
    m_lpGeneral = nullptr;
    m_lpInherit = nullptr;
    return false;
  }
  // The order pushed here is the order of the tabs.
  m_vPages.push_back(m_lpGeneral);
  m_vPages.push_back(m_lpInherit);
  Run("プロジェクトオプション");
  // No window after Run means the sheet failed to open. The pages are not freed here: the caller
  // deletes the sheet, and its pages go with it.
  if (!m_hSheet) return false;
  return true;
}

// Picks the first page, general before inheritance, that has a window; a page gets its window when
// its tab is first shown. With both open the general page commits and the inheritance page is
// refused; with one open, that one commits.
bool cPrjOptionSheet::CommitsFor(const cDialog* lpPage) const {
  for (const cDialog* lpMade : {static_cast<const cDialog*>(m_lpGeneral), static_cast<const cDialog*>(m_lpInherit)})
    if (lpMade && lpMade->m_hWnd) return lpMade == lpPage;
  return false;
}

int cPrjOptionSheet::Save() {
  for (int nPass = 0; nPass < 2; ++nPass) {
    if (m_lpGeneral) m_lpGeneral->CtrlsToData();
    if (m_lpInherit) m_lpInherit->CtrlsToData();
  }
  // Comes after both pages have written to PrjOption, so that the commit sees the new values.
  return CommitKept(KEPT_PRJ_OPTION);
}

// ---- entry points ----

void OpenPrjOptionSheet(cWindow* lpOwner) {
  // The windows the sheet takes the place of are hidden once it is up and has the keys.
  WindowList.EnableAll(0);
  // One sheet exists at a time: an earlier one is deleted before its pointer is replaced.
  SafeDelete(g_lpPrjOptionSheet);
  g_lpPrjOptionSheet = new (std::nothrow) cPrjOptionSheet(1, lpOwner, &WindowList, &g_lpPrjOptionSheet);
  if (!g_lpPrjOptionSheet) {
    OutOfMemory();
    ShowAndEnableAll();
    return;
  }
  if (g_lpPrjOptionSheet->Create()) {
    WindowList.HideOthersFor(g_lpPrjOptionSheet->m_hSheet);
    return;
  }
  // Nothing opened: the windows disabled for the sheet come back.
  SafeDelete(g_lpPrjOptionSheet);
  ShowAndEnableAll();
}

// Returns the function set before, so a caller can put it back later; null restores the default.
PrjOptionClosedFn SetPrjOptionClosedFn(PrjOptionClosedFn pfn) {
  PrjOptionClosedFn pfnPrev = s_pfnClosed;
  s_pfnClosed = pfn;
  return pfnPrev;
}

void OpenDefaultRecordSheet(int nKind, cPrjOptionGeneralPage* lpPage) {
  // Any kind outside 0 to 2 is ignored before StageEditState is touched.
  if (!lpPage || nKind < 0 || nKind > 2) return;
  cStageEditState& st = StageEditState;
  // The context and the target are set before the sheet opens, because the open call passes only
  // the page and the slot for the sheet's pointer, not the record to edit.
  st.m_nEditContext = EDIT_DEFAULT;
  if (nKind == 0) {
    st.m_lpBlockTarget = &PrjOption.m_DefBlock;
    OpenBlockDataSheet(lpPage, &lpPage->m_lpDataSheet[0]);
  } else if (nKind == 1) {
    st.m_lpCharaTarget = &PrjOption.m_DefChara;
    OpenCharaDataSheet(lpPage, &lpPage->m_lpDataSheet[1]);
  } else {
    st.m_lpItemTarget = &PrjOption.m_DefItem;
    OpenItemDataSheet(lpPage, &lpPage->m_lpDataSheet[2]);
  }
}
