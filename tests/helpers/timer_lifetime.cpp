// Child process: one lifetime case of timers per mode, under the guarded
// heap, where a tick that reaches a freed timer is an access violation at
// once. Status 0: clean; 1: a count disagreed (the line goes to stderr); 2:
// unknown mode.
#include "tests/support/guarded_heap.h"

#include <cstdio>
#include <cstring>

#include "app/timer.h"

namespace {

#define CHECK(condition)                                      \
  do {                                                        \
    if (!(condition)) {                                       \
      fprintf(stderr, "line %d: %s\n", __LINE__, #condition); \
      return 1;                                               \
    }                                                         \
  } while (0)

void PumpFor(DWORD ms) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < ms;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

int g_ticks = 0;
TTimer* g_other = nullptr;

// Each slot touches its record before and (for the ones that keep it)
// after what it does, so a freed record faults.
void FreeSelf(TTimer* t) {
  ++g_ticks;
  delete t;
}
void StopThenFree(TTimer* t) {
  ++g_ticks;
  t->SetEnabled(FALSE);
  t->SetInterval(0);
  delete t;
}
void FreeOther(TTimer* t) {
  ++g_ticks;
  *static_cast<int*>(t->Data) += 1;
  delete g_other;
  g_other = nullptr;
}
void Count(TTimer* t) {
  ++g_ticks;
  *static_cast<int*>(t->Data) += 1;
}
void FreeSelfAndRestartOther(TTimer* t) {
  ++g_ticks;
  delete t;
  g_other->SetInterval(g_other->Interval + 1);
}

int Run(const char* mode) {
  if (!strcmp(mode, "freed-in-own-slot")) {
    new TTimer(10, FreeSelf);
    PumpFor(200);
    CHECK(g_ticks == 1);
  } else if (!strcmp(mode, "stopped-then-freed-in-own-slot")) {
    new TTimer(10, StopThenFree);
    PumpFor(200);
    CHECK(g_ticks == 1);
  } else if (!strcmp(mode, "freed-with-a-tick-queued")) {
    // The tick is due before the record goes; pumping afterwards must drop it.
    int own = 0;
    auto* t = new TTimer(10, Count, &own);
    Sleep(60);
    delete t;
    PumpFor(150);
    CHECK(g_ticks == 0);
  } else if (!strcmp(mode, "other-freed-while-both-due")) {
    int first = 0, second = 0;
    auto* a = new TTimer(10, FreeOther, &first);
    g_other = new TTimer(10, Count, &second);
    Sleep(60);  // both ticks due: whichever comes second meets what the first did
    PumpFor(150);
    CHECK(first >= 1);
    CHECK(g_other == nullptr);
    delete a;
  } else if (!strcmp(mode, "freed-in-slot-others-keep-running")) {
    int other = 0;
    new TTimer(10, FreeSelfAndRestartOther);
    g_other = new TTimer(15, Count, &other);
    PumpFor(250);
    CHECK(g_ticks >= 1);
    CHECK(other >= 1);
    delete g_other;
  } else if (!strcmp(mode, "stack-timer-out-of-scope")) {
    {
      int own = 0;
      TTimer t(10, Count, &own);
      PumpFor(60);
      CHECK(own >= 1);
      Sleep(30);
    }
    int before = g_ticks;
    PumpFor(100);
    CHECK(g_ticks == before);
  } else {
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return argc == 2 ? Run(argv[1]) : 2; }
