#!/usr/bin/env bash
# The runner's handling of Wine's own crashes, with a stand-in for wine: a
# run that dies of SIGSEGV is run once more, statuses and other signals pass
# through unchanged.
set -u
root=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/bin" "$work/prefix"
touch "$work/prefix/.formwork-ready"
cat >"$work/bin/wine" <<'SH'
#!/usr/bin/env bash
case "$1" in
  status) echo "out"; exit "$2" ;;
  crash-once)
    if [ -f "$STATE/crashed" ]; then echo "second"; exit 0; fi
    touch "$STATE/crashed"; echo "first"; kill -SEGV $$ ;;
  crash-always) echo "again"; kill -SEGV $$ ;;
  killed) kill -KILL $$ ;;
esac
exit 0
SH
# The stand-in server is never up, so the runner starts nothing else.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/wineserver"
chmod +x "$work/bin/wine" "$work/bin/wineserver"

run() {
  rm -f "$work/crashed"
  PATH="$work/bin:$PATH" STATE="$work" WINEPREFIX="$work/prefix" DISPLAY=:99 \
    "$root/tools/wine-run" "$@" >"$work/out" 2>"$work/err"
}
expect() {  # status, standard output, whether the retry was announced
  [ "$status" = "$1" ] || fail "$case: status $status, expected $1"
  [ "$(cat "$work/out")" = "$2" ] || fail "$case: output '$(cat "$work/out")', expected '$2'"
  if grep -q "Wine itself crashed" "$work/err"; then said=yes; else said=no; fi
  [ "$said" = "$3" ] || fail "$case: retry announced: $said, expected $3"
}

case="exit status"; run status 7; status=$?; expect 7 "out" no
case="crash once"; run crash-once; status=$?; expect 0 "$(printf 'first\nsecond')" yes
case="crash twice"; run crash-always; status=$?; expect 139 "$(printf 'again\nagain')" yes
case="killed"; run killed; status=$?; expect 137 "" no
echo "PASS"
