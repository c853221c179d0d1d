#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine.
#   bash scripts/test.sh [ctest arguments]
#   BUSY=1 bash scripts/test.sh [ctest arguments]   the same with four cores kept busy beside the
#                                                   tests (bench/busy), as on a loaded machine
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/build.sh"

source "$ROOT/scripts/winenv.sh"
BUSY_PID=
stop_busy() { if [ -n "$BUSY_PID" ]; then kill "$BUSY_PID" 2>/dev/null || true; wait "$BUSY_PID" 2>/dev/null || true; fi; }
trap 'stop_busy; wine_down' EXIT
# Without a window manager Wine waits two seconds whenever it hides a managed top-level window;
# the test prefix keeps its windows unmanaged. It is a prefix of its own: the start command's
# editor keeps the windows a window manager handles.
test_prefix_up
JOBS="${JOBS:-$(nproc)}"
# Window tests each take a desktop of the pool, one per test job (tests/support/run-test.sh);
# the other tests run on the X server and prefix above. A desktop's prefix is a copy of this one.
test_prefix_ready() { wine_prefix_current && wine_dialog_fonts_mapped && windows_unmanaged; }
# The tests of what a window manager does run on one more desktop, with openbox and a prefix
# whose windows it manages.
wine_managed_desktop_up "$BUILD_DIR/desktops"
wine_desktops_up "$JOBS" "$BUILD_DIR/desktops" test_prefix_ready
export HOME_FOR_TESTS="$BUILD_DIR/asound"
# The load starts once the desktops are up, so that it weighs on the tests only.
if [ "${BUSY:-0}" = 1 ]; then
  wine "$BUILD_DIR/bench/busy/BusyCores.exe" 36000 </dev/null >/dev/null 2>&1 &
  BUSY_PID=$!
fi
cd "$BUILD_DIR"
# A Wine process that fails to start under load (no output, no time) is run once more; a test
# that fails twice fails the run. Tests that needed the second try are named at the end, so that
# a test that fails now and then does not go unseen.
LOG="$BUILD_DIR/ctest-output.log"
set +e
HOME="$BUILD_DIR/asound" ctest --output-on-failure -j"$JOBS" --resource-spec-file "$BUILD_DIR/desktops/resources.json" \
  --repeat until-pass:2 "$@" 2>&1 | tee "$LOG"
rc=${PIPESTATUS[0]}
set -e
RETRIED=$(bash "$ROOT/scripts/retried-tests.sh" "$LOG")
if [ -n "$RETRIED" ]; then
  echo
  echo "Passed only on their second try:"
  echo "$RETRIED" | sed 's/^/  /'
else
  echo "No test needed a second try."
fi
exit "$rc"
