// What a control record needs for a window class of its own: a class that
// behaves as a system class (or as a plain window) and carries the record's
// address, and the small helpers that turn messages into slot calls.
//
// A record registers its class once, lists itself in the class while it
// lives, and its window procedure asks the class for the record of each
// message's window:
//
//   TControlClass ButtonClass("TButton", "BUTTON", ButtonProc);
//   LRESULT CALLBACK ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) {
//     if (auto* b = static_cast<TButton*>(ButtonClass.Record(h, m)))
//       if (m == FM_COMMAND && w == BN_CLICKED) FireSlot(b->OnClick, b);
//     return ButtonClass.CallBase(h, m, w, l);
//   }
//
// State that lives in the native control (an edit's text, a list's items)
// outlives the window: when the window goes by any path, CallBase first takes
// the window's text and visibility into the record and runs the class's Keep,
// which takes out the rest while the native control can still be read
// (WM_DESTROY; at WM_NCDESTROY a list box is already empty). The record's
// procedure puts it back at FM_CREATED and drops its copy, so a windowless
// record holds its state once and a record with a window holds none twice.
#pragma once

#include <windows.h>

#include <unordered_set>

#include "controls/control.h"

struct TControlClass {
  const char* Name;  // the record's ClassName
  const char* Base;  // the system class it behaves as; null: a plain window
  WNDPROC Proc;      // the record's window procedure
  // Takes the native state into the record before its window goes; null for
  // records whose state is all in their fields.
  void (*Keep)(TControl* record, HWND window) = nullptr;
  WNDPROC BaseProc = nullptr;
  int LinkOffset = 0;  // the record's address sits behind the base's extra bytes
  bool Registered = false;
  // The living records of this class: a window's link counts only when it
  // names one of them, so no other record is ever taken for this kind.
  std::unordered_set<const TControl*> Records;
  // The record whose destructor is destroying its window: nothing is kept.
  const TControl* Releasing = nullptr;

  TControlClass(const char* name, const char* base, WNDPROC proc,
                void (*keep)(TControl*, HWND) = nullptr)
      : Name(name), Base(base), Proc(proc), Keep(keep) {}
  TControlClass(const TControlClass&) = delete;
  TControlClass& operator=(const TControlClass&) = delete;

  // Registers the class on first use (common controls loaded first).
  void Register();
  void Add(TControl* record);
  // For the record's destructor: the window goes first, while the record is
  // still known to the class and its slots still exist.
  void Release(TControl* record);
  // For a record freed inside a notification of its own window, whose system
  // code still runs on the window when the slot returns: the record lets go
  // at once, the window (hidden, answered by the system class alone) goes
  // when the loop runs again.
  void ReleaseLater(TControl* record);
  // The record of the window, or null (also while the window is being made,
  // before CreateHandle has its handle). WM_NCCREATE stores the link for the
  // record being created, when it is one of this class.
  TControl* Record(HWND window, UINT message);
  // The window's text, visibility and the class's Keep, into the record.
  void KeepState(TControl* record, HWND window);
  // The system class's handling; also forgets the window when it is gone.
  LRESULT CallBase(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// Slots of a record type: the sender first, as every slot of the framework.
template <typename T>
struct TSlots {
  using Notify = void (*)(T* Sender);
  using Key = void (*)(T* Sender, WORD& Key);       // Key = 0 swallows it
  using KeyPress = void (*)(T* Sender, char& Key);  // Key = 0 swallows it
  using Mouse = void (*)(T* Sender, int Button, int X, int Y, int Keys);
  using MouseMove = void (*)(T* Sender, int X, int Y, int Keys);
};

// None runs while the sender or a container of it is being destroyed.
template <typename Slot, typename T, typename... Args>
void FireSlot(Slot slot, T* sender, Args&&... args) {
  if (slot && SlotsMayRun(sender)) slot(sender, args...);
}

// OnEnter and OnExit of a record that has them.
template <typename T>
void FireFocus(T* c, UINT message) {
  if (message == WM_SETFOCUS) FireSlot(c->OnEnter, c);
  if (message == WM_KILLFOCUS) FireSlot(c->OnExit, c);
}

// WM_CHAR of a record's window, which is a Unicode window: Press(Context,
// Key) is called for the character as a KeyPress slot sees it, ASCII as it
// is and a character beyond ASCII as its UTF-8 bytes one by one (a surrogate
// pair once it is whole). False when the character was swallowed (a key set
// to 0); else wParam is what the window gets.
bool PressCharacter(HWND Window, WPARAM& wParam, LPARAM lParam, void (*Press)(void*, char&),
                    void* Context);

// Key slots of a record that has OnKeyDown, OnKeyUp and OnKeyPress, for the
// key messages of its window (or of a child window that takes its keys).
// Returns true when a key slot swallowed the key.
template <typename T>
bool FireKeys(T* c, HWND window, UINT message, WPARAM& wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
      WORD key = LOWORD(wParam);
      FireSlot(message == WM_KEYDOWN ? c->OnKeyDown : c->OnKeyUp, c, key);
      if (!key) return true;
      wParam = key;
      break;
    }
    case WM_CHAR:
      if (!c->OnKeyPress) break;
      return !PressCharacter(
          window, wParam, lParam,
          [](void* record, char& key) {
            // A slot may free the record between a character's bytes.
            auto* r = static_cast<T*>(record);
            if (IsLivingControl(r))
              FireSlot(r->OnKeyPress, r, key);
            else
              key = 0;
          },
          c);
  }
  return false;
}

// Focus and key slots of a record that has OnEnter, OnExit, OnKeyDown,
// OnKeyUp and OnKeyPress. Returns true when a key slot swallowed the key.
template <typename T>
bool FireFocusAndKeys(T* c, UINT message, WPARAM& wParam, LPARAM lParam = 0) {
  FireFocus(c, message);
  return FireKeys(c, c->Handle, message, wParam, lParam);
}

// Whether a user could press the window: it and its containers are enabled,
// and it and its containers below the top-level window are shown. A click
// or command posted for any other (anyone can post one) fires nothing.
bool AcceptsInput(HWND Window);

// Answers FM_CTLCOLOR for a control drawn on its container's background.
LRESULT ParentBackground(TControl* c, HDC dc);

// Reflects a child's notification back to the child as the matching FM_
// message, as a form does; for containers of their own (a panel). Returns
// true with the answer when the message was one of them.
bool ReflectNotification(HWND container, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT* result);

// Hands a container's new font to its child controls (WM_SETFONT), which
// pass it on when they are containers too.
void PassFontToChildren(TControl* c, WPARAM font, LPARAM redraw);
