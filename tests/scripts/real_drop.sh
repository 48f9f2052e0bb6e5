#!/usr/bin/env bash
# Files dropped on a form by another program through the desktop's drag and
# drop (X's, which Wine turns into the system's drop): a native X program,
# built here, drops two files with names outside ASCII on the test's window.
set -u
build=$1
source=$2
if ! command -v cc >/dev/null || [ ! -f /usr/include/X11/Xlib.h ]; then
  echo "SKIP: no C compiler with the X11 headers for the drop source"
  exit 0
fi
# One display for both programs: the runner's own would be unknown here.
. "$source/tools/setup.sh"
formwork_display
work=$(mktemp -d)
trap 'rm -rf "$work"; formwork_stop_display' EXIT
cc -O1 -o "$work/xdnd_source" "$source/tests/scripts/xdnd_source.c" -lX11 || exit 1
mkdir "$work/files"
for name in "Grüße 世界.txt" "notes & more 😀.md"; do
  printf '%s' "$name" >"$work/files/$name"
done
title="drop target $$"
FORMWORK_REAL_DROP="$title" "$source/tools/wine-run" "$build/tests/forms_tests.exe" \
  --gtest_filter='DropFiles.ARealDropFromAnotherProgramOpensEachFile' >"$work/log" 2>&1 &
test_pid=$!
"$work/xdnd_source" "$title" "$work/files/Grüße 世界.txt" "$work/files/notes & more 😀.md"
drop_status=$?
wait $test_pid
status=$?
cat "$work/log"
[ $drop_status = 0 ] || { echo "the drop source failed ($drop_status)"; status=1; }
grep -q '\[  PASSED  \] 1 test' "$work/log" || status=1
exit $status
