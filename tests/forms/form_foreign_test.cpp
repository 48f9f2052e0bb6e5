// Messages, window bytes and properties forged by another process
// (tests/helpers/form_forger.cpp) for the windows of this one.
#include "tests/forms/form_fixture.h"

#include <cstdio>

#include "app/application.h"
#include "controls/edit.h"
#include "controls/panel.h"

namespace {

using formtest::FormTest;

// Runs the forger while this thread keeps pumping (it sends to our windows),
// then dispatches what it posted through a plain loop: the dispatcher itself
// must hold, whichever loop runs.
DWORD Forge(const char* mode, HWND window, const void* address = nullptr) {
  char line[512];
  snprintf(line, sizeof line, "\"%s\" %s %llx %llx", fwtest::HelperPath("form_forger").c_str(),
           mode, static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
           static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(address)));
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return ~0u;
  DWORD start = GetTickCount();
  while (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0 &&
         GetTickCount() - start < 20000)
    fwtest::PumpMessages();
  DWORD status = ~0u;
  GetExitCodeProcess(pi.hProcess, &status);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  fwtest::PumpMessages();
  return status;
}

void CountMoves(TForm* f, int, int, int) { ++f->UserValue; }

TEST_F(FormTest, MadeUpPointersAreNeverRead) {
  form.OnMouseMove = CountMoves;
  ASSERT_EQ(Forge("pointers", form.Handle), 0u);
  Send(WM_MOUSEMOVE);  // still alive, still dispatching
  EXPECT_EQ(form.UserValue, 1);
  EXPECT_EQ(form.Width, 300);  // no rectangle read from nowhere
}

// A container reflects notifications as a form does, and an edit asks what a
// dialog key message is: both read only pointers that name real records.
TEST_F(FormTest, MadeUpPointersAreNeverReadByContainersOrEdits) {
  TPanel panel(form.AsControl(), "", 0, 0, 200, 100);
  TEdit edit(&panel, "", 10, 10);
  ASSERT_EQ(Forge("pointers", panel.Handle), 0u);
  ASSERT_EQ(Forge("pointers", edit.Handle), 0u);
  edit.SetText("alive");
  EXPECT_EQ(edit.GetText(), "alive");
}

int g_boxes = 0;
void CALLBACK CountBoxes(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND box = FindWindowA("#32770", "TForm")) {
    ++g_boxes;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
}

TEST_F(FormTest, ZeroedLinkBytesChangeNothing) {
  form.OnMouseMove = CountMoves;
  ASSERT_EQ(Forge("unlink", form.Handle), 0u);
  UINT_PTR timer = SetTimer(nullptr, 0, 20, CountBoxes);
  Send(WM_MOUSEMOVE);
  InvalidateRect(form.Handle, nullptr, TRUE);
  UpdateWindow(form.Handle);
  fwtest::PumpMessages();
  KillTimer(nullptr, timer);
  EXPECT_EQ(g_boxes, 0);
  EXPECT_EQ(form.UserValue, 1);
}

TEST_F(FormTest, APropertyNamingAnotherFormFreesNothing) {
  TForm* other = NewForm();
  ASSERT_EQ(Forge("property", form.Handle, other), 0u);
  SendMessageA(form.Handle, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsLivingForm(other));
  delete other;
}

// The property written from outside, with the address read from the link
// bytes, and a close: the form was never marked to go with its window, so the
// program's own delete stays the only one.
TEST(ForeignClose, AForgedPropertyFreesNoForm) {
  TForm* f = NewForm();
  f->SetParent(nullptr);
  HWND window = f->Handle;
  ASSERT_EQ(Forge("free", window), 0u);
  EXPECT_TRUE(IsLivingForm(f));
  EXPECT_FALSE(IsWindow(window));  // the close itself is honoured
  delete f;
}

// A sent WM_WINDOWPOSCHANGED carries a record the sender made up: the form
// takes the window's real rectangle, and the window stays where it is.
TEST_F(FormTest, AForgedPositionRecordMovesNothing) {
  RECT before;
  GetWindowRect(form.Handle, &before);
  ASSERT_EQ(Forge("windowpos", form.Handle), 0u);
  RECT after;
  GetWindowRect(form.Handle, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  EXPECT_EQ(form.Left, after.left);
  EXPECT_EQ(form.Top, after.top);
  EXPECT_EQ(form.Width, after.right - after.left);
  EXPECT_EQ(form.Height, after.bottom - after.top);
}

// A size request sent from outside names an address of this process for
// the answer: nothing is written there.
TEST_F(FormTest, AForgedSizeRequestWritesNothing) {
  static SIZE target = {1, 2};
  ASSERT_EQ(Forge("dpisize", form.Handle, &target), 0u);
  EXPECT_EQ(target.cx, 1);
  EXPECT_EQ(target.cy, 2);
}

// Each forged message is both posted and sent; the form lives on, linked to
// a window that lives on, and its OnCreate has run once.
TEST(ForgedLifeMessages, ChangeNoRecordsLife) {
  for (const char* mode : {"destroy", "ncdestroy", "created"}) {
    TForm* f = NewForm();
    f->OnCreate = [](TForm* self) { ++self->UserValue; };
    f->OnMouseMove = [](TForm* self, int, int, int) { self->UserValue += 10; };
    f->SetParent(nullptr);
    HWND window = f->Handle;
    f->SetFreeOnDestroy(TRUE);
    ASSERT_EQ(Forge(mode, window), 0u) << mode;
    ASSERT_TRUE(IsLivingForm(f)) << mode;
    EXPECT_EQ(f->Handle, window) << mode;
    SendMessageA(window, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(f->UserValue, 11) << mode;
    delete f;
  }
}

// A real close that another process asks for, inside whose sent message the
// window is destroyed: the form lets go of its window and frees itself once.
TEST(ForeignClose, DestroysTheWindowForReal) {
  TForm* f = NewForm();
  f->SetParent(nullptr);
  TControl button("BUTTON", "BUTTON", "b", 5, 5, 50, 20, WS_CHILD | WS_VISIBLE, 0, nullptr);
  button.SetParent(f);
  HWND window = f->Handle;
  f->SetFreeOnDestroy(TRUE);
  ASSERT_EQ(Forge("close", window), 0u);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsLivingForm(f));
  EXPECT_EQ(button.Handle, nullptr);
}

// The framework's loops drop posted messages whose parameters carry a
// pointer: only a sender in this process could have meant one.
TEST(ForgedLifeMessages, PostedPointersAreDroppedByTheLoops) {
  HWND window = CreateWindowExA(0, fwtest::LoggingClass(), "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  fwtest::Log().clear();
  PostMessageA(window, WM_NOTIFY, 1, 0x1230);
  PostMessageA(window, WM_DESTROY, 0, 0);
  PostMessageA(window, WM_APP, 0, 0x1230);  // the application's own: passes
  for (int i = 0; i < 10; ++i) Application.ProcessMessages();
  EXPECT_EQ(fwtest::CountMessages(window, WM_NOTIFY), 0u);
  EXPECT_EQ(fwtest::CountMessages(window, WM_DESTROY), 0u);
  EXPECT_EQ(fwtest::CountMessages(window, WM_APP), 1u);
  DestroyWindow(window);
}

}  // namespace
