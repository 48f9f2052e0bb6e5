#include "app/platform.h"
#include "controls/list_view.h"

#include <algorithm>

#include "app/dpi.h"
#include "app/text.h"
#include "collections/text_utf8.h"
#include "forms/form.h"
#include "graphics/image_list.h"
#include "menus/menu.h"

namespace {

LRESULT CALLBACK ListViewProc(HWND, UINT, WPARAM, LPARAM);

TControlClass ListViewClass("TListView", WC_LISTVIEWA, ListViewProc);

constexpr DWORD kBaseStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_SHAREIMAGELISTS;
constexpr DWORD kExMask = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES;
const DWORD kViewStyle[] = {
    LVS_ICON,       // ViewIcon
    LVS_SMALLICON,  // ViewSmallIcon
    LVS_LIST,       // ViewList
    LVS_REPORT,     // ViewReport
};
const int kColumnFormat[] = {
    LVCFMT_LEFT,    // ColumnLeft
    LVCFMT_RIGHT,   // ColumnRight
    LVCFMT_CENTER,  // ColumnCenter
};

LRESULT Send(HWND h, UINT m, WPARAM w = 0, LPARAM l = 0) {
  return h ? SendMessageW(h, m, w, l) : 0;
}
template <typename T>
LRESULT Send(HWND h, UINT m, WPARAM w, T* p) {
  return Send(h, m, w, reinterpret_cast<LPARAM>(p));
}

DWORD StyleOf(const TListView* v) {
  DWORD s = (v->Style & ~static_cast<DWORD>(LVS_TYPEMASK | LVS_SINGLESEL | LVS_EDITLABELS |
                                            LVS_SHOWSELALWAYS | LVS_OWNERDATA)) |
            kViewStyle[v->ViewStyle];
  if (!v->MultiSelect) s |= LVS_SINGLESEL;
  if (!v->ReadOnly) s |= LVS_EDITLABELS;
  if (!v->HideSelection) s |= LVS_SHOWSELALWAYS;
  if (v->OwnerData) s |= LVS_OWNERDATA;
  return s;
}

DWORD ExStylesOf(const TListView* v) {
  return (v->GridLines ? LVS_EX_GRIDLINES : 0) | (v->RowSelect ? LVS_EX_FULLROWSELECT : 0) |
         (v->CheckBoxes ? LVS_EX_CHECKBOXES : 0);
}

bool InList(const TListView* v, int index) {
  return index >= 0 && index < const_cast<TListView*>(v)->GetCount();
}

bool IsItem(const TListView* v, int index) {
  return index >= 0 && index < static_cast<int>(v->Items.size());
}

// An item's texts in column order: the caption, then the sub-items.
const std::string& ColumnText(const TListViewItem& item, int column) {
  static const std::string empty;
  if (column == 0) return item.Caption;
  size_t at = static_cast<size_t>(column - 1);
  return column > 0 && at < item.SubItems.size() ? item.SubItems[at] : empty;
}

void InsertColumnText(TListViewItem& item, int column) {
  if (column == 0) {
    item.SubItems.insert(item.SubItems.begin(), item.Caption);
    item.Caption.clear();
  } else if (static_cast<size_t>(column - 1) < item.SubItems.size()) {
    item.SubItems.insert(item.SubItems.begin() + (column - 1), std::string());
  }
}

void DeleteColumnText(TListViewItem& item, int column) {
  if (column == 0) {
    item.Caption = item.SubItems.empty() ? std::string() : item.SubItems.front();
    if (!item.SubItems.empty()) item.SubItems.erase(item.SubItems.begin());
  } else if (static_cast<size_t>(column - 1) < item.SubItems.size()) {
    item.SubItems.erase(item.SubItems.begin() + (column - 1));
  }
}

// The control asks for every text (LVN_GETDISPINFO) and keeps none.
void InsertNativeItem(HWND h, int index, TListViewItem* item) {
  LVITEMW it = {};
  it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  it.iItem = index;
  it.pszText = LPSTR_TEXTCALLBACKW;
  it.iImage = I_IMAGECALLBACK;
  it.lParam = item->Id;
  Send(h, LVM_INSERTITEMW, 0, &it);
}

void SetNativeState(HWND h, int index, UINT state, UINT mask) {
  LVITEMW it = {};
  it.stateMask = mask;
  it.state = state;
  Send(h, LVM_SETITEMSTATE, static_cast<WPARAM>(index), &it);
}

UINT CheckState(BOOL checked) { return INDEXTOSTATEIMAGEMASK(checked ? 2 : 1); }

// Every column's sub-item is its place: the texts of the record follow the
// places, whatever the control did to its columns.
void NumberColumns(HWND h, int count) {
  for (int i = 0; i < count; ++i) {
    LVCOLUMNW c = {};
    c.mask = LVCF_SUBITEM;
    c.iSubItem = i;
    Send(h, LVM_SETCOLUMNW, i, &c);
  }
}

// The DPI of the window, once the columns' pixels are those of it: after a
// move to another DPI each column gets its units in the new pixels (the user
// may have dragged it, so the units are read at the old DPI first).
int ColumnsAtWindowDpi(TListView* v) {
  const int dpi = WindowDpi(v->Handle);
  if (v->ColumnDpi > 0 && v->ColumnDpi != dpi && v->Handle) {
    const int before = v->ColumnDpi;
    v->ColumnDpi = dpi;  // the control's notices of the new widths read them so
    for (int i = 0; i < v->GetColumnCount(); ++i) {
      const int pixels = static_cast<int>(Send(v->Handle, LVM_GETCOLUMNWIDTH, i));
      v->Columns[i].Width = PixelsToUnits(pixels, before);
      Send(v->Handle, LVM_SETCOLUMNWIDTH, i,
           MAKELPARAM(UnitsToPixels(v->Columns[i].Width, dpi), 0));
    }
  }
  v->ColumnDpi = dpi;
  return dpi;
}

void InsertNativeColumn(TListView* v, int index) {
  const TListColumn& col = v->Columns[index];
  std::wstring caption = WideText(col.Caption);
  LVCOLUMNW c = {};
  c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
  c.pszText = &caption[0];
  c.cx = UnitsToPixels(col.Width, ColumnsAtWindowDpi(v));
  c.fmt = index == 0 ? LVCFMT_LEFT : kColumnFormat[col.Alignment];
  c.iSubItem = index;
  Send(v->Handle, LVM_INSERTCOLUMNW, index, &c);
}

void ShowSortArrow(TListView* v) {
  HWND header = reinterpret_cast<HWND>(Send(v->Handle, LVM_GETHEADER));
  if (!header) return;
  for (int i = 0; i < v->GetColumnCount(); ++i) {
    HDITEMW hd = {};
    hd.mask = HDI_FORMAT;
    Send(header, HDM_GETITEMW, i, &hd);
    hd.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (i == v->SortColumn) hd.fmt |= v->SortAscending ? HDF_SORTUP : HDF_SORTDOWN;
    Send(header, HDM_SETITEMW, i, &hd);
  }
}

// FM_CREATED: everything the record kept goes into the new window.
void Restore(TListView* v) {
  HWND h = v->Handle;
  v->Restoring = TRUE;
  // Notifications with UTF-16 texts, whatever the parent's window is.
  Send(h, CCM_SETUNICODEFORMAT, TRUE);
  if (v->UpdateCount) Send(h, WM_SETREDRAW, FALSE);
  Send(h, LVM_SETEXTENDEDLISTVIEWSTYLE, kExMask, ExStylesOf(v));
  v->ColumnDpi = WindowDpi(h);  // the columns go in at the units the record holds
  if (v->SmallImages) Send(h, LVM_SETIMAGELIST, LVSIL_SMALL, v->SmallImages->Handle);
  if (v->LargeImages) Send(h, LVM_SETIMAGELIST, LVSIL_NORMAL, v->LargeImages->Handle);
  for (int i = 0; i < v->GetColumnCount(); ++i) InsertNativeColumn(v, i);
  if (v->OwnerData) {
    Send(h, LVM_SETITEMCOUNT, v->VirtualCount, LVSICF_NOINVALIDATEALL);
    v->SetItemIndex(v->SavedItemIndex);
  } else {
    int n = static_cast<int>(v->Items.size());
    Send(h, LVM_SETITEMCOUNT, n);
    for (int i = 0; i < n; ++i) {
      TListViewItem* item = v->Items[i];
      InsertNativeItem(h, i, item);
      UINT state = (item->Selected ? LVIS_SELECTED : 0) | (item->Focused ? LVIS_FOCUSED : 0);
      if (state) SetNativeState(h, i, state, LVIS_SELECTED | LVIS_FOCUSED);
      if (v->CheckBoxes) SetNativeState(h, i, CheckState(item->Checked), LVIS_STATEIMAGEMASK);
    }
  }
  ShowSortArrow(v);
  v->Restoring = FALSE;
}

// WM_DESTROY: what only the control knew stays in the record.
void Save(TListView* v) {
  HWND h = v->Handle;
  int dpi = ColumnsAtWindowDpi(v);
  for (int i = 0; i < v->GetColumnCount(); ++i)
    v->Columns[i].Width = PixelsToUnits(static_cast<int>(Send(h, LVM_GETCOLUMNWIDTH, i)), dpi);
  if (v->OwnerData) {
    v->SavedItemIndex = v->GetItemIndex();
    return;
  }
  for (size_t i = 0; i < v->Items.size(); ++i) {
    UINT state = static_cast<UINT>(
        Send(h, LVM_GETITEMSTATE, i, LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK));
    TListViewItem* item = v->Items[i];
    item->Selected = (state & LVIS_SELECTED) != 0;
    item->Focused = (state & LVIS_FOCUSED) != 0;
    item->Checked = (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
  }
}

void AnswerDisplayInfo(TListView* v, NMLVDISPINFOW* d) {
  const TListViewItem* item = v->ItemOf(d->item.iItem);
  if (!item || !IsLivingControl(v)) return;  // OnData may have freed the record
  if ((d->item.mask & LVIF_TEXT) && d->item.pszText)
    CopyWideText(ColumnText(*item, d->item.iSubItem), d->item.pszText, d->item.cchTextMax);
  if (d->item.mask & LVIF_IMAGE) d->item.iImage = item->ImageIndex;
}

// The caption edit ended: the record keeps the new text (the control keeps
// none), unless OnEdited refused it.
void EndEdit(TListView* v, const NMLVDISPINFOW* d) {
  if (!d->item.pszText) return;  // cancelled
  int index = d->item.iItem;
  std::string text = NarrowText(d->item.pszText, lstrlenW(d->item.pszText));
  BOOL accept = TRUE;
  FireSlot(v->OnEdited, v, index, text, accept);
  if (accept && IsLivingControl(v)) v->SetCaption(index, text);
}

void ItemChanged(TListView* v, const NMLISTVIEW* n) {
  if (v->Restoring || !(n->uChanged & LVIF_STATE)) return;
  UINT changed = n->uNewState ^ n->uOldState;
  // A new row's first check box (no state image yet) is no check by anyone.
  if ((changed & LVIS_STATEIMAGEMASK) && (n->uOldState & LVIS_STATEIMAGEMASK) && v->CheckBoxes)
    FireSlot(v->OnItemChecked, v, n->iItem);
  if ((changed & LVIS_SELECTED) && IsLivingControl(v))
    FireSlot(v->OnSelect, v, n->iItem, static_cast<BOOL>((n->uNewState & LVIS_SELECTED) != 0));
}

LRESULT FindForControl(TListView* v, const NMLVFINDITEMW* f) {
  if (!(f->lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !f->lvfi.psz) return -1;
  return v->FindCaption(f->iStart, NarrowText(f->lvfi.psz, lstrlenW(f->lvfi.psz)),
                        (f->lvfi.flags & LVFI_PARTIAL) != 0);
}

void ColumnClicked(TListView* v, int column) {
  FireSlot(v->OnColumnClick, v, column);
  if (!IsLivingControl(v) || !v->AutoSort) return;
  BOOL ascending = column == v->SortColumn ? !v->SortAscending : TRUE;
  v->Sort(column, ascending);
}

// The record's own menu opens after the form's OnContextPopup had its say;
// without one the form's menu opens, as for any child.
bool ShowOwnMenu(TListView* v, HWND h, LPARAM l) {
  RECT row = {LVIR_LABEL, 0, 0, 0};
  int focused = static_cast<int>(Send(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused < 0 || !Send(h, LVM_GETITEMRECT, focused, &row)) row = RECT{};
  return ShowControlMenu(v, v->PopupMenu, l, row);
}

LRESULT Notified(TListView* v, HWND h, WPARAM code, LPARAM l) {
  switch (static_cast<UINT>(code)) {
    case LVN_GETDISPINFOW:
      AnswerDisplayInfo(v, reinterpret_cast<NMLVDISPINFOW*>(l));
      return 0;
    case LVN_ODFINDITEMW:
      return FindForControl(v, reinterpret_cast<NMLVFINDITEMW*>(l));
    case LVN_ITEMCHANGED:
      ItemChanged(v, reinterpret_cast<NMLISTVIEW*>(l));
      return 0;
    case LVN_ODSTATECHANGED: {
      const auto* n = reinterpret_cast<NMLVODSTATECHANGE*>(l);
      if (!v->Restoring && ((n->uNewState ^ n->uOldState) & LVIS_SELECTED))
        FireSlot(v->OnSelect, v, -1, static_cast<BOOL>((n->uNewState & LVIS_SELECTED) != 0));
      return 0;
    }
    case LVN_COLUMNCLICK:
      ColumnClicked(v, reinterpret_cast<NMLISTVIEW*>(l)->iSubItem);
      return 0;
    case NM_DBLCLK:
      FireSlot(v->OnDblClick, v, reinterpret_cast<NMITEMACTIVATE*>(l)->iItem);
      return 0;
    case NM_RCLICK:  // TRUE: the control sends no WM_CONTEXTMENU of its own
      return ShowOwnMenu(v, h, static_cast<LPARAM>(GetMessagePos()));
    case LVN_BEGINLABELEDITW:
      return v->ReadOnly;  // TRUE refuses
    case LVN_ENDLABELEDITW:
      EndEdit(v, reinterpret_cast<NMLVDISPINFOW*>(l));
      return FALSE;  // the control keeps asking for the text
  }
  return 0;
}

LRESULT CALLBACK ListViewProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (auto* v = static_cast<TListView*>(ListViewClass.Record(h, m))) {
    switch (m) {
      case FM_CREATED:
        Restore(v);
        return 0;
      case FM_NOTIFY: {
        // A slot may free the record: its window then outlives it a little.
        ++v->NotifyDepth;
        LRESULT result = Notified(v, h, w, l);
        if (IsLivingControl(v)) --v->NotifyDepth;
        return result;
      }
      case WM_DESTROY:
        if (IsRealDestruction(h, m)) Save(v);
        break;
      case WM_PAINT:
        v->DataIndex = -1;  // the program's rows may have changed since
        break;
      case WM_DPICHANGED_AFTERPARENT:
        ColumnsAtWindowDpi(v);
        // Lists the program built again for the new DPI: the rows are
        // measured for their images' new size.
        if (v->SmallImages) Send(h, LVM_SETIMAGELIST, LVSIL_SMALL, v->SmallImages->Handle);
        if (v->LargeImages) Send(h, LVM_SETIMAGELIST, LVSIL_NORMAL, v->LargeImages->Handle);
        break;
      case WM_CONTEXTMENU:
        if (ShowOwnMenu(v, h, l)) return 0;
        break;
      case WM_MENUCOMMAND:
        if (ControlMenuCommand(v->PopupMenu, w, l)) return 0;
        break;
      case WM_KEYDOWN:
        if (w == VK_F2 && !v->ReadOnly) {
          v->EditCaption(
              static_cast<int>(Send(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)));
          return 0;
        }
        if (FireFocusAndKeys(v, m, w)) return 0;
        break;
      default:
        if (FireFocusAndKeys(v, m, w)) return 0;
    }
  }
  return ListViewClass.CallBase(h, m, w, l);
}

int CALLBACK ComparePlaces(LPARAM a, LPARAM b, LPARAM places) {
  const int* place = reinterpret_cast<const int*>(places);
  return place[a] - place[b];
}

// The record's order is the truth: the control's rows (with their states)
// are put in it by the places the sort gave, looked up by the rows' numbers
// in one small array as a raw program would.
void SortNative(TListView* v) {
  if (!v->Handle) return;
  std::vector<int> place(v->NextId);
  for (size_t i = 0; i < v->Items.size(); ++i) place[v->Items[i]->Id] = static_cast<int>(i);
  Send(v->Handle, LVM_SORTITEMS, reinterpret_cast<WPARAM>(place.data()),
       reinterpret_cast<LPARAM>(ComparePlaces));
}

}  // namespace

TListView::TListView(TControl* parent, int left, int top, int width, int height)
    : TControl("TListView", WC_LISTVIEWA, "", left, top, width, height, kBaseStyle,
               WS_EX_CLIENTEDGE, nullptr) {
  Style = StyleOf(this);
  ListViewClass.Add(this);
  if (parent) SetParent(parent);
}

TListView::~TListView() {
  if (NotifyDepth > 0)
    ListViewClass.ReleaseLater(this);
  else
    ListViewClass.Release(this);
  for (TListViewItem* item : Items) delete item;
}

int TListView::AddColumn(const std::string& caption, int width, int alignment) {
  InsertColumn(GetColumnCount(), caption, width, alignment);
  return GetColumnCount() - 1;
}

void TListView::InsertColumn(int index, const std::string& caption, int width, int alignment) {
  if (index < 0 || index > GetColumnCount()) return;
  if (alignment < ColumnLeft || alignment > ColumnCenter) alignment = ColumnLeft;
  Columns.insert(Columns.begin() + index, TListColumn{caption, width, alignment});
  for (TListViewItem* item : Items) InsertColumnText(*item, index);
  if (SortColumn >= index) ++SortColumn;
  if (!Handle) return;
  InsertNativeColumn(this, index);
  NumberColumns(Handle, GetColumnCount());
  ShowSortArrow(this);
  Invalidate();
}

void TListView::DeleteColumn(int index) {
  if (index < 0 || index >= GetColumnCount()) return;
  Columns.erase(Columns.begin() + index);
  for (TListViewItem* item : Items) DeleteColumnText(*item, index);
  if (SortColumn == index) SortColumn = -1;
  if (SortColumn > index) --SortColumn;
  if (!Handle) return;
  Send(Handle, LVM_DELETECOLUMN, index);
  NumberColumns(Handle, GetColumnCount());
  // The new first column shows the captions, left-aligned.
  if (index == 0 && GetColumnCount()) SetColumnAlignment(0, ColumnLeft);
  ShowSortArrow(this);
  Invalidate();
}

std::string TListView::GetColumnCaption(int index) {
  if (index < 0 || index >= GetColumnCount()) return std::string();
  if (Handle) {
    wchar_t buffer[512] = {};
    LVCOLUMNW c = {};
    c.mask = LVCF_TEXT;
    c.pszText = buffer;
    c.cchTextMax = 512;
    if (Send(Handle, LVM_GETCOLUMNW, index, &c)) return NarrowText(buffer, lstrlenW(buffer));
  }
  return Columns[index].Caption;
}

void TListView::SetColumnCaption(int index, const std::string& value) {
  if (index < 0 || index >= GetColumnCount()) return;
  Columns[index].Caption = value;
  if (!Handle) return;
  std::wstring caption = WideText(value);
  LVCOLUMNW c = {};
  c.mask = LVCF_TEXT;
  c.pszText = &caption[0];
  Send(Handle, LVM_SETCOLUMNW, index, &c);
}

int TListView::GetColumnWidth(int index) {
  if (index < 0 || index >= GetColumnCount()) return 0;
  if (Handle) {  // the user may have dragged it
    const int dpi = ColumnsAtWindowDpi(this);
    Columns[index].Width =
        PixelsToUnits(static_cast<int>(Send(Handle, LVM_GETCOLUMNWIDTH, index)), dpi);
  }
  return Columns[index].Width;
}

void TListView::SetColumnWidth(int index, int value) {
  if (index < 0 || index >= GetColumnCount()) return;
  if (value < 0 && value != ColumnAutoSize && value != ColumnAutoSizeHeader) return;
  if (value >= 0) Columns[index].Width = value;
  if (!Handle) return;
  int pixels = value >= 0 ? UnitsToPixels(value, ColumnsAtWindowDpi(this))
                          : (value == ColumnAutoSize ? LVSCW_AUTOSIZE : LVSCW_AUTOSIZE_USEHEADER);
  Send(Handle, LVM_SETCOLUMNWIDTH, index, MAKELPARAM(pixels, 0));
  GetColumnWidth(index);
}

int TListView::GetColumnAlignment(int index) {
  if (index < 0 || index >= GetColumnCount()) return ColumnLeft;
  return Columns[index].Alignment;
}

void TListView::SetColumnAlignment(int index, int value) {
  if (index < 0 || index >= GetColumnCount() || value < ColumnLeft || value > ColumnCenter) return;
  Columns[index].Alignment = index == 0 ? ColumnLeft : value;
  if (!Handle) return;
  LVCOLUMNW c = {};
  c.mask = LVCF_FMT;
  c.fmt = kColumnFormat[Columns[index].Alignment];
  Send(Handle, LVM_SETCOLUMNW, index, &c);
  ShowSortArrow(this);  // the format held the arrow too
}

int TListView::Add(const std::string& caption, const std::vector<std::string>& subItems) {
  if (OwnerData) return -1;
  Insert(GetCount(), caption, subItems);
  return GetCount() - 1;
}

void TListView::Insert(int index, const std::string& caption,
                       const std::vector<std::string>& subItems) {
  if (OwnerData || index < 0 || index > static_cast<int>(Items.size())) return;
  auto* item = new TListViewItem;
  if (FreeIds.empty()) {
    item->Id = NextId++;
  } else {
    item->Id = FreeIds.back();
    FreeIds.pop_back();
  }
  item->Caption = caption;
  item->SubItems = subItems;
  Items.insert(Items.begin() + index, item);
  if (!Handle) return;
  InsertNativeItem(Handle, index, item);
  if (CheckBoxes) SetNativeState(Handle, index, CheckState(FALSE), LVIS_STATEIMAGEMASK);
}

void TListView::Delete(int index) {
  if (!IsItem(this, index)) return;
  TListViewItem* item = Items[index];
  // The control lets go of the row first: its notifications still find it,
  // and their slots may free the record or move rows.
  Send(Handle, LVM_DELETEITEM, index);
  if (!IsLivingControl(this)) return;
  auto at = std::find(Items.begin(), Items.end(), item);
  if (at == Items.end()) return;
  Items.erase(at);
  FreeIds.push_back(item->Id);
  delete item;
}

void TListView::Clear() {
  if (OwnerData) {
    SetCount(0);
    return;
  }
  Send(Handle, LVM_DELETEALLITEMS);
  std::vector<TListViewItem*> gone;
  gone.swap(Items);
  FreeIds.clear();
  NextId = 0;
  for (TListViewItem* item : gone) delete item;
}

int TListView::GetCount() { return OwnerData ? VirtualCount : static_cast<int>(Items.size()); }

void TListView::SetCount(int value) {
  if (!OwnerData || value < 0) return;
  VirtualCount = value;
  DataIndex = -1;
  // Rows past the end lose their selection; the view keeps its scroll place.
  Send(Handle, LVM_SETITEMCOUNT, value, LVSICF_NOSCROLL);
  Invalidate();
}

std::string TListView::GetCaption(int index) {
  const TListViewItem* item = ItemOf(index);
  return item ? item->Caption : std::string();
}

void TListView::SetCaption(int index, const std::string& value) {
  if (!IsItem(this, index)) return;
  Items[index]->Caption = value;
  Send(Handle, LVM_REDRAWITEMS, index, index);
}

std::string TListView::GetSubItem(int index, int subItem) {
  const TListViewItem* item = ItemOf(index);
  return item && subItem >= 0 ? ColumnText(*item, subItem + 1) : std::string();
}

void TListView::SetSubItem(int index, int subItem, const std::string& value) {
  if (!IsItem(this, index) || subItem < 0 || subItem > 255) return;
  auto& subs = Items[index]->SubItems;
  if (static_cast<size_t>(subItem) >= subs.size()) subs.resize(subItem + 1);
  subs[subItem] = value;
  Send(Handle, LVM_REDRAWITEMS, index, index);
}

int TListView::GetImageIndex(int index) {
  const TListViewItem* item = ItemOf(index);
  return item ? item->ImageIndex : -1;
}

void TListView::SetImageIndex(int index, int value) {
  if (!IsItem(this, index)) return;
  Items[index]->ImageIndex = value;
  Send(Handle, LVM_REDRAWITEMS, index, index);
}

void* TListView::GetItemData(int index) {
  return IsItem(this, index) ? Items[index]->Data : nullptr;
}

void TListView::SetItemData(int index, void* value) {
  if (IsItem(this, index)) Items[index]->Data = value;
}

BOOL TListView::GetChecked(int index) {
  if (!IsItem(this, index)) return FALSE;
  if (!Handle) return Items[index]->Checked;
  return CheckBoxes && (Send(Handle, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK) &
                        LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

void TListView::SetChecked(int index, BOOL value) {
  if (!IsItem(this, index)) return;
  if (!Handle)
    Items[index]->Checked = value != 0;
  else if (CheckBoxes)
    SetNativeState(Handle, index, CheckState(value), LVIS_STATEIMAGEMASK);
}

BOOL TListView::GetSelected(int index) {
  if (!InList(this, index)) return FALSE;
  if (Handle) return (Send(Handle, LVM_GETITEMSTATE, index, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  return OwnerData ? index == SavedItemIndex : Items[index]->Selected;
}

void TListView::SetSelected(int index, BOOL value) {
  if (!InList(this, index)) return;
  if (Handle)
    SetNativeState(Handle, index, value ? LVIS_SELECTED : 0, LVIS_SELECTED);
  else if (OwnerData)
    SavedItemIndex = value ? index : (SavedItemIndex == index ? -1 : SavedItemIndex);
  else
    Items[index]->Selected = value != 0;
}

BOOL TListView::GetFocused(int index) {
  if (!InList(this, index)) return FALSE;
  if (Handle) return (Send(Handle, LVM_GETITEMSTATE, index, LVIS_FOCUSED) & LVIS_FOCUSED) != 0;
  return OwnerData ? index == SavedItemIndex : Items[index]->Focused;
}

void TListView::SetFocused(int index, BOOL value) {
  if (!InList(this, index)) return;
  if (Handle) {
    SetNativeState(Handle, index, value ? LVIS_FOCUSED : 0, LVIS_FOCUSED);
  } else if (!OwnerData) {
    // One row has the focus.
    if (value)
      for (TListViewItem* item : Items) item->Focused = FALSE;
    Items[index]->Focused = value != 0;
  }
}

int TListView::GetItemIndex() {
  if (!Handle) {
    if (OwnerData) return SavedItemIndex;
    int first = -1;
    for (size_t i = 0; i < Items.size(); ++i) {
      if (!Items[i]->Selected) continue;
      if (Items[i]->Focused) return static_cast<int>(i);
      if (first < 0) first = static_cast<int>(i);
    }
    return first;
  }
  int focused =
      static_cast<int>(Send(Handle, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused >= 0 && GetSelected(focused)) return focused;
  return static_cast<int>(Send(Handle, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void TListView::SetItemIndex(int value) {
  if (!Handle) {
    if (OwnerData) {
      SavedItemIndex = InList(this, value) ? value : -1;
      return;
    }
    for (size_t i = 0; i < Items.size(); ++i)
      Items[i]->Selected = Items[i]->Focused = static_cast<int>(i) == value;
    return;
  }
  // Both changes fire OnSelect, which may free the record: only the window
  // is used after them.
  HWND h = Handle;
  bool in = InList(this, value);
  // Selection marks where Shift+click and Shift+arrows start from.
  if (in) Send(h, LVM_SETSELECTIONMARK, 0, value);
  SetNativeState(h, -1, 0, LVIS_SELECTED);
  if (in && IsWindow(h))
    SetNativeState(h, value, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int TListView::GetSelCount() {
  if (Handle) return static_cast<int>(Send(Handle, LVM_GETSELECTEDCOUNT));
  return static_cast<int>(GetSelectedItems().size());
}

std::vector<int> TListView::GetSelectedItems() {
  std::vector<int> selected;
  if (Handle) {
    for (int i = -1; (i = static_cast<int>(Send(Handle, LVM_GETNEXTITEM, static_cast<WPARAM>(i),
                                                LVNI_SELECTED))) >= 0;)
      selected.push_back(i);
  } else if (OwnerData) {
    if (SavedItemIndex >= 0) selected.push_back(SavedItemIndex);
  } else {
    for (size_t i = 0; i < Items.size(); ++i)
      if (Items[i]->Selected) selected.push_back(static_cast<int>(i));
  }
  return selected;
}

int TListView::FindCaption(int start, const std::string& text, BOOL partial) {
  int n = GetCount();
  if (n == 0) return -1;
  if (start < 0 || start >= n) start = 0;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    const TListViewItem* item = ItemOf(i);
    if (!item) return -1;
    const std::string& caption = item->Caption;
    if (partial ? caption.size() >= text.size() &&
                      CompareTextUtf8(caption.substr(0, text.size()), text) == 0
                : CompareTextUtf8(caption, text) == 0)
      return i;
  }
  return -1;
}

int TListView::ItemAtPos(int x, int y) {
  if (!Handle) return -1;
  int dpi = WindowDpi(Handle);
  LVHITTESTINFO hit = {};
  hit.pt = {UnitsToPixels(x, dpi), UnitsToPixels(y, dpi)};
  int at = static_cast<int>(Send(Handle, LVM_HITTEST, 0, &hit));
  return at >= 0 && (hit.flags & LVHT_ONITEM) ? at : -1;
}

RECT TListView::ItemRect(int index) {
  RECT r = {LVIR_BOUNDS, 0, 0, 0};
  if (!Handle || !InList(this, index) || !Send(Handle, LVM_GETITEMRECT, index, &r)) return RECT{};
  const int dpi = WindowDpi(Handle);
  return {PixelsToUnits(r.left, dpi), PixelsToUnits(r.top, dpi), PixelsToUnits(r.right, dpi),
          PixelsToUnits(r.bottom, dpi)};
}

int TListView::GetTopIndex() { return static_cast<int>(Send(Handle, LVM_GETTOPINDEX)); }

void TListView::ScrollIntoView(int index) {
  if (InList(this, index)) Send(Handle, LVM_ENSUREVISIBLE, index, FALSE);
}

void TListView::EditCaption(int index) {
  if (ReadOnly || !InList(this, index) || !Handle) return;
  ::SetFocus(Handle);  // the edit box goes when the list loses the focus
  Send(Handle, LVM_EDITLABELW, index);
}

void TListView::BeginUpdate() {
  if (UpdateCount++ == 0) Send(Handle, WM_SETREDRAW, FALSE);
}

void TListView::EndUpdate() {
  if (UpdateCount <= 0 || --UpdateCount) return;
  if (!Handle) return;
  Send(Handle, WM_SETREDRAW, TRUE);
  InvalidateRect(Handle, nullptr, TRUE);
}

namespace {

// Each row's key looked up once, the comparison inlined: the sort then reads
// the texts as a sort of the texts alone would.
struct KeyedRow {
  const std::string* key;
  TListViewItem* item;
};

template <typename Less>
void SortRows(std::vector<KeyedRow>& rows, BOOL ascending, Less less) {
  if (ascending)
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const KeyedRow& a, const KeyedRow& b) { return less(*a.key, *b.key); });
  else
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const KeyedRow& a, const KeyedRow& b) { return less(*b.key, *a.key); });
}

}  // namespace

void TListView::SortByColumn(int column, BOOL ascending, int kind) {
  if (column < 0 || column >= std::max(1, GetColumnCount())) return;
  std::vector<KeyedRow> rows(Items.size());
  for (size_t i = 0; i < Items.size(); ++i) rows[i] = {&ColumnText(*Items[i], column), Items[i]};
  if (kind == SortBytes)
    SortRows(rows, ascending, [](const std::string& a, const std::string& b) { return a < b; });
  else
    SortRows(rows, ascending,
             [](const std::string& a, const std::string& b) { return CompareTextUtf8(a, b) < 0; });
  for (size_t i = 0; i < rows.size(); ++i) Items[i] = rows[i].item;
  SortColumn = column;
  SortAscending = ascending;
  SortKind = kind;
  SortNative(this);
  if (Handle) ShowSortArrow(this);
}

void TListView::Sort(int column, BOOL ascending) {
  if (!OnCompare) {
    SortByColumn(column, ascending, SortKind);
    return;
  }
  if (column < 0 || column >= std::max(1, GetColumnCount())) return;
  auto compare = OnCompare;
  SortColumn = column;  // the slot may read the direction it sorts in
  SortAscending = ascending;
  std::stable_sort(Items.begin(), Items.end(), [&](const TListViewItem* a, const TListViewItem* b) {
    return ascending ? compare(this, *a, *b, column) < 0 : compare(this, *b, *a, column) < 0;
  });
  SortNative(this);
  if (Handle) ShowSortArrow(this);
}

int TListView::GetViewStyle() {
  if (Handle) {
    DWORD type = GetStyle() & LVS_TYPEMASK;
    for (int i = 0; i < 4; ++i)
      if (kViewStyle[i] == type) ViewStyle = i;
  }
  return ViewStyle;
}

void TListView::SetViewStyle(int value) {
  if (value < ViewIcon || value > ViewReport) return;
  ViewStyle = value;
  SetStyle(StyleOf(this));
}

namespace {

BOOL NativeExStyle(TListView* v, DWORD flag, BOOL field) {
  if (!v->Handle) return field;
  return (Send(v->Handle, LVM_GETEXTENDEDLISTVIEWSTYLE) & flag) != 0;
}

void SetExFlag(TListView* v, BOOL& field, BOOL value) {
  field = value != 0;
  Send(v->Handle, LVM_SETEXTENDEDLISTVIEWSTYLE, kExMask, ExStylesOf(v));
}

}  // namespace

BOOL TListView::GetGridLines() { return NativeExStyle(this, LVS_EX_GRIDLINES, GridLines); }
void TListView::SetGridLines(BOOL value) { SetExFlag(this, GridLines, value); }
BOOL TListView::GetRowSelect() { return NativeExStyle(this, LVS_EX_FULLROWSELECT, RowSelect); }
void TListView::SetRowSelect(BOOL value) { SetExFlag(this, RowSelect, value); }
BOOL TListView::GetCheckBoxes() { return NativeExStyle(this, LVS_EX_CHECKBOXES, CheckBoxes); }

void TListView::SetCheckBoxes(BOOL value) {
  if (!CheckBoxes == !value) return;
  if (Handle && !value)  // the checks are the control's: keep them for a later return
    for (size_t i = 0; i < Items.size(); ++i) Items[i]->Checked = GetChecked(static_cast<int>(i));
  SetExFlag(this, CheckBoxes, value);
  if (Handle && value && !OwnerData)
    for (size_t i = 0; i < Items.size(); ++i)
      SetNativeState(Handle, static_cast<int>(i), CheckState(Items[i]->Checked),
                     LVIS_STATEIMAGEMASK);
}

BOOL TListView::GetMultiSelect() {
  if (Handle) MultiSelect = !(GetStyle() & LVS_SINGLESEL);
  return MultiSelect;
}

void TListView::SetMultiSelect(BOOL value) {
  MultiSelect = value != 0;
  SetStyle(StyleOf(this));
}

void TListView::SetReadOnly(BOOL value) {
  ReadOnly = value != 0;
  SetStyle(StyleOf(this));
}

void TListView::SetHideSelection(BOOL value) {
  HideSelection = value != 0;
  SetStyle(StyleOf(this));
}

void TListView::SetOwnerData(BOOL value) {
  if (!OwnerData == !value) return;
  Clear();
  OwnerData = value != 0;
  VirtualCount = 0;
  SavedItemIndex = -1;
  Style = StyleOf(this);
  if (Handle) RecreateHandle();
}

void TListView::SetSmallImages(TImageList* value) {
  SmallImages = value;
  Send(Handle, LVM_SETIMAGELIST, LVSIL_SMALL, value ? value->Handle : nullptr);
}

void TListView::SetLargeImages(TImageList* value) {
  LargeImages = value;
  Send(Handle, LVM_SETIMAGELIST, LVSIL_NORMAL, value ? value->Handle : nullptr);
}

const TListViewItem* TListView::ItemOf(int index) {
  if (!OwnerData) return IsItem(this, index) ? Items[index] : nullptr;
  if (index < 0 || index >= VirtualCount) return nullptr;
  if (index != DataIndex) {
    DataItem.Caption.clear();
    DataItem.SubItems.clear();  // keeps its room for the next row
    DataItem.ImageIndex = -1;
    DataItem.Data = nullptr;
    DataIndex = index;
    FireSlot(OnData, this, index, DataItem);
  }
  return &DataItem;
}
