// Where the author's keys go in the real editor run in its own process on a desktop without a
// window manager, with Wine's notepad and an X program beside it. Alt+Tab and Alt+F4 on an X
// program are a window manager's, which this desktop has not.
#include "support/OutsideEditor.h"

KEYS_OUTSIDE_TESTS(NoWindowManager,
                   ::testing::Values(outside::cOutsideEditorTest::IN_BY_CLICK,
                                     outside::cOutsideEditorTest::IN_BY_TITLE),
                   ::testing::Values(outside::NOTEPAD));

// A game that puts a new window in place of its own is the managed desktop's case.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeysOutsideGameNewWindow);
