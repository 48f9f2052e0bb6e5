// Text in and out of forms is UTF-8. Captions reach the window as their
// characters. Characters typed as a person would (SendInput of Unicode keys
// on the virtual display), through each of the framework's message loops: a
// form hears each character as its UTF-8 bytes, one OnKeyPress per byte, and
// every text box inside it, a plain one or a record, ends up holding the
// text, read back as UTF-8.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/application.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "forms/form.h"
#include "support/win32_test.h"

namespace {

// "aü€世" and a character beyond the 16-bit range, typed as its two halves.
const wchar_t kTyped[] = L"a\u00FC\u20AC\u4E16\U0001F600";
const char kTypedUtf8[] =
    "a\xC3\xBC\xE2\x82\xAC\xE4\xB8\x96"
    "\xF0\x9F\x98\x80";

TEST(FormText, Utf8CaptionAndTitleRoundTripThroughTheWideFunctions) {
  const char caption[] =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE4\xB8\x96 \xF0\x9F\x98\x80";
  TForm form;
  form.SetCaption(caption);  // stored, then given to the window it makes
  form.SetParent(nullptr);
  wchar_t wide[32] = {};
  GetWindowTextW(form.Handle, wide, 32);
  EXPECT_STREQ(wide, L"Gr\u00FC\u00DFe \u4E16 \U0001F600");
  EXPECT_EQ(form.GetCaption(), caption);
  HWND main = Application.GetMainWindow();
  Application.SetMainWindow(form.Handle);
  Application.SetTitle("caf\xC3\xA9");
  GetWindowTextW(form.Handle, wide, 32);
  EXPECT_STREQ(wide, L"caf\u00E9");
  EXPECT_EQ(Application.GetTitle(), "caf\xC3\xA9");
  Application.SetMainWindow(main);
}

enum Loop { ProcessMessagesLoop, RunLoop, ModalLoop };

// Where the keys go: the form itself, a plain system edit box, or a record
// of each kind that holds text (a combo box's text lives in its edit field).
enum Target { IntoForm, IntoSystemEdit, IntoEdit, IntoMemo, IntoDropDownCombo, IntoSimpleCombo };
const char* const kTargetNames[] = {"form",  "system edit",         "TEdit",
                                    "TMemo", "drop-down TComboBox", "simple TComboBox"};

// The world of one case: a form with a text box of each kind; the timer
// types into the target once the loop runs, reads the target back and ends
// the loop some ticks later (closing the modal form destroys its windows).
struct World {
  TForm form;
  TControl edit{"EDIT", "EDIT", "", 10, 10, 200, 24, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, nullptr};
  TEdit record{nullptr, "", 10, 40, 200, 24};
  TMemo memo{nullptr, "", 10, 70, 200, 60};
  TComboBox combo{nullptr, 10, 140, 200, 100};
  HWND target = nullptr;  // has the focus
  HWND holder = nullptr;  // holds the text
  Loop loop = RunLoop;
  int ticks = 0;
  std::string keys, recordKeys;  // what OnKeyPress of the form and of the TEdit heard
  std::string text, wideText;    // the holder's, read before the loop ends
};
World* g_world = nullptr;

void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
  World& w = *g_world;
  if (w.ticks++ == 0) {
    SetForegroundWindow(w.form.Handle);
    SetFocus(w.target);
    fwtest::TypeText(kTyped);
  } else if (w.ticks == 10) {
    KillTimer(nullptr, id);
    int length = GetWindowTextLengthA(w.holder);
    std::string text(length, '\0');
    GetWindowTextA(w.holder, &text[0], length + 1);
    w.text = text;
    wchar_t wide[16] = {};
    GetWindowTextW(w.holder, wide, 16);
    w.wideText = fwtest::Utf8(wide);
    if (w.loop == RunLoop) PostQuitMessage(0);
    if (w.loop == ModalLoop) PostMessageA(w.form.Handle, WM_CLOSE, 0, 0);
  }
}

HWND ComboEdit(TComboBox& combo) {
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo.Handle, &info);
  return info.hwndItem;
}

TEST(TextInput, TypedCharactersArriveWholeInEveryLoopAndEveryTextRecord) {
  for (Loop loop : {ProcessMessagesLoop, RunLoop, ModalLoop}) {
    for (Target into :
         {IntoForm, IntoSystemEdit, IntoEdit, IntoMemo, IntoDropDownCombo, IntoSimpleCombo}) {
      World w;
      g_world = &w;
      w.loop = loop;
      w.form.SetParent(nullptr);
      for (TControl* c : {&w.edit, w.record.Self(), w.memo.Self(), w.combo.Self()})
        c->SetParent(&w.form);
      if (into == IntoSimpleCombo) w.combo.SetComboStyle(ComboSimple);
      HWND targets[] = {w.form.Handle, w.edit.Handle,      w.record.Handle,
                        w.memo.Handle, ComboEdit(w.combo), ComboEdit(w.combo)};
      w.target = targets[into];
      w.holder = into >= IntoDropDownCombo ? w.combo.Handle : w.target;
      ASSERT_NE(w.target, nullptr) << kTargetNames[into];
      w.form.OnKeyPress = [](TForm*, char key) { g_world->keys += key; };
      w.record.OnKeyPress = [](TEdit*, char& key) { g_world->recordKeys += key; };
      SetTimer(nullptr, 0, 30, Tick);
      if (loop == ModalLoop) {
        w.form.ShowModal();
      } else {
        w.form.SetVisible(TRUE);
        if (loop == RunLoop) {
          Application.Run();
        } else {
          while (w.ticks < 10) Application.ProcessMessages();
        }
      }
      SCOPED_TRACE(testing::Message() << "loop " << loop << " into the " << kTargetNames[into]);
      // A form hears each character as its UTF-8 bytes; so does a record's
      // OnKeyPress, while its window gets the character whole.
      EXPECT_EQ(w.keys, into == IntoForm ? kTypedUtf8 : "");
      EXPECT_EQ(w.recordKeys, into == IntoEdit ? kTypedUtf8 : "");
      std::string text = into == IntoForm ? "" : kTypedUtf8;
      EXPECT_EQ(w.text, text);
      EXPECT_EQ(w.wideText, text);
    }
  }
}

int g_presses = 0;

// A form freed by its own OnKeyPress at the first byte of "ü": the second
// byte is for a window that no longer exists and reaches nobody.
TEST(TextInput, AFormFreedAtTheFirstByteHearsNoSecond) {
  TForm* form = new TForm;
  form->SetParent(nullptr);
  g_presses = 0;
  form->OnKeyPress = [](TForm* sender, char) {
    ++g_presses;
    delete sender;
  };
  HWND window = form->Handle;
  PostMessageW(window, WM_CHAR, 0xFC, 1);
  Application.ProcessMessages();
  EXPECT_EQ(g_presses, 1);
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
