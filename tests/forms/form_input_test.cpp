// Real keyboard and mouse input (SendInput) through the framework's loops, so
// that the system's own paths run: key state, TranslateMessage, the dialog
// manager's mnemonics, capture.
#include "tests/forms/form_fixture.h"

#include <initializer_list>
#include <vector>

#include "app/application.h"
#include "controls/edit.h"

namespace {

using formtest::Chord;
using formtest::Events;
using formtest::Note;

void MoveMouseTo(int x, int y) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
}

using formtest::PumpUntil;

// The world: a shown form at (100, 100) with edits A and B and a raw button
// "&Apply", in tab order.
struct InputTest : formtest::FormTest {
  TControl a{"EDIT", "EDIT", "", 10, 10, 80, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, nullptr};
  TControl b{"EDIT", "EDIT", "", 10, 40, 80, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, nullptr};
  HWND apply = nullptr;
  void SetUp() override {
    FormTest::SetUp();
    a.SetParent(form.AsControl());
    b.SetParent(form.AsControl());
    apply = CreateWindowExA(0, "BUTTON", "&Apply", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 70, 60,
                            25, form.Handle, reinterpret_cast<HMENU>(603),
                            GetModuleHandleA(nullptr), nullptr);
    fwtest::Subclass(apply);
    form.SetLeft(100);
    form.SetTop(100);
    form.SetVisible(TRUE);
    SetForegroundWindow(form.Handle);
    fwtest::Log().clear();
  }
};

TEST_F(InputTest, TabShiftTabAndAltLetterFromTheKeyboard) {
  ASSERT_EQ(GetFocus(), a.Handle);
  Chord({VK_TAB});
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == b.Handle; }));
  Chord({VK_SHIFT, VK_TAB});
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == a.Handle; }));
  Chord({VK_MENU, 'A'});
  EXPECT_TRUE(PumpUntil([&] { return fwtest::CountMessages(apply, FM_COMMAND) == 1; }));
  // A letter typed into an edit is text, not a mnemonic.
  SetFocus(b.Handle);
  Chord({'A'});
  EXPECT_TRUE(PumpUntil([&] { return GetWindowTextLengthA(b.Handle) == 1; }));
  EXPECT_EQ(fwtest::CountMessages(apply, FM_COMMAND), 1u);
}

// A selection made with the keyboard in an edit record reads back in bytes of
// its UTF-8 text.
TEST_F(InputTest, AKeyboardSelectionReadsBackAsTheSelectedCharacters) {
  TEdit e(form.AsControl(), "hello w\xC3\xB6rld", 100, 10, 120, 22);
  e.SetFocus();
  Chord({VK_END});
  for (int i = 0; i < 5; ++i) Chord({VK_SHIFT, VK_LEFT});
  EXPECT_TRUE(PumpUntil([&] { return e.GetSelLength() == 6; })) << e.GetSelLength();
  EXPECT_EQ(e.GetSelText(), "w\xC3\xB6rld");
  EXPECT_EQ(e.GetSelStart(), 6);
}

// Escape in a modal form with no cancel button, typed while ShowModal runs.
TEST_F(InputTest, EscapeFromTheKeyboardEndsAModalForm) {
  form.SetVisible(FALSE);
  formtest::Later([] { Chord({VK_ESCAPE}); }, 50);
  EXPECT_EQ(form.ShowModal(), IDCANCEL);
}

TEST_F(InputTest, ACapturedMouseLeftOfAndAboveTheFormIsNegative) {
  form.OnMouseMove = [](TForm*, int x, int y, int) { Note("%d %d", x, y); };
  POINT origin = {0, 0};
  ClientToScreen(form.Handle, &origin);
  SetCapture(form.Handle);
  MoveMouseTo(origin.x - 30, origin.y - 20);
  EXPECT_TRUE(PumpUntil([] { return !Events().empty(); }));
  ReleaseCapture();
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events().back(), "-30 -20");
}

}  // namespace
