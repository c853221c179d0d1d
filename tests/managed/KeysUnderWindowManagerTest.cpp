// The editor on a desktop with a window manager, which gives the keyboard to the window it maps
// last whatever the program asked for when it showed it: the world map has the keys once it opens
// and once its settings dialog closes, and the stage window once the editor has started and once
// the world map closes, not the palettes shown with them, nor the palette a switch shows; and the
// world map keeps them when a test play ends while it stands in for the stage.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "model/Stage.h"
#include "model/StageEditState.h"
#include "model/WorldMapEditState.h"
#include "project/WmEventDlg.h"
#include "project/WorldMapWnd.h"
#include "resources/StageIds.h"
#include "resources/WorldMapDialogIds.h"
#include "resources/WorldMapIds.h"
#include "stage/StageServices.h"
#include "stage/StageWnd.h"
#include "startup/MainLoop.h"
#include "support/EditorSession.h"
#include "support/ModalStep.h"
#include "support/StartedEditor.h"

namespace {

// The prefix of the test lets the window manager handle its windows (the desktop that
// scripts/test.sh starts with openbox for these tests).
bool WindowsManaged() {
  char sz[8] = "";
  DWORD cb = sizeof sz;
  return RegGetValueA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", "Managed", RRF_RT_REG_SZ, nullptr, sz,
                      &cb) == ERROR_SUCCESS &&
         (sz[0] == 'Y' || sz[0] == 'y');
}

// A window shown without activation, which the window manager focuses once it has dealt with
// every window mapped before it: its activation tells which window had the keys until then.
class cLaterWindow {
 public:
  cLaterWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "LaterWindow";
    RegisterClassA(&wc);
    s_hBefore = s_hFocusBefore = nullptr;
    s_bActivated = false;
    m_hWnd = CreateWindowExA(0, wc.lpszClassName, "later", WS_OVERLAPPEDWINDOW, 40, 40, 200, 100, nullptr,
                             nullptr, wc.hInstance, nullptr);
  }
  ~cLaterWindow() {
    if (m_hWnd) DestroyWindow(m_hWnd);
  }
  // Shows the window and waits until the window manager has given it the keyboard.
  bool ShowAndWaitForFocus() {
    if (!m_hWnd) return false;
    ShowWindow(m_hWnd, SW_SHOWNA);
    return PumpUntil([] { return s_bActivated; }, 20000);
  }
  static HWND s_hBefore;       // the window active until the window manager focused this one
  static HWND s_hFocusBefore;  // and the focus it had

 private:
  static LRESULT CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && !s_bActivated) {
      // Read before the system moves the focus here.
      s_hBefore = reinterpret_cast<HWND>(lParam);
      s_hFocusBefore = GetFocus();
      s_bActivated = true;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
  }
  static bool s_bActivated;
  HWND m_hWnd;
};

HWND cLaterWindow::s_hBefore = nullptr;
HWND cLaterWindow::s_hFocusBefore = nullptr;
bool cLaterWindow::s_bActivated = false;

// The author's pointer on the window, off its palettes, and the window given the keys once the
// window manager has handled every window shown before; the focus it then has (null when it could
// not be given them).
HWND PointAtAndActivate(HWND hWnd) {
  RECT rc;
  GetWindowRect(hWnd, &rc);
  SetCursorPos(rc.left + 60, rc.bottom - 60);
  {
    cLaterWindow settle;
    if (!settle.ShowAndWaitForFocus()) return nullptr;
  }
  if (!Activate(hWnd)) return nullptr;
  SetFocus(hWnd);
  return GetFocus();
}

// Once the window manager has handled the windows shown, the window still has the keys on hFocus;
// they go back to it as they were, as the probe took them.
void ExpectKeysStayWith(HWND hWnd, HWND hFocus) {
  {
    cLaterWindow later;
    ASSERT_TRUE(later.ShowAndWaitForFocus());
    EXPECT_EQ(hWnd, cLaterWindow::s_hBefore);
    EXPECT_EQ(hFocus, cLaterWindow::s_hFocusBefore);
  }
  ASSERT_TRUE(Activate(hWnd));
  SetFocus(hWnd);
}

class KeysUnderWindowManager : public cStartedEditorTest {};

// The settings closed by Escape, OK, the cancel button or the close box: once the window manager
// has handled the windows shown again, the world map has the activation and its focus back.
TEST_F(KeysUnderWindowManager, SettingsClosedLeaveTheKeysWithTheWorldMap) {
  ASSERT_TRUE(WindowsManaged()) << "this test needs a desktop with a window manager (scripts/test.sh)";
  SendMessageA(FrameWnd.m_lpStageWnd->m_hWnd, WM_COMMAND, ID_WORLD_MAP, 0);
  cWorldMapWnd* lpWnd = cWorldMapWnd::Current();
  ASSERT_TRUE(lpWnd);
  SendMessageA(lpWnd->m_hWnd, WM_COMMAND, ID_WM_MODE_CHIP, 0);
  enum eClose { BY_ESCAPE, BY_OK, BY_CANCEL, BY_CLOSE_BOX };
  struct cCase {
    const char* pszWhat;
    eClose nHow;
  };
  const cCase aCases[] = {
      {"Escape", BY_ESCAPE}, {"OK", BY_OK}, {"cancel button", BY_CANCEL}, {"close box", BY_CLOSE_BOX}};
  for (const cCase& c : aCases) {
    SCOPED_TRACE(c.pszWhat);
    // The world map has the keys as the author clicked it.
    {
      cLaterWindow settle;
      ASSERT_TRUE(settle.ShowAndWaitForFocus());
    }
    ASSERT_TRUE(Activate(lpWnd->m_hWnd));
    SetFocus(lpWnd->m_hWnd);
    const HWND hFocus = GetFocus();
    cWhenUp<cWmSettingDlg> step([&](cWmSettingDlg* p) {
      switch (c.nHow) {
        case BY_ESCAPE:
          SetFocus(GetDlgItem(p->m_hWnd, IDC_WST_WIDTH));
          InjectKey(VK_ESCAPE);
          break;
        case BY_OK:
          Click(p, IDC_WMD_OK);
          break;
        case BY_CANCEL:
          Click(p, IDC_WMD_CANCEL);
          break;
        case BY_CLOSE_BOX:
          SendMessageA(p->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
          break;
      }
    });
    SendMessageA(lpWnd->m_hWnd, WM_COMMAND, ID_WM_SETTINGS, 0);
    ASSERT_TRUE(step.Ran());
    EXPECT_FALSE(cWmSettingDlg::Current());
    cLaterWindow later;
    ASSERT_TRUE(later.ShowAndWaitForFocus());
    EXPECT_EQ(lpWnd->m_hWnd, cLaterWindow::s_hBefore);
    EXPECT_EQ(hFocus, cLaterWindow::s_hFocusBefore);
  }
}

// The stage window has the keys once the editor has started, the world map once it opens, and the
// stage window again once the world map closes, not the palettes shown with them.
TEST_F(KeysUnderWindowManager, EditorWindowsHaveTheKeysAfterStartUpAndAsTheWorldMapOpensAndCloses) {
  ASSERT_TRUE(WindowsManaged()) << "this test needs a desktop with a window manager (scripts/test.sh)";
  const HWND hStage = FrameWnd.m_lpStageWnd->m_hWnd;
  {
    SCOPED_TRACE("start-up");
    cLaterWindow later;
    ASSERT_TRUE(later.ShowAndWaitForFocus());
    EXPECT_EQ(hStage, cLaterWindow::s_hBefore);
  }
  ASSERT_TRUE(Activate(hStage));
  SendMessageA(hStage, WM_COMMAND, ID_WORLD_MAP, 0);
  cWorldMapWnd* lpWnd = cWorldMapWnd::Current();
  ASSERT_TRUE(lpWnd);
  {
    SCOPED_TRACE("world map opened");
    cLaterWindow later;
    ASSERT_TRUE(later.ShowAndWaitForFocus());
    EXPECT_EQ(lpWnd->m_hWnd, cLaterWindow::s_hBefore);
  }
  const HWND hMap = lpWnd->m_hWnd;
  ASSERT_TRUE(Activate(hMap));
  SendMessageA(hMap, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindow(hMap));
  {
    SCOPED_TRACE("world map closed");
    cLaterWindow later;
    ASSERT_TRUE(later.ShowAndWaitForFocus());
    EXPECT_EQ(hStage, cLaterWindow::s_hBefore);
  }
}

// A character's data sheet opened by a right double-click with the block layer current, and closed
// by Escape, OK or the cancel button: the block layer is back with its palettes shown again, and
// once the window manager has handled them the stage window still has the activation and the focus.
TEST_F(KeysUnderWindowManager, DataSheetOfAnotherLayerClosedLeavesTheKeysWithTheStage) {
  ASSERT_TRUE(WindowsManaged()) << "this test needs a desktop with a window manager (scripts/test.sh)";
  cStageWnd* lpStage = FrameWnd.m_lpStageWnd;
  const HWND hStage = lpStage->m_hWnd;
  cStageEditState& st = StageEditState;
  POINT pt = {};
  bool bFound = false;
  for (int32_t r = 0; r < 14 && !bFound; ++r)
    for (int32_t c = 0; c < 19 && !bFound; ++c) {
      const int32_t x = lpStage->m_nViewCol + c, y = lpStage->m_nViewRow + r;
      if (x >= Stage.m_nWidth || y >= Stage.m_nHeight) continue;
      if (Stage.m_vCharaGrid[Stage.CellIndex(x, y)].m_nGraphic == 0) continue;
      pt = POINT{lpStage->m_nViewX + c * 32 + 16, lpStage->m_nViewY + r * 32 + 16};
      bFound = true;
    }
  ASSERT_TRUE(bFound) << "the sample stage shows no character";
  // The pointer where the author double-clicks, off the palettes.
  POINT ptScreen = pt;
  ClientToScreen(hStage, &ptScreen);
  SetCursorPos(ptScreen.x, ptScreen.y);
  const WPARAM aButtons[] = {0, PSBTN_OK, PSBTN_CANCEL};  // Escape first
  for (WPARAM wButton : aButtons) {
    SCOPED_TRACE(wButton == PSBTN_OK ? "OK" : wButton == PSBTN_CANCEL ? "cancel button" : "Escape");
    ASSERT_EQ(LAYER_BLOCK, st.m_nLayer);
    {
      cLaterWindow settle;
      ASSERT_TRUE(settle.ShowAndWaitForFocus());
    }
    ASSERT_TRUE(Activate(hStage));
    SetFocus(hStage);
    const HWND hFocus = GetFocus();
    SendMessageA(hStage, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
    HWND hSheet = nullptr;
    ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return (hSheet = FindWindowA(nullptr, "キャラデータ")) != nullptr; }));
    if (wButton) {
      PostMessageA(hSheet, PSM_PRESSBUTTON, wButton, 0);
    } else {
      ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return GetActiveWindow() == hSheet; }));
      InjectKey(VK_ESCAPE);
    }
    ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return !IsWindow(hSheet) && IsWindowEnabled(hStage); }));
    EXPECT_EQ(LAYER_BLOCK, st.m_nLayer);
    cLaterWindow later;
    ASSERT_TRUE(later.ShowAndWaitForFocus());
    EXPECT_EQ(hStage, cLaterWindow::s_hBefore);
    EXPECT_EQ(hFocus, cLaterWindow::s_hFocusBefore);
  }
}

// Space goes through the layers, each showing its own palettes: once the window manager has
// handled them the stage window still has the keys, so Space goes on to the next layer.
TEST_F(KeysUnderWindowManager, LayerSwitchedBySpaceLeavesTheKeysWithTheStage) {
  ASSERT_TRUE(WindowsManaged()) << "this test needs a desktop with a window manager (scripts/test.sh)";
  const HWND hStage = FrameWnd.m_lpStageWnd->m_hWnd;
  cStageEditState& st = StageEditState;
  const HWND hFocus = PointAtAndActivate(hStage);
  ASSERT_TRUE(hFocus);
  for (int32_t nLayer : {LAYER_CHARA, LAYER_ITEM, LAYER_BLOCK}) {
    SCOPED_TRACE(nLayer);
    InjectKey(VK_SPACE);
    ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return st.m_nLayer == nLayer; }));
    ExpectKeysStayWith(hStage, hFocus);
  }
}

// The world map's palette switched by its toolbar button, Space and the menu's パレット変更: once
// the window manager has handled the palette shown, the map still has the keys, so a second Space
// switches again.
TEST_F(KeysUnderWindowManager, PaletteSwitchedLeavesTheKeysWithTheWorldMap) {
  ASSERT_TRUE(WindowsManaged()) << "this test needs a desktop with a window manager (scripts/test.sh)";
  SendMessageA(FrameWnd.m_lpStageWnd->m_hWnd, WM_COMMAND, ID_WORLD_MAP, 0);
  cWorldMapWnd* lpWnd = cWorldMapWnd::Current();
  ASSERT_TRUE(lpWnd);
  const HWND hMap = lpWnd->m_hWnd;
  const HWND hFocus = PointAtAndActivate(hMap);
  ASSERT_TRUE(hFocus);
  const int32_t EVENTS = cWorldMapEditState::MODE_EVENT, CHIPS = cWorldMapEditState::MODE_CHIP;
  struct {
    const char* pszWhat;
    std::function<void()> fnSwitch;
    int32_t nMode;  // the palette shown after it
  } const aSwitches[] = {
      {"toolbar button", [&] { PostMessageA(hMap, WM_COMMAND, ID_WM_TB_EVENTS, 0); }, EVENTS},
      {"Space", [] { InjectKey(VK_SPACE); }, CHIPS},
      {"menu", [&] { PostMessageA(hMap, WM_COMMAND, ID_WM_MODE_EVENT, 0); }, EVENTS},
      {"a second Space", [] { InjectKey(VK_SPACE); }, CHIPS},
  };
  for (const auto& c : aSwitches) {
    SCOPED_TRACE(c.pszWhat);
    c.fnSwitch();
    ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return WorldMapEditState.m_nPaletteMode == c.nMode; }));
    ExpectKeysStayWith(hMap, hFocus);
  }
}

// A test play of the stand-in game started by F5 while the stage window is up, the world map
// opened meanwhile and clicked by the author, and the game ending: killed (the editor sees its
// process end), closed by the author from the world map (it reports), or closed in front (it
// reports, then its window goes). The map keeps the keys: a real Space switches its palette, not
// the stage's layer behind it.
TEST_F(KeysUnderWindowManager, TestPlayEndingWhileTheWorldMapStandsInForTheStageLeavesTheKeysWithTheMap) {
  ASSERT_TRUE(WindowsManaged()) << "this test needs a desktop with a window manager (scripts/test.sh)";
  ASSERT_TRUE(CopyFileA(HostPath(GAME_EXE_PATH).c_str(), m_Dir.File("Game.exe").c_str(), FALSE));
  const HWND hStage = FrameWnd.m_lpStageWnd->m_hWnd;
  enum eEnd { KILLED, CLOSED_BEHIND, CLOSED_IN_FRONT };
  struct {
    const char* pszWhat;
    eEnd nEnd;
  } const aEnds[] = {{"killed", KILLED}, {"closed, reporting", CLOSED_BEHIND}, {"closed in front, reporting", CLOSED_IN_FRONT}};
  for (const auto& e : aEnds) {
    SCOPED_TRACE(e.pszWhat);
    ASSERT_TRUE(Activate(hStage));
    SendMessageA(hStage, WM_COMMAND, ID_TB_TESTPLAY, 0);
    ASSERT_TRUE(TestPlayOn());
    HWND hGame = nullptr;
    ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return (hGame = GameStandInShown()) != nullptr; }, 30000));
    SendMessageA(hStage, WM_COMMAND, ID_WORLD_MAP, 0);
    cWorldMapWnd* lpMap = cWorldMapWnd::Current();
    ASSERT_TRUE(lpMap);
    const HWND hMap = lpMap->m_hWnd;
    const HWND hFocus = PointAtAndActivate(hMap);
    ASSERT_TRUE(hFocus);
    const int32_t nLayer = StageEditState.m_nLayer;
    const int32_t nMode = WorldMapEditState.m_nPaletteMode;
    switch (e.nEnd) {
      case KILLED:
        TerminateProcess(TestPlayGame(), 1);
        // The main loop's wait sees the process end.
        ASSERT_TRUE(PumpThroughMainLoopUntil([] { return IdleStep() && !TestPlayOn(); }, 30000));
        break;
      case CLOSED_IN_FRONT:
        ASSERT_TRUE(PumpUntil([&] {
          SetForegroundWindow(hGame);
          return GetForegroundWindow() == hGame;
        }, 20000));
        [[fallthrough]];
      case CLOSED_BEHIND:
        PostMessageA(hGame, WM_CLOSE, 0, 0);
        ASSERT_TRUE(PumpThroughMainLoopUntil([] { return !TestPlayOn(); }, 30000));
        break;
    }
    ExpectKeysStayWith(hMap, hFocus);
    InjectKey(VK_SPACE);
    EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return WorldMapEditState.m_nPaletteMode != nMode; }));
    EXPECT_EQ(nLayer, StageEditState.m_nLayer);
    EXPECT_FALSE(IsWindowVisible(hStage));
    SendMessageA(hMap, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(hMap));
    ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return !IsWindow(hGame); }, 30000));
  }
}

// The stage window minimised and restored, as from the taskbar: the stage window has the keys
// again. The frame activated all the same (the window manager's switch to it, a click on it) hands
// them straight back: it lies off the screen and does nothing with keys but end the program.
TEST_F(KeysUnderWindowManager, TheFrameNeverKeepsTheKeysFromTheStageWindow) {
  ASSERT_TRUE(WindowsManaged()) << "this test needs a desktop with a window manager (scripts/test.sh)";
  const HWND hStage = FrameWnd.m_lpStageWnd->m_hWnd, hFrame = g_hMainWnd;
  const HWND hFocus = PointAtAndActivate(hStage);
  ASSERT_TRUE(hFocus);
  SendMessageA(hStage, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return IsIconic(hFrame) && !IsWindowVisible(hStage); }));
  {
    cLaterWindow settle;
    ASSERT_TRUE(settle.ShowAndWaitForFocus());
  }
  SendMessageA(hFrame, WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_TRUE(PumpThroughMainLoopUntil([&] { return IdleStep() && IsWindowVisible(hStage) && !IsIconic(hFrame); }));
  ExpectKeysStayWith(hStage, hFocus);

  SetForegroundWindow(hFrame);
  SetActiveWindow(hFrame);
  ASSERT_EQ(hFrame, GetActiveWindow());
  EXPECT_TRUE(PumpThroughMainLoopUntil([&] { return GetActiveWindow() == hStage; }));
  ExpectKeysStayWith(hStage, hFocus);
}

}  // namespace
