/*
 * Runs the property page that edits an item's acquisition settings and its command list. The page
 * works on its own copy, m_Work, and Bind points the controls and the list at fields inside that
 * copy. OnInitDialog attaches and fills the controls; from then on OnCommand and MsgProc turn user
 * actions into changes of the copy. Inheritance boxes lock their groups of controls, and ticking
 * one applies the inherited values again. Whenever the copy is replaced, it must be bound again
 * before the controls are refreshed.
 */
#include "flow/ItemAcquirePage.h"

#include <commctrl.h>
#include <prsht.h>

#include "flow/CmdPaletteDlg.h"
#include "flow/CommandText.h"
#include "flow/PageParts.h"
#include "flow/SoundPreview.h"
#include "model/Database.h"
#include "model/PaletteOptionTables.h"
#include "model/StageEditState.h"
#include "controls/EntryStep.h"
#include "resources/CmdDialogIds.h"
#include "resources/ItemAcquirePageIds.h"
#include "resources/ListIds.h"

namespace {

struct cInheritGroup {
  uint16_t wCheck;
  uint16_t awCtrls[4];  // 0 ends the list
};

// The row order is a contract: row k belongs to check box m_vCheckU8[k] and to inheritance flag
// FIRST_INHERIT_FLAG + k, so the third row (k = 2) uses flag 10.
const cInheritGroup INHERIT_GROUPS[cItemAcquirePage::INHERIT_GROUP_COUNT] = {
    {IDC_IA_INHERIT_GIANT, {IDC_IA_GIANT, 0, 0, 0}},
    {IDC_IA_INHERIT_TAKE, {IDC_IA_TAKE_TYPE, 0, 0, 0}},
    {IDC_IA_INHERIT_SHOW, {IDC_IA_SHOW_ON_TAKE, 0, 0, 0}},
    {IDC_IA_INHERIT_SOUND, {IDC_IA_SOUND, 0, 0, 0}},
    {IDC_IA_INHERIT_CMDS, {IDC_IA_CMD_INSERT, IDC_IA_CMD_EDIT, IDC_IA_CMD_DELETE, IDC_IA_CMD_LIST}},
};

// Filled anew by EditCmd before each run of the palette; between runs it may still hold the
// address of an earlier command.
cCmdEditInfo s_CmdInfo;

}  // namespace

cItemAcquirePage::cItemAcquirePage(cWindow* lpOwner, cWindowList* lpWindowList, cEdItem* lpItem)
    : cDialogClass<cItemAcquirePage>(IDD_ITEM_ACQUIRE, lpOwner, cWindow::KIND_PAGE, lpWindowList) {
  m_lpParentClass = lpOwner;
  m_Ctrls.SetAttachOrder({cCtrlSet::CHECKU8, cCtrlSet::CHECK8, cCtrlSet::COMBO16, cCtrlSet::COMBO8, cCtrlSet::PICTURE,
                          cCtrlSet::BUTTON, cCtrlSet::STATIC});
  m_Ctrls.m_vCheckU8.resize(INHERIT_GROUP_COUNT);
  m_Ctrls.m_vCheck8.resize(1);
  m_Ctrls.m_vCombo16.resize(1);
  m_Ctrls.m_vCombo8.resize(2);
  m_Ctrls.m_vPicture.resize(1);
  m_Ctrls.m_vPicture[0].m_Param.Set(IDC_IA_PICTURE, 32, 32);
  m_Ctrls.m_vButton.resize(2);
  m_Ctrls.m_vButton[0].m_Param.Set(IDC_IA_PREV);
  m_Ctrls.m_vButton[1].m_Param.Set(IDC_IA_NEXT);
  m_Ctrls.m_vStatic.resize(1);
  m_Ctrls.m_vStatic[0].m_Param.Set(IDC_IA_NO);
  // Without an item the page works on a default one, so the bindings below have fields to point
  // at.
  SetupCtrls(lpItem ? *lpItem : cEdItem());
}

cItemAcquirePage::cItemAcquirePage(cWindow* lpOwner, cWindowList* lpWindowList)
    : cItemAcquirePage(lpOwner, lpWindowList, StageEditState.m_lpItemTarget) {}

// The bindings hold addresses inside m_Work, and the assignment can move the storage of its
// vectors, so Bind has to follow it.
void cItemAcquirePage::SetupCtrls(const cEdItem& Item) {
  m_Work = Item;
  Bind();
}

void cItemAcquirePage::Bind() {
  // A short flag vector is padded before the addresses of its elements are taken; growing it later
  // could leave the check boxes with stale pointers.
  if (m_Work.m_bbInherit.size() < static_cast<size_t>(cEdItem::INHERIT_GROUPS))
    m_Work.m_bbInherit.resize(cEdItem::INHERIT_GROUPS, 0);
  m_CmdBind.m_Param.Set(IDC_IA_CMD_LIST, nullptr, &m_Work.m_vCommand, nullptr, 1, CmdListText, 0, 0, MAX_CMDS, 0, 1,
                        0);
  for (int k = 0; k < INHERIT_GROUP_COUNT; ++k)
    m_Ctrls.m_vCheckU8[k].m_Param.Set(INHERIT_GROUPS[k].wCheck, &m_Work.m_bbInherit[FIRST_INHERIT_FLAG + k]);
  m_Ctrls.m_vCheck8[0].m_Param.Set(IDC_IA_SHOW_ON_TAKE, &m_Work.m_bShowOnTake);
  MakeDbNameList(m_vSoundNames, Database.m_vSound, "なし", 0, 2, 0);
  // The combo is given the address of m_vSoundNames, which is why the list is a member and not a
  // local of Bind.
  m_Ctrls.m_vCombo16[0].m_Param.SetVector(IDC_IA_SOUND, &m_Work.m_nSound, &m_vSoundNames, 0);
  m_Ctrls.m_vCombo8[0].m_Param.SetTable(IDC_IA_GIANT, &m_Work.m_nGiant, GiantNames, 1);
  m_Ctrls.m_vCombo8[1].m_Param.SetTable(IDC_IA_TAKE_TYPE, &m_Work.m_nTakeType, ItemTakeTypeNames, 0);
  // In the constructor there is no window yet, so only the parameters are set and OnInitDialog
  // attaches the controls later.
  if (!m_bInit || !HasLiveWindow()) return;
  RebindList(m_CmdBind);
  m_Ctrls.RebindAll(this);
}

void cItemAcquirePage::ShowNo() {
  const int32_t nContext = StageEditState.m_nEditContext;
  // The brush entry is a palette number, so it is shown only while a palette is being edited.
  if (nContext != EDIT_STAGE_PALETTE && nContext != EDIT_COMMON_PALETTE) return;
  SetEntryNoText(m_Ctrls.m_vStatic[0].m_Ctrl, StageEditState.m_nBrushEntry);
}

void cItemAcquirePage::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  if (m_ViewCtrl.m_hWnd) ShowWindow(m_ViewCtrl.m_hWnd, SW_HIDE);
  AttachList(m_CmdBind);
  m_Ctrls.AttachAll(this);
  SetItemCmdListIds(m_CmdList);
  const int32_t nContext = StageEditState.m_nEditContext;
  if (nContext == EDIT_STAGE_PALETTE || nContext == EDIT_COMMON_PALETTE) {
    ShowNo();
  } else {
    m_Ctrls.m_vStatic[0].m_Ctrl.Show(0);
    m_Ctrls.m_vButton[0].m_Ctrl.Show(0);
    m_Ctrls.m_vButton[1].m_Ctrl.Show(0);
  }
  DataToCtrls();
  m_CmdList.SetCurSel(0, 1);
  // EnableGroup reads the check boxes and not the flags in m_Work, so DataToCtrls must have filled
  // them first.
  for (int k = 0; k < INHERIT_GROUP_COUNT; ++k) EnableGroup(k);
  RefreshChecks();
  // Set last, because OnCommand takes commands as edits once this is on.
  m_bInit = 1;
}

void cItemAcquirePage::EnableGroup(int k) {
  if (k < 0 || k >= INHERIT_GROUP_COUNT) return;
  const bool bLocked = m_Ctrls.m_vCheckU8[k].m_Ctrl.GetCheck() != 0;
  for (uint16_t wId : INHERIT_GROUPS[k].awCtrls) {
    // A 0 ends the shorter rows; the command group fills all four places and ends with the array.
    if (!wId) break;
    if (HWND h = GetDlgItem(m_hWnd, wId)) EnableWindow(h, bLocked ? FALSE : TRUE);
  }
}

void cItemAcquirePage::RefreshChecks() {
  const bool bInherits = m_Work.m_nInheritPal != 0;
  for (auto& b : m_Ctrls.m_vCheckU8) b.m_Ctrl.Enable(bInherits);
}

void cItemAcquirePage::ReapplyInherit() {
  // Stores the box just ticked, along with pending edits, in m_Work before the inheritance is
  // applied there; the result is then shown again.
  CtrlsToData();
  m_Work.ApplyInherit();
  DataToCtrls();
}

int cItemAcquirePage::EditCmd(int32_t bNew) {
  const int nIndex = m_CmdList.GetCurDataIndex();
  if (nIndex == -1) return 0;
  // The address is taken afresh for each edit, since inserting or deleting commands can move the
  // vector's elements.
  s_CmdInfo.m_lpCommand = &m_Work.m_vCommand[nIndex];
  s_CmdInfo.m_bNew = bNew;
  return static_cast<int>(m_CmdList.Edit(m_lpCmdPalette, IDD_ITEM_CMD_PALETTE, &s_CmdInfo, &WindowList, 0, 1,
                                         static_cast<cWindow*>(nullptr)));
}

void cItemAcquirePage::InsertCmd() {
  if (m_CmdList.GetCurSel() == -1) return;
  // EditCmd(1) runs as a callback of the list and looks up the current command itself, so no index
  // is passed.
  m_CmdList.InsertWith([&] { return EditCmd(1); });
}

void cItemAcquirePage::Step(int32_t nStep) {
  // Without a palette copy there are no neighbours to step to.
  if (!m_lpItemList) return;
  StepEditRecord(StageEditState.m_lpItemTarget, StageEditState.m_nBrushEntry, nStep, *this, m_Work, *m_lpItemList,
                 [&](cEdItem& rec) { SetupCtrls(rec); }, &m_Ctrls.m_vStatic[0].m_Ctrl);
  m_CmdList.SelectOnly(0, 1);
  // The new record has its own values and inheritance flags, so the controls are refilled before
  // the locks and boxes are worked out again.
  DataToCtrls();
  for (int k = 0; k < INHERIT_GROUP_COUNT; ++k) EnableGroup(k);
  RefreshChecks();
}

void cItemAcquirePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  CheckCommand(wParam);
  cDialog::OnCommand(wParam, lParam);
  // Notifications raised while the page fills its controls are no edits; the lists frozen for
  // the command must paint again all the same.
  if (!m_bInit) {
    ThawLists();
    return;
  }
  const uint16_t wId = LOWORD(wParam);
  const WORD wCode = HIWORD(wParam);
  const bool bClick = wCode == BN_CLICKED;
  // The focus is asked only where the insert commands need it.
  auto ListHasFocus = [this] { return m_CmdList.m_hWnd && GetFocus() == m_CmdList.m_hWnd; };
  if (wId == IDC_IA_CMD_LIST && wCode == LBN_SELCHANGE) {
    m_CmdList.OnSelChange();
  } else if ((wId == IDC_IA_CMD_LIST && wCode == LBN_DBLCLK) || (wId == IDC_IA_CMD_EDIT && bClick)) {
    EditCmd(0);
  } else if ((wId == IDC_IA_CMD_INSERT && bClick) || ((wId == ID_POP_INSERT_1 || wId == ID_ACC_INSERT_1) && ListHasFocus())) {
    // The menu and accelerator IDs count only while the command list has the focus; the page's own
    // button works regardless.
    InsertCmd();
  } else if (wId == IDC_IA_CMD_DELETE && bClick) {
    if (m_CmdList.GetCurDataIndex() != -1) m_CmdList.Delete(-1, 0);
  } else if (bClick && (wId == IDC_IA_PREV || wId == IDC_IA_NEXT)) {
    Step(wId == IDC_IA_PREV ? -1 : 1);
  } else {
    for (int k = 0; k < INHERIT_GROUP_COUNT; ++k) {
      if (!bClick || wId != INHERIT_GROUPS[k].wCheck) continue;
      // Ticking a box pulls in the inherited values; clearing it keeps the present values and
      // merely unlocks the group.
      if (m_Ctrls.m_vCheckU8[k].m_Ctrl.GetCheck()) ReapplyInherit();
      EnableGroup(k);
      RefreshChecks();
    }
    // The author hears a sound as soon as it is chosen.
    if (wId == IDC_IA_SOUND && wCode == CBN_SELCHANGE) PreviewSound(m_hWnd, m_Ctrls.m_vCombo16, IDC_IA_SOUND);
  }
  // Taken before the list handles the command, because the number of pasted commands is worked out
  // from the difference.
  const int nBefore = m_CmdList.GetCount();
  if (m_CmdList.OnAccelKey(wParam) || m_CmdList.OnPopupCommand(wParam)) {
    if (IsPasteCommand(m_CmdList, wParam) && m_CmdList.GetCurDataIndex() != -1) {
      // Every pasted command may come from another item or stage: each is brought inside the
      // palettes there are here, not only the one at the current row.
      const int nPasted = m_CmdList.GetCount() - nBefore;
      // If the count goes from 5 to 7 and the current index is 3, entries 3 and 4 are clamped; the
      // size test keeps the loop inside the vector.
      const int nFirst = m_CmdList.GetCurDataIndex();
      for (int i = 0; i < nPasted && nFirst + i < static_cast<int>(m_Work.m_vCommand.size()); ++i)
        m_Work.m_vCommand[nFirst + i].ClampItemRefs();
      m_CmdList.Redraw();
    }
  }
  m_CmdList.RestoreSel();
  // Tells the property sheet that the page has changed; commands that only move the selection get
  // here too.
  if (m_hWnd) SendMessageA(GetParent(m_hWnd), PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

LRESULT cItemAcquirePage::MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LRESULT r = DefProc(hWnd, uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_CONTEXTMENU:
      if (!m_bInit) break;
      PopupListMenu(*this, {&m_CmdList}, lParam);
      r = 1;
      break;
    case WM_KEYDOWN:
      // Ctrl+I of a page that gets its keys through the keyboard hook.
      if (m_bInit && !m_bModeless && wParam == 'I' && cHook::IsCtrlHeld() && GetFocus() == m_CmdList.m_hWnd) {
        InsertCmd();
        r = 1;
      }
      break;
    case WM_NOTIFY:
      // The other pages may have replaced the working copy meanwhile.
      if (HandlePageNotify(*this, lParam, m_Work, m_fnShare, [&] {
            // Bind comes first because a replaced copy may keep its flags and commands at new
            // addresses; the controls, locks and number are then refreshed from it.
            Bind();
            UpdateCtrls(0);
            for (int k = 0; k < INHERIT_GROUP_COUNT; ++k) EnableGroup(k);
            RefreshChecks();
            ShowNo();
          }))
        r = 1;
      break;
    case WM_CLOSE:
      Close(0);
      r = 1;
      break;
    case WM_INITDIALOG:
      m_CmdList.m_vClip = ItemCmdClipboard;
      return TRUE;
    case WM_DESTROY:
      // Hands the list's clipboard back to the shared one that WM_INITDIALOG loads, so copied
      // commands outlast this page.
      ItemCmdClipboard = m_CmdList.m_vClip;
      m_bInit = 0;
      return 1;
    default:
      break;
  }
  if (!r) return 0;
  // The preview is redrawn after messages handled here; the others have already returned 0.
  if (m_bInit) Draw();
  return 1;
}

void cItemAcquirePage::Draw() {
  if (!m_bInit || m_Ctrls.m_vPicture.empty()) return;
  DrawEntryPreview(m_Ctrls.m_vPicture[0].m_Ctrl, m_Work);
}
