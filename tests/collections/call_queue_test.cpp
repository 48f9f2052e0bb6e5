#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "collections/call_queue.h"

namespace {

// A runner thread that runs the queue only when woken, as the UI thread
// does with its wake-up message: a wake-up lost to coalescing shows as a
// stall.
struct Runner {
  TCallQueue queue;
  std::atomic<int> wakes{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> stalled{false};
  std::thread thread;

  static void Wake(void* context) { static_cast<Runner*>(context)->wakes.fetch_add(1); }

  void Start() {
    thread = std::thread([this] {
      int seen = 0;
      auto last = std::chrono::steady_clock::now();
      while (!stop) {
        if (wakes.load() == seen) {
          if (std::chrono::steady_clock::now() - last > std::chrono::seconds(20)) {
            stalled = true;
            return;
          }
          std::this_thread::yield();
          continue;
        }
        ++seen;
        last = std::chrono::steady_clock::now();
        // Left-over calls ask for another turn, as the application's slices do.
        if (queue.Run(64)) Wake(this);
      }
    });
  }
  void Finish() {
    stop = true;
    thread.join();
  }
};

struct Tally {
  std::vector<uint32_t> next;  // per posting thread: the sequence number expected
  uint32_t wrong = 0;
  uint32_t total = 0;
};
Tally g_tally;

void Record(void* data) {
  auto value = reinterpret_cast<uintptr_t>(data);
  uint32_t thread = static_cast<uint32_t>(value >> 24), sequence = value & 0xFFFFFF;
  if (g_tally.next[thread] != sequence) ++g_tally.wrong;
  g_tally.next[thread] = sequence + 1;
  ++g_tally.total;
}

TEST(CallQueue, AMillionCallsFromEightThreadsArriveOnceAndInOrderPerThread) {
  constexpr uint32_t kThreads = 8, kEach = 125000;
  g_tally = Tally{};
  g_tally.next.assign(kThreads, 0);
  Runner runner;
  runner.Start();
  std::vector<std::thread> posters;
  for (uint32_t t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      for (uint32_t i = 0; i < kEach; ++i)
        ASSERT_TRUE(runner.queue.Post(Record, reinterpret_cast<void*>(uintptr_t{t} << 24 | i),
                                      Runner::Wake, &runner));
    });
  for (auto& p : posters) p.join();
  auto start = std::chrono::steady_clock::now();
  while (runner.queue.Size() && !runner.stalled &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
    std::this_thread::yield();
  runner.Finish();
  ASSERT_FALSE(runner.stalled) << "a wake-up was lost";
  EXPECT_EQ(g_tally.total, kThreads * kEach);
  EXPECT_EQ(g_tally.wrong, 0u);
  for (uint32_t t = 0; t < kThreads; ++t) EXPECT_EQ(g_tally.next[t], kEach) << t;
  // One wake-up under way at a time: far fewer than calls.
  EXPECT_LT(runner.wakes.load(), int(kThreads * kEach / 4));
}

TEST(CallQueue, SendReturnsOnlyOnceTheCallHasRunAndSeesItsEffects) {
  Runner runner;
  runner.Start();
  struct Work {
    int value = 0;  // written by the runner, read by the sender: no atomics
  };
  std::vector<std::thread> senders;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        Work work;
        bool ran = runner.queue.Send([](void* w) { static_cast<Work*>(w)->value = 42; }, &work,
                                     Runner::Wake, &runner);
        if (!ran || work.value != 42) ++wrong;
      }
    });
  for (auto& s : senders) s.join();
  runner.Finish();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(CallQueue, ANestedRunKeepsTheOrder) {
  TCallQueue queue;
  static std::vector<int> order;
  static TCallQueue* running;
  order.clear();
  running = &queue;
  auto note = [](void* d) { order.push_back(int(reinterpret_cast<intptr_t>(d))); };
  queue.Post(
      [](void*) {
        order.push_back(0);
        running->Run(100);  // a modal loop inside a call
      },
      nullptr, nullptr, nullptr);
  for (intptr_t i = 1; i <= 3; ++i) queue.Post(note, reinterpret_cast<void*>(i), nullptr, nullptr);
  EXPECT_FALSE(queue.Run(100));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(CallQueue, RunTakesOnlyWhatWasWaitingAndAsksForAnotherTurn) {
  TCallQueue queue;
  static TCallQueue* target;
  static int runs;
  target = &queue;
  runs = 0;
  // Each call queues another: a runner that took new calls too would never
  // end. The new ones bring a wake-up of their own.
  static int wakes;
  wakes = 0;
  auto count = [](void*) { ++wakes; };
  auto again = [](void*) {
    ++runs;
    target->Post(
        +[](void*) { ++runs; }, nullptr, +[](void*) { ++wakes; }, nullptr);
  };
  for (int i = 0; i < 3; ++i) queue.Post(again, nullptr, count, nullptr);
  EXPECT_EQ(wakes, 1);
  EXPECT_FALSE(queue.Run(100));
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(queue.Size(), 3u);
  EXPECT_TRUE(queue.Run(2));  // a cap leaves the rest, and asks for another turn
  EXPECT_FALSE(queue.Run(100));
  EXPECT_EQ(runs, 6);
  EXPECT_EQ(wakes, 2);
}

TEST(CallQueue, ClosingDropsWaitingCallsAndReleasesSenders) {
  TCallQueue queue;
  int called = 0;
  auto count = [](void* c) { ++*static_cast<int*>(c); };
  for (int i = 0; i < 1000; ++i) queue.Post(count, &called, nullptr, nullptr);
  std::atomic<int> released{0};
  std::thread sender([&] {
    if (!queue.Send(count, &called, nullptr, nullptr)) released = 1;
  });
  while (queue.Size() < 1001) std::this_thread::yield();
  queue.Close();
  sender.join();
  EXPECT_EQ(released.load(), 1);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(queue.Post(count, &called, nullptr, nullptr));
  EXPECT_FALSE(queue.Run(100));
  EXPECT_FALSE(queue.Post(nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
