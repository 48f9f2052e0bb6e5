// A date or a time picked over the system's control; DateTime is read and
// written as a plain record.
#pragma once

#include <windows.h>

#include "controls/control.h"
#include "controls/control_class.h"

struct TDateTime {
  int Year = 2000;
  int Month = 1;  // 1 to 12
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  bool operator==(const TDateTime& o) const {
    return Year == o.Year && Month == o.Month && Day == o.Day && Hour == o.Hour &&
           Minute == o.Minute && Second == o.Second;
  }
};

enum TDateTimeKind : int { KindDate = 0, KindTime = 1 };

struct TDateTimePicker : TControl {
  int Kind = KindDate;
  TDateTime DateTime;
  TSlots<TDateTimePicker>::Notify OnChange = nullptr;

  explicit TDateTimePicker(TControl* parent = nullptr, int left = 0, int top = 0, int width = 186,
                           int height = 23);
  ~TDateTimePicker();
  TDateTimePicker(const TDateTimePicker&) = delete;
  TDateTimePicker& operator=(const TDateTimePicker&) = delete;

  int GetKind() { return Kind; }
  // The control is made again with the other format.
  void SetKind(int value);
  TDateTime GetDateTime();
  // A value the calendar does not have (a 31st of April) is refused and the
  // shown one kept.
  void SetDateTime(const TDateTime& value);
};
