#!/usr/bin/env bash
# Saving onto a full disk: a 64 KB file system mounted for the test (as root),
# reached by the test program through its Unix path.
set -u
build=$1
source=$2
work=$(mktemp -d)
cleanup() { umount "$work" 2>/dev/null; rmdir "$work"; }
trap cleanup EXIT
if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=64k tmpfs "$work" 2>/dev/null; then
  echo "SKIP: mounting a small file system needs root"
  exit 0
fi
status=0
for run in "graphics_tests ImageFiles.AFullDiskFailsTheSaveAndKeepsTheOldFile" \
           "collections_tests IniFile.AFullDiskFailsTheWriteAndKeepsTheOldFile"; do
  set -- $run
  rm -rf "${work:?}"/*
  FORMWORK_FULL_DISK="$work" "$source/tools/wine-run" "$build/tests/$1.exe" \
    --gtest_filter="$2" >"$work.log" 2>&1
  cat "$work.log"
  grep -q '\[  PASSED  \] 1 test' "$work.log" || status=1
  rm -f "$work.log"
done
exit $status
