#!/usr/bin/env bash
# Runs a test program under Wine for ctest.
#
# Window tests run on the desktop ctest gave them: scripts/test.sh starts a pool of desktops, each
# an X server and a Wine prefix with its own Wine server, and hands them to the tests through
# ctest's resource groups (CTEST_RESOURCE_GROUP_0_DESKTOP reads "id:d3,slots:1"). A test alone on
# its desktop has its windows activated, its keys injected and its named objects (the editor's
# single-instance guard) seen by nobody else, and the programs it starts (the editor, the driver)
# inherit the same X server and prefix. Without a resource group (the listing of the tests, the
# tests that need no window, or ctest run without the pool) the program runs on the caller's X
# server and prefix.
#
# The program's output goes through files, and the test ends when the program does. Wine starts
# some of its own processes on demand (the desktop process with the first window of a prefix),
# and such a process keeps the standard handles of the program that started it for as long as it
# lives: had they been ctest's pipes, ctest would wait for that process, not for the test, and
# time the test out long after it passed.
# Usage: run-test.sh DESKTOPS_DIR PROGRAM [ARGS...]
set -uo pipefail
desktops="$1"
shift
# The tests of what a window manager does take the one desktop that has one the same way
# (CTEST_RESOURCE_GROUP_0_MANAGED_DESKTOP).
desktop="${CTEST_RESOURCE_GROUP_0_DESKTOP:-${CTEST_RESOURCE_GROUP_0_MANAGED_DESKTOP:-}}"
if [ -n "$desktop" ]; then
  id="${desktop#id:}"
  id="${id%%,*}"
  export WINEPREFIX="$desktops/$id/wine"
  DISPLAY="$(cat "$desktops/$id/display")"
  export DISPLAY
fi
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
pid=
# ctest stops a test that runs out of time: the program goes with it.
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; exit 143' TERM INT
# A program that failed without a word within moments ran no test: Wine did not start it (a
# loaded machine now and then has it end at once with status 1). It is started again, up to
# twice, and said so; a program that fails that way every time is named with its status.
for start in 1 2 3; do
  began=$SECONDS
  wine "$@" >"$out" 2>"$err" </dev/null &
  pid=$!
  wait "$pid"
  rc=$?
  pid=
  if [ "$rc" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ $((SECONDS - began)) -gt 5 ] || [ "$start" = 3 ]; then
    break
  fi
  echo "run-test.sh: $(basename "$1") ended with status $rc at once and printed nothing; started again" >&2
done
cat "$out"
cat "$err" >&2
if [ "$rc" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "run-test.sh: $(basename "$1") ended with status $rc and printed nothing" >&2
fi
exit "$rc"
