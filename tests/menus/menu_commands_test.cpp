// Commands reaching the items of a form's menus: by number (a posted
// WM_COMMAND, an accelerator), by the chosen entry (a real popup driven with
// the keyboard), by shortcut through the application's loop, and the popup
// menu opened from the keyboard and by a right click.
//
// The world: a shown, active form with a bar File (Open 11, Save 12 with
// Ctrl+S) and a popup menu of Pick (no number), Twin (11, like Open) and
// Deep (a drop-down entry numbered 13 holding Leaf 14). Every click is noted.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "forms/form.h"
#include "menus/menu.h"
#include "tests/support/win32_test.h"

namespace {

std::vector<std::string>& Clicks() {
  static std::vector<std::string> clicks;
  return clicks;
}
void NoteClick(TMenuItem* item) { Clicks().push_back(item->Caption); }

struct FormMenus : ::testing::Test {
  TForm form;
  TMenuItem file, open, save, pick, twin, deep, leaf;
  void SetUp() override {
    Clicks().clear();
    struct {
      TMenuItem* item;
      const char* caption;
      int id;
    } const items[] = {{&file, "File", 0}, {&open, "Open", 11}, {&save, "Save", 12},
                       {&pick, "Pick", 0}, {&twin, "Twin", 11}, {&deep, "Deep", 13},
                       {&leaf, "Leaf", 14}};
    for (auto& i : items) {
      i.item->SetCaption(i.caption);
      i.item->CommandId = i.id;
      i.item->OnClick = NoteClick;
    }
    save.SetShortCut(TextToShortCut("Ctrl+S"));
    file.SetCaption("&File");
    form.MainMenu.Add(&file);
    file.Add(&open), file.Add(&save);
    form.PopupMenu.Add(&pick), form.PopupMenu.Add(&twin), form.PopupMenu.Add(&deep);
    deep.Add(&leaf);
    form.SetParent(nullptr);
    form.SetVisible(TRUE);
    SetForegroundWindow(form.Handle);
    SetActiveWindow(form.Handle);
    fwtest::PumpMessages();
  }
  void TearDown() override { SetKeys({}); }
  // The keys the thread sees held down, as GetKeyState reports them.
  static void SetKeys(std::vector<int> down) {
    BYTE keys[256] = {};
    for (int k : down) keys[k] = 0x80;
    SetKeyboardState(keys);
  }
  // Every queued message through the application's own loop.
  static void RunLoop() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) Application.ProcessMessages();
  }
};

TEST_F(FormMenus, CommandNumbersFindTheirItem) {
  struct Case {
    WPARAM wParam;
    const char* clicked;  // null: nothing
  };
  const Case cases[] = {
      {MAKEWPARAM(12, 0), "Save"},
      {MAKEWPARAM(12, 1), "Save"},  // an accelerator fires the item as a click does
      {MAKEWPARAM(14, 0), "Leaf"},  // only in the popup menu
      {MAKEWPARAM(11, 0), "Open"},  // the bar's before the popup's
      {MAKEWPARAM(0, 0), nullptr},  // the number of every item that has none
      {MAKEWPARAM(0, 1), nullptr},
      {MAKEWPARAM(13, 0), nullptr},  // a drop-down entry sends no command
      {MAKEWPARAM(99, 0), nullptr},
      {MAKEWPARAM(12, 2), nullptr},  // neither a menu nor an accelerator
  };
  for (const Case& c : cases) {
    Clicks().clear();
    SendMessageA(form.Handle, WM_COMMAND, c.wParam, 0);
    EXPECT_EQ(Clicks(),
              c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{})
        << LOWORD(c.wParam) << "/" << HIWORD(c.wParam);
  }
}

// Ends or drives the menu loop from inside it, where thread timers run.
struct Driver {
  static inline HWND owner = nullptr;
  static inline std::vector<WPARAM> keys;
  static inline RECT shown = {};
  static inline int popups = 0;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND menu = FindWindowA("#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    KillTimer(nullptr, id);
    ++popups;
    GetWindowRect(menu, &shown);
    if (keys.empty()) EndMenu();
    for (WPARAM k : keys) PostMessageA(owner, WM_KEYDOWN, k, 0);
  }
  static void Arm(HWND w, std::vector<WPARAM> k) {
    owner = w;
    keys = std::move(k);
    shown = {};
    SetTimer(nullptr, 0, 30, Tick);
  }
};

TEST_F(FormMenus, APopupChoiceFiresThePopupItemItself) {
  struct Case {
    std::vector<WPARAM> keys;
    const char* clicked;
  };
  const Case cases[] = {
      {{VK_DOWN, VK_RETURN}, "Pick"},           // no number of its own
      {{VK_DOWN, VK_DOWN, VK_RETURN}, "Twin"},  // not Open, which has the same number
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, "Leaf"},
      {{VK_ESCAPE}, nullptr},
  };
  for (const Case& c : cases) {
    Clicks().clear();
    Driver::Arm(form.Handle, c.keys);
    form.PopupMenu.Popup(100, 100);
    EndMenu();               // the Escape case may leave a level open
    fwtest::PumpMessages();  // the choice is posted
    EXPECT_EQ(Clicks(),
              c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{})
        << c.keys.size();
  }
}

// The bar's drop-down opened from the keyboard (Alt+F), then an entry chosen.
TEST_F(FormMenus, ABarChoiceFiresItsItem) {
  struct Case {
    std::vector<WPARAM> keys;
    const char* clicked;
  };
  const Case cases[] = {
      {{VK_RETURN}, "Open"},  // not Twin, which has the same number
      {{VK_DOWN, VK_RETURN}, "Save"},
      {{VK_ESCAPE, VK_ESCAPE}, nullptr},
  };
  for (const Case& c : cases) {
    Clicks().clear();
    Driver::Arm(form.Handle, c.keys);
    SendMessageA(form.Handle, WM_SYSCOMMAND, SC_KEYMENU, 'f');  // returns when the menu closes
    EndMenu();
    fwtest::PumpMessages();
    EXPECT_EQ(Clicks(),
              c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{})
        << c.keys.size();
  }
}

TEST_F(FormMenus, ChoicesAreBelievedOnlyForTheFormsOwnEntries) {
  TPopupMenu stranger;
  TMenuItem other;
  other.OnClick = NoteClick;
  stranger.Add(&other);
  SendMessageA(form.Handle, WM_MENUCOMMAND, 0, reinterpret_cast<LPARAM>(stranger.Handle));
  SendMessageA(form.Handle, WM_MENUCOMMAND, 7, reinterpret_cast<LPARAM>(form.PopupMenu.Handle));
  SendMessageA(form.Handle, WM_MENUCOMMAND, 0, 0);
  EXPECT_TRUE(Clicks().empty());
  SendMessageA(form.Handle, WM_MENUCOMMAND, 1, reinterpret_cast<LPARAM>(file.SubMenu));
  EXPECT_EQ(Clicks(), std::vector<std::string>{"Save"});
}

TEST_F(FormMenus, ShortCutsGoThroughTheLoopWhileTheFormIsActive) {
  auto press = [&](std::vector<int> held, UINT message, WPARAM key, LPARAM l = 0) {
    Clicks().clear();
    SetKeys(held);
    PostMessageA(form.Handle, message, key, l);
    RunLoop();
    return Clicks();
  };
  const std::vector<std::string> saved = {"Save"}, none;
  EXPECT_EQ(press({VK_CONTROL}, WM_KEYDOWN, 'S'), saved);
  EXPECT_EQ(press({}, WM_KEYDOWN, 'S'), none);
  EXPECT_EQ(press({VK_CONTROL, VK_SHIFT}, WM_KEYDOWN, 'S'), none);
  save.SetShortCut(TextToShortCut("Alt+F2"));  // takes effect at once
  EXPECT_EQ(press({VK_CONTROL}, WM_KEYDOWN, 'S'), none);
  EXPECT_EQ(press({}, WM_SYSKEYDOWN, VK_F2, 1 << 29), saved);  // Alt held: the context bit
  save.SetEnabled(FALSE);
  EXPECT_EQ(press({VK_MENU}, WM_SYSKEYDOWN, VK_F2, 1 << 29), none);
  save.SetEnabled(TRUE);
  file.SetEnabled(FALSE);  // nor through a disabled drop-down
  EXPECT_EQ(press({VK_MENU}, WM_SYSKEYDOWN, VK_F2, 1 << 29), none);
  file.SetEnabled(TRUE);
  leaf.SetShortCut(TextToShortCut("Del"));  // the popup menu's items answer too
  EXPECT_EQ(press({}, WM_KEYDOWN, VK_DELETE), std::vector<std::string>{"Leaf"});

  // Another window active: the keys are its own.
  HWND other = fwtest::MakeWindow();
  ShowWindow(other, SW_SHOW);
  SetActiveWindow(other);
  EXPECT_EQ(press({}, WM_KEYDOWN, VK_DELETE), none);
  DestroyWindow(other);
}

TEST_F(FormMenus, MenuKeyAndShiftF10OpenThePopupAtTheFocus) {
  TControl button("BUTTON", "BUTTON", "B", 40, 30, 80, 30, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                  nullptr);
  button.SetParent(&form);
  struct Case {
    bool onButton;
    std::vector<int> held;
    UINT message;
    WPARAM key;
  };
  const Case cases[] = {
      {true, {}, WM_KEYUP, VK_APPS},
      {true, {VK_SHIFT}, WM_SYSKEYDOWN, VK_F10},
      {false, {}, WM_KEYUP, VK_APPS},
  };
  for (const Case& c : cases) {
    HWND focus = c.onButton ? button.Handle : form.Handle;
    SetFocus(focus);
    RECT r;
    if (c.onButton) {
      GetWindowRect(focus, &r);
    } else {
      GetClientRect(focus, &r);
      MapWindowPoints(focus, nullptr, reinterpret_cast<POINT*>(&r), 2);
    }
    Clicks().clear();
    Driver::popups = 0;
    Driver::Arm(form.Handle, {VK_DOWN, VK_RETURN});
    SetKeys(c.held);
    PostMessageA(focus, c.message, c.key, 0);
    RunLoop();
    SetKeys({});
    fwtest::PumpMessages();
    EXPECT_EQ(Driver::popups, 1) << c.key;
    EXPECT_EQ(Driver::shown.left, (r.left + r.right) / 2) << c.key;
    EXPECT_EQ(Driver::shown.top, (r.top + r.bottom) / 2) << c.key;
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Pick"}) << c.key;
  }
}

// ShowModal's loop translates shortcuts too.
TForm* g_modal = nullptr;
void CALLBACK PressCtrlD(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  FormMenus::SetKeys({VK_CONTROL});
  SetActiveWindow(g_modal->Handle);
  PostMessageA(g_modal->Handle, WM_KEYDOWN, 'D', 0);
}
void CALLBACK EndModal(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  g_modal->SetVisible(FALSE);
}

TEST(ModalShortCut, WorksWhileAFormIsShownModally) {
  TForm dialog;
  TMenuItem file, done;
  done.OnClick = [](TMenuItem* item) {
    NoteClick(item);
    g_modal->SetModalResult(7);
    SendMessageA(g_modal->Handle, WM_CLOSE, 0, 0);
  };
  done.SetCaption("Done");
  done.SetShortCut(TextToShortCut("Ctrl+D"));
  dialog.MainMenu.Add(&file);
  file.Add(&done);
  dialog.SetParent(nullptr);
  g_modal = &dialog;
  Clicks().clear();
  SetTimer(nullptr, 0, 50, PressCtrlD);
  // A safety net: the modal loop never outlives the test.
  UINT_PTR guard = SetTimer(nullptr, 0, 5000, EndModal);
  EXPECT_EQ(dialog.ShowModal(), 7);
  KillTimer(nullptr, guard);
  FormMenus::SetKeys({});
  EXPECT_EQ(Clicks(), std::vector<std::string>{"Done"});
}

// A real right click, through the system's input: on the form itself (its
// press shows the menu; the release, here after the menu has closed, must
// not show it again) and on a child control (which forwards WM_CONTEXTMENU
// on the release), the menu opens once.
TEST_F(FormMenus, ARightClickOpensThePopupOnce) {
  TControl button("BUTTON", "BUTTON", "B", 150, 30, 80, 30, WS_CHILD | WS_VISIBLE, 0, nullptr);
  button.SetParent(&form);
  fwtest::PumpMessages();
  auto mouse = [](DWORD flags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
  };
  auto runFor = [](int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
      RunLoop();
      Sleep(20);
    }
  };
  for (HWND target : {form.Handle, button.Handle}) {
    POINT at = {10, 10};
    ClientToScreen(target, &at);
    SetCursorPos(at.x, at.y);
    fwtest::PumpMessages();
    Driver::popups = 0;
    Driver::Arm(form.Handle, {});
    mouse(MOUSEEVENTF_RIGHTDOWN);
    runFor(200);
    Driver::Arm(form.Handle, {});  // ends a second menu, were one to open
    mouse(MOUSEEVENTF_RIGHTUP);
    runFor(300);
    EXPECT_EQ(Driver::popups, 1) << (target == form.Handle ? "form" : "button");
  }
}

}  // namespace
