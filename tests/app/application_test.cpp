#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/application.h"
#include "forms/form.h"
#include "support/win32_test.h"

namespace {

// The window WinHelp talks to when one exists: WinHelpA then sends it the
// request as WM_COPYDATA instead of starting a help viewer.
struct HelpRequest {
  HWND caller;
  UINT command;
  LONG data;
  std::string file;
  std::string text;
};
// Filled in order of arrival while the WinHelpA call is still running, so a test can read it as
// soon as the Application call returns.
std::vector<HelpRequest> g_requests;
// The reply to every captured request. SetUp puts it back to 1, so a test that answers 0 does not
// affect the next one.
LRESULT g_help_answer = 1;

LRESULT CALLBACK HelpCaptureProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m != WM_COPYDATA) return DefWindowProcA(h, m, w, l);
  auto* cds = reinterpret_cast<COPYDATASTRUCT*>(l);
  const BYTE* p = static_cast<const BYTE*>(cds->lpData);
  // The request is one block read by byte offset: the command is a WORD at 2 and the data a LONG
  // at 4. The WORDs at 12 and 14 say how far from the block's start the file name and the text
  // begin, 0 meaning that there is none.
  HelpRequest r{reinterpret_cast<HWND>(w), *reinterpret_cast<const WORD*>(p + 2),
                *reinterpret_cast<const LONG*>(p + 4), "", ""};
  WORD ofsFile = *reinterpret_cast<const WORD*>(p + 12);
  WORD ofsData = *reinterpret_cast<const WORD*>(p + 14);
  // The strings are copied, since the block is valid only while the message is being handled.
  if (ofsFile) r.file = reinterpret_cast<const char*>(p + ofsFile);
  if (ofsData) r.text = reinterpret_cast<const char*>(p + ofsData);
  g_requests.push_back(r);
  return g_help_answer;
}

struct AppTest : ::testing::Test {
  HWND capture = nullptr;
  HWND main = nullptr;
  void SetUp() override {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HelpCaptureProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MS_WINHELP";
    // The result is not checked: when an earlier test in the same process has registered the
    // class, this call fails and the window below uses the class already there.
    RegisterClassA(&wc);
    capture = CreateWindowExA(0, "MS_WINHELP", "", 0, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    main = fwtest::MakeWindow();
    g_requests.clear();
    g_help_answer = 1;
    Application.SetMainWindow(main);
  }
  void TearDown() override {
    // Detached first, so that Application never holds the handle of a destroyed window.
    Application.SetMainWindow(nullptr);
    DestroyWindow(main);
    DestroyWindow(capture);
  }
};

TEST_F(AppTest, HelpFileStartsEmptyAndReachesWinHelp) {
  // Application outlives each test and SetUp does not reset the help file, so this test has to run
  // before those that set one.
  EXPECT_EQ(Application.GetHelpFile(), "");
  Application.HelpContext(7);
  ASSERT_EQ(g_requests.size(), 1u);
  EXPECT_EQ(g_requests[0].file, "");  // no name was ever set: a null pointer

  Application.SetHelpFile("guide.hlp");
  EXPECT_EQ(Application.GetHelpFile(), "guide.hlp");
  Application.SetHelpFile("tool.hlp");  // replaces, not appends
  Application.HelpContext(7);
  ASSERT_EQ(g_requests.size(), 2u);
  EXPECT_EQ(g_requests[1].command, UINT(HELP_CONTEXT));
  EXPECT_EQ(g_requests[1].data, 7);
  EXPECT_EQ(g_requests[1].caller, main);
  EXPECT_EQ(g_requests[1].file, "tool.hlp");
}

// The viewer is another program, which reads the name in the system's code
// page: a UTF-8 name of a file that exists goes as its short (ASCII) name,
// which names the same file; any other name goes as it is.
TEST_F(AppTest, Utf8HelpFileNamesReachTheViewerAsTheSameFile) {
  // The literal is split after \x9F because the e that follows would otherwise be read as another
  // hex digit.
  const std::string file = fwtest::TempDir() +
                           "\\Gr\xC3\xBC\xC3\x9F"
                           "e \xE4\xB8\x96.hlp";
  HANDLE f =
      CreateFileW(fwtest::Wide(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  // The second pass adds a help window's name after the file name. It is no part of the name on
  // disk, so it has to arrive unchanged behind the shortened name.
  for (const char* suffix : {"", ">main"}) {
    g_requests.clear();
    Application.SetHelpFile(file + suffix);
    EXPECT_EQ(Application.GetHelpFile(), file + suffix);
    Application.HelpContext(3);
    ASSERT_EQ(g_requests.size(), 1u);
    const std::string sent = g_requests[0].file;
    // The size is tested first: with a shorter text the subtraction would wrap round and substr
    // would throw.
    ASSERT_TRUE(sent.size() > strlen(suffix) &&
                sent.substr(sent.size() - strlen(suffix)) == suffix);
    const std::string name = sent.substr(0, sent.size() - strlen(suffix));
    // Where char is signed, bytes from 0x80 up are negative, so only ASCII passes.
    for (char c : name) EXPECT_GT(c, 0) << name;
    wchar_t full[MAX_PATH] = {};
    // Expands the short name again to show that it leads to the same file. If the call fails, full
    // stays empty and the comparison below fails.
    GetLongPathNameW(fwtest::Wide(name).c_str(), full, MAX_PATH);
    EXPECT_EQ(fwtest::Utf8(full), file);
  }
  const std::string missing = "caf\xC3\xA9.hlp";
  Application.SetHelpFile(missing);
  g_requests.clear();
  Application.HelpJump("abc");
  ASSERT_EQ(g_requests.size(), 1u);
  EXPECT_EQ(g_requests[0].file, missing);
}

TEST_F(AppTest, HelpCommandPassesCommandAndData) {
  Application.HelpCommand(HELP_CONTEXTPOPUP, 42);
  ASSERT_EQ(g_requests.size(), 1u);
  EXPECT_EQ(g_requests[0].command, UINT(HELP_CONTEXTPOPUP));
  EXPECT_EQ(g_requests[0].data, 42);
}

TEST_F(AppTest, HelpJumpSendsMacroAndFallsBackToContents) {
  Application.HelpJump("abc");
  ASSERT_EQ(g_requests.size(), 1u);
  EXPECT_EQ(g_requests[0].command, UINT(HELP_COMMAND));
  EXPECT_EQ(g_requests[0].text, "JumpID(\"\",\"abc\")");

  g_requests.clear();
  g_help_answer = 0;  // WinHelp did not run the macro
  Application.HelpJump("abc");
  // Both tries are recorded: the macro answered with 0 at index 0, then the fallback at index 1.
  ASSERT_EQ(g_requests.size(), 2u);
  EXPECT_EQ(g_requests[1].command, UINT(HELP_CONTENTS));
  EXPECT_EQ(g_requests[1].data, 0);
}

TEST_F(AppTest, HelpCallsNeedAMainWindowAndASafeTopic) {
  // A topic that could close the macro's string and add macros of its own.
  for (const char* topic : {"a\")ExecProgram(\"calc", "a\\b"}) {
    Application.HelpJump(topic);
  }
  // A refused topic sends nothing at all, not even the fallback to the contents.
  EXPECT_TRUE(g_requests.empty());
  Application.SetMainWindow(nullptr);
  Application.HelpJump("abc");
  Application.HelpContext(7);
  Application.HelpCommand(HELP_CONTEXT, 1);
  EXPECT_TRUE(g_requests.empty());
}

TEST_F(AppTest, TitleReadsAndWritesTheMainWindowText) {
  SetWindowTextA(main, "Hello");
  EXPECT_EQ(Application.GetTitle(), "Hello");
  Application.SetTitle("Ok, is big");
  char text[64];
  GetWindowTextA(main, text, sizeof text);
  EXPECT_STREQ(text, "Ok, is big");
  // The window itself still exists with its text, so the checks below show that neither call
  // reaches a window that was set earlier.
  Application.SetMainWindow(nullptr);
  EXPECT_EQ(Application.GetTitle(), "");
  Application.SetTitle("ignored");
  GetWindowTextA(main, text, sizeof text);
  EXPECT_STREQ(text, "Ok, is big");
}

// A framework window set as the main window: once it is gone, by whichever
// path, the handle (which the system may give to a stranger's window) is not
// kept.
TEST(MainWindow, IsZeroOnceItsWindowIsGone) {
  struct Path {
    const char* name;
    void (*destroy)(TForm&);
  };
  const Path paths[] = {
      {"closed", [](TForm& f) { SendMessageA(f.Handle, WM_CLOSE, 0, 0); }},
      {"DestroyWindow", [](TForm& f) { DestroyWindow(f.Handle); }},
      {"DestroyHandle", [](TForm& f) { f.DestroyHandle(); }},
  };
  for (const Path& path : paths) {
    TForm form;
    form.SetParent(nullptr);
    form.SetCaption("main");
    Application.SetMainWindow(form.Handle);
    ASSERT_EQ(Application.GetTitle(), "main") << path.name;
    path.destroy(form);
    EXPECT_EQ(Application.GetMainWindow(), nullptr) << path.name;
    EXPECT_EQ(Application.GetTitle(), "") << path.name;
  }
  // A control record's window, of a system class, too.
  TControl edit("EDIT", "EDIT", "", 0, 0, 50, 20, WS_POPUP, 0, nullptr);
  edit.SetParent(nullptr);
  Application.SetMainWindow(edit.Handle);
  edit.DestroyHandle();
  EXPECT_EQ(Application.GetMainWindow(), nullptr);
}

// Copies the helper program under each name and runs it, then compares the name it wrote to
// out.txt. The name ends at the first dot after the folder, so my.tool.exe gives "my" and
// .hidden.exe gives an empty name.
TEST(ExeName, NameWithoutFolderOrExtension) {
  std::string dir = fwtest::TempDir();
  // A folder named in UTF-8 characters, so many that the path takes more
  // bytes than a MAX_PATH buffer holds, though fewer characters.
  std::string folder =
      "Gr\xC3\xBC\xC3\x9F"
      "e ";
  // Each round adds three bytes but one character: the folder's name ends up 218 bytes and 76
  // characters long.
  for (int i = 0; i < 70; ++i) folder += "\xE4\xB8\x96";
  CreateDirectoryA((dir + "\\" + folder).c_str(), nullptr);
  struct {
    std::string file;
    const char* expected;
  } cases[] = {{"demo.exe", "demo"},
               {"my.tool.exe", "my"},
               {".hidden.exe", ""},
               {folder + "\\caf\xC3\xA9.exe", "caf\xC3\xA9"}};
  for (const auto& c : cases) {
    std::string exe = dir + "\\" + c.file;
    std::string out = dir + "\\out.txt";
    ASSERT_TRUE(CopyFileA(fwtest::HelperPath("app_child").c_str(), exe.c_str(), FALSE));
    // The path is quoted because the folder's name contains a space.
    EXPECT_EQ(fwtest::RunProcess("\"" + exe + "\" exename \"" + out + "\""), 0u) << c.file;
    EXPECT_EQ(fwtest::ReadFile(out), c.expected) << c.file;
  }
  // Holds only while the test program itself is called app_tests.exe.
  EXPECT_EQ(Application.ExeName(), "app_tests");
}

TEST(ProcessMessages, EmptyQueueReturnsAtOnce) {
  MSG msg;
  // Drops whatever earlier tests left in this thread's queue, so that the call below really meets
  // an empty one.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  Application.ProcessMessages();  // must not wait
  SUCCEED();
}

// One call handles one message: of the two posted, the first call delivers one and the second call
// the other.
TEST(ProcessMessages, DispatchesOneMessage) {
  HWND w = fwtest::MakeWindow();
  fwtest::Subclass(w);
  PostMessageA(w, WM_APP, 1, 0);
  PostMessageA(w, WM_APP, 2, 0);
  Application.ProcessMessages();
  EXPECT_EQ(fwtest::CountMessages(w, WM_APP), 1u);
  Application.ProcessMessages();
  EXPECT_EQ(fwtest::CountMessages(w, WM_APP), 2u);
  DestroyWindow(w);
}

// Run in child processes, since the first case ends its process. Statuses are unsigned, so -1
// reads as 0xFFFFFFFF.
TEST(ProcessMessages, QuitRules) {
  std::string child = "\"" + fwtest::HelperPath("app_child") + "\"";
  // Addressed to an application window: the process ends with -1.
  EXPECT_EQ(fwtest::RunProcess(child + " quit-appwindow"), 0xFFFFFFFFu);
  // Any other quit message is removed and ignored.
  EXPECT_EQ(fwtest::RunProcess(child + " quit-plain"), 0u);
}

TEST(Terminate, EndsWithStatusOneAndFlushesOutput) {
  std::string out = fwtest::TempDir() + "\\terminate.txt";
  EXPECT_EQ(
      fwtest::RunProcess("\"" + fwtest::HelperPath("app_child") + "\" terminate \"" + out + "\""),
      1u);
  // The text has to be in the file although the call ended the process.
  EXPECT_EQ(fwtest::ReadFile(out), "buffered");
}

TEST(Run, DispatchesUntilQuit) {
  HWND w = fwtest::MakeWindow();
  fwtest::Subclass(w);
  PostMessageA(w, WM_APP, 0, 0);
  PostMessageA(w, WM_APP, 0, 0);
  // Has to come before Run, which would otherwise wait forever. The quit message is handed out
  // only once no posted messages are left, so both WM_APP messages are dispatched first.
  PostQuitMessage(0);
  Application.Run();
  EXPECT_EQ(fwtest::CountMessages(w, WM_APP), 2u);
  DestroyWindow(w);
}

}  // namespace
