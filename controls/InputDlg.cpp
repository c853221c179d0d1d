/*
 * Edits a number or a string through a modal dialog and shows a modeless notice during long work.
 * Each entry function forwards its arguments to RunInput or RunNotice, which deletes the dialog
 * that Current() gives for the class, constructs a new one and runs it. The constructor's SetUp
 * prepares one control binding before any window exists; OnInitDialog then attaches and fills it,
 * and OK copies the entry back through it. An input dialog is gone when its call returns, while a
 * notice lives on until CloseNotice or the next notice deletes it.
 */
#include "controls/InputDlg.h"

#include <new>
#include <type_traits>

#include "app/MsgBox.h"
#include "app/Paths.h"
#include "resources/InputDlgIds.h"

// The order matters: DataToCtrls needs the controls that AttachOwnCtrls has bound, and
// AfterDataShown works on fields already filled, since it selects their text or sets the notice's.
// m_bInit is set only once all of that is done.
template <class T>
void cInputDlgBase<T>::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  SetWindowTextA(this->m_hWnd, m_strCaption.c_str());
  AttachOwnCtrls();
  this->DataToCtrls();
  AfterDataShown();
  this->m_bInit = 1;
}

// OK stores the bound controls into the caller's variable and confirms; Cancel leaves it.
template <class T>
void cInputDlgBase<T>::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A command that CheckCommand turns down reaches neither the base class nor the two buttons.
  if (!this->CheckCommand(wParam)) return;
  cDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDC_INPUT_OK:
      // The entry is read before Close, while the controls still hold it; the 1 passed to Close is
      // what tells the caller that the variable was written.
      this->CtrlsToData();
      this->Close(1);
      break;
    case IDC_INPUT_CANCEL:
      this->Close(0);
      break;
    default:
      break;
  }
}

// WM_CLOSE (the close box) cancels; WM_INITDIALOG lets the dialog manager focus the first
// field, so typing replaces the selected text at once. A notice has no field: it takes no focus,
// and so no activation.
template <class T>
LRESULT cInputDlgBase<T>::MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // DefProc sees every message first, but for WM_CLOSE and WM_INITDIALOG its result is dropped in
  // favour of the fixed answers below. Otherwise any non-zero result is reduced to 1.
  LRESULT nDefault = this->DefProc(hWnd, uMsg, wParam, lParam);
  if (uMsg == WM_CLOSE) {
    this->Close(0);
    return 1;
  }
  if (uMsg == WM_INITDIALOG) return std::is_same<T, cNoticeDlg>::value ? FALSE : TRUE;
  return nDefault ? 1 : 0;
}

// The member templates are defined in this source file, so other sources can link to them only
// through these instantiations. A further dialog class built on cInputDlgBase needs its own line
// here.
template class cInputDlgBase<cValueDlg>;
template class cInputDlgBase<cStringDlg>;
template class cInputDlgBase<cNoticeDlg>;

namespace {

// Runs a modal input dialog as the only object of its class; 0 when it cannot be made.
template <class D, class... A>
int RunInput(A... args) {
  D* lpOld = D::Current();
  SafeDelete(lpOld);
  D* lpDlg = new (std::nothrow) D(args...);
  // The failed allocation gives null instead of an exception, and the caller gets the same 0 as
  // after Cancel, with its variable untouched.
  if (!lpDlg) {
    OutOfMemory();
    return 0;
  }
  // DoModal returns only when the dialog has ended, so the caller may pass the address of a local
  // variable. The result is kept in nResult because the dialog is deleted before returning.
  int nResult = static_cast<int>(lpDlg->DoModal(0));
  SafeDelete(lpDlg);
  return nResult;
}

// Unlike RunInput, this returns with the dialog still open and gives no pointer back; later calls
// find the object through cNoticeDlg::Current().
template <class... A>
void RunNotice(A... args) {
  cNoticeDlg* lpOld = cNoticeDlg::Current();
  SafeDelete(lpOld);
  cNoticeDlg* lpDlg = new (std::nothrow) cNoticeDlg(args...);
  if (!lpDlg) {
    OutOfMemory();
    return;
  }
  // The notice of a long read or save leaves the keys where they are: made active, it would hold
  // them while the system's keyboard may have stayed elsewhere (without a window manager the
  // request for a window not yet shown goes nowhere), and the author's going to another program
  // meanwhile would pass unseen, its keys taken back as the notice goes.
  lpDlg->DoModeless(cDialog::RUN_DISABLE_OTHERS | cDialog::RUN_LEAVE_THE_KEYS, 1);
  if (!lpDlg->m_vStatic.empty()) lpDlg->m_vStatic[0].m_Ctrl.SetText(lpDlg->m_strText.c_str());
}

}  // namespace

// ---- number ----

cValueDlg::cValueDlg(cWindow* lpParent, cWindowList* lpWindowList, int32_t* pnValue, int32_t nMin,
                     int32_t nMax, const char* pszCaption)
    : cInputDlgBase(IDD_INPUT_VALUE, lpParent, KIND_DIALOG, lpWindowList) {
  // The three constructors differ only in the placement arguments they hand to the base class; the
  // binding is the same for each.
  SetUp(pnValue, nMin, nMax, pszCaption);
}

cValueDlg::cValueDlg(cWindow* lpParent, cWindowList* lpWindowList, int32_t* pnValue, int32_t nMin,
                     int32_t nMax, const char* pszCaption, int32_t x, int32_t y)
    : cInputDlgBase(IDD_INPUT_VALUE, lpParent, KIND_DIALOG, lpWindowList, x, y) {
  SetUp(pnValue, nMin, nMax, pszCaption);
}

cValueDlg::cValueDlg(cWindow* lpParent, cWindowList* lpWindowList, int32_t* pnValue, int32_t nMin,
                     int32_t nMax, const char* pszCaption, cControl* lpAnchor, int32_t bCentre)
    : cInputDlgBase(IDD_INPUT_VALUE, lpParent, KIND_DIALOG, lpWindowList, lpAnchor, bCentre) {
  SetUp(pnValue, nMin, nMax, pszCaption);
}

void cValueDlg::SetUp(int32_t* pnValue, int32_t nMin, int32_t nMax, const char* pszCaption) {
  m_pnValue = pnValue;
  // A null caption becomes an empty one, because a std::string must not be assigned from a null
  // pointer.
  m_strCaption = pszCaption ? pszCaption : "";
  // The binding must exist before it is indexed here and before AttachOwnCtrls passes the vector
  // on. It ties the edit field and its spin control to the caller's variable and range.
  m_vEditVal.resize(1);
  m_vEditVal[0].m_Param.Set(IDC_INPUT_EDIT, pnValue, nMin, nMax, IDC_INPUT_SPIN, 1);
}

// Selects from position 0 to 99, and an end beyond the text stops at its last character: a field
// showing 120 is selected whole.
void cValueDlg::AfterDataShown() { SendDlgItemMessageA(m_hWnd, IDC_INPUT_EDIT, EM_SETSEL, 0, 99); }



// ---- text ----

cStringDlg::cStringDlg(cWindow* lpParent, cWindowList* lpWindowList, std::string* pStr, int32_t nMax,
                       int32_t bWide, const char* pszCaption)
    : cInputDlgBase(IDD_INPUT_STRING, lpParent, KIND_DIALOG, lpWindowList) {
  SetUp(pStr, nMax, bWide, pszCaption);
}

cStringDlg::cStringDlg(cWindow* lpParent, cWindowList* lpWindowList, std::string* pStr, int32_t nMax,
                       int32_t bWide, const char* pszCaption, int32_t x, int32_t y)
    : cInputDlgBase(IDD_INPUT_STRING, lpParent, KIND_DIALOG, lpWindowList, x, y) {
  SetUp(pStr, nMax, bWide, pszCaption);
}

cStringDlg::cStringDlg(cWindow* lpParent, cWindowList* lpWindowList, std::string* pStr, int32_t nMax,
                       int32_t bWide, const char* pszCaption, cControl* lpAnchor, int32_t bCentre)
    : cInputDlgBase(IDD_INPUT_STRING, lpParent, KIND_DIALOG, lpWindowList, lpAnchor, bCentre) {
  SetUp(pStr, nMax, bWide, pszCaption);
}

void cStringDlg::SetUp(std::string* pStr, int32_t nMax, int32_t bWide, const char* pszCaption) {
  // Only the pointer is kept, so the caller's string must outlive the dialog.
  m_pStr = pStr;
  m_strCaption = pszCaption ? pszCaption : "";
  m_vEditStr.resize(1);
  m_vEditStr[0].m_Param.Set(IDC_INPUT_EDIT, pStr, nMax, bWide);
}

// A 12-character text is selected whole; in one longer than 99 characters the selection stops at
// position 99.
void cStringDlg::AfterDataShown() { SendDlgItemMessageA(m_hWnd, IDC_INPUT_EDIT, EM_SETSEL, 0, 99); }



// ---- notice ----

cNoticeDlg::cNoticeDlg(cWindow* lpParent, cWindowList* lpWindowList, const char* pszText,
                       const char* pszCaption, int32_t bWait)
    : cInputDlgBase(IDD_NOTICE, lpParent, KIND_DIALOG, lpWindowList) {
  SetUp(pszText, pszCaption, bWait);
}

cNoticeDlg::cNoticeDlg(cWindow* lpParent, cWindowList* lpWindowList, const char* pszText,
                       const char* pszCaption, int32_t bWait, int32_t x, int32_t y)
    : cInputDlgBase(IDD_NOTICE, lpParent, KIND_DIALOG, lpWindowList, x, y) {
  SetUp(pszText, pszCaption, bWait);
}

cNoticeDlg::cNoticeDlg(cWindow* lpParent, cWindowList* lpWindowList, const char* pszText,
                       const char* pszCaption, int32_t bWait, cWindow* lpAnchor, int32_t bCentre)
    : cInputDlgBase(IDD_NOTICE, lpParent, KIND_DIALOG, lpWindowList, lpAnchor, bCentre) {
  SetUp(pszText, pszCaption, bWait);
}

cNoticeDlg::cNoticeDlg(cWindow* lpParent, cWindowList* lpWindowList, const char* pszText,
                       const char* pszCaption, int32_t bWait, cControl* lpAnchor, int32_t bCentre)
    : cInputDlgBase(IDD_NOTICE, lpParent, KIND_DIALOG, lpWindowList, lpAnchor, bCentre) {
  SetUp(pszText, pszCaption, bWait);
}

// The text and caption are copied, because the notice outlives the call that shows it and the
// caller's buffers may be gone by then.
void cNoticeDlg::SetUp(const char* pszText, const char* pszCaption, int32_t bWait) {
  m_strText = pszText ? pszText : "";
  m_strCaption = pszCaption ? pszCaption : "";
  m_vStatic.resize(1);
  // This binding names only the control and carries no text, which is why AfterDataShown has to
  // set it.
  m_vStatic[0].m_Param.Set(IDC_NOTICE_TEXT);
  if (bWait) SetWaitCursor();
}

void cNoticeDlg::AfterDataShown() { m_vStatic[0].m_Ctrl.SetText(m_strText.c_str()); }



// ---- entry points ----

int InputValue(cWindow* lpParent, cWindowList* lpWindowList, int32_t* pnValue, int32_t nMin, int32_t nMax,
               const char* pszCaption, cControl* lpAnchor, int32_t bCentre) {
  return RunInput<cValueDlg>(lpParent, lpWindowList, pnValue, nMin, nMax, pszCaption, lpAnchor, bCentre);
}

int InputValueAt(cWindow* lpParent, cWindowList* lpWindowList, int32_t* pnValue, int32_t nMin, int32_t nMax,
                 const char* pszCaption, int32_t x, int32_t y) {
  return RunInput<cValueDlg>(lpParent, lpWindowList, pnValue, nMin, nMax, pszCaption, x, y);
}

int InputString(cWindow* lpParent, cWindowList* lpWindowList, std::string* pStr, int32_t nMax, int32_t bWide,
                const char* pszCaption, cControl* lpAnchor, int32_t bCentre) {
  return RunInput<cStringDlg>(lpParent, lpWindowList, pStr, nMax, bWide, pszCaption, lpAnchor, bCentre);
}

int InputStringAt(cWindow* lpParent, cWindowList* lpWindowList, std::string* pStr, int32_t nMax, int32_t bWide,
                  const char* pszCaption, int32_t x, int32_t y) {
  return RunInput<cStringDlg>(lpParent, lpWindowList, pStr, nMax, bWide, pszCaption, x, y);
}

void ShowNotice(cWindow* lpParent, cWindowList* lpWindowList, const char* pszText, const char* pszCaption,
                cWindow* lpAnchor, int32_t bCentre, int32_t bWait) {
  // The wait flag moves ahead of the placement here. RunNotice deduces the anchor's type from the
  // parameter, so a null cWindow pointer still picks the window constructor.
  RunNotice(lpParent, lpWindowList, pszText, pszCaption, bWait, lpAnchor, bCentre);
}

void ShowNoticeAt(cWindow* lpParent, cWindowList* lpWindowList, const char* pszText, const char* pszCaption,
                  int32_t x, int32_t y, int32_t bWait) {
  // All three are integers, so a wrong order would still compile: x 10, y 20 and bWait 1 must
  // reach the constructor as 1, 10, 20.
  RunNotice(lpParent, lpWindowList, pszText, pszCaption, bWait, x, y);
}

void ShowNoticeByCtrl(cWindow* lpParent, cWindowList* lpWindowList, const char* pszText, const char* pszCaption,
                      cControl* lpAnchor, int32_t bCentre, int32_t bWait) {
  RunNotice(lpParent, lpWindowList, pszText, pszCaption, bWait, lpAnchor, bCentre);
}

// Deleting the object also takes its window down, through Dispose in the destructor. The arrow
// cursor is set whether or not the notice had asked for the wait cursor.
void CloseNotice() {
  cNoticeDlg* lpDlg = cNoticeDlg::Current();
  SafeDelete(lpDlg);
  SetArrowCursor();
}
