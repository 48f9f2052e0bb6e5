// Spin buttons bound to an edit: the arrows (and the Up and Down keys in the
// edit) step Position by Increment within Min and Max, and the edit shows it.
#pragma once

#include <windows.h>

#include "controls/control.h"
#include "controls/control_class.h"

struct TUpDown : TControl {
  TControl* Associate = nullptr;  // not owned; the up-down sits at its right
  int Min = 0;
  int Max = 100;
  int Position = 0;
  int Increment = 1;
  TSlots<TUpDown>::Notify OnChange = nullptr;

  explicit TUpDown(TControl* parent = nullptr, int left = 0, int top = 0, int width = 17,
                   int height = 23);
  ~TUpDown();
  TUpDown(const TUpDown&) = delete;
  TUpDown& operator=(const TUpDown&) = delete;

  TControl* GetAssociate() { return Associate; }
  // Places the up-down at the control's right edge, its height, and shows
  // Position in it.
  void SetAssociate(TControl* value);
  int GetMin() { return Min; }
  void SetMin(int value);
  int GetMax() { return Max; }
  void SetMax(int value);
  int GetPosition();
  void SetPosition(int value);
  int GetIncrement() { return Increment; }
  void SetIncrement(int value);
};
