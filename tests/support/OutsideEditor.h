// The real editor in a process of its own, as the author runs it, with Wine's notepad and a program
// of the X server's own (xev, which writes down every key it takes) beside it. The author acts only
// through the X server (xdotool), and the test looks only from outside: the X server's keyboard
// focus, Wine's foreground window, the windows each program shows, and where a typed key acts. The
// editor gets no message from the test: it sits idle between the author's acts, as it does on an
// author's desk, and reads its input from its own queue alone.
//
// The editor's program is the one this build made, or the one KEYS_EDITOR_EXE names (a host path
// or a path of Wine's), so that the same tables can be run against an editor built elsewhere.
// KEYS_TRIES sets how often each case is taken (default 2, which keeps a case that fails every
// time within the test timeout).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "model/Stage.h"
#include "support/CaptionFit.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"
#include "support/XKeys.h"

namespace outside {

// A deadline for a step that got stuck, never a time a step must keep.
const DWORD DEADLINE_MS = 60000;

const char* const STAGE_TITLE = "Kordane4";
// The caption of the editor's error boxes.
const char* const ERROR_CAPTION = "エラー";
const char* const DIALOG_CLASS = "#32770";
const char* const GAME_CLASS = "Kordane4_GameStandIn";
// The off-screen frame, the editor's entry on a taskbar.
const char* const FRAME_CLASS = "Kordane4_Editor";
const char* const CHARA_PALETTE = "キャラパレット";

inline int Tries() {
  char sz[16] = "";
  if (!GetEnvironmentVariableA("KEYS_TRIES", sz, sizeof sz)) return 2;
  return std::max(1, atoi(sz));
}

inline std::string EditorExe() {
  char sz[MAX_PATH] = "";
  if (!GetEnvironmentVariableA("KEYS_EDITOR_EXE", sz, sizeof sz) || !sz[0]) return HostPath(EDITOR_EXE_PATH);
  return sz[0] == '/' ? HostPath(sz) : std::string(sz);
}

inline bool WaitFor(const std::function<bool()>& fnCond, DWORD dwMs = DEADLINE_MS) { return PumpUntil(fnCond, dwMs); }

using caption_fit::ClassOf;
// For another process's window Wine reads the title from its server, sending no message.
inline std::string TitleOf(HWND hWnd) { return caption_fit::TextOf(hWnd); }
inline DWORD ProcessOf(HWND hWnd) {
  DWORD dw = 0;
  GetWindowThreadProcessId(hWnd, &dw);
  return dw;
}

// The process's top-level windows in Wine's stacking order (top first): the ones the author can
// see, or all of them.
inline std::vector<HWND> WindowsOf(DWORD dwPid, bool bShownOnly) {
  struct cSearch {
    DWORD dwPid;
    bool bShownOnly;
    std::vector<HWND> v;
  } search = {dwPid, bShownOnly, {}};
  EnumWindows(
      [](HWND hWnd, LPARAM lParam) -> BOOL {
        auto* p = reinterpret_cast<cSearch*>(lParam);
        if (ProcessOf(hWnd) == p->dwPid && (!p->bShownOnly || IsWindowVisible(hWnd))) p->v.push_back(hWnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.v;
}
inline std::vector<HWND> ShownWindowsOf(DWORD dwPid) { return WindowsOf(dwPid, true); }

// A shown top-level window of the process of that class (any, when null) whose title begins so.
inline HWND ShownWindow(DWORD dwPid, const char* pszClass, const std::string& strTitleStart) {
  for (HWND h : ShownWindowsOf(dwPid))
    if ((!pszClass || ClassOf(h) == pszClass) && TitleOf(h).compare(0, strTitleStart.size(), strTitleStart) == 0)
      return h;
  return nullptr;
}

// A window's text read through the program's own answer (the notepad's edit box keeps its text
// to itself).
inline std::string TextOf(HWND hWnd) {
  char sz[4096] = "";
  DWORD_PTR dw = 0;
  if (!SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof sz, reinterpret_cast<LPARAM>(sz), SMTO_ABORTIFHUNG, 10000, &dw))
    return "<no answer>";
  return sz;
}

// A program of the host (the X server's own), started in the background: its process id.
inline std::string StartOnHost(const std::string& strCommand) {
  std::string strPid;
  if (!xkeys::RunOnHost("(" + strCommand + ") </dev/null & echo $!", &strPid)) return "";
  while (!strPid.empty() && (strPid.back() == '\n' || strPid.back() == '\r')) strPid.pop_back();
  return strPid;
}

// The X windows from the bottom of the window manager's stacking to its top.
inline std::vector<uint64_t> ManagedStacking() {
  std::string strOut;
  std::vector<uint64_t> v;
  if (!xkeys::RunOnHost("/usr/bin/xprop -root _NET_CLIENT_LIST_STACKING", &strOut)) return v;
  for (size_t n = strOut.find("0x"); n != std::string::npos; n = strOut.find("0x", n + 2))
    v.push_back(strtoull(strOut.c_str() + n, nullptr, 16));
  return v;
}

// Wine's notepad, beside the editor: what is typed in it shows in its edit box.
class cNotepad {
 public:
  bool Start(const RECT& rcPlace) {
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    char szCmd[] = "notepad.exe";
    // A program start under load now and then fails at once; the next one goes through.
    for (int nTry = 0; nTry < 3 && !pi.hProcess; ++nTry)
      if (!CreateProcessA(nullptr, szCmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) pi = {};
    if (!pi.hProcess) return false;
    CloseHandle(pi.hThread);
    m_hProcess = pi.hProcess;
    if (!WaitFor([&] { return (m_hWnd = ShownWindow(pi.dwProcessId, nullptr, "")) != nullptr; })) return false;
    m_hEdit = FindWindowExA(m_hWnd, nullptr, "Edit", nullptr);
    SetWindowPos(m_hWnd, HWND_BOTTOM, rcPlace.left, rcPlace.top, rcPlace.right - rcPlace.left,
                 rcPlace.bottom - rcPlace.top, SWP_NOACTIVATE);
    return m_hEdit != nullptr;
  }
  ~cNotepad() {
    if (!m_hProcess) return;
    TerminateProcess(m_hProcess, 0);
    WaitForSingleObject(m_hProcess, 10000);
    CloseHandle(m_hProcess);
  }
  HWND Window() const { return m_hWnd; }
  HWND Edit() const { return m_hEdit; }
  std::string Text() const { return TextOf(m_hEdit); }
  bool Gone() const { return WaitForSingleObject(m_hProcess, 0) == WAIT_OBJECT_0; }

 private:
  HANDLE m_hProcess = nullptr;
  HWND m_hWnd = nullptr, m_hEdit = nullptr;
};

// A program of the X server's own, not Wine's: xev writes a line for every key it takes. Without a
// window manager nothing gives it the keyboard as it is clicked; the author's X programs take it
// on a click themselves, which the test does for it.
class cXProgram {
 public:
  bool Start(const std::string& strName, const RECT& rcPlace) {
    m_strLog = xkeys::HostFileName("outside") + "-" + strName + ".log";
    m_strName = strName;
    char szGeometry[64];
    snprintf(szGeometry, sizeof szGeometry, "%ldx%ld+%ld+%ld", rcPlace.right - rcPlace.left,
             rcPlace.bottom - rcPlace.top, rcPlace.left, rcPlace.top);
    m_strPid = StartOnHost("exec /usr/bin/stdbuf -oL /usr/bin/xev -event keyboard -name " + strName + " -geometry " +
                           szGeometry + " >" + m_strLog + " 2>&1");
    if (m_strPid.empty()) return false;
    return WaitFor([&] {
      std::string strOut;
      xkeys::RunOnHost("/usr/bin/xdotool search --name '^" + m_strName + "$'", &strOut);
      m_nWindow = strtoull(strOut.c_str(), nullptr, 10);
      return m_nWindow != 0;
    });
  }
  ~cXProgram() { Stop(); }
  void Stop() {
    if (!m_strPid.empty()) xkeys::RunOnHost("kill " + m_strPid);
    m_strPid.clear();
    if (!m_strLog.empty()) DeleteFileA(HostPath(m_strLog.c_str()).c_str());
  }
  uint64_t Window() const { return m_nWindow; }
  // The keys it took so far.
  int KeysTaken() const {
    const std::string s = ReadFileText(HostPath(m_strLog.c_str()));
    int n = 0;
    for (size_t i = s.find("KeyPress event"); i != std::string::npos; i = s.find("KeyPress event", i + 1)) ++n;
    return n;
  }
  bool Gone() const {
    std::string strOut;
    xkeys::RunOnHost("/usr/bin/xdotool search --name '^" + m_strName + "$'", &strOut);
    return strtoull(strOut.c_str(), nullptr, 10) == 0;
  }

 private:
  std::string m_strLog, m_strName, m_strPid;
  uint64_t m_nWindow = 0;
};

// Where the author's windows stand: the editor's from its own configuration at the top left (the
// stage window, its palettes to its right down to y = 342), the other programs below its palettes,
// clear of them, so that a click finds each.
const RECT NOTEPAD_PLACE = {760, 700, 1180, 900};
const RECT XPROGRAM_PLACE = {760, 480, 1100, 620};
const RECT GAME_PLACE = {760, 360, 1080, 470};

class cOutsideEditorTest : public ::testing::Test {
 public:
  enum eProgram { EDITOR, NOTEPAD, XPROGRAM, GAME, NOBODY };
  // The ways the author comes back to a window of the editor from another program.
  enum eWayIn { IN_BY_CLICK, IN_BY_TITLE, IN_BY_ALT_TAB };

 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeSampleProject(m_Dir.Path(), true));
    ASSERT_TRUE(CopyFileA(HostPath(GAME_EXE_PATH).c_str(), m_Dir.File("Game.exe").c_str(), FALSE));
    ASSERT_TRUE(m_Notepad.Start(NOTEPAD_PLACE)) << "notepad did not start";
    ASSERT_TRUE(WaitFor([&] { return xkeys::XWindowOver(m_Notepad.Window(), xkeys::CentreOf(m_Notepad.Edit())); }))
        << "notepad did not come to its place";
    ASSERT_TRUE(m_XProgram.Start(XProgramName("other"), XPROGRAM_PLACE)) << "xev did not start";
    ASSERT_TRUE(StartEditor());
  }
  void TearDown() override { EndEditor(); }

  // Named apart from every other test's X program on the machine.
  static std::string XProgramName(const char* pszWhat) {
    return std::string("kordane4-") + pszWhat + "-" + std::to_string(GetCurrentProcessId());
  }

  bool StartEditor() {
    const std::string strExe = EditorExe();
    m_hEditor = StartProgram(strExe, "\"" + strExe + "\"", m_Dir.Path(), false);
    EXPECT_TRUE(m_hEditor) << "the editor could not be started: " << strExe;
    if (!m_hEditor) return false;
    m_dwEditor = GetProcessId(m_hEditor);
    if (!WaitFor([&] { return Stage() != nullptr; })) {
      DWORD dwCode = STILL_ACTIVE;
      const bool bEnded = GetExitCodeProcess(m_hEditor, &dwCode) && dwCode != STILL_ACTIVE;
      ADD_FAILURE() << "the stage window never showed; the editor "
                    << (bEnded ? "ended with status " + std::to_string(dwCode) : std::string("still runs"));
    }
    return Stage() != nullptr;
  }
  void EndEditor() {
    EndGame();
    if (!m_hEditor) return;
    TerminateProcess(m_hEditor, 0);
    WaitForSingleObject(m_hEditor, 10000);
    CloseHandle(m_hEditor);
    m_hEditor = nullptr;
    m_dwEditor = 0;
  }

  // A look that did not hold ends the try it is in.
  struct cTryFailed {};
  // What the try is doing, for a failure's message.
  void Step(const std::string& strStep) { m_strStep = strStep; }
  void Require(bool bHeld, const std::string& strWhy) {
    if (bHeld) return;
    std::string strShown;
    for (HWND h : EditorWindows()) strShown += (strShown.empty() ? "" : " | ") + TitleOf(h);
    // The wall-clock time in Unix seconds, to set the failure beside the machine's own logs.
    FILETIME ft = {};
    GetSystemTimeAsFileTime(&ft);
    const uint64_t nMs = ((uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) / 10000) - 11644473600000ULL;
    ADD_FAILURE() << "at " << nMs / 1000 << "." << std::setfill('0') << std::setw(3) << nMs % 1000 << std::setfill(' ')
                  << ", try " << m_nTry + 1 << ", " << m_strStep << ": " << strWhy << " (the editor shows " << strShown
                  << "; " << EditorThreadState() << "; notepad's thread: "
                  << (m_Notepad.Window() ? ThreadState(GetWindowThreadProcessId(m_Notepad.Window(), nullptr))
                                         : std::string("its thread unknown"))
                  << "; the front's thread: " << ThreadState(0) << ")";
    throw cTryFailed{};
  }

  // Takes the case Tries() times. A try ends at its first look that did not hold, and the next one
  // starts with the editor started anew, as the author would after such a fault.
  void ForEachTry(const std::function<void()>& fnTry) {
    int nFailed = 0;
    const int nTries = Tries();
    for (m_nTry = 0; m_nTry < nTries; ++m_nTry) {
      try {
        Step("the start of the try");
        fnTry();
      } catch (const cTryFailed&) {
        ++nFailed;
        EndEditor();
        if (!StartEditor()) return;
      }
    }
    printf("[  TRIES   ] %d of %d failed\n", nFailed, nTries);
  }

  // The editor's windows.
  HWND Stage() const { return ShownWindow(m_dwEditor, DIALOG_CLASS, STAGE_TITLE); }
  HWND EditorWindow(const char* pszTitle) const { return ShownWindow(m_dwEditor, nullptr, pszTitle); }
  std::vector<HWND> EditorWindows() const { return ShownWindowsOf(m_dwEditor); }
  HWND Game() const { return m_dwGame ? ShownWindow(m_dwGame, GAME_CLASS, "") : nullptr; }

  // What the author sees of a window, for a failure's message.
  std::string Describe(HWND hWnd) const {
    if (!hWnd) return "no window";
    const DWORD dwPid = ProcessOf(hWnd);
    const char* pszWhose = dwPid == m_dwEditor          ? "the editor's"
                           : hWnd == m_Notepad.Window() ? "notepad's"
                           : dwPid == m_dwGame          ? "the game's"
                                                        : "another program's";
    return std::string(pszWhose) + " " + ClassOf(hWnd) + " \"" + TitleOf(hWnd) + "\"";
  }
  // Where the editor's window thread stands as the system sees it, for a failure's message.
  std::string EditorThreadState() const {
    const std::vector<HWND> vShown = EditorWindows();
    return vShown.empty() ? "its thread unknown" : ThreadState(GetWindowThreadProcessId(vShown.back(), nullptr));
  }
  // Where a thread stands as the system sees it. Thread 0 is the one whose input has the front: its
  // active window is the front, and where it has none, its focus can still tell whose input it is.
  std::string ThreadState(DWORD dwThread) const {
    GUITHREADINFO gti = {};
    gti.cbSize = sizeof gti;
    if (!GetGUIThreadInfo(dwThread, &gti)) return "its thread unknown";
    std::string str = "its active window " + Describe(gti.hwndActive) + ", focus " +
                      (gti.hwndFocus ? ClassOf(gti.hwndFocus) + " in " + Describe(GetAncestor(gti.hwndFocus, GA_ROOT))
                                     : std::string("none"));
    if (gti.flags & GUI_INMENUMODE) str += ", in a menu";
    if (gti.flags & GUI_INMOVESIZE) str += ", moving a window";
    if (gti.hwndCapture) str += ", the mouse captured by " + ClassOf(gti.hwndCapture);
    return str;
  }
  // The window of ours whose X window has the X server's keyboard focus.
  std::string DescribeXFocus(uint64_t nFocus) const {
    if (nFocus == m_XProgram.Window()) return "the X program";
    for (DWORD dwPid : {m_dwEditor, ProcessOf(m_Notepad.Window()), m_dwGame})
      for (HWND h : ShownWindowsOf(dwPid))
        if (xkeys::WindowOf(h) == nFocus) return Describe(h);
    for (HWND h : WindowsOf(m_dwEditor, false))
      if (xkeys::WindowOf(h) == nFocus) return Describe(h) + " (hidden)";
    if (nFocus == 1) return "no window (the pointer's)";
    if (nFocus == RootWindow()) return "the root window";
    return "X window " + std::to_string(nFocus) + " (none of ours)";
  }

  // The kind of palette the editor shows ("ブロックパレット" for the stage's block layer, the world
  // map's "イベントパレット"), its windows' titles without their "[コモン]" or "[ステージ]": a Space
  // typed in the stage window or the world map switches it. Empty while the palettes shown are of
  // more than one kind or none, as while a switch hides some and shows others.
  std::string PaletteKind() const {
    static const std::string SUFFIX = "パレット";
    std::string strKind;
    for (HWND h : EditorWindows()) {
      std::string strTitle = TitleOf(h);
      if (strTitle.size() < SUFFIX.size() || strTitle.compare(strTitle.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX))
        continue;
      const size_t nBracket = strTitle[0] == '[' ? strTitle.find(']') : std::string::npos;
      if (nBracket != std::string::npos) strTitle.erase(0, nBracket + 1);
      if (!strKind.empty() && strKind != strTitle) return "";
      strKind = strTitle;
    }
    return strKind;
  }

  static uint64_t RootWindow() {
    static uint64_t s_nRoot = 0;
    std::string strOut;
    if (!s_nRoot && xkeys::RunOnHost("/usr/bin/xwininfo -root", &strOut)) {
      const size_t n = strOut.find("Window id: ");
      if (n != std::string::npos) s_nRoot = strtoull(strOut.c_str() + n + 11, nullptr, 16);
    }
    return s_nRoot;
  }

  // What each program shows of the keys it took, to tell where a typed key acted.
  struct cTaken {
    std::string strNotepad;
    int nXProgram = 0;
    std::string strGame;
  };
  cTaken Taken() const {
    cTaken t;
    t.strNotepad = m_Notepad.Text();
    t.nXProgram = m_XProgram.KeysTaken();
    t.strGame = ReadFileText(m_Dir.File("GameKeys.txt"));
    return t;
  }
  static const char* NameOf(eProgram n) {
    switch (n) {
      case EDITOR:
        return "the editor";
      case NOTEPAD:
        return "notepad";
      case XPROGRAM:
        return "the X program";
      case GAME:
        return "the game";
      default:
        return "nobody";
    }
  }
  // The programs other than the editor that a typed key acted in: what changed since the look
  // before it.
  static std::string ActedIn(const cTaken& a, const cTaken& b) {
    std::string s;
    if (a.strNotepad != b.strNotepad) s += " notepad";
    if (a.nXProgram != b.nXProgram) s += " the X program";
    if (a.strGame != b.strGame) s += " the game";
    return s;
  }

  // Wine hands a key the X server gives any of a program's windows to the focus of its foreground
  // window: with the X focus on another window of the editor's (the stage window behind a dialog
  // Wine made the foreground), the author's keys still go to the foreground.
  bool IsEditorsXWindow(uint64_t nFocus) const {
    for (HWND h : EditorWindows())
      if (xkeys::WindowOf(h) == nFocus) return true;
    return false;
  }

  // The window has the X server's keyboard focus (for the editor, any window of its own) and, when
  // it is Wine's, is Wine's foreground window, by the deadline; then the key typed acts in its
  // program and nowhere else. In the editor a Space typed in the stage window or the world map switches the kind of palette shown,
  // and a key typed in a dialog or box (Escape, a button's letter) closes it; the editor's own
  // changes of its windows meanwhile tell nothing about a key meant for another program. Without
  // the key only the focus and the front are looked at.
  void ExpectKeysIn(eProgram nWho, HWND hWnd, const char* pszKey) {
    const uint64_t nWant = nWho == XPROGRAM ? m_XProgram.Window() : xkeys::WindowOf(hWnd);
    Require(nWant != 0, std::string("no window of ") + NameOf(nWho));
    const bool bSwitch = nWho == EDITOR && pszKey && strcmp(pszKey, "space") == 0;
    uint64_t nFocus = 0;
    HWND hFront = nullptr;
    std::string strKind;
    // A switch typed is seen once the one before it has ended.
    const bool bHeld = WaitFor([&] {
      nFocus = xkeys::Focus();
      hFront = GetForegroundWindow();
      const bool bFocus = nFocus == nWant || (nWho == EDITOR && hFront == hWnd && IsEditorsXWindow(nFocus));
      return bFocus && (nWho == XPROGRAM || hFront == hWnd) && (!bSwitch || !(strKind = PaletteKind()).empty());
    });
    char szFocus[24];
    snprintf(szFocus, sizeof szFocus, " (0x%llx)", static_cast<unsigned long long>(nFocus));
    const std::string strWhere = "the X focus is on " + DescribeXFocus(nFocus) + szFocus + ", Wine's foreground is " +
                                 Describe(hFront) + "; wanted " + (hWnd ? Describe(hWnd) : NameOf(nWho));
    if (!pszKey) {
      Require(bHeld, strWhere);
      return;
    }
    auto ActedInTheEditor = [&] {
      if (nWho != EDITOR) return false;
      if (!bSwitch) return !IsWindow(hWnd) || !IsWindowVisible(hWnd);
      const std::string strNow = PaletteKind();
      return !strNow.empty() && strNow != strKind;
    };
    // Where the key lands tells what the author would see; when the keys are already known to be
    // elsewhere, a key that lands nowhere is not waited for long.
    if (bSwitch && strKind.empty()) strKind = PaletteKind();
    const cTaken before = Taken();
    Require(xkeys::Key(pszKey), std::string("xdotool could not type ") + pszKey);
    std::string strOthers;
    bool bEditor = false;
    WaitFor([&] { return (bEditor = ActedInTheEditor()) || !(strOthers = ActedIn(before, Taken())).empty(); },
            bHeld ? DEADLINE_MS : DEADLINE_MS / 6);
    const std::string strActed = (bEditor ? " the editor" : "") + strOthers;
    // A key that reached notepad in its menu (a window switcher's Alt it saw go down, not up)
    // types nothing there.
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    const bool bNotepadMenu = nWho == NOTEPAD && hWnd &&
                              GetGUIThreadInfo(GetWindowThreadProcessId(hWnd, nullptr), &gui) &&
                              (gui.flags & GUI_INMENUMODE);
    Require(bHeld && strActed == std::string(" ") + NameOf(nWho),
            strWhere + "; " + pszKey + " typed acted in" + (strActed.empty() ? " nobody" : strActed) +
                (bNotepadMenu ? " (notepad is in its menu)" : ""));
  }

  // The stage window has the keys: a Space typed switches its layer, which shows the layer's
  // palettes.
  // The character layer also shows its group window, a tool window that the window manager may
  // focus: the tables keep the stage off that layer between their steps, so that each case asks
  // one thing, and the case that keeps it there asks about the group window.
  void ExpectStageHasTheKeys() {
    HWND h = nullptr;
    Require(WaitFor([&] { return (h = Stage()) != nullptr; }), "the stage window is not shown");
    ExpectKeysIn(EDITOR, h, "space");
    if (!m_bKeepCharaLayer && PaletteKind() == CHARA_PALETTE) ExpectKeysIn(EDITOR, h, "space");
  }
  // Switches the stage to the character layer, its group window shown.
  void StageOnTheCharaLayer() {
    Step("the stage switched to the character layer by Space");
    m_bKeepCharaLayer = true;
    for (int i = 0; i < 3 && PaletteKind() != CHARA_PALETTE; ++i) ExpectKeysIn(EDITOR, Stage(), "space");
    Require(PaletteKind() == CHARA_PALETTE, "the character layer did not come");
  }

  // The author's ways to a window: a click in it. The editor's windows are clicked at the right end
  // of their toolbar, past its buttons, where a click does nothing else and no tool window of theirs
  // lies (the character layer's group window stands right below the stage window's status bar).
  void ClickIn(HWND hWnd) {
    POINT pt = {};
    if (HWND hBar = FindWindowExA(hWnd, nullptr, "ToolbarWindow32", nullptr)) {
      RECT rc = {};
      GetWindowRect(hBar, &rc);
      pt = POINT{rc.right - 20, (rc.top + rc.bottom) / 2};
    } else {
      // Other windows in their middle, a little aside every other time: a hand never clicks the
      // same pixel twice, and Wine has been seen here to take two clicks seconds apart on one spot
      // for a double click (which in notepad selects the word typed before, and the key typed next
      // replaces it with itself).
      pt = xkeys::CentreOf(hWnd);
      pt.x += (m_mClicks[hWnd]++ % 2) * 8;
    }
    // The author clicks a window once it shows: a window the editor or notepad has just shown is
    // mapped by the window manager a moment later.
    Require(WaitFor([&] { return xkeys::XWindowOver(hWnd, pt); }), "the window clicked does not show there");
    Require(xkeys::Click(pt), "xdotool could not click");
  }
  // The author clicks where the program shows, beside a window of the editor's that covers part of
  // it (a large sheet). Without a window manager nothing gives an X program the keyboard as it is
  // clicked; the author's X programs take it on a click themselves, which the test does for it.
  void ClickInXProgram(const cXProgram& x) {
    const RECT rc = xkeys::PlaceOf(x.Window());
    POINT pt = {};
    bool bClear = false;
    for (const LONG nX : {rc.left + 40, rc.right - 40}) {
      pt = POINT{nX, rc.top + 40};
      bClear = true;
      for (HWND h : EditorWindows()) {
        RECT rcEditor = {};
        if (GetWindowRect(h, &rcEditor) && PtInRect(&rcEditor, pt)) bClear = false;
      }
      if (bClear) break;
    }
    Require(bClear, "the editor's windows cover the X program");
    Require(xkeys::RunOnHost("/usr/bin/xdotool mousemove " + std::to_string(pt.x) + " " + std::to_string(pt.y) +
                             " click 1"),
            "xdotool could not click");
    if (!Managed())
      Require(xkeys::RunOnHost("/usr/bin/xdotool windowfocus " + std::to_string(x.Window())),
              "xdotool could not focus the X program");
  }

  // The author goes to the other program by a click and types in it; fnClicked looks at the
  // editor the moment the click is in.
  void AuthorUses(eProgram nWho, const std::function<void()>& fnClicked = nullptr) {
    Step(std::string("the author goes to ") + NameOf(nWho) + " by a click");
    if (nWho == NOTEPAD)
      ClickIn(m_Notepad.Edit());
    else
      ClickInXProgram(m_XProgram);
    if (fnClicked) fnClicked();
    if (nWho == NOTEPAD)
      ExpectKeysIn(NOTEPAD, m_Notepad.Window(), "a");
    else
      ExpectKeysIn(XPROGRAM, nullptr, "a");
  }
  // The author comes back to the stage window by a click and works there.
  void AuthorBackInTheStage() {
    Step("the author back in the stage window by a click");
    ClickIn(Stage());
    ExpectStageHasTheKeys();
  }

  // A window of the editor shown by the deadline.
  HWND WaitForEditorWindow(const char* pszTitle) {
    HWND h = nullptr;
    Require(WaitFor([&] { return (h = EditorWindow(pszTitle)) != nullptr; }), std::string(pszTitle) + " did not open");
    return h;
  }
  // A window of the editor's opened by its menu keys typed in the stage window: it has the keys.
  HWND OpenedByItsMenuKeys(const char* pszTitle, const char* pszKeys) {
    Step(std::string(pszTitle) + " opened by its menu keys");
    Keys(pszKeys);
    const HWND hOpen = WaitForEditorWindow(pszTitle);
    ExpectKeysIn(EDITOR, hOpen, nullptr);
    return hOpen;
  }
  void WaitUntilGone(HWND hWnd, const char* pszWhat) {
    if (WaitFor([&] { return !IsWindow(hWnd) || !IsWindowVisible(hWnd); })) return;
    // A property sheet (its tabs a child of its own) that the editor ended and did not take down
    // answers with no page.
    std::string strSheet;
    DWORD_PTR nPage = 0;
    if (FindWindowExA(hWnd, nullptr, WC_TABCONTROLA, nullptr))
      strSheet = SendMessageTimeoutA(hWnd, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, 2000, &nPage) == 0
                     ? " (no answer)"
                 : nPage ? " (a page current)"
                         : " (no page current)";
    Require(false, std::string(pszWhat) + " stays" + strSheet);
  }
  void Keys(const char* pszKeys) { Require(xkeys::Key(pszKeys), std::string("xdotool could not type ") + pszKeys); }

  // The system's open dialog, known by its file name box, shown by the deadline.
  HWND WaitForOpenDialog() {
    const HWND hStage = Stage();
    HWND hOpen = nullptr;
    Require(WaitFor([&] {
              for (HWND h : EditorWindows())
                if (h != hStage && ClassOf(h) == DIALOG_CLASS && (GetDlgItem(h, 0x47c) || GetDlgItem(h, 0x480)))
                  hOpen = h;
              return hOpen != nullptr;
            }),
            "the open dialog did not come up");
    return hOpen;
  }
  // Ctrl+O typed in the stage window, and the stage's file typed in the open dialog, which is
  // returned with the file's name in it, Return not typed yet.
  HWND OpenDialogWithStage(const std::string& strPath) {
    Step("Ctrl+O typed in the stage window");
    Keys("ctrl+o");
    const HWND hOpen = WaitForOpenDialog();
    ExpectKeysIn(EDITOR, hOpen, nullptr);
    Step("the stage's file typed in the open dialog");
    Require(xkeys::Type(strPath), "xdotool could not type");
    return hOpen;
  }

  // 終了 in the world map's file menu; the map counts as changed once its palette switched, and the
  // box that asks whether to save it has the keys: いいえ by its letter.
  void CloseWorldMapByKeys(HWND hMap) {
    Step("the world map closed by Alt+F, E");
    Keys("alt+f e");
    HWND hBox = nullptr;
    Require(WaitFor([&] { return (hBox = EditorWindow("保存確認")) != nullptr || !IsWindowVisible(hMap); }),
            "the world map neither asked nor closed");
    if (hBox) ExpectKeysIn(EDITOR, hBox, "n");
    WaitUntilGone(hMap, "the world map");
  }

  // The stage window stands above the program in the window manager's stacking.
  void ExpectStageAbove(eProgram nWho) {
    if (!Managed()) return;
    const std::vector<uint64_t> v = ManagedStacking();
    const uint64_t nOther = nWho == XPROGRAM ? m_XProgram.Window() : xkeys::WindowOf(m_Notepad.Window());
    const auto itStage = std::find(v.begin(), v.end(), xkeys::WindowOf(Stage()));
    const auto itOther = std::find(v.begin(), v.end(), nOther);
    Require(itStage != v.end() && itOther != v.end(), "the windows are not in the window manager's stacking");
    Require(itStage > itOther, std::string("the stage window stays behind ") + NameOf(nWho));
  }

  static bool Managed() { return xkeys::WindowsManaged(); }
  void PointerAway() { Require(xkeys::PointerAway(), "xdotool could not move the pointer"); }

  // The ways the author comes back to a window of the editor from another program.
  void ComeBack(HWND hTo, eWayIn nWay) {
    switch (nWay) {
      case IN_BY_CLICK:
        ClickIn(hTo);
        break;
      case IN_BY_TITLE:
        Require(xkeys::Click(xkeys::TitleSpot(hTo, false)), "xdotool could not click");
        break;
      case IN_BY_ALT_TAB:
        PointerAway();
        Keys("alt+Tab");
        break;
    }
  }

  // F5 typed in the stage window: the stand-in game plays; the author clicks its window and plays.
  HWND StartTestPlay() {
    // The layer switched by the Space before shows its palettes, which a window manager may focus.
    Step("the stage window before F5");
    ExpectKeysIn(EDITOR, Stage(), nullptr);
    Step("F5 typed in the stage window");
    Keys("F5");
    HWND hGame = nullptr;
    Require(WaitFor([&] {
              hGame = FindWindowA(GAME_CLASS, nullptr);
              return hGame && IsWindowVisible(hGame);
            }),
            "the game did not start");
    m_dwGame = ProcessOf(hGame);
    PlaceGameWindow(hGame);
    Step("the author clicks the game's window");
    ClickIn(hGame);
    ExpectKeysIn(GAME, hGame, "k");
    return hGame;
  }
  // Clear of the editor's windows, so that the author's click finds it whatever lies above.
  void PlaceGameWindow(HWND hGame) {
    SetWindowPos(hGame, nullptr, GAME_PLACE.left, GAME_PLACE.top, GAME_PLACE.right - GAME_PLACE.left,
                 GAME_PLACE.bottom - GAME_PLACE.top, SWP_NOZORDER | SWP_NOACTIVATE);
    Require(WaitFor([&] { return xkeys::XWindowOver(hGame, xkeys::CentreOf(hGame)); }),
            "the game's window did not come to its place");
  }
  bool GameGone() const {
    if (!m_dwGame) return true;
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, m_dwGame);
    if (!h) return true;
    const bool bGone = WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    CloseHandle(h);
    return bGone;
  }

  void EndGame() {
    if (!m_dwGame) return;
    if (HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, m_dwGame)) {
      TerminateProcess(h, 0);
      WaitForSingleObject(h, 10000);
      CloseHandle(h);
    }
    m_dwGame = 0;
  }

  int m_nTry = 0;
  std::string m_strStep;
  bool m_bKeepCharaLayer = false;
  cTempDir m_Dir;
  cNotepad m_Notepad;
  cXProgram m_XProgram;
  std::map<HWND, int> m_mClicks;  // the clicks ClickIn made in the middle of each window
  HANDLE m_hEditor = nullptr;
  DWORD m_dwEditor = 0;
  DWORD m_dwGame = 0;
};

// Each case a test of its own, each taken Tries() times.
template <class Case>
class cOutsideTable : public cOutsideEditorTest, public ::testing::WithParamInterface<Case> {};

using eProgram = cOutsideEditorTest::eProgram;
using eWayIn = cOutsideEditorTest::eWayIn;
const eProgram NOTEPAD = cOutsideEditorTest::NOTEPAD;
const eProgram XPROGRAM = cOutsideEditorTest::XPROGRAM;

// The names of the cases' parts, which make the tests' names.
inline std::string PartName(eProgram n) { return n == NOTEPAD ? "Notepad" : "XProgram"; }
inline std::string PartName(eWayIn n) {
  return n == cOutsideEditorTest::IN_BY_CLICK ? "Click" : n == cOutsideEditorTest::IN_BY_TITLE ? "TitleBar" : "AltTab";
}
template <class T>
std::string PartName(const T& c) {
  return c.pszName;
}
template <class... T>
std::string PartName(const std::tuple<T...>& t) {
  return std::apply([](const auto&... part) { return (std::string() + ... + PartName(part)); }, t);
}
// A case's parts as the test's listing shows them.
template <class T, class = decltype(T::pszName)>
std::ostream& operator<<(std::ostream& os, const T& c) {
  return os << c.pszName;
}
inline std::ostream& operator<<(std::ostream& os, eProgram n) { return os << PartName(n); }
inline std::ostream& operator<<(std::ostream& os, eWayIn n) { return os << PartName(n); }

// Names each case of a table after its parts.
struct cCaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return PartName(info.param);
  }
};

// A sheet that hides the stage's windows while it is open, opened by its menu keys, and how it is
// closed.
struct cSheet {
  const char* pszName;
  const char* pszKeys;
  const char* pszTitle;
};
inline const cSheet SHEETS[] = {{"System", "alt+p s", "システムの設定"},
                                {"Database", "alt+p d", "データベース"},
                                {"ProjectOptions", "alt+p o", "プロジェクトオプション"},
                                {"StageSettings", "alt+s e", "ステージの設定"}};
// A window that hides the stage's windows while it is open and its menu keys in the stage window.
enum eHider { HIDER_SHEET, HIDER_WORLD_MAP };
struct cHider {
  const char* pszName;
  eHider nWhat;
  const char* pszKeys;
  const char* pszTitle;
};
inline const cHider HIDERS[] = {{"SystemSheet", HIDER_SHEET, "alt+p s", "システムの設定"},
                                {"WorldMap", HIDER_WORLD_MAP, "alt+p w", "ワールドマップ"}};
struct cSheetClose {
  const char* pszName;
  int nButton;  // clicked, or 0: Escape typed
};
inline const cSheetClose SHEET_CLOSES[] = {{"ByOk", IDOK}, {"ByCancel", IDCANCEL}, {"ByEscape", 0}};

// The stage window's view, and the cell of the sample stage's bat in it (a character alone in its
// cell, in the view as the editor starts).
const int STAGE_VIEW_ID = 1006;
const POINT BAT_CELL = {14, 4};

// A test play's game ended as the case says, from its window in front.
enum eGameEnd { GAME_CLOSE_BOX, GAME_OWN_END, GAME_KILLED, GAME_CRASHED };
struct cGameEndCase {
  const char* pszName;
  eGameEnd nHow;
  bool bReportsFirst;
};
inline const cGameEndCase GAME_ENDS[] = {{"CloseBox", GAME_CLOSE_BOX, false},
                                         {"CloseBoxReportingFirst", GAME_CLOSE_BOX, true},
                                         {"OwnEnd", GAME_OWN_END, false},
                                         {"Killed", GAME_KILLED, false},
                                         {"Crashed", GAME_CRASHED, false}};

// What the editor finishes while the author is in another program.
enum eBusy { BUSY_GAME_ENDS, BUSY_GAME_REPORTS_FIRST, BUSY_GAME_KILLED, BUSY_STAGE_READ, BUSY_STAGE_READ_FAILS };
struct cBusyCase {
  const char* pszName;
  eBusy nBusy;
};
inline const cBusyCase BUSY_ENDS[] = {{"GameEnds", BUSY_GAME_ENDS},
                                      {"GameReportsFirst", BUSY_GAME_REPORTS_FIRST},
                                      {"GameKilled", BUSY_GAME_KILLED},
                                      {"StageRead", BUSY_STAGE_READ},
                                      {"StageReadFails", BUSY_STAGE_READ_FAILS}};

// What happens while the stage's character layer is current.
enum eCharaAfter { CHARA_AFTER_SHEET, CHARA_AFTER_GAME, CHARA_AFTER_NOTEPAD };
struct cCharaCase {
  const char* pszName;
  eCharaAfter nAfter;
};
inline const cCharaCase CHARA_CASES[] = {
    {"SheetClosed", CHARA_AFTER_SHEET}, {"GameClosed", CHARA_AFTER_GAME}, {"BackFromNotepad", CHARA_AFTER_NOTEPAD}};

// The window of the editor the author comes back to.
enum eInto { INTO_STAGE, INTO_DIALOG };
struct cInto {
  const char* pszName;
  eInto nInto;
};
inline const cInto INTOS[] = {{"ToStage", INTO_STAGE}, {"ToDialog", INTO_DIALOG}};

// A stage that takes the editor a while to read: three full layers of 512 x 512 cells, every
// record different from the others. 1 when it was written.
inline int SaveSlowStage(const std::string& strPath) {
  const int32_t N = 512;
  std::unique_ptr<cEdStage> p(new cEdStage);
  p->SetSize(N, N, 0, 0);
  for (int32_t i = 0; i < N * N; ++i) {
    const int32_t nCell = p->CellIndex(i % N, i / N);
    const std::string strName = std::to_string(i);
    cEdBlock& b = p->m_vBlockGrid.Unwatched(nCell);
    b.m_nGraphic = static_cast<int16_t>(1 + i % 7);
    b.m_strName = "b" + strName;
    cEdChara& c = p->m_vCharaGrid.Unwatched(nCell);
    c.m_nGraphic = static_cast<int16_t>(1 + i % 7);
    c.m_nControl = 1;
    c.m_strName = "c" + strName;
    cEdItem& t = p->m_vItemGrid.Unwatched(nCell);
    t.m_nGraphic = static_cast<int16_t>(1 + i % 7);
    t.m_strName = "i" + strName;
  }
  return p->Save(strPath.c_str());
}

// The threads a process runs now.
inline std::vector<DWORD> ThreadsOf(DWORD dwPid) {
  std::vector<DWORD> v;
  HANDLE hSnap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (hSnap == INVALID_HANDLE_VALUE) return v;
  THREADENTRY32 te = {};
  te.dwSize = sizeof te;
  for (BOOL b = Thread32First(hSnap, &te); b; b = Thread32Next(hSnap, &te))
    if (te.th32OwnerProcessID == dwPid) v.push_back(te.th32ThreadID);
  CloseHandle(hSnap);
  return v;
}

// Holds the threads a process started since the list was taken (the worker of a stage read), as a
// busy machine would keep them from running, until it goes: what the worker ends with then comes
// after whatever the author did meanwhile, however quickly the stage is read.
class cThreadsHeld {
 public:
  cThreadsHeld(DWORD dwPid, const std::vector<DWORD>& vBefore) {
    for (DWORD dwThread : ThreadsOf(dwPid)) {
      if (std::find(vBefore.begin(), vBefore.end(), dwThread) != vBefore.end()) continue;
      if (HANDLE h = OpenThread(THREAD_SUSPEND_RESUME, FALSE, dwThread)) {
        if (SuspendThread(h) != static_cast<DWORD>(-1))
          m_vHeld.push_back(h);
        else
          CloseHandle(h);
      }
    }
  }
  ~cThreadsHeld() {
    for (HANDLE h : m_vHeld) {
      ResumeThread(h);
      CloseHandle(h);
    }
  }
  bool Any() const { return !m_vHeld.empty(); }
  cThreadsHeld(const cThreadsHeld&) = delete;
  cThreadsHeld& operator=(const cThreadsHeld&) = delete;

 private:
  std::vector<HANDLE> m_vHeld;
};

// Spoils the last records of such a stage, its trailer kept: the file looks whole, and its read
// fails only near its end.
inline bool SpoilNearTheEnd(const std::string& strPath) {
  HANDLE h = CreateFileA(strPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const std::vector<unsigned char> vJunk(4096, 0xFF);
  LARGE_INTEGER size = {}, pos = {};
  DWORD nDone = 0;
  bool bOk = GetFileSizeEx(h, &size) && size.QuadPart > 2 * static_cast<LONGLONG>(vJunk.size());
  if (bOk) {
    pos.QuadPart = size.QuadPart - 4 - static_cast<LONGLONG>(vJunk.size());
    bOk = SetFilePointerEx(h, pos, nullptr, FILE_BEGIN) &&
          WriteFile(h, vJunk.data(), static_cast<DWORD>(vJunk.size()), &nDone, nullptr) && nDone == vJunk.size();
  }
  CloseHandle(h);
  return bOk;
}

}  // namespace outside

// The world map opened by its menu keys from the stage window, with another program used a while
// before and the author back in the stage window by a click since: the world map has the keys,
// and so has its settings dialog, which hides the world map and its palettes while it is open, and
// the world map again once that closes; closed by its menu keys, the world map gives them back to
// the stage window.
class KeysOutsideWorldMap : public outside::cOutsideTable<outside::eProgram> {};
TEST_P(KeysOutsideWorldMap, OpenedAndClosedByKeysAfterAnotherProgramWasUsed) {
  ForEachTry([&] {
    AuthorBackInTheStage();
    AuthorUses(GetParam());
    AuthorBackInTheStage();
    Step("the world map opened by Alt+P, W");
    Keys("alt+p w");
    const HWND hMap = WaitForEditorWindow("ワールドマップ");
    ExpectKeysIn(EDITOR, hMap, "space");
    Step("ワールドマップの設定 opened by Alt+S, W and closed by Escape");
    Keys("alt+s w");
    const HWND hSettings = WaitForEditorWindow("ワールドマップの設定");
    ExpectKeysIn(EDITOR, hSettings, "Escape");
    Step("the world map after its settings closed");
    ExpectKeysIn(EDITOR, hMap, "space");
    CloseWorldMapByKeys(hMap);
    ExpectStageHasTheKeys();
  });
}

// A window that hides the stage's windows while it is open, another program used before it opened
// and again while it was open, the author back in it by one of the ways in: it has the keys, and
// closed, it gives them to the stage window, which stands above that program.
class KeysOutsideVisitedWhileOpen
    : public outside::cOutsideTable<std::tuple<outside::cHider, outside::eWayIn, outside::eProgram>> {};
TEST_P(KeysOutsideVisitedWhileOpen, TheWayBackGivesItTheKeysAndItsCloseTheStageWindow) {
  const outside::cHider& hider = std::get<0>(GetParam());
  const outside::eWayIn nWay = std::get<1>(GetParam());
  const outside::eProgram nOther = std::get<2>(GetParam());
  const bool bMap = hider.nWhat == outside::HIDER_WORLD_MAP;
  ForEachTry([&] {
    AuthorBackInTheStage();
    AuthorUses(nOther);
    AuthorBackInTheStage();
    const HWND hOpen = OpenedByItsMenuKeys(hider.pszTitle, hider.pszKeys);
    AuthorUses(nOther);
    Step(std::string("the author comes back to ") + hider.pszTitle + " by " + outside::PartName(nWay));
    ComeBack(hOpen, nWay);
    if (bMap) {
      ExpectKeysIn(EDITOR, hOpen, "space");
      CloseWorldMapByKeys(hOpen);
    } else {
      // Escape is the sheet's cancel: nothing a click in it changed is kept.
      ExpectKeysIn(EDITOR, hOpen, "Escape");
      WaitUntilGone(hOpen, hider.pszTitle);
    }
    Step(std::string("the stage window after ") + hider.pszTitle + " closed");
    ExpectStageHasTheKeys();
    ExpectStageAbove(nOther);
  });
}

// A Space typed in the stage window switches its layer, and the author clicks another program at
// once, while the editor still shows the next layer's palettes: that program keeps the keys.
class KeysOutsideLayerSwitch : public outside::cOutsideTable<outside::eProgram> {};
TEST_P(KeysOutsideLayerSwitch, AClickOnAnotherProgramRightAfterASwitchKeepsTheKeysThere) {
  ForEachTry([&] {
    AuthorBackInTheStage();
    AuthorUses(GetParam());
    AuthorBackInTheStage();
    // Two clicks on notepad's text this close would make a double click there, which selects the
    // text the next key replaces.
    Sleep(GetDoubleClickTime() + 100);
    Step("Space typed in the stage window, and another program clicked at once");
    Keys("space");
    AuthorUses(GetParam());
    AuthorBackInTheStage();
  });
}

// A sheet that hides the stage's windows, opened by its menu keys with notepad used a while before
// and closed: the stage window has the keys and stands above notepad.
class KeysOutsideSheet : public outside::cOutsideTable<std::tuple<outside::cSheet, outside::cSheetClose>> {};
TEST_P(KeysOutsideSheet, ClosedGivesTheStageWindowTheKeysAndTheTop) {
  const outside::cSheet& sheet = std::get<0>(GetParam());
  const outside::cSheetClose& close = std::get<1>(GetParam());
  ForEachTry([&] {
    AuthorBackInTheStage();
    AuthorUses(NOTEPAD);
    AuthorBackInTheStage();
    const HWND hSheet = OpenedByItsMenuKeys(sheet.pszTitle, sheet.pszKeys);
    Step(std::string(sheet.pszTitle) + " closed " + close.pszName);
    if (close.nButton)
      Require(xkeys::Click(xkeys::CentreOf(GetDlgItem(hSheet, close.nButton))), "xdotool could not click");
    else
      Keys("Escape");
    WaitUntilGone(hSheet, sheet.pszTitle);
    ExpectStageHasTheKeys();
    ExpectStageAbove(NOTEPAD);
  });
}

// A character's data sheet opened by a right double-click on its cell with another layer current,
// another program used a while before: the sheet brings the character layer's palettes in place of
// that layer's as it opens and takes them back as it closes, and the stage window has the keys and
// stands above that program.
class KeysOutsideDataSheet : public outside::cOutsideTable<std::tuple<outside::eProgram, outside::cSheetClose>> {};
TEST_P(KeysOutsideDataSheet, OfAnotherLayerClosedGivesTheStageWindowTheKeysAndTheTop) {
  const outside::eProgram nOther = std::get<0>(GetParam());
  const outside::cSheetClose& close = std::get<1>(GetParam());
  ForEachTry([&] {
    AuthorBackInTheStage();
    AuthorUses(nOther);
    AuthorBackInTheStage();
    // The sample stage's bat, in the view from the start: the stage window leaves the block or item
    // layer current between steps, and neither has anything in that cell.
    Step("the bat's cell double-clicked by the right button");
    const std::string strLayer = PaletteKind();
    Require(!strLayer.empty() && strLayer != outside::CHARA_PALETTE, "the character layer is current");
    const HWND hView = GetDlgItem(Stage(), outside::STAGE_VIEW_ID);
    RECT rc = {};
    Require(hView && GetWindowRect(hView, &rc), "the stage window has no view");
    const POINT pt = {rc.left + outside::BAT_CELL.x * 32 + 16, rc.top + outside::BAT_CELL.y * 32 + 16};
    Require(pt.x < rc.right && pt.y < rc.bottom, "the bat's cell lies outside the view");
    Require(xkeys::RunOnHost("/usr/bin/xdotool mousemove " + std::to_string(pt.x) + " " + std::to_string(pt.y) +
                             " click --repeat 2 --delay 60 3"),
            "xdotool could not click");
    const HWND hSheet = WaitForEditorWindow("キャラデータ");
    ExpectKeysIn(EDITOR, hSheet, nullptr);
    Step(std::string("キャラデータ closed ") + close.pszName);
    if (close.nButton)
      Require(xkeys::Click(xkeys::CentreOf(GetDlgItem(hSheet, close.nButton))), "xdotool could not click");
    else
      Keys("Escape");
    WaitUntilGone(hSheet, "キャラデータ");
    // The layer the author had comes back as the sheet goes: a Space typed before would be seen
    // acting only by the palettes of the layer it leaves.
    Step("the stage window after キャラデータ closed " + std::string(close.pszName));
    Require(outside::WaitFor([&] { return PaletteKind() == strLayer; }), "the layer before the sheet did not come back");
    ExpectStageHasTheKeys();
    ExpectStageAbove(nOther);
  });
}

// A test play's game ended from its window in front, the author having clicked nothing since: the
// stage window has the keys.
class KeysOutsideGameEnd : public outside::cOutsideTable<outside::cGameEndCase> {
 protected:
  void EndGameFromItsWindow(HWND hGame, outside::eGameEnd nHow) {
    switch (nHow) {
      case outside::GAME_CLOSE_BOX:
        Require(xkeys::Click(xkeys::TitleSpot(hGame, true)), "xdotool could not click");
        break;
      case outside::GAME_OWN_END:
        // The stand-in ends its play on Escape.
        Keys("Escape");
        break;
      case outside::GAME_KILLED:
        EndGame();
        break;
      case outside::GAME_CRASHED:
        Keys("c");
        break;
    }
  }
};
TEST_P(KeysOutsideGameEnd, LeavesTheStageWindowTheKeys) {
  if (GetParam().bReportsFirst) {
    ASSERT_TRUE(WriteFileBytes(m_Dir.File("GameReportsFirst.txt"), {}));
  }
  if (GetParam().nHow == outside::GAME_CRASHED) {
    ASSERT_TRUE(WriteFileBytes(m_Dir.File("GameCrashes.txt"), {}));
  }
  ForEachTry([&] {
    AuthorBackInTheStage();
    const HWND hGame = StartTestPlay();
    Step(std::string("the game ended: ") + GetParam().pszName);
    EndGameFromItsWindow(hGame, GetParam().nHow);
    Require(outside::WaitFor([&] { return GameGone(); }), "the game did not end");
    ExpectStageHasTheKeys();
  });
}

// The program in front of the editor closed by Alt+F4, the pointer off every window: the stage
// window behind it has the keys.
class KeysOutsideFrontClosed : public outside::cOutsideTable<outside::eProgram> {};
TEST_P(KeysOutsideFrontClosed, LeavesTheStageWindowBehindItTheKeys) {
  ForEachTry([&] {
    AuthorBackInTheStage();
    Step(std::string("the author goes to another ") + NameOf(GetParam()) + " in front");
    outside::cNotepad notepad;
    outside::cXProgram xprogram;
    if (GetParam() == NOTEPAD) {
      Require(notepad.Start(outside::GAME_PLACE), "notepad did not start");
      ClickIn(notepad.Edit());
      ExpectKeysIn(NOTEPAD, notepad.Window(), nullptr);
    } else {
      Require(xprogram.Start(XProgramName("front"), outside::GAME_PLACE), "xev did not start");
      ClickInXProgram(xprogram);
      Require(outside::WaitFor([&] { return xkeys::Focus() == xprogram.Window(); }), "the X program has no keys");
    }
    Step(std::string(NameOf(GetParam())) + " closed by Alt+F4, the pointer away");
    PointerAway();
    Keys("alt+F4");
    Require(outside::WaitFor([&] { return GetParam() == NOTEPAD ? notepad.Gone() : xprogram.Gone(); }),
            "the program in front did not close");
    ExpectStageHasTheKeys();
  });
}

// The author went to another program while the editor was busy (a test play running, a long
// stage read): what the editor finishes afterwards takes nothing from that program, where what the
// author types lands.
class KeysOutsideBusy : public outside::cOutsideTable<std::tuple<outside::cBusyCase, outside::eProgram>> {
 protected:
  // Ctrl+O in the stage window, the stage's file typed in the open dialog, and the author at once
  // in the other program while the editor reads it. A read that fails ends with the editor's box
  // saying so, which is returned.
  HWND OpenSlowStageAndGo(const std::string& strSlow, outside::eProgram nWhere, bool bFails) {
    const HWND hOld = Stage();
    const HWND hOpen = OpenDialogWithStage(strSlow);
    const std::vector<DWORD> vBefore = outside::ThreadsOf(m_dwEditor);
    Keys("Return");
    // The read's worker is held from the moment it starts until the author is in the other
    // program, as a longer stage would keep it: a read that fails does so within moments, and a
    // read that is cached since the last try can end as the author clicks.
    std::unique_ptr<outside::cThreadsHeld> pHeld;
    Require(outside::WaitFor([&] {
              pHeld.reset(new outside::cThreadsHeld(m_dwEditor, vBefore));
              return pHeld->Any();
            }),
            "the read did not start");
    WaitUntilGone(hOpen, "the open dialog");
    // The keyboard is back in the stage window as the dialog went, before the author's next click
    // (a window manager hands it back a moment later).
    ExpectKeysIn(EDITOR, hOld, nullptr);
    // The stage window is made anew once the stage is in: the author's click was in before.
    AuthorUses(nWhere, [&] {
      Require(IsWindow(hOld) && !EditorWindow(outside::ERROR_CAPTION),
              std::string("the read ended before the author clicked in ") + NameOf(nWhere));
    });
    pHeld.reset();
    Step("the stage read while the author is in " + std::string(NameOf(nWhere)));
    if (!bFails) {
      Require(outside::WaitFor([&] { return !IsWindow(hOld) && Stage(); }), "the stage was not read");
      return nullptr;
    }
    HWND hBox = nullptr;
    Require(outside::WaitFor([&] { return (hBox = EditorWindow(outside::ERROR_CAPTION)) != nullptr; }),
            "no box says that the read failed");
    return hBox;
  }
};
TEST_P(KeysOutsideBusy, TheOtherProgramKeepsTheKeys) {
  const outside::eBusy nBusy = std::get<0>(GetParam()).nBusy;
  const outside::eProgram nWhere = std::get<1>(GetParam());
  if (nBusy == outside::BUSY_GAME_REPORTS_FIRST) {
    ASSERT_TRUE(WriteFileBytes(m_Dir.File("GameReportsFirst.txt"), {}));
  }
  const std::string strSlow = m_Dir.File("data\\stg4\\Slow.stg4_778");
  const bool bRead = nBusy == outside::BUSY_STAGE_READ || nBusy == outside::BUSY_STAGE_READ_FAILS;
  const bool bReadFails = nBusy == outside::BUSY_STAGE_READ_FAILS;
  if (bRead) {
    ASSERT_EQ(1, outside::SaveSlowStage(strSlow));
    if (bReadFails) {
      ASSERT_TRUE(outside::SpoilNearTheEnd(strSlow));
    }
  }
  const HWND hWhere = nWhere == NOTEPAD ? m_Notepad.Window() : nullptr;
  ForEachTry([&] {
    AuthorBackInTheStage();
    HWND hBox = nullptr;
    if (bRead) {
      hBox = OpenSlowStageAndGo(strSlow, nWhere, bReadFails);
    } else {
      const HWND hGame = StartTestPlay();
      AuthorUses(nWhere);
      Step(std::string("the game ends while the author is in ") + NameOf(nWhere));
      if (nBusy == outside::BUSY_GAME_KILLED)
        EndGame();
      else
        PostMessageA(hGame, WM_CLOSE, 0, 0);
      Require(outside::WaitFor([&] { return GameGone(); }), "the game did not end");
    }
    // The editor has its turn, and the author types on.
    WaitForInputIdle(m_hEditor, outside::DEADLINE_MS);
    Step(std::string("the author types on in ") + NameOf(nWhere));
    for (const char* pszKey : {"b", "c", "e"}) ExpectKeysIn(nWhere, hWhere, pszKey);
    if (!hBox) return;
    // The box waited for the author, who comes back to it by a click on its text and answers it.
    Step("the author back in the box by a click");
    const HWND hText = FindWindowExA(hBox, nullptr, "Static", nullptr);
    Require(hText != nullptr, "the box has no text");
    const POINT pt = xkeys::CentreOf(GetWindowTextLengthA(hText) ? hText : FindWindowExA(hBox, hText, "Static", nullptr));
    Require(outside::WaitFor([&] { return xkeys::XWindowOver(hBox, pt); }), "the box does not show");
    Require(xkeys::Click(pt), "xdotool could not click");
    ExpectKeysIn(EDITOR, hBox, "Return");
    ExpectStageHasTheKeys();
  });
}

// A stage read while the author stays in the editor, with another program used before and the
// author's pointer left resting on it (as after a way back by Alt+Tab): the stage window made anew
// has the keys and stands above that program.
class KeysOutsideStageRead : public outside::cOutsideTable<std::tuple<outside::eWayIn, outside::eProgram>> {};
TEST_P(KeysOutsideStageRead, TheNewStageWindowHasTheKeys) {
  const outside::eWayIn nWay = std::get<0>(GetParam());
  const outside::eProgram nBefore = std::get<1>(GetParam());
  const std::string strSlow = m_Dir.File("data\\stg4\\Slow.stg4_778");
  ASSERT_EQ(1, outside::SaveSlowStage(strSlow));
  ForEachTry([&] {
    AuthorBackInTheStage();
    AuthorUses(nBefore);
    Step("the author comes back by " + outside::PartName(nWay));
    ComeBack(Stage(), nWay);
    ExpectStageHasTheKeys();
    Step(std::string("the pointer left on ") + NameOf(nBefore));
    const POINT pt = nBefore == NOTEPAD ? xkeys::CentreOf(m_Notepad.Window())
                                        : POINT{(outside::XPROGRAM_PLACE.left + outside::XPROGRAM_PLACE.right) / 2,
                                                (outside::XPROGRAM_PLACE.top + outside::XPROGRAM_PLACE.bottom) / 2};
    Require(xkeys::PointerTo(pt), "xdotool could not move the pointer");
    const HWND hOld = Stage();
    const HWND hOpen = OpenDialogWithStage(strSlow);
    Keys("Return");
    WaitUntilGone(hOpen, "the open dialog");
    Step("the stage read");
    Require(outside::WaitFor([&] { return !IsWindow(hOld) && Stage(); }), "the stage was not read");
    ExpectStageHasTheKeys();
    ExpectStageAbove(nBefore);
  });
}

// Every way in from another program gives the chosen window of the editor the keys: the stage
// window, or a modal dialog (the new-stage dialog, Ctrl+N).
class KeysOutsideWayIn : public outside::cOutsideTable<std::tuple<outside::eWayIn, outside::eProgram, outside::cInto>> {
};
TEST_P(KeysOutsideWayIn, GivesTheChosenWindowTheKeys) {
  const outside::eWayIn nWay = std::get<0>(GetParam());
  const outside::eProgram nFrom = std::get<1>(GetParam());
  const bool bDialog = std::get<2>(GetParam()).nInto == outside::INTO_DIALOG;
  ForEachTry([&] {
    AuthorBackInTheStage();
    HWND hTo = Stage();
    if (bDialog) {
      Step("the new-stage dialog opened by Ctrl+N");
      Keys("ctrl+n");
      hTo = WaitForEditorWindow("ステージの新規作成");
      ExpectKeysIn(EDITOR, hTo, nullptr);
    }
    AuthorUses(nFrom);
    Step("the author comes back by " + outside::PartName(nWay));
    ComeBack(hTo, nWay);
    if (bDialog) {
      // Escape typed closes the dialog, and the stage window has the keys again.
      ExpectKeysIn(EDITOR, hTo, "Escape");
      WaitUntilGone(hTo, "the new-stage dialog");
      Step("the new-stage dialog closed by Escape");
    }
    ExpectStageHasTheKeys();
  });
}

// (With a window manager.) A running game that puts a new window in place of its own keeps the
// keys, wherever the author's pointer rests meanwhile (on the stage window here), and the author's
// way back from it to the stage window gives the stage window the keys.
class KeysOutsideGameNewWindow : public outside::cOutsideTable<outside::eWayIn> {};
TEST_P(KeysOutsideGameNewWindow, KeepsTheKeysAndTheWayBackGivesThemToTheStage) {
  ASSERT_TRUE(WriteFileBytes(m_Dir.File("GameNewWindow.txt"), {}));
  ForEachTry([&] {
    AuthorBackInTheStage();
    const HWND hGame = StartTestPlay();
    Require(xkeys::PointerTo(xkeys::CentreOf(Stage())), "xdotool could not move the pointer");
    Step("r typed in the game, the pointer resting on the stage window: a new window in place of its own");
    Keys("r");
    HWND hNew = nullptr;
    Require(outside::WaitFor([&] {
              hNew = Game();
              return !IsWindow(hGame) && hNew;
            }),
            "the game's new window did not come");
    ExpectKeysIn(GAME, hNew, "k");
    PlaceGameWindow(hNew);
    Step("the author comes back to the stage window by " + outside::PartName(GetParam()));
    ComeBack(Stage(), GetParam());
    ExpectStageHasTheKeys();
    EndGame();
  });
}

// With the character layer current, its group window shown beside the stage window: the stage
// window has the keys once a sheet that hid them closes, once a test play's game ended and once the
// author came back from another program.
class KeysOutsideCharaLayer : public outside::cOutsideTable<outside::cCharaCase> {};
TEST_P(KeysOutsideCharaLayer, TheStageWindowHasTheKeysNotItsGroupWindow) {
  ForEachTry([&] {
    AuthorBackInTheStage();
    StageOnTheCharaLayer();
    switch (GetParam().nAfter) {
      case outside::CHARA_AFTER_SHEET: {
        Step("システムの設定 opened by its menu keys and closed by Escape");
        Keys("alt+p s");
        const HWND hSheet = WaitForEditorWindow("システムの設定");
        ExpectKeysIn(EDITOR, hSheet, "Escape");
        break;
      }
      case outside::CHARA_AFTER_GAME: {
        const HWND hGame = StartTestPlay();
        Step("the game closed by its close box");
        Require(xkeys::Click(xkeys::TitleSpot(hGame, true)), "xdotool could not click");
        Require(outside::WaitFor([&] { return GameGone(); }), "the game did not end");
        break;
      }
      case outside::CHARA_AFTER_NOTEPAD:
        AuthorUses(NOTEPAD);
        Step("the author back in the stage window by a click");
        ClickIn(Stage());
        break;
    }
    Step(std::string("the stage window after ") + GetParam().pszName);
    // A Space typed there moves on to the item layer, and the next try comes back to this one.
    ExpectStageHasTheKeys();
  });
}

// The tables on either desktop, given the ways in the desktop has and the programs in front that
// Alt+F4 closes there.
#define KEYS_OUTSIDE_TESTS(DESKTOP, WAYS_IN, FRONTS)                                                             \
  INSTANTIATE_TEST_SUITE_P(DESKTOP, KeysOutsideWorldMap, ::testing::Values(outside::NOTEPAD, outside::XPROGRAM), \
                           outside::cCaseName());                                                                \
  INSTANTIATE_TEST_SUITE_P(DESKTOP, KeysOutsideLayerSwitch,                                                      \
                           ::testing::Values(outside::NOTEPAD, outside::XPROGRAM), outside::cCaseName());        \
  INSTANTIATE_TEST_SUITE_P(                                                                                      \
      DESKTOP, KeysOutsideSheet,                                                                                 \
      ::testing::Combine(::testing::ValuesIn(outside::SHEETS), ::testing::ValuesIn(outside::SHEET_CLOSES)),      \
      outside::cCaseName());                                                                                     \
  INSTANTIATE_TEST_SUITE_P(DESKTOP, KeysOutsideDataSheet,                                                        \
                           ::testing::Combine(::testing::Values(outside::NOTEPAD, outside::XPROGRAM),            \
                                              ::testing::ValuesIn(outside::SHEET_CLOSES)),                       \
                           outside::cCaseName());                                                                \
  INSTANTIATE_TEST_SUITE_P(DESKTOP, KeysOutsideGameEnd, ::testing::ValuesIn(outside::GAME_ENDS),                 \
                           outside::cCaseName());                                                                \
  INSTANTIATE_TEST_SUITE_P(DESKTOP, KeysOutsideFrontClosed, FRONTS, outside::cCaseName());                       \
  INSTANTIATE_TEST_SUITE_P(DESKTOP, KeysOutsideBusy,                                                             \
                           ::testing::Combine(::testing::ValuesIn(outside::BUSY_ENDS),                           \
                                              ::testing::Values(outside::NOTEPAD, outside::XPROGRAM)),           \
                           outside::cCaseName());                                                                \
  INSTANTIATE_TEST_SUITE_P(DESKTOP, KeysOutsideWayIn,                                                            \
                           ::testing::Combine(WAYS_IN, ::testing::Values(outside::NOTEPAD, outside::XPROGRAM),   \
                                              ::testing::ValuesIn(outside::INTOS)),                              \
                           outside::cCaseName());                                                                \
  INSTANTIATE_TEST_SUITE_P(DESKTOP, KeysOutsideVisitedWhileOpen,                                                \
                           ::testing::Combine(::testing::ValuesIn(outside::HIDERS), WAYS_IN,                     \
                                              ::testing::Values(outside::NOTEPAD, outside::XPROGRAM)),           \
                           outside::cCaseName());                                                                \
  INSTANTIATE_TEST_SUITE_P(DESKTOP, KeysOutsideStageRead,                                                        \
                           ::testing::Combine(WAYS_IN, ::testing::Values(outside::NOTEPAD, outside::XPROGRAM)),  \
                           outside::cCaseName());                                                                \
  INSTANTIATE_TEST_SUITE_P(DESKTOP, KeysOutsideCharaLayer, ::testing::ValuesIn(outside::CHARA_CASES),            \
                           outside::cCaseName())
