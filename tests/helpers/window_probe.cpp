// Looks at another process's forms from inside the same Wine prefix.
//   window_probe find CAPTION   waits for that top-level window, prints it,
//                               the work area and the other forms of its process
//   window_probe close CAPTION  closes it through its system menu command and
//                               reports whether its process lives on
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

struct Found {
  const char* caption;
  HWND window;
};

BOOL CALLBACK FindCaption(HWND w, LPARAM p) {
  auto* f = reinterpret_cast<Found*>(p);
  char text[256] = {};
  GetWindowTextA(w, text, sizeof text);
  if (!strcmp(text, f->caption)) {
    f->window = w;
    return FALSE;
  }
  return TRUE;
}

HWND WaitFor(const char* caption) {
  for (int i = 0; i < 200; ++i) {
    Found f = {caption, nullptr};
    EnumWindows(FindCaption, reinterpret_cast<LPARAM>(&f));
    if (f.window) return f.window;
    Sleep(50);
  }
  return nullptr;
}

struct Others {
  HWND main;
  DWORD pid;
};

BOOL CALLBACK PrintOthers(HWND w, LPARAM p) {
  auto* o = reinterpret_cast<Others*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char cls[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (w != o->main && pid == o->pid && !strcmp(cls, "TForm"))
    printf("other %d %d\n", IsWindowVisible(w) ? 1 : 0, GetWindow(w, GW_OWNER) == o->main ? 1 : 0);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  HWND main = WaitFor(argv[2]);
  if (!main) {
    printf("missing\n");
    return 1;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(main, &pid);
  if (!strcmp(argv[1], "find")) {
    RECT r, work;
    GetWindowRect(main, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    char cls[64] = {};
    GetClassNameA(main, cls, sizeof cls);
    printf("main %s %d %ld %ld %ld %ld\n", cls, IsWindowVisible(main) ? 1 : 0, r.left, r.top,
           r.right, r.bottom);
    printf("work %ld %ld %ld %ld\n", work.left, work.top, work.right, work.bottom);
    Others o = {main, pid};
    EnumWindows(PrintOthers, reinterpret_cast<LPARAM>(&o));
    return 0;
  }
  if (!strcmp(argv[1], "close")) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    for (int i = 0; i < 100 && IsWindow(main); ++i) Sleep(50);
    printf("window %s\n", IsWindow(main) ? "open" : "gone");
    Sleep(500);  // a process that was going to end has ended by now
    printf("process %s\n", WaitForSingleObject(process, 0) == WAIT_TIMEOUT ? "running" : "ended");
    return 0;
  }
  return 2;
}
