// The most recently used files of a tool, newest first, shown as numbered
// entries with mnemonics ("&1 C:\notes\todo.txt") in the drop-down of a menu
// item, kept in the tool's settings.
#pragma once

#include <string>
#include <vector>

#include "collections/string_list.h"
#include "menus/menu_item.h"

struct TIniFile;
struct TRegistryIniFile;
struct TRecentFiles;
using TRecentFileEvent = void (*)(TRecentFiles* Sender, const std::string& FileName);

struct TRecentFiles {
  int MaxCount = 8;
  TStringList Files;  // newest first, UTF-8 paths
  // The entries go into this item's drop-down; it is disabled while there
  // are none. Not owned.
  TMenuItem* Menu = nullptr;
  // The entries' command identifiers: FirstCommandId, FirstCommandId + 1, ...
  // (set it before the first file is added).
  int FirstCommandId = 0xE110;
  TRecentFileEvent OnClick = nullptr;  // an entry was chosen
  void* Data = nullptr;  // the program's context for OnClick; the framework never touches it
  // The entries, owned; those past Files.Count are out of the menu, kept so
  // that an entry is never freed while its own click runs.
  std::vector<TMenuItem*> Entries;

  TRecentFiles() = default;
  ~TRecentFiles();
  TRecentFiles(const TRecentFiles&) = delete;
  TRecentFiles& operator=(const TRecentFiles&) = delete;

  int GetMaxCount() { return MaxCount; }
  void SetMaxCount(int value);  // at least 1; older files beyond it go
  TMenuItem* GetMenu() { return Menu; }
  void SetMenu(TMenuItem* value);

  // Puts the file first (once: paths compare without regard to case).
  void Add(const std::string& fileName);
  void Remove(const std::string& fileName);
  // Drops the files that no longer exist; how many went.
  int RemoveMissing();
  void Clear();

  // The files under the section's keys File1, File2, ... Load replaces the
  // list (up to MaxCount); Save writes the section anew.
  void Load(const TIniFile& ini, const std::string& section);
  void Load(const TRegistryIniFile& ini, const std::string& section);
  bool Save(TIniFile& ini, const std::string& section);
  bool Save(TRegistryIniFile& ini, const std::string& section);

  // What entry index shows: "&1 name" (a middle part of a long path left out
  // as "...", ampersands doubled).
  std::string Caption(int index) const;
  // Brings the entries in line with Files.
  void Update();

  TRecentFiles* Self() { return this; }
};
