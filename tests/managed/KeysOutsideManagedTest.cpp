// Where the author's keys go in the real editor run in its own process on a desktop with a window
// manager (openbox), with Wine's notepad and an X program beside it.
#include "support/OutsideEditor.h"

KEYS_OUTSIDE_TESTS(Openbox,
                   ::testing::Values(outside::cOutsideEditorTest::IN_BY_CLICK, outside::cOutsideEditorTest::IN_BY_TITLE,
                                     outside::cOutsideEditorTest::IN_BY_ALT_TAB),
                   ::testing::Values(outside::NOTEPAD, outside::XPROGRAM));

INSTANTIATE_TEST_SUITE_P(Openbox, KeysOutsideGameNewWindow,
                         ::testing::Values(outside::cOutsideEditorTest::IN_BY_ALT_TAB,
                                           outside::cOutsideEditorTest::IN_BY_CLICK),
                         outside::cCaseName());
