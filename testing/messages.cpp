/*
 * Records the messages that reach subclassed windows and compares such a record with an expected
 * list. Add hooks a window with RecordingProc, which appends to Messages and passes the message
 * down the chain; Stop, the destructor or the window's own WM_NCDESTROY takes the hook off.
 * ExpectSequence then walks the expected and the recorded list side by side and builds its report
 * with Describe and MessageName. Each hook holds a bare pointer to its recorder, so the recorder
 * must outlive its hooks.
 */
#include "testing/messages.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

namespace fwtest {
namespace {

// A message is stored before it is handed on, so messages sent while it is being handled come
// after it in the record.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                               DWORD_PTR data) {
  auto* recorder = reinterpret_cast<TMessageRecorder*>(data);
  if (!recorder->IsIgnored(message))
    recorder->Messages.push_back({window, message, wParam, lParam});
  // The window is about to be gone, so the hook must go now. Dropping the handle from Windows also
  // keeps Stop away from a later window that gets the same handle value. DefSubclassProc below
  // still passes this last message on.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, RecordingProc, id);
    auto& w = recorder->Windows;
    w.erase(std::remove(w.begin(), w.end(), window), w.end());
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

struct Name {
  UINT message;
  const char* name;
};

// The messages a test of a tool meets most.
constexpr Name kNames[] = {
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETREDRAW, "WM_SETREDRAW"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"},
    {WM_QUIT, "WM_QUIT"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_CANCELMODE, "WM_CANCELMODE"},
    {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
    {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
    {WM_NEXTDLGCTL, "WM_NEXTDLGCTL"},
    {WM_DRAWITEM, "WM_DRAWITEM"},
    {WM_MEASUREITEM, "WM_MEASUREITEM"},
    {WM_SETFONT, "WM_SETFONT"},
    {WM_GETFONT, "WM_GETFONT"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NOTIFY, "WM_NOTIFY"},
    {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
    {WM_STYLECHANGING, "WM_STYLECHANGING"},
    {WM_STYLECHANGED, "WM_STYLECHANGED"},
    {WM_DISPLAYCHANGE, "WM_DISPLAYCHANGE"},
    {WM_SETICON, "WM_SETICON"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"},
    {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_SYSCHAR, "WM_SYSCHAR"},
    {WM_INITDIALOG, "WM_INITDIALOG"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_HSCROLL, "WM_HSCROLL"},
    {WM_VSCROLL, "WM_VSCROLL"},
    {WM_INITMENU, "WM_INITMENU"},
    {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
    {WM_MENUSELECT, "WM_MENUSELECT"},
    {WM_MENUCOMMAND, "WM_MENUCOMMAND"},
    {WM_ENTERIDLE, "WM_ENTERIDLE"},
    {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
    {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
    {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
    {WM_CTLCOLORLISTBOX, "WM_CTLCOLORLISTBOX"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
    {WM_RBUTTONUP, "WM_RBUTTONUP"},
    {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
    {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    {WM_ENTERMENULOOP, "WM_ENTERMENULOOP"},
    {WM_EXITMENULOOP, "WM_EXITMENULOOP"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    {WM_DROPFILES, "WM_DROPFILES"},
    {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"},
    {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"},
    {WM_USER, "WM_USER"},
    {WM_APP, "WM_APP"},
};

// Shows only what Same compares: a parameter without its flag is left out, so the report does not
// suggest that it had to match.
std::string Describe(const TExpectedMessage& m) {
  std::string s = MessageName(m.Message);
  char p[64];
  if (m.Flags & kWParam) {
    // A zero comes out as plain 0, since # adds 0x to nonzero values only.
    snprintf(p, sizeof p, " w=%#lx", static_cast<unsigned long>(m.WParam));
    s += p;
  }
  if (m.Flags & kLParam) {
    snprintf(p, sizeof p, " l=%#lx", static_cast<unsigned long>(m.LParam));
    s += p;
  }
  if (m.Flags & kOptional) s += " (optional)";
  return s;
}

std::string Describe(const TRecordedMessage& m) {
  char p[96];
  // The longest name in kNames has 20 characters and each parameter adds at most 13, so 96 bytes
  // leave room to spare.
  snprintf(p, sizeof p, "%s w=%#lx l=%#lx", MessageName(m.Message).c_str(),
           static_cast<unsigned long>(m.WParam), static_cast<unsigned long>(m.LParam));
  return p;
}

// kOptional plays no part here; ExpectSequence deals with it. An entry {WM_SIZE, kWParam, 0}
// matches a WM_SIZE whose wParam is 0, whatever its lParam.
bool Same(const TExpectedMessage& e, const TRecordedMessage& got) {
  return e.Message == got.Message && (!(e.Flags & kWParam) || e.WParam == got.WParam) &&
         (!(e.Flags & kLParam) || e.LParam == got.LParam);
}

}  // namespace

// IsIgnored reads this list at each message, so a change to it counts from the next message on and
// leaves the recorded ones alone.
TMessageRecorder::TMessageRecorder()
    : Ignored{WM_GETICON,        WM_NCHITTEST,   WM_SETCURSOR,    WM_TIMER,
              WM_GETOBJECT,      WM_NCMOUSEMOVE, WM_NCMOUSELEAVE, 0x0118 /* the system's timer */,
              WM_IME_SETCONTEXT, WM_IME_NOTIFY,  WM_IME_CONTROL,  0x0287 /* WM_IME_REQUEST */} {}

// The default constructor runs first, so Ignored is filled before the hook can see a message.
TMessageRecorder::TMessageRecorder(HWND window) : TMessageRecorder() { Add(window); }

// A window that lives longer than the recorder would otherwise call RecordingProc with a dangling
// pointer.
TMessageRecorder::~TMessageRecorder() { Stop(); }

void TMessageRecorder::Add(HWND window) {
  if (!window || std::find(Windows.begin(), Windows.end(), window) != Windows.end()) return;
  // With the recorder's address as the subclass id, several recorders can watch one window without
  // replacing each other's hook. The window is listed only if the hook was set.
  if (SetWindowSubclass(window, RecordingProc, reinterpret_cast<UINT_PTR>(this),
                        reinterpret_cast<DWORD_PTR>(this)))
    Windows.push_back(window);
}

void TMessageRecorder::Stop() {
  // The procedure and the id must be the pair given in Add, or the hook stays in place.
  for (HWND w : Windows)
    if (IsWindow(w)) RemoveWindowSubclass(w, RecordingProc, reinterpret_cast<UINT_PTR>(this));
  Windows.clear();
}

bool TMessageRecorder::IsIgnored(UINT message) const {
  return std::find(Ignored.begin(), Ignored.end(), message) != Ignored.end();
}

std::string MessageName(UINT message) {
  // Only exact values have names: WM_USER itself is found, while WM_USER + 1 becomes "0x0401".
  for (const Name& n : kNames)
    if (n.message == message) return n.name;
  char hex[16];
  snprintf(hex, sizeof hex, "0x%04x", message);
  return hex;
}

// Walks with e in the expected list and g in the recorded one. For expected A, B (optional), C and
// recorded A, C: A matches, B differs from C and is skipped, C matches, and both lists are used
// up, which passes.
TCheck ExpectSequence(const TMessageRecorder& recorder, const TExpectedMessage* expected,
                      size_t count, const char* context) {
  const std::vector<TRecordedMessage>& got = recorder.Messages;
  size_t e = 0, g = 0;
  std::string why;
  while (e < count || g < got.size()) {
    if (e < count && g < got.size() && Same(expected[e], got[g])) {
      ++e;
      ++g;
    } else if (e < count && (expected[e].Flags & kOptional)) {
      // Only e moves, so the same recorded message is tried against the next entry. Optional
      // entries left over after the last recorded message are skipped here too.
      ++e;
    } else {
      char at[64];
      snprintf(at, sizeof at, "at message %lu: ", static_cast<unsigned long>(g));
      why = at;
      if (e < count && g < got.size())
        why += "expected " + Describe(expected[e]) + ", got " + Describe(got[g]);
      else if (e < count)
        why += "expected " + Describe(expected[e]) + ", got nothing more";
      else
        why += "expected nothing more, got " + Describe(got[g]);
      break;
    }
  }
  // A mismatch always puts at least its position into why, so an empty why means both lists ended
  // together.
  if (why.empty()) return Pass();
  std::string message = std::string(context) + ": " + why + "\n  expected:";
  for (size_t i = 0; i < count; ++i) message += "\n    " + Describe(expected[i]);
  message += "\n  got:";
  // After the break g still points at the message that did not fit, which gets the ">" mark. If
  // the record ended too early, g equals its size and no line is marked.
  for (size_t i = 0; i < got.size(); ++i)
    message += std::string("\n  ") + (i == g ? "> " : "  ") + Describe(got[i]);
  return Fail(message);
}

}  // namespace fwtest
