/*
 * Shows one palette, common or stage, of blocks, characters or items as a scrolling grid and turns
 * a click on a cell into the current brush. Messages enter through a static procedure made for
 * that palette and kind and go on to MsgProc, which mostly ends in a redraw. The selection, the
 * tool and the clipboard live in StageEditState, shared between the windows, so a selection is
 * written there first and RefreshBrushOfLayer then copies the entry into the brush. The window
 * only points at its palette vector; its screen place comes from EditConfig and is stored again on
 * WM_DESTROY.
 */
#include "palette/PaletteWnd.h"

#include <commctrl.h>

#include <algorithm>

#include "app/AppGlobals.h"
#include "app/PropSheet.h"
#include "app/TextFormat.h"
#include "controls/CtrlBind.h"
#include "model/DataRecord.h"
#include "model/EditConfig.h"
#include "model/Inherit.h"
#include "model/Palette.h"
#include "model/PrjOption.h"
#include "model/SaveMarks.h"
#include "model/Stage.h"
#include "model/StageEditState.h"
#include "palette/DataSheets.h"
#include "resources/ListIds.h"
#include "resources/PaletteIds.h"
#include "resources/StageIds.h"
#include "app/WindowList.h"
#include "controls/GraphicDraw.h"
#include "stage/StageWnd.h"

namespace {

const char* const TOOLBAR_PEN_BMP = "e_bmp\\ToolBar_Pen.bmp";
const char* const TOOLBAR_PLTEDIT_BMP = "e_bmp\\ToolBar_PltEdit.bmp";

const char* const TITLES[2][3] = {
    {"[コモン]ブロックパレット", "[コモン]キャラパレット", "[コモン]アイテムパレット"},
    {"[ステージ]ブロックパレット", "[ステージ]キャラパレット", "[ステージ]アイテムパレット"}};

// The position in this table is the tool number kept in StageEditState.m_nTool, and s_apToolTips
// in CreateBars follows the same order. A new tool needs its place in both, and TOOL_COUNT raised.
const uint16_t TOOL_IDS[] = {ID_TOOL_PEN, ID_TOOL_LINE, ID_TOOL_RECT, ID_TOOL_FILL, ID_TOOL_PARAM};
const int TOOL_COUNT = 5;
const uint16_t MODE_IDS[] = {ID_RCLICK_EDIT, ID_RCLICK_MENU};
const int MODE_COUNT = 2;

// Stage window commands a palette window passes on as they are.
const uint16_t FORWARDED[] = {ID_STAGE_NEW,  ID_STAGE_OPEN, ID_STAGE_SAVE,   ID_STAGE_TESTPLAY,
                              ID_STAGE_REDO, ID_STAGE_UNDO, ID_GAME_TESTPLAY};

const COLORREF FRAME_COLOUR = 0xFFFFFF;
const int WHEEL_NOTCH = 120;
const uint32_t WHEEL_MAX_NOTCHES = 9;

// Common and stage places alternate within the kinds: the stage character palette (kind 1, flag 1)
// gives PLACE_COMMON_BLOCK + 3.
int32_t PlaceIndex(int32_t nPaletteFlag, int32_t nRecordKind) {
  return PLACE_COMMON_BLOCK + nRecordKind * 2 + nPaletteFlag;
}

template <class T>
void DrawEntries(cSurface& s, const cChkVector<T>& v, int32_t nScrollRow) {
  const int32_t n = static_cast<int32_t>(v.size());
  for (int32_t r = 0; r < cPaletteWnd::MAX_ROWS_DRAWN; ++r) {
    for (int32_t c = 0; c < cPaletteWnd::COLUMNS; ++c) {
      // The scroll position counts whole rows, so the first cell drawn is entry nScrollRow *
      // COLUMNS. Entries run in reading order, hence the first index past the end finishes the
      // whole drawing, not just the row.
      int32_t i = c + (nScrollRow + r) * cPaletteWnd::COLUMNS;
      if (i >= n) return;
      DrawEntryGraphic(s, c * cPaletteWnd::CELL, r * cPaletteWnd::CELL, v.data()[i], 0);
    }
  }
}

// Cell 0 of the brush from the selected entry. An entry that is gone falls back to entry 0,
// which is placed as it is; a present entry is placed inheriting from itself by default.
template <class T>
void RefreshBrush(cChkVector<T>& vPal, cChkVector<T>& vBrush, int32_t nRecordKind) {
  cStageEditState& st = StageEditState;
  if (vPal.empty()) return;
  if (vBrush.empty()) vBrush.resize(1);
  // The cast turns a negative number into a huge one, so this single test catches both ends of the
  // range.
  if (static_cast<uint32_t>(st.m_nBrushEntry) >= vPal.size()) {
    st.m_nBrushEntry = 0;
    vBrush[0] = vPal[0];
  } else {
    vBrush[0] = vPal[st.m_nBrushEntry];
    // The default inheritance depends on the palette the entry was picked from, not on the window
    // that asked for the refresh.
    int nGroup = st.m_nBrushPalette == cPaletteWnd::PALETTE_COMMON ? INHERIT_PLACE_COMMON
                                                                    : INHERIT_PLACE_STAGE;
    SetInherit(vBrush[0], nRecordKind, PrjOption.m_anDefInheritPal[nGroup][nRecordKind],
               static_cast<int16_t>(st.m_nBrushEntry), PrjOption.DefFlags(nGroup, nRecordKind));
  }
  // The brush vector is grown when empty but never cut here, so it is this size of 1 x 1 that
  // limits the brush to cell 0.
  st.m_nBrushWidth = 1;
  st.m_nBrushHeight = 1;
}

// Returns null for a missing palette or an index outside it. The pointer leads into the vector's
// own record, so it must be used before the palette changes.
template <class T>
const std::string* EntryName(const cChkVector<T>* v, int32_t i) {
  if (!v || i < 0 || i >= static_cast<int32_t>(v->size())) return nullptr;
  return &v->data()[i].m_strName;
}

}  // namespace

// One slot per palette flag and record kind, filled by Init and cleared by the destructor. The
// table does not own the windows, and a slot may be null at any time.
cPaletteWnd* cPaletteWnd::s_apThis[2][3] = {};

// A Windows callback carries no object pointer. Each pair of template arguments therefore yields a
// function of its own that knows which slot of s_apThis to look in.
template <int F, int K>
LRESULT CALLBACK cPaletteWnd::StaticProcOf(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  cPaletteWnd* p = s_apThis[F][K];
  if (!p) return 0;
  return ProcBarrier([&] { return p->MsgProc(hWnd, uMsg, wParam, lParam); });
}

cPaletteWnd::cPaletteWnd(uint16_t wTemplateId, cWindow* lpParent, int32_t nKind,
                         cWindowList* lpWindowList, cChkVector<cEdBlock>* lpPalette,
                         int32_t nPaletteFlag)
    : cDialog(wTemplateId, lpParent, nKind, lpWindowList) {
  m_lpvBlock = lpPalette;
  Init(nPaletteFlag, 0);
}

cPaletteWnd::cPaletteWnd(uint16_t wTemplateId, cWindow* lpParent, int32_t nKind,
                         cWindowList* lpWindowList, cChkVector<cEdChara>* lpPalette,
                         int32_t nPaletteFlag)
    : cDialog(wTemplateId, lpParent, nKind, lpWindowList) {
  m_lpvChara = lpPalette;
  Init(nPaletteFlag, 1);
}

cPaletteWnd::cPaletteWnd(uint16_t wTemplateId, cWindow* lpParent, int32_t nKind,
                         cWindowList* lpWindowList, cChkVector<cEdItem>* lpPalette,
                         int32_t nPaletteFlag)
    : cDialog(wTemplateId, lpParent, nKind, lpWindowList) {
  m_lpvItem = lpPalette;
  Init(nPaletteFlag, 2);
}

void cPaletteWnd::Init(int32_t nPaletteFlag, int32_t nRecordKind) {
  // Any non-zero flag becomes 1, because the flag is used as an array index from here on and Twin
  // computes 1 minus it.
  m_nPaletteFlag = nPaletteFlag ? PALETTE_STAGE : PALETTE_COMMON;
  m_nRecordKind = nRecordKind;
  static const cStaticProc s_aProcs[2][3] = {
      {&StaticProcOf<0, 0>, &StaticProcOf<0, 1>, &StaticProcOf<0, 2>},
      {&StaticProcOf<1, 0>, &StaticProcOf<1, 1>, &StaticProcOf<1, 2>}};
  s_apThis[m_nPaletteFlag][m_nRecordKind] = this;
  m_lpfnStaticProc = s_aProcs[m_nPaletteFlag][m_nRecordKind];
  m_lpPlace = &EditConfig.m_aPlace[PlaceIndex(m_nPaletteFlag, m_nRecordKind)];
  int32_t nHeight = MAX_VIEW_H;
  // A stored height is clamped, so a value outside today's limits cannot reach the layout; without
  // a stored place the window asks for the full height.
  if (m_lpPlace->m_bValid) {
    nHeight = m_lpPlace->m_nHeight;
    Clamp(nHeight, MIN_VIEW_H, MAX_VIEW_H);
  }
  SetLayout(VIEW_W, nHeight, VIEW_W, MIN_VIEW_H, VIEW_W, MAX_VIEW_H, 0, 1, 1, 1, 0, SCROLL_V);
  InitialPosition();
}

void cPaletteWnd::InitialPosition() {
  ComputeInitialPosition();
  // The resizing in OnInitDialog may move the window, so the intended place is kept apart and put
  // back once the height is final.
  m_ptInitial = m_ptStored;
}

void cPaletteWnd::ComputeInitialPosition() {
  if (m_lpPlace->m_bValid) {
    m_ptStored.x = m_lpPlace->m_nX;
    m_ptStored.y = m_lpPlace->m_nY;
    return;
  }
  HWND hStage = m_hParent;
  RECT rc = {0, 0, 0, 0}, rcCli = {0, 0, 0, 0};
  if (!hStage || !GetWindowRect(hStage, &rc) || !GetClientRect(hStage, &rcCli)) return;
  // The client rectangle starts at 0, so its right edge is the client width. A stage window at x
  // 100 with a client 640 wide puts the palette at 100 + 640 + 8 = 748.
  m_ptStored.x = rc.left + rcCli.right + 8;
  m_ptStored.y = rc.top + 8;
  if (m_nPaletteFlag == PALETTE_STAGE) {
    FitMaxHeight();
    // Below the common palette window of the same kind.
    cPaletteWnd* lpCommon = Instance(PALETTE_COMMON, m_nRecordKind);
    RECT rcCommon;
    // With the stage window's top at 50 and a common palette 400 high, y becomes 50 + 400 + 8 =
    // 458, which is the lower edge of a common palette standing at its default y of 58. If that
    // window does not exist yet, the stage palette stays level with where the common one would go.
    if (lpCommon && lpCommon->m_hWnd && GetWindowRect(lpCommon->m_hWnd, &rcCommon))
      m_ptStored.y = rc.top + (rcCommon.bottom - rcCommon.top) + 8;
  }
}

cPaletteWnd::~cPaletteWnd() {
  SafeDelete(m_lpBlockSheet);
  SafeDelete(m_lpCharaSheet);
  SafeDelete(m_lpItemSheet);
  Dispose();
  // m_hPopupMenu is a submenu of this resource and is destroyed along with it, so it must not be
  // destroyed separately.
  if (m_hPopupRes) DestroyMenu(m_hPopupRes);
  // The slot is cleared after Dispose, so messages arriving during Dispose still find this object.
  // The comparison protects a newer window that has already taken the slot over.
  if (s_apThis[m_nPaletteFlag][m_nRecordKind] == this) s_apThis[m_nPaletteFlag][m_nRecordKind] = nullptr;
}

cPaletteWnd* cPaletteWnd::Instance(int32_t nPaletteFlag, int32_t nRecordKind) {
  if (nPaletteFlag < 0 || nPaletteFlag > 1 || nRecordKind < 0 || nRecordKind > 2) return nullptr;
  return s_apThis[nPaletteFlag][nRecordKind];
}

cPaletteWnd* cPaletteWnd::Twin() const { return Instance(1 - m_nPaletteFlag, m_nRecordKind); }

void cPaletteWnd::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  // The window may be made long after the object (when it is first shown): its first place is
  // taken from the windows as they are now.
  InitialPosition();
  cDialog::OnInitDialog(wParam, lParam);
  SetWindowTextA(m_hWnd, TITLES[m_nPaletteFlag][m_nRecordKind]);
  CreateBars();
  // The menu and the bars took room from the client area: the view gets its size back, within
  // the limits the system holds a resize to (the maximum first), and no taller than its entries
  // and the work area below the window let it be, in one resize rather than a growth and a
  // shrink.
  const int32_t nHeight = std::max(std::min(m_rcRequest.bottom, m_rcMaxClient.bottom), m_rcMinClient.bottom);
  // This overwrites m_rcMaxClient.bottom with the present limit, so nHeight has to be worked out
  // from the old maximum before it.
  FitMaxHeight();
  SetClientSize(m_rcRequest.right, std::min(nHeight, m_rcMaxClient.bottom));
  FitToMaxHeight();
  // The first placement was kept inside the work area at the full height; now that the window
  // has shrunk to its entries it goes where it was meant to be.
  m_ptStored = m_ptInitial;
  Place();
  // The view control is set up at the largest height the view may have, and PlaceView then gives
  // it the size it has now.
  m_ViewParam.Set(VIEW_CTRL_ID, VIEW_W, MAX_VIEW_H);
  AddBitmapCtrl(&m_ViewCtrl, m_ViewParam);
  PlaceView();
  AddAccel(m_hWnd, IDR_ACCEL_REC1);
  DataToCtrls();
  m_hPopupRes = LoadMenuA(m_hInstance, MAKEINTRESOURCEA(IDR_PALETTE_POPUP));
  m_hPopupMenu = m_hPopupRes ? GetSubMenu(m_hPopupRes, 0) : nullptr;
  // Draw does nothing until this is set, so messages that arrive while the bars and the view are
  // being made cannot paint too early.
  m_bInit = 1;
}

void cPaletteWnd::CreateBars() {
  m_hStatusBar = CreateWindowExA(0, STATUSCLASSNAMEA, "DLG_PLT",
                                 WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, 0, 0, 0, 0,
                                 m_hWnd, reinterpret_cast<HMENU>(IDC_PALETTE_STATUS), m_hInstance,
                                 nullptr);
  if (m_hStatusBar) SendMessageA(m_hStatusBar, SB_SIMPLE, TRUE, 0);
  m_strStatus = "DLG_PLT";
  // m_strStatus already equals this text, but SetStatusText skips an equal text only once m_bInit
  // is set, so during the first set-up the message is still sent.
  SetStatusText("DLG_PLT");
  m_hMenu = LoadMenuA(m_hInstance, MAKEINTRESOURCEA(IDR_PALETTE_MENU));
  if (m_hMenu) SetMenu(m_hWnd, m_hMenu);
  CreateToolBar(IDC_PALETTE_TOOLBAR);
  HoldToolButtons();
  const cStageEditState& st = StageEditState;
  static const char* const s_apToolTips[TOOL_COUNT] = {"普通", "直線", "矩形", "塗り潰し",
                                                       "パラメーターの編集"};
  cToolButton aTools[TOOL_COUNT];
  // The checked button comes from the shared state, so a window made later opens showing the tool
  // already in use.
  for (int i = 0; i < TOOL_COUNT; ++i)
    aTools[i].Set(i, TOOL_IDS[i], TBSTATE_ENABLED | (st.m_nTool == i ? TBSTATE_CHECKED : 0),
                  BTNS_CHECKGROUP, s_apToolTips[i]);
  AddToolBitmap(aTools, TOOL_COUNT, TOOLBAR_PEN_BMP);
  // Neighbouring BTNS_CHECKGROUP buttons form one group in which a single button stays down. The
  // separator splits them, so that choosing a click mode does not release the chosen tool.
  cToolButton aSep[1];
  aSep[0].Set(0, 0, TBSTATE_ENABLED, BTNS_SEP, "");
  AddToolButtons(aSep, 1);
  static const char* const s_apModeTips[MODE_COUNT] = {"右クリックでパレットデータの編集",
                                                       "右クリックでメニュー"};
  cToolButton aModes[MODE_COUNT];
  for (int i = 0; i < MODE_COUNT; ++i)
    aModes[i].Set(i, MODE_IDS[i],
                  TBSTATE_ENABLED | (st.m_nRightClickMode == i ? TBSTATE_CHECKED : 0),
                  BTNS_CHECKGROUP, s_apModeTips[i]);
  AddToolBitmap(aModes, MODE_COUNT, TOOLBAR_PLTEDIT_BMP);
  AddHeldToolButtons();
}

void cPaletteWnd::PlaceView() {
  if (!m_ViewCtrl.m_hWnd) return;
  SetWindowPos(m_ViewCtrl.m_hWnd, nullptr, m_nViewX, m_nViewY, m_nViewW, m_nViewH,
               SWP_NOZORDER | SWP_NOACTIVATE);
  m_ViewCtrl.UpdatePos();
}

int32_t cPaletteWnd::GetEntryCount() const {
  switch (m_nRecordKind) {
    case 0: return m_lpvBlock ? static_cast<int32_t>(m_lpvBlock->size()) : 0;
    case 1: return m_lpvChara ? static_cast<int32_t>(m_lpvChara->size()) : 0;
    case 2: return m_lpvItem ? static_cast<int32_t>(m_lpvItem->size()) : 0;
    default: return 0;
  }
}

// Rounds up to whole rows: COLUMNS entries take 1 row and COLUMNS + 1 take 2. An empty palette
// still counts as 1 row, which keeps the scroll range at 0 to 0 instead of ending at -1.
int32_t cPaletteWnd::Rows() const {
  int32_t n = GetEntryCount();
  return n <= 0 ? 1 : (n - 1) / COLUMNS + 1;
}

// Works in whole cells and adds the scrolled rows: column 2 of the second visible row with 3 rows
// scrolled away is entry 2 + (1 + 3) * COLUMNS. The result may lie past the last entry, so callers
// must check it.
int32_t cPaletteWnd::HitIndex() const {
  return m_Mouse.x / CELL + (m_Mouse.y / CELL + m_nScrollRow) * COLUMNS;
}

void cPaletteWnd::SelectAtCursor() {
  int32_t i = HitIndex();
  // A click on the blank area behind the last entry leaves the previous selection and brush as
  // they are.
  if (i < 0 || i >= GetEntryCount()) return;
  // RefreshBrushOfLayer reads both the palette and the number, so both must be set before the
  // brush is refreshed.
  StageEditState.m_nBrushPalette = m_nPaletteFlag;
  StageEditState.m_nBrushEntry = i;
  SelectToBrush();
}

void cPaletteWnd::SelectToBrush() { RefreshBrushOfLayer(m_nRecordKind); }

void RefreshBrushOfLayer(int32_t nLayer) {
  cStageEditState& st = StageEditState;
  // -1 means that nothing is selected; the brush then keeps its contents. It has to be caught
  // here, since RefreshBrush would turn it into entry 0.
  if (st.m_nBrushEntry == -1) return;
  bool bStage = st.m_nBrushPalette == cPaletteWnd::PALETTE_STAGE;
  switch (nLayer) {
    case 0:
      RefreshBrush(bStage ? Stage.m_vPalBlock : CommonPalette.m_vBlock, st.m_vBrushBlock, 0);
      break;
    case 1:
      RefreshBrush(bStage ? Stage.m_vPalChara : CommonPalette.m_vChara, st.m_vBrushChara, 1);
      break;
    case 2:
      RefreshBrush(bStage ? Stage.m_vPalItem : CommonPalette.m_vItem, st.m_vBrushItem, 2);
      break;
    default:
      break;
  }
}

void cPaletteWnd::OpenEntryData(int32_t nIndex) {
  if (nIndex < 0 || nIndex >= GetEntryCount()) return;
  cStageEditState& st = StageEditState;
  st.m_nBrushPalette = m_nPaletteFlag;
  st.m_nBrushEntry = nIndex;
  st.m_nBrushWidth = 1;
  st.m_nBrushHeight = 1;
  st.m_nEditContext = m_nPaletteFlag == PALETTE_STAGE ? EDIT_STAGE_PALETTE : EDIT_COMMON_PALETTE;
  // The brush is the same whichever button picked the entry: it inherits from the entry.
  SelectToBrush();
  // The target points straight into the palette vector, so it holds only until entries are
  // inserted, deleted or resized. The sheet opened next works on that target, not on the brush
  // copy.
  switch (m_nRecordKind) {
    case 0: st.m_lpBlockTarget = &(*m_lpvBlock)[nIndex]; break;
    case 1: st.m_lpCharaTarget = &(*m_lpvChara)[nIndex]; break;
    default: st.m_lpItemTarget = &(*m_lpvItem)[nIndex]; break;
  }
  OpenDataSheet();
}

void cPaletteWnd::OpenDataSheet() {
  switch (m_nRecordKind) {
    case 0:
      OpenBlockDataSheet(this, &m_lpBlockSheet);
      break;
    case 1:
      OpenCharaDataSheet(this, &m_lpCharaSheet);
      break;
    default:
      OpenItemDataSheet(this, &m_lpItemSheet);
      break;
  }
}

void cPaletteWnd::OpenEntryMenu(int32_t nIndex) {
  if (!m_hPopupMenu) return;
  // The same menu serves every entry, so its items are enabled or greyed afresh for this entry and
  // the present clipboard before it is shown.
  SetEntryMenuState(nIndex);
  PopupMenu(m_hPopupMenu);
}

// Gives the height the rows and both bars need, cut to the room left in the work area, but never
// below the minimum. If 700 is needed, 500 is free and the minimum is 200, the result is 500; with
// only 100 free it is 200.
int32_t cPaletteWnd::MaxClientHeight() const {
  int32_t nMax = Rows() * CELL + g_nToolBarHeight + g_nStatusBarHeight;
  const RECT rcWork = WorkArea();
  // Before the window exists its planned top stands in for the real one, and NO_POS counts as the
  // top of the screen.
  int32_t nTop = m_ptStored.y != NO_POS ? m_ptStored.y : 0;
  RECT rc;
  if (m_hWnd && GetWindowRect(m_hWnd, &rc)) nTop = rc.top;
  int32_t nRoom = rcWork.bottom - nTop - m_nFrameTop - m_nFrameBottom;
  if (nMax > nRoom) nMax = nRoom;
  if (nMax < m_rcMinClient.bottom) nMax = m_rcMinClient.bottom;
  return nMax;
}

void cPaletteWnd::FitMaxHeight() {
  m_rcMaxClient.bottom = MaxClientHeight();
  RECT rc;
  // A window whose top lies above the screen is brought down to y 8, where its title bar can be
  // reached again.
  if (m_hWnd && GetWindowRect(m_hWnd, &rc) && rc.top < 0) SetPosition(rc.left, 8);
}

void cPaletteWnd::UpdateScrollBar() {
  // The limit must be renewed first, because FitToMaxHeight shrinks the window to whatever limit
  // is stored.
  FitMaxHeight();
  FitToMaxHeight();
}

void cPaletteWnd::FitToMaxHeight() {
  if (m_hWnd) {
    // A window taller than its entries shrinks to them.
    if (m_rcClient.bottom > m_rcMaxClient.bottom) SetClientSize(m_rcClient.right, m_rcMaxClient.bottom);
    POINT pt = GetPos();
    SetPosition(pt.x, pt.y);
  }
  if (!m_VScroll.m_hWnd) return;
  // The bar counts rows, not pixels. With 10 rows and a page of 4 the range is 0 to 9, and a
  // Windows scroll bar stops at 6, where the last row is at the bottom of the view.
  m_VScroll.SetRange(0, Rows() - 1);
  m_VScroll.SetPage(m_nViewH / CELL);
}

// Sets the buttons of the twin window only, since the tool bar that was clicked has already
// changed its own. Writing a state to the whole group also releases the button that was down
// before.
void cPaletteWnd::CheckButtons(const uint16_t* pIds, int nCount, int nChecked) {
  cPaletteWnd* lpTwin = Twin();
  if (!lpTwin || !lpTwin->m_hToolBar) return;
  for (int i = 0; i < nCount; ++i) {
    BYTE bState = TBSTATE_ENABLED | (i == nChecked ? TBSTATE_CHECKED : 0);
    SendMessageA(lpTwin->m_hToolBar, TB_SETSTATE, pIds[i], MAKELONG(bState, 0));
  }
}

void cPaletteWnd::CheckToolButton(int32_t nTool) { CheckButtons(TOOL_IDS, TOOL_COUNT, nTool); }

void cPaletteWnd::CheckClickModeButton(int32_t nMode) { CheckButtons(MODE_IDS, MODE_COUNT, nMode); }

void cPaletteWnd::Frame() {}

void cPaletteWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  uint16_t wId = LOWORD(wParam);
  for (int i = 0; i < TOOL_COUNT; ++i) {
    if (wId != TOOL_IDS[i]) continue;
    StageEditState.SetTool(i);
    CheckToolButton(i);
    return;
  }
  for (int i = 0; i < MODE_COUNT; ++i) {
    if (wId != MODE_IDS[i]) continue;
    StageEditState.SetRightClickMode(i);
    CheckClickModeButton(i);
    return;
  }
  // OnEntryCommand also returns true for a command it knows but cannot carry out now, so such a
  // command is not passed on to the stage window.
  if (OnEntryCommand(wId)) return;
  if (!m_hParent) return;
  // Every other command of the shared accelerator table is left alone: F5 and the space key
  // reach this window as keys as well (through the keyboard hook), and are handled there once.
  for (uint16_t w : FORWARDED) {
    if (wId != w) continue;
    SendMessageA(m_hParent, WM_COMMAND, wParam, lParam);
    return;
  }
}

void cPaletteWnd::OnLButtonDown(WPARAM, LPARAM) {
  SelectAtCursor();
  Draw();
}

void cPaletteWnd::OnRButtonDown(WPARAM, LPARAM) {
  cStageEditState& st = StageEditState;
  if (st.m_nRightClickMode == RCLICK_EDIT) {
    int32_t i = HitIndex();
    // Entry 0 is the empty entry and is not opened for editing. An index past the end is turned
    // away by OpenEntryData itself.
    if (i != 0) {
      OpenEntryData(i);
      st.m_bStageChanged = 1;
    }
  } else if (m_nPaletteFlag == PALETTE_COMMON) {
    st.m_bPaletteChanged = 1;
  } else {
    st.m_bStageChanged = 1;
  }
  Draw();
}

void cPaletteWnd::OnWheel(WPARAM wParam) {
  // The turn is signed but read here as unsigned: 240 gives 2 notches and scrolls up 2 rows, while
  // -120 reads as 65416, gives 545 and becomes one row down. An upward turn of less than 120 gives
  // 0 and moves nothing.
  uint32_t n = HIWORD(wParam) / WHEEL_NOTCH;
  // Any turn down reads as a huge count: one row down.
  int32_t nRows = n <= WHEEL_MAX_NOTCHES ? static_cast<int32_t>(n) : -1;
  if (!m_VScroll.m_hWnd) return;
  m_VScroll.ScrollBy(-nRows);
  m_nScrollRow = m_VScroll.GetPos();
}

void cPaletteWnd::OnSize() {
  PlaceView();
  int32_t nMax = m_rcMaxClient.bottom;
  int32_t nClientH = m_rcClient.bottom - m_rcClient.top;
  // When the window grows, a scroll position that would reach past the height limit is pulled
  // back, never below row 0, and the scroll bar is told so that both agree.
  if (m_nScrollRow * CELL + nClientH >= nMax) {
    m_nScrollRow = (nMax - nClientH) / CELL;
    if (m_nScrollRow < 0) m_nScrollRow = 0;
    if (m_VScroll.m_hWnd) m_VScroll.SetPos(m_nScrollRow);
  }
  if (m_VScroll.m_hWnd) m_VScroll.SetPage(m_nViewH / CELL);
}

LRESULT cPaletteWnd::MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // While a stage is read the stage palettes are being emptied and filled, and every entry
  // command may reach the stage: the window only shows itself.
  if (StageBeingRead() && AsksToAct(uMsg)) return 1;
  // The base handles the message first; the code below relies on that when it reads the scroll
  // bar's position and the new client size.
  LRESULT nBase = DefProc(hWnd, uMsg, wParam, lParam);
  if (StageEditState.m_nRightClickMode == RCLICK_MENU && !StageBeingRead() && IsRightClicked()) {
    // The entry commands act on the selection in StageEditState, not on the index the menu was
    // opened for, so the clicked entry has to be selected before the menu appears.
    SelectAtCursor();
    Draw();
    int32_t i = HitIndex();
    if (i >= 0 && i < GetEntryCount()) OpenEntryMenu(i);
  }
  switch (uMsg) {
    case WM_KEYDOWN:
      if (!m_hParent) break;
      if (wParam == VK_SPACE) SendMessageA(m_hParent, WM_KEYDOWN, VK_SPACE, 0);
      if (wParam == VK_F5) SendMessageA(m_hParent, WM_COMMAND, ID_STAGE_TESTPLAY, 0);
      if (wParam == VK_F7) SendMessageA(m_hParent, WM_COMMAND, ID_GAME_TESTPLAY, 0);
      break;
    case WM_MOUSEWHEEL:
      OnWheel(wParam);
      break;
    case WM_VSCROLL:
      if (m_VScroll.m_hWnd) m_nScrollRow = m_VScroll.GetPos();
      break;
    case WM_SIZE:
      OnSize();
      break;
    case WM_CLOSE:
      // Shown and hidden by the stage window only.
      return 1;
    case WM_DESTROY: {
      // The base has let go of the handle by now; the message's own still names the window.
      RECT rc = {0, 0, 0, 0};
      GetWindowRect(hWnd, &rc);
      // The corner is the window's but the size is the view's, matching Init, which takes the
      // stored height as a view height between MIN_VIEW_H and MAX_VIEW_H.
      m_lpPlace->Set(rc.left, rc.top, m_nViewW, m_nViewH);
      SaveKept(KEPT_EDIT_CONFIG);
      return 1;
    }
    case WM_INITDIALOG:
    case WM_DRAWITEM:
      break;
    default:
      // A message that neither this switch nor the base handled is reported as such and causes no
      // redraw.
      if (!nBase) return 0;
      break;
  }
  if (hWnd == m_hWnd) Draw();
  return 1;
}

void cPaletteWnd::SetStatusText(const std::string& str) {
  // Set only on a change: the idle step draws every tick, and a repainted status bar would
  // wake it again at once.
  if (!m_hStatusBar || (str == m_strStatus && m_bInit)) return;
  m_strStatus = str;
  // 255 addresses the text of a status bar in simple mode, the mode CreateBars switches on.
  SendMessageA(m_hStatusBar, SB_SETTEXTA, 255, reinterpret_cast<LPARAM>(str.c_str()));
}

void cPaletteWnd::Draw() {
  // While a stage is read the view shows the picture it had (its control repaints that itself).
  if (!m_bInit || !m_ViewCtrl.m_hWnd || StageBeingRead()) return;
  cSurface& back = m_ViewCtrl.m_Surface;
  cSurface& front = m_ViewCtrl.m_Window;
  if (!back.m_hDC) return;
  back.Fill(0);
  switch (m_nRecordKind) {
    case 0: if (m_lpvBlock) DrawEntries(back, *m_lpvBlock, m_nScrollRow); break;
    case 1: if (m_lpvChara) DrawEntries(back, *m_lpvChara, m_nScrollRow); break;
    case 2: if (m_lpvItem) DrawEntries(back, *m_lpvItem, m_nScrollRow); break;
    default: break;
  }
  const cStageEditState& st = StageEditState;
  const int32_t s = st.m_nBrushEntry;
  const bool bSelectedHere = st.m_nBrushPalette == m_nPaletteFlag && s != -1;
  if (bSelectedHere) {
    back.SetPen(PS_SOLID, 2, FRAME_COLOUR);
    // With 1 row scrolled away, entry 2 * COLUMNS + 3 is framed at column 3, visible row 1. An
    // entry scrolled out above gets a negative y and the frame is simply clipped.
    back.FrameRect(s % COLUMNS * CELL, (s / COLUMNS - m_nScrollRow) * CELL, CELL, CELL);
    back.ReleasePen();
  }
  const cPaletteClipboard& clip = st.PaletteClipboard;
  if (clip.m_bHasData && clip.m_nSrcPalette == m_nPaletteFlag) {
    int32_t c = clip.m_nSrcNo;
    // The dotted frame marks the source of a cut or copied entry. GDI draws a PS_DOT pen as dots
    // only at width 1, so this pen cannot be made as thick as the selection's.
    back.SetPen(PS_DOT, 1, FRAME_COLOUR);
    back.FrameRect(c % COLUMNS * CELL, (c / COLUMNS - m_nScrollRow) * CELL, CELL, CELL);
    back.ReleasePen();
  }
  GdiFlush();
  if (front.m_hDC) BitBlt(front.m_hDC, 0, 0, m_nViewW, m_nViewH, back.m_hDC, 0, 0, SRCCOPY);
  const std::string* lpName = nullptr;
  if (bSelectedHere) {
    switch (m_nRecordKind) {
      case 0: lpName = EntryName(m_lpvBlock, s); break;
      case 1: lpName = EntryName(m_lpvChara, s); break;
      case 2: lpName = EntryName(m_lpvItem, s); break;
      default: break;
    }
  }
  // Stays empty when the selection is in another palette or its entry is gone, which wipes the old
  // name from the status bar.
  std::string str;
  if (lpName) FormatStr(str, "%d : %s", s, lpName->c_str());
  SetStatusText(str);
}

// The type of the vector chooses the constructor and with it the record kind, so only the last
// argument, 0 for common and 1 for stage, has to be matched to the vector by hand. The caller owns
// the window; an unknown slot gives null.
cDialog* NewPaletteWnd(int32_t nToolSlot, cWindow* lpStageWnd) {
  const int32_t K = cWindow::KIND_DIALOG;
  switch (nToolSlot) {
    case cStageWnd::TOOL_COMMON_BLOCK:
      return new cPaletteWnd(IDD_PALETTE, lpStageWnd, K, &WindowList, &CommonPalette.m_vBlock, 0);
    case cStageWnd::TOOL_STAGE_BLOCK:
      return new cPaletteWnd(IDD_PALETTE, lpStageWnd, K, &WindowList, &Stage.m_vPalBlock, 1);
    case cStageWnd::TOOL_COMMON_CHARA:
      return new cPaletteWnd(IDD_PALETTE, lpStageWnd, K, &WindowList, &CommonPalette.m_vChara, 0);
    case cStageWnd::TOOL_STAGE_CHARA:
      return new cPaletteWnd(IDD_PALETTE, lpStageWnd, K, &WindowList, &Stage.m_vPalChara, 1);
    case cStageWnd::TOOL_COMMON_ITEM:
      return new cPaletteWnd(IDD_PALETTE, lpStageWnd, K, &WindowList, &CommonPalette.m_vItem, 0);
    case cStageWnd::TOOL_STAGE_ITEM:
      return new cPaletteWnd(IDD_PALETTE, lpStageWnd, K, &WindowList, &Stage.m_vPalItem, 1);
    default:
      return nullptr;
  }
}

void CheckPaletteToolButtons(int32_t nLayer) {
  for (int32_t f = 0; f < 2; ++f) {
    cPaletteWnd* p = cPaletteWnd::Instance(f, nLayer);
    // CheckToolButton writes to the other window's tool bar, so calling it on both windows of a
    // layer brings both up to date.
    if (p) p->CheckToolButton(StageEditState.m_nTool);
  }
}

void UpdatePaletteScrollBars() {
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t f = 0; f < 2; ++f) {
      cPaletteWnd* p = cPaletteWnd::Instance(f, k);
      if (p) p->UpdateScrollBar();
    }
}

void DrawAllPaletteWindows() {
  // Stage block, common block, stage character, common character, stage item, common item.
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t f = 1; f >= 0; --f) {
      cPaletteWnd* p = cPaletteWnd::Instance(f, k);
      if (p) p->Draw();
    }
}

void DrawPaletteSheetPages() {
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t f = 0; f < 2; ++f) {
      cPaletteWnd* p = cPaletteWnd::Instance(f, k);
      if (!p) continue;
      // A sheet object may be there without an open window, so its handle is tested before the
      // page is drawn.
      for (cPropSheet* lpSheet : {p->m_lpBlockSheet, p->m_lpCharaSheet, p->m_lpItemSheet})
        if (lpSheet && lpSheet->m_hSheet && IsWindow(lpSheet->m_hSheet)) lpSheet->DrawCurPage();
    }
}
