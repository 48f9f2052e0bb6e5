#!/usr/bin/env bash
# The library as an installed package: install it into a fresh prefix, build a
# small program against it with find_package(formwork), and run that program.
set -u
build=$(cd "$1" && pwd)
root=$(cd "$2" && pwd)
work=$(mktemp -d)
fail() { echo "FAIL: $*"; rm -rf "$work"; exit 1; }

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
cat >"$work/consumer/main.cpp" <<'CPP'
// A form with a caption, a pen and a string list: parts of every subsystem.
#include <windows.h>

#include <string>

#include "collections/string_list.h"
#include "forms/form.h"
#include "graphics/pen.h"

int main() {
  TForm form;
  form.SetParent(nullptr);
  form.SetCaption("consumer");
  char caption[32] = {};
  GetWindowTextA(form.Handle, caption, sizeof caption);
  TPen pen(PS_SOLID, RGB(255, 0, 0), 3);
  LOGPEN lp = {};
  GetObjectA(pen.Handle, sizeof lp, &lp);
  TStringList list;
  list.SetText("one\ntwo");
  std::string line = std::string(caption) + " " + std::to_string(lp.lopnWidth.x) + " " +
                     std::to_string(list.GetCount()) + "\r\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), DWORD(line.size()), &written, nullptr);
  return 0;
}
CPP

# As a user would: the toolchain and the prefix, nothing else.
cmake -S "$work/consumer" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_PREFIX_PATH="$work/prefix" \
  >"$work/configure.log" 2>&1 || fail "configure: $(tail -15 "$work/configure.log")"
grep -q "formwork::formwork" "$work/prefix/lib/cmake/formwork/formworkTargets.cmake" ||
  fail "no formwork::formwork target exported"
cmake --build "$work/build" >"$work/build.log" 2>&1 || fail "build: $(tail -15 "$work/build.log")"

out=$("$root/tools/wine-run" "$work/build/consumer.exe" 2>/dev/null | tr -d '\r')
status=$?
[ "$status" -eq 0 ] || fail "consumer exited with $status"
[ "$out" = "consumer 3 2" ] || fail "consumer printed '$out'"
echo "consumer: $out"
rm -rf "$work"
echo "PASS"
