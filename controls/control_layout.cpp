// Laying out a container's aligned children.
#include "app/platform.h"
#include "app/text.h"
#include "controls/control.h"

namespace {

// In units: SetBounds turns them into the window's pixels. The record holds
// the place before the window moves, so the child's own OnResize (which may
// free it) sees it.
void Place(TControl* c, int x, int y, int width, int height) { c->SetBounds(x, y, width, height); }

// Indexes, not iterators: a moved child may change the list while it handles
// its WM_SIZE, or free the parent. False once the parent is gone.
template <typename F>
bool EachVisible(TControl* parent, int align, bool backwards, F place) {
  int n = static_cast<int>(parent->Children.size());
  for (int k = 0; k < n; ++k) {
    if (!IsLivingControl(parent)) return false;
    if (k >= static_cast<int>(parent->Children.size())) break;
    TControl* c = parent->Children[backwards ? parent->Children.size() - 1 - k : k];
    if (c->Align == align && c->GetVisible()) place(c);
  }
  return IsLivingControl(parent);
}

}  // namespace

// Passes run top, bottom, left, right, client: rows take the full width, the
// columns fit between them and client children share what is left.
void TControl::Realign() {
  if (ChildCount <= 0) return;
  bool tab = EqualsIgnoringCase(BaseClassName, "systabcontrol32");
  RECT item = {};
  if (tab) SendMessageA(Handle, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  item.bottom = PixelsToUnits(item.bottom, GetDpi());
  int w = GetClientWidth();
  int h = GetClientHeight();
  int left = tab ? 4 : 0;
  int top = tab ? item.bottom + 2 : 0;
  bool alive = EachVisible(this, AlignTop, false, [&](TControl* c) {
    top += c->Height;
    Place(c, 0, top - c->Height, w, c->Height);
  });
  int bottom = tab ? h - 4 : h;
  alive = alive && EachVisible(this, AlignBottom, false, [&](TControl* c) {
            bottom -= c->Height;
            Place(c, 0, bottom, w, c->Height);
          });
  alive = alive && EachVisible(this, AlignLeft, false, [&](TControl* c) {
            left += c->Width;
            Place(c, left - c->Width, top, c->Width, bottom - top);
          });
  // Backwards, so right-aligned children read left to right in list order.
  int right = tab ? w - 6 : w;
  alive = alive && EachVisible(this, AlignRight, true, [&](TControl* c) {
            right -= c->Width;
            Place(c, right, top, c->Width, bottom - top);
          });
  if (alive)
    EachVisible(this, AlignClient, false,
                [&](TControl* c) { Place(c, left, top, right - left, bottom - top); });
}
