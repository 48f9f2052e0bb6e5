// Common controls: TProgressBar, TTrackBar and TStatusBar, each a window class
// of its own that behaves as the system's class of that kind. Range and
// position live in the native control while it exists and in the fields
// without one: when the window goes they are read back into the fields (the
// user may have moved the thumb), and a new window gets them when it is made.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "controls/control.h"
#include "controls/control_class.h"

struct TProgressBar : TControl {
  int Min = 0;
  int Max = 100;
  int Position = 0;
  int Step = 10;

  explicit TProgressBar(TControl* parent = nullptr, int left = 0, int top = 0, int width = 150,
                        int height = 17);
  ~TProgressBar();
  TProgressBar(const TProgressBar&) = delete;
  TProgressBar& operator=(const TProgressBar&) = delete;

  int GetMin();
  void SetMin(int value);
  int GetMax();
  void SetMax(int value);
  int GetPosition();
  void SetPosition(int value);  // clamped to Min..Max by the control
  int GetStep() { return Step; }
  void SetStep(int value);
  void StepIt();  // Position + Step, wrapping to Min past Max as the control does
};

struct TTrackBar : TControl {
  int Min = 0;
  int Max = 10;
  int Position = 0;
  TSlots<TTrackBar>::Notify OnChange = nullptr;  // the user moved the thumb
  TSlots<TTrackBar>::Notify OnEnter = nullptr;
  TSlots<TTrackBar>::Notify OnExit = nullptr;

  // Horizontal; TBS_VERT in the style (SetStyle before the window) stands it up.
  explicit TTrackBar(TControl* parent = nullptr, int left = 0, int top = 0, int width = 150,
                     int height = 30);
  ~TTrackBar();
  TTrackBar(const TTrackBar&) = delete;
  TTrackBar& operator=(const TTrackBar&) = delete;

  int GetMin();
  void SetMin(int value);
  int GetMax();
  void SetMax(int value);
  int GetPosition();
  void SetPosition(int value);
};

// Two arrows that step a position within a range; with an Associate (an edit
// beside it) the control shows the position there (UDS_SETBUDDYINT) and sits
// at its right. Up and the arrow keys step by Increment. The Associate's
// window is looked for when the up-down's is made: declare it first.
struct TUpDown : TControl {
  int Min = 0;
  int Max = 100;
  int Position = 0;
  int Increment = 1;
  TControl* Associate = nullptr;  // not owned; the record names it, the window its handle
  TSlots<TUpDown>::Notify OnChange = nullptr;  // the user stepped the position

  explicit TUpDown(TControl* parent = nullptr, int left = 0, int top = 0, int width = 17,
                   int height = 22);
  ~TUpDown();
  TUpDown(const TUpDown&) = delete;
  TUpDown& operator=(const TUpDown&) = delete;

  int GetMin();
  void SetMin(int value);
  int GetMax();
  void SetMax(int value);
  int GetPosition();
  void SetPosition(int value);  // clamped to Min..Max by the control
  int GetIncrement() { return Increment; }
  void SetIncrement(int value);
  TControl* GetAssociate() { return Associate; }
  void SetAssociate(TControl* value);
};

// Aligned at the bottom of its parent. Without panels it shows Text; with
// panels each shows its own text, and a panel of width -1 takes the rest.
struct TStatusBar : TControl {
  std::vector<int> PanelWidths;
  std::vector<std::string> PanelTexts;

  explicit TStatusBar(TControl* parent = nullptr);
  ~TStatusBar();
  TStatusBar(const TStatusBar&) = delete;
  TStatusBar& operator=(const TStatusBar&) = delete;

  int AddPanel(int width, const std::string& text = "");
  int GetPanelCount() { return static_cast<int>(PanelWidths.size()); }
  std::string GetPanelText(int index);  // as the control shows it
  void SetPanelText(int index, const std::string& text);
  int GetPanelWidth(int index);
  void SetPanelWidth(int index, int width);
};
