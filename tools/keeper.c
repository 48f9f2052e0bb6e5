/* Holds one hidden window for as long as the prefix's wineserver runs. Wine
 * otherwise starts its desktop process anew for every program that opens a
 * window; that process inherits the program's output pipes and keeps them
 * open about a second after the program ends, which CTest waits out. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  (void)previous;
  (void)command;
  (void)show;
  CreateWindowExA(0, "STATIC", "formwork-runner-keeper", 0, 0, 0, 1, 1, NULL, NULL, instance,
                  NULL);
  Sleep(INFINITE);
  return 0;
}
