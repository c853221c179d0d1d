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
