// Scribble: draw with the mouse, pick the pen from a context menu, save the
// drawing as a BMP file.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "controls/control.h"
#include "forms/form.h"
#include "menus/menu_item.h"

struct TStroke {
  COLORREF Color;
  int Width;
  std::vector<POINT> Points;
};

enum : int {
  CmdClear = 100,
  CmdSave,
  CmdExit,
  CmdAbout,
  CmdColour = 200,  // + index into kPenColours
  CmdWidth = 300,   // + index into kPenWidths
};

constexpr int kColourCount = 4;
constexpr int kWidthCount = 3;
extern const COLORREF kPenColours[kColourCount];
extern const int kPenWidths[kWidthCount];

struct Scribble {
  TForm Form;
  TMenuItem FileMenu, ClearItem, SaveItem, FileSeparator, ExitItem;
  TMenuItem PenMenu, PenSeparator, ColourItems[kColourCount], WidthItems[kWidthCount];
  TMenuItem HelpMenu, AboutItem;
  // The context menu's entries, twins of the Pen menu's.
  TMenuItem PopupColours[kColourCount], PopupSeparator, PopupWidths[kWidthCount];

  std::vector<TStroke> Strokes;
  bool Drawing = false;
  POINT Last = {};
  std::string FileName = "scribble.bmp";
  int AboutResult = 0;  // what the About box last returned

  Scribble();
  ~Scribble();
  Scribble(const Scribble&) = delete;
  Scribble& operator=(const Scribble&) = delete;

  // Creates the window with its menus; the caller shows it.
  void Create();
  void Clear();
  void Save();
  void ShowAbout();
  void ChoosePen(int colour, int width);
};

// Draws the strokes on any device context: the window while painting, a
// memory bitmap while saving.
void DrawStrokes(HDC dc, const std::vector<TStroke>& strokes);

// The program: creates the form, runs until it is closed.
int RunScribble(const std::string& fileName);
