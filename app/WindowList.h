// The registered windows and property sheets of the application. The main loop offers every
// message to them before it is translated and dispatched, the idle step runs their per-frame
// operation, and modal dialogs hide or disable them while they run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <type_traits>
#include <vector>

class cWindow;
class cPropSheet;

// A registered sheet and the owner's pointer to it, which is cleared when the closed sheet is
// deleted. The pointer has the sheet's own class; the clear function knows it.
struct cSheetEntry {
  cPropSheet* lpSheet;
  void* lpOwnerSlot;
  void (*pfnClearSlot)(void* lpOwnerSlot, cPropSheet* lpSheet);

  // Clears the owner's pointer when it still holds this sheet.
  void ClearOwnerSlot() const {
    if (lpOwnerSlot && pfnClearSlot) pfnClearSlot(lpOwnerSlot, lpSheet);
  }
};

class cWindowList {
 public:
  // True when the message was consumed and must be neither translated nor dispatched. The
  // message is in the wide form (PeekMessageW): a typed character is one message, whole.
  bool PreTranslate(MSG* pMsg);
  void ShowAll(int32_t bShow);
  // Disabling remembers the window that had the activation and its focus before the windows were
  // hidden or disabled: the window that opens a sub-dialog or sheet. Enabling again hands both
  // back to the window remembered last.
  void EnableAll(int32_t bEnable);
  // Frame of every registered window, in registration order.
  void FrameAll();

  void AddWindow(cWindow* lpWindow);
  bool RemoveWindow(void* lpRegistered);
  bool HasWindow(const void* lpWindow) const;

  // The owner keeps the sheet in a pointer of the sheet's own class (or none).
  template <class T>
  void AddSheet(cPropSheet* lpSheet, T** lppOwnerSlot) {
    static_assert(std::is_base_of<cPropSheet, T>::value, "the slot must hold a property sheet");
    cSheetEntry e = {lpSheet, lppOwnerSlot, [](void* lpSlot, cPropSheet* lpDone) {
                       T** pp = static_cast<T**>(lpSlot);
                       if (*pp && static_cast<cPropSheet*>(*pp) == lpDone) *pp = nullptr;
                     }};
    m_vSheets.push_back(e);
  }
  bool RemoveSheet(const void* lpRegistered);
  bool HasSheet(const cPropSheet* lpSheet) const;
  // Deletes every sheet the user has closed (OK, Cancel, the close box); the main loop calls it
  // after each message, so a sheet goes at once even when no further message arrives.
  void ReapClosedSheets();

  std::vector<cWindow*> m_vWindows;
  std::vector<cSheetEntry> m_vSheets;

 private:
  bool TranslateAccel(MSG* pMsg);

  struct cOpener {
    HWND hActive;
    HWND hFocus;
  };
  std::vector<cOpener> m_vOpeners;
  cOpener m_HiddenOpener = {};  // the active window that hiding took away, until disabling notes it
};

extern cWindowList WindowList;

// Hands the activation back to a window that opened a sub-dialog, and the focus to the control
// that had it, once the window can take input again: whatever the system activated meanwhile (a
// tool window shown after it, the off-screen frame) would take the author's keys instead. The
// window is brought to the front as well while the program has it: activation alone leaves the
// keys where they were when another of its windows is the one in front. bTakeFront: the front
// went elsewhere because the editor made its own window go (a window of the editor, or the game
// of a test play, had it), and it comes back even from another program, which the author did
// not choose.
void GiveBackInput(HWND hActive, HWND hFocus, bool bTakeFront = false);
// The window in front is one of this program's, or there is none.
bool OursInFront();
// No program's window is in front (the desktop's own window may stand there).
bool NobodyInFront();
// The window that is to have the keys when the editor's own windows come and go (the stage window,
// or what holds it or stands in for it); the frame names it.
void SetFrontWindowFn(HWND (*pfn)());
// Something of the editor's own that had the front went (a box the author answered, the game of a
// test play): the system, or a window manager some moments later, hands the front to a window of
// its choosing, another program's or none. For a short while the front is brought back to the
// window that is to have the keys from there (bFromOurs: from another window of the editor too).
void BringFrontBack(bool bFromOurs);
// The author brought something else up (a test play's game): the front is left where it goes.
void StopBringingFrontBack();

// Shows or hides a tool window (a palette) without its taking the activation from the window it
// serves. A window manager still offers the keyboard to the window it maps last, whatever the
// showing asked for: an editor shows its tool windows first and its own window after them, and a
// tool window shown while its editor's window stays up turns that offer down until the author
// points at it.
void ShowToolWindow(HWND hTool, bool bShow);
