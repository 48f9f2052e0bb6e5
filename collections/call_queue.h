// Calls handed from any thread to the one thread that runs them, in the order
// they were handed over (so in order per calling thread). Pure C++: the
// application's Queue and Synchronize put a wake-up message on top.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

class TCallQueue {
 public:
  using Call = void (*)(void* data);

  TCallQueue() = default;
  TCallQueue(const TCallQueue&) = delete;
  TCallQueue& operator=(const TCallQueue&) = delete;
  // Drops what was never run (the data is the callers': untouched) and lets
  // every waiting Wait return false.
  ~TCallQueue() { Close(); }

  // Adds the call; false, with nothing added, for a null fn or once closed.
  // wake(context) is called when the runner must be woken: the queue held
  // nothing it had been woken for already, so one wake-up is under way at a
  // time however many threads post.
  bool Post(Call fn, void* data, void (*wake)(void*), void* context);
  // Adds the call and waits until it has run: true, or false when the queue
  // is closed first.
  bool Send(Call fn, void* data, void (*wake)(void*), void* context);

  // Runs the calls waiting when it starts, one at a time and in order, but
  // no more than max; a call may run the queue again itself (a nested loop)
  // and the order holds. True when calls are left: the caller wakes itself
  // again, so that other work gets a turn in between.
  bool Run(size_t max);
  // Refuses further calls, drops the waiting ones, releases every Send.
  void Close();
  size_t Size();

 private:
  struct Entry {
    Call fn;
    void* data;
    bool* done;  // a waiting Send's flag, else null
  };
  enum Added { kRefused, kAdded, kWake };
  Added Add(Call fn, void* data, bool* done);

  std::mutex lock_;
  std::condition_variable ran_;
  std::deque<Entry> entries_;
  bool woken_ = false;  // a wake-up is on its way and not yet answered
  bool closed_ = false;
};
