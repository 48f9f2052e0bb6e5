// The control record of one's own that docs/guide.md builds, step by step,
// written here as a user of the framework would: a colour swatch on a plain
// window of its own class, selected by a click. The world: a shown form with
// one swatch in it, declared after the form.
#include <gtest/gtest.h>

#include <windows.h>

#include "controls/control.h"
#include "controls/control_class.h"
#include "example_fixture.h"
#include "forms/form.h"
#include "testing/driver.h"
#include "testing/gtest.h"

namespace {

// --- the record, as the guide shows it ---------------------------------------

struct TSwatch : TControl {
  BOOL Selected = FALSE;  // drawn as a black frame
  TSlots<TSwatch>::Notify OnClick = nullptr;

  explicit TSwatch(TControl* parent = nullptr, int left = 0, int top = 0, int width = 40,
                   int height = 40);
  ~TSwatch();
  TSwatch(const TSwatch&) = delete;
  TSwatch& operator=(const TSwatch&) = delete;

  BOOL GetSelected() { return Selected; }
  void SetSelected(BOOL value);
};

LRESULT CALLBACK SwatchProc(HWND, UINT, WPARAM, LPARAM);
TControlClass SwatchClass("TSwatch", nullptr, SwatchProc);  // a plain window

void Paint(TSwatch* s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(s->Handle, &ps);
  RECT r;
  GetClientRect(s->Handle, &r);
  FillRect(dc, &r, s->Brush ? s->Brush : GetSysColorBrush(COLOR_BTNFACE));
  if (s->Selected) FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPaint(s->Handle, &ps);
}

LRESULT CALLBACK SwatchProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* s = static_cast<TSwatch*>(SwatchClass.Record(h, m))) {
    switch (m) {
      case WM_PAINT:
        Paint(s);
        return 0;
      case WM_LBUTTONUP:
        s->SetSelected(!s->Selected);
        FireSlot(s->OnClick, s);  // the slot may free s: nothing after it
        return 0;
    }
  }
  return SwatchClass.CallBase(h, m, w, l);
}

TSwatch::TSwatch(TControl* parent, int left, int top, int width, int height)
    : TControl("TSwatch", "", "", left, top, width, height, WS_CHILD | WS_VISIBLE, 0, nullptr) {
  SwatchClass.Add(this);
  if (parent) SetParent(parent);
}

TSwatch::~TSwatch() { SwatchClass.Release(this); }

void TSwatch::SetSelected(BOOL value) {
  Selected = value;
  if (Handle) InvalidateRect(Handle, nullptr, TRUE);
}

// --- its tests ---------------------------------------------------------------

TSwatch* g_clicked = nullptr;

struct OwnControl : ::testing::Test {
  TForm form;
  HWND window = nullptr;
  void SetUp() override {
    form.SetParent(nullptr);
    window = extest::ShowAndPaint(form);
    ASSERT_NE(window, nullptr);
    FW_ASSERT(fwtest::WaitForIdle());
    g_clicked = nullptr;
  }
};

TEST_F(OwnControl, PaintsItsColourAndAClickSelectsItThroughTheSlot) {
  TSwatch swatch(&form, 10, 10);
  ASSERT_NE(swatch.Handle, nullptr);
  EXPECT_EQ(ControlFromWindow(swatch.Handle), &swatch);
  swatch.SetColor(RGB(0, 0, 255));
  swatch.OnClick = [](TSwatch* s) { g_clicked = s; };
  extest::Repaint(swatch.Handle);
  EXPECT_EQ(extest::WindowPixel(swatch.Handle, 0, 0), RGB(0, 0, 255));

  FW_EXPECT(fwtest::Click(swatch, 5, 5));
  extest::Repaint(swatch.Handle);
  EXPECT_EQ(g_clicked, &swatch);
  EXPECT_TRUE(swatch.GetSelected());
  EXPECT_EQ(extest::WindowPixel(swatch.Handle, 0, 0), RGB(0, 0, 0));  // the frame
  EXPECT_EQ(extest::WindowPixel(swatch.Handle, 20, 20), RGB(0, 0, 255));
}

// The slot frees its sender: the procedure touches nothing afterwards, and
// the form outlives it; and the form's window may go first, taking the
// swatch's window with it.
TEST_F(OwnControl, EitherMayGoFirst) {
  auto* swatch = new TSwatch(&form, 10, 10);
  swatch->OnClick = [](TSwatch* s) { delete s; };
  HWND handle = swatch->Handle;
  FW_EXPECT(fwtest::Click(*swatch, 5, 5));
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(form.GetChildCount(), 0);

  TSwatch kept(&form, 10, 10);
  handle = kept.Handle;
  form.DestroyHandle();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(kept.Handle, nullptr);  // the record let go of the handle
  EXPECT_EQ(ControlFromWindow(handle), nullptr);
}

}  // namespace
