/*
 * Wraps four common controls: progress bar, track bar, status bar and up-down. Each record's
 * fields hold the state while there is no window; at FM_CREATED an Apply function sends them to
 * the new window, and a Keep function copies the window's values back for the next one. In
 * between, setters store the field and send the matching message, and most getters refresh the
 * field from the window first. For the track bar and the up-down, the last known position in the
 * field also decides whether a scroll message counts as a change.
 */
#include "app/platform.h"
#include "controls/common.h"
#include "app/text.h"

#include <cwchar>

#include <algorithm>

namespace {

LRESULT CALLBACK ProgressBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TrackBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StatusBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK UpDownProc(HWND, UINT, WPARAM, LPARAM);

// With a null window nothing is sent and the answer is 0. Setters can therefore store their field
// and call this unconditionally, but a getter must test Handle first, or that 0 would overwrite
// the field.
LRESULT Send(HWND h, UINT m, WPARAM w = 0, LPARAM l = 0) {
  return h ? SendMessageA(h, m, w, l) : 0;
}

// What the user or the control itself changed goes into the fields, which
// the next window gets at FM_CREATED.
void KeepProgress(TControl* c, HWND h) {
  auto* p = static_cast<TProgressBar*>(c);
  // PBM_GETRANGE answers one limit at a time: the low one for TRUE, the high one for FALSE.
  p->Min = static_cast<int>(Send(h, PBM_GETRANGE, TRUE));
  p->Max = static_cast<int>(Send(h, PBM_GETRANGE, FALSE));
  p->Position = static_cast<int>(Send(h, PBM_GETPOS));
}

void KeepTrack(TControl* c, HWND h) {
  auto* t = static_cast<TTrackBar*>(c);
  t->Min = static_cast<int>(Send(h, TBM_GETRANGEMIN));
  t->Max = static_cast<int>(Send(h, TBM_GETRANGEMAX));
  t->Position = static_cast<int>(Send(h, TBM_GETPOS));
}

// GetPanelText reads through the record's Handle, not the window passed in, so Handle must still
// be set here for the bar's own texts to be fetched; without it each text is merely copied onto
// itself.
void KeepStatus(TControl* c, HWND) {
  auto* s = static_cast<TStatusBar*>(c);
  for (int i = 0; i < s->GetPanelCount(); ++i) s->PanelTexts[i] = s->GetPanelText(i);
}

TControlClass ProgressBarClass("TProgressBar", PROGRESS_CLASSA, ProgressBarProc, KeepProgress);
TControlClass TrackBarClass("TTrackBar", TRACKBAR_CLASSA, TrackBarProc, KeepTrack);
TControlClass StatusBarClass("TStatusBar", STATUSCLASSNAMEA, StatusBarProc, KeepStatus);

void KeepUpDown(TControl* c, HWND h) {
  auto* u = static_cast<TUpDown*>(c);
  Send(h, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&u->Min), reinterpret_cast<LPARAM>(&u->Max));
  u->Position = static_cast<int>(Send(h, UDM_GETPOS32));
}

TControlClass UpDownClass("TUpDown", UPDOWN_CLASSA, UpDownProc, KeepUpDown);

// The buddy only while both windows exist and the associate still lives.
HWND BuddyOf(TUpDown* u) { return IsLivingControl(u->Associate) ? u->Associate->Handle : nullptr; }

// The order matters. The buddy comes first because UDS_SETBUDDYINT writes the position into it
// when the position is set. The range comes before the position because the control clamps to the
// range in force: a new up-down spans 0 to 100, so a position of 500 sent first would be cut to
// 100.
void ApplyUpDown(TUpDown* u) {
  if (!u->Handle) return;
  if (HWND buddy = BuddyOf(u)) Send(u->Handle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy));
  Send(u->Handle, UDM_SETRANGE32, u->Min, u->Max);
  // One entry that applies from second 0, so the step stays the same however long the arrow is
  // held.
  UDACCEL accel = {0, static_cast<UINT>(u->Increment)};
  Send(u->Handle, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
  Send(u->Handle, UDM_SETPOS32, 0, u->Position);
}

LRESULT CALLBACK UpDownProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* u = static_cast<TUpDown*>(UpDownClass.Record(h, m))) {
    switch (m) {
      case FM_CREATED:
        ApplyUpDown(u);
        break;
      case FM_HSCROLL:
      case FM_VSCROLL: {
        // Each step ends in a position; only a new one is a change.
        int position = static_cast<int>(Send(h, UDM_GETPOS32));
        if (position != u->Position) {
          // Stored before the slot runs, so OnChange already sees the new value in the field.
          // Going from 5 to 6 fires once; a further message that still finds 6 does nothing.
          u->Position = position;
          FireSlot(u->OnChange, u);
        }
        return 0;
      }
    }
  }
  return UpDownClass.CallBase(h, m, w, l);
}

// The range goes before the position: a new bar spans 0 to 100, so a position of 150 meant for a
// range up to 200 would otherwise be cut to 100.
void ApplyProgress(TProgressBar* p) {
  Send(p->Handle, PBM_SETRANGE32, p->Min, p->Max);
  Send(p->Handle, PBM_SETSTEP, p->Step);
  Send(p->Handle, PBM_SETPOS, p->Position);
}

LRESULT CALLBACK ProgressBarProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* p = static_cast<TProgressBar*>(ProgressBarClass.Record(h, m)))
    if (m == FM_CREATED) ApplyProgress(p);
  return ProgressBarClass.CallBase(h, m, w, l);
}

void ApplyTrack(TTrackBar* t) {
  // The limits are set without a redraw and the position with one, so the bar is painted once, in
  // its final state.
  Send(t->Handle, TBM_SETRANGEMIN, FALSE, t->Min);
  Send(t->Handle, TBM_SETRANGEMAX, FALSE, t->Max);
  Send(t->Handle, TBM_SETPOS, TRUE, t->Position);
}

LRESULT CALLBACK TrackBarProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* t = static_cast<TTrackBar*>(TrackBarClass.Record(h, m))) {
    switch (m) {
      case FM_CREATED:
        ApplyTrack(t);
        break;
      case FM_HSCROLL:
      case FM_VSCROLL: {
        // Every thumb request ends in a position; only a new one is a change.
        int position = static_cast<int>(Send(h, TBM_GETPOS));
        if (position != t->Position) {
          t->Position = position;
          FireSlot(t->OnChange, t);
        }
        return 0;
      }
      case FM_CTLCOLOR:
        return ParentBackground(t, reinterpret_cast<HDC>(w));
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        FireFocus(t, m);
        break;
    }
  }
  return TrackBarClass.CallBase(h, m, w, l);
}

void ApplyStatus(TStatusBar* s) {
  if (!s->Handle) return;
  // SB_SETPARTS takes right edges, in pixels; -1 runs to the end.
  std::vector<int> edges;
  int x = 0;
  const int dpi = s->GetDpi();
  // Widths add up to right edges: 100, 50 and -1 become 100, 150 and -1 before scaling, and a
  // negative width leaves the sum alone. The running sum is converted rather than each width, so
  // rounding errors do not pile up from panel to panel.
  for (int width : s->PanelWidths) edges.push_back(width < 0 ? -1 : UnitsToPixels(x += width, dpi));
  if (edges.empty()) {
    // One part across the bar shows Text: the window text is that part's
    // (simple mode would show a text of its own that nothing sets).
    int whole = -1;
    Send(s->Handle, SB_SIMPLE, FALSE);
    Send(s->Handle, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&whole));
    return;
  }
  Send(s->Handle, SB_SIMPLE, FALSE);
  Send(s->Handle, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  // Sent after SB_SETPARTS, since a text can only go to a part that exists.
  for (size_t i = 0; i < s->PanelTexts.size(); ++i)
    Send(s->Handle, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(s->PanelTexts[i].c_str()));
}

LRESULT CALLBACK StatusBarProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* s = static_cast<TStatusBar*>(StatusBarClass.Record(h, m))) {
    // Panel widths are units: a move to another DPI gives them new pixels.
    if (m == WM_SIZE && !s->PanelWidths.empty()) ApplyStatus(s);
    if (m == FM_CREATED) {
      ApplyStatus(s);
      // The bar takes the height its font needs; the parent's layout must
      // keep it.
      RECT r;
      if (GetWindowRect(h, &r)) s->Height = PixelsToUnits(r.bottom - r.top, s->GetDpi());
      // Comes after Height is updated, so that the parent lays out its children with the bar's
      // real height.
      if (s->Parent) s->Parent->Realign();
    }
  }
  return StatusBarClass.CallBase(h, m, w, l);
}

}  // namespace

TProgressBar::TProgressBar(TControl* parent, int left, int top, int width, int height)
    : TControl("TProgressBar", PROGRESS_CLASSA, "", left, top, width, height, WS_CHILD | WS_VISIBLE,
               0, nullptr) {
  ProgressBarClass.Add(this);
  if (parent) SetParent(parent);
}

TProgressBar::~TProgressBar() { ProgressBarClass.Release(this); }

int TProgressBar::GetMin() {
  if (Handle) Min = static_cast<int>(SendMessageA(Handle, PBM_GETRANGE, TRUE, 0));
  return Min;
}

// The message carries both limits, so the unchanged one is sent again from its field.
void TProgressBar::SetMin(int value) {
  Min = value;
  Send(Handle, PBM_SETRANGE32, Min, Max);
}

int TProgressBar::GetMax() {
  if (Handle) Max = static_cast<int>(SendMessageA(Handle, PBM_GETRANGE, FALSE, 0));
  return Max;
}

void TProgressBar::SetMax(int value) {
  Max = value;
  Send(Handle, PBM_SETRANGE32, Min, Max);
}

int TProgressBar::GetPosition() {
  if (Handle) Position = static_cast<int>(SendMessageA(Handle, PBM_GETPOS, 0, 0));
  return Position;
}

// The field holds the value as given, even outside the range, until GetPosition reads back what
// the bar made of it.
void TProgressBar::SetPosition(int value) {
  Position = value;
  Send(Handle, PBM_SETPOS, value);
}

void TProgressBar::SetStep(int value) {
  Step = value;
  Send(Handle, PBM_SETSTEP, value);
}

void TProgressBar::StepIt() {
  if (Handle) {
    SendMessageA(Handle, PBM_STEPIT, 0, 0);
    GetPosition();
    return;
  }
  // As the control steps: past either end the position wraps round the
  // range; wide arithmetic, so that no step overflows.
  long long range = static_cast<long long>(Max) - Min;
  // The start is clamped into the range before the step is added. With 0 to 100, 95 plus 10 gives
  // 105 and wraps to 5; 3 minus 10 gives -7, whose remainder keeps its sign, and -7 + 100 is 93.
  // Landing exactly on 100 stays there.
  long long at = static_cast<long long>(std::min(std::max(Position, Min), Max)) + Step;
  // An empty or reversed range is settled first, because the remainders below would otherwise
  // divide by zero.
  if (range <= 0) {
    at = Min;
  } else if (at > Max) {
    at = (at - Min) % range + Min;
  } else if (at < Min) {
    at = (at - Min) % range + Max;
  }
  Position = static_cast<int>(at);
}

TTrackBar::TTrackBar(TControl* parent, int left, int top, int width, int height)
    : TControl("TTrackBar", TRACKBAR_CLASSA, "", left, top, width, height,
               WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS, 0, nullptr) {
  TrackBarClass.Add(this);
  if (parent) SetParent(parent);
}

TTrackBar::~TTrackBar() { TrackBarClass.Release(this); }

int TTrackBar::GetMin() {
  if (Handle) Min = static_cast<int>(SendMessageA(Handle, TBM_GETRANGEMIN, 0, 0));
  return Min;
}

void TTrackBar::SetMin(int value) {
  Min = value;
  Send(Handle, TBM_SETRANGEMIN, TRUE, value);
}

int TTrackBar::GetMax() {
  if (Handle) Max = static_cast<int>(SendMessageA(Handle, TBM_GETRANGEMAX, 0, 0));
  return Max;
}

void TTrackBar::SetMax(int value) {
  Max = value;
  Send(Handle, TBM_SETRANGEMAX, TRUE, value);
}

int TTrackBar::GetPosition() {
  if (Handle) Position = static_cast<int>(SendMessageA(Handle, TBM_GETPOS, 0, 0));
  return Position;
}

void TTrackBar::SetPosition(int value) {
  Position = value;
  Send(Handle, TBM_SETPOS, TRUE, value);
  GetPosition();  // the control clamps it to the range
}

TStatusBar::TStatusBar(TControl* parent)
    : TControl("TStatusBar", STATUSCLASSNAMEA, "", 0, 0, 0, 20,
               WS_CHILD | WS_VISIBLE | CCS_BOTTOM | SBARS_SIZEGRIP, 0, nullptr) {
  StatusBarClass.Add(this);
  // Set before SetParent, so the bar is already docked to the bottom when it joins its parent.
  Align = AlignBottom;
  if (parent) SetParent(parent);
}

TStatusBar::~TStatusBar() { StatusBarClass.Release(this); }

// Widths and texts grow together, so one index serves both, and the new panel's index is returned.
// SB_SETPARTS replaces the whole division of the bar, which is why ApplyStatus sends every panel
// again.
int TStatusBar::AddPanel(int width, const std::string& text) {
  PanelWidths.push_back(width);
  PanelTexts.push_back(text);
  ApplyStatus(this);
  return GetPanelCount() - 1;
}

std::string TStatusBar::GetPanelText(int index) {
  if (index < 0 || index >= GetPanelCount()) return std::string();
  if (!Handle) return PanelTexts[index];
  // The A length counts UTF-16 units while the A text is UTF-8: read wide.
  // The length has 16 bits and the text has no limit: room for the record's
  // own copy too, which is what the bar was given.
  LRESULT length = LOWORD(SendMessageW(Handle, SB_GETTEXTLENGTHW, index, 0));
  // For a text of 70000 UTF-16 units the low word says only 70000 - 65536 = 4464; the record's own
  // copy then supplies the true length.
  const LRESULT own = static_cast<LRESULT>(WideText(PanelTexts[index]).size());
  if (own > length) length = own;
  return ReadWideText(length, [&](wchar_t* to) {
    SendMessageW(Handle, SB_GETTEXTW, index, reinterpret_cast<LPARAM>(to));
    return static_cast<LRESULT>(wcslen(to));  // the count it answers has 16 bits too
  });
}

void TStatusBar::SetPanelText(int index, const std::string& text) {
  if (index < 0 || index >= GetPanelCount()) return;
  PanelTexts[index] = text;
  Send(Handle, SB_SETTEXTA, index, reinterpret_cast<LPARAM>(PanelTexts[index].c_str()));
}

int TStatusBar::GetPanelWidth(int index) {
  return index >= 0 && index < GetPanelCount() ? PanelWidths[index] : 0;
}

// A new width moves the right edge of this panel and of those after it, so all the parts are set
// again. A negative width makes the panel run to the end of the bar.
void TStatusBar::SetPanelWidth(int index, int width) {
  if (index < 0 || index >= GetPanelCount()) return;
  PanelWidths[index] = width;
  ApplyStatus(this);
}

TUpDown::TUpDown(TControl* parent, int left, int top, int width, int height)
    : TControl("TUpDown", UPDOWN_CLASSA, "", left, top, width, height,
               WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_ALIGNRIGHT |
                   UDS_NOTHOUSANDS,
               0, nullptr) {
  UpDownClass.Add(this);
  if (parent) SetParent(parent);
}

TUpDown::~TUpDown() { UpDownClass.Release(this); }

int TUpDown::GetMin() {
  // The message fills either limit through its pointer; the null one is skipped, so Max is left
  // alone.
  if (Handle) Send(Handle, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&Min), 0);
  return Min;
}

void TUpDown::SetMin(int value) {
  Min = value;
  // GetMax refreshes only Max from the window, so the new Min survives in its field until both are
  // sent.
  Send(Handle, UDM_SETRANGE32, Min, GetMax());
}

int TUpDown::GetMax() {
  if (Handle) Send(Handle, UDM_GETRANGE32, 0, reinterpret_cast<LPARAM>(&Max));
  return Max;
}

void TUpDown::SetMax(int value) {
  Max = value;
  Send(Handle, UDM_SETRANGE32, GetMin(), Max);
}

int TUpDown::GetPosition() {
  if (Handle) Position = static_cast<int>(Send(Handle, UDM_GETPOS32));
  return Position;
}

void TUpDown::SetPosition(int value) {
  Position = value;
  if (Handle) {
    Send(Handle, UDM_SETPOS32, 0, value);
    GetPosition();  // the control clamps it to the range
  } else {
    // Does the control's clamping while there is no window. The limits are ordered first, since an
    // up-down's range may run backwards: with Min 100 and Max 0, a value of 150 becomes 100.
    int low = Min < Max ? Min : Max, high = Min < Max ? Max : Min;
    Position = value < low ? low : value > high ? high : value;
  }
}

void TUpDown::SetIncrement(int value) {
  Increment = value;
  UDACCEL accel = {0, static_cast<UINT>(value)};
  Send(Handle, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
}

void TUpDown::SetAssociate(TControl* value) {
  Associate = value;
  // An associate that is gone or has no window gives a null buddy, which detaches the previous
  // one; ApplyUpDown, by contrast, sends nothing in that case.
  if (Handle) Send(Handle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(BuddyOf(this)));
}
