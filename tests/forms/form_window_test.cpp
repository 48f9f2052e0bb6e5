/*
 * Feeds messages to a form's window and checks what comes out: events from its slots, fields that
 * follow the window, and messages reflected to child windows. Slots write to the shared event log
 * with Note, so a test clears Events after any setup that fires slots and then compares the text.
 * The slots are lambdas without captures, which is why values they need or hand back sit in
 * globals. The first tests cover the window class and how a window finds its form; the rest go by
 * kind of message.
 */
#include "tests/forms/form_fixture.h"

#include <memory>

namespace {

using formtest::Events;
using formtest::FormTest;
using formtest::Later;
using formtest::Note;

// --- the class and its procedure --------------------------------------------

int g_boxes_closed = 0;
std::string g_box_text;
// A message box runs its own message loop, which still delivers timer messages, so this callback
// can find the box, keep its text and press OK while the code that opened it is blocked. The
// answer is posted, so the callback returns before the box closes.
void CALLBACK CloseUnlinkedBoxes(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = FindWindowA("#32770", "TForm");
  if (!box) return;
  char text[64] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  g_box_text = text;
  ++g_boxes_closed;
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST(FormClass, AWindowMadeOutsideTheFrameworkIsRefused) {
  // A child window: Wine then makes no X window for it, whose failed creation
  // under an open message box can end the process with an X error.
  HWND parent = fwtest::MakeWindow();
  // Started before the window is created, because CreateWindowExA does not return until the box
  // has been answered.
  UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseUnlinkedBoxes);
  HWND h = CreateWindowExA(0, "TForm", "", WS_CHILD, 0, 0, 100, 100, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  KillTimer(nullptr, timer);
  DestroyWindow(parent);
  EXPECT_EQ(h, nullptr);
  // The counter goes up with each tick that finds a box, not with each box, so one box may count
  // more than once.
  EXPECT_GE(g_boxes_closed, 1);
  EXPECT_EQ(g_box_text, "Unlinked object.");
}

TEST(FormClass, IsRegisteredWithItsLinkSlot) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "TForm", &wc));
  // The slot at index 0 holds the form's address, so the extra bytes must fit one pointer.
  EXPECT_EQ(wc.cbWndExtra, static_cast<int>(sizeof(void*)));  // exactly the form's address
  // Without CS_DBLCLKS the second press of a fast pair arrives as an ordinary button-down message.
  EXPECT_EQ(wc.style & CS_DBLCLKS, 0u);
  EXPECT_EQ(wc.lpfnWndProc, FormWindowProc);
}

TEST_F(FormTest, ForgedLinksAndPropertiesAreNeverTrusted) {
  // Another form's address, or nothing, written into this window's link: the
  // framework's own table still names this form, and no box comes up.
  TForm other;
  // Both forms count moves in their own UserValue, which shows which record handled the message.
  // Two values are written and one move follows each, so this form must end at 2 and the other at
  // 0.
  form.OnMouseMove = [](TForm* f, int, int, int) { ++f->UserValue; };
  other.OnMouseMove = [](TForm* f, int, int, int) { ++f->UserValue; };
  g_boxes_closed = 0;
  // Nothing should open here; the timer is there so that a box would be counted and closed instead
  // of blocking the test.
  UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseUnlinkedBoxes);
  for (LONG_PTR value : {reinterpret_cast<LONG_PTR>(&other), LONG_PTR{0}}) {
    SetWindowLongPtrA(form.Handle, 0, value);
    Send(WM_MOUSEMOVE, 0, 0);
  }
  KillTimer(nullptr, timer);
  EXPECT_EQ(g_boxes_closed, 0);
  EXPECT_EQ(other.UserValue, 0);
  EXPECT_EQ(form.UserValue, 2);

  // "TForm" naming a form that the framework did not allocate, another heap
  // form, or junk: only a heap form's own window may free it.
  TForm stack_form;
  // The "TForm" property can ask for a form to be freed along with a window. Here it names a stack
  // form, then a heap form that belongs to a different window, then plain memory; destroying the
  // three windows must free none of them.
  SetPropA(form.Handle, "TForm", reinterpret_cast<HANDLE>(&stack_form));
  TForm* heap_form = NewForm();
  TForm f2;
  f2.SetParent(nullptr);
  SetPropA(f2.Handle, "TForm", reinterpret_cast<HANDLE>(heap_form));
  static char junk[64];
  TForm f3;
  f3.SetParent(nullptr);
  SetPropA(f3.Handle, "TForm", reinterpret_cast<HANDLE>(junk));
  DestroyWindow(form.Handle);
  DestroyWindow(f2.Handle);
  DestroyWindow(f3.Handle);
  EXPECT_TRUE(IsLivingForm(&stack_form));
  EXPECT_TRUE(IsLivingForm(heap_form));
  // Still the test's to delete, as no window has freed it.
  delete heap_form;
}

TEST(FormClass, HeapFormsGoWithTheirWindowWhenAsked) {
  TForm* f = NewForm();
  ASSERT_NE(f, nullptr);
  f->SetParent(nullptr);
  f->SetFreeOnDestroy(TRUE);
  DestroyWindow(f->Handle);
  // The pointer dangles by now, so just its address is looked up and nothing is read through it.
  EXPECT_FALSE(IsLivingForm(f));  // destroyed and freed by the framework
}

TEST_F(FormTest, IgnoreMouseLowBitSilencesTheMouse) {
  form.OnMouseDown = [](TForm*, int b, int x, int y, int k) {
    Note("down %d %d %d %d", b, x, y, k);
  };
  struct {
    BOOL value;
    size_t events;
  } cases[] = {{1, 0}, {-1, 0}, {2, 1}, {0, 1}};
  for (const auto& c : cases) {
    Events().clear();
    form.SetIgnoreMouse(c.value);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    EXPECT_EQ(Events().size(), c.events) << c.value;
    if (c.events) {
      EXPECT_EQ(Events()[0], "down 0 3 4 1");
    }
  }
}

// --- closing, state and position ---------------------------------------------

int g_close_action = CloseDefault;

// The action is passed by reference, and what OnClose leaves in it decides what happens to the
// window. The steps share one form, so the destroying action has to come last.
TEST_F(FormTest, CloseActions) {
  form.OnClose = [](TForm*, int& action) { action = g_close_action; };
  form.OnHide = [](TForm* f) { Note("hide %d", f->WindowState); };
  form.SetVisible(TRUE);

  g_close_action = CloseNone;
  EXPECT_EQ(Send(WM_CLOSE), 0);
  EXPECT_TRUE(IsWindowVisible(form.Handle));

  g_close_action = CloseMinimize;
  Send(WM_CLOSE);
  EXPECT_TRUE(IsIconic(form.Handle));
  // Back from the minimized state, so that the hide step starts from a normal visible window.
  ShowWindow(form.Handle, SW_RESTORE);

  g_close_action = CloseHide;
  Events().clear();
  Send(WM_CLOSE);
  EXPECT_FALSE(IsWindowVisible(form.Handle));
  EXPECT_TRUE(IsWindow(form.Handle));
  // OnHide already sees WindowState as SW_HIDE, which is 0: the state is stored before the slot
  // runs.
  EXPECT_EQ(Events().front(), "hide 0");
  form.SetVisible(TRUE);
  EXPECT_TRUE(IsWindowVisible(form.Handle));

  g_close_action = 42;  // unknown: as the default
  Events().clear();
  Send(WM_CLOSE);
  EXPECT_FALSE(IsWindow(form.Handle));
  EXPECT_EQ(form.WindowState, SW_HIDE);
  // The default close hides before it destroys, so OnHide is heard on this path as well.
  EXPECT_EQ(Events().front(), "hide 0");
  EXPECT_FALSE(form.GetVisible());
}

TEST_F(FormTest, SystemCommandsRecordTheWindowState) {
  form.SetVisible(TRUE);
  // The system uses the low four bits of the command itself, so they must be masked off before
  // comparing: 0xF032 & 0xFFF0 gives 0xF030, SC_MAXIMIZE. An exact comparison would miss this one.
  Send(WM_SYSCOMMAND, SC_MAXIMIZE | 2);  // low bits as a caption double-click sends them
  EXPECT_EQ(form.WindowState, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(form.Handle));
  Send(WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_EQ(form.WindowState, SW_RESTORE);
  Send(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_EQ(form.WindowState, SW_MINIMIZE);
}

TEST_F(FormTest, PositionSizeAndLayoutFollowTheWindow) {
  TControl child(fwtest::LoggingClass(), "", "", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE, 0, nullptr);
  child.SetParent(form.AsControl());
  child.Align = AlignClient;
  form.OnResize = [](TForm*) { Note("resize"); };
  form.SetVisible(TRUE);
  Events().clear();
  // Moves the window past the form's setters, so Left, Top, Width and Height can be right only if
  // the form takes them from the window's own messages.
  SetWindowPos(form.Handle, nullptr, 40, 30, 320, 260, SWP_NOZORDER);
  EXPECT_EQ(form.Left, 40);
  EXPECT_EQ(form.Top, 30);
  EXPECT_EQ(form.Width, 320);
  EXPECT_EQ(form.Height, 260);
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(child.Width, form.GetClientWidth());  // realigned on WM_SIZE
  EXPECT_EQ(child.Height, form.GetClientHeight());
}

TEST_F(FormTest, ShowHideAndTranslucency) {
  form.OnShow = [](TForm* f) { Note("show %d", f->WindowState); };
  form.SetAlphaBlend(TRUE);
  form.SetAlphaBlendValue(128);
  form.SetVisible(TRUE);
  ASSERT_FALSE(Events().empty());
  // 5 is SW_SHOW: WindowState is updated before OnShow runs.
  EXPECT_EQ(Events()[0], "show 5");
  BYTE alpha = 0;
  DWORD flags = 0;
  // Read back from the window, which shows that a value set while the form was hidden is in force
  // once it is visible.
  ASSERT_TRUE(GetLayeredWindowAttributes(form.Handle, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 128);
  EXPECT_TRUE(flags & LWA_ALPHA);
}

TEST_F(FormTest, ActivationFocusesTheActiveControl) {
  TControl edit("EDIT", "Edit", "", 0, 0, 50, 20, WS_CHILD | WS_VISIBLE, 0, nullptr);
  edit.SetParent(form.AsControl());
  form.ActiveControl = &edit;
  form.OnActivate = [](TForm*) { Note("activate"); };
  form.OnDeactivate = [](TForm*) { Note("deactivate"); };
  form.SetVisible(TRUE);
  SetActiveWindow(form.Handle);
  // Showing and activating the form have logged events of their own; from here just the two
  // messages sent by hand count.
  Events().clear();
  Send(WM_ACTIVATE, WA_INACTIVE);
  // Activation by a mouse click must count like any other: it moves the focus to ActiveControl and
  // fires OnActivate.
  Send(WM_ACTIVATE, WA_CLICKACTIVE);
  EXPECT_EQ(GetFocus(), edit.Handle);
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0], "deactivate");
  EXPECT_EQ(Events()[1], "activate");
}

// --- painting and cursor -------------------------------------------------------

struct PaintState {
  COLORREF text, back;
  int mode;
  HGDIOBJ font, brush;
} g_paint;

// The device context is valid only while painting, so the slot copies its state to a global for
// checking afterwards. Colours, font and brush must be in place before OnPaint runs, so that a
// slot can draw without selecting them.
TEST_F(FormTest, PaintPreparesTheDeviceContext) {
  form.Font.SetColor(RGB(200, 10, 20));
  form.SetColor(RGB(1, 2, 3));
  form.OnPaint = [](TForm*, HDC dc) {
    g_paint = {GetTextColor(dc), GetBkColor(dc), GetBkMode(dc), GetCurrentObject(dc, OBJ_FONT),
               GetCurrentObject(dc, OBJ_BRUSH)};
  };
  form.SetVisible(TRUE);
  InvalidateRect(form.Handle, nullptr, TRUE);
  UpdateWindow(form.Handle);
  EXPECT_EQ(g_paint.text, RGB(200, 10, 20));
  EXPECT_EQ(g_paint.back, RGB(1, 2, 3));
  EXPECT_EQ(g_paint.mode, OPAQUE);
  EXPECT_EQ(g_paint.font, form.Font.Handle);
  EXPECT_EQ(g_paint.brush, form.Brush);

  // BeginPaint is what clears the update region. If a form without a slot skipped it, the region
  // would stay pending and WM_PAINT would keep coming.
  form.OnPaint = nullptr;  // painting still begins and ends
  InvalidateRect(form.Handle, nullptr, FALSE);
  UpdateWindow(form.Handle);
  RECT pending;
  EXPECT_FALSE(GetUpdateRect(form.Handle, &pending, FALSE));
}

TEST_F(FormTest, EraseFillsWithTheFormBrush) {
  form.SetColor(RGB(10, 200, 30));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // A new memory context starts with a one-pixel monochrome bitmap; this one gives it colour and
  // room for the whole client area.
  HBITMAP bmp = CreateCompatibleBitmap(screen, 400, 400);
  HGDIOBJ old = SelectObject(dc, bmp);
  EXPECT_EQ(Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)), 0);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(10, 200, 30));
  // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST_F(FormTest, ClientCursorIsTheFormsCursor) {
  HCURSOR cross = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_CROSS));
  TCursor c;
  c.SetHandle(cross);
  form.SetCursor(c);
  // The low word of lParam is the hit-test code; HTCLIENT says that the pointer is over the client
  // area, where the form's own cursor applies.
  Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(form.Handle), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), cross);
}

// --- commands, notifications and reflection ----------------------------------

TEST_F(FormTest, MenuCommandsFindTheirItem) {
  TMenuItem file, open;
  open.SetCaption("Open");
  open.CommandId = 301;
  open.OnClick = [](TMenuItem* item) { Note("click %d", item->CommandId); };
  file.SetCaption("File");
  form.MainMenu.Add(&file);
  // The item sits one level down, under File, so the search for command 301 has to go into
  // submenus.
  file.Add(&open);
  EXPECT_EQ(Send(WM_COMMAND, 301), 0);
  // An id without an item is answered with 0 like a handled one, and no slot fires.
  EXPECT_EQ(Send(WM_COMMAND, 999), 0);  // no such item
  EXPECT_EQ(Send(WM_COMMAND, 0xFFFF), 0);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0], "click 301");
}

LRESULT g_reflect_answer = 0;
std::vector<fwtest::LoggedMessage> g_reflected;
// Stands in for a child's window procedure: it records the reflected messages and gives them a
// chosen answer. The range test relies on the other FM_ values used below lying between
// FM_CTLCOLOR and FM_OWNERDRAW.
LRESULT CALLBACK ReflectProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= FM_CTLCOLOR && m <= FM_OWNERDRAW) {
    g_reflected.push_back({h, m, w, l, 0});
    return g_reflect_answer;
  }
  return DefWindowProcA(h, m, w, l);
}

TEST_F(FormTest, ChildNotificationsAreReflectedToTheChild) {
  // A bare system window without a framework record: reflection has to work from the window handle
  // or the control id alone.
  HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, form.Handle,
                               reinterpret_cast<HMENU>(55), nullptr, nullptr);
  SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ReflectProc));
  LPARAM lc = reinterpret_cast<LPARAM>(child);
  NMHDR hdr = {child, 55, static_cast<UINT>(NM_CLICK)};
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_LISTBOX;
  dis.hwndItem = child;
  DRAWITEMSTRUCT menu_dis = {};
  menu_dis.CtlType = ODT_MENU;
  // This structure carries no window handle, so the form must find the child by its id, 55.
  MEASUREITEMSTRUCT mis = {};
  mis.CtlType = ODT_LISTBOX;
  mis.CtlID = 55;
  struct {
    UINT msg;
    WPARAM w;
    LPARAM l;
    UINT expect_msg;  // 0: nothing reflected
    WPARAM expect_w;
    LPARAM expect_l;
    // Whether the child's answer must come back as the form's own result; where false, the result
    // is not checked.
    bool answer_passes;
  } cases[] = {
      {WM_COMMAND, MAKEWPARAM(55, EN_CHANGE), lc, FM_COMMAND, EN_CHANGE, 55, true},
      {WM_NOTIFY, 55, reinterpret_cast<LPARAM>(&hdr), FM_NOTIFY, static_cast<WPARAM>(NM_CLICK),
       reinterpret_cast<LPARAM>(&hdr), true},
      {WM_CTLCOLORSTATIC, 0x1234, lc, FM_CTLCOLOR, 0x1234, lc, true},
      {WM_CTLCOLORBTN, 0x99, lc, FM_CTLCOLOR, 0x99, lc, true},
      {WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), lc, FM_HSCROLL, SB_THUMBTRACK, 40, false},
      {WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), lc, FM_VSCROLL, SB_LINEDOWN, 0, false},
      {WM_DRAWITEM, 55, reinterpret_cast<LPARAM>(&dis), FM_OWNERDRAW, 55,
       reinterpret_cast<LPARAM>(&dis), false},
      {WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&menu_dis), 0, 0, 0, false},
      {WM_MEASUREITEM, 55, reinterpret_cast<LPARAM>(&mis), FM_OWNERDRAW, 55,
       reinterpret_cast<LPARAM>(&mis), false},
  };
  int k = 0;
  for (const auto& c : cases) {
    g_reflected.clear();
    // A different answer for each case (700, 701 and so on), so a result left over from an earlier
    // case cannot match.
    g_reflect_answer = 700 + k++;
    LRESULT r = Send(c.msg, c.w, c.l);
    if (!c.expect_msg) {
      EXPECT_TRUE(g_reflected.empty()) << std::hex << c.msg;
      continue;
    }
    ASSERT_EQ(g_reflected.size(), 1u) << std::hex << c.msg;
    EXPECT_EQ(g_reflected[0].window, child);
    EXPECT_EQ(g_reflected[0].message, c.expect_msg) << std::hex << c.msg;
    EXPECT_EQ(g_reflected[0].wParam, c.expect_w) << std::hex << c.msg;
    EXPECT_EQ(g_reflected[0].lParam, c.expect_l) << std::hex << c.msg;
    if (c.answer_passes) {
      EXPECT_EQ(r, g_reflect_answer) << std::hex << c.msg;
    }
  }
}

// The outside window has all that a modal button needs except its place: a "ModalResult" of 3, the
// base class BUTTON, and a form whose Modal is set. Since it is not inside the form, the answers
// stay 0 instead of 5 and ModalResult stays 0.
TEST_F(FormTest, NotificationsNamingOutsideWindowsAreNotReflected) {
  // Any process can send a form a notification naming any window.
  HWND outsider =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtrA(outsider, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ReflectProc));
  SetPropA(outsider, "ModalResult", reinterpret_cast<HANDLE>(3));
  TControl wrapped(outsider);  // even a framework record does not make it one of ours
  wrapped.BaseClassName = "BUTTON";
  NMHDR hdr = {outsider, 1, static_cast<UINT>(NM_CLICK)};
  g_reflected.clear();
  g_reflect_answer = 5;
  form.Modal = TRUE;
  EXPECT_EQ(Send(WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(outsider)), 0);
  EXPECT_EQ(Send(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&hdr)), 0);
  EXPECT_EQ(Send(WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(outsider)), 0);
  // Set by hand above without a loop behind it, so it is taken back before the checks.
  form.Modal = FALSE;
  EXPECT_TRUE(g_reflected.empty());
  EXPECT_EQ(form.ModalResult, 0);
  EXPECT_TRUE(IsWindow(form.Handle));
}

TEST_F(FormTest, ScrollSlotSeesRequestAndPosition) {
  form.OnScroll = [](TForm*, int request, int& position) {
    Note("scroll %d %d", request, position);
    position = 0;
  };
  // A zero lParam means the form's own scroll bar, not a scroll bar control. The low word is the
  // request and the high word the position, so SB_THUMBPOSITION with 17 reads "4 17"; both
  // directions reach the same slot.
  Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 17), 0);
  Send(WM_HSCROLL, MAKEWPARAM(SB_LINEUP, 3), 0);
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0], "scroll 4 17");
  EXPECT_EQ(Events()[1], "scroll 0 3");
}

// --- mouse, keyboard, timer, modes ---------------------------------------------

TEST_F(FormTest, MouseKeyboardAndTimerSlots) {
  form.OnMouseDown = [](TForm*, int b, int x, int y, int k) {
    Note("down %d %d %d %d", b, x, y, k);
  };
  form.OnMouseUp = [](TForm*, int b, int x, int y, int k) { Note("up %d %d %d %d", b, x, y, k); };
  form.OnMouseMove = [](TForm*, int x, int y, int k) { Note("move %d %d %d", x, y, k); };
  form.OnMouseWheel = [](TForm*, int d, int x, int y, int k) {
    Note("wheel %d %d %d %d", d, x, y, k);
  };
  form.OnKeyDown = [](TForm*, WORD a, DWORD b) { Note("keydown %u %lu", a, b); };
  form.OnKeyUp = [](TForm*, WORD a, DWORD b) { Note("keyup %u %lu", a, b); };
  form.OnKeyPress = [](TForm*, char c) { Note("char %d", c); };
  form.OnTimer = [](TForm*, WPARAM id, LPARAM proc) { Note("timer %u %ld", id, proc); };
  struct {
    UINT msg;
    WPARAM w;
    LPARAM l;
    const char* event;
  } cases[] = {
      {WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(5, 6), "move 5 6 4"},
      {WM_MOUSEMOVE, 0, MAKELPARAM(-1, -2), "move -1 -2 0"},  // signed halves
      {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2), "down 0 1 2 1"},
      {WM_LBUTTONUP, 0, MAKELPARAM(1, 2), "up 0 1 2 0"},
      {WM_RBUTTONUP, 0, MAKELPARAM(3, 4), "up 1 3 4 0"},
      {WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(7, 8), "down 2 7 8 16"},
      {WM_MBUTTONUP, 0, MAKELPARAM(7, 8), "up 2 7 8 0"},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(100, 200), "wheel 1 100 200 0"},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -120), MAKELPARAM(100, 200), "wheel -1 100 200 8"},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, 0), 0, "wheel 0 0 0 0"},
      {WM_KEYDOWN, VK_RETURN, 0, "keydown 13 13"},
      {WM_KEYUP, 'A', 0, "keyup 65 65"},
      {WM_CHAR, 'a', 0, "char 97"},
      {WM_TIMER, 9, 0x4321, "timer 9 17185"},
  };
  for (const auto& c : cases) {
    Events().clear();
    Send(c.msg, c.w, c.l);
    ASSERT_EQ(Events().size(), 1u) << c.event;
    EXPECT_EQ(Events()[0], c.event);
  }
}

TEST_F(FormTest, MouseCaptureControlTakesMovesAndReleases) {
  TControl target(fwtest::LoggingClass(), "", "", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE, 0, nullptr);
  target.SetParent(form.AsControl());
  // A field of the form, not the system's mouse capture: the form itself passes the mouse messages
  // on, and its own slot stays silent.
  form.MouseCaptureControl = &target;
  form.OnMouseMove = [](TForm*, int, int, int) { Note("move"); };
  fwtest::Log().clear();
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(fwtest::CountMessages(target.Handle, WM_MOUSEMOVE), 1u);
  EXPECT_EQ(fwtest::CountMessages(target.Handle, WM_LBUTTONUP), 1u);
}

TEST_F(FormTest, CancelModeReleasesTheCapture) {
  form.OnMouseUp = [](TForm*, int b, int x, int y, int k) { Note("up %d %d %d %d", b, x, y, k); };
  form.SetVisible(TRUE);
  Send(WM_CANCELMODE);  // no capture: nothing
  EXPECT_TRUE(Events().empty());
  SetCapture(form.Handle);
  Send(WM_CANCELMODE);
  EXPECT_NE(GetCapture(), form.Handle);
  ASSERT_EQ(Events().size(), 1u);
  // Losing the capture is reported as a left-button release at (-1, -1) with no keys, so a slot
  // that began a drag on the press also hears its end.
  EXPECT_EQ(Events()[0], "up 0 -1 -1 0");
}

bool g_menu_closed = false;
// The popup menu runs its own message loop, which delivers the timer; EndMenu then closes the menu
// without a choice, and the blocked Send can go on.
void EndThePopup() {
  g_menu_closed = true;
  EndMenu();
}

TEST_F(FormTest, RightButtonShowsThePopupBeforeTheSlot) {
  TMenuItem item;
  item.SetCaption("Entry");
  item.CommandId = 11;
  form.PopupMenu.Add(&item);
  form.SetVisible(TRUE);
  form.OnMouseDown = [](TForm*, int b, int, int, int) { Note("down %d %d", b, g_menu_closed); };
  g_menu_closed = false;
  // The delay lets the menu open first: EndMenu has nothing to close before that, and the menu
  // would then stay up and block the test.
  Later(EndThePopup, 100);
  Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0], "down 1 1");  // after the menu loop ended
}

TEST_F(FormTest, CreateMessageFiresOnCreate) {
  // A form of its own, because OnCreate has to be assigned before SetParent makes the window, and
  // the fixture's form already has one.
  TForm f;
  f.OnCreate = [](TForm* x) { Note("create %d", x->Handle != nullptr); };
  f.SetParent(nullptr);
  ASSERT_EQ(Events().size(), 1u);
  // The 1 shows that Handle is already stored when OnCreate runs, so the slot can use the window.
  EXPECT_EQ(Events()[0], "create 1");
  EXPECT_EQ(CreatingControl, nullptr);
  EXPECT_EQ(ControlFromWindow(f.Handle), f.AsControl());
}

}  // namespace
