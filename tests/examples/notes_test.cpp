// Notes, driven as a person would: real keys typed into the memo and
// shortcuts pressed through the application's loop, the common dialogs
// answered from a second thread, the About box and the close question
// answered from a timer inside their loops. The world: one Notes tool with a
// shown window whose memo has the focus, and a fresh temporary folder.
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/application.h"
#include "example_fixture.h"
#include "examples/notes/notes.h"
#include "forms/form_fixture.h"

namespace {

// Runs the framework's loop until the condition holds or the time is up.
template <typename Condition>
bool LoopUntil(Condition done, DWORD ms = 3000) {
  for (DWORD end = GetTickCount() + ms; !done(); Sleep(5)) {
    if (GetTickCount() > end) return false;
    Application.ProcessMessages();
  }
  return true;
}

void Loop(DWORD ms) {
  LoopUntil([] { return false; }, ms);
}

void Chord(WORD modifier, WORD key) {
  INPUT in[4] = {};
  WORD keys[4] = {modifier, key, key, modifier};
  for (int i = 0; i < 4; ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wVk = keys[i];
    in[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  SendInput(4, in, sizeof(INPUT));
}

void WriteFile(const std::string& path, const char* text) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs(text, f);
  fclose(f);
}

// "12:34:56", or "12:34" without seconds.
bool IsClock(const std::string& text, bool seconds) {
  if (text.size() != (seconds ? 8u : 5u)) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (i % 3 == 2 ? text[i] != ':' : !isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// Answers the file dialog that the window shows on its own thread: types the
// name into the dialog's name box and presses its OK button.
struct DialogUser {
  std::atomic<bool> answered{false};
  std::thread thread;
  DialogUser(HWND owner, const std::string& name)
      : thread([this, owner, name] {
          for (int i = 0; i < 400 && !answered; ++i, Sleep(25))
            for (HWND w = FindWindowA("#32770", nullptr); w;
                 w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
              if (!IsWindowVisible(w) || GetWindow(w, GW_OWNER) != owner) continue;
              HWND box = GetDlgItem(w, cmb13);
              if (!box) box = GetDlgItem(w, edt1);
              SetWindowTextW(box, fwtest::Wide(name).c_str());
              PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
              answered = true;
              break;
            }
        }) {}
  ~DialogUser() { thread.join(); }
};

struct NotesTest : ::testing::Test {
  Notes app;
  HWND window = nullptr;
  std::string dir;
  void SetUp() override {
    dir = fwtest::TempDir();
    app.Create();
    window = extest::ShowAndPaint(app.Form);
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    app.Memo.SetFocus();
    Loop(50);
  }
  std::string Path(const char* name) { return dir + "\\" + name; }
  std::string Caption() { return extest::WindowText(window); }
  std::string Panel(int index) { return app.Status.GetPanelText(index); }
  // Real key presses at the end of the memo; Enter is the key, not a character.
  void TypeAtEnd(const std::wstring& text) {
    app.Memo.SetFocus();
    app.Memo.SetSelStart(0x7FFFFFFF);
    size_t expected = app.Memo.GetText().size();
    for (wchar_t c : text) {
      if (c == L'\n') {
        fwtest::PressKey(VK_RETURN);
        expected += 2;
      } else {
        fwtest::TypeText(std::wstring(1, c));
        expected += fwtest::Utf8(std::wstring(1, c)).size();
      }
    }
    EXPECT_TRUE(LoopUntil([&] { return app.Memo.GetText().size() >= expected; }))
        << app.Memo.GetText();
  }
};

TEST_F(NotesTest, OpenTypeAndSaveThroughShortcutsAndTheOpenDialog) {
  std::string file = Path("in.txt");
  WriteFile(file, "first\r\nsecond\r\n");
  {
    DialogUser user(window, file);
    Chord(VK_CONTROL, 'O');
    EXPECT_TRUE(LoopUntil([&] { return app.FileName == file; }, 10000));
  }
  EXPECT_EQ(app.Memo.GetText(), "first\r\nsecond");
  EXPECT_EQ(Caption(), "in.txt - Notes");
  EXPECT_EQ(Panel(PanelFile), file);
  EXPECT_EQ(Panel(PanelState), "");

  TypeAtEnd(L"\nthird");
  EXPECT_EQ(Caption(), "*in.txt - Notes");
  EXPECT_EQ(Panel(PanelState), "Modified");

  Chord(VK_CONTROL, 'S');
  EXPECT_TRUE(LoopUntil([&] { return !app.Modified(); }));
  EXPECT_EQ(fwtest::ReadFile(file), "first\r\nsecond\r\nthird\r\n");
  EXPECT_EQ(Caption(), "in.txt - Notes");
  DeleteFileA(file.c_str());
}

// Save on a new note asks for a name; the dialog adds the default extension.
// Typed text outside ASCII reaches the file as it was typed.
TEST_F(NotesTest, SavingANewNoteAsksForItsName) {
  app.NewButton.Click();
  TypeAtEnd(L"h\u00E9llo \u20AC");
  EXPECT_EQ(Caption(), "*Untitled - Notes");
  {
    DialogUser user(window, Path("note"));
    app.SaveButton.Click();  // returns when the dialog has closed
  }
  EXPECT_EQ(app.FileName, Path("note.txt"));
  EXPECT_EQ(fwtest::ReadFile(Path("note.txt")), "h\xC3\xA9llo \xE2\x82\xAC\r\n");
  EXPECT_EQ(Caption(), "note.txt - Notes");
  DeleteFileA(Path("note.txt").c_str());
}

// Save as from a long name to a shorter one writes the shorter one.
TEST_F(NotesTest, SaveAsToAShorterNameWritesThatFile) {
  const std::string longer = Path("a-name-longer-than-the-next-one.txt");
  TypeAtEnd(L"text");
  ASSERT_TRUE(app.SaveAs(longer));
  {
    DialogUser user(window, Path("a.txt"));
    EXPECT_TRUE(app.SaveAsDialog());
  }
  EXPECT_EQ(app.FileName, Path("a.txt"));
  EXPECT_EQ(fwtest::ReadFile(Path("a.txt")), "text\r\n");
  DeleteFileA(Path("a.txt").c_str());
  DeleteFileA(longer.c_str());
}

TEST_F(NotesTest, FailuresKeepTheTextAndSaySo) {
  TypeAtEnd(L"keep me");
  EXPECT_FALSE(app.Load(Path("missing.txt")));
  EXPECT_EQ(app.Memo.GetText(), "keep me");
  EXPECT_EQ(app.FileName, "");
  EXPECT_EQ(Panel(PanelFile), "Cannot open " + Path("missing.txt"));

  CreateDirectoryA(Path("folder").c_str(), nullptr);
  EXPECT_FALSE(app.SaveAs(Path("folder")));
  EXPECT_TRUE(app.Modified());
  EXPECT_EQ(Caption(), "*Untitled - Notes");
  EXPECT_EQ(Panel(PanelFile), "Cannot save " + Path("folder"));
  RemoveDirectoryA(Path("folder").c_str());
}

// The About box's check box changes the clock only when OK ends the box. The
// box is answered from inside its modal loop: by the buttons' own message, by
// the real mouse on a button, or by Enter and Esc typed on the keyboard.
struct AboutAnswer {
  const char* Button;  // clicked with BM_CLICK, or with the mouse when Mouse
  bool Mouse;
  WORD Key;  // else pressed, with the check box focused
};
AboutAnswer g_answer_about;

void AnswerAbout() {
  HWND about = FindWindowA("TForm", "About Notes");
  HWND box = FindWindowExA(about, nullptr, "TCheckBox", nullptr);
  SendMessageA(box, BM_CLICK, 0, 0);  // also focuses it
  const AboutAnswer& a = g_answer_about;
  if (a.Key) return fwtest::PressKey(a.Key);
  HWND button = FindWindowExA(about, nullptr, "TButton", a.Button);
  if (!a.Mouse) {
    SendMessageA(button, BM_CLICK, 0, 0);
    return;
  }
  RECT r;
  GetWindowRect(button, &r);
  INPUT in[3] = {};
  for (INPUT& i : in) {
    i.type = INPUT_MOUSE;
    i.mi.dx = (r.left + r.right) / 2 * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    i.mi.dy = (r.top + r.bottom) / 2 * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  SendInput(3, in, sizeof(INPUT));
}

TEST_F(NotesTest, TheAboutBoxEndsByItsButtons) {
  const struct {
    AboutAnswer Answer;
    int Result;
    bool Seconds;
  } cases[] = {
      {{"Cancel", false, 0}, IDCANCEL, true}, {{"OK", false, 0}, IDOK, false},
      {{"OK", true, 0}, IDOK, true},          {{"Cancel", true, 0}, IDCANCEL, true},
      {{"", false, VK_RETURN}, IDOK, false},  {{"", false, VK_ESCAPE}, IDCANCEL, false},
  };
  for (const auto& c : cases) {
    std::string name = std::string(c.Answer.Button) + (c.Answer.Mouse ? " by mouse" : "") +
                       (c.Answer.Key ? " key " + std::to_string(c.Answer.Key) : "");
    g_answer_about = c.Answer;
    formtest::Later(AnswerAbout, 50);
    app.AboutButton.Click();  // returns when the box has closed
    EXPECT_EQ(app.AboutResult, c.Result) << name;
    EXPECT_EQ(app.ShowSeconds, c.Seconds) << name;
    EXPECT_TRUE(IsClock(Panel(PanelClock), c.Seconds)) << Panel(PanelClock);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(FindWindowA("TForm", "About Notes"), nullptr);
  }
}

TEST_F(NotesTest, TheClockTicksInTheLoop) {
  app.Status.SetPanelText(PanelClock, "");
  EXPECT_TRUE(LoopUntil([&] { return !Panel(PanelClock).empty(); }, 2500));
  EXPECT_TRUE(IsClock(Panel(PanelClock), true)) << Panel(PanelClock);
}

HWND g_owner = nullptr;
void ChooseFirstEntry() {
  PostMessageA(g_owner, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(g_owner, WM_KEYDOWN, VK_RETURN, 0);
}

// A right click on the button row opens the form's context menu (the memo
// keeps the system's own); Insert time types the clock at the caret.
TEST_F(NotesTest, TheContextMenuInsertsTheTime) {
  TypeAtEnd(L"at ");
  g_owner = window;
  formtest::Later(ChooseFirstEntry, 50);
  SendMessageA(app.Buttons.Handle, WM_RBUTTONUP, 0, MAKELPARAM(400, 10));  // until it closes
  Loop(100);                                                               // the choice is posted
  std::string text = app.Memo.GetText();
  ASSERT_EQ(text.substr(0, 3), "at ");
  EXPECT_TRUE(IsClock(text.substr(3), true)) << text;
  EXPECT_TRUE(app.Modified());
}

// Closing a changed note asks first: Cancel keeps the window, No gives the
// text up, Yes saves it under its name.
int g_answer = 0;
void AnswerQuestion() { PostMessageA(FindWindowA("#32770", "Notes"), WM_COMMAND, g_answer, 0); }

TEST_F(NotesTest, ClosingAChangedNoteAsksFirst) {
  const struct {
    int Answer;
    bool Closed;
    const char* Saved;
  } cases[] = {{IDCANCEL, false, ""}, {IDYES, true, "draft\r\n"}, {IDNO, true, ""}};
  for (const auto& c : cases) {
    Notes notes;
    notes.Create();
    HWND w = extest::ShowAndPaint(notes.Form);
    std::string file = Path("draft.txt");
    notes.SaveAs(file);  // empty
    notes.Memo.SetText("draft");
    notes.Memo.SetModified(TRUE);
    g_answer = c.Answer;
    formtest::Later(AnswerQuestion, 50);
    SendMessageA(w, WM_CLOSE, 0, 0);
    MSG quit;
    EXPECT_EQ(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0, c.Closed);
    EXPECT_EQ(IsWindowVisible(w) == 0, c.Closed) << c.Answer;
    EXPECT_EQ(fwtest::ReadFile(file), c.Saved) << c.Answer;
    DeleteFileA(file.c_str());
  }
}

}  // namespace
