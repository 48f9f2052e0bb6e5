/*
 * Turns mouse drags into strokes, shows them while they are drawn and saves the picture as a
 * bitmap. The mouse slots draw each segment straight on the form's canvas and also append its
 * point to Strokes. DrawStrokes replays that list, both when the window is repainted and when Save
 * renders into memory, so anything missing from the list is lost at the next repaint. ChoosePen
 * keeps the pen indexes, the canvas pen and the check marks of both menus in step.
 */
#include "examples/scribble/scribble.h"

#include "app/application.h"
#include "controls/button.h"
#include "controls/label.h"
#include "graphics/bitmap.h"
#include "graphics/pen.h"

const COLORREF kPenColours[kColourCount] = {RGB(0, 0, 0), RGB(220, 0, 0), RGB(0, 160, 0),
                                            RGB(0, 0, 220)};
const int kPenWidths[kWidthCount] = {1, 3, 8};

namespace {

// Same order as kPenColours: one index picks the caption, the colour and the command id.
const char* const kColourNames[kColourCount] = {"&Black", "&Red", "&Green", "B&lue"};
const char* const kWidthNames[kWidthCount] = {"&Thin", "&Medium", "T&hick"};

// Slots get only the record that fired them, and a menu item carries nothing
// of the program's: the one window of the program is reached from here.
Scribble* g_app = nullptr;

int g_colour = 0;  // indexes of the pen in use
int g_width = 0;

void OnClear(TMenuItem*) { g_app->Clear(); }
void OnSave(TMenuItem*) { g_app->Save(); }
void OnExit(TMenuItem*) { SendMessageA(g_app->Form.Handle, WM_CLOSE, 0, 0); }
void OnAbout(TMenuItem*) { g_app->ShowAbout(); }
// The id gives the index, so 202 - 200 picks entry 2, green; the width stays as it was.
void OnColour(TMenuItem* item) { g_app->ChoosePen(item->CommandId - CmdColour, g_width); }
void OnWidth(TMenuItem* item) { g_app->ChoosePen(g_colour, item->CommandId - CmdWidth); }

void OnMouseDown(TForm* f, int button, int x, int y, int) {
  if (button != ButtonLeft) return;
  SetCapture(f->Handle);  // keep the stroke when the mouse leaves the window
  g_app->Drawing = true;
  g_app->Last = {x, y};
  // The stroke keeps its own colour and width, so a later pen change does not alter it. It starts
  // with one point, which DrawStrokes relies on.
  g_app->Strokes.push_back(TStroke{kPenColours[g_colour], kPenWidths[g_width], {{x, y}}});
  // A press without a move still leaves a dot.
  f->Canvas.Line(x, y, x + 1, y);
}

void OnMouseMove(TForm* f, int x, int y, int) {
  // Moves without a stroke under way are ignored; past this line the stroke to extend is the last
  // in the list.
  if (!g_app->Drawing) return;
  // The canvas keeps no context between calls, so it has no current
  // position: every segment is drawn from the point kept here.
  f->Canvas.Line(g_app->Last.x, g_app->Last.y, x, y);
  g_app->Last = {x, y};
  g_app->Strokes.back().Points.push_back({x, y});
}

void OnMouseUp(TForm* f, int button, int x, int y, int keys) {
  if (button != ButtonLeft || !g_app->Drawing) return;
  // Adds the final segment if the button came up somewhere new. This has to precede clearing
  // Drawing, because OnMouseMove returns at once without it.
  if (x != g_app->Last.x || y != g_app->Last.y) OnMouseMove(f, x, y, keys);
  g_app->Drawing = false;
  ReleaseCapture();
}

void OnPaint(TForm*, HDC dc) { DrawStrokes(dc, g_app->Strokes); }

void OnClose(TForm*, int&) { PostQuitMessage(0); }

void Item(TMenuItem& item, const char* caption, int id, void (*click)(TMenuItem*)) {
  item.SetCaption(caption);
  item.CommandId = id;
  item.OnClick = click;
}

// The colour and width entries of one menu; both menus get the same ids, so
// each slot reads its choice from the id alone.
void PenEntries(TMenuItem* colours, TMenuItem* widths) {
  for (int i = 0; i < kColourCount; ++i) Item(colours[i], kColourNames[i], CmdColour + i, OnColour);
  for (int i = 0; i < kWidthCount; ++i) Item(widths[i], kWidthNames[i], CmdWidth + i, OnWidth);
}

}  // namespace

// Later strokes cover earlier ones, as they did when drawn. The context gets its own pen back
// after each stroke.
void DrawStrokes(HDC dc, const std::vector<TStroke>& strokes) {
  for (const TStroke& s : strokes) {
    TPen pen(PS_SOLID, s.Color, s.Width);
    HGDIOBJ old = SelectObject(dc, pen.Handle);
    // Needs at least one point in every stroke, as front() on an empty vector is undefined.
    const POINT& first = s.Points.front();
    MoveToEx(dc, first.x, first.y, nullptr);
    // LineTo leaves out its end point, so this marks the starting point; a Polyline of a single
    // point would draw nothing.
    LineTo(dc, first.x + 1, first.y);
    Polyline(dc, s.Points.data(), static_cast<int>(s.Points.size()));
    // A pen must not be deleted while selected, and this one goes at the end of the loop body.
    SelectObject(dc, old);
  }
}

Scribble::Scribble() { g_app = this; }

Scribble::~Scribble() {
  // Another Scribble constructed since then keeps its own pointer.
  if (g_app == this) g_app = nullptr;
}

void Scribble::Create() {
  Item(ClearItem, "&Clear", CmdClear, OnClear);
  Item(SaveItem, "&Save as BMP", CmdSave, OnSave);
  SaveItem.SetShortCut(TextToShortCut("Ctrl+S"));
  FileSeparator.SetCaption("-");
  Item(ExitItem, "E&xit", CmdExit, OnExit);
  ExitItem.SetShortCut(TextToShortCut("Alt+F4"));
  FileMenu.SetCaption("&File");
  for (TMenuItem* i : {&ClearItem, &SaveItem, &FileSeparator, &ExitItem}) FileMenu.Add(i);

  PenEntries(ColourItems, WidthItems);
  PenSeparator.SetCaption("-");
  PenMenu.SetCaption("&Pen");
  for (TMenuItem& i : ColourItems) PenMenu.Add(&i);
  PenMenu.Add(&PenSeparator);
  for (TMenuItem& i : WidthItems) PenMenu.Add(&i);

  Item(AboutItem, "&About Scribble...", CmdAbout, OnAbout);
  HelpMenu.SetCaption("&Help");
  HelpMenu.Add(&AboutItem);

  // The context menu gets separate items with the same ids and slots, so a choice in either menu
  // ends in the same ChoosePen call.
  PenEntries(PopupColours, PopupWidths);
  PopupSeparator.SetCaption("-");
  for (TMenuItem& i : PopupColours) Form.PopupMenu.Add(&i);
  Form.PopupMenu.Add(&PopupSeparator);
  for (TMenuItem& i : PopupWidths) Form.PopupMenu.Add(&i);

  Form.MainMenu.Add(&FileMenu);
  Form.MainMenu.Add(&PenMenu);
  Form.MainMenu.Add(&HelpMenu);

  Form.SetColor(RGB(255, 255, 255));
  Form.SetWidth(480);
  Form.SetHeight(360);
  Form.OnMouseDown = OnMouseDown;
  Form.OnMouseMove = OnMouseMove;
  Form.OnMouseUp = OnMouseUp;
  Form.OnPaint = OnPaint;
  Form.OnClose = OnClose;
  Form.SetParent(nullptr);
  Form.SetCaption("Scribble");
  Form.SetCenter(TRUE);
  // Starts with the thin black pen and sets the first check marks, once both sets of items are
  // filled in.
  ChoosePen(0, 0);
}

void Scribble::ChoosePen(int colour, int width) {
  g_colour = colour;
  g_width = width;
  // New segments use this pen, while repaints use the values stored in the stroke; both come from
  // the same tables, so they match.
  Form.Canvas.Pen.SetColor(kPenColours[colour]);
  Form.Canvas.Pen.SetWidth(kPenWidths[width]);
  // Every item is set, not just the chosen one, which also removes the previous mark.
  for (int i = 0; i < kColourCount; ++i) {
    ColourItems[i].SetChecked(i == colour);
    PopupColours[i].SetChecked(i == colour);
  }
  for (int i = 0; i < kWidthCount; ++i) {
    WidthItems[i].SetChecked(i == width);
    PopupWidths[i].SetChecked(i == width);
  }
}

void Scribble::Clear() {
  Strokes.clear();
  Form.Invalidate();
}

void Scribble::Save() {
  // The picture has the size of the client area: parts of a stroke dragged beyond it are kept in
  // Strokes but not in the file.
  const int w = Form.GetClientWidth(), h = Form.GetClientHeight();
  HDC screen = GetDC(nullptr);
  // Made to match the screen, not the memory context, which starts with a monochrome bitmap and
  // would give a black and white picture.
  HBITMAP image = CreateCompatibleBitmap(screen, w, h);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, image);
  RECT all = {0, 0, w, h};
  // A new bitmap's contents are undefined, so the background is painted before the strokes.
  FillRect(dc, &all, Form.Brush);
  DrawStrokes(dc, Strokes);
  // Releases the bitmap from the context before the context is deleted and the bitmap is handed
  // on.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);

  TBitmap bitmap;
  bitmap.AssignHandle(image);  // a copy of its own
  DeleteObject(image);
  bitmap.SaveToFile(FileName);
  Form.SetCaption("Scribble - " + FileName);
}

void Scribble::ShowAbout() {
  TForm about;
  about.SetBorderStyle(BorderDialog);
  about.SetWidth(260);
  about.SetHeight(130);
  about.SetParent(&Form);  // owned by the main window
  about.SetCaption("About Scribble");
  about.SetCenter(TRUE);
  // Declared after the form, so the label and the button are destroyed before it.
  TLabel text(&about, "Scribble, a Formwork example.", 20, 16, 220, 20);
  TButton ok(&about, "OK", 90, 50);
  ok.SetDefault(TRUE);
  ok.SetModalResult(mrOk);  // ends ShowModal with IDOK
  AboutResult = about.ShowModal();
}

int RunScribble(const std::string& fileName) {
  Scribble app;
  // An empty name keeps the default, scribble.bmp.
  if (!fileName.empty()) app.FileName = fileName;
  app.Create();
  Application.SetMainWindow(app.Form.Handle);
  app.Form.SetVisible(TRUE);
  Application.Run();
  return 0;
}
