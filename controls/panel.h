// A container with a window of its own: it places and aligns its children,
// reflects their notifications to them as a form does, passes its font on,
// and draws its background, bevel and caption.
#pragma once

#include <windows.h>

#include <string>

#include "controls/control.h"
#include "controls/control_class.h"

enum TBevel : int { BevelNone = 0, BevelLowered = 1, BevelRaised = 2 };

struct TPanel : TControl {
  int BevelOuter = BevelRaised;
  HFONT Font = nullptr;  // the font it was given (WM_SETFONT); not owned
  TSlots<TPanel>::Notify OnClick = nullptr;
  TSlots<TPanel>::Notify OnResize = nullptr;
  TSlots<TPanel>::Mouse OnMouseDown = nullptr;
  TSlots<TPanel>::Mouse OnMouseUp = nullptr;
  TSlots<TPanel>::MouseMove OnMouseMove = nullptr;

  explicit TPanel(TControl* parent = nullptr, const std::string& caption = "", int left = 0,
                  int top = 0, int width = 185, int height = 41);
  ~TPanel();
  TPanel(const TPanel&) = delete;
  TPanel& operator=(const TPanel&) = delete;

  int GetBevelOuter() { return BevelOuter; }
  void SetBevelOuter(int value);
};
