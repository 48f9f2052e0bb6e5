// Browse: a small file browser. The folders are a tree filled as each is
// first opened; the chosen folder's folders and files are a report list with
// name, size and date columns, sorted by a click on a column's header; a
// status bar counts them. Every slot reaches the tool through its sender's
// Data: the program keeps no globals.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/common.h"
#include "controls/list_view.h"
#include "controls/tree_view.h"
#include "forms/form.h"
#include "graphics/image_list.h"

enum : int { ImageFolder = 0, ImageFile = 1 };
enum : int { ColumnName = 0, ColumnSize = 1, ColumnDate = 2 };

// One row of the list: what the folder's listing said of it.
struct Entry {
  std::string Name;
  bool Folder = false;
  uint64_t Size = 0;
  uint64_t Modified = 0;  // FILETIME as one number: later is larger
};

struct Browse {
  TForm Form;
  TTreeView Folders;
  TListView Files;
  TStatusBar Status;
  TImageList Images;
  std::string RootPath;        // the folder at the top of the tree
  std::vector<Entry> Entries;  // the rows shown; each row's Data is its Entry
  std::string Message;         // the last folder that could not be read

  Browse();
  ~Browse() = default;
  Browse(const Browse&) = delete;
  Browse& operator=(const Browse&) = delete;

  // Creates the window with the root folder at the top; the caller shows it.
  void Create(const std::string& root);
  // The folder of a node: the root's path and the texts below it.
  std::string PathOf(TTreeNode* node);
  // Adds a node's sub-folders under it (once: a filled node keeps them).
  void Fill(TTreeNode* node);
  // The folder's folders and files into the list, sorted as the list is.
  void Show(TTreeNode* node);
  // A folder row of the list opens that folder in the tree.
  void Open(int row);
  void UpdateStatus();
};

// Lists a folder: sub-folders first, each part sorted by name, without "." and
// "..". False when it cannot be read.
bool ReadFolder(const std::string& path, std::vector<Entry>& entries);
std::string SizeText(uint64_t bytes);  // "1,234 KB"-style, as a file browser shows
std::string DateText(uint64_t modified);

int RunBrowse(const std::string& root);
