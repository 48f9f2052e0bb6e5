// Child process: how many bytes a list box record holds through operator new
// around its window's end and its next window. Status 0: the record holds its
// items once without a window and no copy with one; 1: it does not (the
// figures go to stderr).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "controls/list_box.h"
#include "forms/form.h"

namespace {

// Live bytes of operator new; a size header before each block.
long long g_live = 0;

void* Take(size_t size) {
  auto* block = static_cast<size_t*>(malloc(size + 16));
  if (!block) throw std::bad_alloc();
  block[0] = size;
  g_live += static_cast<long long>(size);
  return reinterpret_cast<char*>(block) + 16;
}

void Give(void* p) {
  if (!p) return;
  auto* block = reinterpret_cast<size_t*>(static_cast<char*>(p) - 16);
  g_live -= static_cast<long long>(block[0]);
  free(block);
}

constexpr int kItems = 100000;

}  // namespace

void* operator new(size_t size) { return Take(size); }
void* operator new[](size_t size) { return Take(size); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }

int main() {
  TForm form;
  form.SetParent(nullptr);
  TListBox list(&form, 0, 0, 200, 200);
  const std::string item = "an item long enough to be stored on the heap";
  for (int i = 0; i < kItems; ++i) list.Add(item);
  const long long windowed = g_live;
  form.DestroyHandle();
  const long long kept = g_live - windowed;
  form.SetParent(nullptr);
  const long long again = g_live - windowed;
  fprintf(stderr, "kept without a window: %lld bytes; with the next window: %lld bytes\n", kept,
          again);
  bool ok = list.GetCount() == kItems && kept >= static_cast<long long>(kItems * item.size()) &&
            again < 64 * 1024;
  return ok ? 0 : 1;
}
