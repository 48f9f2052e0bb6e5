#include "collections/call_queue.h"

TCallQueue::Added TCallQueue::Add(Call fn, void* data, bool* done) {
  std::lock_guard<std::mutex> hold(lock_);
  if (closed_ || !fn) return kRefused;
  entries_.push_back({fn, data, done});
  if (woken_) return kAdded;
  woken_ = true;
  return kWake;
}

bool TCallQueue::Post(Call fn, void* data, void (*wake)(void*), void* context) {
  Added added = Add(fn, data, nullptr);
  if (added == kWake && wake) wake(context);
  return added != kRefused;
}

bool TCallQueue::Send(Call fn, void* data, void (*wake)(void*), void* context) {
  bool done = false;
  Added added = Add(fn, data, &done);
  if (added == kRefused) return false;
  if (added == kWake && wake) wake(context);
  std::unique_lock<std::mutex> hold(lock_);
  ran_.wait(hold, [&] { return done || closed_; });
  return done;
}

bool TCallQueue::Run(size_t max) {
  size_t left;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Calls added from here on need a wake-up of their own.
    woken_ = false;
    left = entries_.size() < max ? entries_.size() : max;
  }
  for (; left > 0; --left) {
    Entry entry;
    {
      // One at a time: a nested Run inside a call takes up the next ones,
      // and the outer one then finds them gone, so the order holds.
      std::lock_guard<std::mutex> hold(lock_);
      if (entries_.empty()) return false;
      entry = entries_.front();
      entries_.pop_front();
    }
    entry.fn(entry.data);
    if (entry.done) {
      std::lock_guard<std::mutex> hold(lock_);
      *entry.done = true;
      ran_.notify_all();
    }
  }
  std::lock_guard<std::mutex> hold(lock_);
  if (entries_.empty() || woken_) return false;
  woken_ = true;
  return true;
}

void TCallQueue::Close() {
  std::lock_guard<std::mutex> hold(lock_);
  closed_ = true;
  entries_.clear();
  entries_.shrink_to_fit();
  ran_.notify_all();
}

size_t TCallQueue::Size() {
  std::lock_guard<std::mutex> hold(lock_);
  return entries_.size();
}
