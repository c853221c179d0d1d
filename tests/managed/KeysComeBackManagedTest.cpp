// Where the author's keys go on a desktop whose window manager gives the keyboard to a window of
// its choosing as one goes.
#include "support/KeysComeBack.h"

namespace {

// A game that closes its window before it shows the new one: Wine activates the next window it
// finds, and the window manager offers the keyboard to the window it focused before; both are the
// editor's, and which comes last decides. The game here shows its new window first.
class KeysComeBackUnderWindowManager : public cKeysComeBackTest {
 protected:
  bool NewGameWindowFirst() const override { return true; }
};

}  // namespace

KEYS_COME_BACK_TESTS(KeysComeBackUnderWindowManager)
KEYS_COME_BACK_UNDER_A_WINDOW_MANAGER_TESTS(KeysComeBackUnderWindowManager)
