/*
 * Puts label and group box records over the system's STATIC and BUTTON classes. Each window
 * procedure looks up its record, fires the matching slots and leaves the remaining messages to the
 * base class. A label learns of clicks from reflected notifications, while a group box reads the
 * mouse messages itself and also serves its children, passing on fonts and notifications.
 */
#include "app/platform.h"
#include "app/dpi.h"
#include "controls/label.h"

namespace {

LRESULT CALLBACK LabelProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK GroupBoxProc(HWND, UINT, WPARAM, LPARAM);

TControlClass LabelClass("TLabel", "STATIC", LabelProc);
TControlClass GroupBoxClass("TGroupBox", "BUTTON", GroupBoxProc);

const DWORD kAlignmentStyle[] = {
    SS_LEFT,    // TextLeft
    SS_CENTER,  // TextCenter
    SS_RIGHT,   // TextRight
};

LRESULT CALLBACK LabelProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* c = static_cast<TLabel*>(LabelClass.Record(h, m))) {
    switch (m) {
      case FM_COMMAND:
        // The code in w matches at most one of the two tests, so the record is not read again
        // after a slot has run.
        if (w == STN_CLICKED) FireSlot(c->OnClick, c);
        if (w == STN_DBLCLK) FireSlot(c->OnDblClick, c);
        return 0;
      case FM_CTLCOLOR:
        return ParentBackground(c, reinterpret_cast<HDC>(w));
    }
  }
  return LabelClass.CallBase(h, m, w, l);
}

bool TakesMouse(TGroupBox* g) {
  return g->OnMouseDown || g->OnMouseUp || g->OnMouseMove || g->OnClick;
}

// Painting and the mouse; true with the answer when the message is done.
bool OnGroupBoxMessage(TGroupBox* g, UINT m, WPARAM w, LPARAM l, LRESULT* result) {
  // Slots get units, as a form's.
  const int dpi = g->GetDpi();
  // The cast to short keeps the sign: a low word of 65531 is -5, a point left of the box.
  int x = PixelsToUnits(static_cast<short>(LOWORD(l)), dpi);
  int y = PixelsToUnits(static_cast<short>(HIWORD(l)), dpi), keys = LOWORD(w);
  switch (m) {
    case WM_PAINT: {
      HWND window = g->Handle;
      *result = GroupBoxClass.CallBase(window, m, w, l);
      if (IsLivingControl(g)) FireSlot(g->OnPaint, g);
      return true;
    }
    case WM_NCHITTEST:
      // Asked at each hit test, so a slot set later counts at once. Without one the base class
      // answers; HTCLIENT makes the system send the mouse messages here.
      if (!TakesMouse(g)) return false;
      *result = HTCLIENT;
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      FireSlot(g->OnMouseDown, g, m == WM_LBUTTONDOWN ? 0 : 1, x, y, keys);
      return false;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      FireSlot(g->OnMouseUp, g, m == WM_LBUTTONUP ? 0 : 1, x, y, keys);
      // OnMouseUp may have freed the box, so it must be known to live before OnClick is read.
      if (m == WM_LBUTTONUP && IsLivingControl(g)) FireSlot(g->OnClick, g);
      return false;
    case WM_MOUSEMOVE:
      FireSlot(g->OnMouseMove, g, x, y, keys);
      return false;
  }
  return false;
}

LRESULT CALLBACK GroupBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* c = GroupBoxClass.Record(h, m)) {
    LRESULT result = 0;
    if (m == FM_CTLCOLOR) return ParentBackground(c, reinterpret_cast<HDC>(w));
    if (m == WM_SIZE) c->Realign();
    if (OnGroupBoxMessage(static_cast<TGroupBox*>(c), m, w, l, &result)) return result;
    if (m == WM_SETFONT) {
      // The box takes the font first, then its children get the same message values; the caller
      // gets the base class's answer.
      LRESULT r = GroupBoxClass.CallBase(h, m, w, l);
      PassFontToChildren(c, w, l);
      return r;
    }
    // A group box is a BUTTON, whose procedure sends its children's
    // notifications nowhere.
    if (ReflectNotification(h, m, w, l, &result)) return result;
  }
  return GroupBoxClass.CallBase(h, m, w, l);
}

}  // namespace

// SS_NOTIFY is what makes a STATIC report clicks; without it OnClick and OnDblClick would stay
// silent.
TLabel::TLabel(TControl* parent, const std::string& caption, int left, int top, int width,
               int height)
    : TControl("TLabel", "STATIC", caption, left, top, width, height,
               WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOTIFY, 0, nullptr) {
  LabelClass.Add(this);
  if (parent) SetParent(parent);
}

TLabel::~TLabel() { LabelClass.Release(this); }

int TLabel::GetAlignment() {
  // The alignments are numbers, not separate bits (SS_LEFT is 0), so the whole masked field is
  // compared; another type reads as TextLeft.
  DWORD type = GetStyle() & SS_TYPEMASK;
  for (int i = 0; i < 3; ++i)
    if (type == kAlignmentStyle[i]) return i;
  return TextLeft;
}

void TLabel::SetAlignment(int value) {
  if (value < TextLeft || value > TextRight) return;
  // The old type is cleared first: SS_RIGHT (2) combined with SS_CENTER (1) would give 3, a
  // different static type.
  SetStyle((GetStyle() & ~static_cast<DWORD>(SS_TYPEMASK)) | kAlignmentStyle[value]);
  Invalidate();
}

void TLabel::SetWordWrap(BOOL value) {
  WordWrap = value;
  AdjustSize();
}

TGroupBox::TGroupBox(TControl* parent, const std::string& caption, int left, int top, int width,
                     int height)
    : TControl("TGroupBox", "BUTTON", caption, left, top, width, height,
               WS_CHILD | WS_VISIBLE | BS_GROUPBOX | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT,
               nullptr) {
  Canvas.Owner = this;
  GroupBoxClass.Add(this);
  if (parent) SetParent(parent);
}

TGroupBox::~TGroupBox() { GroupBoxClass.Release(this); }
