#!/usr/bin/env bash
# The library as an installed package: install it into a fresh prefix, build a
# small program against it with find_package(formwork), and run that program:
# it must run with the framework's manifest (UTF-8 code page, common controls
# 6) although the consumer never names it.
set -u
build=$(cd "$1" && pwd)
root=$(cd "$2" && pwd)
work=$(mktemp -d)
fail() { echo "FAIL: $*"; rm -rf "$work"; exit 1; }
# The build's own target (i686 or x86_64), and the other one.
toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
toolchain=${toolchain:-$root/cmake/mingw-i686.cmake}
case "$toolchain" in
  *x86_64*) other="$root/cmake/mingw-i686.cmake" ;;
  *) other="$root/cmake/mingw-x86_64.cmake" ;;
esac

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "install: $(tail -5 "$work/install.log")"
[ -f "$work/prefix/include/formwork/forms/form.h" ] || fail "no forms/form.h installed"
[ ! -e "$work/prefix/include/formwork/app/platform.h" ] || fail "the internal platform header was installed"

mkdir -p "$work/consumer"
cat >"$work/consumer/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(consumer CXX)
find_package(formwork 0.1 REQUIRED)
add_executable(consumer main.cpp)
target_link_libraries(consumer PRIVATE formwork::formwork)
CMAKE
cp "$root/tests/scripts/consumer/"* "$work/consumer/"

# As a user would: the toolchain and the prefix, nothing else.
cmake -S "$work/consumer" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$work/prefix" \
  >"$work/configure.log" 2>&1 || fail "configure: $(tail -15 "$work/configure.log")"
grep -q "formwork::formwork" "$work/prefix/lib/cmake/formwork/formworkTargets.cmake" ||
  fail "no formwork::formwork target exported"
cmake --build "$work/build" >"$work/build.log" 2>&1 || fail "build: $(tail -15 "$work/build.log")"

out=$("$root/tools/wine-run" "$work/build/consumer.exe" 2>/dev/null | tr -d '\r')
status=$?
[ "$status" -eq 0 ] || fail "consumer exited with $status"
[ "$out" = "consumer 3 2 65001 6" ] || fail "consumer printed '$out'"
echo "consumer: $out"

# The test kit as a user takes it: formwork::testing and formwork_add_gui_test
# from the package, the tool's GUI test run by CTest through the installed
# runner, under Wine (in this build's prefix, which is made already).
grep -q "formwork::testing" "$work/prefix/lib/cmake/formwork/formworkTargets.cmake" ||
  fail "no formwork::testing target exported"
[ -x "$work/prefix/lib/cmake/formwork/wine-run" ] || fail "no runner installed"
cp -r "$root/tests/scripts/kit_consumer" "$work/kit"
cmake -S "$work/kit" -B "$work/build-kit" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$work/prefix" \
  ${WINEPREFIX:+-DFORMWORK_TEST_WINEPREFIX="$WINEPREFIX"} \
  >"$work/configure.log" 2>&1 || fail "configure the kit consumer: $(tail -15 "$work/configure.log")"
cmake --build "$work/build-kit" >"$work/build.log" 2>&1 ||
  fail "build the kit consumer: $(tail -15 "$work/build.log")"
(cd "$work/build-kit" && ctest --output-on-failure >"$work/ctest.log" 2>&1) ||
  fail "the kit consumer's test: $(tail -20 "$work/ctest.log")"
echo "kit consumer: its GUI test passed under CTest"

# A program with a manifest of its own turns the package's off before
# find_package: the same consumer then runs without common controls 6.
cmake -S "$work/consumer" -B "$work/build-own" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DFORMWORK_MANIFEST=OFF >"$work/configure.log" 2>&1 ||
  fail "configure without the manifest: $(tail -15 "$work/configure.log")"
cmake --build "$work/build-own" >"$work/build.log" 2>&1 ||
  fail "build without the manifest: $(tail -15 "$work/build.log")"
out=$("$root/tools/wine-run" "$work/build-own/consumer.exe" 2>/dev/null | tr -d '\r')
[[ $out == "consumer 3 2 "[0-9]*" 0" ]] || fail "consumer without the manifest printed '$out'"
echo "consumer without the manifest: $out"

# The package of one target is never taken for the other: a consumer built
# for the other target finds it unsuitable, so packages for both can be
# installed and named side by side.
if [ -f "$other" ]; then
  cmake -S "$work/consumer" -B "$work/build-other" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$other" -DCMAKE_PREFIX_PATH="$work/prefix" \
    >"$work/configure.log" 2>&1 && fail "a consumer for the other target took this package"
  grep -q "formworkConfig.cmake.*version:" "$work/configure.log" ||
    fail "the other target's consumer failed for another reason: $(tail -15 "$work/configure.log")"
  echo "consumer for the other target: package refused"
fi
rm -rf "$work"
echo "PASS"
