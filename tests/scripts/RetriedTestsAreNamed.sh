#!/usr/bin/env bash
# The test command's closing summary names every test that passed only on a later try: plain
# tests, tests that crashed the first time, and parametrized tests, whose line carries their
# parameters between the name and the outcome; a test that never passed, or passed at once, is
# not named.
#   RetriedTestsAreNamed.sh ROOT
set -uo pipefail
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
cat >"$log" <<'LOG'
      Start  5: Suite.Name
  1/916 Test   #5: Suite.Name ...............................   Passed    0.50 sec
      Start  7: Recovery/Rows.Case/0
  2/916 Test   #7: Recovery/Rows.Case/0  # GetParam() = (1, "a b") ....***Failed    0.50 sec
  3/916 Test   #7: Recovery/Rows.Case/0  # GetParam() = (1, "a b") ....   Passed    0.70 sec
  4/916 Test  #12: Keys.Crash .............Exception: SegFault  0.20 sec
  5/916 Test  #12: Keys.Crash .............   Passed    0.20 sec
  6/916 Test  #13: Keys.Stuck .............***Timeout  60.01 sec
  7/916 Test  #13: Keys.Stuck .............***Timeout  60.01 sec
  8/916 Test  #14: Passed.Once ............   Passed    0.01 sec
The following tests FAILED:
	 13 - Keys.Stuck (Timeout)
LOG
got="$(bash "$1/scripts/retried-tests.sh" "$log")"
want="$(printf 'Keys.Crash\nRecovery/Rows.Case/0')"
if [ "$got" != "$want" ]; then
  echo "FAILED: named \"$got\", wanted \"$want\"" >&2
  exit 1
fi
