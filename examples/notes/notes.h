// Notes: a text file in a memo, a button row in a panel, a status bar with
// the line count and a clock, a context menu and an About box ended by its
// OK or Cancel button. Written with the framework's records alone: every
// slot reaches the tool through its sender's Data.
#pragma once

#include <windows.h>

#include <string>

#include "controls/button.h"
#include "controls/common.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "controls/panel.h"
#include "forms/form.h"
#include "menus/menu_item.h"

enum : int {
  CmdSaveNotes = 100,
  CmdReloadNotes,
  CmdQuitNotes,
  CmdAbout = 200,
  CmdClear = 300,
  CmdStamp,
};

struct Notes {
  TForm Form;
  TPanel Buttons{nullptr, "", 0, 0, 0, 34};
  TButton SaveButton{nullptr, "&Save", 6, 5};
  TButton ReloadButton{nullptr, "&Reload", 86, 5};
  TButton AboutButton{nullptr, "&About", 166, 5};
  TMemo Memo;
  TStatusBar Status;
  TMenuItem FileMenu, SaveItem, ReloadItem, FileSeparator, QuitItem;
  TMenuItem HelpMenu, AboutItem;
  TMenuItem ClearItem, StampItem;  // the context menu
  std::string FileName;
  bool Modified = false;
  int LastAbout = 0;  // what the About box ended with

  Notes() = default;
  Notes(const Notes&) = delete;
  Notes& operator=(const Notes&) = delete;

  // Makes the window and loads the file; the caller shows it.
  void Create(const std::string& fileName);
  void Load();
  void Save();
  int About();  // shows the About box modally, returns its result
  void Tick();  // the clock in the status bar
  void Changed(bool modified);
};

int RunNotes(const std::string& fileName);
