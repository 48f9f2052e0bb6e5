// The framework's top-level window: a control with an icon, a cursor, a font,
// a canvas, a popup menu, a menu bar, modal showing and event slots. All forms
// share the window class "TForm", whose messages become slot calls.
#pragma once

#include <windows.h>

#include <string>

#include "collections/string_list.h"
#include "controls/control.h"
#include "graphics/canvas.h"
#include "graphics/cursor.h"
#include "graphics/font.h"
#include "graphics/icon.h"
#include "menus/menu.h"

// Border kinds, each with the styles its setter applies.
enum TBorderStyle : int {
  BorderNone = 0,
  BorderCaption = 1,
  BorderDialog = 2,
  BorderSizeable = 3,
  BorderSizeToolWindow = 4,
  BorderToolWindow = 5,
};

// What closing does; OnClose may change it. Unknown values act as CloseDefault.
enum TCloseAction : int {
  CloseNone = 0,
  CloseDefault = 1,  // hide the form and destroy its window
  CloseMinimize = 2,
  CloseHide = 3,  // hide, keep the window
};

// Mouse buttons as the mouse slots report them.
enum TMouseButton : int { ButtonLeft = 0, ButtonRight = 1, ButtonMiddle = 2 };

// One message on its way through a form's dispatcher; Result is the answer.
struct MessageRecord {
  HWND Window;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

struct TForm;
struct TIniFile;
struct TRegistryIniFile;
using TFormEvent = void (*)(TForm* Sender);
using TPaintEvent = void (*)(TForm* Sender, HDC DC);
using TCloseEvent = void (*)(TForm* Sender, int& Action);
using TCloseQueryEvent = void (*)(TForm* Sender, BOOL& CanClose);
using TTimerEvent = void (*)(TForm* Sender, WPARAM TimerId, LPARAM TimerProc);
using TScrollEvent = void (*)(TForm* Sender, int Request, int& Position);
using TMouseButtonEvent = void (*)(TForm* Sender, int Button, int X, int Y, int Keys);
using TMouseMoveEvent = void (*)(TForm* Sender, int X, int Y, int Keys);
using TMouseWheelEvent = void (*)(TForm* Sender, int Direction, int X, int Y, int Keys);
using TKeyPressEvent = void (*)(TForm* Sender, char Key);
using TKeyEvent = void (*)(TForm* Sender, WORD Key, DWORD KeyCode);
// Files is the dropped paths in UTF-8, Point where they fell in client pixels.
using TDropFilesEvent = void (*)(TForm* Sender, const TStringList& Files, POINT Point);
using TDpiChangedEvent = void (*)(TForm* Sender, int OldDpi, int NewDpi);

struct TForm : TControl {
  int WindowState = SW_HIDE;
  TIcon Icon;
  TCursor Cursor;
  TFont Font;
  BOOL Center = FALSE;
  int BorderStyle = BorderSizeable;
  std::string Caption;
  BOOL Modal = FALSE;
  BOOL AlphaBlend = FALSE;
  int AlphaBlendValue = 254;
  INT_PTR UserValue = 0;  // pointer-sized: a program may keep an address in it
  TControl* ActiveControl = nullptr;
  TCanvas Canvas;
  TPopupMenu PopupMenu;
  TMainMenu MainMenu;
  int ModalResult = 0;
  TFormEvent Reserved1 = nullptr;
  TFormEvent OnCreate = nullptr;
  TPaintEvent OnPaint = nullptr;
  TCloseEvent OnClose = nullptr;
  TFormEvent Reserved2 = nullptr;
  TFormEvent OnActivate = nullptr;
  TFormEvent OnDeactivate = nullptr;
  TFormEvent OnResize = nullptr;
  TFormEvent OnShow = nullptr;
  TFormEvent OnHide = nullptr;
  TTimerEvent OnTimer = nullptr;
  TScrollEvent OnScroll = nullptr;
  TMouseButtonEvent OnMouseDown = nullptr;
  TMouseButtonEvent OnMouseUp = nullptr;
  TMouseMoveEvent OnMouseMove = nullptr;
  TMouseWheelEvent OnMouseWheel = nullptr;
  TKeyPressEvent OnKeyPress = nullptr;
  TKeyEvent OnKeyDown = nullptr;
  TKeyEvent OnKeyUp = nullptr;
  // The child that had the focus when the form was last deactivated; it gets
  // the focus back when the form is activated again.
  HWND LastFocus = nullptr;
  // Asked before OnClose by every way of closing (the close box and the
  // system menu, Alt+F4, Close, a modal result, the end of the session):
  // CanClose = FALSE keeps the form open ("save the changes?" lives here).
  TCloseQueryEvent OnCloseQuery = nullptr;
  // Files dropped on the form (by the shell, a drag from another program,
  // or on its button in the task bar where the system does that).
  TDropFilesEvent OnDropFiles = nullptr;
  // RestorePlacement found the form maximized while it was hidden: the next
  // SetVisible shows it maximized.
  BOOL PlacedMaximized = FALSE;
  // The window was moved to a display of another DPI and has been laid out
  // there (its fonts rebuilt, its children placed at their units): for what
  // the program keeps in pixels of its own, such as image lists.
  TDpiChangedEvent OnDpiChanged = nullptr;

  TForm();
  ~TForm();
  // A copy would share the window, the native menus and the slots' target.
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  std::string GetClassName() { return "TForm"; }
  TControl* GetParent() { return Parent; }
  void SetParent(TControl* value);
  // Showing a form closed with the default action gives it a new window.
  void SetVisible(BOOL value);
  HWND GetHandle() { return Handle; }
  void SetHandle(HWND) {}
  TIcon& GetIcon() { return Icon; }
  void SetIcon(const TIcon& value);
  TCursor& GetCursor() { return Cursor; }
  void SetCursor(const TCursor& value);
  std::string GetCaption();
  void SetCaption(const std::string& value);
  INT_PTR GetUserValue() { return UserValue; }
  void SetUserValue(INT_PTR value) { UserValue = value; }
  TControl* GetActiveControl() { return ActiveControl; }
  void SetActiveControl(TControl* value);
  BOOL GetCenter() { return Center; }
  void SetCenter(BOOL value);
  int GetBorderStyle() { return BorderStyle; }
  void SetBorderStyle(int value);
  int GetWindowState() { return WindowState; }
  void SetWindowState(int value);
  BOOL GetAlphaBlend() { return AlphaBlend; }
  void SetAlphaBlend(BOOL value);
  int GetAlphaBlendValue() { return AlphaBlendValue; }
  void SetAlphaBlendValue(int value);
  // WS_EX_ACCEPTFILES in ExStyle: the form takes dropped files.
  BOOL GetAcceptFiles() { return (GetExStyle() & WS_EX_ACCEPTFILES) != 0; }
  void SetAcceptFiles(BOOL value);
  // The window's place under the section's keys Left, Top, Width, Height
  // (the normal place, also while maximized or minimized, in screen pixels)
  // and Maximized. Restore answers false, changing nothing, when the section
  // holds no place; a place off every monitor goes to the middle of the
  // primary one, and one that does not fit its monitor's work area is moved
  // and shrunk into it. A hidden form restored maximized shows maximized.
  bool SavePlacement(TIniFile& ini, const std::string& section);
  bool SavePlacement(TRegistryIniFile& ini, const std::string& section);
  bool RestorePlacement(const TIniFile& ini, const std::string& section);
  bool RestorePlacement(const TRegistryIniFile& ini, const std::string& section);
  int GetModalResult() { return ModalResult; }
  // A result other than mrNone ends a modal form, as EndModal does; outside
  // ShowModal it only stores the result. (Writing the field ends nothing.)
  void SetModalResult(int value);
  // A form from NewForm() is freed together with its window when this is
  // set (closing it with the default action, destroying the window or its
  // owner); the window carries the "TForm" property meanwhile. Other forms
  // keep FALSE: they are the program's to destroy.
  BOOL GetFreeOnDestroy();
  void SetFreeOnDestroy(BOOL value);

  TForm* Self() { return this; }
  TControl* AsControl() { return TControl::Self(); }
  // What the close box does: OnCloseQuery, then OnClose with the close
  // action; callable from any slot (nothing happens while the form is
  // already closing, or without a window).
  void Close();
  int ShowModal();
  // Ends modal showing with this result, as a button with it would: the form
  // closes once the calling slot has returned. Outside ShowModal it only
  // stores the result.
  void EndModal(int result);
  void UpdateSystemMenu();
  void CancelModes(TControl* control);
  void DisableOtherWindows();
  void EnableOtherWindows();

  void Dispatch(MessageRecord& message);
  LRESULT DefaultHandler(MessageRecord& message);
};

// Registers the form window class under the given name; the forms module
// registers "TForm" at start-up.
void RegisterFormClass(const char* className);
LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// True while the record is a form that has not been destroyed.
bool IsLivingForm(const TControl* control);

// A form on the heap that the framework handed out: the only kind that may be
// destroyed together with its window (SetFreeOnDestroy).
TForm* NewForm();
