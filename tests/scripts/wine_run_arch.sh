#!/usr/bin/env bash
# The runner's choice of loader and prefix by the program's machine type,
# with stand-ins for both loaders: a 64-bit program goes to the 64-bit
# loader, anything else to the 32-bit one, and a
# prefix made for the other architecture is refused before Wine is started.
set -u
root=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/bin"
for loader in wine wine64; do
  printf '#!/bin/sh\necho "%s $WINEARCH $WINEPREFIX"\n' "$loader" >"$work/bin/$loader"
done
printf '#!/bin/sh\nexit 1\n' >"$work/bin/wineserver"
chmod +x "$work/bin/"*

# The smallest headers the runner reads: "MZ", e_lfanew at 0x3c, "PE\0\0"
# and the machine field.
program() {  # file, machine as two little-endian bytes in printf escapes
  { printf 'MZ'; head -c 58 /dev/zero; printf '\100\000\000\000'
    printf 'PE\000\000'; printf "$2"; head -c 64 /dev/zero; } >"$1"
}
program "$work/x64.exe" '\144\206'
program "$work/x86.exe" '\114\001'
printf 'not a program' >"$work/text.exe"

run() {  # prefix, program
  PATH="$work/bin:$PATH" DISPLAY=:99 WINEPREFIX="$1" \
    "$root/tools/wine-run" "$2" >"$work/out" 2>"$work/err"
}
ready() {  # a made prefix of that architecture
  mkdir -p "$1"
  touch "$1/.formwork-ready"
  echo "#arch=$2" >"$1/system.reg"
}
ready "$work/p32" win32
ready "$work/p64" win64

check() {  # case, expected status, expected output (a pattern)
  # shellcheck disable=SC2053
  [ "$status" = "$2" ] && [[ $(cat "$work/out") == $3 ]] ||
    fail "$1: status $status, output '$(cat "$work/out")', error '$(cat "$work/err")'"
}
run "$work/p64" "$work/x64.exe"; status=$?; check "x64 program" 0 "wine64 win64 $work/p64"
run "$work/p32" "$work/x86.exe"; status=$?; check "x86 program" 0 "wine win32 $work/p32"
run "$work/p32" "$work/text.exe"; status=$?; check "no program" 0 "wine win32 $work/p32"
run "$work/p32" "$work/x64.exe"; status=$?; check "x64 in a 32-bit prefix" 126 ""
grep -q "not a win64 prefix" "$work/err" || fail "no word on the refused prefix: $(cat "$work/err")"
run "$work/p64" "$work/x86.exe"; status=$?; check "x86 in a 64-bit prefix" 126 ""
echo "PASS"
