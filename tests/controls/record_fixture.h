// Shared by the control record tests: a shown form to put records in, and a
// log of the slots that fired, each with its sender.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "forms/form.h"

namespace recordtest {

struct Fired {
  std::string slot;
  const void* sender;
  bool operator==(const Fired& o) const { return slot == o.slot && sender == o.sender; }
};

inline std::vector<Fired>& Slots() {
  static std::vector<Fired> fired;
  return fired;
}

inline void Note(const char* slot, const void* sender) { Slots().push_back({slot, sender}); }

// A slot of any record type that notes its name and sender.
template <typename T>
void NoteClick(T* sender) {
  Note("click", sender);
}
template <typename T>
void NoteChange(T* sender) {
  Note("change", sender);
}
template <typename T>
void NoteSelect(T* sender) {
  Note("select", sender);
}

struct RecordTest : ::testing::Test {
  TForm form;
  void SetUp() override {
    Slots().clear();
    form.SetParent(nullptr);
    form.SetVisible(TRUE);
    ASSERT_NE(form.Handle, nullptr);
  }
  // What a control's parent window gets from the control when the user acts.
  void Notify(TControl& c, WORD code) {
    SendMessageA(GetParent(c.Handle), WM_COMMAND, MAKEWPARAM(c.ControlId, code),
                 reinterpret_cast<LPARAM>(c.Handle));
  }
};

// A record placed on pages of its own that become inaccessible once it is
// destroyed, so that any later use of it faults at once.
template <typename T>
struct Guarded {
  void* memory = VirtualAlloc(nullptr, sizeof(T), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  T* record = nullptr;
  bool destroyed = false;
  template <typename... Args>
  T* Make(Args&&... args) {
    return record = new (memory) T(std::forward<Args>(args)...);
  }
  void Destroy() {
    record->~T();
    destroyed = true;
    DWORD old;
    VirtualProtect(memory, sizeof(T), PAGE_NOACCESS, &old);
  }
  ~Guarded() {
    if (record && !destroyed) record->~T();
    VirtualFree(memory, 0, MEM_RELEASE);
  }
};

}  // namespace recordtest
