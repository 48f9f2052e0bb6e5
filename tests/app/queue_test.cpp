/*
 * Tests handing calls from worker threads to the UI thread through Application.Queue and
 * Application.Synchronize. The test's own thread plays the UI thread, so queued calls run only
 * while it pumps messages, mostly in PumpUntil. A call is a plain function pointer with one void*,
 * so its state lives in globals or in locals that must outlast the last call. Cases that need a
 * second process, a forged message and an exit with work pending, run the desktop_peer helper.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "controls/common.h"
#include "forms/form.h"
#include "support/win32_test.h"

namespace {

// Walks the windows of this class by passing the last hit back as the starting point. HWND_MESSAGE
// is needed because message-only windows are not found among the top-level ones. Returns null when
// this thread has none.
HWND QueueWindow() {
  // Other test programs may have one too: ours belongs to this thread.
  for (HWND w = nullptr; (w = FindWindowExA(HWND_MESSAGE, w, "TQueueWindow", nullptr));)
    if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) return w;
  return nullptr;
}

// Must be called on the UI thread. The condition is tested before the time, so one that already
// holds succeeds even with a limit of 0. The wait ends on new input or after about 1 ms, so a flag
// set by another thread without a message is still noticed and the loop does not spin.
template <typename Done>
bool PumpUntil(Done done, DWORD ms) {
  for (DWORD start = GetTickCount(); !done();) {
    if (GetTickCount() - start > ms) return false;
    Application.ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  return true;
}

// next[t] is the sequence number expected from worker t. The fields are plain, not atomic, because
// Record is meant to run on one thread only; elsewhere records a breach of that.
struct Tally {
  std::vector<uint32_t> next;
  uint32_t wrong = 0, total = 0;
  DWORD thread = 0;  // the thread that ran the calls, when they agreed
  bool elsewhere = false;
};
Tally g_tally;

// Unpacks the worker from the bits above 24 and the sequence from the low 24: 0x03000005 is call 5
// of worker 3. After a mismatch it continues from the number received, so one lost call counts as
// one error: expecting 5 and getting 6 adds 1 and then expects 7.
void Record(void* data) {
  auto value = reinterpret_cast<uintptr_t>(data);
  uint32_t thread = uint32_t(value >> 24), sequence = value & 0xFFFFFF;
  if (g_tally.next[thread] != sequence) ++g_tally.wrong;
  g_tally.next[thread] = sequence + 1;
  ++g_tally.total;
  if (GetCurrentThreadId() != g_tally.thread) g_tally.elsewhere = true;
}

TEST(Queue, AMillionCallsFromEightThreadsArriveOnceInOrderOnTheUiThread) {
  constexpr uint32_t kThreads = 8, kEach = 125000;
  // The tally has to be ready before the first worker starts, because Record indexes next without
  // a check. 125000 calls fit easily in the 24 bits of the sequence.
  g_tally = Tally{};
  g_tally.next.assign(kThreads, 0);
  g_tally.thread = GetCurrentThreadId();
  std::atomic<int> refused{0};
  std::vector<std::thread> workers;
  for (uint32_t t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (uint32_t i = 0; i < kEach; ++i)
        if (!Application.Queue(Record, reinterpret_cast<void*>(uintptr_t{t} << 24 | i))) ++refused;
    });
  bool all = PumpUntil([] { return g_tally.total >= kThreads * kEach; }, 50000);
  // With the workers joined nothing new can be queued, so the last pump gives a call delivered
  // twice the chance to show. The wait above accepts a total that is too high; the check below
  // wants the exact one.
  for (auto& w : workers) w.join();
  fwtest::PumpMessages();
  ASSERT_TRUE(all) << g_tally.total;
  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(g_tally.total, kThreads * kEach);
  EXPECT_EQ(g_tally.wrong, 0u);
  EXPECT_FALSE(g_tally.elsewhere);
}

TEST(Queue, SynchronizeWaitsForTheCallOnTheUiThreadAndRunsAtOnceThere) {
  struct Job {
    DWORD ranOn = 0;
    int value = 0;
  } job;
  auto work = [](void* j) {
    static_cast<Job*>(j)->ranOn = GetCurrentThreadId();
    static_cast<Job*>(j)->value += 1;
  };
  EXPECT_TRUE(Application.Synchronize(work, &job));  // on the UI thread: no loop needed
  EXPECT_EQ(job.value, 1);
  // -1 means the worker has not finished, 1 that the call ran and its effect was visible, 0 that
  // either failed.
  std::atomic<int> result{-1};
  std::thread worker([&] {
    bool ran = Application.Synchronize(work, &job);
    result = ran && job.value == 2 ? 1 : 0;  // the effect is visible once it returns
  });
  // The pumping has to come before the join: the worker is blocked until this thread runs its
  // call, so joining first would leave each waiting for the other.
  EXPECT_TRUE(PumpUntil([&] { return result.load() != -1; }, 5000));
  worker.join();
  EXPECT_EQ(result.load(), 1);
  EXPECT_EQ(job.ranOn, GetCurrentThreadId());
  EXPECT_FALSE(Application.Queue(nullptr, nullptr));
  EXPECT_FALSE(Application.Synchronize(nullptr, nullptr));
}

int g_forged = 0;
void Forged(void*) { ++g_forged; }

TEST(Queue, AWakeUpForgedByAnotherProcessCallsNothing) {
  HWND window = QueueWindow();
  ASSERT_TRUE(window);
  char line[512];
  // Whatever the parameters name, a call of this process among them, the
  // message carries nothing.
  snprintf(line, sizeof line, "\"%s\" post %llx %x %llx %llx",
           fwtest::HelperPath("desktop_peer").c_str(),
           static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)), WM_APP + 0x2A,
           static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(&Forged)),
           static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(&g_forged)));
  // The message carries the address of Forged and that of g_forged as its parameters. A handler
  // that took them for a function and its data would raise the counter.
  ASSERT_EQ(fwtest::RunProcess(line), 0u);
  for (int i = 0; i < 5; ++i) {
    fwtest::PumpMessages();
    Sleep(10);
  }
  EXPECT_EQ(g_forged, 0);
}

TEST(Queue, EndingWithCallsQueuedAndASynchronizeWaitingExitsCleanly) {
  std::string line = "\"" + fwtest::HelperPath("desktop_peer") + "\" queue-at-exit";
  EXPECT_EQ(fwtest::RunProcess(line, 10000), 0u);
}

// A worker counts the lines of a 100 MB file and reports its progress
// through Queue, while another program's kind of question, WM_NULL sent with
// a timeout, is asked of the window again and again: each answer within 50 ms.
TEST(Queue, AWorkerReportsProgressWhileTheWindowKeepsAnswering) {
  std::string path = fwtest::TempDir() + "\\lines.txt";
  size_t lines = 0;
  {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::string chunk;
    for (int i = 0; i < 1000; ++i) chunk += "a line of about forty bytes for counting\n";
    // Each line is 41 bytes, so the loop stops at 2558000 lines, 104878000 bytes. Read in blocks
    // of 1 MiB that makes 101 progress reports, well above the 50 asked for below.
    for (; lines * 41 < (size_t{100} << 20); lines += 1000)
      fwrite(chunk.data(), 1, chunk.size(), f);
    fclose(f);
  }
  TForm form;
  form.SetParent(nullptr);
  TProgressBar bar(&form, 10, 10, 300, 20);
  bar.SetMax(1000);

  // Shared by the worker and the UI thread, hence the atomics. The queued calls hold a pointer to
  // it, so it and the bar must outlive the last of them.
  struct Progress {
    TProgressBar* bar;
    std::atomic<long long> lines{0};
    std::atomic<int> permille{0};
    std::atomic<int> reports{0};
    std::atomic<bool> done{false};
  } progress;
  progress.bar = &bar;
  std::thread worker([&] {
    FILE* f = fopen(path.c_str(), "rb");
    // Setting done directly ends the pumping at once instead of letting it run to its limit; the
    // line count, still 0, then fails the test.
    if (!f) {
      progress.done = true;
      return;
    }
    fseek(f, 0, SEEK_END);
    long long size = ftell(f), read = 0, lines = 0;
    fseek(f, 0, SEEK_SET);
    std::vector<char> block(1 << 20);
    for (size_t n; (n = fread(block.data(), 1, block.size(), f)) > 0;) {
      for (size_t i = 0; i < n; ++i) lines += block[i] == '\n';
      read += n;
      progress.lines = lines;
      // read is a long long because the product reaches about 10^11, beyond 32 bits. The last
      // block gives exactly 1000.
      progress.permille = int(read * 1000 / size);
      Application.Queue(
          [](void* p) {
            auto* pr = static_cast<Progress*>(p);
            pr->bar->SetPosition(pr->permille);
            ++pr->reports;
          },
          &progress);
    }
    fclose(f);
    // Queued last: as calls from one thread run in order, done also means that every report before
    // it has run.
    Application.Queue([](void* p) { static_cast<Progress*>(p)->done = true; }, &progress);
  });
  std::atomic<bool> asking{true}, asked{false};
  std::atomic<DWORD> slowest{0};
  std::atomic<int> unanswered{0};
  HWND window = form.Handle;
  std::thread asker([&] {
    while (asking) {
      DWORD start = GetTickCount();
      DWORD_PTR answer;
      if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer)) ++unanswered;
      DWORD took = GetTickCount() - start;
      if (took > slowest) slowest = took;
      Sleep(5);
    }
    asked = true;
  });
  bool finished = PumpUntil([&] { return progress.done.load(); }, 50000);
  // The last question may be on its way: answered while the asker ends.
  asking = false;
  // A question still under way is answered only while this thread handles messages, so it pumps
  // until the asker is through and joins afterwards.
  PumpUntil([&] { return asked.load(); }, 5000);
  asker.join();
  worker.join();
  DeleteFileA(path.c_str());
  // Checked only after both joins and the deletion: a fatal failure returns at once, and
  // destroying a thread that is still joinable would end the process.
  ASSERT_TRUE(finished);
  EXPECT_EQ(progress.lines.load(), static_cast<long long>(lines));
  EXPECT_EQ(bar.GetPosition(), 1000);
  EXPECT_GT(progress.reports.load(), 50);
  EXPECT_EQ(unanswered.load(), 0);
  EXPECT_LE(slowest.load(), 50u);
}

}  // namespace
