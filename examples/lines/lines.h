// Lines: a text file in a string list; its line count and first lines on the
// window, sorting and filtering from the menu, and saving the result.
#pragma once

#include <windows.h>

#include <string>

#include "collections/string_list.h"
#include "forms/form.h"
#include "menus/menu_item.h"

enum : int {
  CmdSaveLines = 100,
  CmdReload,
  CmdQuit,
  CmdSort = 200,
  CmdReverse,
  CmdDropBlank,
  CmdDropDuplicates,
  CmdSortIgnoringCase,
};

struct Lines {
  TForm Form;
  TStringList List;
  std::string FileName;
  std::string OutputName;   // where Save writes; FileName unless given
  bool Readable = false;    // whether FileName could be read at the last load
  bool SaveFailed = false;  // whether the last save could not write OutputName
  bool Modified = false;
  TMenuItem FileMenu, SaveItem, ReloadItem, FileSeparator, QuitItem;
  TMenuItem EditMenu, SortItem, SortIgnoringCaseItem, ReverseItem, DropBlankItem,
      DropDuplicatesItem;

  Lines();
  ~Lines();
  Lines(const Lines&) = delete;
  Lines& operator=(const Lines&) = delete;

  // Loads the file and creates the window; the caller shows it.
  void Create(const std::string& fileName, const std::string& outputName);
  void Load();
  void Save();
  void Sort();
  void SortIgnoringCase();
  void Reverse();
  void DropBlank();
  void DropDuplicates();
  void Changed(bool modified);  // caption and window follow the list
};

int RunLines(const std::string& fileName, const std::string& outputName);
