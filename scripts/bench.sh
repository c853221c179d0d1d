#!/bin/bash
# Builds and runs the benchmarks under Wine, each in a scratch folder of its own:
#   bash scripts/bench.sh            every benchmark
#   bash scripts/bench.sh stagefile  one of them (stagefile, editing, startup, lists, keyrepeat, recovery)
#   BUSY=1 bash scripts/bench.sh     the same with four cores kept busy beside them (bench/busy)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/build.sh"
source "$ROOT/scripts/winenv.sh"
BUSY_PID=
stop_busy() { if [ -n "$BUSY_PID" ]; then kill "$BUSY_PID" 2>/dev/null || true; wait "$BUSY_PID" 2>/dev/null || true; fi; }
trap 'stop_busy; wine_down' EXIT
test_prefix_up
if [ "${BUSY:-0}" = 1 ]; then
  wine "$BUILD_DIR/bench/busy/BusyCores.exe" 3600 &
  BUSY_PID=$!
  sleep 2
fi
declare -A EXE=([stagefile]=StageFileBench [editing]="EditingBench FillEditorBench SaveEditorBench FillOpenBench" [startup]=StartUpBench
          [lists]=ListsBench [keyrepeat]=KeyRepeatBench [recovery]=RecoveryBench)
NAMES=("${@:-stagefile editing startup lists keyrepeat recovery}")
# Every benchmark runs, whatever the one before it found: one that misses a target ends with a
# status of its own, which the script passes on at the end.
STATUS=0
for name in ${NAMES[@]}; do
  exes="${EXE[$name]:-}"
  if [ -z "$exes" ]; then echo "no benchmark named $name" >&2; exit 2; fi
  for exe in $exes; do
    dir="$(mktemp -d)"
    echo "== $exe"
    (cd "$dir" && wine "$BUILD_DIR/bench/$name/$exe.exe") || STATUS=$?
    rm -rf "$dir"
  done
done
exit "$STATUS"
