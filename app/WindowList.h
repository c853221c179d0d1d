// The registered windows and property sheets of the application. The main loop offers every
// message to them before it is translated and dispatched, the idle step runs their per-frame
// operation, and modal dialogs hide or disable them while they run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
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
  // Hides every registered window and sheet, or shows them again: only those hiding took away.
  // A window its owner keeps hidden (a palette of another layer, a tool window the author closed)
  // stays hidden: shown for a moment, a window manager would offer it the keyboard.
  void ShowAll(int32_t bShow);
  // Disabling remembers the window that had the activation and its focus before the windows were
  // hidden or disabled: the window that opens a sub-dialog or sheet. Enabling again hands both
  // back to the window remembered last.
  void EnableAll(int32_t bEnable);
  // Frame of every registered window, in registration order.
  void FrameAll();
  // A window that takes the place of the others (the world map, the database, a sheet) is up and
  // has the keys: the others, disabled before it was made, are hidden now. Hidden first, the
  // window with the keys would go before another had them, and a window manager would hand the
  // keyboard to the program the author used before.
  void HideOthersFor(HWND hNew);
  // The window the others were hidden for goes: they are shown, enabled and given the keys while
  // it still stands, for the same reason. What gives them back once it went finds nothing to do.
  void GiveBackBeforeGoing(HWND hGoing);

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
  void SetEnabled(int32_t bEnable);

  struct cOpener {
    HWND hActive;
    HWND hFocus;
  };
  std::vector<cOpener> m_vOpeners;
  cOpener m_HiddenOpener = {};  // the active window that hiding took away, until disabling notes it
  HWND m_hHiddenFor = nullptr;  // the window the others were hidden for (HideOthersFor)
  // Notes which of the windows about to be hidden are visible (hidden by the list from now on) and
  // which were hidden already by their owners.
  void NoteHiding(const std::vector<HWND>& vHiding);
  bool KeptHiddenByOwner(HWND h) const;
  // Instead of hiding them, disables the windows that are shown and enabled, and notes them to be
  // enabled again as the windows are given back.
  void StayUpDisabled(const std::vector<HWND>& vHiding);
  void EnableLeftUp();
  std::vector<HWND> m_vLeftUp;
  std::vector<HWND> m_vHiddenByList;
  std::vector<HWND> m_vHiddenByOwner;
};

extern cWindowList WindowList;

// Hands the activation back to a window that opened a sub-dialog, and the focus to the control
// that had it, once the window can take input again: whatever the system activated meanwhile (a
// tool window shown after it, the off-screen frame) would take the author's keys instead. The
// window is brought to the front as well while the editor has it or nobody does, as a look made
// now shows: activation alone leaves the keys where they were when another of its windows is the
// one in front. While another program has the front the author is working there: nothing of the
// editor is activated (without a window manager the system would move the keyboard from that
// program to the window activated), and the window is noted to have the keys when the author
// comes back (GiveKeysOnComingBack).
void GiveBackInput(HWND hActive, HWND hFocus);
// The author is back in the editor from another program: the window noted by GiveBackInput
// meanwhile has the keys, unless the author brought up a window of the editor themselves.
void GiveKeysOnComingBack();
// The system activated a window of the editor's from another program's thread (the window in
// front went, and the system found ours next): without a window manager the X server's keyboard
// is asked for the window that has the focus again, the request carrying the time of now. Called
// from a message posted as the activation came, the editor having sat idle until then.
void KeyboardFollowsActivation();
// A window has been noted to have the keys once the author comes back.
bool KeysNoted();
// The game of a test play that reported its end from its window in front has gone, its process
// and windows with it: the window noted as it reported has the keys, unless another program has
// the front now. The front the game's window left behind is nobody's, and without a window
// manager the desktop's (which otherwise stands for a program that is not Wine's), since the X
// server's keyboard went back to nobody as that window went.
void KeysComeAsTheGameWent();
// The window in front is one of this program's, or there is none (without a window manager, the
// desktop's own window in front is a program's that is not Wine's).
bool OursInFront();
// No program's window is in front (the desktop's own window may stand there).
bool NobodyInFront();
// Wine leaves the editor's windows to a window manager that is not at work: one went while the
// editor ran, or none was there (found as the system waited for it in vain), and none has offered
// the keyboard since. Looks once, the first time it is asked while no window manager has shown
// itself.
bool NoWindowManagerToWaitFor();
// A message the editor posted to itself to keep its keys in order (the windows held from an offer
// turned down take the activation again): a loop that takes in no input still delivers it.
bool IsKeysBookkeeping(const MSG& msg);
// The window that is to have the keys when the editor's own windows come and go (the stage window,
// or what holds it or stands in for it); the frame names it.
void SetFrontWindowFn(HWND (*pfn)());
HWND FrontWindow();
// Without a window manager the system hands the front, as a window that has it goes, to the next
// window below it that takes input: the window that is to have the keys once another program's
// window in front goes (hFront) is put right below it, as a dialog's owner lies, without being
// activated. Under a window manager, which offers the keyboard by its own order, nothing is done.
void StandBelow(HWND hWnd, HWND hFront);
// A top-level window of the editor heard a WM_MOUSEACTIVATE: with no button down and as on its
// menu, it is a window manager's offer of the keyboard. Offers are taken, the author's ways into
// the editor among them (a click on a window or its frame, the window switcher, a taskbar, a
// pager). True only for an offer the window manager made for a window of ours the editor mapped
// or let go just now (read at once, where it did so), while another program has the front, or
// for one that comes while a window of a running test play's game that the editor has not seen
// in front yet shows there, or for the offer a window manager made as it mapped a window of ours
// shown while the editor had the front, read only once the author went to another program by a
// click: the window turns it down (MA_NOACTIVATE) and no window of ours takes it on.
bool TurnDownKeyboardOffer(HWND hWnd, LPARAM lParam);
// A top-level window that turns down offers by TurnDownKeyboardOffer is shown or hidden (its
// WM_SHOWWINDOW from a ShowWindow): shown while the editor has the front, where a window manager
// has made offers, the first offer read for it is taken for the window manager's as it mapped it,
// until the editor has lost the front and read what the window system sent it by then
// (MapOffersReadAsTheFrontGoes): a window manager that did not offer a window the keyboard as it
// mapped it does not later.
void MapOfferDueAsShown(HWND hWnd, bool bShown);
// The editor lost the front to another program (a WM_ACTIVATEAPP that says so): once the messages
// before are through, it reads what the window system sent it meanwhile, a map offer among it,
// and from then on counts no offer as one a window manager made as it mapped a window.
void MapOffersReadAsTheFrontGoes();
// The window manager's offers to a top-level window of ours that is not a tool window (a dialog, a
// property sheet, a box), as its window procedure sees its messages: its map offer marked as it shows
// (MapOfferDueAsShown), the marks read as the editor loses the front (MapOffersReadAsTheFrontGoes),
// and true for an offer it turns down (TurnDownKeyboardOffer), which it answers MA_NOACTIVATE.
bool TurnsDownTheOffer(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// A key or a mouse button the author pressed now. A key held since a question took its press
// (repeats) and the moves and releases that follow a box's going are not new acts.
bool IsAuthorPress(const MSG& msg);
// The process of the game a test play runs (0: none runs). From its start until the author
// presses a key or a button in the editor again, the author's last input went to the game: the
// editor then moves no activation of its own and asks the X server for nothing (GiveBackInput
// notes the window, as while another program has the front). A game that puts a new window in
// place of its own lets the system activate the editor for a moment, and the editor's handing
// that activation on to the window in front would ask the X server for the keyboard with a
// stamp later than the game's request for its new window, which the X server would then ignore.
void SetTestPlayProcess(DWORD dwPid);
// Lets the system take in what the window system told the editor meanwhile, the author's going to
// another program among it: called where the editor ends something long (a read) that kept it from
// those events, before it judges whose window is in front.
void CatchUpWithTheWindowSystem();
// The editor replaces the window that has the keys (the stage window made anew), from true to
// false. While the editor had the keys as it began, under a window manager a window of ours that
// shows nothing holds the keys and the window manager's focus until the new window has them.
void ReplacingWindow(bool bBegins);
// Shows a top-level window as ShowWindow does, where nShow activates it while the editor replaces
// the window that has the keys, without taking the front from another program: the window becomes
// the editor's active one, and so the front only where the editor has it.
void ShowActiveWithinTheEditor(HWND hWnd, int nShow);
// Shows a top-level window without activating it. While another program has the front, under a
// window manager, the offer of the keyboard the window manager makes for the window mapped is
// read at once and turned down: the author stays where they are.
void ShowWithoutTheFront(HWND hWnd);
// A top-level window of the editor goes now, the window that is to have the keys given them
// already. Under a window manager it is first hidden and kept until every offer of the keyboard
// the window manager made before it took the window away has been read; while another program has
// the front, it leaves the editor with no active window rather than have the system activate
// another one. Without a window manager to wait for, it and the windows it owns leave the screen
// as they are destroyed, not hidden first. The caller destroys it afterwards.
void LetWindowGo(HWND hWnd);
// The active window takes the keyboard before the windows it replaces are hidden (as HideOthersFor
// does it): under a window manager, the window manager is asked to focus it, and its offers are
// read; without one, the X server is asked for its keyboard again.
void KeyboardComesFirstTo(HWND hKeys);
// Asks a question of the system's (fnAsk puts up a message box). While the author's last input
// went to another program or to a test play's game, the box comes up without the front: it shows
// as a window of the editor's shown then does, the keys staying where the author is, and takes
// them once the author comes to it. As the author answers it, its owner takes the keys before it
// goes, as the window that opened a dialog does before the dialog goes.
int AskWhereTheAuthorIs(const std::function<int()>& fnAsk);
// The window that owns a box that names none: the window that is to have the keys, where it shows.
// The box's going then hands the keys to it, not to whatever window the system finds next.
HWND OwnerForABox();
// A window the system made and let go for the editor (a box, a file dialog) went, or a test play's
// game ended. Under a window manager, every offer of the keyboard it made as the window went (its
// hand-on to the window it focused before) is read now: read later, once the author may have gone
// to another program, it would be taken as the author's way back.
void ReadTheHandOnOfAWindowGone();
// A box or a file dialog of the system's opens for the editor (true) and has gone (false); they nest.
// The system hides such a dialog as it ends it, which without a window manager to wait for holds
// the editor still for two seconds with the dialog showing: once the editor has found none, a
// dialog of the system's made meanwhile leaves the screen as it is destroyed instead.
void SystemsDialogsOpen(bool bBegins);

// A window shown through ShowToolWindow.
bool IsToolWindow(HWND hWnd);
// Shows or hides a tool window (a palette) without its taking the activation from the window it
// serves. A window manager still offers the keyboard to the window it maps last, whatever the
// showing asked for: an editor shows its tool windows first and its own window after them, and a
// tool window shown while its editor's window stays up turns that offer down until the author
// points at it. Activated by the system rather than the author, it hands the keys on to the
// window in front.
void ShowToolWindow(HWND hTool, bool bShow);
