/*
 * Scrolls a container by moving its children: HorzPosition and VertPosition hold the offset, and
 * the children's Left and Top are already shifted by it. Bar requests, the wheel and a child
 * taking the focus each work out a wanted position and hand it to ScrollTo, which limits and
 * applies it. UpdateScrollBars sets the bars from ContentSize and the client area, then calls
 * ScrollTo to pull back a position that has become too large. Positions are in units; pixels
 * appear only around GetClientRect and ScrollWindowEx.
 */
#include "app/platform.h"
#include "app/dpi.h"
#include "controls/scroll_box.h"

#include <algorithm>

namespace {

LRESULT CALLBACK ScrollBoxProc(HWND, UINT, WPARAM, LPARAM);

TControlClass ScrollBoxClass("TScrollBox", nullptr, ScrollBoxProc);

SIZE ClientUnits(TScrollBox* box) {
  RECT r = {};
  if (box->Handle) GetClientRect(box->Handle, &r);
  int dpi = WindowDpi(box->Handle);
  return {PixelsToUnits(r.right, dpi), PixelsToUnits(r.bottom, dpi)};
}

int MaxPosition(int content, int client) { return std::max(0, content - client); }

// The position a bar request asks for.
int Requested(TScrollBox* box, int bar, int request, int position) {
  // The result may lie outside the content, as a page past the end does; ScrollTo limits it. The
  // codes for left and right have the same values as those for up and down, so one switch serves
  // both bars.
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(box->Handle, bar, &si);
  int page = static_cast<int>(si.nPage);
  switch (request) {
    case SB_LINEUP:
      return position - box->LineStep;
    case SB_LINEDOWN:
      return position + box->LineStep;
    case SB_PAGEUP:
      return position - page;
    case SB_PAGEDOWN:
      return position + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      return si.nTrackPos;
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return si.nMax;
  }
  return position;
}

// Notifications a control sends its parent when it takes the focus.
bool IsFocusNotification(WPARAM w, HWND from) {
  if (!from) return false;
  WORD code = HIWORD(w);
  return code == EN_SETFOCUS || code == LBN_SETFOCUS || code == CBN_SETFOCUS || code == BN_SETFOCUS;
}

LRESULT CALLBACK ScrollBoxProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* box = static_cast<TScrollBox*>(ScrollBoxClass.Record(h, m));
  if (!box) return ScrollBoxClass.CallBase(h, m, w, l);
  // Done before the reflection, which may answer the message and return.
  if (m == WM_COMMAND && IsFocusNotification(w, reinterpret_cast<HWND>(l)))
    if (TControl* child = ControlFromWindow(reinterpret_cast<HWND>(l)))
      if (child->Parent == box) box->ScrollInView(child);
  LRESULT result = 0;
  if (ReflectNotification(h, m, w, l, &result)) return result;
  switch (m) {
    case WM_SIZE:
      box->Realign();
      if (IsLivingControl(box)) box->UpdateScrollBars();
      break;
    case WM_VSCROLL:
      box->ScrollTo(box->HorzPosition, Requested(box, SB_VERT, LOWORD(w), box->VertPosition));
      return 0;
    case WM_HSCROLL:
      box->ScrollTo(Requested(box, SB_HORZ, LOWORD(w), box->HorzPosition), box->VertPosition);
      return 0;
    case WM_MOUSEWHEEL: {
      // Wheel forward is positive and scrolls up: one notch with LineStep 10 takes 30 units off
      // VertPosition.
      int notches = static_cast<short>(HIWORD(w)) / WHEEL_DELTA;
      box->ScrollTo(box->HorzPosition, box->VertPosition - notches * 3 * box->LineStep);
      return 0;
    }
    case WM_SETFONT:
      PassFontToChildren(box, w, l);
      return 0;
    case FM_CTLCOLOR:
      return ParentBackground(box, reinterpret_cast<HDC>(w));
  }
  return ScrollBoxClass.CallBase(h, m, w, l);
}

}  // namespace

TScrollBox::TScrollBox(TControl* parent, int left, int top, int width, int height)
    : TControl("TScrollBox", "", "", left, top, width, height,
               WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP,
               WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE, nullptr) {
  ScrollBoxClass.Add(this);
  if (parent) SetParent(parent);
}

TScrollBox::~TScrollBox() { ScrollBoxClass.Release(this); }

SIZE TScrollBox::ContentSize() {
  int w = 0, h = 0;
  for (TControl* c : Children) {
    if (!TakesPlace(c)) continue;
    const TSpacing& m = c->GetLayout().Margins;
    // Adding the position undoes the shift, so the extent doesn't change with scrolling: a child
    // placed at Top 300 with Height 50 stands at 200 when scrolled by 100, and 200 + 50 + 100 is
    // again 350.
    w = std::max(w, c->Left + c->Width + m.Right + HorzPosition);
    h = std::max(h, c->Top + c->Height + m.Bottom + VertPosition);
  }
  const TSpacing& pad = GetLayout().Padding;
  return {w + pad.Right, h + pad.Bottom};
}

void TScrollBox::UpdateScrollBars() {
  if (!Handle) return;
  SIZE content = ContentSize();
  SIZE client = ClientUnits(this);
  // A bar shows only while the content is larger than the page.
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range is inclusive, hence one less: content of 400 gives 0 to 399, which a page of 400
  // covers, so the bar hides.
  si.nMax = std::max(0, static_cast<int>(content.cy) - 1);
  si.nPage = static_cast<UINT>(std::max(0L, client.cy));
  si.nPos = VertPosition;
  SetScrollInfo(Handle, SB_VERT, &si, TRUE);
  si.nMax = std::max(0, static_cast<int>(content.cx) - 1);
  si.nPage = static_cast<UINT>(std::max(0L, client.cx));
  si.nPos = HorzPosition;
  SetScrollInfo(Handle, SB_HORZ, &si, TRUE);
  // Shrunk or grown: a position past the end comes back.
  ScrollTo(HorzPosition, VertPosition);
}

void TScrollBox::ScrollTo(int horz, int vert) {
  SIZE content = ContentSize();
  SIZE client = ClientUnits(this);
  horz = std::max(0, std::min(horz, MaxPosition(content.cx, client.cx)));
  vert = std::max(0, std::min(vert, MaxPosition(content.cy, client.cy)));
  // Opposite in sign to the scrolling: from 0 down to 30, dy is -30 and the children move up.
  int dx = HorzPosition - horz, dy = VertPosition - vert;
  if (!dx && !dy) return;
  HorzPosition = horz;
  VertPosition = vert;
  // This changes the records only; SW_SCROLLCHILDREN below moves the child windows themselves.
  for (TControl* c : Children) {
    c->Left += dx;
    c->Top += dy;
  }
  if (!Handle) return;
  int dpi = WindowDpi(Handle);
  ScrollWindowEx(Handle, UnitsToPixels(dx, dpi), UnitsToPixels(dy, dpi), nullptr, nullptr, nullptr,
                 nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  SetScrollPos(Handle, SB_HORZ, horz, TRUE);
  SetScrollPos(Handle, SB_VERT, vert, TRUE);
}

void TScrollBox::ScrollInView(TControl* child) {
  if (!child || child->Parent != this) return;
  SIZE client = ClientUnits(this);
  int horz = HorzPosition, vert = VertPosition;
  // Left and Top are measured in the scrolled view, so the shortfall is added to the position. A
  // child at Top 250 with Height 40 in a client of 200 needs min(250, 90) = 90. One taller than
  // the client, at 50 with Height 300, gets min(50, 150) = 50, which brings its top edge into
  // view.
  if (child->Left < 0)
    horz += child->Left;
  else if (child->Left + child->Width > client.cx)
    horz += std::min(child->Left, child->Left + child->Width - static_cast<int>(client.cx));
  if (child->Top < 0)
    vert += child->Top;
  else if (child->Top + child->Height > client.cy)
    vert += std::min(child->Top, child->Top + child->Height - static_cast<int>(client.cy));
  ScrollTo(horz, vert);
}
