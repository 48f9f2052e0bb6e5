/*
 * Wraps the system's date and time control in a record whose DateTime field holds the last known
 * value. Setting checks a value, stores it and sends it to the window if there is one; reading
 * refreshes the field from the window first. FM_CREATED sends the field into each new window, so a
 * value set earlier, or kept across a change of kind, shows up there.
 */
#include "app/platform.h"
#include "controls/date_time_picker.h"

namespace {

LRESULT CALLBACK DateTimePickerProc(HWND, UINT, WPARAM, LPARAM);

TControlClass DateTimePickerClass("TDateTimePicker", DATETIMEPICK_CLASSA, DateTimePickerProc);

const DWORD kKindStyle[] = {
    DTS_SHORTDATEFORMAT,  // KindDate
    DTS_TIMEFORMAT,       // KindTime
};

DWORD StyleFor(int kind) {
  return WS_CHILD | WS_VISIBLE | WS_TABSTOP | kKindStyle[kind == KindTime ? 1 : 0];
}

SYSTEMTIME ToSystem(const TDateTime& d) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(d.Year);
  st.wMonth = static_cast<WORD>(d.Month);
  st.wDay = static_cast<WORD>(d.Day);
  st.wHour = static_cast<WORD>(d.Hour);
  st.wMinute = static_cast<WORD>(d.Minute);
  st.wSecond = static_cast<WORD>(d.Second);
  return st;
}

TDateTime FromSystem(const SYSTEMTIME& st) {
  TDateTime d;
  d.Year = st.wYear;
  d.Month = st.wMonth;
  d.Day = st.wDay;
  d.Hour = st.wHour;
  d.Minute = st.wMinute;
  d.Second = st.wSecond;
  return d;
}

// Checked against the calendar: the control would take a 31st of April.
bool IsValid(const TDateTime& d) {
  // The month has to be checked before it indexes kDays below.
  if (d.Year < 1601 || d.Year > 9999 || d.Month < 1 || d.Month > 12 || d.Day < 1) return false;
  if (d.Hour < 0 || d.Hour > 23 || d.Minute < 0 || d.Minute > 59 || d.Second < 0 || d.Second > 59)
    return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2024 divides by 4 and not by 100, so February gets 28 + 1 = 29 days; 1900 divides by 100 but
  // not by 400 and keeps 28.
  bool leap = (d.Year % 4 == 0 && d.Year % 100 != 0) || d.Year % 400 == 0;
  int days = kDays[d.Month - 1] + (d.Month == 2 && leap ? 1 : 0);
  return d.Day <= days;
}

void Apply(TDateTimePicker* p) {
  if (!p->Handle) return;
  SYSTEMTIME st = ToSystem(p->DateTime);
  SendMessageA(p->Handle, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

LRESULT CALLBACK DateTimePickerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* p = static_cast<TDateTimePicker*>(DateTimePickerClass.Record(h, m));
  if (p) {
    switch (m) {
      case FM_CREATED:
        Apply(p);
        break;
      case FM_NOTIFY:
        if (w == static_cast<WPARAM>(DTN_DATETIMECHANGE)) {
          // Copied first because GetDateTime overwrites the field; a notification that brings the
          // same value again fires nothing.
          TDateTime before = p->DateTime;
          if (!(p->GetDateTime() == before)) FireSlot(p->OnChange, p);
        }
        return 0;
    }
  }
  return DateTimePickerClass.CallBase(h, m, w, l);
}

}  // namespace

TDateTimePicker::TDateTimePicker(TControl* parent, int left, int top, int width, int height)
    : TControl("TDateTimePicker", DATETIMEPICK_CLASSA, "", left, top, width, height,
               StyleFor(KindDate), 0, nullptr) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  DateTime = FromSystem(now);
  DateTimePickerClass.Add(this);
  if (parent) SetParent(parent);
}

TDateTimePicker::~TDateTimePicker() { DateTimePickerClass.Release(this); }

void TDateTimePicker::SetKind(int value) {
  if (value != KindDate && value != KindTime) return;
  // Stores what the window shows, since the remade window is filled from DateTime.
  GetDateTime();
  Kind = value;
  // StyleFor starts from scratch, so the disabled bit is carried over by hand.
  Style = StyleFor(value) | (Style & WS_DISABLED);
  if (Handle) RecreateHandle();
}

TDateTime TDateTimePicker::GetDateTime() {
  SYSTEMTIME st = {};
  // Without a window, or when the control reports no valid time, the stored value is the answer.
  if (Handle &&
      SendMessageA(Handle, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID)
    DateTime = FromSystem(st);
  return DateTime;
}

void TDateTimePicker::SetDateTime(const TDateTime& value) {
  if (!IsValid(value)) return;
  DateTime = value;
  Apply(this);
}
