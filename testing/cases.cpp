/*
 * Runs each entry of a case table in a child process and turns the way that child ended into a
 * line of output. Started without arguments, RunCases is the parent: it finds its own executable
 * through ProgramPath and starts it again through RunInOwnProcess, with a case's name as the
 * argument. The child enters RunCases too, takes the branch for a name and hands the case's result
 * back as its exit status.
 */
#include "testing/cases.h"

#include <cstdio>
#include <cstring>

namespace fwtest {

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    // A result equal to the buffer size means the path was cut off, so the buffer doubles, from
    // MAX_PATH (260) to 520 and so on. A failed call gives 0 and so an empty path.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  int n =
      WideCharToMultiByte(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, path.data(), int(path.size()), &out[0], n, nullptr, nullptr);
  return out;
}

TCheck RunInOwnProcess(const std::string& program, const std::string& caseName, DWORD timeoutMs) {
  std::string line = "\"" + program + "\" \"" + caseName + "\"";
  int n = MultiByteToWideChar(CP_UTF8, 0, line.data(), int(line.size()), nullptr, 0);
  // CreateProcessW may write to the command line, so it gets a buffer of its own, one character
  // longer than the text for the closing zero.
  std::wstring wide(n + 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, line.data(), int(line.size()), &wide[0], n);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(nullptr, &wide[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return Failf("%s: could not start %s (error %lu)", caseName.c_str(), program.c_str(),
                 GetLastError());
  DWORD status = 0;
  bool ended = WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0;
  if (ended)
    GetExitCodeProcess(pi.hProcess, &status);
  else
    TerminateProcess(pi.hProcess, 99);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (!ended) return Failf("%s: still running after %lu ms", caseName.c_str(), timeoutMs);
  if (status == 0) return Pass();
  // Wine ends a process that faulted with the low byte of the code.
  if (status == EXCEPTION_ACCESS_VIOLATION || status == 5)
    return Failf(
        "%s: access violation (status %#lx): under the guarded heap, a use of freed "
        "memory",
        caseName.c_str(), status);
  return Failf("%s: ended with status %lu", caseName.c_str(), status);
}

int RunCases(int argc, char** argv, const TCase* cases, size_t count) {
  if (argc > 1 && strcmp(argv[1], "--list") == 0) {
    for (size_t i = 0; i < count; ++i) printf("%s\n", cases[i].Name);
    return 0;
  }
  if (argc > 1) {
    for (size_t i = 0; i < count; ++i)
      if (strcmp(argv[1], cases[i].Name) == 0) return cases[i].Run();
    fprintf(stderr, "no case named %s\n", argv[1]);
    return 2;
  }
  const std::string self = ProgramPath();
  int failed = 0;
  for (size_t i = 0; i < count; ++i) {
    TCheck c = RunInOwnProcess(self, cases[i].Name);
    printf("%-48s %s\n", cases[i].Name, c ? "clean" : c.Message.c_str());
    if (!c) ++failed;
  }
  printf("%lu cases, %d failed\n", static_cast<unsigned long>(count), failed);
  return failed ? 1 : 0;
}

}  // namespace fwtest
