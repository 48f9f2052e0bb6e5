// Text in and out of forms is UTF-8. Captions reach the window as their
// characters. Characters typed as a person would (SendInput of Unicode keys
// on the virtual display), through each of the framework's message loops: a
// form hears each character as its UTF-8 bytes, one OnKeyPress per byte, and
// an edit box inside it ends up holding the text, read back as UTF-8.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/application.h"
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

// The world of one case: a form and an edit box inside it; the timer types
// into Target once the loop runs, reads the edit box back and ends the loop
// some ticks later (closing the modal form destroys its windows).
struct World {
  TForm form;
  TControl edit{"EDIT", "EDIT", "", 10, 10, 200, 24, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, nullptr};
  HWND target = nullptr;
  Loop loop = RunLoop;
  int ticks = 0;
  std::string keys;
  std::string text, wideText;  // the edit's, read before the loop ends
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
    w.text = w.edit.GetText();
    wchar_t wide[16] = {};
    GetWindowTextW(w.edit.Handle, wide, 16);
    w.wideText = fwtest::Utf8(wide);
    if (w.loop == RunLoop) PostQuitMessage(0);
    if (w.loop == ModalLoop) PostMessageA(w.form.Handle, WM_CLOSE, 0, 0);
  }
}

TEST(TextInput, TypedCharactersArriveAsUtf8InEveryLoop) {
  for (Loop loop : {ProcessMessagesLoop, RunLoop, ModalLoop}) {
    for (bool intoEdit : {false, true}) {
      World w;
      g_world = &w;
      w.loop = loop;
      w.form.SetParent(nullptr);
      w.edit.SetParent(&w.form);
      w.target = intoEdit ? w.edit.Handle : w.form.Handle;
      w.form.OnKeyPress = [](TForm*, char key) { g_world->keys += key; };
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
      SCOPED_TRACE(testing::Message() << "loop " << loop << (intoEdit ? " into the edit" : ""));
      EXPECT_EQ(w.keys, intoEdit ? "" : kTypedUtf8);
      std::string text = intoEdit ? kTypedUtf8 : "";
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
