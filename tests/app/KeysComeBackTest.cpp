// Where the author's keys go on a desktop without a window manager.
#include "support/KeysComeBack.h"

namespace {

class KeysComeBack : public cKeysComeBackTest {};

}  // namespace

KEYS_COME_BACK_TESTS(KeysComeBack)
