/*
 * Keeps a native up-down control and the record's Min, Max, Increment and Position in step.
 * Setters store the value first and then send it if a window exists, so values set earlier wait in
 * the fields until FM_CREATED sends them all. Steps made by the user come back as scroll notices,
 * which update Position and fire OnChange. SetPosition holds the value in range and writes the
 * number into the associated control itself.
 */
#include "app/platform.h"
#include "controls/up_down.h"

#include <algorithm>
#include <string>

namespace {

LRESULT CALLBACK UpDownProc(HWND, UINT, WPARAM, LPARAM);

TControlClass UpDownClass("TUpDown", UPDOWN_CLASSA, UpDownProc);

// No UDS_ALIGNRIGHT: the system would move the edit behind its record's
// back; the record places itself instead.
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

void ApplyRange(TUpDown* u) {
  if (u->Handle) SendMessageA(u->Handle, UDM_SETRANGE32, u->Min, u->Max);
}

void ApplyIncrement(TUpDown* u) {
  if (!u->Handle) return;
  // A step below 1 is sent as 1, while the field keeps what was set.
  UDACCEL accel = {0, static_cast<UINT>(std::max(1, u->Increment))};
  SendMessageA(u->Handle, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
}

void ShowPosition(TUpDown* u) {
  if (u->Handle) SendMessageA(u->Handle, UDM_SETPOS32, 0, u->Position);
  // The buddy shows the number (the up-down writes it only on a step).
  if (u->Associate && u->Associate->Handle)
    SetWindowTextA(u->Associate->Handle, std::to_string(u->Position).c_str());
}

void Bind(TUpDown* u) {
  if (!u->Handle) return;
  SendMessageA(u->Handle, UDM_SETBUDDY,
               reinterpret_cast<WPARAM>(u->Associate ? u->Associate->Handle : nullptr), 0);
}

LRESULT CALLBACK UpDownProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* u = static_cast<TUpDown*>(UpDownClass.Record(h, m));
  if (u) {
    switch (m) {
      case FM_CREATED:
        // The range goes in before the position, because the native control holds a position to
        // its current range.
        ApplyRange(u);
        ApplyIncrement(u);
        Bind(u);
        ShowPosition(u);
        break;
      case FM_VSCROLL:
      case FM_HSCROLL:
        if (LOWORD(w) == SB_THUMBPOSITION) {
          int position = static_cast<int>(SendMessageA(h, UDM_GETPOS32, 0, 0));
          // OnChange fires only when the number moved; Position is stored first, so the slot reads
          // the new value.
          if (position != u->Position) {
            u->Position = position;
            FireSlot(u->OnChange, u);
          }
        }
        return 0;
    }
  }
  return UpDownClass.CallBase(h, m, w, l);
}

}  // namespace

TUpDown::TUpDown(TControl* parent, int left, int top, int width, int height)
    : TControl("TUpDown", UPDOWN_CLASSA, "", left, top, width, height, kStyle, 0, nullptr) {
  UpDownClass.Add(this);
  if (parent) SetParent(parent);
}

TUpDown::~TUpDown() { UpDownClass.Release(this); }

void TUpDown::SetAssociate(TControl* value) {
  Associate = value;
  if (value) SetBounds(value->Left + value->Width, value->Top, Width, value->Height);
  // The field and the bounds are set even so; FM_CREATED does the binding later.
  if (!IsLivingControl(this)) return;
  Bind(this);
  ShowPosition(this);
}

void TUpDown::SetMin(int value) {
  Min = value;
  ApplyRange(this);
  // Brings Position into the new range: at 5, raising Min to 8 moves it to 8.
  SetPosition(Position);
}

void TUpDown::SetMax(int value) {
  Max = value;
  ApplyRange(this);
  SetPosition(Position);
}

int TUpDown::GetPosition() {
  if (Handle) Position = static_cast<int>(SendMessageA(Handle, UDM_GETPOS32, 0, 0));
  return Position;
}

void TUpDown::SetPosition(int value) {
  // Min may exceed Max: with Min 10 and Max 0, a value of 15 becomes 10.
  int low = std::min(Min, Max), high = std::max(Min, Max);
  Position = std::max(low, std::min(value, high));
  ShowPosition(this);
}

void TUpDown::SetIncrement(int value) {
  Increment = value;
  ApplyIncrement(this);
}
