#!/usr/bin/env bash
# The start command's Wine prefix keeps the windows a window manager handles, whatever the test
# command did before it: the test command makes its own prefix's windows unmanaged, the start
# command's prefix stays as Wine's default has it, and a setting an earlier test run left in the
# start command's prefix goes when the editor is started.
#   StartPrefixStaysManaged.sh ROOT BUILD_DIR
set -uo pipefail
ROOT="$1"
SOURCE_PREFIX="$2/wine-unmanaged"
fail() { echo "FAILED: $*" >&2; exit 1; }
[ -f "$SOURCE_PREFIX/user.reg" ] || fail "no test prefix at $SOURCE_PREFIX (run through scripts/test.sh)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Two prefixes as an earlier run of the scripts left them, both unmanaged: copies of the test
# prefix that share its files (the registry files Wine rewrites are copies of their own).
for name in wine wine-unmanaged; do
  cp -al "$SOURCE_PREFIX" "$work/$name"
  for f in user.reg system.reg userdef.reg; do cp --remove-destination "$SOURCE_PREFIX/$f" "$work/$name/$f"; done
done
managed_setting() { grep '^"Managed"=' "$1/user.reg" 2>/dev/null || echo "none"; }
[ "$(managed_setting "$work/wine")" = '"Managed"="N"' ] || fail "the copy is not unmanaged to start with"
run() {
  (
    export BUILD_DIR="$work"
    source "$ROOT/scripts/winenv.sh"
    "$1"
    # Stopping the Wine server writes the registry out.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  )
}
for step in test_prefix_up start_prefix_up test_prefix_up; do
  run "$step"
  echo "after $step: start prefix $(managed_setting "$work/wine"), test prefix $(managed_setting "$work/wine-unmanaged")"
done
[ "$(managed_setting "$work/wine")" = "none" ] || fail "the start command's prefix has $(managed_setting "$work/wine")"
[ "$(managed_setting "$work/wine-unmanaged")" = '"Managed"="N"' ] || fail "the test prefix lost its setting"
echo "passed"
