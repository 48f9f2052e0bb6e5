// What a tool needs around its windows, against the raw calls it replaces:
// a call handed to the UI thread, settings read from an INI file.
#include "bench/harness.h"

#include <windows.h>

#include "app/application.h"
#include "collections/ini_file.h"

#include <cstdio>
#include <string>

namespace {

int g_raw_calls = 0;

LRESULT CALLBACK RawProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP) {
    ++g_raw_calls;
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

}  // namespace

// One call queued and run through the framework's loop, against one message
// posted to a window of one's own and dispatched by a plain loop.
FW_BENCH_CASE("queue round trip vs a posted message", 1.20) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = RawProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "BenchRawQueue";
  RegisterClassA(&wc);
  HWND raw = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             wc.hInstance, nullptr);
  int calls = 0;
  fwbench::Compare(
      "",
      [&] {
        Application.Queue([](void* c) { ++*static_cast<int*>(c); }, &calls);
        Application.ProcessMessages();
        return calls;
      },
      [&] {
        PostMessageA(raw, WM_APP, 0, 0);
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
          TranslateMessage(&msg);
          DispatchMessageA(&msg);
        }
        return g_raw_calls;
      });
  DestroyWindow(raw);
}

// Settings read one key at a time from a file of 20 sections of 20 keys, the
// key changing every read: the record keeps the parsed file, the system
// looks the file up again on every call.
FW_BENCH_CASE("INI read of one key vs GetPrivateProfileStringW", 1.00) {
  std::string path = std::string(FORMWORK_BENCH_DIR) + "/settings_bench.ini";
  {
    FILE* f = fopen(path.c_str(), "wb");
    for (int s = 0; s < 20; ++s) {
      fprintf(f, "[section %d]\r\n", s);
      for (int k = 0; k < 20; ++k) fprintf(f, "key%d = value %d of %d\r\n", k, k, s);
    }
    fclose(f);
  }
  std::wstring wide(path.begin(), path.end());
  std::string names[400];
  std::wstring wideSections[400], wideKeys[400];
  for (int i = 0; i < 400; ++i) {
    names[i] = "key" + std::to_string(i % 20);
    wideSections[i] = L"section " + std::to_wstring(i / 20);
    wideKeys[i] = L"key" + std::to_wstring(i % 20);
  }
  std::string sections[20];
  for (int s = 0; s < 20; ++s) sections[s] = "section " + std::to_string(s);
  TIniFile ini(path);
  unsigned mine = 0, raw = 0;
  fwbench::Compare(
      "",
      [&] {
        unsigned i = mine++ * 7 % 400;
        return ini.ReadString(sections[i / 20], names[i], "").size();
      },
      [&] {
        unsigned i = raw++ * 7 % 400;
        wchar_t buffer[256];
        return GetPrivateProfileStringW(wideSections[i].c_str(), wideKeys[i].c_str(), L"", buffer,
                                        256, wide.c_str());
      });
  remove(path.c_str());
}
