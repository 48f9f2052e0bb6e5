// A list of items in columns: TListView, a window class of its own that
// behaves as the system's list view (report, list and icon views).
//
// The record holds the columns and the items' texts, images and Data; the
// native control holds, per item, only its place and its state (selected,
// focused, checked) and asks the record for every text it draws. So nothing
// is kept twice while the window exists: the states are read from the control
// then, and kept in the items only while there is no window (before it is
// made, after it went, across RecreateHandle).
//
// With OwnerData the record holds no items at all: Count rows are asked of
// OnData when the control draws them, so a million rows cost nothing per row.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "controls/control.h"
#include "controls/control_class.h"

struct TImageList;
struct TPopupMenu;

enum TViewStyle : int {
  ViewIcon = 0,       // large icons
  ViewSmallIcon = 1,  // small icons
  ViewList = 2,       // a column of captions
  ViewReport = 3,     // rows with columns and a header
};

enum TColumnAlignment : int { ColumnLeft = 0, ColumnRight = 1, ColumnCenter = 2 };

// Widths that size a column to its content, or to its content and caption.
constexpr int ColumnAutoSize = -1;
constexpr int ColumnAutoSizeHeader = -2;

enum TSortKind : int {
  SortBytes = 0,   // byte by byte, the UTF-8 texts as they are
  SortNoCase = 1,  // by code points, case folded as Unicode folds it
};

// One row: its caption (the first column) and the texts of the other columns.
struct TListViewItem {
  std::string Caption;
  std::vector<std::string> SubItems;  // SubItems[0] shows in column 1
  int ImageIndex = -1;
  void* Data = nullptr;  // the program's own: the framework never reads it
  // The control's while the window exists; here only while it does not.
  BOOL Selected = FALSE;
  BOOL Focused = FALSE;
  BOOL Checked = FALSE;
  int Id = 0;  // the row's number in the control (its lParam), unique in the list
};

struct TListColumn {
  std::string Caption;
  int Width = 100;  // in 96-dpi units; the control's while the window exists
  int Alignment = ColumnLeft;
};

struct TListView;
struct TListViewSlots {
  using Notify = void (*)(TListView* Sender);
  using Item = void (*)(TListView* Sender, int Index);
  using Select = void (*)(TListView* Sender, int Index, BOOL Selected);  // Index -1: every row
  using Column = void (*)(TListView* Sender, int Column);
  // Accept = FALSE keeps the old caption; Text may be changed.
  using Edited = void (*)(TListView* Sender, int Index, std::string& Text, BOOL& Accept);
  // Fills Item (Caption, SubItems, ImageIndex) for row Index of OwnerData.
  using Data = void (*)(TListView* Sender, int Index, TListViewItem& Item);
  // < 0, 0, > 0 as a before, equal to, after b; for Sort, which has set
  // SortColumn and SortAscending to what it sorts by when it calls.
  using Compare = int (*)(TListView* Sender, const TListViewItem& A, const TListViewItem& B,
                          int Column);
};

struct TListView : TControl {
  std::vector<TListColumn> Columns;
  std::vector<TListViewItem*> Items;  // owned; empty with OwnerData
  std::vector<int> FreeIds;           // numbers of deleted rows, for new ones
  int NextId = 0;
  int ViewStyle = ViewReport;
  BOOL GridLines = FALSE;
  BOOL RowSelect = FALSE;  // the whole row shows selected
  BOOL CheckBoxes = FALSE;
  BOOL MultiSelect = FALSE;
  BOOL ReadOnly = TRUE;  // FALSE: captions can be edited (F2, a slow second click)
  BOOL HideSelection = TRUE;
  BOOL OwnerData = FALSE;
  BOOL AutoSort = FALSE;              // a header click sorts by its column, again the other way
  int VirtualCount = 0;               // the rows of OwnerData
  TImageList* SmallImages = nullptr;  // not owned
  TImageList* LargeImages = nullptr;  // not owned
  TPopupMenu* PopupMenu = nullptr;    // not owned; opened on a right click
  int SortColumn = -1;                // the column the arrow shows on; -1: none
  BOOL SortAscending = TRUE;
  int SortKind = SortNoCase;
  int UpdateCount = 0;
  // While there is no window: the ItemIndex of OwnerData rows.
  int SavedItemIndex = -1;
  // The row OnData filled last; a row's columns are drawn one by one.
  TListViewItem DataItem;
  int DataIndex = -1;
  BOOL Restoring = FALSE;  // the items go into a new window: no slots
  // The DPI the control's column widths are pixels of; a move to another
  // one sets them again, so that each column keeps its units.
  int ColumnDpi = 0;
  int NotifyDepth = 0;  // notifications running: freeing the record waits for the window

  TListViewSlots::Select OnSelect = nullptr;
  TListViewSlots::Item OnDblClick = nullptr;  // Index -1: below the rows
  TListViewSlots::Column OnColumnClick = nullptr;
  TListViewSlots::Item OnItemChecked = nullptr;
  TListViewSlots::Edited OnEdited = nullptr;
  TListViewSlots::Data OnData = nullptr;
  TListViewSlots::Compare OnCompare = nullptr;
  TSlots<TListView>::Notify OnEnter = nullptr;
  TSlots<TListView>::Notify OnExit = nullptr;
  TSlots<TListView>::Key OnKeyDown = nullptr;
  TSlots<TListView>::Key OnKeyUp = nullptr;
  TSlots<TListView>::KeyPress OnKeyPress = nullptr;

  explicit TListView(TControl* parent = nullptr, int left = 0, int top = 0, int width = 250,
                     int height = 150);
  ~TListView();
  TListView(const TListView&) = delete;
  TListView& operator=(const TListView&) = delete;

  // Columns. Column 0 holds the captions and is always left-aligned.
  int AddColumn(const std::string& caption, int width = 100, int alignment = ColumnLeft);
  // At 0 .. ColumnCount; the items' texts move with their columns.
  void InsertColumn(int index, const std::string& caption, int width = 100,
                    int alignment = ColumnLeft);
  void DeleteColumn(int index);
  int GetColumnCount() { return static_cast<int>(Columns.size()); }
  std::string GetColumnCaption(int index);
  void SetColumnCaption(int index, const std::string& value);
  int GetColumnWidth(int index);
  // ColumnAutoSize or ColumnAutoSizeHeader measure once, with a window.
  void SetColumnWidth(int index, int value);
  int GetColumnAlignment(int index);
  void SetColumnAlignment(int index, int value);

  // Items (none with OwnerData). Out-of-range indexes do nothing.
  int Add(const std::string& caption, const std::vector<std::string>& subItems = {});
  void Insert(int index, const std::string& caption, const std::vector<std::string>& subItems = {});
  void Delete(int index);
  void Clear();
  int GetCount();
  // With OwnerData: the number of rows.
  void SetCount(int value);
  std::string GetCaption(int index);
  void SetCaption(int index, const std::string& value);
  std::string GetSubItem(int index, int subItem);  // subItem 0 is column 1
  void SetSubItem(int index, int subItem, const std::string& value);
  int GetImageIndex(int index);
  void SetImageIndex(int index, int value);
  void* GetItemData(int index);
  void SetItemData(int index, void* value);
  BOOL GetChecked(int index);
  void SetChecked(int index, BOOL value);
  BOOL GetSelected(int index);
  void SetSelected(int index, BOOL value);
  BOOL GetFocused(int index);
  void SetFocused(int index, BOOL value);
  // The focused row when it is selected, else the first selected; -1.
  int GetItemIndex();
  // Selects only that row and focuses it; -1 clears the selection.
  void SetItemIndex(int value);
  int GetSelCount();
  std::vector<int> GetSelectedItems();
  // The first row from start (wrapping) whose caption is text, or begins with
  // it when partial, without regard to case; -1.
  int FindCaption(int start, const std::string& text, BOOL partial = FALSE);
  int ItemAtPos(int x, int y);  // in units of the client area; -1
  RECT ItemRect(int index);     // the row's, in units of the client area; empty when not shown
  int GetTopIndex();
  void ScrollIntoView(int index);
  void EditCaption(int index);  // starts editing the caption, unless ReadOnly
  // Holds redrawing until the last EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  // Sorts the items by a column's texts (0: the captions) and shows the arrow.
  void SortByColumn(int column, BOOL ascending = TRUE, int kind = SortNoCase);
  // Sorts by OnCompare (by column) when set, else as SortByColumn.
  void Sort(int column, BOOL ascending = TRUE);

  int GetViewStyle();
  void SetViewStyle(int value);
  BOOL GetGridLines();
  void SetGridLines(BOOL value);
  BOOL GetRowSelect();
  void SetRowSelect(BOOL value);
  BOOL GetCheckBoxes();
  void SetCheckBoxes(BOOL value);
  BOOL GetMultiSelect();
  void SetMultiSelect(BOOL value);
  BOOL GetReadOnly() { return ReadOnly; }
  void SetReadOnly(BOOL value);
  BOOL GetHideSelection() { return HideSelection; }
  void SetHideSelection(BOOL value);
  // The control is made again: rows go, OwnerData rows come from Count.
  BOOL GetOwnerData() { return OwnerData; }
  void SetOwnerData(BOOL value);
  TImageList* GetSmallImages() { return SmallImages; }
  void SetSmallImages(TImageList* value);
  TImageList* GetLargeImages() { return LargeImages; }
  void SetLargeImages(TImageList* value);
  TPopupMenu* GetPopupMenu() { return PopupMenu; }
  void SetPopupMenu(TPopupMenu* value) { PopupMenu = value; }
  // The row OnData gave for Index (OwnerData), or the item itself.
  const TListViewItem* ItemOf(int index);
};
