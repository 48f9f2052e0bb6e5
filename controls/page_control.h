// Tabbed pages over the system tab control: a TPageControl shows one
// TTabSheet at a time in its display area; each sheet is a container whose
// children align inside it. Ctrl+Tab and Ctrl+Shift+Tab move between pages
// while the focus is inside the control; the dialog keys reach the controls
// of the shown page only (the others are hidden).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "controls/control.h"
#include "controls/control_class.h"
#include "controls/panel.h"

struct TPageControl;

struct TTabSheet : TPanel {
  TPageControl* PageControl = nullptr;  // set while the page is listed there
  std::string Caption;                  // the tab's text

  // Appends the page to the page control (the first page becomes the
  // active one).
  explicit TTabSheet(TPageControl* pageControl = nullptr, const std::string& caption = "");
  ~TTabSheet();
  TTabSheet(const TTabSheet&) = delete;
  TTabSheet& operator=(const TTabSheet&) = delete;

  TPageControl* GetPageControl() { return PageControl; }
  // Appends the page to that page control's pages (once it has a window).
  void SetPageControl(TPageControl* value);
  std::string GetCaption() { return Caption; }
  void SetCaption(const std::string& value);
  // Its position among the pages, or -1.
  int GetPageIndex();
};

struct TPageControl : TControl {
  std::vector<TTabSheet*> Pages;
  TTabSheet* ActivePage = nullptr;
  // Before the user moves to another page (a click on a tab, Ctrl+Tab):
  // AllowChange false keeps the current one.
  void (*OnChanging)(TPageControl* Sender, BOOL& AllowChange) = nullptr;
  // After the user moved to another page.
  TSlots<TPageControl>::Notify OnChange = nullptr;

  explicit TPageControl(TControl* parent = nullptr, int left = 0, int top = 0, int width = 289,
                        int height = 193);
  ~TPageControl();
  TPageControl(const TPageControl&) = delete;
  TPageControl& operator=(const TPageControl&) = delete;

  int GetPageCount() { return static_cast<int>(Pages.size()); }
  TTabSheet* GetPage(int index);
  TTabSheet* GetActivePage() { return ActivePage; }
  // Shows the page (no OnChanging or OnChange: the program chose it).
  void SetActivePage(TTabSheet* page);
  int GetActivePageIndex();
  void SetActivePageIndex(int index);
  // The next (or previous) page, wrapping, as the user would choose it:
  // OnChanging may refuse; OnChange follows.
  void SelectNextPage(bool forward);
};

// For the loops, before the dialog manager: Ctrl+Tab and Ctrl+Shift+Tab on a
// window inside a page control move between its pages. True when taken.
bool IsPageControlKey(const MSG& msg);
