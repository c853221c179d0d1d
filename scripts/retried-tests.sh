#!/usr/bin/env bash
# Names the tests of a ctest log that failed on one try and passed on another
# (ctest --repeat until-pass), parametrized ones too.
#   bash scripts/retried-tests.sh LOG
# A line of ctest names the test and ends in its outcome; a parametrized test has its parameters
# ("# GetParam() = ...") between the two.
set -euo pipefail
awk '
  match($0, /Test +#[0-9]+: [^ ]+/) {
    name = substr($0, RSTART, RLENGTH); sub(/Test +#[0-9]+: /, "", name)
    if ($0 ~ /[ .]Passed +[0-9.]+ sec *$/) passed[name] = 1; else failed[name] = 1
  }
  END { for (n in passed) if (n in failed) print n }' "$1" | sort
