// Icons: an image list filled from bitmaps, icons and cursors, drawn as a grid;
// a click picks a cell and the caption says what it holds.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "forms/form.h"
#include "graphics/icon.h"
#include "graphics/image_list.h"

constexpr int kCellSize = 56;
constexpr int kColumns = 6;
constexpr int kMargin = 8;
constexpr COLORREF kKeyColour = RGB(255, 0, 255);  // the bitmaps' background

struct Icons {
  TIcon AppIcon;  // before the form, which shares its handle
  TForm Form;
  TImageList Images;
  std::vector<std::string> Names;  // "kind name", one per image
  int Picked = -1;

  Icons();
  ~Icons();
  Icons(const Icons&) = delete;
  Icons& operator=(const Icons&) = delete;

  // Fills the list and creates the window; the caller shows it.
  void Create();
  void Pick(int cell);
  RECT CellRect(int cell) const;
  int CellAt(int x, int y) const;  // -1 outside every cell
};

int RunIcons();
