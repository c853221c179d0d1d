// Where the author's keys go in the real editor run in its own process on a desktop with a window
// manager (openbox), with Wine's notepad and an X program beside it: every table of the desktop
// without one, with the window manager's own ways in (Alt+Tab) and out (Alt+F4 on the X program),
// and a game that puts a new window in place of its own.
#include "support/OutsideEditor.h"

KEYS_OUTSIDE_TESTS(Openbox,
                   ::testing::Values(outside::cOutsideEditorTest::IN_BY_CLICK, outside::cOutsideEditorTest::IN_BY_TITLE,
                                     outside::cOutsideEditorTest::IN_BY_ALT_TAB),
                   ::testing::Values(outside::NOTEPAD, outside::XPROGRAM));
// Every way back from a running game's window that puts a new window in place of its own.
INSTANTIATE_TEST_SUITE_P(Openbox, KeysOutsideGameNewWindow,
                         ::testing::Values(outside::cOutsideEditorTest::IN_BY_CLICK, outside::cOutsideEditorTest::IN_BY_TITLE,
                                           outside::cOutsideEditorTest::IN_BY_ALT_TAB),
                         outside::cCaseName());

// The stage window minimised by the window manager (its title bar's button), another program used
// meanwhile, and the editor restored by a taskbar's request for the frame (the editor's entry
// there): the stage window and its palettes are back, and the stage window has the keys and stands
// above that program.
class KeysOutsideMinimised : public outside::cOutsideTable<outside::eProgram> {};
TEST_P(KeysOutsideMinimised, RestoredByTheTaskbarGivesTheStageWindowTheKeysAndTheTop) {
  ForEachTry([&] {
    AuthorBackInTheStage();
    AuthorUses(GetParam());
    AuthorBackInTheStage();
    Step("the stage window minimised by the window manager");
    const HWND hStage = Stage();
    Require(xkeys::RunOnHost("/usr/bin/xdotool windowminimize " + std::to_string(xkeys::WindowOf(hStage))),
            "xdotool could not minimise the stage window");
    HWND hFrame = nullptr;
    Require(outside::WaitFor([&] {
              hFrame = nullptr;
              for (HWND h : outside::WindowsOf(m_dwEditor, false))
                if (outside::ClassOf(h) == outside::FRAME_CLASS) hFrame = h;
              return !Stage() && hFrame && IsIconic(hFrame);
            }),
            "the editor did not minimise");
    AuthorUses(GetParam());
    Step("the editor restored by a taskbar's request");
    Require(xkeys::RunOnHost("/usr/bin/xdotool windowactivate " + std::to_string(xkeys::WindowOf(hFrame))),
            "xdotool could not ask for the editor");
    ExpectStageHasTheKeys();
    ExpectStageAbove(GetParam());
  });
}
INSTANTIATE_TEST_SUITE_P(Openbox, KeysOutsideMinimised, ::testing::Values(outside::NOTEPAD, outside::XPROGRAM),
                         outside::cCaseName());

// The author clicks another program the moment a long stage read ends (its notice goes), as the
// editor makes the stage window anew: that program keeps the keys, then and once the editor is done.
class KeysOutsideReadEnds : public outside::cOutsideTable<outside::eProgram> {
 protected:
  // The editor is done making the stage window: the window that stood in for it went.
  bool StandInGone() const {
    int nMarks = 0;
    for (HWND h : outside::WindowsOf(m_dwEditor, false))
      if (outside::ClassOf(h) == "Kordane4_KeysMark") ++nMarks;
    return nMarks == 1;
  }
};
TEST_P(KeysOutsideReadEnds, AClickOnAnotherProgramAsItsNoticeGoesKeepsTheKeysThere) {
  const std::string strSlow = m_Dir.File("data\\stg4\\Slow.stg4_778");
  ASSERT_EQ(1, outside::SaveSlowStage(strSlow));
  const outside::eProgram nWhere = GetParam();
  ForEachTry([&] {
    AuthorBackInTheStage();
    const HWND hOld = Stage();
    const HWND hOpen = OpenDialogWithStage(strSlow);
    Keys("Return");
    WaitUntilGone(hOpen, "the open dialog");
    Step("the stage read");
    HWND hNotice = nullptr;
    Require(outside::WaitFor([&] { return (hNotice = EditorWindow("ステージの読み込み")) != nullptr; }),
            "the read's notice did not show");
    Require(outside::WaitFor([&] { return !IsWindow(hNotice) || !IsWindowVisible(hNotice); }), "the read did not end");
    AuthorUses(nWhere);
    Step(std::string("the stage window made anew while the author is in ") + NameOf(nWhere));
    Require(outside::WaitFor([&] { return Stage() && Stage() != hOld && StandInGone(); }),
            "the stage window was not made anew");
    for (const char* pszKey : {"b", "c"}) ExpectKeysIn(nWhere, nWhere == outside::NOTEPAD ? m_Notepad.Window() : nullptr, pszKey);
  });
}
INSTANTIATE_TEST_SUITE_P(Openbox, KeysOutsideReadEnds, ::testing::Values(outside::NOTEPAD, outside::XPROGRAM), outside::cCaseName());

// The window manager stops while the editor runs (the author quit it, or changed desktops), or
// none was there as it started. Wine waits two seconds for a window manager whenever it hides a
// window it showed without one, or shows one again that the window manager had taken, so a sheet
// that hid the stage window and its palettes and gave them back would hold the editor still for
// seconds at every opening and closing: once the editor found no window manager at work, they stay
// up beneath the sheet, disabled, and the stage window has the keys again as it closes, and the
// sheet goes without Wine's wait. The window manager is started again for the tests after these.
class KeysOutsideWindowManagerGone : public outside::cOutsideEditorTest {
 protected:
  // The window openbox names on the root window as its own is there (the name stays as it exits).
  static bool WindowManagerUp() {
    std::string strOut;
    return xkeys::RunOnHost("(/usr/bin/xprop -id $(/usr/bin/xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*# //p') "
                            "_NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && echo up)",
                            &strOut) &&
           strOut.find("up") != std::string::npos;
  }
  void StopWindowManager() {
    Step("openbox stopped");
    Require(xkeys::RunOnHost("/usr/bin/openbox --exit"), "openbox could not be told to exit");
    Require(outside::WaitFor([] { return !WindowManagerUp(); }), "openbox did not exit");
  }
  void TearDown() override {
    EndEditor();
    if (!m_strWaitLog.empty()) DeleteFileA(HostPath(m_strWaitLog.c_str()).c_str());
    if (!WindowManagerUp())
      xkeys::RunOnHost("setsid /usr/bin/openbox --sm-disable </dev/null >/dev/null 2>&1 &");
    EXPECT_TRUE(outside::WaitFor([] { return WindowManagerUp(); })) << "openbox did not start again";
  }

  // The editor started anew by the host's shell, Wine writing to a log of the test's every wait for
  // a window manager it gave up (two seconds each, the editor still and its windows as they were).
  bool StartEditorNotingWinesWaits() {
    EndEditor();
    m_strWaitLog = xkeys::HostFileName("waits") + ".log";
    const std::string strDir = UnixPathOf(m_Dir.Path()), strExe = UnixPathOf(outside::EditorExe());
    if (strDir.empty() || strExe.empty()) return false;
    if (outside::StartOnHost("cd '" + strDir + "' && WINEDEBUG=-all,fixme+event exec wine '" + strExe + "' >/dev/null 2>" +
                             m_strWaitLog)
            .empty())
      return false;
    // The editor is the program whose stage window shows.
    HWND hStage = nullptr;
    outside::WaitFor([&] {
      hStage = nullptr;
      EnumWindows(
          [](HWND h, LPARAM lParam) -> BOOL {
            if (!IsWindowVisible(h) || outside::ClassOf(h) != outside::DIALOG_CLASS ||
                outside::TitleOf(h).compare(0, strlen(outside::STAGE_TITLE), outside::STAGE_TITLE) != 0)
              return TRUE;
            *reinterpret_cast<HWND*>(lParam) = h;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&hStage));
      return hStage != nullptr;
    });
    if (!hStage) return false;
    m_dwEditor = outside::ProcessOf(hStage);
    m_hEditor = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, m_dwEditor);
    return m_hEditor != nullptr;
  }
  static std::string UnixPathOf(const std::string& strPath) {
    using fnUnixName = char*(__cdecl*)(const wchar_t*);
    const auto pfn = reinterpret_cast<fnUnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t wsz[MAX_PATH] = L"";
    if (!pfn || !MultiByteToWideChar(CP_ACP, 0, strPath.c_str(), -1, wsz, MAX_PATH)) return "";
    char* psz = pfn(wsz);
    if (!psz) return "";
    const std::string s = psz;
    HeapFree(GetProcessHeap(), 0, psz);
    return s;
  }
  // The waits Wine noted so far, once the editor has done what it was doing: it answers a message.
  int WinesWaits(HWND hEditorWindow) {
    DWORD_PTR dw = 0;
    SendMessageTimeoutA(hEditorWindow, WM_NULL, 0, 0, SMTO_NORMAL, outside::DEADLINE_MS, &dw);
    const std::string s = ReadFileText(HostPath(m_strWaitLog.c_str()));
    int n = 0;
    for (size_t i = s.find("wait timed out"); i != std::string::npos; i = s.find("wait timed out", i + 1)) ++n;
    return n;
  }
  std::string m_strWaitLog;

  // Without a window manager no window of Wine's takes the X keyboard of its own: the keys go to
  // the window under the pointer, which the author's click in the stage window leaves there.
  HWND AuthorClicksTheStage() {
    Step("the author clicks the stage window");
    const HWND hStage = Stage();
    Require(hStage != nullptr, "the stage window is not shown");
    ClickIn(hStage);
    Require(outside::WaitFor([&] { return GetForegroundWindow() == hStage; }), "the stage window is not in front");
    return hStage;
  }
  // システムの設定 opened by its menu keys and closed by Escape leaves every window of the editor's
  // shown before up while it is open, and the stage window in front with the keys after. Where the
  // editor was started noting Wine's waits, and has found no window manager already, neither the
  // opening nor the closing waits for one.
  void SheetLeavesTheStageWindowsUp(bool bNoWait = false) {
    const HWND hStage = AuthorClicksTheStage();
    const std::vector<HWND> vUp = EditorWindows();
    const std::string strKind = PaletteKind();
    const int nWaitsBefore = bNoWait ? WinesWaits(hStage) : 0;
    Step("システムの設定 opened by its menu keys and closed by Escape");
    Keys("alt+p s");
    const HWND hSheet = WaitForEditorWindow("システムの設定");
    // Escape is taken once the editor has done opening the sheet; a window it hid for the sheet
    // stays hidden for seconds, until the sheet gives it back as it closes.
    Keys("Escape");
    std::string strHidden;
    Require(outside::WaitFor([&] {
              for (HWND h : vUp)
                if (strHidden.empty() && IsWindow(h) && !IsWindowVisible(h)) strHidden = outside::TitleOf(h);
              return !IsWindow(hSheet) || !IsWindowVisible(hSheet);
            }),
            "the sheet did not close");
    Require(strHidden.empty(), strHidden + " was hidden for the sheet");
    Step("the stage window after the sheet closed");
    StageBackWithTheKeys(hStage, strKind, bNoWait ? nWaitsBefore : -1);
  }
  // The stage window in front and enabled again, Wine having waited for no window manager since
  // nWaitsBefore where it is given, and a Space typed there moves on to the next layer's palettes.
  void StageBackWithTheKeys(HWND hStage, const std::string& strKind, int nWaitsBefore) {
    Require(outside::WaitFor([&] { return GetForegroundWindow() == hStage && IsWindowEnabled(hStage); }),
            "the stage window is not in front and enabled: " + Describe(GetForegroundWindow()) + " is in front");
    if (nWaitsBefore >= 0) {
      const int nWaits = WinesWaits(hStage) - nWaitsBefore;
      Require(nWaits == 0, "Wine waited " + std::to_string(nWaits) + " times for a window manager, two seconds each");
    }
    Keys("space");
    Require(outside::WaitFor([&] {
              const std::string strNow = PaletteKind();
              return !strNow.empty() && strNow != strKind;
            }),
            "the Space typed did not act in the stage window");
  }

  // The system's open dialog, opened by Ctrl+O and closed by Escape, goes without Wine's waiting for
  // a window manager, and the stage window has the keys again after it.
  void OpenDialogGoesWithoutWaiting() {
    const HWND hStage = AuthorClicksTheStage();
    const std::string strKind = PaletteKind();
    const int nWaitsBefore = WinesWaits(hStage);
    Step("the open dialog opened by Ctrl+O and closed by Escape");
    Keys("ctrl+o");
    const HWND hOpen = WaitForOpenDialog();
    Require(outside::WaitFor([&] { return GetForegroundWindow() == hOpen; }), "the open dialog is not in front");
    Keys("Escape");
    WaitUntilGone(hOpen, "the open dialog");
    Step("the stage window after the open dialog closed");
    StageBackWithTheKeys(hStage, strKind, nWaitsBefore);
  }
};

TEST_F(KeysOutsideWindowManagerGone, ASheetLeavesTheStageWindowsUpAndTheStageWindowTheKeys) {
  ForEachTry([&] {
    if (WindowManagerUp()) {
      AuthorBackInTheStage();
      StopWindowManager();
    }
    SheetLeavesTheStageWindowsUp();
  });
}

// The editor started where no window manager is at work, though Wine leaves its windows to one.
TEST_F(KeysOutsideWindowManagerGone, NoneThereAsTheEditorStartsASheetLeavesTheStageWindowsUp) {
  EndEditor();
  ForEachTry([&] {
    if (WindowManagerUp()) StopWindowManager();
    // Every try meets an editor started without one. Its first sheet finds none there; the next
    // waits for none.
    Require(StartEditorNotingWinesWaits(), "the editor did not start");
    SheetLeavesTheStageWindowsUp();
    SheetLeavesTheStageWindowsUp(true);
  });
}

// A dialog of the system's goes as the editor's own do: where the editor, started without a window
// manager at work, has found none (its first sheet), the open dialog closes without Wine's wait.
TEST_F(KeysOutsideWindowManagerGone, NoneThereAsTheEditorStartsTheOpenDialogGoesWithoutWaiting) {
  EndEditor();
  ForEachTry([&] {
    if (WindowManagerUp()) StopWindowManager();
    Require(StartEditorNotingWinesWaits(), "the editor did not start");
    SheetLeavesTheStageWindowsUp();
    OpenDialogGoesWithoutWaiting();
  });
}
