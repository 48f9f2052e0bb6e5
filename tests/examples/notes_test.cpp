// Notes, driven as a person would through the test kit: real keys typed into
// the memo, shortcuts pressed and buttons clicked through the application's
// loop, and the common dialogs, the About box, the context menu and the close
// question answered from inside their own loops. The world: one Notes tool
// with a shown window whose memo has the focus, and a fresh temporary folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "example_fixture.h"
#include "examples/notes/notes.h"
#include "testing/driver.h"
#include "testing/gtest.h"

namespace {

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

// Answers the file dialog the next step opens, from inside its loop: types
// the name into the dialog's name box and presses Enter. Says whether it did,
// and who owned the dialog.
struct DialogAnswer {
  std::string name;
  HWND owner = nullptr;
  bool answered = false;
};
DialogAnswer g_dialog;

void AnswerDialog(const std::string& name) {
  g_dialog = DialogAnswer{name};
  fwtest::WhenShown("#32770", [](void*) {
    HWND dialog = fwtest::WaitForWindow("#32770");
    g_dialog.owner = GetWindow(dialog, GW_OWNER);
    HWND box = fwtest::FileNameBox(dialog);
    g_dialog.answered = box && fwtest::Type(box, g_dialog.name) && fwtest::Press("Enter");
  });
}

struct NotesTest : ::testing::Test {
  Notes app;
  HWND window = nullptr;
  std::string dir;
  void SetUp() override {
    dir = fwtest::TempDir();
    app.Create();
    window = extest::ShowAndPaint(app.Form);
    ASSERT_NE(window, nullptr);
    FW_ASSERT(fwtest::BringToFront(window));
  }
  std::string Path(const char* name) { return dir + "\\" + name; }
  std::string Caption() { return fwtest::WindowText(window); }
  std::string Panel(int index) { return app.Status.GetPanelText(index); }
  // Real key presses at the end of the memo; Enter is the key, not a character.
  void TypeAtEnd(const std::string& text) {
    std::string expected = app.Memo.GetText();
    for (char c : text) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    FW_EXPECT(fwtest::Type(app.Memo, ""));  // the focus first, then the caret to the end
    FW_EXPECT(fwtest::Press("Ctrl+End"));
    FW_EXPECT(fwtest::Type(app.Memo, text));
    EXPECT_EQ(app.Memo.GetText(), expected);
  }
  void AnswerAndPress(const std::string& name, const char* keys) {
    AnswerDialog(name);
    FW_EXPECT(fwtest::Press(keys));  // returns when the dialog has closed
    EXPECT_TRUE(g_dialog.answered);
    EXPECT_EQ(g_dialog.owner, window);
  }
};

TEST_F(NotesTest, OpenTypeAndSaveThroughShortcutsAndTheOpenDialog) {
  std::string file = Path("in.txt");
  WriteFile(file, "first\r\nsecond\r\n");
  AnswerAndPress(file, "Ctrl+O");
  EXPECT_EQ(app.FileName, file);
  EXPECT_EQ(app.Memo.GetText(), "first\r\nsecond");
  EXPECT_EQ(Caption(), "in.txt - Notes");
  EXPECT_EQ(Panel(PanelFile), file);
  EXPECT_EQ(Panel(PanelState), "");

  TypeAtEnd("\nthird");
  EXPECT_EQ(Caption(), "*in.txt - Notes");
  EXPECT_EQ(Panel(PanelState), "Modified");

  FW_EXPECT(fwtest::Press("Ctrl+S"));
  EXPECT_FALSE(app.Modified());
  EXPECT_EQ(fwtest::ReadFile(file), "first\r\nsecond\r\nthird\r\n");
  EXPECT_EQ(Caption(), "in.txt - Notes");
  DeleteFileA(file.c_str());
}

// Save on a new note asks for a name; the dialog adds the default extension.
// Typed text outside ASCII reaches the file as it was typed.
TEST_F(NotesTest, SavingANewNoteAsksForItsName) {
  FW_EXPECT(fwtest::Click(app.NewButton));
  TypeAtEnd(u8"h\u00E9llo \u20AC");
  EXPECT_EQ(Caption(), "*Untitled - Notes");
  AnswerDialog(Path("note"));
  FW_EXPECT(fwtest::Click(app.SaveButton));  // returns when the dialog has closed
  EXPECT_TRUE(g_dialog.answered);
  EXPECT_EQ(app.FileName, Path("note.txt"));
  EXPECT_EQ(fwtest::ReadFile(Path("note.txt")), "h\xC3\xA9llo \xE2\x82\xAC\r\n");
  EXPECT_EQ(Caption(), "note.txt - Notes");
  DeleteFileA(Path("note.txt").c_str());
}

// Save as from a long name to a shorter one writes the shorter one.
TEST_F(NotesTest, SaveAsToAShorterNameWritesThatFile) {
  const std::string longer = Path("a-name-longer-than-the-next-one.txt");
  TypeAtEnd("text");
  ASSERT_TRUE(app.SaveAs(longer));
  AnswerDialog(Path("a.txt"));
  EXPECT_TRUE(app.SaveAsDialog());
  EXPECT_TRUE(g_dialog.answered);
  EXPECT_EQ(app.FileName, Path("a.txt"));
  EXPECT_EQ(fwtest::ReadFile(Path("a.txt")), "text\r\n");
  DeleteFileA(Path("a.txt").c_str());
  DeleteFileA(longer.c_str());
}

TEST_F(NotesTest, FailuresKeepTheTextAndSaySo) {
  TypeAtEnd("keep me");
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
  const char* Keys;  // else pressed, with the check box focused
};
AboutAnswer g_answer_about;
bool g_about_answered = false;

void AnswerAbout(void*) {
  HWND about = FindWindowA("TForm", "About Notes");
  const AboutAnswer& a = g_answer_about;
  bool ok = fwtest::Click(fwtest::FindChild(about, "TCheckBox")).Ok;  // also focuses it
  if (a.Keys) {
    ok = ok && fwtest::Press(a.Keys);
  } else if (a.Mouse) {
    ok = ok && fwtest::Click(fwtest::FindChild(about, a.Button));
  } else {
    // The button's own message, as a program or an accessibility tool sends it:
    // on purpose not the mouse.
    SendMessageA(fwtest::FindChild(about, a.Button), BM_CLICK, 0, 0);
  }
  g_about_answered = ok;
}

TEST_F(NotesTest, TheAboutBoxEndsByItsButtons) {
  const struct {
    AboutAnswer Answer;
    int Result;
    bool Seconds;
  } cases[] = {
      {{"Cancel", false, nullptr}, IDCANCEL, true}, {{"OK", false, nullptr}, IDOK, false},
      {{"OK", true, nullptr}, IDOK, true},          {{"Cancel", true, nullptr}, IDCANCEL, true},
      {{"", false, "Enter"}, IDOK, false},          {{"", false, "Esc"}, IDCANCEL, false},
  };
  for (const auto& c : cases) {
    std::string name = std::string(c.Answer.Button) + (c.Answer.Mouse ? " by mouse" : "") +
                       (c.Answer.Keys ? std::string(" key ") + c.Answer.Keys : "");
    g_answer_about = c.Answer;
    g_about_answered = false;
    fwtest::WhenShown("About Notes", AnswerAbout);
    FW_EXPECT(fwtest::Click(app.AboutButton)) << name;  // returns when the box has closed
    EXPECT_TRUE(g_about_answered) << name;
    EXPECT_EQ(app.AboutResult, c.Result) << name;
    EXPECT_EQ(app.ShowSeconds, c.Seconds) << name;
    EXPECT_TRUE(IsClock(Panel(PanelClock), c.Seconds)) << Panel(PanelClock);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(FindWindowA("TForm", "About Notes"), nullptr);
  }
}

TEST_F(NotesTest, TheClockTicksInTheLoop) {
  app.Status.SetPanelText(PanelClock, "");
  FW_EXPECT(fwtest::WaitUntil([&] { return !Panel(PanelClock).empty(); }, "a tick", 2500));
  EXPECT_TRUE(IsClock(Panel(PanelClock), true)) << Panel(PanelClock);
}

bool g_chose = false;

// A right click on the button row opens the form's context menu (the memo
// keeps the system's own); Insert time types the clock at the caret.
TEST_F(NotesTest, TheContextMenuInsertsTheTime) {
  TypeAtEnd("at ");
  g_chose = false;
  fwtest::WhenShown("#32768", [](void*) { g_chose = fwtest::ChoosePopup("Insert time").Ok; });
  FW_EXPECT(fwtest::RightClick(app.Buttons, 400, 10));  // returns once the menu has closed
  EXPECT_TRUE(g_chose);
  std::string text = app.Memo.GetText();
  ASSERT_EQ(text.substr(0, 3), "at ");
  EXPECT_TRUE(IsClock(text.substr(3), true)) << text;
  EXPECT_TRUE(app.Modified());
}

// Closing a changed note asks first: Cancel keeps the window, No gives the
// text up, Yes saves it under its name. The window is closed with Alt+F4.
const char* g_answer = nullptr;
bool g_asked = false;
void AnswerQuestion(void*) {
  g_asked = fwtest::Click(fwtest::FindChild(fwtest::WaitForWindow("#32770"), g_answer)).Ok;
}

TEST_F(NotesTest, ClosingAChangedNoteAsksFirst) {
  const struct {
    const char* Answer;
    bool Closed;
    const char* Saved;
  } cases[] = {{"Cancel", false, ""}, {"Yes", true, "draft\r\n"}, {"No", true, ""}};
  for (const auto& c : cases) {
    Notes notes;
    notes.Create();
    HWND w = extest::ShowAndPaint(notes.Form);
    std::string file = Path("draft.txt");
    notes.SaveAs(file);  // empty
    notes.Memo.SetText("draft");
    notes.Memo.SetModified(TRUE);
    g_answer = c.Answer;
    g_asked = false;
    fwtest::WhenShown("#32770", AnswerQuestion);
    FW_EXPECT(fwtest::BringToFront(w));
    FW_EXPECT(fwtest::Press("Alt+F4"));  // returns when the question has been answered
    EXPECT_TRUE(g_asked) << c.Answer;
    MSG quit;
    EXPECT_EQ(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0, c.Closed);
    EXPECT_EQ(IsWindowVisible(w) == 0, c.Closed) << c.Answer;
    EXPECT_EQ(fwtest::ReadFile(file), c.Saved) << c.Answer;
    DeleteFileA(file.c_str());
  }
}

}  // namespace
