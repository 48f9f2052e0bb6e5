/*
 * Keeps a text file's lines in a list, draws them in a window and lets menu commands sort,
 * reverse, filter, reload and save them. The menu slots receive only the item clicked, so they
 * reach the program through g_app, which the constructor sets. Loading, saving and the edits work
 * on List and finish in Changed, which records whether there are unsaved edits, rebuilds the
 * caption and invalidates the window. OnPaint then draws from List again. RunLines runs the
 * message loop until OnClose posts the quit message.
 */
#include "examples/lines/lines.h"

#include "app/application.h"

namespace {

Lines* g_app = nullptr;  // what the slots work on

void OnSave(TMenuItem*) { g_app->Save(); }
void OnReload(TMenuItem*) { g_app->Load(); }
// Goes through WM_CLOSE, so the menu entry ends the program by the same path as the window's close
// button.
void OnQuit(TMenuItem*) { SendMessageA(g_app->Form.Handle, WM_CLOSE, 0, 0); }
void OnSort(TMenuItem*) { g_app->Sort(); }
void OnSortIgnoringCase(TMenuItem*) { g_app->SortIgnoringCase(); }
void OnReverse(TMenuItem*) { g_app->Reverse(); }
void OnDropBlank(TMenuItem*) { g_app->DropBlank(); }
void OnDropDuplicates(TMenuItem*) { g_app->DropDuplicates(); }

void OnClose(TForm*, int&) { PostQuitMessage(0); }

// GDI's ...A text calls read the bytes in the font's code page, never as
// UTF-8: the lines are drawn as the characters they encode.
void PaintLine(HDC dc, int x, int y, const std::string& text) {
  // UTF-8 never needs fewer bytes than UTF-16 needs units, so a buffer of text.size() is enough: a
  // two-byte character fills one of its two units. n is the number actually written.
  std::wstring wide(text.size(), L'\0');
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                              static_cast<int>(wide.size()));
  TextOutW(dc, x, y, wide.data(), n);
}

void OnPaint(TForm* f, HDC dc) {
  TStringList& list = g_app->List;
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  const int step = tm.tmHeight + tm.tmExternalLeading;
  // A failed save takes the header before a failed load; Load clears SaveFailed, so a reload
  // brings the line count or the read error back.
  std::string header = g_app->SaveFailed ? "cannot save " + g_app->OutputName
                       : g_app->Readable ? std::to_string(list.GetCount()) + " lines"
                                         : "cannot read " + g_app->FileName;
  PaintLine(dc, 8, 4, header);
  // One row goes to the header. With a client height of 300 and a step of 16, 292 / 16 is 18, less
  // one leaves 17 lines, the last ending at 292.
  const int fit = (f->GetClientHeight() - 8) / step - 1;
  for (int i = 0; i < list.GetCount() && i < fit; ++i) {
    std::string row = std::to_string(i + 1) + "  " + list.GetItem(i);
    PaintLine(dc, 8, 4 + (i + 1) * step, row);
  }
}

void Item(TMenuItem& item, const char* caption, int id, void (*click)(TMenuItem*)) {
  item.SetCaption(caption);
  item.CommandId = id;
  item.OnClick = click;
}

// An empty line counts as blank too, since the search finds nothing in it either.
bool Blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

Lines::Lines() { g_app = this; }

Lines::~Lines() {
  // Clears the pointer only if it still refers to this object, not to one constructed later.
  if (g_app == this) g_app = nullptr;
}

void Lines::Create(const std::string& fileName, const std::string& outputName) {
  FileName = fileName;
  OutputName = outputName.empty() ? fileName : outputName;
  Item(SaveItem, "&Save", CmdSaveLines, OnSave);
  SaveItem.SetShortCut(TextToShortCut("Ctrl+S"));
  Item(ReloadItem, "&Reload", CmdReload, OnReload);
  FileSeparator.SetCaption("-");
  Item(QuitItem, "E&xit", CmdQuit, OnQuit);
  QuitItem.SetShortCut(TextToShortCut("Alt+F4"));
  FileMenu.SetCaption("&File");
  for (TMenuItem* i : {&SaveItem, &ReloadItem, &FileSeparator, &QuitItem}) FileMenu.Add(i);
  Item(SortItem, "&Sort", CmdSort, OnSort);
  Item(SortIgnoringCaseItem, "Sort &ignoring case", CmdSortIgnoringCase, OnSortIgnoringCase);
  Item(ReverseItem, "Re&verse", CmdReverse, OnReverse);
  Item(DropBlankItem, "Remove &blank lines", CmdDropBlank, OnDropBlank);
  Item(DropDuplicatesItem, "Remove &duplicates", CmdDropDuplicates, OnDropDuplicates);
  EditMenu.SetCaption("&Lines");
  for (TMenuItem* i :
       {&SortItem, &SortIgnoringCaseItem, &ReverseItem, &DropBlankItem, &DropDuplicatesItem})
    EditMenu.Add(i);
  Form.MainMenu.Add(&FileMenu);
  Form.MainMenu.Add(&EditMenu);

  Form.SetColor(GetSysColor(COLOR_WINDOW));
  Form.Font.SetColor(GetSysColor(COLOR_WINDOWTEXT));
  Form.SetWidth(420);
  Form.SetHeight(320);
  Form.OnPaint = OnPaint;
  Form.OnClose = OnClose;
  Form.SetParent(nullptr);
  Form.SetCenter(TRUE);
  // Load ends in Changed, which needs FileName for the caption.
  Load();
}

void Lines::Load() {
  // A load that fails keeps the lines shown before, and says so.
  Readable = List.LoadFromFile(FileName);
  SaveFailed = false;
  // A successful load replaces the edits, so the mark goes; after a failed one the edits are still
  // in the list and keep it.
  Changed(Modified && !Readable);
}

void Lines::Save() {
  // A save that fails leaves the file as it was: the lines stay unsaved.
  SaveFailed = !List.SaveToFile(OutputName);
  Changed(Modified && SaveFailed);
}

void Lines::Sort() {
  List.Sort();
  Changed(true);
}

void Lines::SortIgnoringCase() {
  List.SortCaseInsensitive();
  Changed(true);
}

void Lines::Reverse() {
  // Swaps pairs from both ends inwards: five lines exchange 0 with 4 and 1 with 3, and the middle
  // one stays. An empty list starts with j at -1 and does nothing.
  for (int32_t i = 0, j = List.GetCount() - 1; i < j; ++i, --j) List.Exchange(i, j);
  Changed(true);
}

void Lines::DropBlank() {
  // Runs from the end so that a deletion moves only lines already checked.
  for (int32_t i = List.GetCount() - 1; i >= 0; --i)
    if (Blank(List.GetItem(i))) List.Delete(i);
  Changed(true);
}

// Keeps the first of equal lines and the order of the rest: for a, b, a the line at 2 is found at
// 0 and deleted.
void Lines::DropDuplicates() {
  // IndexOf finds the first equal line: any later one is a repeat.
  for (int32_t i = List.GetCount() - 1; i > 0; --i)
    if (List.IndexOf(List.GetItem(i)) < i) List.Delete(i);
  Changed(true);
}

void Lines::Changed(bool modified) {
  Modified = modified;
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which takes the whole
  // name.
  std::string name = FileName.substr(FileName.find_last_of("\\/") + 1);
  Form.SetCaption("Lines - " + name + " (" + std::to_string(List.GetCount()) + " lines)" +
                  (Modified ? " *" : ""));
  Form.Invalidate();
}

int RunLines(const std::string& fileName, const std::string& outputName) {
  Lines app;
  app.Create(fileName, outputName);
  Application.SetMainWindow(app.Form.Handle);
  app.Form.SetVisible(TRUE);
  Application.Run();
  return 0;
}
