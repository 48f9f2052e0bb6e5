// The program the consumer scripts build the user's way. It prints its
// caption, a pen width, a line count (parts of every subsystem), then the
// process code page and the major version of the common controls it got.
#include <windows.h>

#include <string>

#include "collections/string_list.h"
#include "common_controls.h"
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
                     std::to_string(list.GetCount()) + " " + std::to_string(GetACP()) + " " +
                     std::to_string(CommonControlsVersion()) + "\r\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), DWORD(line.size()), &written, nullptr);
  return 0;
}
