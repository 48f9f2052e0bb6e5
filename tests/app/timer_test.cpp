/*
 * Drives TTimer through real Win32 message loops and checks when its slot runs. Ticks arrive only
 * while the timer's own thread dispatches messages, so the tests alternate PumpFor with changes to
 * the timer and then look at what the slots recorded. Stamp appends to the shared g_times, which a
 * test clears first; CountIn adds to an int of the test that Data points to. The parameterized
 * cases run in a helper process and are judged by its exit code.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/timer.h"
#include "support/win32_test.h"

namespace {

// The unsigned difference stays right when GetTickCount wraps to zero. With an empty queue the
// wait lasts at most 5 ms, so the deadline is noticed even when no message comes.
void PumpFor(DWORD ms) {
  // Many due timers keep the queue full: the time is checked at every message.
  for (DWORD start = GetTickCount(); GetTickCount() - start < ms;) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageA(&msg);
    else
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

std::vector<DWORD> g_times;
void Stamp(TTimer*) { g_times.push_back(GetTickCount()); }
void CountIn(TTimer* t) { ++*static_cast<int*>(t->Data); }

TEST(Timer, TicksAtItsIntervalWithoutAnyWindowOfTheProgram) {
  g_times.clear();
  DWORD start = GetTickCount();
  TTimer timer(50, Stamp);
  PumpFor(600);
  timer.SetEnabled(FALSE);
  // About 12 ticks fit in 600 ms; asking for 5 leaves room for a slow machine. This must stop the
  // test on failure, since back() and the division below need a non-empty list.
  ASSERT_GE(g_times.size(), 5u);
  // The system rounds intervals to its tick: never early by more than one
  // tick, and late only by what a busy machine adds.
  DWORD previous = start;
  for (DWORD t : g_times) {
    EXPECT_GE(t - previous, 50u - 16u);
    previous = t;
  }
  EXPECT_LE((g_times.back() - start) / g_times.size(), 50u + 40u);
}

TEST(Timer, RunsOnlyWhileEnabledWithAnIntervalAndASlot) {
  int ticks = 0;
  TTimer timer;
  timer.Data = &ticks;
  timer.SetInterval(10);
  EXPECT_EQ(timer.TimerId, 0u);  // no slot yet: no native timer
  timer.SetOnTimer(CountIn);
  EXPECT_NE(timer.TimerId, 0u);
  PumpFor(80);
  EXPECT_GT(ticks, 0);

  struct Change {
    const char* what;
    void (*apply)(TTimer&);
  } const stops[] = {
      {"disabled", [](TTimer& t) { t.SetEnabled(FALSE); }},
      {"interval 0", [](TTimer& t) { t.SetInterval(0); }},
      {"slot cleared", [](TTimer& t) { t.SetOnTimer(nullptr); }},
  };
  for (const Change& stop : stops) {
    // Each stop takes away one of three conditions, so all three are restored before the next is
    // tried.
    timer.SetEnabled(TRUE);
    timer.SetInterval(10);
    timer.SetOnTimer(CountIn);
    PumpFor(40);
    stop.apply(timer);
    EXPECT_EQ(timer.TimerId, 0u) << stop.what;
    PumpFor(20);  // a tick queued before the stop is dropped too
    ticks = 0;
    PumpFor(80);
    EXPECT_EQ(ticks, 0) << stop.what;
  }
}

TEST(Timer, ANewIntervalTakesEffectAtOnce) {
  g_times.clear();
  // The first interval is longer than the 300 ms pumped, so only the new one can bring ticks.
  TTimer timer(1000, Stamp);
  timer.SetInterval(20);
  PumpFor(300);
  EXPECT_GE(g_times.size(), 4u);
}

TEST(Timer, AThousandTimersAllTickAndNoneAfterItIsFreed) {
  std::vector<int> ticks(1000);
  std::vector<std::unique_ptr<TTimer>> timers;
  // Intervals run from 50 to 56 ms. Each timer keeps a pointer into ticks, so that vector must not
  // be resized.
  for (int& count : ticks) timers.emplace_back(new TTimer(50 + timers.size() % 7, CountIn, &count));
  PumpFor(600);
  for (size_t i = 0; i < ticks.size(); ++i) ASSERT_GT(ticks[i], 0) << i;
  // Freed while their ticks are due: none may arrive afterwards.
  Sleep(60);
  for (size_t i = 0; i < timers.size(); i += 2) timers[i].reset();
  std::vector<int> before = ticks;
  PumpFor(400);
  for (size_t i = 0; i < ticks.size(); i += 2) EXPECT_EQ(ticks[i], before[i]) << i;
  for (size_t i = 1; i < ticks.size(); i += 2) EXPECT_GT(ticks[i], before[i]) << i;
}

TEST(Timer, AForgedTickNamingNoTimerDoesNothing) {
  int ticks = 0;
  // Its own first tick is 10 seconds away, so a count here could come only from a posted message.
  TTimer timer(10000, CountIn, &ticks);
  HWND window = FindWindowExA(HWND_MESSAGE, nullptr, "TTimerWindow", nullptr);
  ASSERT_TRUE(window);
  for (WPARAM id : {WPARAM(0), WPARAM(timer.TimerId + 1), WPARAM(~0u)})
    PostMessageA(window, WM_TIMER, id, 0);
  fwtest::PumpMessages();
  EXPECT_EQ(ticks, 0);
}

// Another thread's loop (a modal one of its own window, say) does not run
// this thread's timers.
TEST(Timer, TicksOnlyInTheLoopsOfItsOwnThread) {
  int ticks = 0;
  TTimer timer(10, CountIn, &ticks);
  std::thread other([] {
    HWND box = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    for (DWORD start = GetTickCount(); GetTickCount() - start < 150;) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      Sleep(5);
    }
    DestroyWindow(box);
  });
  // Joined before the check: this thread pumps nothing during the 150 ms, or 15 intervals, of the
  // other loop.
  other.join();
  EXPECT_EQ(ticks, 0);
  PumpFor(60);
  EXPECT_GT(ticks, 0);
}

struct TimerLifetime : ::testing::TestWithParam<const char*> {};

// The parameter becomes the helper's command-line argument; the quotes keep a path with spaces in
// one piece.
TEST_P(TimerLifetime, RunsClean) {
  std::string line = "\"" + fwtest::HelperPath("timer_lifetime") + "\" " + GetParam();
  EXPECT_EQ(fwtest::RunProcess(line), 0u) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Orders, TimerLifetime,
                         ::testing::Values("freed-in-own-slot", "stopped-then-freed-in-own-slot",
                                           "freed-with-a-tick-queued", "other-freed-while-both-due",
                                           "freed-in-slot-others-keep-running",
                                           "stack-timer-out-of-scope"));

}  // namespace
