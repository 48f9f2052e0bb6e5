#!/usr/bin/env bash
# The DPI suites (tests named Dpi*) once more on displays of 144 and 192 dpi,
# each in a prefix of its own (tools/dpi-prefix): Wine gives all displays of
# a prefix the one DPI of its registry.
set -u
build=$1
status=0
for dpi in 144 192; do
  for suite in forms graphics controls; do
    exe=$build/tests/${suite}_tests.exe
    prefix=$("$2/tools/dpi-prefix" "$dpi" "$exe") || exit 1
    echo "== $suite at $dpi dpi"
    WINEPREFIX=$prefix FORMWORK_TEST_DPI=$dpi "$2/tools/wine-run" "$exe" --gtest_filter='Dpi*' \
      --gtest_brief=1 || status=1
  done
  WINEPREFIX=$prefix wineserver -k </dev/null >/dev/null 2>&1
done
exit $status
