#!/usr/bin/env bash
# The DPI suites (tests named Dpi*) once more on displays of 144 and 192 dpi.
# Wine gives every display of a prefix the one DPI of its registry (LogPixels
# under HKCU\Control Panel\Desktop, read when the server starts), so each DPI
# has a prefix of its own beside the default one, made on first use.
set -u
build=$1
run=$2/tools/wine-run
status=0
for dpi in 144 192; do
  prefix=$build/wine-dpi$dpi
  for suite in forms graphics; do
    exe=$build/tests/${suite}_tests.exe
    if [ ! -f "$prefix.ready" ]; then
      # The first run makes the prefix for the program's architecture; the
      # server then ends so that it reads the new value when it starts again.
      WINEPREFIX=$prefix "$run" "$exe" --gtest_list_tests >/dev/null 2>&1
      arch=win32
      grep -q '^#arch=win64' "$prefix/system.reg" 2>/dev/null && arch=win64
      WINEPREFIX=$prefix FORMWORK_WINEARCH=$arch "$run" reg add 'HKCU\Control Panel\Desktop' \
        /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
      WINEPREFIX=$prefix wineserver -k </dev/null >/dev/null 2>&1
      WINEPREFIX=$prefix wineserver -w </dev/null >/dev/null 2>&1
      touch "$prefix.ready"
    fi
    echo "== $suite at $dpi dpi"
    WINEPREFIX=$prefix FORMWORK_TEST_DPI=$dpi "$run" "$exe" --gtest_filter='Dpi*' --gtest_brief=1 ||
      status=1
  done
  WINEPREFIX=$prefix wineserver -k </dev/null >/dev/null 2>&1
done
exit $status
