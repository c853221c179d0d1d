// The keys come back to the editor's window in front after everything of its own goes, on a
// desktop whose window manager gives the keyboard to a window of its choosing as one goes.
#include "support/KeysComeBack.h"

namespace {

class KeysComeBackUnderWindowManager : public cKeysComeBackTest {};

}  // namespace

KEYS_COME_BACK_TESTS(KeysComeBackUnderWindowManager)
KEYS_COME_BACK_AFTER_A_GAME_REPORTS_IN_FRONT(KeysComeBackUnderWindowManager)
