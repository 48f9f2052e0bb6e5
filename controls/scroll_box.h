// A container whose children may reach past its client area: scroll bars
// appear when they do, the wheel scrolls, and a child that takes the focus
// is scrolled into view.
#pragma once

#include <windows.h>

#include "controls/control.h"
#include "controls/control_class.h"

struct TScrollBox : TControl {
  // How far the content is scrolled, in units from its top-left corner.
  int HorzPosition = 0;
  int VertPosition = 0;
  int LineStep = 10;  // units per arrow of a bar; a wheel notch scrolls three

  explicit TScrollBox(TControl* parent = nullptr, int left = 0, int top = 0, int width = 185,
                      int height = 150);
  ~TScrollBox();
  TScrollBox(const TScrollBox&) = delete;
  TScrollBox& operator=(const TScrollBox&) = delete;

  // Scrolls the content (within its extent) and moves the children with it.
  void ScrollTo(int horz, int vert);
  // Scrolls just enough for the child to be wholly visible where it can be.
  void ScrollInView(TControl* child);
  // The bars again, for the children's present extent (after children moved
  // or grew; the box does it itself when it is resized).
  void UpdateScrollBars();
  // The extent of the content: the far edges of the children, scrolled back.
  SIZE ContentSize();
};
