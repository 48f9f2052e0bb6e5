// A bar between two aligned children that the user drags (or moves with the
// arrow keys once it has the focus) to resize the control on its side. It
// has that control's Align and comes next to it in the parent's Children on
// the inner side: after it for left, top and bottom, before it for right
// (the right pass lays the last child at the edge).
#pragma once

#include <windows.h>

#include "controls/control.h"
#include "controls/control_class.h"

struct TSplitter : TControl {
  // The least size, in units, of the control it resizes and of the room
  // left beside it for the rest of the parent's layout.
  int MinSize = 30;
  TSlots<TSplitter>::Notify OnMoved = nullptr;
  // While a drag lasts: the control resized, its size and the cursor at the
  // press.
  TControl* Resized = nullptr;
  int StartSize = 0;
  POINT StartCursor = {};

  // Aligned left by default (a vertical bar 3 units wide); AlignTop or
  // AlignBottom makes a horizontal bar 3 units high.
  explicit TSplitter(TControl* parent = nullptr, int align = AlignLeft);
  ~TSplitter();
  TSplitter(const TSplitter&) = delete;
  TSplitter& operator=(const TSplitter&) = delete;

  int GetMinSize() { return MinSize; }
  void SetMinSize(int value) { MinSize = value; }
  // The visible control with the same alignment that the bar touches on its
  // near side (left of a left bar, above a top bar), or null.
  TControl* FindControl();
  // Gives the control on its side the size `size`, within MinSize and the
  // room the parent has; returns the size given.
  int ResizeControl(TControl* control, int size);
  bool IsVertical() { return Align == AlignLeft || Align == AlignRight; }
};
