// The demonstration: two forms, the first centred and shown with the caption
// "Ok, is big", the second its hidden child; runs until a quit message.
#include <windows.h>

#include <string>

#include "app/application.h"
#include "forms/form.h"

int main() {
  TForm a;
  TForm b;
  a.SetParent(nullptr);
  a.SetCenter(TRUE);
  b.SetParent(a.AsControl());
  a.SetVisible(TRUE);
  Application.SetMainWindow(a.Handle);
  // Written as bytes: a text-mode stream would turn "\r\n" into CR CR LF.
  std::string line = Application.ExeName() + "\r\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written,
            nullptr);
  Application.SetTitle("Ok, is big");
  Application.Run();
  return 0;  // b, then a, are destroyed on the way out
}
