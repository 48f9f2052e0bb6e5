/*
 * Runs an editor for one text file around a single Notes object on RunNotes's stack. Create stores
 * that object's address in the Data of its event senders, and the small functions at the top turn
 * each event back into a call on it. When the user replaces the text, ConfirmDiscard asks first;
 * New, Load and SaveAs then update FileName, Message and the memo's modified flag, and Changed
 * shows those three in the caption and status bar. SettingsFile must be set before Create, which
 * restores the window's place and the recent files from it; closing writes them back.
 */
#include "examples/notes/notes.h"

#include <cstdio>

#include "app/application.h"
#include "collections/ini_file.h"
#include "collections/string_list.h"
#include "forms/dialogs.h"

namespace {

const char kFilter[] = "Text files (*.txt)|*.txt|All files|*.*";

Notes* Of(TControl* sender) { return static_cast<Notes*>(sender->Data); }

Notes* Of(TMenuItem* item) { return static_cast<Notes*>(item->Data); }

// The last separator of either kind counts, so "C:\docs\a.txt" and "C:/docs/a.txt" both give
// "a.txt"; a name without one comes back whole.
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The action is a template argument, so OnItem<DoSave> is a plain function whose address fits
// OnClick with no captured state. An item whose Data is null is ignored.
template <void (*Action)(Notes*)>
void OnItem(TMenuItem* item) {
  if (Notes* n = Of(item)) Action(n);
}
template <void (*Action)(Notes*)>
void OnButton(TButton* button) {
  Action(Of(button));
}

void DoNew(Notes* n) { n->New(); }
void DoOpen(Notes* n) { n->Open(); }
void DoSave(Notes* n) { n->Save(); }
void DoSaveAs(Notes* n) { n->SaveAsDialog(); }
void DoExit(Notes* n) { n->Form.Close(); }
void DoSelectAll(Notes* n) {
  n->Memo.SetFocus();
  n->Memo.SelectAll();
}
void DoInsertTime(Notes* n) { n->InsertTime(); }
void DoAbout(Notes* n) { n->ShowAbout(); }

void OnMemoChange(TEdit* memo) { Of(memo)->Changed(); }

void OnClock(TTimer* timer) {
  Notes* n = static_cast<Notes*>(timer->Data);
  n->Status.SetPanelText(PanelClock, n->ClockText());
}

// Every way of closing asks here first: the close box, Alt+F4, File > Exit.
void OnCloseQuery(TForm* form, BOOL& canClose) { canClose = Of(form)->ConfirmDiscard(); }

// The note is closing (OnCloseQuery let it): its window's place and the recent
// files are saved.
void OnClose(TForm* form, int&) { Of(form)->SaveSettings(); }

// A recent file that is gone leaves the list.
void OnRecent(TRecentFiles* recent, const std::string& fileName) {
  Notes* n = static_cast<Notes*>(recent->Data);
  if (!n->ConfirmDiscard()) return;
  // A file that loads is put among the recent files by Load itself, so only failure is handled
  // here.
  if (!n->Load(fileName)) recent->Remove(fileName);
}

// The first of the files dropped on the window is opened.
void OnDrop(TForm* form, const TStringList& files, POINT) {
  Notes* n = Of(form);
  if (n->ConfirmDiscard()) n->Load(files.GetItem(0));
}

// %APPDATA%\Notes\notes.ini, its folder made when missing.
std::string DefaultSettingsFile() {
  wchar_t folder[MAX_PATH];
  // On success the count leaves out the terminator; for a buffer too small it is the size needed,
  // so MAX_PATH or more means no usable text. Either failure gives an empty name, which turns the
  // settings off.
  DWORD n = GetEnvironmentVariableW(L"APPDATA", folder, MAX_PATH);
  if (!n || n >= MAX_PATH) return std::string();
  std::wstring path = std::wstring(folder, n) + L"\\Notes";
  CreateDirectoryW(path.c_str(), nullptr);
  path += L"\\notes.ini";
  // The first call only measures. With an explicit length no terminator is converted, so the
  // string holds exactly the path's bytes.
  int bytes =
      WideCharToMultiByte(CP_UTF8, 0, path.c_str(), int(path.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes > 0 ? bytes : 0, '\0');
  if (bytes > 0)
    WideCharToMultiByte(CP_UTF8, 0, path.c_str(), int(path.size()), &utf8[0], bytes, nullptr,
                        nullptr);
  return utf8;
}

// The data must be a Notes, because OnItem casts it back unchecked. The context menu's twins pass
// the same id and action but no shortcut, so each key is set on one item only.
void Item(Notes* n, TMenuItem& item, const char* caption, int id, void (*click)(TMenuItem*),
          const char* shortCut = nullptr) {
  item.Data = n;
  item.SetCaption(caption);
  item.CommandId = id;
  item.OnClick = click;
  if (shortCut) item.SetShortCut(TextToShortCut(shortCut));
}

void Menu(TMenuItem& menu, const char* caption, std::initializer_list<TMenuItem*> items) {
  menu.SetCaption(caption);
  for (TMenuItem* i : items) menu.Add(i);
}

}  // namespace

Notes::Notes()
    : NewButton(nullptr, "&New", 6, 6),
      OpenButton(nullptr, "&Open...", 86, 6),
      SaveButton(nullptr, "&Save", 166, 6),
      AboutButton(nullptr, "&About...", 246, 6) {}

void Notes::Create() {
  Item(this, NewItem, "&New", CmdNew, OnItem<DoNew>, "Ctrl+N");
  Item(this, OpenItem, "&Open...", CmdOpen, OnItem<DoOpen>, "Ctrl+O");
  RecentItem.SetCaption("Open &recent");
  Item(this, SaveItem, "&Save", CmdSave, OnItem<DoSave>, "Ctrl+S");
  Item(this, SaveAsItem, "Save &as...", CmdSaveAs, OnItem<DoSaveAs>);
  FileSeparator.SetCaption("-");
  Item(this, ExitItem, "E&xit", CmdExit, OnItem<DoExit>, "Alt+F4");
  Menu(FileMenu, "&File",
       {&NewItem, &OpenItem, &RecentItem, &SaveItem, &SaveAsItem, &FileSeparator, &ExitItem});
  Item(this, SelectAllItem, "Select &all", CmdSelectAll, OnItem<DoSelectAll>, "Ctrl+A");
  Item(this, InsertTimeItem, "Insert &time", CmdInsertTime, OnItem<DoInsertTime>, "F5");
  Menu(EditMenu, "&Edit", {&SelectAllItem, &InsertTimeItem});
  Item(this, AboutItem, "&About Notes...", CmdAbout, OnItem<DoAbout>);
  Menu(HelpMenu, "&Help", {&AboutItem});
  for (TMenuItem* m : {&FileMenu, &EditMenu, &HelpMenu}) Form.MainMenu.Add(m);

  // The memo keeps the system's own context menu (cut, copy, paste), also from
  // the menu key while it has the focus; this one opens over the button row
  // and the status bar.
  Item(this, PopupInsertTime, "Insert &time", CmdInsertTime, OnItem<DoInsertTime>);
  Item(this, PopupSelectAll, "Select &all", CmdSelectAll, OnItem<DoSelectAll>);
  PopupSeparator.SetCaption("-");
  Item(this, PopupSave, "&Save", CmdSave, OnItem<DoSave>);
  for (TMenuItem* i : {&PopupInsertTime, &PopupSelectAll, &PopupSeparator, &PopupSave})
    Form.PopupMenu.Add(i);

  Form.Data = this;
  Form.SetWidth(560);
  Form.SetHeight(400);
  Form.OnCloseQuery = OnCloseQuery;
  Form.OnClose = OnClose;
  Form.OnDropFiles = OnDrop;
  Form.SetAcceptFiles(TRUE);
  TIniFile settings(SettingsFile);
  // An empty SettingsFile short-circuits to false, so the window is centred just as when no place
  // could be restored.
  const bool placed = !SettingsFile.empty() && Form.RestorePlacement(settings, "Window");
  Form.SetParent(nullptr);
  if (!placed) Form.SetCenter(TRUE);
  // Closing the note's window ends the program's Run.
  Application.SetMainForm(&Form);

  Recent.Data = this;
  Recent.OnClick = OnRecent;
  Recent.SetMenu(&RecentItem);
  if (!SettingsFile.empty()) Recent.Load(settings, "Recent files");

  Buttons.Data = this;
  Buttons.SetBevelOuter(BevelNone);
  Buttons.SetHeight(37);
  Buttons.SetAlign(AlignTop);
  Buttons.SetParent(&Form);
  const struct {
    TButton* Button;
    void (*Click)(TButton*);
  } row[] = {{&NewButton, OnButton<DoNew>},
             {&OpenButton, OnButton<DoOpen>},
             {&SaveButton, OnButton<DoSave>},
             {&AboutButton, OnButton<DoAbout>}};
  for (const auto& r : row) {
    r.Button->Data = this;
    r.Button->OnClick = r.Click;
    r.Button->SetParent(&Buttons);
  }

  Status.Data = this;
  Status.SetParent(&Form);
  // Panels are added in the order of PanelFile, PanelState and PanelClock, whose values 0, 1 and 2
  // serve as indexes. They come before the memo's OnChange and the clock are connected, because
  // both handlers write to them.
  Status.AddPanel(300);
  Status.AddPanel(120);
  Status.AddPanel(-1, ClockText());

  Memo.Data = this;
  Memo.SetScrollBars(ScrollBoth);
  Memo.SetAlign(AlignClient);
  Memo.SetParent(&Form);
  Memo.OnChange = OnMemoChange;
  Form.SetActiveControl(&Memo);

  Clock.Data = this;
  Clock.SetInterval(1000);
  Clock.SetOnTimer(OnClock);
  Changed();
}

bool Notes::Modified() { return Memo.GetModified() != FALSE; }

bool Notes::SaveSettings() {
  if (SettingsFile.empty()) return false;
  TIniFile settings(SettingsFile);
  // The recent files are written only after the placement was, and true means both succeeded.
  // OnClose ignores the result, so a failed write does not keep the window open.
  return Form.SavePlacement(settings, "Window") && Recent.Save(settings, "Recent files");
}

// A Message takes the path's place in the first panel until it is cleared, as a successful Load or
// SaveAs does. With C:\docs\a.txt edited and no message, the caption is "*a.txt - Notes", the
// first panel has the whole path and the second "Modified".
void Notes::Changed() {
  std::string name = FileName.empty() ? "Untitled" : BaseName(FileName);
  Form.SetCaption((Modified() ? "*" : "") + name + " - Notes");
  Status.SetPanelText(PanelFile, Message.empty() ? (FileName.empty() ? name : FileName) : Message);
  Status.SetPanelText(PanelState, Modified() ? "Modified" : "");
}

std::string Notes::ClockText() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  // The longest text, such as "23:59:59", takes 8 characters and a terminator.
  char text[16];
  if (ShowSeconds)
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
  else
    std::snprintf(text, sizeof text, "%02u:%02u", t.wHour, t.wMinute);
  return text;
}

void Notes::New() {
  if (!ConfirmDiscard()) return;
  FileName.clear();
  Message.clear();
  Memo.SetText("");
  Memo.SetModified(FALSE);
  Changed();
}

// Does not ask about unsaved changes; a caller that may replace edited text calls ConfirmDiscard
// first. Reading into a separate list lets a failure return before the memo is touched.
bool Notes::Load(const std::string& fileName) {
  TStringList lines;
  if (!lines.LoadFromFile(fileName)) {
    Message = "Cannot open " + fileName;
    Changed();
    return false;
  }
  FileName = fileName;
  Message.clear();
  Recent.Add(fileName);
  Memo.SetLines(lines);
  Memo.SetModified(FALSE);  // the program's change is no edit of the user's
  Changed();
  return true;
}

bool Notes::SaveAs(const std::string& fileName) {
  if (!Memo.GetLines().SaveToFile(fileName)) {
    Message = "Cannot save " + fileName;
    Changed();
    return false;
  }
  // The name is taken over only after the write succeeded, so a failed save keeps the old one.
  // When Save passes FileName itself, this assigns the string to itself and changes nothing.
  FileName = fileName;
  Recent.Add(fileName);
  Message.clear();
  Memo.SetModified(FALSE);
  Changed();
  return true;
}

bool Notes::Save() { return FileName.empty() ? SaveAsDialog() : SaveAs(FileName); }

void Notes::Open() {
  // Answering No and then cancelling the dialog leaves the text and its modified flag in place, so
  // the question comes again next time.
  if (!ConfirmDiscard()) return;
  TOpenDialog open;
  open.SetFilter(kFilter);
  open.SetFileName(FileName);
  if (open.Execute(Form.Handle)) Load(open.GetFileName());
}

bool Notes::SaveAsDialog() {
  TSaveDialog save;
  save.SetFilter(kFilter);
  save.SetDefaultExt("txt");
  save.SetFileName(FileName);
  return save.Execute(Form.Handle) && SaveAs(save.GetFileName());
}

bool Notes::ConfirmDiscard() {
  if (!Modified()) return true;
  std::string name = FileName.empty() ? "Untitled" : BaseName(FileName);
  switch (MessageBoxA(Form.Handle, ("Save the changes to " + name + "?").c_str(), "Notes",
                      MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      // A cancelled save dialog or a failed write returns false here, which stops the close, load
      // or new note that asked.
      return Save();
    case IDNO:
      return true;
    default:
      return false;
  }
}

void Notes::InsertTime() {
  Memo.SetFocus();
  Memo.SetSelText(ClockText());
}

void Notes::ShowAbout() {
  TForm about;
  about.SetBorderStyle(BorderDialog);
  about.SetWidth(300);
  about.SetHeight(160);
  about.SetParent(&Form);  // owned by the main window
  about.SetCaption("About Notes");
  about.SetCenter(TRUE);
  TLabel text(&about, "Notes, a Formwork example.", 20, 16, 250, 20);
  TCheckBox seconds(&about, "Show &seconds in the clock", 20, 44, 250, 20);
  seconds.SetChecked(ShowSeconds);
  TButton ok(&about, "OK", 60, 80);
  ok.SetModalResult(mrOk);
  ok.SetDefault(TRUE);
  TButton cancel(&about, "Cancel", 150, 80);
  cancel.SetModalResult(mrCancel);
  cancel.SetCancel(TRUE);
  AboutResult = about.ShowModal();
  if (AboutResult != mrOk) return;
  // The box's window is gone; its check box kept what the user chose.
  ShowSeconds = seconds.GetChecked() != FALSE;
  // Shows the new format at once instead of at the clock's next tick.
  Status.SetPanelText(PanelClock, ClockText());
}

int RunNotes(const std::string& fileName) {
  Notes notes;
  notes.SettingsFile = DefaultSettingsFile();
  notes.Create();
  // A name that is no file yet starts a new note that saves under it.
  if (!fileName.empty() && !notes.Load(fileName) &&
      GetFileAttributesA(fileName.c_str()) == INVALID_FILE_ATTRIBUTES) {
    // Reached only when Load failed because nothing exists under that name. A file that exists but
    // cannot be read keeps its failure message and an empty FileName, so Save asks for a name
    // instead of writing over it.
    notes.FileName = fileName;
    notes.Message.clear();
    notes.Changed();
  }
  notes.Form.SetVisible(TRUE);
  Application.Run();
  return 0;
}
