// Which messages a window got, in order, and a check against an expected
// sequence with a readable difference, in the manner of conformance tests:
//
//   fwtest::TMessageRecorder log(form.Handle);
//   form.SetWidth(300);
//   static const fwtest::TExpectedMessage resized[] = {
//       {WM_WINDOWPOSCHANGING}, {WM_GETMINMAXINFO, fwtest::kOptional},
//       {WM_WINDOWPOSCHANGED}, {WM_SIZE, fwtest::kWParam, SIZE_RESTORED}};
//   FW_EXPECT(fwtest::ExpectSequence(log, resized, "resize"));
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "testing/check.h"

namespace fwtest {

struct TRecordedMessage {
  HWND Window;
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
};

// Flags of an expected message: which parameters must match, and whether it
// may be missing. Without kWParam or kLParam the parameters are not compared.
enum : unsigned { kWParam = 1, kLParam = 2, kOptional = 4 };

struct TExpectedMessage {
  UINT Message;
  unsigned Flags = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
};

// Records every message that reaches the window (and, with Add, others) from
// its creation to Stop or its own end, through a subclass that passes each
// message on unchanged. Messages that every window gets all the time are
// left out (WM_GETICON, WM_NCHITTEST, WM_SETCURSOR, WM_TIMER, WM_GETOBJECT,
// mouse moves over the frame, the system's timer, IME messages) unless
// Ignore's list is cleared.
struct TMessageRecorder {
  std::vector<TRecordedMessage> Messages;
  std::vector<UINT> Ignored;

  TMessageRecorder();
  explicit TMessageRecorder(HWND window);
  ~TMessageRecorder();
  TMessageRecorder(const TMessageRecorder&) = delete;
  TMessageRecorder& operator=(const TMessageRecorder&) = delete;

  void Add(HWND window);
  void Stop();
  void Clear() { Messages.clear(); }
  void Ignore(UINT message) { Ignored.push_back(message); }
  bool IsIgnored(UINT message) const;

  std::vector<HWND> Windows;
};

// Compares the recorded messages with the expected ones: equal messages in
// that order, optional ones allowed to be missing, nothing else in between.
// The message says where the two first part, and lists both sequences by
// message name.
template <size_t N>
TCheck ExpectSequence(const TMessageRecorder& recorder, const TExpectedMessage (&expected)[N],
                      const char* context) {
  return ExpectSequence(recorder, expected, N, context);
}
TCheck ExpectSequence(const TMessageRecorder& recorder, const TExpectedMessage* expected,
                      size_t count, const char* context);

// "WM_SIZE", or "0x8002" for a message without a name here.
std::string MessageName(UINT message);

}  // namespace fwtest
