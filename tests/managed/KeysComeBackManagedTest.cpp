// The keys come back to the editor's window in front after everything of its own goes, on a
// desktop whose window manager gives the keyboard to a window of its choosing as one goes.
#include "support/KeysComeBack.h"

namespace {

class KeysComeBackUnderWindowManager : public cKeysComeBackTest {};

}  // namespace

KEYS_COME_BACK_TESTS(KeysComeBackUnderWindowManager)
// A game that tells from its window in front and closes with only the stage window behind it is
// not here: under the window manager the front still goes to the other program now and then.
