/*
 * Handles the messages of a container window that draws itself. ReflectNotification sees a message
 * first and can answer it for a child; the rest are painted, turned into mouse slots or passed
 * down as a font. Mouse positions reach the slots in units, not pixels. A slot may free the panel,
 * so the record is looked up again before p is used after one.
 */
#include "app/platform.h"
#include "controls/panel.h"
#include "app/text.h"

namespace {

LRESULT CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM);

TControlClass PanelClass("TPanel", nullptr, PanelProc);

const UINT kBevelEdge[] = {
    0,                // BevelNone
    BDR_SUNKENOUTER,  // BevelLowered
    BDR_RAISEDINNER,  // BevelRaised
};

void Paint(TPanel* p) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(p->Handle, &ps);
  RECT r;
  GetClientRect(p->Handle, &r);
  // The range check keeps a BevelOuter outside the enum from indexing past kBevelEdge; such a
  // value draws no edge.
  if (p->BevelOuter > BevelNone && p->BevelOuter <= BevelRaised)
    DrawEdge(dc, &r, kBevelEdge[p->BevelOuter], BF_RECT);
  if (!p->Text.empty()) {
    // Without a font of its own the panel draws with the device context's default one. A selected
    // font is swapped out again before EndPaint.
    HGDIOBJ old = p->Font ? SelectObject(dc, p->Font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // GDI's A calls read the font's character set, not UTF-8.
    const std::wstring caption = WideText(p->Text);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old) SelectObject(dc, old);
  }
  EndPaint(p->Handle, &ps);
}

void Fill(TPanel* p, HDC dc) {
  RECT r;
  GetClientRect(p->Handle, &r);
  FillRect(dc, &r, p->Brush ? p->Brush : GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT CALLBACK PanelProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* p = static_cast<TPanel*>(PanelClass.Record(h, m));
  if (!p) return PanelClass.CallBase(h, m, w, l);
  LRESULT result = 0;
  if (ReflectNotification(h, m, w, l, &result)) return result;
  int keys = LOWORD(w);
  int x = 0, y = 0;
  if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) {
    const int dpi = p->GetDpi();
    // The short casts keep the sign: while the mouse is captured, a position left of or above the
    // window is negative.
    x = PixelsToUnits(static_cast<short>(LOWORD(l)), dpi);
    y = PixelsToUnits(static_cast<short>(HIWORD(l)), dpi);
  }
  switch (m) {
    case WM_PAINT:
      Paint(p);
      return 0;
    case WM_ERASEBKGND:
      Fill(p, reinterpret_cast<HDC>(w));
      return 1;
    case WM_SIZE:
      p->Realign();  // a child's OnResize may free the panel
      if (PanelClass.Record(h, m) == p) FireSlot(p->OnResize, p);
      break;
    case WM_SETTEXT:
      InvalidateRect(h, nullptr, TRUE);
      break;
    case WM_SETFONT:
      // Only the handle is kept, so the font must live as long as the panel draws with it; l says
      // whether to redraw now.
      p->Font = reinterpret_cast<HFONT>(w);
      PassFontToChildren(p, w, l);
      if (l) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(p->Font);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      FireSlot(p->OnMouseDown, p,
               m == WM_LBUTTONDOWN   ? 0
               : m == WM_RBUTTONDOWN ? 1
                                     : 2,
               x, y, keys);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      FireSlot(p->OnMouseUp, p, m == WM_LBUTTONUP ? 0 : m == WM_RBUTTONUP ? 1 : 2, x, y, keys);
      // OnMouseUp may have freed the panel.
      if (m == WM_LBUTTONUP && PanelClass.Record(h, m) == p) FireSlot(p->OnClick, p);
      break;
    case WM_MOUSEMOVE:
      FireSlot(p->OnMouseMove, p, x, y, keys);
      break;
  }
  // The mouse cases come here too; the call takes the window handle and not p, which a slot may
  // have freed.
  return PanelClass.CallBase(h, m, w, l);
}

}  // namespace

TPanel::TPanel(TControl* parent, const std::string& caption, int left, int top, int width,
               int height)
    : TControl("TPanel", "", caption, left, top, width, height,
               WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT,
               nullptr) {
  PanelClass.Add(this);
  if (parent) SetParent(parent);
}

TPanel::~TPanel() { PanelClass.Release(this); }

void TPanel::SetBevelOuter(int value) {
  BevelOuter = value;
  Invalidate();
}
