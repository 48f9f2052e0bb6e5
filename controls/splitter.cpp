/*
 * Resizes the sibling next to a bar of the same alignment, by mouse or arrow keys. A press records
 * the control, its size and the cursor; moves under capture resize from that start, and losing the
 * capture ends the drag. Resized is set only during a drag, which tells Esc whether there is one
 * to undo. Both ways use FindControl to pick the control and ResizeControl to limit and apply the
 * size, and OnMoved fires only when the size has changed.
 */
#include "app/platform.h"
#include "app/dpi.h"
#include "controls/splitter.h"

#include <algorithm>

namespace {

LRESULT CALLBACK SplitterProc(HWND, UINT, WPARAM, LPARAM);

TControlClass SplitterClass("TSplitter", nullptr, SplitterProc);

constexpr int kThickness = 3;
constexpr int kKeyStep = 1;       // units per arrow key
constexpr int kCtrlKeyStep = 10;  // with Ctrl held

// +1 where moving the bar right (down) grows the control: left and top bars.
int Direction(TSplitter* s) { return s->Align == AlignLeft || s->Align == AlignTop ? 1 : -1; }

int SizeOf(TSplitter* s, TControl* c) { return s->IsVertical() ? c->Width : c->Height; }

void EndDrag(TSplitter* s, bool keep) {
  TControl* c = s->Resized;
  // Cleared first, so a second call does nothing: after Esc, ReleaseCapture sends
  // WM_CAPTURECHANGED, and the EndDrag there finds no control.
  s->Resized = nullptr;
  if (!c || !IsLivingControl(c)) return;
  if (!keep) {
    s->ResizeControl(c, s->StartSize);
  } else if (SizeOf(s, c) != s->StartSize) {
    FireSlot(s->OnMoved, s);
  }
}

void Drag(TSplitter* s) {
  if (!s->Resized || !IsLivingControl(s->Resized)) return;
  POINT now;
  // Screen coordinates, since the bar moves during the drag and client ones would shift with it.
  GetCursorPos(&now);
  int pixels = s->IsVertical() ? now.x - s->StartCursor.x : now.y - s->StartCursor.y;
  int units = PixelsToUnits(pixels, WindowDpi(s->Handle));
  // Reckoned from the press, not from the last move, so rounding and limits don't add up. For a
  // right-aligned control of 200, a move of 30 units to the left gives 200 + (-1 * -30) = 230.
  s->ResizeControl(s->Resized, s->StartSize + Direction(s) * units);
}

void OnKey(TSplitter* s, WORD key) {
  int step = (GetKeyState(VK_CONTROL) < 0) ? kCtrlKeyStep : kKeyStep;
  int along = 0;
  if (s->IsVertical() && (key == VK_LEFT || key == VK_RIGHT)) along = key == VK_RIGHT ? 1 : -1;
  if (!s->IsVertical() && (key == VK_UP || key == VK_DOWN)) along = key == VK_DOWN ? 1 : -1;
  if (key == VK_ESCAPE && s->Resized) {
    EndDrag(s, false);  // back to the size at the press
    ReleaseCapture();
    return;
  }
  if (!along) return;
  TControl* c = s->FindControl();
  if (!c) return;
  int before = SizeOf(s, c);
  // ResizeControl returns the size it settled on, so a key press at a limit fires nothing.
  if (s->ResizeControl(c, before + Direction(s) * along * step) != before) FireSlot(s->OnMoved, s);
}

LRESULT CALLBACK SplitterProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* s = static_cast<TSplitter*>(SplitterClass.Record(h, m));
  if (!s) return SplitterClass.CallBase(h, m, w, l);
  switch (m) {
    case WM_SETCURSOR:
      if (LOWORD(l) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, s->IsVertical() ? IDC_SIZEWE : IDC_SIZENS));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      SetFocus(h);
      s->Resized = s->FindControl();
      if (!s->Resized) return 0;
      s->StartSize = SizeOf(s, s->Resized);
      GetCursorPos(&s->StartCursor);
      SetCapture(h);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == h) Drag(s);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == h) {
        // Takes in the last cursor position while Resized is still set.
        Drag(s);
        ReleaseCapture();  // WM_CAPTURECHANGED ends the drag
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Also reached when another window takes the capture: the size reached so far stays.
      EndDrag(s, true);
      return 0;
    case WM_GETDLGCODE:
      // While dragging, Esc is the splitter's, not the dialog's Cancel.
      return s->Resized ? DLGC_WANTARROWS | DLGC_WANTALLKEYS : DLGC_WANTARROWS;
    case WM_KEYDOWN:
      OnKey(s, LOWORD(w));
      return 0;
  }
  return SplitterClass.CallBase(h, m, w, l);
}

}  // namespace

TSplitter::TSplitter(TControl* parent, int align)
    : TControl("TSplitter", "", "", 0, 0, kThickness, kThickness, WS_CHILD | WS_VISIBLE, 0,
               nullptr) {
  Align = align;
  SplitterClass.Add(this);
  if (parent) SetParent(parent);
}

TSplitter::~TSplitter() { SplitterClass.Release(this); }

TControl* TSplitter::FindControl() {
  if (!Parent) return nullptr;
  TControl* best = nullptr;
  for (TControl* c : Parent->Children) {
    if (c == this || c->Align != Align || !TakesPlace(c)) continue;
    // The nearest on the near side.
    int edge, bar;
    switch (Align) {
      case AlignLeft:
        edge = c->Left + c->Width;
        bar = Left;
        // A control reaching past the bar is out, and so is one no nearer than the best so far:
        // with the bar at 103, right edges at 50 and 103 give the second.
        if (edge > bar || (best && edge <= best->Left + best->Width)) continue;
        break;
      case AlignRight:
        edge = c->Left;
        bar = Left + Width;
        if (edge < bar || (best && edge >= best->Left)) continue;
        break;
      case AlignTop:
        edge = c->Top + c->Height;
        bar = Top;
        if (edge > bar || (best && edge <= best->Top + best->Height)) continue;
        break;
      case AlignBottom:
        edge = c->Top;
        bar = Top + Height;
        if (edge < bar || (best && edge >= best->Top)) continue;
        break;
      default:
        return nullptr;
    }
    best = c;
  }
  return best;
}

int TSplitter::ResizeControl(TControl* control, int size) {
  if (!Parent || !control) return 0;
  // The room: the parent's extent along the bar's axis less everything else
  // aligned the same way (the bar too) and MinSize for what is left over.
  RECT r = {};
  int total = Parent->Handle && GetClientRect(Parent->Handle, &r)
                  ? PixelsToUnits(IsVertical() ? r.right : r.bottom, WindowDpi(Parent->Handle))
                  : (IsVertical() ? Parent->ClientWidth : Parent->ClientHeight);
  const bool vertical = IsVertical();
  int others = 0;
  for (TControl* c : Parent->Children) {
    if (c == control || !TakesPlace(c)) continue;
    bool column = c->Align == AlignLeft || c->Align == AlignRight;
    bool row = c->Align == AlignTop || c->Align == AlignBottom;
    if (vertical ? column : row) others += vertical ? c->Width : c->Height;
  }
  // A parent of 400 with this bar of 3 and another left-aligned control of 97 leaves, at a MinSize
  // of 30, 400 - 100 - 30 = 270 at most.
  int most = total - others - MinSize;
  // MinSize is applied last, so it wins when the room is smaller than that.
  size = std::max(MinSize, std::min(size, most));
  if (size == SizeOf(this, control)) return size;
  if (vertical)
    control->SetWidth(size);
  else
    control->SetHeight(size);
  return size;
}
