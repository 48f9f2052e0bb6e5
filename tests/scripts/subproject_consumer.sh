#!/usr/bin/env bash
# The library as a sub-project: a consumer takes the repo in through
# add_subdirectory and through FetchContent from a local path. Either way only
# the library is built (no tests, examples, demo or benchmarks of the repo),
# and the consumer's program runs with the framework's manifest. A program
# that brings its own manifest turns the framework's off and gets only its own.
set -u
build=$(cd "$1" && pwd)
root=$(cd "$2" && pwd)
# The target of the build under test: the consumer is built for it too.
toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
toolchain=${toolchain:-$root/cmake/mingw-i686.cmake}
work=$(mktemp -d)
fail() { echo "FAIL: $*"; rm -rf "$work"; exit 1; }

# $1: folder name; $2: how the consumer takes the repo in; $3: a pattern of
# what it prints; the rest: more configure arguments.
consumer() {
  local dir="$work/$1"
  mkdir -p "$dir"
  cp "$root/tests/scripts/consumer/"* "$dir/"
  {
    echo 'cmake_minimum_required(VERSION 3.20)'
    echo 'project(consumer CXX)'
    echo "$2"
    echo 'add_executable(consumer main.cpp ${CONSUMER_EXTRA})'
    echo 'target_link_libraries(consumer PRIVATE formwork)'
    echo 'if(CONSUMER_EXTRA AND NOT CONSUMER_KEEP_MANIFEST)'
    echo '  set_target_properties(consumer PROPERTIES FORMWORK_NO_MANIFEST ON)'
    echo 'endif()'
  } >"$dir/CMakeLists.txt"
  shift 2
  local expected=$1
  shift
  cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" "$@" \
    >"$dir/configure.log" 2>&1 || fail "$dir: configure: $(tail -15 "$dir/configure.log")"
  [ "$expected" = warned ] && return
  ! grep -q "manifest of its own" "$dir/configure.log" || fail "$dir: warned of a second manifest"
  cmake --build "$dir/build" >"$dir/build.log" 2>&1 ||
    fail "$dir: build: $(tail -15 "$dir/build.log")"
  ! grep -q "merge failure" "$dir/build.log" || fail "$dir: linker: $(grep "merge failure" "$dir/build.log")"
  # Only the library and the consumer: no program of the repo's own.
  local extra
  extra=$(find "$dir/build" -name '*.exe' ! -path '*/CMakeFiles/*' ! -name consumer.exe)
  [ -z "$extra" ] || fail "$dir: built more than the library: $extra"
  grep -q "googletest\|gtest" "$dir/build/build.ninja" && fail "$dir: the repo's tests are configured"
  local out
  out=$("$root/tools/wine-run" "$dir/build/consumer.exe" 2>/dev/null | tr -d '\r')
  # shellcheck disable=SC2053
  [[ $out == $expected ]] || fail "$dir: consumer printed '$out', not '$expected'"
  echo "$dir: $out"
}

consumer subdirectory "add_subdirectory(\"$root\" formwork)" "consumer 3 2 65001 6"
consumer fetch "include(FetchContent)
FetchContent_Declare(formwork SOURCE_DIR \"$root\")
FetchContent_MakeAvailable(formwork)" "consumer 3 2 65001 6"

# Its own manifest, which asks for neither UTF-8 nor common controls 6: the
# system's code page, whichever it is, and no redirection of comctl32.
# Without the property, GNU ld would warn of two manifests and keep one.
cat >"$work/own.manifest" <<'XML'
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0"/>
XML
echo "1 24 \"$work/own.manifest\"" >"$work/own.rc"
consumer own "add_subdirectory(\"$root\" formwork)" "consumer 3 2 [0-9]* 0" \
  -DCONSUMER_EXTRA="$work/own.rc"

# The same without the property: configuring warns that two would be linked.
consumer two "add_subdirectory(\"$root\" formwork)" warned \
  -DCONSUMER_EXTRA="$work/own.rc" -DCONSUMER_KEEP_MANIFEST=ON
grep -q "consumer links formwork and has a manifest of its own" "$work/two/configure.log" ||
  fail "two manifests: no warning at configure time: $(tail -15 "$work/two/configure.log")"

# The option turns it off for every target, with no manifest in its place.
consumer option "add_subdirectory(\"$root\" formwork)" "consumer 3 2 [0-9]* 0" -DFORMWORK_MANIFEST=OFF

rm -rf "$work"
echo "PASS"
