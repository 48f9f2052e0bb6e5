// A container with a window of its own: it places and aligns its children,
// reflects their notifications to them as a form does, passes its font on,
// and draws its background, bevel and caption.
#pragma once

#include <windows.h>

#include <string>

#include "controls/control.h"
#include "controls/control_class.h"
#include "graphics/canvas.h"

enum TBevel : int { BevelNone = 0, BevelLowered = 1, BevelRaised = 2 };

struct TPanel : TControl {
  int BevelOuter = BevelRaised;
  HFONT Font = nullptr;  // the font it was given (WM_SETFONT); not owned
  TSlots<TPanel>::Notify OnClick = nullptr;
  TSlots<TPanel>::Notify OnResize = nullptr;
  TSlots<TPanel>::Mouse OnMouseDown = nullptr;
  TSlots<TPanel>::Mouse OnMouseUp = nullptr;
  TSlots<TPanel>::MouseMove OnMouseMove = nullptr;
  TSlots<TPanel>::Notify OnDblClick = nullptr;
  // Direction +1 away from the user, -1 towards, as a form's.
  void (*OnMouseWheel)(TPanel* Sender, int Direction, int X, int Y, int Keys) = nullptr;
  // After the background, bevel and caption: draw with Canvas.
  TSlots<TPanel>::Notify OnPaint = nullptr;
  TCanvas Canvas;

  explicit TPanel(TControl* parent = nullptr, const std::string& caption = "", int left = 0,
                  int top = 0, int width = 185, int height = 41);
  ~TPanel();
  TPanel(const TPanel&) = delete;
  TPanel& operator=(const TPanel&) = delete;

  int GetBevelOuter() { return BevelOuter; }
  void SetBevelOuter(int value);
};
