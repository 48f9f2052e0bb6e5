// Which messages the loops' one translation step takes: only keys, and only
// for a child of a form.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/application.h"
#include "forms/form.h"
#include "support/win32_test.h"

namespace {

// The world: a form with an edit and a button, and a plain top-level window
// with the same two children.
TEST(KeyMessages, OnlyKeysForAFormsChildGoToTheDialogManager) {
  TForm form;
  form.SetParent(nullptr);
  HWND plain = fwtest::MakeWindow();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  auto child = [&](HWND parent, const char* cls, int y) {
    return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, y, 80, 20, parent,
                           nullptr, instance, nullptr);
  };
  HWND formEdit = child(form.Handle, "EDIT", 10), formButton = child(form.Handle, "BUTTON", 40);
  HWND plainEdit = child(plain, "EDIT", 10);
  child(plain, "BUTTON", 40);
  form.SetVisible(TRUE);
  ShowWindow(plain, SW_SHOW);
  struct {
    HWND window;
    UINT message;
    WPARAM w;
    bool handled;
  } cases[] = {
      {formEdit, WM_KEYDOWN, VK_TAB, true},
      {formButton, WM_CHAR, 'x', true},          // the dialog manager takes it, mnemonic or not
      {formEdit, WM_MOUSEMOVE, 0, false},        // not a key
      {formEdit, WM_APP, VK_TAB, false},         // not a key
      {form.Handle, WM_KEYDOWN, VK_TAB, false},  // the form itself: its OnKeyDown
      {plainEdit, WM_KEYDOWN, VK_TAB, false},    // not a form's
  };
  for (const auto& c : cases) {
    SetFocus(c.window);
    MSG msg = {c.window, c.message, c.w, 1, 0, {0, 0}};
    EXPECT_EQ(Application.IsKeyMessageHandled(msg), c.handled) << std::hex << c.message;
  }
  DestroyWindow(plain);
}

}  // namespace
