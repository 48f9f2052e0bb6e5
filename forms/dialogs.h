// The system's common dialogs as records: open and save a file, choose a
// colour, choose a font. Set the fields, call Execute, read the result back.
// Execute shows the dialog modally to its owner (the thread's active window
// unless one is given) and answers whether the user confirmed; on Cancel the
// record keeps what it held. A WM_QUIT that arrives meanwhile closes the
// dialog unconfirmed and stays queued for the program's loop. A record freed
// by a slot while its dialog runs is not touched again: Execute answers FALSE. Texts, file names
// included, are in the process code page: UTF-8 under the framework's manifest.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "graphics/font.h"

// Open and save share their fields; only the dialog and the default options
// differ. Filter is pairs of description and patterns, all separated by '|':
// "Text files (*.txt)|*.txt|All files|*.*". FilterIndex counts from 1.
// Options are the OFN_ flags; the framework always adds OFN_EXPLORER.
struct TOpenDialog {
  std::string Title;               // the dialog's caption; empty: the system's
  std::string FileName;            // proposed before, chosen after (the first of several)
  std::vector<std::string> Files;  // every chosen file, full paths
  std::string Filter;
  int FilterIndex = 1;     // the filter shown first; after Execute, the one used
  std::string DefaultExt;  // added to a name typed without one (no dot: "txt")
  std::string InitialDir;  // where the dialog opens when FileName has no folder
  DWORD Options = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;

  std::string GetTitle() const { return Title; }
  void SetTitle(const std::string& Value) { Title = Value; }
  std::string GetFileName() const { return FileName; }
  void SetFileName(const std::string& Value) { FileName = Value; }
  const std::vector<std::string>& GetFiles() const { return Files; }
  std::string GetFilter() const { return Filter; }
  void SetFilter(const std::string& Value) { Filter = Value; }
  int GetFilterIndex() const { return FilterIndex; }
  void SetFilterIndex(int Value) { FilterIndex = Value; }
  std::string GetDefaultExt() const { return DefaultExt; }
  void SetDefaultExt(const std::string& Value) { DefaultExt = Value; }
  std::string GetInitialDir() const { return InitialDir; }
  void SetInitialDir(const std::string& Value) { InitialDir = Value; }
  DWORD GetOptions() const { return Options; }
  void SetOptions(DWORD Value) { Options = Value; }
  // OFN_ALLOWMULTISELECT, as a property of its own since users look for it.
  BOOL GetMultiSelect() const { return (Options & OFN_ALLOWMULTISELECT) != 0; }
  void SetMultiSelect(BOOL Value);

  TOpenDialog() = default;
  TOpenDialog(const TOpenDialog&) = default;
  TOpenDialog& operator=(const TOpenDialog&) = default;
  ~TOpenDialog();

  BOOL Execute(HWND Owner = nullptr);
  TOpenDialog* Self() { return this; }
};

// A save dialog asks before it replaces a file (OFN_OVERWRITEPROMPT) and
// lets the user name one that does not exist yet.
struct TSaveDialog : TOpenDialog {
  TSaveDialog() {
    Options = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  }

  BOOL GetOverwritePrompt() const { return (Options & OFN_OVERWRITEPROMPT) != 0; }
  void SetOverwritePrompt(BOOL Value);

  BOOL Execute(HWND Owner = nullptr);
  TSaveDialog* Self() { return this; }
};

// Color is a COLORREF; a system colour (bit 31 set) is offered as its
// current value. CustomColors are the dialog's sixteen custom boxes, kept
// from one Execute to the next. Options are the CC_ flags; CC_RGBINIT is
// always added.
struct TColorDialog {
  COLORREF Color = 0;
  COLORREF CustomColors[16] = {};
  DWORD Options = 0;

  COLORREF GetColor() const { return Color; }
  void SetColor(COLORREF Value) { Color = Value; }
  DWORD GetOptions() const { return Options; }
  void SetOptions(DWORD Value) { Options = Value; }

  TColorDialog() = default;
  TColorDialog(const TColorDialog&) = default;
  TColorDialog& operator=(const TColorDialog&) = default;
  ~TColorDialog();

  BOOL Execute(HWND Owner = nullptr);
  TColorDialog* Self() { return this; }
};

// The dialog starts from Font and, when confirmed, gives Font the chosen
// face, size, style, effects and colour (one rebuild, one OnChange). Options
// are the CF_ flags; CF_INITTOLOGFONTSTRUCT is always added.
struct TFontDialog {
  TFont Font;
  DWORD Options = CF_SCREENFONTS | CF_EFFECTS;

  DWORD GetOptions() const { return Options; }
  void SetOptions(DWORD Value) { Options = Value; }

  TFontDialog() = default;
  TFontDialog(const TFontDialog&) = default;
  TFontDialog& operator=(const TFontDialog&) = default;
  ~TFontDialog();

  BOOL Execute(HWND Owner = nullptr);
  TFontDialog* Self() { return this; }
};

// A small modal box of the framework's own records: the caption, a label with
// the prompt, an edit holding value, OK (Enter) and Cancel (Escape), owned by
// the active form. OK gives value the edit's text and answers TRUE; Cancel or
// the close box leave value as it was and answer FALSE. Texts are UTF-8.
BOOL InputQuery(const std::string& Caption, const std::string& Prompt, std::string& Value);
