/*
 * Handles what a data sheet page does whatever its record type: binding controls, locking
 * inherited fields, running change handlers and serving the condition list and graphic controls. A
 * page first fills its control set between BeginBinding and EndBinding. OnInitDialog then attaches
 * the controls, shows the record, locks what is inherited and sets m_bInit last. After that,
 * commands reach the registered events, whose handlers adjust limits and locks and redraw the
 * previews. Locks build on one another: groups come first, then the computer-only sets and the
 * handlers, which may disable again what a group has freed.
 */
#include "palette/RecordPage.h"

#include "app/MsgBox.h"
#include "model/Database.h"
#include "controls/GraphicPickDlg.h"
#include "resources/ListIds.h"

cRecordPageBase::cRecordPageBase(uint16_t wTemplateId, cWindow* lpParent, cWindowList* lpWindowList,
                                 int32_t nPageIndex)
    : cDialog(wTemplateId, lpParent, KIND_PAGE, lpWindowList, static_cast<cControl*>(nullptr), 0),
      m_nPageIndex(nPageIndex) {
  // The order the pages have always attached their kinds in: the inheritance boxes first.
  m_Ctrls.SetAttachOrder({cCtrlSet::CHECKU8, cCtrlSet::EDIT32, cCtrlSet::EDIT16, cCtrlSet::EDIT8, cCtrlSet::STR,
                          cCtrlSet::CHECK8, cCtrlSet::COMBO16, cCtrlSet::COMBO8, cCtrlSet::PICTURE,
                          cCtrlSet::BUTTON, cCtrlSet::STATIC});
  m_Ctrls.SetReportMissing(false);
}

// An item outside the control set is shown or hidden through its window handle, which does nothing
// before the dialog exists.
void cRecordPageBase::ShowItem(uint16_t wId, bool bShow) {
  if (m_Ctrls.Has(wId)) {
    m_Ctrls.Show(wId, bShow);
    return;
  }
  if (m_hWnd) ShowWindow(GetDlgItem(m_hWnd, wId), bShow ? SW_SHOW : SW_HIDE);
}

// A missing control, or one without a window yet, counts as disabled, so handlers that ask here
// first leave such items alone.
bool cRecordPageBase::IsItemEnabled(uint16_t wId) {
  cControl* p = FindItem(wId);
  return p && p->m_hWnd && IsWindowEnabled(p->m_hWnd);
}

// The order matters: ReapplyLocks runs handlers that read the controls, so these must be attached
// and filled by then. Until m_bInit is set, Draw returns at once and commands run no change
// handlers.
void cRecordPageBase::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  ShowWindow(GetDlgItem(m_hWnd, IDC_DP_VIEW), SW_HIDE);
  if (m_lpCond) AttachList(*m_lpCond);
  AttachAll();
  AfterAttach();
  ShowEntryNumber();
  DataToCtrls();
  ReapplyLocks();
  m_bInit = 1;
}

void cRecordPageBase::EnableGroup(int k) {
  if (k < 0 || k >= m_nGroups) return;
  const cInheritGroup& g = m_pGroups[k];
  const bool bFree = !IsChecked(g.wCheck);
  // A zero ends the list early; a group that uses all 7 places needs no closing zero.
  for (int i = 0; i < 7 && g.aCtrls[i]; ++i) EnableItem(g.aCtrls[i], bFree);
}

void cRecordPageBase::EnableAllGroups() {
  for (int k = 0; k < m_nGroups; ++k) EnableGroup(k);
}

int cRecordPageBase::GroupOfCheck(uint16_t wId) const {
  for (int k = 0; k < m_nGroups; ++k)
    if (m_pGroups[k].wCheck == wId) return k;
  return -1;
}

// A handler that calls this passes its own id as wSkip, as the inheritance source's handler does,
// or it would call itself without end.
void cRecordPageBase::RunChangeHandlers(uint16_t wSkip) {
  // By index: a handler may not add events, but the vector is read afresh each time all the same.
  for (size_t i = 0; i < m_vEvents.size(); ++i) {
    const cCtrlEvent& e = m_vEvents[i];
    if (e.nType != cControl::KIND_BUTTON && (wSkip == 0 || e.nId != wSkip) && e.pfnHandler) e.pfnHandler(this);
  }
}

bool cRecordPageBase::RunChangeHandlerFor(WPARAM wParam) {
  for (size_t i = 0; i < m_vEvents.size(); ++i) {
    if (!m_vEvents[i].IsChange(wParam)) continue;
    // A matching event without a handler still ends the search and returns true; later events for
    // the same command are not tried.
    if (m_vEvents[i].pfnHandler) m_vEvents[i].pfnHandler(this);
    return true;
  }
  return false;
}

// Run this after EnableGroup, which frees a whole group when its box is clear. For a player
// character with a clear box, the group's controls are enabled there and the computer-only ones
// disabled again here. A ticked box leaves the group's lock untouched.
void cRecordPageBase::EnableComputerOnly(bool bComputer) {
  for (int s = 0; s < m_nComputerOnly; ++s) {
    const cComputerOnlySet& set = m_pComputerOnly[s];
    if (IsChecked(set.wGroupCheck)) continue;
    for (int i = 0; i < 7 && set.aCtrls[i]; ++i) EnableItem(set.aCtrls[i], bComputer);
  }
}

void cRecordPageBase::ShowEntryNumber() {
  const int32_t nContext = StageEditState.m_nEditContext;
  if (nContext == EDIT_STAGE_PALETTE || nContext == EDIT_COMMON_PALETTE) {
    if (cControl* p = FindItem(IDC_DP_NO)) SetEntryNoText(*p, StageEditState.m_nBrushEntry);
    return;
  }
  ShowItem(IDC_DP_NO, false);
  ShowItem(IDC_DP_PREV, false);
  ShowItem(IDC_DP_NEXT, false);
}

void cRecordPageBase::TellSheetChanged() {
  // Without a stored sheet window, the page's parent window is told instead.
  HWND hSheet = m_hSheetWnd ? m_hSheetWnd : (m_hWnd ? GetParent(m_hWnd) : nullptr);
  if (hSheet) SendMessageA(hSheet, PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

cCtrlSet& cRecordPageBase::BeginBinding() {
  if (!m_bBound) return m_Ctrls;
  m_Fresh = cCtrlSet();
  return m_Fresh;
}

namespace {

// Records are matched by position alone, and only the parameters move, so attached controls keep
// their windows. With 3 controls and 2 fresh records, the third keeps its old parameters.
template <class V>
void TakeParams(V& vTo, const V& vFrom) {
  const int n = static_cast<int>(vTo.size() < vFrom.size() ? vTo.size() : vFrom.size());
  for (int i = 0; i < n; ++i) vTo[i].m_Param = vFrom[i].m_Param;
}

}  // namespace

void cRecordPageBase::EndBinding() {
  if (!m_bBound) {
    m_bBound = true;
    return;
  }
  // Only the kinds bound to fields: the buttons, the number and the previews stay as they are.
  TakeParams(m_Ctrls.m_vCheckU8, m_Fresh.m_vCheckU8);
  TakeParams(m_Ctrls.m_vEdit32, m_Fresh.m_vEdit32);
  TakeParams(m_Ctrls.m_vEdit16, m_Fresh.m_vEdit16);
  TakeParams(m_Ctrls.m_vEdit8, m_Fresh.m_vEdit8);
  TakeParams(m_Ctrls.m_vStr, m_Fresh.m_vStr);
  TakeParams(m_Ctrls.m_vCheck8, m_Fresh.m_vCheck8);
  TakeParams(m_Ctrls.m_vCombo16, m_Fresh.m_vCombo16);
  TakeParams(m_Ctrls.m_vCombo8, m_Fresh.m_vCombo8);
  m_Fresh = cCtrlSet();
}

void cRecordPageBase::Draw() {
  if (!m_bInit) return;
  DrawPreviews();
}

// The condition kind that a block or an item cannot use.
constexpr int8_t COND_KIND_DISTANCE = 7;

// Needs m_lpCond, which OnCommand tests first. False lets the command go on to the change handlers
// and to TellSheetChanged, even when the list has dealt with it here.
bool cRecordPageBase::OnCondListCommand(WPARAM wParam) {
  cCondListCtrl& list = m_lpCond->m_Ctrl;
  const uint16_t wId = LOWORD(wParam);
  const uint16_t wCode = HIWORD(wParam);
  if (wId == m_lpCond->m_Param.wId) {
    if (wCode == LBN_SELCHANGE) list.OnSelChange();
    if (wCode == LBN_DBLCLK) list.EditCurrent();
    return false;
  }
  if (wCode == BN_CLICKED && wId == IDC_COND_EDIT) {
    list.EditCurrent();
    return false;
  }
  if (wCode == BN_CLICKED && wId == IDC_COND_INSERT) {
    list.InsertCond();
    return false;
  }
  if (wCode == BN_CLICKED && wId == IDC_COND_DELETE) {
    list.Delete(-1, 0);
    return false;
  }
  // This test must precede OnOwnerCommand, which would otherwise receive the paste.
  if (m_bRefuseDistancePaste && (wId == ID_ACC_PASTE_1 || wId == ID_POP_PASTE_1) &&
      list.ClipboardHasKind(COND_KIND_DISTANCE)) {
    ErrorBox("「距離条件」の貼り付けはできません！");
    return true;
  }
  list.OnOwnerCommand(wParam);
  return false;
}

// Runs after every message of a first page, hence the early exits. The row is selected before the
// menu opens, so the menu's commands find it current.
void cRecordPageBase::OnCondListRightClick() {
  if (!m_lpCond || !IsRightClicked()) return;
  cCondListCtrl& list = m_lpCond->m_Ctrl;
  POINT pt;
  if (!GetCursorPos(&pt)) return;
  if (list.SelectAtPoint(pt) && list.m_hPopupMenu) PopupMenu(list.m_hPopupMenu);
}

const char* const* cRecordPageBase::InheritPalNames() {
  switch (StageEditState.m_nEditContext) {
    case EDIT_CELL:
      return InheritSrcNames;
    case EDIT_STAGE_PALETTE:
      return InheritSrcNamesCommon;
    default:
      return InheritSrcNamesNone;
  }
}

// Only the address of Part is kept, so it must outlive the page.
void cRecordPageBase::UseGraphic(const cGraphicPart& Part) {
  m_pGraphic = &Part;
  auto draw = [](cDialog* p) { static_cast<cRecordPageBase*>(p)->DrawPreviews(); };
  Event(cControl::KIND_COMBO, IDC_DP_GRAPHIC_KIND, [](cDialog* p) { static_cast<cRecordPageBase*>(p)->OnGraphicKind(); });
  Event(cControl::KIND_EDITVAL, IDC_DP_GRAPHIC_NO, draw);
  // The number is written only when the picker reports a choice. The cast to int16_t also selects
  // which edits SetEditValue searches, since it looks only among edits of its argument's type.
  Event(cControl::KIND_BUTTON, IDC_DP_GRAPHIC_PICK, [](cDialog* p) {
    cRecordPageBase* d = static_cast<cRecordPageBase*>(p);
    uint16_t n = 0;
    if (PickGraphic(&n, d->ComboValue(IDC_DP_GRAPHIC_KIND), d, d->FindItem(IDC_DP_GRAPHIC_PICK)))
      d->SetEditValue(IDC_DP_GRAPHIC_NO, static_cast<int16_t>(n));
  });
  Event(cControl::KIND_EDITVAL, IDC_DP_FRAME, draw);
  Event(cControl::KIND_COMBO, IDC_DP_MARK_SHOW, [](cDialog* p) { static_cast<cRecordPageBase*>(p)->OnMarkShow(); });
  Event(cControl::KIND_EDITVAL, IDC_DP_MARK_NO, draw);
  Event(cControl::KIND_BUTTON, IDC_DP_MARK_PICK, [](cDialog* p) {
    cRecordPageBase* d = static_cast<cRecordPageBase*>(p);
    uint16_t n = 0;
    if (RunGraphicPickDlg(&n, 4, d, d->FindItem(IDC_DP_MARK_PICK)))
      d->SetEditValue(IDC_DP_MARK_NO, static_cast<int16_t>(n));
  });
}

// A locked kind box changes neither limits nor previews. A ticked wKindCheck box keeps the limits
// but still redraws.
void cRecordPageBase::OnGraphicKind() {
  if (!IsItemEnabled(IDC_DP_GRAPHIC_KIND)) return;
  const uint16_t wBox = m_pGraphic->wKindCheck;
  if (!wBox || !IsChecked(wBox)) ApplyKindLimits(ComboValue(IDC_DP_GRAPHIC_KIND));
  DrawPreviews();
}

void cRecordPageBase::ApplyKindLimits(int32_t nKind) {
  const cGraphicPart& g = *m_pGraphic;
  if (nKind == 1) {
    EnableItem(IDC_DP_FRAME, true);
    SetEditRange<int16_t>(IDC_DP_FRAME, g.aKind1[0], g.aKind1[1]);
    SetEditRange<int16_t>(IDC_DP_GRAPHIC_NO, 1, 119);
    EnableItem(IDC_DP_GRAPHIC_PICK, true);
  } else if (nKind == 4) {
    EnableItem(IDC_DP_FRAME, true);
    SetEditRange<int16_t>(IDC_DP_FRAME, g.aKind4[0], g.aKind4[1]);
    // Numbers start at 1, so the highest is the size less one: 5 bitmaps allow 1 to 4. With none
    // or one, the range becomes 1 to 1 instead of running backwards.
    const int32_t nMax = static_cast<int32_t>(Database.m_vBmpCharaExc.size()) - 1;
    SetEditRange<int16_t>(IDC_DP_GRAPHIC_NO, 1, static_cast<int16_t>(nMax < 1 ? 1 : nMax));
    EnableItem(IDC_DP_GRAPHIC_PICK, false);
  } else {
    // The frame is only locked here; its limits stay as the previous kind left them.
    EnableItem(IDC_DP_FRAME, false);
    SetEditRange<int16_t>(IDC_DP_GRAPHIC_NO, 1, 119);
    EnableItem(IDC_DP_GRAPHIC_PICK, true);
  }
}

void cRecordPageBase::OnMarkShow() {
  // While the mark box is itself locked, the number and picker keep the state their group gave
  // them; the previews are redrawn either way.
  if (IsItemEnabled(IDC_DP_MARK_SHOW)) {
    const bool bShow = ComboValue(IDC_DP_MARK_SHOW) != 0;
    EnableItem(IDC_DP_MARK_NO, bShow);
    EnableItem(IDC_DP_MARK_PICK, bShow);
  }
  DrawPreviews();
}
