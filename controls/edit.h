// Text boxes: TEdit (one line) and TMemo (several lines, scroll bars), each a
// window class of its own that behaves as the system's EDIT. The text lives
// in the native control while there is one, and the getters read it from
// there; when the window goes, the text, the selection, the modified flag
// and a memo's first visible line stay in the record for the next window.
#pragma once

#include <windows.h>

#include <string>

#include "collections/string_list.h"
#include "controls/control.h"
#include "controls/control_class.h"

enum TScrollStyle : int {
  ScrollNone = 0,
  ScrollHorizontal = 1,
  ScrollVertical = 2,
  ScrollBoth = 3,
};

struct TEdit : TControl {
  int MaxLength = 0;  // 0: as much as the system allows
  BOOL ReadOnly = FALSE;
  char PasswordChar = 0;  // shown instead of each character; 0: the text itself
  // Kept while the edit has no window (the native control's otherwise); the
  // selection in bytes, as the getters count it.
  int SelStart = 0;
  int SelLength = 0;
  BOOL Modified = FALSE;
  int TopLine = 0;                           // a memo's first visible line
  TSlots<TEdit>::Notify OnChange = nullptr;  // the text changed (by the user or the program)
  TSlots<TEdit>::Notify OnEnter = nullptr;
  TSlots<TEdit>::Notify OnExit = nullptr;
  TSlots<TEdit>::Key OnKeyDown = nullptr;
  TSlots<TEdit>::Key OnKeyUp = nullptr;
  TSlots<TEdit>::KeyPress OnKeyPress = nullptr;

  explicit TEdit(TControl* parent = nullptr, const std::string& text = "", int left = 0,
                 int top = 0, int width = 120, int height = 22);
  ~TEdit();
  TEdit(const TEdit&) = delete;
  TEdit& operator=(const TEdit&) = delete;

  int GetMaxLength() { return MaxLength; }
  void SetMaxLength(int value);
  BOOL GetReadOnly() { return ReadOnly; }
  void SetReadOnly(BOOL value);
  char GetPasswordChar() { return PasswordChar; }
  void SetPasswordChar(char value);
  // With a window the text is the control's alone (no copy in Text, which
  // holds it only while there is no window). Without a window SetText also
  // clears the selection and the modified flag, as the native control does.
  std::string GetText();
  void SetText(const std::string& value);
  // Selection offsets count bytes of the text as GetText gives it (UTF-8
  // under the framework's manifest), so they index that std::string; an
  // offset inside a character moves to that character's start.
  int GetSelStart();
  void SetSelStart(int value);
  int GetSelLength();
  void SetSelLength(int value);
  std::string GetSelText();
  void SetSelText(const std::string& value);  // replaces the selection
  void SelectAll();
  // The system's own clipboard commands of the box: the selection as text.
  void CopyToClipboard();
  void CutToClipboard();  // nothing in a read-only box
  void PasteFromClipboard();
  BOOL GetModified();
  void SetModified(BOOL value);

  // For TMemo: the same record with the multi-line class and style.
  TEdit(TControlClass& cls, const char* className, DWORD style, TControl* parent,
        const std::string& text, int left, int top, int width, int height);
};

// Lines are separated by CR LF in the control; Lines reads them out as a
// copy and SetLines writes a whole list back.
struct TMemo : TEdit {
  int ScrollBars = ScrollVertical;
  BOOL WantTabs = FALSE;  // Tab types a tab instead of moving the focus

  explicit TMemo(TControl* parent = nullptr, const std::string& text = "", int left = 0,
                 int top = 0, int width = 200, int height = 120);
  TMemo(const TMemo&) = delete;
  TMemo& operator=(const TMemo&) = delete;

  TStringList GetLines();
  void SetLines(const TStringList& value);
  int GetScrollBars() { return ScrollBars; }
  void SetScrollBars(int value);
  BOOL GetWantTabs() { return WantTabs; }
  void SetWantTabs(BOOL value) { WantTabs = value; }
  int GetLineCount();
};
