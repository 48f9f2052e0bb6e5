/*
 * Shows bitmaps, icons and cursors from one image list in a grid and names the clicked cell in the
 * caption. Create adds an image and a name together for each entry, so one index serves the image,
 * the name and the cell. Painting gets a cell's place from CellRect; a left click goes through
 * CellAt to Pick, which stores the cell and repaints the form.
 */
#include "examples/icons/icons.h"

#include "app/application.h"
#include "graphics/bitmap.h"
#include "graphics/brush.h"
#include "graphics/cursor.h"

namespace {

// The slots are plain functions with no object of their own, so they reach the Icons made last
// through this pointer.
Icons* g_app = nullptr;  // what the form's slots work on

struct SystemImage {
  const char* Id;  // a MAKEINTRESOURCE number
  const char* Name;
};

const SystemImage kSystemIcons[] = {
    {IDI_APPLICATION, "application"},
    {IDI_INFORMATION, "information"},
    {IDI_QUESTION, "question"},
    {IDI_WARNING, "warning"},
    {IDI_ERROR, "error"},
};
const SystemImage kSystemCursors[] = {
    {IDC_ARROW, "arrow"}, {IDC_IBEAM, "text"},   {IDC_WAIT, "wait"},
    {IDC_CROSS, "cross"}, {IDC_SIZEALL, "move"}, {IDC_NO, "no"},
};
const char* const kBitmaps[] = {"BALL", "GEM", "BOX"};

void OnPaint(TForm*, HDC dc) {
  Icons& app = *g_app;
  TBrush frame(BS_SOLID, GetSysColor(COLOR_BTNSHADOW));
  TBrush picked(BS_SOLID, GetSysColor(COLOR_HIGHLIGHT));
  for (int i = 0; i < static_cast<int>(app.Names.size()); ++i) {
    RECT r = app.CellRect(i);
    // The highlight goes first, or it would cover the frame and the image.
    if (i == app.Picked) FillRect(dc, &r, picked.Handle);
    FrameRect(dc, &r, frame.Handle);
    // Centres the image: a cell of 48 with an image 32 wide would leave 8 on either side.
    const int inset = (kCellSize - app.Images.GetWidth()) / 2;
    app.Images.Draw(i, dc, r.left + inset, r.top + inset);
  }
}

void OnMouseDown(TForm*, int button, int x, int y, int) {
  if (button == ButtonLeft) g_app->Pick(g_app->CellAt(x, y));
}

void OnClose(TForm*, int&) { PostQuitMessage(0); }

}  // namespace

Icons::Icons() { g_app = this; }

Icons::~Icons() {
  // A newer Icons may have taken the pointer over; it is then left alone.
  if (g_app == this) g_app = nullptr;
}

void Icons::Create() {
  Images.SetWidth(32);
  Images.SetHeight(32);
  for (const char* name : kBitmaps) {
    TBitmap image;
    image.LoadFromResource(name);
    Images.AddMasked(image, kKeyColour);
    // Every image added needs its name: the size of Names decides how many cells are drawn and can
    // be clicked.
    Names.push_back(std::string("bitmap ") + name);
  }
  AppIcon.LoadFromResource("APP");
  Images.AddIcon(AppIcon);
  Names.push_back("icon app");
  for (const SystemImage& s : kSystemIcons) {
    TIcon icon;
    icon.SetHandle(LoadIconA(nullptr, s.Id));  // shared system icon
    Images.AddIcon(icon);
    Names.push_back(std::string("icon ") + s.Name);
  }
  for (const SystemImage& s : kSystemCursors) {
    TCursor cursor;
    cursor.SetHandle(LoadCursorA(nullptr, s.Id));
    Images.AddCursor(cursor);
    Names.push_back(std::string("cursor ") + s.Name);
  }

  // Rounds up so that a partly filled last row counts: 15 names in 4 columns would need (15 + 3) /
  // 4 = 4 rows.
  const int rows = (static_cast<int>(Names.size()) + kColumns - 1) / kColumns;
  Form.SetIcon(AppIcon);
  // The slots are set before SetParent, so they are in place for any message the form receives
  // from then on.
  Form.OnPaint = OnPaint;
  Form.OnMouseDown = OnMouseDown;
  Form.OnClose = OnClose;
  Form.SetParent(nullptr);
  // The client area fits the grid: the frame's size is only known now.
  RECT want = {0, 0, 2 * kMargin + kColumns * kCellSize, 2 * kMargin + rows * kCellSize};
  // Widens the rectangle by the frame. Left and top become negative, so the sizes below are
  // differences and not just right and bottom.
  AdjustWindowRectEx(&want, Form.GetStyle(), FALSE, Form.GetExStyle());
  Form.SetWidth(want.right - want.left);
  Form.SetHeight(want.bottom - want.top);
  Form.SetCenter(TRUE);
  Form.SetCaption("Icons");
  Images.SetOwnerWindow(Form.Handle);
}

// cell must be -1 or an index into Names, which is what CellAt returns; the name is looked up
// without another check.
void Icons::Pick(int cell) {
  Picked = cell;
  if (cell < 0)
    Form.SetCaption("Icons");
  else
    Form.SetCaption("Icons - cell " + std::to_string(cell) + ": " + Names[cell]);
  Form.Invalidate();
}

RECT Icons::CellRect(int cell) const {
  // Cells run row by row: with 4 columns, cell 5 would be in column 1 of row 1.
  const int x = kMargin + (cell % kColumns) * kCellSize;
  const int y = kMargin + (cell / kColumns) * kCellSize;
  return RECT{x, y, x + kCellSize, y + kCellSize};
}

int Icons::CellAt(int x, int y) const {
  // Division rounds toward zero, so without this test a point just inside the margin would count
  // as column 0 or row 0.
  if (x < kMargin || y < kMargin) return -1;
  const int column = (x - kMargin) / kCellSize, row = (y - kMargin) / kCellSize;
  const int cell = row * kColumns + column;
  // Without the column test a click right of the grid would hit the first cell of the next row.
  return column < kColumns && cell < static_cast<int>(Names.size()) ? cell : -1;
}

int RunIcons() {
  // Lives until Run returns, as the slots use it through g_app for as long as messages arrive.
  Icons app;
  app.Create();
  Application.SetMainWindow(app.Form.Handle);
  app.Form.SetVisible(TRUE);
  Application.Run();
  return 0;
}
