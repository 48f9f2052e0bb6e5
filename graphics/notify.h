// The one way the graphics records fire their event slots: only when set,
// with the record first.
#pragma once

template <typename Record>
inline void Notify(void (*Slot)(Record*), Record* Sender) {
  if (Slot) Slot(Sender);
}
