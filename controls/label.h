// Static text and frames: TLabel (text; an & before a letter makes Alt+letter
// move the focus to the control created after the label) and TGroupBox (a
// framed caption that holds and groups controls, radio buttons above all).
#pragma once

#include <windows.h>

#include <string>

#include "controls/control.h"
#include "controls/control_class.h"
#include "graphics/canvas.h"

enum TTextAlignment : int { TextLeft = 0, TextCenter = 1, TextRight = 2 };

struct TLabel : TControl {
  TSlots<TLabel>::Notify OnClick = nullptr;
  TSlots<TLabel>::Notify OnDblClick = nullptr;
  // With AutoSize: wraps the text at the label's width and takes the height
  // it needs; without, the label takes the width of its text.
  BOOL WordWrap = FALSE;

  // Not focusable: a label is no tab stop.
  explicit TLabel(TControl* parent = nullptr, const std::string& caption = "", int left = 0,
                  int top = 0, int width = 100, int height = 17);
  ~TLabel();
  TLabel(const TLabel&) = delete;
  TLabel& operator=(const TLabel&) = delete;

  int GetAlignment();
  void SetAlignment(int value);
  BOOL GetWordWrap() { return WordWrap; }
  void SetWordWrap(BOOL value);
};

// A container: its children are placed and aligned inside it, and their
// notifications are reflected to them as a form does.
struct TGroupBox : TControl {
  // After the frame and caption: draw with Canvas.
  TSlots<TGroupBox>::Notify OnPaint = nullptr;
  // A form's mouse slots. With any of them set the box takes the mouse,
  // which a group box otherwise lets through to what is behind it.
  TSlots<TGroupBox>::Mouse OnMouseDown = nullptr;
  TSlots<TGroupBox>::Mouse OnMouseUp = nullptr;
  TSlots<TGroupBox>::MouseMove OnMouseMove = nullptr;
  TSlots<TGroupBox>::Notify OnClick = nullptr;
  TCanvas Canvas;

  explicit TGroupBox(TControl* parent = nullptr, const std::string& caption = "", int left = 0,
                     int top = 0, int width = 185, int height = 105);
  ~TGroupBox();
  TGroupBox(const TGroupBox&) = delete;
  TGroupBox& operator=(const TGroupBox&) = delete;
};
