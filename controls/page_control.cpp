/*
 * Keeps the system's tab control and a list of sheets in step: tab i stands for Pages[i], and
 * ActivePage is the sheet shown. A sheet joins through SetPageControl and leaves in its
 * destructor, and both change the list and the tabs together. A choice by the user comes in as a
 * tab notification or as Ctrl+Tab, asks OnChanging first and reports OnChange afterwards. Both
 * ways end in SetActivePage, which selects the tab, swaps the visible sheets and takes the focus
 * out of the one that hides.
 */
#include "app/platform.h"
#include "controls/page_control.h"

#include <algorithm>

namespace {

LRESULT CALLBACK PageControlProc(HWND, UINT, WPARAM, LPARAM);

TControlClass PageControlClass("TPageControl", WC_TABCONTROLA, PageControlProc);

void InsertTab(TPageControl* pc, int index, const std::string& caption) {
  if (!pc->Handle) return;
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  // The text is only read on insertion; the cast is there because TCITEMA holds a non-const
  // pointer.
  item.pszText = const_cast<char*>(caption.c_str());
  SendMessageA(pc->Handle, TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
}

// The user's choice of the page at index: asked first, told after.
void ChangeTo(TPageControl* pc, int index) {
  if (index < 0 || index >= pc->GetPageCount() || pc->Pages[index] == pc->ActivePage) return;
  BOOL allow = TRUE;
  FireSlot(pc->OnChanging, pc, allow);
  // OnChanging may free the page control, so this is checked before pc is used again.
  // SetActivePageIndex checks the index anew, in case pages went meanwhile.
  if (!allow || !IsLivingControl(pc)) return;
  pc->SetActivePageIndex(index);
  FireSlot(pc->OnChange, pc);
}

LRESULT CALLBACK PageControlProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* pc = static_cast<TPageControl*>(PageControlClass.Record(h, m));
  if (!pc) return PageControlClass.CallBase(h, m, w, l);
  switch (m) {
    case FM_NOTIFY:
      if (w == static_cast<WPARAM>(TCN_SELCHANGING)) {
        BOOL allow = TRUE;
        FireSlot(pc->OnChanging, pc, allow);
        return allow ? FALSE : TRUE;  // TRUE keeps the current tab
      }
      if (w == static_cast<WPARAM>(TCN_SELCHANGE)) {
        // The tab control has already moved its selection when TCN_SELCHANGE comes, so this reads
        // the new tab; the sheets still have to follow.
        int index = static_cast<int>(SendMessageA(h, TCM_GETCURSEL, 0, 0));
        if (index >= 0 && index < pc->GetPageCount()) {
          pc->SetActivePage(pc->Pages[index]);
          if (IsLivingControl(pc)) FireSlot(pc->OnChange, pc);
        }
      }
      return 0;
    case FM_CTLCOLOR:
      return ParentBackground(pc, reinterpret_cast<HDC>(w));
    case WM_SIZE: {
      // The base goes first, so that the tab control has its new size when the children are placed
      // in it.
      LRESULT r = PageControlClass.CallBase(h, m, w, l);
      pc->Realign();  // the display area follows the tab's size
      return r;
    }
    case WM_SETFONT: {
      LRESULT r = PageControlClass.CallBase(h, m, w, l);
      PassFontToChildren(pc, w, l);
      if (IsLivingControl(pc)) pc->Realign();  // the tabs' height changed
      return r;
    }
    case WM_COMMAND:
      // The tab control keeps its pages' commands (a modal button's click
      // that a page sends up) from the form: they go on to the parent.
      if (l) return SendMessageA(GetParent(h), m, w, l);
      break;
  }
  return PageControlClass.CallBase(h, m, w, l);
}

TPageControl* PageControlOf(HWND window) {
  return static_cast<TPageControl*>(PageControlClass.Record(window, 0));
}

}  // namespace

TTabSheet::TTabSheet(TPageControl* pageControl, const std::string& caption)
    : TPanel(nullptr, "", 0, 0, 0, 0), Caption(caption) {
  BevelOuter = BevelNone;
  Align = AlignClient;
  // Hidden until it is the active page.
  Style &= ~static_cast<DWORD>(WS_VISIBLE);
  Visible = FALSE;
  if (pageControl) SetPageControl(pageControl);
}

void TTabSheet::SetPageControl(TPageControl* value) {
  // A page joins once: with PageControl already set the call does nothing, so a page can't move to
  // another page control.
  if (!value || PageControl) return;
  SetParent(value);
  if (Parent != value) return;  // no window: not a page
  PageControl = value;
  value->Pages.push_back(this);
  InsertTab(value, value->GetPageCount() - 1, Caption);
  if (!value->ActivePage) value->SetActivePage(this);
}

TTabSheet::~TTabSheet() {
  TPageControl* pc = PageControl;
  if (!IsLivingControl(pc)) return;
  int index = GetPageIndex();
  if (index < 0) return;
  pc->Pages.erase(pc->Pages.begin() + index);
  if (pc->Handle) SendMessageA(pc->Handle, TCM_DELETEITEM, index, 0);
  if (pc->ActivePage == this) {
    // Cleared first, so that SetActivePage finds no previous page and doesn't try to hide this one
    // while it is being destroyed. The page that moved into the gap is shown, or else the new last
    // one: with three pages, deleting index 2 leaves two, and min(2, 1) shows index 1.
    pc->ActivePage = nullptr;
    if (!pc->Pages.empty()) pc->SetActivePageIndex(std::min(index, pc->GetPageCount() - 1));
  }
}

void TTabSheet::SetCaption(const std::string& value) {
  // Stored before the checks, so a page not yet listed brings its caption along when InsertTab
  // runs.
  Caption = value;
  int index = GetPageIndex();
  if (index < 0 || !PageControl->Handle) return;
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(Caption.c_str());
  SendMessageA(PageControl->Handle, TCM_SETITEMA, index, reinterpret_cast<LPARAM>(&item));
}

int TTabSheet::GetPageIndex() {
  if (!PageControl) return -1;
  auto& pages = PageControl->Pages;
  auto it = std::find(pages.begin(), pages.end(), this);
  return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

TPageControl::TPageControl(TControl* parent, int left, int top, int width, int height)
    : TControl("TPageControl", "SysTabControl32", "", left, top, width, height,
               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
               WS_EX_CONTROLPARENT, nullptr) {
  PageControlClass.Add(this);
  if (parent) SetParent(parent);
}

TPageControl::~TPageControl() {
  // The pages outlive their page control only as records without a place.
  for (TTabSheet* page : Pages)
    if (IsLivingControl(page)) page->PageControl = nullptr;
  Pages.clear();
  PageControlClass.Release(this);
}

TTabSheet* TPageControl::GetPage(int index) {
  return index >= 0 && index < GetPageCount() ? Pages[index] : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
  auto it = std::find(Pages.begin(), Pages.end(), page);
  if (it == Pages.end()) return;
  TTabSheet* previous = ActivePage;
  ActivePage = page;
  // TCM_SETCURSEL sends no TCN_SELCHANGING or TCN_SELCHANGE, so a choice by the program fires
  // neither slot. The tab is selected again even when the page is already the active one.
  if (Handle) SendMessageA(Handle, TCM_SETCURSEL, it - Pages.begin(), 0);
  if (previous == page) return;
  // The focus leaves a page that hides: to the tabs.
  HWND focus = GetFocus();
  bool focusInside = previous && previous->Handle && focus &&
                     (focus == previous->Handle || IsChild(previous->Handle, focus));
  page->SetVisible(TRUE);  // laid out in the display area as it shows
  if (IsLivingControl(previous)) previous->SetVisible(FALSE);
  if (focusInside && Handle) ::SetFocus(Handle);
}

int TPageControl::GetActivePageIndex() {
  auto it = std::find(Pages.begin(), Pages.end(), ActivePage);
  return it == Pages.end() ? -1 : static_cast<int>(it - Pages.begin());
}

void TPageControl::SetActivePageIndex(int index) {
  if (TTabSheet* page = GetPage(index)) SetActivePage(page);
}

void TPageControl::SelectNextPage(bool forward) {
  int n = GetPageCount();
  if (n < 2) return;
  int index = GetActivePageIndex();
  // Adding n - 1 steps back without a negative remainder: with 3 pages at index 0, (0 + 2) % 3 is
  // 2, the last page. With no active page the step starts from index 0.
  ChangeTo(this, ((index < 0 ? 0 : index) + (forward ? 1 : n - 1)) % n);
}

bool IsPageControlKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0)
    return false;
  // Goes up from the key's window until one without WS_CHILD, so with nested page controls the
  // innermost takes the key. It counts as taken even with a single page or when OnChanging
  // refuses.
  for (HWND w = msg.hwnd; w && (GetWindowLongA(w, GWL_STYLE) & WS_CHILD); w = GetParent(w)) {
    if (TPageControl* pc = PageControlOf(w)) {
      pc->SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
      return true;
    }
  }
  return false;
}
