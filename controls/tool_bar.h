// A tool bar over the system's: TToolButton records (buttons, check and
// group buttons, separators, drop-downs with a popup menu) with images from a
// TImageList, captions, hints and OnClick; aligned at the top by default.
// A TAction holds one command for two places: the menu items and tool
// buttons linked to it run its OnExecute and share its Enabled.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "controls/control.h"
#include "controls/control_class.h"

struct TImageList;
struct TMenuItem;
struct TPopupMenu;
struct TToolBar;
struct TAction;

enum TToolButtonStyle : int {
  ButtonNormal = 0,
  ButtonCheck = 1,     // stays down until pressed again
  ButtonDropDown = 2,  // an arrow beside it shows DropdownMenu
  ButtonSeparator = 3,
};

struct TToolButton {
  TToolBar* ToolBar = nullptr;  // set while the bar lists the button
  int CommandId = 0;            // unique on its bar, given by it
  std::string Caption;
  std::string Hint;
  int ImageIndex = -1;  // in the bar's Images; -1 none
  int Style = ButtonNormal;
  // Check buttons side by side with Grouped form a group: one is down.
  BOOL Grouped = FALSE;
  BOOL Down = FALSE;
  BOOL Enabled = TRUE;
  TPopupMenu* DropdownMenu = nullptr;  // not owned
  TAction* Action = nullptr;           // not owned; see TAction
  void (*OnClick)(TToolButton* Sender) = nullptr;
  void* Data = nullptr;  // the program's own; never read here

  explicit TToolButton(TToolBar* toolBar = nullptr, const std::string& caption = "",
                       int imageIndex = -1, int style = ButtonNormal);
  ~TToolButton();
  TToolButton(const TToolButton&) = delete;
  TToolButton& operator=(const TToolButton&) = delete;

  void SetCaption(const std::string& value);
  void SetHint(const std::string& value) { Hint = value; }
  void SetImageIndex(int value);
  BOOL GetDown();
  void SetDown(BOOL value);
  BOOL GetEnabled() { return Enabled; }
  void SetEnabled(BOOL value);
  // What a press does: the action's OnExecute when linked, else OnClick.
  void Click();
};

struct TToolBar : TControl {
  std::vector<TToolButton*> Buttons;
  TImageList* Images = nullptr;  // not owned
  int NextCommandId = 1;

  explicit TToolBar(TControl* parent = nullptr);
  ~TToolBar();
  TToolBar(const TToolBar&) = delete;
  TToolBar& operator=(const TToolBar&) = delete;

  int GetButtonCount() { return static_cast<int>(Buttons.size()); }
  TToolButton* GetButton(int index);
  void SetImages(TImageList* value);
  void AddButton(TToolButton* button);
  void RemoveButton(TToolButton* button);
  // The bar's height follows its buttons.
  void AdjustHeight();
};

struct TAction {
  BOOL Enabled = TRUE;
  void (*OnExecute)(TAction* Sender) = nullptr;
  void* Data = nullptr;  // the program's own; never read here
  // Linked by address: a linked item or button outlives the action or is
  // unlinked first (a tool button unlinks itself when destroyed).
  std::vector<TMenuItem*> MenuItems;
  std::vector<TToolButton*> ToolButtons;

  TAction() = default;
  ~TAction();
  TAction(const TAction&) = delete;
  TAction& operator=(const TAction&) = delete;

  BOOL GetEnabled() { return Enabled; }
  // Enables or disables every linked item and button.
  void SetEnabled(BOOL value);
  void Execute();
  // The item's OnClick runs the action; the item takes its Enabled.
  void Link(TMenuItem* item);
  void Link(TToolButton* button);
  void Unlink(TMenuItem* item);
  void Unlink(TToolButton* button);
};
