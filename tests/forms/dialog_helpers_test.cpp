// The dialogs tools are written with, driven by real keys on the display: a
// modal form of records read after ShowModal returns, the message boxes and
// InputQuery. A second thread waits for each box, reads its texts through
// the wide functions and types as a user would, while the box runs its loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "controls/button.h"
#include "controls/edit.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/message_box.h"
#include "app/application.h"
#include "form_fixture.h"
#include "support/win32_test.h"

namespace {

// "Grüße 世": a caption, a prompt or a message outside ASCII.
const char kGreeting[] =
    "Gr\xC3\xBC\xC3\x9F"
    "e \xE4\xB8\x96";

std::wstring TextOf(HWND w) {
  wchar_t text[256] = {};
  GetWindowTextW(w, text, 256);
  return text;
}

struct Search {
  std::wstring caption;
  HWND other;  // a window with the same caption that is not the box
  HWND found;
};

BOOL CALLBACK MatchCaption(HWND w, LPARAM l) {
  auto* s = reinterpret_cast<Search*>(l);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != GetCurrentProcessId() || w == s->other || !IsWindowVisible(w) ||
      TextOf(w) != s->caption)
    return TRUE;
  s->found = w;
  return FALSE;
}

// The visible top-level window of this process with that caption, waited
// for up to 10 s.
HWND WaitForCaption(const std::wstring& caption, HWND other) {
  Search search = {caption, other, nullptr};
  for (int i = 0; i < 400 && !search.found; ++i) {
    EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(25);
  }
  return search.found;
}

BOOL CALLBACK AddText(HWND child, LPARAM l) {
  reinterpret_cast<std::vector<std::wstring>*>(l)->push_back(TextOf(child));
  return TRUE;
}

// Every text inside the window, as the system's controls hold them.
std::vector<std::wstring> ChildTexts(HWND w) {
  std::vector<std::wstring> texts;
  EnumChildWindows(w, AddText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

bool HasText(HWND w, const std::wstring& text) {
  for (const std::wstring& t : ChildTexts(w))
    if (t.find(text) != std::wstring::npos) return true;
  return false;
}

// Keys that went to another window (a test beside this one took the
// foreground) would leave the box open for ever: it is ended by its buttons'
// numbers instead, and the test fails on what the box answered.
void Rescue(HWND box) {
  for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
  for (int id : {IDCANCEL, IDNO, IDOK})
    if (IsWindow(box)) {
      PostMessageA(box, WM_COMMAND, id, 0);
      PostMessageA(box, WM_CLOSE, 0, 0);
      Sleep(200);
    }
}

// The user's part, on its own thread for as long as the box runs.
struct User {
  std::thread thread;
  explicit User(std::wstring caption, std::function<void(HWND)> act, HWND other = nullptr)
      : thread([caption, act, other] {
          if (HWND box = WaitForCaption(caption, other)) {
            for (int i = 0; i < 80 && GetForegroundWindow() != box; ++i) {
              SetForegroundWindow(box);
              Sleep(25);
            }
            Sleep(150);  // the box takes the focus once it is shown
            act(box);
            Rescue(box);
          }
        }) {}
  ~User() { thread.join(); }
};

// The common pattern: a form of records, shown modally; what the user did is
// read from the records after ShowModal returns, their windows gone.
struct Dialog {
  TForm form;
  TEdit name{&form, "", 10, 10, 150, 22};
  TCheckBox remember{&form, "&Remember", 10, 40, 150, 20};
  TButton ok{&form, "OK", 10, 70};
  Dialog() {
    form.SetCaption("Modal pattern");
    ok.SetDefault(TRUE);
    ok.SetModalResult(mrOk);
    form.ActiveControl = &name;
  }
};

TEST(DialogHelpers, AModalFormsRecordsAnswerAfterShowModal) {
  Dialog d;
  int result;
  {
    User user(L"Modal pattern", [](HWND) {
      fwtest::TypeText(L"Ann");
      fwtest::PressKey(VK_TAB);
      fwtest::PressKey(VK_SPACE);
      fwtest::PressKey(VK_RETURN);
    });
    result = d.form.ShowModal();
  }
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(d.form.Handle, nullptr);  // closed with the default action
  EXPECT_EQ(d.name.GetText(), "Ann");
  EXPECT_TRUE(d.remember.GetChecked());
  // Shown again, the form shows what it held.
  d.form.SetVisible(TRUE);
  ASSERT_NE(d.remember.Handle, nullptr);
  EXPECT_EQ(SendMessageA(d.remember.Handle, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(TextOf(d.name.Handle), L"Ann");
}

// Each row: the buttons, the key the user presses, the answer.
struct BoxCase {
  int buttons;
  WORD key;
  int result;
  const wchar_t* button;  // a button's text the box shows
};

const BoxCase kBoxCases[] = {
    {mbYesNoCancel, 'N', mrNo, L"No"},        {mbYesNoCancel, VK_ESCAPE, mrCancel, L"Cancel"},
    {mbYesNo, VK_RETURN, mrYes, L"Yes"},      {mbOK, VK_ESCAPE, mrOk, L"OK"},
    {mbOKCancel, VK_RETURN, mrOk, L"Cancel"}, {mbAbortRetryIgnore, 'I', mrIgnore, L"Ignore"},
    {mbRetryCancel, 'R', mrRetry, L"Retry"},
};

TEST(DialogHelpers, MessageDlgAnswersTheKeyboardAndShowsUtf8) {
  TForm owner;
  owner.SetParent(nullptr);
  owner.SetVisible(TRUE);
  SetForegroundWindow(owner.Handle);
  for (const BoxCase& c : kBoxCases) {
    int result;
    HWND seenOwner = nullptr;
    bool showsMessage = false, showsButton = false;
    {
      User user(L"Confirmation", [&](HWND box) {
        seenOwner = GetWindow(box, GW_OWNER);
        showsMessage = HasText(box, fwtest::Wide(kGreeting));
        showsButton = HasText(box, c.button);
        if (c.key >= 'A' && c.key <= 'Z')
          fwtest::PressChord({VK_MENU, c.key});  // the mnemonic, as Alt+letter
        else
          fwtest::PressKey(c.key);
      });
      result = MessageDlg(kGreeting, mtConfirmation, c.buttons);
    }
    EXPECT_EQ(result, c.result) << c.buttons << " " << c.key;
    EXPECT_EQ(seenOwner, owner.Handle) << c.buttons;
    EXPECT_TRUE(showsMessage) << c.buttons;
    EXPECT_TRUE(showsButton) << c.buttons;
  }
}

TEST(DialogHelpers, ShowMessageUsesTheMainWindowsTitleAndEnterCloses) {
  TForm main;
  main.SetParent(nullptr);
  main.SetCaption(kGreeting);
  main.SetVisible(TRUE);
  Application.SetMainForm(&main);
  bool showsMessage = false;
  {
    User user(
        fwtest::Wide(kGreeting),
        [&](HWND box) {
          showsMessage = HasText(box, L"Saved.");
          fwtest::PressKey(VK_RETURN);
        },
        main.Handle);
    ShowMessage("Saved.");
  }
  EXPECT_TRUE(showsMessage);
  Application.SetMainForm(nullptr);
  Application.SetMainWindow(nullptr);
}

TEST(DialogHelpers, InputQueryTakesTypedTextOnEnterAndKeepsItOnEscape) {
  std::string value = kGreeting;
  BOOL confirmed;
  bool showsPrompt = false, showsValue = false;
  {
    User user(L"Name", [&](HWND box) {
      showsPrompt = HasText(box, fwtest::Wide(kGreeting) + L":");
      showsValue = HasText(box, fwtest::Wide(kGreeting));
      fwtest::PressKey(VK_END);
      fwtest::PressKey(VK_BACK);
      fwtest::TypeText(L"x!");
      fwtest::PressKey(VK_RETURN);
    });
    confirmed = InputQuery("Name", std::string(kGreeting) + ":", value);
  }
  EXPECT_TRUE(confirmed);
  EXPECT_TRUE(showsPrompt);
  EXPECT_TRUE(showsValue);
  EXPECT_EQ(value,
            "Gr\xC3\xBC\xC3\x9F"
            "e x!");
  {
    User user(L"Name", [](HWND) {
      fwtest::TypeText(L"lost");
      fwtest::PressKey(VK_ESCAPE);
    });
    confirmed = InputQuery("Name", "Prompt", value);
  }
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(value,
            "Gr\xC3\xBC\xC3\x9F"
            "e x!");
}

}  // namespace
