// The common dialogs, shown for real: a second thread waits for the dialog,
// types into it as a user would and presses a button, while Execute runs the
// dialog's own loop. The world: a folder "Grüße 世" holding "café.txt",
// "b.txt" and "c.log", made through the wide functions.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "forms/dialogs.h"
#include "support/win32_test.h"

namespace {

const char kFolderName[] =
    "Gr\xC3\xBC\xC3\x9F"
    "e \xE4\xB8\x96";
const char kCafe[] = "caf\xC3\xA9.txt";

// The first visible dialog window that matches, waited for up to 10 s.
HWND WaitFor(const std::function<bool(HWND)>& match) {
  for (int i = 0; i < 400; ++i) {
    for (HWND w = FindWindowA("#32770", nullptr); w;
         w = FindWindowExA(nullptr, w, "#32770", nullptr))
      if (IsWindowVisible(w) && match(w)) return w;
    Sleep(25);
  }
  return nullptr;
}

HWND WaitForDialog(const char* caption) {
  DWORD self = GetCurrentProcessId();
  return WaitFor([=](HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t text[64] = {};
    GetWindowTextW(w, text, 64);
    return pid == self && fwtest::Wide(caption) == text;
  });
}

// A box the dialog shows above itself (the overwrite question).
HWND WaitForOwned(HWND owner) {
  return WaitFor([=](HWND w) { return GetWindow(w, GW_OWNER) == owner; });
}

// The colour and font dialogs have the system's captions: each is the one
// dialog of the thread that runs it.
HWND WaitForThreadDialog(DWORD thread) {
  return WaitFor([=](HWND w) { return GetWindowThreadProcessId(w, nullptr) == thread; });
}

void Press(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// The file name box: a combo box on newer systems, an edit on older ones.
void TypeFileName(HWND dialog, const std::string& utf8) {
  HWND box = GetDlgItem(dialog, cmb13);
  if (!box) box = GetDlgItem(dialog, edt1);
  SetWindowTextW(box, fwtest::Wide(utf8).c_str());
}

// Runs the user's part on its own thread for as long as Execute runs.
struct User {
  std::thread thread;
  explicit User(const char* caption, std::function<void(HWND)> act)
      : thread([caption, act] {
          if (HWND dialog = WaitForDialog(caption)) act(dialog);
        }) {}
  ~User() { thread.join(); }
};

struct FileDialogs : ::testing::Test {
  std::string folder;
  void SetUp() override {
    folder = fwtest::TempDir() + "\\" + kFolderName;
    ASSERT_TRUE(CreateDirectoryW(fwtest::Wide(folder).c_str(), nullptr));
    for (const char* name : {kCafe, "b.txt", "c.log"}) {
      HANDLE f = CreateFileW(fwtest::Wide(folder + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                             CREATE_NEW, 0, nullptr);
      ASSERT_NE(f, INVALID_HANDLE_VALUE) << name;
      CloseHandle(f);
    }
  }
  template <typename Dialog>
  void Prepare(Dialog& dialog) {
    dialog.SetTitle("Pick a file");
    dialog.SetInitialDir(folder);
    dialog.SetFilter("Text files|*.txt|All files|*.*");
  }
};

TEST_F(FileDialogs, OpenGivesTheChosenFileAsUtf8) {
  TOpenDialog open;
  Prepare(open);
  BOOL confirmed;
  {
    // Typed as a person would, into the box that has the focus, and Enter.
    User user("Pick a file", [](HWND d) {
      SetForegroundWindow(d);
      Sleep(100);
      fwtest::TypeText(fwtest::Wide(kCafe));
      fwtest::PressKey(VK_RETURN);
    });
    confirmed = open.Execute();
  }
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(open.GetFileName(), folder + "\\" + kCafe);
  EXPECT_EQ(open.GetFiles(), std::vector<std::string>{open.GetFileName()});
  EXPECT_EQ(open.GetFilterIndex(), 1);
  // The name is the file's as the wide functions know it.
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(fwtest::Wide(open.GetFileName()).c_str(), &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  FindClose(find);
  EXPECT_EQ(fwtest::Utf8(found.cFileName), kCafe);
}

TEST_F(FileDialogs, OpenMultiSelectGivesEveryFile) {
  TOpenDialog open;
  Prepare(open);
  open.SetMultiSelect(TRUE);
  EXPECT_TRUE(open.GetOptions() & OFN_ALLOWMULTISELECT);
  BOOL confirmed;
  {
    User user("Pick a file", [](HWND d) {
      TypeFileName(d, std::string("\"") + kCafe + "\" \"b.txt\"");
      Press(d, IDOK);
    });
    confirmed = open.Execute();
  }
  ASSERT_TRUE(confirmed);
  std::vector<std::string> expected = {folder + "\\" + kCafe, folder + "\\b.txt"};
  EXPECT_EQ(open.GetFiles(), expected);
  EXPECT_EQ(open.GetFileName(), expected[0]);
}

TEST_F(FileDialogs, CancelKeepsWhatTheRecordHeld) {
  TOpenDialog open;
  Prepare(open);
  open.SetFileName("before.txt");
  BOOL confirmed;
  {
    User user("Pick a file", [](HWND d) {
      TypeFileName(d, "b.txt");
      Press(d, IDCANCEL);
    });
    confirmed = open.Execute();
  }
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(open.GetFileName(), "before.txt");
  EXPECT_TRUE(open.GetFiles().empty());
}

TEST_F(FileDialogs, SaveAddsTheDefaultExtension) {
  TSaveDialog save;
  Prepare(save);
  save.SetDefaultExt(".txt");  // with or without its dot
  BOOL confirmed;
  {
    User user("Pick a file", [](HWND d) {
      TypeFileName(d, "notes \xE2\x82\xAC");  // "notes €"
      Press(d, IDOK);
    });
    confirmed = save.Execute();
  }
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(save.GetFileName(), folder + "\\notes \xE2\x82\xAC.txt");
}

TEST_F(FileDialogs, SaveAsksBeforeReplacingAFile) {
  struct Case {
    BOOL prompt;
    int answer;  // to the question, when there is one; No leaves the dialog open
    BOOL confirmed;
  } cases[] = {{TRUE, IDYES, TRUE}, {TRUE, IDNO, FALSE}, {FALSE, 0, TRUE}};
  for (const Case& c : cases) {
    TSaveDialog save;
    Prepare(save);
    EXPECT_TRUE(save.GetOverwritePrompt());
    save.SetOverwritePrompt(c.prompt);
    BOOL asked = FALSE, confirmed;
    {
      User user("Pick a file", [&](HWND d) {
        TypeFileName(d, "b.txt");
        Press(d, IDOK);
        if (!c.prompt) return;
        HWND question = WaitForOwned(d);
        asked = question != nullptr;
        if (question) Press(question, c.answer);
        if (c.answer == IDNO) {
          Sleep(100);
          Press(d, IDCANCEL);
        }
      });
      confirmed = save.Execute();
    }
    EXPECT_EQ(asked, c.prompt) << c.prompt << " " << c.answer;
    EXPECT_EQ(confirmed, c.confirmed) << c.prompt << " " << c.answer;
    if (c.confirmed) {
      EXPECT_EQ(save.GetFileName(), folder + "\\b.txt");
    }
  }
}

// A chosen name shorter than the proposed one comes back alone, not with the
// rest of the proposal after it taken for a second name.
TEST_F(FileDialogs, AChosenNameShorterThanTheProposalComesBackAlone) {
  const std::string proposal = folder + "\\" + std::string(200, 'p') + ".txt";
  for (BOOL multi : {FALSE, TRUE}) {
    for (bool saving : {false, true}) {
      SCOPED_TRACE(std::string(saving ? "save" : "open") + (multi ? ", several" : ""));
      TSaveDialog save;
      TOpenDialog open;
      TOpenDialog& dialog = saving ? save : open;
      Prepare(dialog);
      dialog.SetMultiSelect(multi);
      dialog.SetFileName(proposal);
      BOOL confirmed;
      {
        User user("Pick a file", [saving](HWND d) {
          TypeFileName(d, "b.txt");
          Press(d, IDOK);
          if (!saving) return;
          if (HWND question = WaitForOwned(d)) Press(question, IDYES);  // b.txt exists
        });
        confirmed = saving ? save.Execute() : open.Execute();
      }
      ASSERT_TRUE(confirmed);
      EXPECT_EQ(dialog.GetFileName(), folder + "\\b.txt");
      EXPECT_EQ(dialog.GetFiles(), std::vector<std::string>{folder + "\\b.txt"});
    }
  }
}

void CALLBACK PostQuit(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PostQuitMessage(41);
}

// A WM_QUIT that arrives while a dialog runs ends it unconfirmed, leaves the
// record as it was, and is still there for the program's loop afterwards.
TEST(CommonDialogs, AQuitWhileOneRunsEndsItUnconfirmedAndStaysQueued) {
  const struct {
    const char* Name;
    std::function<BOOL()> Execute;
  } cases[] = {
      {"open",
       [] {
         TOpenDialog d;
         d.SetFileName("proposed.txt");
         const BOOL ok = d.Execute();
         EXPECT_EQ(d.GetFileName(), "proposed.txt");
         EXPECT_TRUE(d.GetFiles().empty());
         return ok;
       }},
      {"save",
       [] {
         TSaveDialog d;
         d.SetFileName("proposed.txt");
         const BOOL ok = d.Execute();
         EXPECT_EQ(d.GetFileName(), "proposed.txt");
         return ok;
       }},
      {"colour",
       [] {
         TColorDialog d;
         d.SetColor(RGB(1, 2, 3));
         const BOOL ok = d.Execute();
         EXPECT_EQ(d.GetColor(), RGB(1, 2, 3));
         return ok;
       }},
      {"font",
       [] {
         TFontDialog d;
         const HFONT before = d.Font.Handle;
         const BOOL ok = d.Execute();
         EXPECT_EQ(d.Font.Handle, before);
         return ok;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetTimer(nullptr, 0, 300, PostQuit);
    EXPECT_FALSE(c.Execute());
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 41u);
  }
}

// Each dialog record freed by a slot while its dialog runs, in a process of
// its own under the allocator that faults on any use of freed memory.
TEST(CommonDialogs, ARecordFreedWhileItsDialogRunsIsNotTouchedAgain) {
  for (const char* kind : {"open", "save", "colour", "font"}) {
    const std::string command = "\"" + fwtest::HelperPath("dialog_lifetime") + "\" " + kind;
    EXPECT_EQ(fwtest::RunProcess(command), 0u) << kind;
  }
}

// COLOR_RED, COLOR_GREEN and COLOR_BLUE of colordlg.h: the edit boxes of
// the full dialog.
constexpr int kRedBox = 706, kGreenBox = 707, kBlueBox = 708;

TEST(ColorDialog, GivesTheTypedColourOrKeepsItsOwn) {
  struct Case {
    COLORREF start;
    const char* red;  // typed into the boxes; null: nothing typed
    int button;
    COLORREF expected;
  } cases[] = {
      {RGB(1, 2, 3), "200", IDOK, RGB(200, 20, 30)},
      {RGB(1, 2, 3), "200", IDCANCEL, RGB(1, 2, 3)},
      // A system colour comes back as the value it had.
      {0x80000000u | COLOR_WINDOW, nullptr, IDOK, GetSysColor(COLOR_WINDOW)},
  };
  DWORD self = GetCurrentThreadId();
  for (const Case& c : cases) {
    TColorDialog dialog;
    dialog.SetColor(c.start);
    dialog.SetOptions(CC_FULLOPEN);
    BOOL confirmed;
    {
      std::thread user([&] {
        HWND d = WaitForThreadDialog(self);
        if (!d) return;
        if (c.red) {
          SetDlgItemTextA(d, kRedBox, c.red);
          SetDlgItemTextA(d, kGreenBox, "20");
          SetDlgItemTextA(d, kBlueBox, "30");
        }
        Press(d, c.button);
      });
      confirmed = dialog.Execute();
      user.join();
    }
    EXPECT_EQ(confirmed, c.button == IDOK);
    EXPECT_EQ(dialog.GetColor(), c.expected) << std::hex << c.start;
  }
}

int g_changes = 0;

TEST(FontDialog, GivesTheFontTheChosenSizeAndColour) {
  DWORD self = GetCurrentThreadId();
  for (int button : {IDOK, IDCANCEL}) {
    TFontDialog dialog;
    dialog.Font.SetColor(RGB(0, 0, 255));
    g_changes = 0;
    dialog.Font.OnChange = [](TFont*) { ++g_changes; };
    HFONT before = dialog.Font.Handle;
    BOOL confirmed;
    {
      std::thread user([&] {
        HWND d = WaitForThreadDialog(self);
        if (!d) return;
        // Picks 14 in the size list, as a click there would.
        HWND sizes = GetDlgItem(d, cmb3);
        LRESULT item = SendMessageA(sizes, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("14"));
        SendMessageA(sizes, CB_SETCURSEL, item, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE), LPARAM(sizes));
        Press(d, button);
      });
      confirmed = dialog.Execute();
      user.join();
    }
    EXPECT_EQ(confirmed, button == IDOK);
    EXPECT_EQ(dialog.Font.GetName(), "Tahoma");
    EXPECT_EQ(dialog.Font.GetColor(), RGB(0, 0, 255));
    if (button == IDOK) {
      EXPECT_EQ(dialog.Font.GetSize(), 14);
      EXPECT_EQ(g_changes, 1);
      EXPECT_EQ(GetObjectType(before), 0u);  // the old font was released
    } else {
      EXPECT_EQ(dialog.Font.GetSize(), 8);
      EXPECT_EQ(g_changes, 0);
      EXPECT_EQ(dialog.Font.Handle, before);
    }
  }
}

}  // namespace
