#include "examples/notes/notes.h"

#include <ctime>

#include "app/application.h"
#include "collections/string_list.h"

namespace {

constexpr UINT_PTR kClock = 1;

template <typename T>
Notes* Of(T* sender) {
  return static_cast<Notes*>(sender->Data);
}

void OnSaveClick(TButton* b) { Of(b)->Save(); }
void OnReloadClick(TButton* b) { Of(b)->Load(); }
void OnAboutClick(TButton* b) { Of(b)->About(); }
void OnSaveItem(TMenuItem* i) { Of(i)->Save(); }
void OnReloadItem(TMenuItem* i) { Of(i)->Load(); }
void OnQuitItem(TMenuItem* i) { SendMessageA(Of(i)->Form.Handle, WM_CLOSE, 0, 0); }
void OnAboutItem(TMenuItem* i) { Of(i)->About(); }
void OnClearItem(TMenuItem* i) { Of(i)->Memo.SetText(""); }
void OnStampItem(TMenuItem* i) {
  char stamp[32];
  time_t now = time(nullptr);
  strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M ", localtime(&now));
  Of(i)->Memo.SetSelText(stamp);
}
void OnMemoChange(TEdit* e) { Of(e)->Changed(true); }
void OnTimer(TForm* f, WPARAM, LPARAM) { Of(f)->Tick(); }
void OnClose(TForm*, int&) { PostQuitMessage(0); }

// A right click on the button row opens the context menu where it was made.
void OnButtonsMouseDown(TPanel* p, int button, int x, int y, int) {
  if (button != 1) return;
  POINT at = {x, y};
  p->ClientToScreen(&at);
  Of(p)->Form.PopupMenu.Popup(at.x, at.y);
}

void Item(TMenuItem& item, Notes* app, const char* caption, int id, void (*click)(TMenuItem*)) {
  item.SetCaption(caption);
  item.CommandId = id;
  item.OnClick = click;
  item.Data = app;
}

}  // namespace

void Notes::Create(const std::string& fileName) {
  FileName = fileName;
  Item(SaveItem, this, "&Save", CmdSaveNotes, OnSaveItem);
  Item(ReloadItem, this, "&Reload", CmdReloadNotes, OnReloadItem);
  FileSeparator.SetCaption("-");
  Item(QuitItem, this, "E&xit", CmdQuitNotes, OnQuitItem);
  FileMenu.SetCaption("&File");
  for (TMenuItem* i : {&SaveItem, &ReloadItem, &FileSeparator, &QuitItem}) FileMenu.Add(i);
  Item(AboutItem, this, "&About Notes", CmdAbout, OnAboutItem);
  HelpMenu.SetCaption("&Help");
  HelpMenu.Add(&AboutItem);
  Form.MainMenu.Add(&FileMenu);
  Form.MainMenu.Add(&HelpMenu);
  Item(ClearItem, this, "&Clear", CmdClear, OnClearItem);
  Item(StampItem, this, "Insert &date", CmdStamp, OnStampItem);
  Form.PopupMenu.Add(&ClearItem);
  Form.PopupMenu.Add(&StampItem);

  Form.Data = this;
  Form.SetWidth(460);
  Form.SetHeight(340);
  Form.OnTimer = OnTimer;
  Form.OnClose = OnClose;
  Form.SetParent(nullptr);
  Form.SetCenter(TRUE);

  // Laid out top to bottom: the button row, the status bar, the memo between.
  Buttons.Data = this;
  Buttons.Align = AlignTop;
  Buttons.OnMouseDown = OnButtonsMouseDown;
  Buttons.SetParent(Form.AsControl());
  for (TButton* b : {&SaveButton, &ReloadButton, &AboutButton}) {
    b->Data = this;
    b->SetParent(&Buttons);
  }
  SaveButton.OnClick = OnSaveClick;
  SaveButton.SetHint("Write the notes to " + fileName);
  SaveButton.SetShowHint(TRUE);
  ReloadButton.OnClick = OnReloadClick;
  AboutButton.OnClick = OnAboutClick;
  Status.AddPanel(160);
  Status.AddPanel(-1);
  Status.SetParent(Form.AsControl());
  Memo.Data = this;
  Memo.Align = AlignClient;
  Memo.SetScrollBars(ScrollBoth);
  Memo.SetParent(Form.AsControl());
  Form.Realign();
  Memo.OnChange = OnMemoChange;
  SetTimer(Form.Handle, kClock, 1000, nullptr);
  Tick();
  Load();
}

void Notes::Load() {
  TStringList lines;
  lines.LoadFromFile(FileName);
  Memo.SetLines(lines);
  Changed(false);
}

void Notes::Save() {
  Memo.GetLines().SaveToFile(FileName);
  Changed(false);
}

int Notes::About() {
  TForm box;
  box.SetBorderStyle(BorderDialog);
  box.SetCaption("About Notes");
  box.SetWidth(280);
  box.SetHeight(140);
  box.SetParent(&Form);
  box.SetCenter(TRUE);
  TLabel text(&box, "Notes, a small tool made of Formwork records.", 12, 14, 250, 34);
  TButton ok(&box, "OK", 104, 60);
  ok.SetDefault(TRUE);
  ok.SetModalResult(mrOk);
  TButton cancel(&box, "Cancel", 188, 60);
  cancel.SetCancel(TRUE);
  cancel.SetModalResult(mrCancel);
  LastAbout = box.ShowModal();
  Status.SetPanelText(0, LastAbout == mrOk ? "About: OK" : "About: Cancel");
  return LastAbout;
}

void Notes::Tick() {
  char clock[16];
  time_t now = time(nullptr);
  strftime(clock, sizeof clock, "%H:%M:%S", localtime(&now));
  Status.SetPanelText(1, clock);
}

void Notes::Changed(bool modified) {
  Modified = modified;
  std::string name = FileName.substr(FileName.find_last_of("\\/") + 1);
  Form.SetCaption("Notes - " + name + (Modified ? " *" : ""));
  Status.SetPanelText(0, std::to_string(Memo.GetLineCount()) + " lines");
}

int RunNotes(const std::string& fileName) {
  Notes app;
  app.Create(fileName);
  Application.SetMainWindow(app.Form.Handle);
  app.Form.SetVisible(TRUE);
  Application.Run();
  return 0;
}
