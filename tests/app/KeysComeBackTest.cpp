// The keys come back to the editor's window in front after everything of its own goes, on a
// desktop without a window manager.
#include "support/KeysComeBack.h"

namespace {

class KeysComeBack : public cKeysComeBackTest {};

}  // namespace

KEYS_COME_BACK_TESTS(KeysComeBack)
KEYS_COME_BACK_AFTER_A_GAME_REPORTS_IN_FRONT(KeysComeBack)
