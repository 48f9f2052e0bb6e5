// Shows the framework's open dialog on a folder of files named outside
// ASCII, for the screenshot of the common dialogs (tools/screenshots), and
// removes the folder once the dialog is closed.
#include <windows.h>

#include <string>

#include "forms/dialogs.h"

int main() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string folder = std::string(temp) +
                             "Gr\xC3\xBC\xC3\x9F"
                             "e";
  const char* names[] = {"caf\xC3\xA9 au lait.txt",
                         "cr\xC3\xA8me br\xC3\xBBl\303\251e.txt",  // octal: hex would take the "e"
                         "\xC3\x84pfel.txt", "jalape\xC3\xB1o.txt"};
  CreateDirectoryA(folder.c_str(), nullptr);
  for (const char* name : names)
    CloseHandle(CreateFileA((folder + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, 0, nullptr));
  TOpenDialog open;
  open.SetTitle(
      "\xC3\x96"
      "ffnen");
  open.SetInitialDir(folder);
  open.SetFilter("Text files (*.txt)|*.txt|All files|*.*");
  open.SetFileName(names[0]);
  BOOL confirmed = open.Execute();
  for (const char* name : names) DeleteFileA((folder + "\\" + name).c_str());
  RemoveDirectoryA(folder.c_str());
  return confirmed ? 0 : 1;
}
