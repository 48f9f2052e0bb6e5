/*
 * Shows a folder tree beside a list of the selected folder's contents, with totals in a status
 * bar. Tree nodes are filled on demand: OnExpanding leads to Fill, which adds the subfolders of
 * one node. Selecting a node leads to Show, which reads the folder into Entries and builds the
 * rows from it. Rows hold pointers into Entries, so the vector must stay unchanged while they
 * exist. Opening a folder row selects its node in the tree, and the list follows from that
 * selection.
 */
#include "examples/browse/browse.h"

#include <algorithm>
#include <cstdio>

#include "app/application.h"

namespace {

// Works only for controls whose Data the Browse constructor has set.
Browse* Of(TControl* c) { return static_cast<Browse*>(c->Data); }

std::string Utf8(const wchar_t* wide) {
  // The length -1 makes the count include the closing null: "abc" gives 4, and the string gets 3.
  // A failed conversion gives 0 and so an empty string.
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], n, nullptr, nullptr);
  return text;
}

std::wstring Wide(const std::string& text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], n);
  return wide;
}

int CompareNames(const std::string& a, const std::string& b) {
  std::wstring x = Wide(a), y = Wide(b);
  // CompareStringW answers 1, 2 or 3 for less, equal or greater; taking 2 away gives the usual -1,
  // 0 or 1.
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, x.c_str(), -1, y.c_str(), -1) - 2;
}

// Folders before files in either direction; then the column's own order.
int CompareRows(TListView* list, const TListViewItem& a, const TListViewItem& b, int column) {
  const auto* x = static_cast<const Entry*>(a.Data);
  const auto* y = static_cast<const Entry*>(b.Data);
  // The sign turns with the direction, so that a descending sort, which reverses the order, still
  // leaves folders on top.
  if (x->Folder != y->Folder) return (x->Folder ? -1 : 1) * (list->SortAscending ? 1 : -1);
  int order = 0;
  if (column == ColumnSize)
    order = x->Size < y->Size ? -1 : x->Size > y->Size;
  else if (column == ColumnDate)
    order = x->Modified < y->Modified ? -1 : x->Modified > y->Modified;
  // Equal sizes or dates, and the name column itself, are settled by name.
  return order ? order : CompareNames(x->Name, y->Name);
}

void OnExpanding(TTreeView* tree, TTreeNode* node, BOOL&) { Of(tree)->Fill(node); }
void OnFolderChange(TTreeView* tree, TTreeNode* node) { Of(tree)->Show(node); }
void OnRowDblClick(TListView* list, int row) { Of(list)->Open(row); }

// Two 16 x 16 pictures side by side, magenta where they are clear: a folder
// and a page.
void DrawImages(TImageList& images) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and one compatible with
  // it would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 16);
  HGDIOBJ old = SelectObject(dc, bitmap);
  auto fill = [dc](int l, int t, int r, int b, COLORREF c) {
    RECT rect = {l, t, r, b};
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
  };
  fill(0, 0, 32, 16, RGB(255, 0, 255));
  fill(1, 3, 7, 5, RGB(200, 150, 30));                                         // the folder's tab
  fill(1, 5, 15, 14, RGB(200, 150, 30));                                       // its edge
  fill(2, 6, 14, 13, RGB(250, 210, 80));                                       // its face
  fill(19, 1, 29, 15, RGB(90, 90, 90));                                        // the page's edge
  fill(20, 2, 28, 14, RGB(255, 255, 255));                                     // its paper
  for (int y = 5; y < 13; y += 2) fill(21, y, 27, y + 1, RGB(120, 120, 200));  // its lines
  // The bitmap must leave the DC before other code can select it or it can be deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  TBitmap picture;
  picture.SetHandle(bitmap);
  images.AddMasked(picture, RGB(255, 0, 255));  // takes a copy
  picture.SetHandle(nullptr);
  DeleteObject(bitmap);
}

}  // namespace

Browse::Browse() {
  // The slots get only the control, and find this object through Data; it must therefore stay at
  // the same address while the controls live.
  Form.Data = this;
  Folders.Data = this;
  Files.Data = this;
  Status.Data = this;
}

void Browse::Create(const std::string& root) {
  RootPath = root;
  // Stops at three characters so that "C:\" keeps its backslash, while "C:\Work\" becomes
  // "C:\Work".
  while (RootPath.size() > 3 && (RootPath.back() == '\\' || RootPath.back() == '/'))
    RootPath.pop_back();
  Form.SetCaption("Browse - " + RootPath);
  Form.SetWidth(720);
  Form.SetHeight(460);
  Form.SetParent(nullptr);
  Form.SetCenter(TRUE);

  Images.SetWidth(16);
  Images.SetHeight(16);
  DrawImages(Images);

  Status.SetParent(Form.AsControl());
  Status.AddPanel(260);
  Status.AddPanel(-1);

  Folders.SetWidth(220);
  Folders.SetAlign(AlignLeft);
  Folders.SetImages(&Images);
  Folders.SetHideSelection(FALSE);
  Folders.OnExpanding = OnExpanding;
  Folders.OnChange = OnFolderChange;
  Folders.SetParent(Form.AsControl());

  Files.SetAlign(AlignClient);
  Files.SetSmallImages(&Images);
  Files.SetRowSelect(TRUE);
  Files.SetMultiSelect(TRUE);
  Files.AddColumn("Name", 240);
  Files.AddColumn("Size", 90, ColumnRight);
  Files.AddColumn("Modified", 130);
  Files.AutoSort = TRUE;  // a header click sorts, a second one the other way
  Files.OnCompare = CompareRows;
  Files.OnDblClick = OnRowDblClick;
  Files.SetParent(Form.AsControl());
  Files.SortColumn = ColumnName;

  TTreeNode* top = Folders.Add(nullptr, RootPath);
  top->SetImageIndex(ImageFolder);
  // The slots are already set, so expanding the top node fills it and selecting it lists its
  // files. It is marked as having children first, since it has none yet.
  top->SetHasChildren(TRUE);
  top->SetExpanded(TRUE);
  Folders.SetSelected(top);
}

std::string Browse::PathOf(TTreeNode* node) {
  std::string path;
  // The top node is left out, as its text is RootPath itself. For b under a in "C:\Work" the path
  // grows from "\b" to "\a\b", giving "C:\Work\a\b"; a null node gives RootPath.
  for (; node && node->Parent; node = node->Parent) path = "\\" + node->Text + path;
  return RootPath + path;
}

void Browse::Fill(TTreeNode* node) {
  if (node->GetCount() > 0) return;  // filled when first opened
  std::vector<Entry> entries;
  // A folder that cannot be read leaves the node without children, so the next expansion tries
  // again.
  if (!ReadFolder(PathOf(node), entries)) return;
  Folders.BeginUpdate();
  for (const Entry& e : entries) {
    if (!e.Folder) break;  // folders come first
    TTreeNode* child = Folders.Add(node, e.Name);
    child->SetImageIndex(ImageFolder);
    child->SetHasChildren(TRUE);  // found out when opened
  }
  Folders.EndUpdate();
}

void Browse::Show(TTreeNode* node) {
  Files.BeginUpdate();
  // The rows go before the entries their data points to.
  Files.Clear();
  Entries.clear();
  Message.clear();
  if (node && !ReadFolder(PathOf(node), Entries)) Message = "cannot read " + PathOf(node);
  for (Entry& e : Entries) {
    int row =
        Files.Add(e.Name, {e.Folder ? std::string() : SizeText(e.Size), DateText(e.Modified)});
    Files.SetImageIndex(row, e.Folder ? ImageFolder : ImageFile);
    // Entries is complete by now; adding to it later could move its elements and leave the rows
    // with stale pointers.
    Files.SetItemData(row, &e);
  }
  // Carries the chosen column and direction over to the new folder.
  if (Files.SortColumn >= 0) Files.Sort(Files.SortColumn, Files.SortAscending);
  Files.EndUpdate();
  UpdateStatus();
}

void Browse::Open(int row) {
  const auto* e = row >= 0 ? static_cast<const Entry*>(Files.GetItemData(row)) : nullptr;
  TTreeNode* here = Folders.GetSelected();
  if (!e || !e->Folder || !here) return;
  // The child nodes must exist before the search below; if they already do, Fill returns at once.
  Fill(here);
  here->SetExpanded(TRUE);
  for (int i = 0; i < here->GetCount(); ++i)
    if (here->GetItem(i)->Text == e->Name) {
      // Selecting runs Show, which clears Entries, so e must not be used after this call.
      Folders.SetSelected(here->GetItem(i));  // its OnChange shows it
      return;
    }
}

void Browse::UpdateStatus() {
  int folders = 0, files = 0;
  uint64_t bytes = 0;
  for (const Entry& e : Entries) {
    if (e.Folder) {
      ++folders;
    } else {
      ++files;
      bytes += e.Size;
    }
  }
  char counts[96];
  snprintf(counts, sizeof counts, "%d folders, %d files", folders, files);
  Status.SetPanelText(0, counts);
  // An error message takes the place of the total, which counts files only.
  Status.SetPanelText(1, Message.empty() ? SizeText(bytes) : Message);
}

bool ReadFolder(const std::string& path, std::vector<Entry>& entries) {
  entries.clear();
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(Wide(path + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    std::string name = Utf8(found.cFileName);
    // In a do-while loop, continue goes on to FindNextFileW, so skipping a name still advances.
    if (name == "." || name == "..") continue;
    Entry e;
    e.Name = name;
    e.Folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Widened before the shift, which would otherwise be lost in 32 bits: high 1 and low 0 give
    // 4294967296.
    e.Size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    e.Modified = (uint64_t(found.ftLastWriteTime.dwHighDateTime) << 32) |
                 found.ftLastWriteTime.dwLowDateTime;
    entries.push_back(e);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  // Fill stops at the first file, so it depends on folders being in front.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.Folder != b.Folder) return a.Folder;
    return CompareNames(a.Name, b.Name) < 0;
  });
  return true;
}

std::string SizeText(uint64_t bytes) {
  // Rounds up: 1 byte shows as 1 KB, 1025 bytes as 2 KB, and only 0 as 0 KB.
  uint64_t kb = (bytes + 1023) / 1024;
  std::string digits = std::to_string(kb), text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
    // and the 5, giving 1,234,567.
    if (i && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text + " KB";
}

std::string DateText(uint64_t modified) {
  FILETIME utc = {static_cast<DWORD>(modified), static_cast<DWORD>(modified >> 32)}, local;
  SYSTEMTIME t;
  // A time that cannot be converted shows as an empty cell.
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) return "";
  char text[32];
  snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
           t.wMinute);
  return text;
}

int RunBrowse(const std::string& root) {
  // Lives on the stack for the whole message loop, as the controls point back to it.
  Browse browse;
  browse.Create(root);
  Application.SetMainWindow(browse.Form.Handle);
  browse.Form.SetVisible(TRUE);
  Application.Run();
  return 0;
}
