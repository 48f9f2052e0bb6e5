// A table of cases, each run in a process of its own: the way to run
// lifetime cases under the guarded heap (testing/guarded_heap.h), where the
// first use of freed memory ends the process, so that one case's fault can
// neither hide nor cause another's.
//
//   int FreedInItsOwnClick() { ...; return 0; }   // 0: clean
//   const fwtest::TCase kCases[] = {{"freed-in-its-own-click", FreedInItsOwnClick}, ...};
//   int main(int argc, char** argv) { return fwtest::RunCases(argc, argv, kCases); }
//
// Run without arguments the program starts itself once per case and prints
// one line for each; run with a case's name it runs just that case; --list
// prints the names.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "testing/check.h"

namespace fwtest {

struct TCase {
  const char* Name;
  int (*Run)();  // 0 when the case ran clean
};

int RunCases(int argc, char** argv, const TCase* cases, size_t count);
template <size_t N>
int RunCases(int argc, char** argv, const TCase (&cases)[N]) {
  return RunCases(argc, argv, cases, N);
}

// Runs `program caseName` and checks that it ended with status 0; the message
// names a fault (status 0xC0000005, 5 under Wine: an access violation, which
// under the guarded heap is a use of freed memory), a hang or a failed case.
TCheck RunInOwnProcess(const std::string& program, const std::string& caseName,
                       DWORD timeoutMs = 30000);

// This program's own path.
std::string ProgramPath();

}  // namespace fwtest
