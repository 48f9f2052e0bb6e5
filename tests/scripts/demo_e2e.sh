#!/usr/bin/env bash
# The demonstration as a separate process: its exact output, its windows, and
# that closing the main window leaves it running until ended from outside.
set -u
build=$1
root=$2
run="$root/tools/wine-run"
probe="$build/tests/window_probe.exe"
out=$(mktemp)
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -f "$out"; exit 1; }

"$run" "$build/demo.exe" >"$out" 2>/dev/null &
pid=$!
report=$("$run" "$probe" find "Ok, is big" | tr -d "\r") && grep -q "^main" <<<"$report" || fail "no window captioned 'Ok, is big': $report"
echo "$report"

# Exactly "demo", CR, LF: no CR CR LF from a text-mode stream.
printf 'demo\r\n' | cmp -s - "$out" || fail "standard output was: $(od -c "$out" | head -2)"

read -r _ cls visible left top right bottom <<<"$(grep '^main' <<<"$report")"
read -r _ wl wt wr wb <<<"$(grep '^work' <<<"$report")"
[ "$cls" = TForm ] || fail "main window class $cls"
[ "$visible" = 1 ] || fail "main window hidden"
width=$((right - left)) height=$((bottom - top))
[ "$left" -eq $(((wr - width) / 2)) ] || fail "left $left, width $width, work area right $wr"
[ "$top" -eq $(((wb - height) / 2)) ] || fail "top $top, height $height, work area bottom $wb"
grep -qx 'other 0 1' <<<"$report" || fail "no hidden second form owned by the main one"

closing=$("$run" "$probe" close "Ok, is big" | tr -d "\r")
echo "$closing"
grep -qx 'window gone' <<<"$closing" || fail "main window not destroyed by closing"
grep -qx 'process running' <<<"$closing" || fail "process ended on close"
kill -0 "$pid" 2>/dev/null || fail "runner gone after close"

kill "$pid"
wait "$pid" 2>/dev/null
rm -f "$out"
echo "PASS"
