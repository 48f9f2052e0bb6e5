// Notes: a text file in a memo, opened and saved through the common dialogs,
// with a button row, a menu bar with shortcuts, a context menu, a status bar
// with a clock and a modal About box. Every slot reaches the tool through its
// sender's Data: the program keeps no globals.
#pragma once

#include <windows.h>

#include <string>

#include "app/timer.h"
#include "controls/button.h"
#include "controls/common.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "controls/panel.h"
#include "forms/form.h"
#include "menus/menu_item.h"
#include "menus/recent_files.h"

enum : int {
  CmdNew = 100,
  CmdOpen,
  CmdSave,
  CmdSaveAs,
  CmdExit,
  CmdSelectAll = 200,
  CmdInsertTime,
  CmdAbout = 300,
};

// The status bar's panels.
enum : int { PanelFile = 0, PanelState = 1, PanelClock = 2 };

struct Notes {
  TForm Form;
  TPanel Buttons;
  TButton NewButton, OpenButton, SaveButton, AboutButton;
  TMemo Memo;
  TStatusBar Status;
  TTimer Clock;  // the status bar's clock
  TMenuItem FileMenu, NewItem, OpenItem, RecentItem, SaveItem, SaveAsItem, FileSeparator, ExitItem;
  TMenuItem EditMenu, SelectAllItem, InsertTimeItem;
  TMenuItem HelpMenu, AboutItem;
  TMenuItem PopupInsertTime, PopupSelectAll, PopupSeparator, PopupSave;
  TRecentFiles Recent;  // under File, Open recent

  // Where the window's place and the recent files are kept between runs;
  // empty: nowhere. RunNotes names a file in the user's application data.
  std::string SettingsFile;

  std::string FileName;     // empty: a new note, Save asks for a name
  std::string Message;      // the last failure, shown in the status bar
  bool ShowSeconds = true;  // the clock's format, chosen in the About box
  int AboutResult = 0;      // what the About box last returned

  Notes();
  ~Notes() = default;
  Notes(const Notes&) = delete;
  Notes& operator=(const Notes&) = delete;

  // Creates the window with its controls, menus and clock, in the place the
  // settings remember, with their recent files; the caller shows it.
  void Create();
  // Writes the window's place and the recent files to SettingsFile.
  bool SaveSettings();
  // Empties the memo for a new note (after asking about unsaved changes).
  void New();
  // false, with the memo and the file name unchanged, when the file cannot be
  // read. A file read goes first among the recent files.
  bool Load(const std::string& fileName);
  // Saves under FileName, asking for a name when there is none; false when
  // nothing was written (the note stays modified).
  bool Save();
  bool SaveAs(const std::string& fileName);
  void Open();  // through the open dialog
  bool SaveAsDialog();
  void ShowAbout();
  void InsertTime();
  // True when the text may go: unchanged, saved, or the user gives it up.
  bool ConfirmDiscard();
  bool Modified();
  std::string ClockText();
  void Changed();  // caption and status bar follow the memo
};

int RunNotes(const std::string& fileName);
