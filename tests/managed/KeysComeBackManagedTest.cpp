// Where the author's keys go on a desktop whose window manager gives the keyboard to a window of
// its choosing as one goes.
#include "support/KeysComeBack.h"

namespace {

class KeysComeBackUnderWindowManager : public cKeysComeBackTest {};

}  // namespace

KEYS_COME_BACK_TESTS(KeysComeBackUnderWindowManager)
KEYS_COME_BACK_UNDER_A_WINDOW_MANAGER_TESTS(KeysComeBackUnderWindowManager)
