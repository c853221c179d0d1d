// Where the author's keys go in the real editor run in its own process on a desktop with a window
// manager (openbox), with Wine's notepad and an X program beside it: the windows that take the
// place of the stage window and its palettes, opened and closed after another program was used,
// and a click on another program right after a layer switch.
#include "support/OutsideEditor.h"

INSTANTIATE_TEST_SUITE_P(Openbox, KeysOutsideWorldMap, ::testing::Values(outside::NOTEPAD, outside::XPROGRAM),
                         outside::cCaseName());
INSTANTIATE_TEST_SUITE_P(Openbox, KeysOutsideLayerSwitch, ::testing::Values(outside::NOTEPAD, outside::XPROGRAM),
                         outside::cCaseName());
INSTANTIATE_TEST_SUITE_P(Openbox, KeysOutsideSheet,
                         ::testing::Combine(::testing::ValuesIn(outside::SHEETS),
                                            ::testing::ValuesIn(outside::SHEET_CLOSES)),
                         outside::cCaseName());
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeysOutsideGameEnd);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeysOutsideFrontClosed);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeysOutsideBusy);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeysOutsideWayIn);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeysOutsideCharaLayer);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeysOutsideGameNewWindow);
