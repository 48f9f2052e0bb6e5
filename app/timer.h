// A timer that needs no form: OnTimer fires every Interval milliseconds on
// the thread that enabled it, through whichever message loop runs there (the
// framework's, a modal one, a menu's or a message box's). Make, change and
// free a timer on that one thread; another thread hands the work over with
// Application.Queue.
#pragma once

#include <windows.h>

struct TTimer;
using TTimerNotify = void (*)(TTimer* Sender);

struct TTimer {
  UINT Interval = 1000;  // milliseconds; 0 stops the timer
  BOOL Enabled = TRUE;
  TTimerNotify OnTimer = nullptr;
  void* Data = nullptr;  // the program's context for OnTimer; the framework never touches it
  // The native timer's identifier, 0 while none runs: a timer runs only
  // while it is enabled, has an interval and has a slot, so a stopped one
  // costs nothing. Identifiers are never reused.
  UINT_PTR TimerId = 0;

  TTimer() = default;
  TTimer(UINT interval, TTimerNotify onTimer, void* data = nullptr);
  // Safe inside the timer's own OnTimer: nothing of the record is read after
  // the slot returns, and a tick already queued for it is dropped.
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  UINT GetInterval() { return Interval; }
  void SetInterval(UINT value);
  BOOL GetEnabled() { return Enabled; }
  void SetEnabled(BOOL value);
  TTimerNotify GetOnTimer() { return OnTimer; }
  void SetOnTimer(TTimerNotify value);

  TTimer* Self() { return this; }

  // Starts or stops the native timer to match the fields.
  void Update();
};
