#!/usr/bin/env bash
# Image and string-list saves onto a symbolic link write the file it names and
# keep the link; nothing but the two names is left in the folder. Symbolic
# links are made here because Wine's CreateSymbolicLinkW makes none.
set -u
build=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for kind in image list; do
  mkdir "$work/$kind"
  echo old >"$work/$kind/target"
  ln -s target "$work/$kind/link"
  "$root/tools/wine-run" "$build/tests/save_file.exe" "$kind" "$work/$kind/link" ||
    fail "$kind: the save through the link failed"
  [ -L "$work/$kind/link" ] || fail "$kind: the link was replaced by a file"
  [ "$(readlink "$work/$kind/link")" = target ] || fail "$kind: the link points elsewhere"
  ! echo old | cmp -s - "$work/$kind/target" || fail "$kind: the target kept its old bytes"
  [ "$(ls -A "$work/$kind" | tr '\n' ' ')" = "link target " ] ||
    fail "$kind: left behind: $(ls -A "$work/$kind")"
done
echo "PASS"
