/*
 * Edits the flow list of one character, or a bare flow list when opened as a dialog without a
 * character. The page works on a copy, m_WorkChara; the value controls and the condition, key and
 * command lists are bound to a single flow, m_EditFlow, which stands for the row selected in the
 * flow list. The constructor makes the bindings, SetupCtrls points the lists at their vectors, and
 * OnInitDialog attaches the windows and sets m_bInit last. OnCommand then carries out the edits,
 * and StoreEditor follows each change to m_EditFlow so that the flow list takes notice of it. The
 * inheritance check box locks nearly all of this, and narrower rules for trigger and target are
 * laid over the lock afterwards.
 */
#include "flow/FlowPage.h"

#include <commctrl.h>
#include <prsht.h>

#include "app/KeyHook.h"
#include "app/MsgBox.h"
#include "flow/CmdPaletteDlg.h"
#include "flow/CommandText.h"
#include "flow/FlowRowText.h"
#include "flow/KeyCondDlg.h"
#include "flow/PageParts.h"
#include "flow/StandaloneFlowEdit.h"
#include "model/CommandKindTable.h"
#include "model/StageEditState.h"
#include "controls/EntryStep.h"
#include "resources/CmdDialogIds.h"
#include "resources/FlowPageIds.h"
#include "resources/ListIds.h"

namespace {

// The inheritance flag that takes the whole flow list from the inherited entry.
const int INHERIT_FLOWS = 36;

// What the inheritance check box locks.
const uint16_t INHERIT_LOCKED[] = {
    IDC_FP_FLOW_INSERT, IDC_FP_FLOW_DELETE, IDC_FP_FLOW_LIST,  IDC_FP_MEMO,        IDC_FP_TRIGGER,
    IDC_FP_TARGET_X,    IDC_FP_TARGET_SLOT, IDC_FP_GROUP,      IDC_FP_ID,          IDC_FP_TEST_ONLY,
    IDC_FP_COND_INSERT, IDC_FP_COND_EDIT,   IDC_FP_COND_DELETE, IDC_FP_COND_LIST,  IDC_FP_COND_JUDGE,
    IDC_FP_LATCH,       IDC_FP_KEY_INSERT,  IDC_FP_KEY_EDIT,   IDC_FP_KEY_DELETE,  IDC_FP_KEY_LIST,
    IDC_FP_KEY_EASE,    IDC_FP_HOLD_REPEAT, IDC_FP_CMD_INSERT, IDC_FP_CMD_EDIT,    IDC_FP_CMD_DELETE,
    IDC_FP_CMD_LIST};

// The triggers whose character can become a target.
bool TriggerHasCharacter(int nTrigger) {
  // OnTriggerChanged uses this to offer or withdraw the target check box: trigger 16 leaves it
  // usable, while trigger 3 clears and disables it.
  switch (nTrigger) {
    case 1: case 2: case 4: case 7: case 16: case 17: case 18: case 19: case 20:
      return true;
    default:
      return false;
  }
}

const char* const CondJudgeWords[] = {"全ての条件が真なら成立", "1つ以上の条件が真なら成立", ""};

const int8_t KEY_EASE_MAX = 15;
const int32_t MEMO_CHARS = 200;

// Appends one control binding and returns its parameters to be filled in. Callers use the
// reference within the same statement, so none is still held when the next call makes the vector
// grow.
template <class C, class P>
P& AddBind(cBindVector<C, P>& v) {
  v.resize(v.size() + 1);
  return v[static_cast<int>(v.size()) - 1].m_Param;
}

// The flow page's key-condition context, which the dialog copies.
cKeyCondEditInfo s_KeyInfo;
// The same for the command palette. EditCmd fills it before each opening, because m_lpCommand
// points into m_EditFlow.m_vCommand and an insertion or deletion there can move the elements.
cCmdEditInfo s_CmdInfo;

}  // namespace

// The bindings hold addresses of fields in m_EditFlow, not of a flow in the list. Selecting
// another flow therefore changes what m_EditFlow contains, and the bindings stay as they are.
cFlowPage::cFlowPage(cWindow* lpOwner, int32_t nKind, cWindowList* lpWindowList, cEdChara* lpChara)
    : cDialogClass<cFlowPage>(IDD_FLOW_PAGE, lpOwner, nKind, lpWindowList) {
  m_lpParentClass = lpOwner;
  // Both tests are needed: a property page without a character is not standalone, and neither is a
  // dialog that was given a character.
  m_bStandalone = (!lpChara && nKind == KIND_DIALOG) ? 1 : 0;
  cEdFlow& f = m_EditFlow;
  // The address is still null here because the flag lives in a vector of m_WorkChara;
  // BindInheritCheck supplies it at the end of SetupCtrls.
  AddBind(m_vInherit).Set(IDC_FP_INHERIT, nullptr);
  AddBind(m_vValue).Set(IDC_FP_KEY_EASE, &f.m_nKeyEase, 0, KEY_EASE_MAX, IDC_FP_KEY_EASE_SPIN, 1);
  AddBind(m_vStr).Set(IDC_FP_MEMO, &f.m_strMemo, MEMO_CHARS, 1);
  AddBind(m_vCheck).Set(IDC_FP_TEST_ONLY, &f.m_bTestPlayOnly);
  AddBind(m_vCheck).Set(IDC_FP_TARGET_X, &f.m_bSetTarget);
  AddBind(m_vCheck).Set(IDC_FP_LATCH, &f.m_bLatch);
  AddBind(m_vCheck).Set(IDC_FP_HOLD_REPEAT, &f.m_bHoldRepeat);
  AddBind(m_vCombo).SetTable(IDC_FP_ID, &f.m_nId, FlowIdSlotNames, 0);
  AddBind(m_vCombo).SetTable(IDC_FP_TRIGGER, &f.m_nTrigger, FlowTriggerNames, 0);
  AddBind(m_vCombo).SetTable(IDC_FP_GROUP, &f.m_nGroup, FlowGroupNames, 0);
  AddBind(m_vCombo).SetTable(IDC_FP_TARGET_SLOT, &f.m_nTargetNo, TargetSlotNames, 0);
  AddBind(m_vCombo).SetTable(IDC_FP_COND_JUDGE, &f.m_nCondJudge, CondJudgeWords, 0);
  AddBind(m_vBitmap).Set(IDC_FP_PICTURE, 32, 32);
  for (uint16_t wId : {IDC_FP_PREV, IDC_FP_NEXT, IDC_FP_OK, IDC_FP_CANCEL}) AddBind(m_vButton).Set(wId);
  for (uint16_t wId : {IDC_FP_NO, IDC_FP_NOTE}) AddBind(m_vStatic).Set(wId);
  SetupCtrls(lpChara);
}

// The property page form edits the character that StageEditState currently targets.
cFlowPage::cFlowPage(cWindow* lpOwner, cWindowList* lpWindowList)
    : cFlowPage(lpOwner, KIND_PAGE, lpWindowList, StageEditState.m_lpCharaTarget) {}

cFlowPage::~cFlowPage() { Dispose(); }

// Loads the working copy and points the four lists at it. The flows come from the character or
// from the standalone vector; a page with neither keeps the m_WorkChara it has. The constructor
// calls this before any window exists, and Step calls it again for each new record.
void cFlowPage::SetupCtrls(cEdChara* lpChara) {
  if (lpChara) {
    // A character always has a flow to show; the record itself gets it.
    if (lpChara->m_vFlow.empty()) lpChara->m_vFlow.push_back(cEdFlow());
    m_WorkChara = *lpChara;
  } else if (m_bStandalone) {
    if (StandaloneFlowEdit.m_pvFlow)
      m_WorkChara.m_vFlow = *StandaloneFlowEdit.m_pvFlow;
    else
      m_WorkChara.m_vFlow.clear();
  }
  // This covers the cases without a character. Only the copy gets the default flow here; an empty
  // standalone vector stays empty until OK copies the working list back.
  if (m_WorkChara.m_vFlow.empty()) m_WorkChara.m_vFlow.push_back(cEdFlow());
  // The flow list alone gets three targets: the flows, a work vector and m_EditFlow. The other
  // lists work directly on the vectors inside m_EditFlow, so their changes concern the selected
  // flow only and need StoreEditor afterwards.
  m_FlowBind.m_Param.Set(IDC_FP_FLOW_LIST, &m_WorkChara.m_vFlow, &m_vFlowWork, &m_EditFlow, 1, FlowListText, 1, 1,
                         MAX_FLOWS, 0, 1, 0);
  cCondListCtrl::SetParam(m_CondBind.m_Param, IDC_FP_COND_LIST, nullptr, &m_EditFlow.m_vCond);
  m_KeyBind.m_Param.Set(IDC_FP_KEY_LIST, nullptr, &m_EditFlow.m_vKeyCond, nullptr, 1, KeyCondListText, 0, 0,
                        MAX_KEY_CONDS, 0, 1, 0);
  m_CmdBind.m_Param.Set(IDC_FP_CMD_LIST, nullptr, &m_EditFlow.m_vCommand, nullptr, 1, CmdListText, 0, 0, MAX_CMDS,
                        0, 1, 0);
  // On the constructor's call the lists have no windows yet and OnInitDialog attaches them later.
  // When Step calls, they are live and must be bound to the new data at once.
  if (m_bInit && HasLiveWindow()) {
    RebindList(m_FlowBind);
    RebindList(m_CondBind);
    RebindList(m_KeyBind);
    RebindList(m_CmdBind);
  }
  BindInheritCheck();
}

// Points the check box at its flag in the working copy. It must run again whenever m_WorkChara is
// replaced, because the flag vector may then have moved and the old address would dangle.
void cFlowPage::BindInheritCheck() {
  // A damaged record may hold fewer flags than the character has groups.
  if (m_WorkChara.m_bbInherit.size() <= static_cast<size_t>(INHERIT_FLOWS))
    m_WorkChara.m_bbInherit.resize(cEdChara::INHERIT_GROUPS, 0);
  // Index 36 exists only from 37 entries on, which is why the test above uses <=: a vector of
  // exactly 36 flags is resized too.
  m_vInherit[0].m_Param.pData = &m_WorkChara.m_bbInherit[INHERIT_FLOWS];
  if (m_bInit && HasLiveWindow()) RebindCtrls(m_vInherit);
}

// Attaches the controls, hides those that make no sense in the current mode, then shows the data.
// The showing comes before m_bInit is set, so OnCommand drops the notifications it raises.
void cFlowPage::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  if (m_bStandalone) SetWindowTextA(m_hWnd, "フローデータ");
  if (m_ViewCtrl.m_hWnd) ShowWindow(m_ViewCtrl.m_hWnd, SW_HIDE);
  AttachList(m_FlowBind);
  AttachList(m_CondBind);
  AttachList(m_KeyBind);
  AttachList(m_CmdBind);
  AttachCtrls(m_vInherit);
  AttachCtrls(m_vValue);
  AttachCtrls(m_vStr);
  AttachCtrls(m_vCheck);
  AttachCtrls(m_vCombo);
  AttachCtrls(m_vBitmap);
  AttachCtrls(m_vButton);
  AttachCtrls(m_vStatic);
  SetFlowListIds(m_FlowList);
  m_CondList.SetOwnerIds(COND_OWNER_FLOW);
  SetKeyCondListIds(m_cgKeyCondList);
  SetCmdListIds(m_CmdList);
  // OK and Cancel belong to the standalone dialog. The entry number and the step buttons appear
  // only while a palette entry is being edited, since only there is a neighbouring entry to step
  // to.
  if (!m_bStandalone) {
    ShowCtrlById(m_vButton, IDC_FP_OK, 0);
    ShowCtrlById(m_vButton, IDC_FP_CANCEL, 0);
    const int32_t nContext = StageEditState.m_nEditContext;
    if (nContext != EDIT_STAGE_PALETTE && nContext != EDIT_COMMON_PALETTE) {
      ShowCtrlById(m_vStatic, IDC_FP_NO, 0);
      ShowCtrlById(m_vButton, IDC_FP_PREV, 0);
      ShowCtrlById(m_vButton, IDC_FP_NEXT, 0);
    }
    ShowNo();
  } else {
    // Number, stepping, picture and inheritance all refer to a character record, which a bare flow
    // list does not have.
    ShowCtrlById(m_vStatic, IDC_FP_NO, 0);
    ShowCtrlById(m_vButton, IDC_FP_PREV, 0);
    ShowCtrlById(m_vButton, IDC_FP_NEXT, 0);
    ShowCtrlById(m_vBitmap, IDC_FP_PICTURE, 0);
    ShowCtrlById(m_vInherit, IDC_FP_INHERIT, 0);
    m_FlowList.LoadEditor();
  }
  DataToCtrls();
  for (cListCtrlBase* p : {static_cast<cListCtrlBase*>(&m_FlowList), static_cast<cListCtrlBase*>(&m_CondList),
                           static_cast<cListCtrlBase*>(&m_cgKeyCondList), static_cast<cListCtrlBase*>(&m_CmdList)})
    p->SetCurSel(0, 1);
  UpdateCtrlsExcept(0, &m_FlowList);
  ApplyInheritLock();
  ApplyInheritEnabling();
  m_bInit = 1;
  // Lets the first WM_NOTIFY pass without a reload; MsgProc clears it right after.
  m_bJustMade = true;
}

void cFlowPage::ShowNo() {
  const int32_t nContext = StageEditState.m_nEditContext;
  if (m_bStandalone || (nContext != EDIT_STAGE_PALETTE && nContext != EDIT_COMMON_PALETTE)) return;
  if (cStaticCtrl* p = FindCtrl(m_vStatic, IDC_FP_NO)) SetEntryNoText(*p, StageEditState.m_nBrushEntry);
}

// Reads the check box itself rather than the flag, so the answer is right even before the click
// has been stored in m_WorkChara. In standalone mode the box is hidden and the answer is always
// false.
bool cFlowPage::IsInheritChecked() {
  return !m_bStandalone && m_vInherit[0].m_Ctrl.GetCheck() != 0;
}

// Called after m_EditFlow has changed, to make the flow list take its current row anew. Without a
// current flow there is nothing to update.
void cFlowPage::StoreEditor() {
  if (m_FlowList.GetCurDataIndex() == -1) return;
  m_FlowList.Reselect();
}

// Lists are left out because they work on their vectors directly; only the single-value controls
// have to be read back.
void cFlowPage::StoreBoundValues() {
  for (cControl* c : m_vCtrls)
    if (c->m_nKind != cControl::KIND_LIST) c->CtrlToData();
}

void cFlowPage::RestoreListSelections() {
  m_FlowList.RestoreSel();
  m_CondList.RestoreSel();
  m_cgKeyCondList.RestoreSel();
  m_CmdList.RestoreSel();
}

// Opens the key-condition dialog on the current row and returns its result, or 0 when there is no
// row. Callers store the flow only on a nonzero result. For a new condition it runs as the
// callback of InsertWith, which must have made the new row current by then.
int cFlowPage::EditKeyCond(int32_t bNew) {
  const int nIndex = m_cgKeyCondList.GetCurDataIndex();
  if (nIndex == -1) return 0;
  s_KeyInfo.m_lpKeyCond = &m_EditFlow.m_vKeyCond[nIndex];
  s_KeyInfo.m_bNew = bNew;
  return static_cast<int>(m_cgKeyCondList.Edit(m_lpKeyCondDlg, IDD_KEY_COND, &s_KeyInfo, &WindowList, 0, 1,
                                               static_cast<cWindow*>(nullptr)));
}

// Works as EditKeyCond does, with the command palette; the test for -1 also guards the indexing of
// m_vCommand.
int cFlowPage::EditCmd(int32_t bNew) {
  const int nIndex = m_CmdList.GetCurDataIndex();
  if (nIndex == -1) return 0;
  s_CmdInfo.m_lpCommand = &m_EditFlow.m_vCommand[nIndex];
  s_CmdInfo.m_bNew = bNew;
  return static_cast<int>(
      m_CmdList.Edit(m_lpCmdPalette, IDD_CMD_PALETTE, &s_CmdInfo, &WindowList, 0, 1, static_cast<cWindow*>(nullptr)));
}

// The flow is stored whatever the dialog returned, since the list itself may have changed and
// changed back.
void cFlowPage::InsertKeyCond() {
  m_cgKeyCondList.InsertWith([&] { return EditKeyCond(1); });
  StoreEditor();
}

void cFlowPage::InsertCmd() {
  // A command goes before the selected row, or at the end on the end row; no row, no command.
  if (m_CmdList.GetCurSel() == -1) return;
  m_CmdList.InsertWith([&] { return EditCmd(1); });
  StoreEditor();
}

// Works in stages: the switch handles the page's own controls, then the lists are offered the
// accelerator and popup commands, then changed values are stored, and last the selections are
// restored and the property sheet is told. A break in the switch leaves only the first stage; OK
// and Cancel return at once, since the dialog is closing.
void cFlowPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  CheckCommand(wParam);
  cDialog::OnCommand(wParam, lParam);
  // Showing the data raises notifications of its own; they are no edits of the author's. The
  // lists frozen for the command must paint again all the same.
  if (!m_bInit) {
    ThawLists();
    return;
  }
  const uint16_t wId = LOWORD(wParam);
  const WORD wCode = HIWORD(wParam);
  const bool bClick = wCode == BN_CLICKED;
  // Whether a list has the focus is asked only by the commands that need it, before they act.
  auto HasFocus = [](const cListCtrlBase& list) { return list.m_hWnd && GetFocus() == list.m_hWnd; };
  switch (wId) {
    case IDC_FP_FLOW_INSERT:
      if (bClick && m_FlowList.Insert()) ShowCurrentFlow();
      break;
    case IDC_FP_FLOW_DELETE:
      if (bClick && m_FlowList.Delete(-1, 0)) ShowCurrentFlow();
      break;
    case IDC_FP_FLOW_LIST:
      if (wCode != LBN_SELCHANGE) break;
      m_FlowList.OnSelChange();
      ShowCurrentFlow();
      break;
    case IDC_FP_COND_LIST:
      if (wCode == LBN_SELCHANGE) m_CondList.OnSelChange();
      if (wCode == LBN_DBLCLK && m_CondList.EditCurrent()) StoreEditor();
      break;
    case IDC_FP_COND_EDIT:
      if (bClick && m_CondList.EditCurrent()) StoreEditor();
      break;
    case IDC_FP_COND_INSERT:
      if (!bClick) break;
      m_CondList.InsertCond();
      StoreEditor();
      break;
    case IDC_FP_COND_DELETE:
      if (bClick && m_CondList.Delete(-1, 0)) StoreEditor();
      break;
    case IDC_FP_KEY_LIST:
      if (wCode == LBN_SELCHANGE) m_cgKeyCondList.OnSelChange();
      if (wCode == LBN_DBLCLK && EditKeyCond(0)) StoreEditor();
      break;
    case IDC_FP_KEY_EDIT:
      if (bClick && EditKeyCond(0)) StoreEditor();
      break;
    case IDC_FP_KEY_INSERT:
      if (bClick) InsertKeyCond();
      break;
    case ID_ACC_INSERT_3:
    case ID_POP_INSERT_3:
      // The shortcut and the menu item are shared by the whole page, so they act only while the
      // list they are meant for has the focus.
      if (HasFocus(m_cgKeyCondList)) InsertKeyCond();
      break;
    case IDC_FP_KEY_DELETE:
      if (bClick && m_cgKeyCondList.Delete(-1, 0)) StoreEditor();
      break;
    case IDC_FP_CMD_LIST:
      if (wCode == LBN_SELCHANGE) m_CmdList.OnSelChange();
      if (wCode == LBN_DBLCLK && EditCmd(0)) StoreEditor();
      break;
    case IDC_FP_CMD_EDIT:
      if (bClick && EditCmd(0)) StoreEditor();
      break;
    case IDC_FP_CMD_INSERT:
      if (bClick) InsertCmd();
      break;
    case ID_ACC_INSERT_4:
    case ID_POP_INSERT_4:
      if (HasFocus(m_CmdList)) InsertCmd();
      break;
    case IDC_FP_CMD_DELETE:
      // Deleting needs a row that stands for a command, so the data index is tested; InsertCmd
      // asks only for a selected row, because the end row is a valid place to insert.
      if (bClick && m_CmdList.GetCurDataIndex() != -1 && m_CmdList.Delete(-1, 0)) StoreEditor();
      break;
    case IDC_FP_OK:
      if (!m_bStandalone || !bClick) break;
      // The controls must be read before the copy is made, or a value not yet stored would be
      // missing from the flows handed back.
      CtrlsToData();
      if (StandaloneFlowEdit.m_pvFlow) *StandaloneFlowEdit.m_pvFlow = m_WorkChara.m_vFlow;
      Close(1);
      return;
    case IDC_FP_CANCEL:
      if (!bClick) break;
      Close(0);
      return;
    case IDC_FP_TEST:
      DebugErrorBox("m_cgKeyCondList.m_Ctrl.GetCurSel() = %d", m_cgKeyCondList.GetCurSel());
      break;
    default:
      if (wId == IDC_FP_INHERIT && bClick) {
        // Only ticking the box fetches the inherited flows. Unticking it leaves the flows in the
        // working copy as they are and unlocks them for editing.
        if (IsInheritChecked()) TakeInheritedFlows();
        ApplyInheritLock();
        ApplyInheritEnabling();
      }
      if (bClick && wId == IDC_FP_PREV) Step(-1);
      else if (bClick && wId == IDC_FP_NEXT) Step(1);
      else if (wCode == CBN_SELCHANGE && wId == IDC_FP_TRIGGER) OnTriggerChanged();
      else if (bClick && wId == IDC_FP_TARGET_X) OnTargetXChanged();
      break;
  }

  // The first list that accepts the command ends the chain. A flow list operation can change which
  // flow is current, so the whole editor is shown again; the other lists change only the current
  // flow, so storing it is enough.
  if (m_FlowList.OnAccelKey(wParam) || m_FlowList.OnPopupCommand(wParam)) {
    const int nIndex = m_FlowList.GetCurDataIndex();
    if (IsPasteCommand(m_FlowList, wParam) && nIndex != -1) {
      // Flows copied elsewhere may name palette entries this stage does not have.
      m_vFlowWork[nIndex].ClampItemRefs();
      // m_EditFlow is a separate copy of the pasted flow. If only the row were clamped, the editor
      // would still hold the old references.
      m_EditFlow.ClampItemRefs();
    }
    ShowCurrentFlow();
  } else if (m_CondList.OnOwnerCommand(wParam)) {
    StoreEditor();
  } else if (m_cgKeyCondList.OnAccelKey(wParam) || m_cgKeyCondList.OnPopupCommand(wParam)) {
    // The operation has shown its rows; the flow's row counts them.
    StoreEditor();
  } else if (m_CmdList.OnAccelKey(wParam) || m_CmdList.OnPopupCommand(wParam)) {
    if (IsPasteCommand(m_CmdList, wParam) && m_CmdList.GetCurDataIndex() != -1) {
      // Bringing the references inside the palettes may change any command's text.
      m_EditFlow.ClampItemRefs();
      m_CmdList.Redraw();
    }
    StoreEditor();
  }
  // The switch has no case for this insert command, so the flow is stored here whatever
  // OnOwnerCommand returned.
  if (wId == ID_ACC_INSERT_2 || wId == ID_POP_INSERT_2) StoreEditor();

  // The order matters: the controls go into m_EditFlow first, and only then does the flow list
  // take it up.
  if (m_bInit && ChangedCtrlId(wParam)) {
    StoreBoundValues();
    StoreEditor();
  }
  RestoreListSelections();
  // PSM_CHANGED makes the sheet enable its Apply button. It is sent for every command that gets
  // this far, a mere change of selection included.
  if (m_nKind == KIND_PAGE && m_hWnd) SendMessageA(GetParent(m_hWnd), PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

bool cFlowPage::OnInsertKey(WPARAM wKey) {
  if (wKey != 'I' || !cHook::IsCtrlHeld()) return false;
  const HWND hFocus = GetFocus();
  if (hFocus && hFocus == m_CondList.m_hWnd) {
    m_CondList.InsertCond();
    StoreEditor();
    return true;
  }
  if (hFocus && hFocus == m_cgKeyCondList.m_hWnd) {
    InsertKeyCond();
    return true;
  }
  if (hFocus && hFocus == m_CmdList.m_hWnd) {
    InsertCmd();
    return true;
  }
  return false;
}

// The default handling runs first and the cases act on top of it. A result of zero ends the call;
// any other redraws the preview and becomes 1.
LRESULT cFlowPage::MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LRESULT r = DefProc(hWnd, uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_CONTEXTMENU:
      if (!m_bInit) break;
      // A flow selected this way is the current flow at once. Filling the controls with it raises
      // notifications, which are no edits of the author's: as when the selection changes through
      // the list's own notification, they are dropped. Taken for edits they would store what the
      // controls still showed of the flow before into this one.
      if (PopupListMenu(*this, {&m_FlowList, &m_CondList, &m_cgKeyCondList, &m_CmdList}, lParam) == &m_FlowList) {
        // The former value is put back instead of 0, so a menu opened while a command is running
        // does not end that command's mark early.
        const int32_t bWasInCommand = m_bInCommand;
        m_bInCommand = 1;
        ShowCurrentFlow();
        m_bInCommand = bWasInCommand;
      }
      r = 1;
      break;
    case WM_NOTIFY:
      // The other pages may have replaced the working copy meanwhile; not so on the first showing
      // right after the page was made, which shows what it was made with.
      if (HandlePageNotify(*this, lParam, m_WorkChara, m_fnShare, [&] {
            if (m_bJustMade) return;
            // The check box is bound again first, because its address may point into the replaced
            // copy. The editor is then loaded from the new flows before the controls show it, and
            // the lock comes before the finer enabling.
            BindInheritCheck();
            m_FlowList.LoadEditor();
            UpdateCtrls(0);
            RedrawList();
            ApplyInheritLock();
            ApplyInheritEnabling();
            ShowNo();
          }))
        r = 1;
      m_bJustMade = false;
      break;
    case WM_KEYDOWN:
      if (m_bInit && !m_bModeless && OnInsertKey(wParam)) r = 1;
      break;
    case WM_CLOSE:
      Close(0);
      r = 1;
      break;
    case WM_INITDIALOG:
      // The clipboards outlive the page: each list takes a copy here and gives it back in
      // WM_DESTROY, so copied rows can be pasted in a page opened later. With two pages open, the
      // one destroyed last decides what remains.
      m_FlowList.m_vClip = FlowClipboard;
      m_CondList.LoadClipboard(FlowCondClipboard);
      m_cgKeyCondList.m_vClip = KeyCondClipboard;
      m_CmdList.m_vClip = CmdClipboard;
      return TRUE;
    case WM_DESTROY:
      FlowClipboard = m_FlowList.m_vClip;
      m_CondList.StoreClipboard(FlowCondClipboard);
      KeyCondClipboard = m_cgKeyCondList.m_vClip;
      CmdClipboard = m_CmdList.m_vClip;
      // From here on OnCommand and Draw do nothing with the controls, whose windows are going
      // away.
      m_bInit = 0;
      return 1;
    default:
      break;
  }
  if (!r) return 0;
  if (m_bInit) Draw();
  return 1;
}

void cFlowPage::Draw() {
  if (!m_bInit || m_bStandalone || m_vBitmap.empty()) return;
  DrawEntryPreview(m_vBitmap[0].m_Ctrl, m_WorkChara);
}

// Moves to the neighbouring palette entry. StepEditRecord gets SetupCtrls as a callback, which
// copies the new record and binds the lists to it; only after that can row 0 be selected in each
// list and the other controls follow.
void cFlowPage::Step(int32_t nStep) {
  if (m_bStandalone || !m_lpCharaList) return;
  cStaticCtrl* lpNo = FindCtrl(m_vStatic, IDC_FP_NO);
  StepEditRecord(StageEditState.m_lpCharaTarget, StageEditState.m_nBrushEntry, nStep, *this, m_WorkChara,
                 *m_lpCharaList, [&](cEdChara& rec) { SetupCtrls(&rec); }, lpNo);
  for (cListCtrlBase* p : {static_cast<cListCtrlBase*>(&m_FlowList), static_cast<cListCtrlBase*>(&m_CondList),
                           static_cast<cListCtrlBase*>(&m_cgKeyCondList), static_cast<cListCtrlBase*>(&m_CmdList)})
    p->SelectOnly(0, 1);
  UpdateCtrlsExcept(0, &m_FlowList);
  ApplyInheritLock();
  ApplyInheritEnabling();
}

// The flow list is left out of the update because it is the source of the change and already shows
// its selection.
void cFlowPage::ShowCurrentFlow() {
  UpdateCtrlsExcept(0, &m_FlowList);
  // The enabling follows the flow now shown, not the one shown before.
  ApplyInheritEnabling();
}

// Fits note, group and target to the trigger in the combo. Trigger 0 enables the group but clears
// and disables the target; trigger 16 sets the group to 0, disables it and enables the target;
// trigger 3 sets the note and disables both. Only controls change here; the data follow when the
// controls are stored.
void cFlowPage::OnTriggerChanged() {
  cComboCtrl<int8_t>* lpTrigger = FindCombo(IDC_FP_TRIGGER);
  if (!lpTrigger) return;
  const int32_t nTrigger = lpTrigger->GetCurData();
  const char* pszNote = " ";
  if (nTrigger == 3) pszNote = "※実行時間0の並列実行コマンド（P-0）のみ実行可";
  if (nTrigger == 21) pszNote = "※移動・アクション系以外の並列実行コマンド（P-）のみ実行可";
  if (cStaticCtrl* p = FindCtrl(m_vStatic, IDC_FP_NOTE)) p->SetText(pszNote);
  // The note above is useful for inherited flows too, so it is set before this test. The enabling
  // below must not run then, or it would unlock controls that the inheritance lock holds.
  if (IsInheritChecked()) return;
  cComboCtrl<int8_t>* lpGroup = FindCombo(IDC_FP_GROUP);
  if (lpGroup) {
    if (nTrigger != 0) lpGroup->SetCurData(0);
    lpGroup->Enable(nTrigger == 0);
  }
  cCheckCtrl<int8_t>* lpTarget = FindCheck(IDC_FP_TARGET_X);
  if (lpTarget) {
    if (!TriggerHasCharacter(nTrigger)) lpTarget->SetCheck(0);
    lpTarget->Enable(TriggerHasCharacter(nTrigger));
  }
}

void cFlowPage::OnTargetXChanged() {
  // While the flows are inherited the slot stays locked with the rest.
  if (IsInheritChecked()) return;
  cCheckCtrl<int8_t>* lpTarget = FindCheck(IDC_FP_TARGET_X);
  // The slot counts only while the target box is ticked.
  if (lpTarget) EnableCtrlById(m_vCombo, IDC_FP_TARGET_SLOT, lpTarget->GetCheck() != 0);
}

// Locks or unlocks everything in the table at once. Unlocking also enables the group and target
// slot regardless of the trigger, so ApplyInheritEnabling must follow to narrow that down.
void cFlowPage::ApplyInheritLock() {
  const bool bLocked = IsInheritChecked();
  // With the operation "変更" the IDs of an item's flows stay as they are for the whole run.
  const bool bIdLocked = m_bStandalone && StandaloneFlowEdit.m_nOperation == 1;
  for (uint16_t wId : INHERIT_LOCKED) {
    HWND h = GetDlgItem(m_hWnd, wId);
    if (!h) continue;
    // In standalone mode bLocked is false, so with operation 1 only the ID combo is disabled and
    // the other controls stay usable.
    EnableWindow(h, (bLocked || (wId == IDC_FP_ID && bIdLocked)) ? FALSE : TRUE);
  }
  // The spin moves with its value edit.
  if (HWND hSpin = GetDlgItem(m_hWnd, IDC_FP_KEY_EASE_SPIN)) EnableWindow(hSpin, bLocked ? FALSE : TRUE);
}

void cFlowPage::ApplyInheritEnabling() {
  if (!m_bStandalone) {
    // Inheritance can be chosen only when m_nInheritPal is 1 or 2; with any other value the check
    // box is disabled.
    const bool bInherits = m_WorkChara.m_nInheritPal == 1 || m_WorkChara.m_nInheritPal == 2;
    EnableCtrlById(m_vInherit, IDC_FP_INHERIT, bInherits);
  }
  // The trigger goes first because it may clear the target box, and the slot's state is taken from
  // that box.
  OnTriggerChanged();
  OnTargetXChanged();
}

void cFlowPage::TakeInheritedFlows() {
  // ApplyInherit takes no argument, so the tick just made has to be in m_WorkChara before it runs.
  // Afterwards the flag vector may have moved, hence the new binding before the controls show the
  // result.
  CtrlsToData();
  m_WorkChara.ApplyInherit();
  BindInheritCheck();
  DataToCtrls();
}
