// Laying out a container's children: aligned ones, then anchored ones, each
// within its constraints, in one pass that moves every changed window in one
// batch; and the layout properties that ask for such a pass.
#include "app/platform.h"
#include "app/dpi.h"
#include "app/text.h"
#include "controls/control.h"
#include "controls/label.h"
#include "graphics/font.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kDefaultAnchors = AnchorLeft | AnchorTop;

struct Box {
  int x, y, w, h;
};

// The client area in units: refreshed from the window while there is one,
// else the size cached while one existed.
Box ClientBox(TControl* c, int dpi) {
  RECT r;
  if (c->Handle && GetClientRect(c->Handle, &r))
    return {0, 0, PixelsToUnits(r.right, dpi), PixelsToUnits(r.bottom, dpi)};
  return {0, 0, c->ClientWidth, c->ClientHeight};
}

int Clamp(int value, int least, int most) {
  if (most > 0 && value > most) value = most;
  if (least > 0 && value < least) value = least;
  return value;
}

void Constrain(const TControl* c, int& w, int& h) {
  const TSizeConstraints& limits = c->GetLayout().Constraints;
  w = Clamp(w, limits.MinWidth, limits.MaxWidth);
  h = Clamp(h, limits.MinHeight, limits.MaxHeight);
}

struct Move {
  TControl* c;
  Box to;
};

// The fields first, so a child that hears of its move (WM_SIZE, a form's
// WM_WINDOWPOSCHANGED) already reads where it is; then one batch for all
// windows, so the parent repaints once and not after every child. Nothing of
// a record is read once the batch has run: a child's OnResize may free it.
void Apply(HWND parent, const std::vector<Move>& moves, int dpi) {
  int windows = 0;
  for (const Move& m : moves) {
    m.c->Left = m.to.x;
    m.c->Top = m.to.y;
    m.c->Width = m.to.w;
    m.c->Height = m.to.h;
    if (m.c->Handle) ++windows;
  }
  if (!windows) return;
  // Inside a hidden window nothing shows: it paints whole when shown, and
  // erasing it after each move (a server round trip) is left to that paint.
  const UINT quiet =
      parent && !IsWindowVisible(parent) ? SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_DEFERERASE : 0;
  HDWP batch = BeginDeferWindowPos(windows);
  std::vector<HWND> moved;
  for (const Move& m : moves) {
    if (!m.c->Handle) continue;
    if (!quiet) moved.push_back(m.c->Handle);
    RECT px = PlacementPixels(m.to.x, m.to.y, m.to.w, m.to.h, dpi);
    int x = px.left, y = px.top, w = px.right, h = px.bottom;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | quiet;
    // A window under some other parent cannot share the batch.
    if (batch && GetParent(m.c->Handle) == parent)
      batch = DeferWindowPos(batch, m.c->Handle, nullptr, x, y, w, h, flags);
    else
      SetWindowPos(m.c->Handle, nullptr, x, y, w, h, flags);
  }
  if (batch) EndDeferWindowPos(batch);
  // Under Wine, children moved in a pass beside a tab control that resizes
  // in it were left unpainted where they went: they draw again at the next
  // paint.
  for (HWND w : moved)
    if (IsWindow(w)) InvalidateRect(w, nullptr, TRUE);
}

SIZE TextSize(TControl* c, const std::string& text, int wrapWidth, int dpi);

// A row's height: its own, or what a word-wrapped auto-sized label needs at
// the row's width.
int RowHeight(TControl* c, int width) {
  if (!c->AutoSize || c->ClassName != "TLabel" || !static_cast<TLabel*>(c)->WordWrap)
    return c->Height;
  const int dpi = WindowDpi(c->Parent ? c->Parent->Handle : c->Handle);
  return PixelsToUnits(TextSize(c, c->Text, width, dpi).cy, dpi);
}

void TakeBase(TControl* c, const Box& client) {
  c->EditLayout().AnchorBase = {c->Left, c->Top, c->Width, c->Height, client.w, client.h, true};
}

// One axis of an anchored child: both edges stretch it, one keeps that
// distance, neither keeps its centre where it was relative to the growth.
void AnchorAxis(bool low, bool high, int base, int size, int grown, int& pos, int& len) {
  pos = base;
  len = size;
  if (low && high)
    len = size + grown;
  else if (high)
    pos = base + grown;
  else if (!low)
    pos = base + grown / 2;
}

}  // namespace

// By its own WS_VISIBLE style: IsWindowVisible is false inside a hidden
// parent, which would leave every child of a form built hidden unplaced until
// it is shown, and then move them all while visible.
bool TakesPlace(const TControl* c) {
  if (c->Handle) return (GetWindowLongA(c->Handle, GWL_STYLE) & WS_VISIBLE) != 0;
  return c->Visible != 0;
}

bool NextRowPlace(const TControl* c, int& left, int& top, int& width, int& height) {
  TControl* p = c->Parent;
  if (!p || (c->Align != AlignTop && c->Align != AlignBottom) || !TakesPlace(c) || c->AutoSize ||
      p->AutoSize || p->AlignLock > 0 || EqualsIgnoringCase(p->BaseClassName, "systabcontrol32"))
    return false;
  // The row this one follows: the last one of its side that takes place,
  // looked for a few siblings back (none at all when all were looked at).
  const TControl* previous = nullptr;
  const int n = static_cast<int>(p->Children.size());
  int k = n - 1;
  for (; k >= 0 && n - k <= 8; --k) {
    const TControl* s = p->Children[k];
    if (s->Align == c->Align && TakesPlace(s)) {
      previous = s;
      break;
    }
  }
  if (!previous && k >= 0) return false;
  const Box client = ClientBox(p, WindowDpi(p->Handle));
  const TSpacing pad = p->GetLayout().Padding;
  const TSpacing& m = c->GetLayout().Margins;
  int w = client.w - pad.Left - pad.Right - m.Left - m.Right, h = c->Height;
  Constrain(c, w, h);
  left = pad.Left + m.Left;
  width = w;
  height = h;
  if (c->Align == AlignTop) {
    const int edge = previous
                         ? previous->Top + previous->Height + previous->GetLayout().Margins.Bottom
                         : pad.Top;
    top = edge + m.Top;
  } else {
    const int edge =
        previous ? previous->Top - previous->GetLayout().Margins.Top : client.h - pad.Bottom;
    top = edge - m.Bottom - h;
  }
  return true;
}

void TControl::Realign() {
  if (AlignLock > 0) {
    AlignPending = true;
    return;
  }
  AlignPending = false;
  if (ChildCount <= 0) return;
  const int dpi = WindowDpi(Handle);
  const Box client = ClientBox(this, dpi);
  const bool tab = EqualsIgnoringCase(BaseClassName, "systabcontrol32");
  int itemBottom = 0;
  if (tab) {
    RECT item = {};
    SendMessageA(Handle, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    itemBottom = PixelsToUnits(item.bottom, dpi);
  }
  // Rows span the padded width (from 0 in a tab control too); columns and
  // client children fit inside the tab's display area.
  const TSpacing pad = GetLayout().Padding;
  const int rowLeft = pad.Left;
  const int rowWidth = client.w - pad.Left - pad.Right;
  int left = (tab ? 4 : 0) + pad.Left;
  int top = (tab ? itemBottom + 2 : 0) + pad.Top;
  int bottom = (tab ? client.h - 4 : client.h) - pad.Bottom;
  int right = (tab ? client.w - 6 : client.w) - pad.Right;

  std::vector<Move> moves;
  auto place = [&](TControl* c, Box to) {
    if (to.x != c->Left || to.y != c->Top || to.w != c->Width || to.h != c->Height)
      moves.push_back({c, to});
  };
  // Nothing runs between here and Apply, so the list cannot change under the
  // passes.
  auto each = [&](int align, bool backwards, auto&& body) {
    const int n = static_cast<int>(Children.size());
    for (int k = 0; k < n; ++k) {
      TControl* c = Children[backwards ? n - 1 - k : k];
      // Client children take no room from others: a hidden one is placed
      // too, so a page shown later already has its size (and the distances
      // its anchored children keep are taken from it).
      if (c->Align == align && (align == AlignClient || TakesPlace(c)))
        body(c, c->GetLayout().Margins);
    }
  };
  each(AlignTop, false, [&](TControl* c, const TSpacing& m) {
    int w = rowWidth - m.Left - m.Right, h = RowHeight(c, w);
    Constrain(c, w, h);
    place(c, {rowLeft + m.Left, top + m.Top, w, h});
    top += m.Top + h + m.Bottom;
  });
  each(AlignBottom, false, [&](TControl* c, const TSpacing& m) {
    int w = rowWidth - m.Left - m.Right, h = RowHeight(c, w);
    Constrain(c, w, h);
    bottom -= m.Bottom + h + m.Top;
    place(c, {rowLeft + m.Left, bottom + m.Top, w, h});
  });
  each(AlignLeft, false, [&](TControl* c, const TSpacing& m) {
    int w = c->Width, h = bottom - top - m.Top - m.Bottom;
    Constrain(c, w, h);
    place(c, {left + m.Left, top + m.Top, w, h});
    left += m.Left + w + m.Right;
  });
  // Backwards, so right-aligned children read left to right in list order.
  each(AlignRight, true, [&](TControl* c, const TSpacing& m) {
    int w = c->Width, h = bottom - top - m.Top - m.Bottom;
    Constrain(c, w, h);
    right -= m.Right + w + m.Left;
    place(c, {right + m.Left, top + m.Top, w, h});
  });
  each(AlignClient, false, [&](TControl* c, const TSpacing& m) {
    int w = right - left - m.Left - m.Right, h = bottom - top - m.Top - m.Bottom;
    Constrain(c, w, h);
    place(c, {left + m.Left, top + m.Top, w, h});
  });
  // Anchored children, hidden ones too, so they are in place when shown.
  // The distances of a child placed before its parent had a size are taken
  // now, where it stands.
  for (TControl* c : Children) {
    if (c->Align != AlignNone || c->Anchors == kDefaultAnchors) continue;
    if (!c->GetLayout().AnchorBase.Taken) {
      TakeBase(c, client);
      continue;
    }
    const auto& b = c->GetLayout().AnchorBase;
    Box to;
    AnchorAxis(c->Anchors & AnchorLeft, c->Anchors & AnchorRight, b.Left, b.Width,
               client.w - b.ParentWidth, to.x, to.w);
    AnchorAxis(c->Anchors & AnchorTop, c->Anchors & AnchorBottom, b.Top, b.Height,
               client.h - b.ParentHeight, to.y, to.h);
    Constrain(c, to.w, to.h);
    place(c, to);
  }
  Apply(Handle, moves, dpi);
  if (IsLivingControl(this) && AutoSize) AdjustSize();
}

const TControlLayout& TControl::GetLayout() const {
  static const TControlLayout defaults;
  return Layout ? *Layout : defaults;
}

TControlLayout& TControl::EditLayout() {
  if (!Layout) Layout = new TControlLayout;
  return *Layout;
}

void TControl::RequestAlign() {
  // A hidden window is laid out when it is shown (or read): building a form
  // of N aligned children is then one pass, not N.
  if (AlignLock > 0 || (Handle && !IsWindowVisible(Handle))) {
    AlignPending = true;
    return;
  }
  Realign();
}

void TControl::FlushAlign() {
  if (!Parent) return;
  Parent->FlushAlign();
  if (Parent->AlignPending && Parent->AlignLock == 0) Parent->Realign();
}

void TControl::FlushAlignTree() {
  if (AlignPending && AlignLock == 0) Realign();
  for (size_t i = 0; i < Children.size(); ++i)
    if (!Children[i]->Children.empty() || Children[i]->AlignPending) Children[i]->FlushAlignTree();
}

void TControl::DisableAlign() { ++AlignLock; }

void TControl::EnableAlign() {
  if (AlignLock > 0 && --AlignLock == 0 && AlignPending) RequestAlign();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  Constrain(this, width, height);
  bool resized = width != Width || height != Height;
  Left = left;
  Top = top;
  Width = width;
  Height = height;
  // Only an anchored child needs its distances (SetAnchors takes them too).
  if (Parent && Anchors != kDefaultAnchors) SetAnchors(Anchors);
  if (Handle) {
    ApplyBounds();
    if (!IsLivingControl(this)) return;  // freed in its own OnResize
  } else if (resized && ChildCount > 0) {
    Realign();  // no WM_SIZE will come
  }
  // Aligned siblings make room for the new size; so does an auto-sized
  // container.
  if (Parent && (Align != AlignNone || Parent->AutoSize)) Parent->RequestAlign();
}

void TControl::SetAnchors(int value) {
  Anchors = value & (AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
  // Left and top: the child stays where it is put, with no distances kept.
  if (Anchors == kDefaultAnchors) {
    if (Layout) Layout->AnchorBase.Taken = false;
    return;
  }
  if (Parent) {
    // The distances count from the parent's laid-out size, not from the
    // size a pass it still owes would change.
    FlushAlign();
    TakeBase(this, ClientBox(Parent, WindowDpi(Parent->Handle)));
    EditLayout().AnchorBase.Taken = Parent->Handle != nullptr;
  }
}

void TControl::SetMargins(const TSpacing& value) {
  if (value == GetLayout().Margins) return;
  EditLayout().Margins = value;
  if (Parent && Align != AlignNone) Parent->RequestAlign();
}

void TControl::SetPadding(const TSpacing& value) {
  if (value == GetLayout().Padding) return;
  EditLayout().Padding = value;
  RequestAlign();
}

void TControl::SetConstraints(const TSizeConstraints& value) {
  if (value == GetLayout().Constraints) return;
  EditLayout().Constraints = value;
  int w = Width, h = Height;
  Constrain(this, w, h);
  if (w != Width || h != Height)
    SetBounds(Left, Top, w, h);
  else if (Parent && Align != AlignNone)
    Parent->RequestAlign();  // looser limits may give it more room
  // A form's limits are its window's minimum and maximum track size.
  if (Handle && !(GetWindowLongA(Handle, GWL_STYLE) & WS_CHILD))
    SetWindowPos(Handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TControl::SetAutoSize(BOOL value) {
  AutoSize = value;
  if (value) AdjustSize();
}

// ---- Auto size ----

namespace {

// The pixel size of the text in the control's font, at the DPI its window
// is placed at; a width limit wraps it at words.
SIZE TextSize(TControl* c, const std::string& text, int wrapWidth, int dpi) {
  HDC dc = GetDC(c->Handle);
  HGDIOBJ old = nullptr;
  if (HFONT font = c->GetFontHandle()) old = SelectObject(dc, font);
  std::wstring wide = WideText(text.empty() ? std::string(" ") : text);
  RECT r = {0, 0, wrapWidth > 0 ? UnitsToPixels(wrapWidth, dpi) : 0, 0};
  UINT flags = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : 0);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, flags);
  if (old) SelectObject(dc, old);
  ReleaseDC(c->Handle, dc);
  return {r.right - r.left, r.bottom - r.top};
}

bool IsCheckLike(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return true;
  }
  return false;
}

// What a container's children need: the far edges of the placed ones, the
// rows and columns of the aligned ones, and the padding around them.
SIZE ChildrenSize(TControl* c) {
  int w = 0, h = 0, rows = 0, columns = 0;
  for (TControl* child : c->Children) {
    if (!TakesPlace(child)) continue;
    const TSpacing& m = child->GetLayout().Margins;
    switch (child->Align) {
      case AlignTop:
      case AlignBottom:
        rows += m.Top + child->Height + m.Bottom;
        break;
      case AlignLeft:
      case AlignRight:
        columns += m.Left + child->Width + m.Right;
        break;
      case AlignNone:
        w = std::max(w, child->Left + child->Width + m.Right);
        h = std::max(h, child->Top + child->Height + m.Bottom);
        break;
    }
  }
  const TSpacing& pad = c->GetLayout().Padding;
  return {std::max(w, columns + pad.Left) + pad.Right, std::max(h, rows + pad.Top) + pad.Bottom};
}

}  // namespace

void TControl::AdjustSize() {
  if (!AutoSize) return;
  const int dpi = WindowDpi(Parent ? Parent->Handle : Handle);
  int w = Width, h = Height;
  const DWORD style = Handle ? static_cast<DWORD>(GetWindowLongA(Handle, GWL_STYLE)) : Style;
  if (ClassName == "TLabel") {
    // A word-wrapped label keeps its width and grows down.
    bool wrap = static_cast<TLabel*>(this)->WordWrap;
    SIZE s = TextSize(this, Text, wrap ? Width : 0, dpi);
    if (!wrap) w = PixelsToUnits(s.cx, dpi);
    h = PixelsToUnits(s.cy, dpi);
  } else if (EqualsIgnoringCase(BaseClassName, "BUTTON") && (style & BS_TYPEMASK) != BS_GROUPBOX) {
    SIZE s = TextSize(this, Text, 0, dpi);
    if (IsCheckLike(style)) {
      w = PixelsToUnits(GetSystemMetrics(SM_CXMENUCHECK) + 6 + s.cx, dpi);
      h = std::max(PixelsToUnits(s.cy, dpi), 17);
    } else {
      w = std::max(PixelsToUnits(s.cx, dpi) + 16, 75);
      h = std::max(PixelsToUnits(s.cy, dpi) + 10, 25);
    }
  } else if (ChildCount > 0) {
    SIZE s = ChildrenSize(this);
    // The frame and caption a window draws around its client area.
    RECT frame = {0, 0, 0, 0};
    if (Handle) {
      RECT outer, inner;
      GetWindowRect(Handle, &outer);
      GetClientRect(Handle, &inner);
      frame.right = PixelsToUnits((outer.right - outer.left) - inner.right, dpi);
      frame.bottom = PixelsToUnits((outer.bottom - outer.top) - inner.bottom, dpi);
    }
    w = s.cx + frame.right;
    h = s.cy + frame.bottom;
  } else {
    return;
  }
  // The aligned edge is the parent's to set.
  if (Align == AlignTop || Align == AlignBottom) w = Width;
  if (Align == AlignLeft || Align == AlignRight) h = Height;
  if (Align == AlignClient) return;
  Constrain(this, w, h);
  if (w != Width || h != Height) SetBounds(Left, Top, w, h);
}

// ---- Font ----

HFONT TControl::GetFontHandle() {
  if (!ParentFont && OwnFont) return OwnFont->Handle;
  HWND from = ParentHandle && (Style & WS_CHILD) ? ParentHandle : Handle;
  return from ? reinterpret_cast<HFONT>(SendMessageA(from, WM_GETFONT, 0, 0)) : nullptr;
}

void TControl::SetFont(const TFont& value) {
  if (!OwnFont)
    OwnFont = new TFont(value);
  else
    OwnFont->Assign(value);
  ParentFont = FALSE;
  if (Handle) SendMessageA(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(OwnFont->Handle), TRUE);
  if (IsLivingControl(this) && AutoSize) AdjustSize();
}

void TControl::SetParentFont(BOOL value) {
  ParentFont = value;
  if (!value) return;
  delete OwnFont;
  OwnFont = nullptr;
  // Back to the container's font, which it passes on from now on.
  if (Handle && ParentHandle)
    SendMessageA(Handle, WM_SETFONT, SendMessageA(ParentHandle, WM_GETFONT, 0, 0), TRUE);
  if (IsLivingControl(this) && AutoSize) AdjustSize();
}
