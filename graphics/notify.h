// The one way the graphics records fire their event slots: only when set,
// with the record first.
#pragma once

template <typename Record>
inline void Notify(void (*Slot)(Record*), Record* Sender) {
  if (Slot) Slot(Sender);
}

// A slot may free the record that raised it. An operation that goes on after
// raising an event (Load raises it twice) watches its record, and its
// destructor tells the watches, so the operation stops instead of touching
// freed memory.
struct TRecordWatch {
  const void* Record;
  bool Freed;
  TRecordWatch* Outer;
  explicit TRecordWatch(const void* Watched) : Record(Watched), Freed(false), Outer(Top()) {
    Top() = this;
  }
  ~TRecordWatch() { Top() = Outer; }
  TRecordWatch(const TRecordWatch&) = delete;
  TRecordWatch& operator=(const TRecordWatch&) = delete;
  static TRecordWatch*& Top() {
    static thread_local TRecordWatch* top = nullptr;
    return top;
  }
  // Called by the destructors of the records that Load may outlive.
  static void Freeing(const void* Watched) {
    for (TRecordWatch* w = Top(); w; w = w->Outer)
      if (w->Record == Watched) w->Freed = true;
  }
};
