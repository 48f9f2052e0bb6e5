// Settings: a dialog with tabbed pages whose OK, Cancel and Apply buttons
// stay in the bottom-right corner, whose fields stretch with it, and which
// cannot be made smaller than its content.
#pragma once

#include <windows.h>

#include <string>

#include "controls/button.h"
#include "controls/date_time_picker.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/page_control.h"
#include "controls/scroll_box.h"
#include "controls/common.h"
#include "forms/form.h"

// What the dialog edits.
struct Preferences {
  std::string Name = "Notes";
  bool StartMinimised = false;
  int TabWidth = 4;
  std::string Font = "Courier";
  TDateTime Reminder;
};

struct Settings {
  Preferences Values;  // as last applied
  TForm Form;
  TPageControl Pages;
  TTabSheet General, Editor, Reminders;
  // General
  TLabel NameLabel, About;
  TEdit Name;
  TCheckBox Minimised;
  // Editor
  TLabel TabLabel, FontLabel;
  TEdit TabWidth;
  TUpDown TabSpin;
  TListBox Fonts;
  // Reminders
  TLabel ReminderLabel;
  TDateTimePicker Reminder;
  TScrollBox Days;
  TCheckBox Day[14];
  TButton Ok, Cancel, Apply;

  Settings();
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Makes the window, with the fields showing Values; the caller shows it.
  void Create();
  // Takes the fields into Values; Apply is disabled until the next change.
  void ApplyChanges();
  void Changed();
};

int RunSettings();
