// The process-wide application object: main window, help calls and the
// message loops.
#pragma once

#include <windows.h>

#include <string>

struct TForm;

struct TApplication {
  char* HelpFile;  // owned, NUL-terminated; null until set
  // 0 again once the framework window it names is destroyed.
  HWND MainWindow;
  // When set, closing this form (with any action but CloseNone or
  // CloseMinimize) ends Run; destroying the form clears it. Without one, Run
  // ends on a quit message only.
  TForm* MainForm;

  HWND GetMainWindow() { return MainWindow; }
  void SetMainWindow(HWND value) { MainWindow = value; }
  TForm* GetMainForm() { return MainForm; }
  // Also makes the form's window the MainWindow, now or when it is made.
  // (Defined with the forms, which know what a form is.)
  void SetMainForm(TForm* value);
  std::string GetHelpFile();
  void SetHelpFile(const std::string& value);

  void HelpCommand(UINT command, ULONG_PTR data);
  void HelpContext(UINT context);
  void HelpJump(const std::string& topic);

  std::string GetTitle();
  void SetTitle(const std::string& value);
  std::string ExeName();

  // The one place where every loop of the framework (Run, ProcessMessages and
  // the modal loop) translates a keyboard message before it is dispatched;
  // true means the message was handled and must not be dispatched. Keyboard
  // shortcuts are translated here too (by the menus), ahead of the dialog
  // manager (by the forms): each hands its step in at start-up.
  bool IsKeyMessageHandled(MSG& msg);
  // Handles at most one waiting message. A WM_QUIT posted to a window with
  // WS_EX_APPWINDOW ends the process at once with exit status -1 (255 as a
  // shell sees it): no destructor runs and nothing is saved. Any process on
  // the desktop can post one, so a program with such a window that must save
  // its work calls Run, or its own loop, rather than ProcessMessages. Any
  // other quit message is dropped.
  void ProcessMessages();
  void Run();
  [[noreturn]] void Terminate();

  // Work from other threads. The UI thread is the one that started the
  // process (static initialisation runs on it); every loop that runs there,
  // the framework's, a modal one, a menu's or a message box's, runs the calls.
  // Queue: fn(data) runs there soon, after the calls queued before it; returns
  // at once. Synchronize: the same, waiting until it has run (at once when
  // called on the UI thread itself). False, with nothing called, for a null
  // fn or once the process is ending; the data is never touched.
  bool Queue(void (*fn)(void* data), void* data);
  bool Synchronize(void (*fn)(void* data), void* data);

  TApplication* Self() { return this; }
};

// Zero-initialised with static lifetime: usable from any static initialiser.
extern TApplication Application;
