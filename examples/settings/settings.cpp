/*
 * Shows a modal settings dialog and copies its fields into a Preferences value. Create builds the
 * pages and fields; a field's handler climbs to the form to find the Settings object and calls
 * Changed, which enables Apply. OK and Apply both go through ApplyChanges, while Cancel has no
 * handler and leaves Values as last applied. The Settings object is local to RunSettings, which
 * returns 0 for OK and 1 for any other result.
 */
#include "examples/settings/settings.h"

#include <string>

#include "app/application.h"

namespace {

// Only the form's Data is set, so the climb ends at the control without a parent; a day's check
// box passes through Days and its page on the way. A control needs its parent before its event
// arrives, or its own Data would be used.
Settings* Of(TControl* c) {
  while (c->Parent) c = c->Parent;
  return static_cast<Settings*>(c->Data);
}

void OnEdited(TEdit* e) { Of(e)->Changed(); }
void OnChecked(TCheckBox* c) { Of(c)->Changed(); }
void OnSpun(TUpDown* u) { Of(u)->Changed(); }
void OnPicked(TListBox* l) { Of(l)->Changed(); }
void OnDate(TDateTimePicker* d) { Of(d)->Changed(); }
void OnApply(TButton* b) { Of(b)->ApplyChanges(); }
void OnOk(TButton* b) { Of(b)->ApplyChanges(); }

const char* const kFonts[] = {"Courier", "Fixedsys", "Lucida Console", "Terminal"};
const char* const kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                             "Friday", "Saturday", "Sunday"};

// Buttons in the bottom-right corner, 8 units apart and from the edges.
constexpr int kWidth = 440, kHeight = 340, kGap = 8;

}  // namespace

Settings::Settings() {
  Form.Data = this;
  Form.SetCaption("Settings");
}

Settings::~Settings() = default;

void Settings::Create() {
  Form.SetParent(nullptr);
  Form.SetBounds(120, 120, kWidth, kHeight);
  const int w = Form.GetClientWidth(), h = Form.GetClientHeight();  // units
  // One pass for all of it once built.
  Form.DisableAlign();
  const int buttonTop = h - kGap - 25;
  Pages.SetBounds(kGap, kGap, w - 2 * kGap, buttonTop - 2 * kGap);
  Pages.SetParent(&Form);
  Pages.SetAnchors(AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
  TButton* buttons[] = {&Ok, &Cancel, &Apply};
  const char* captions[] = {"OK", "Cancel", "&Apply"};
  for (int i = 0; i < 3; ++i) {
    buttons[i]->SetText(captions[i]);
    // Places are counted from the right edge: with w = 424 the left sides are 175, 258 and 341, so
    // Apply ends at 416, 8 short of the edge. The anchors then hold these distances when the form
    // is resized.
    buttons[i]->SetBounds(w - (3 - i) * (75 + kGap), buttonTop, 75, 25);
    buttons[i]->SetParent(&Form);
    buttons[i]->SetAnchors(AnchorRight | AnchorBottom);
  }
  Ok.SetDefault(TRUE);
  Ok.SetModalResult(mrOk);
  Ok.OnClick = OnOk;
  Cancel.SetCancel(TRUE);
  Cancel.SetModalResult(mrCancel);
  Apply.OnClick = OnApply;

  General.Caption = "General";
  Editor.Caption = "Editor";
  Reminders.Caption = "Reminders";
  for (TTabSheet* page : {&General, &Editor, &Reminders}) {
    page->SetPadding({kGap, kGap, kGap, kGap});
    page->SetPageControl(&Pages);
  }
  Pages.SetActivePage(&General);

  // General: a field that stretches, a check box as wide as its caption and
  // a note that wraps at the page's width.
  NameLabel.SetText("&Name:");
  NameLabel.SetBounds(kGap, kGap + 3, 60, 17);
  NameLabel.SetParent(&General);
  Name.SetText(Values.Name);
  Name.SetBounds(70, kGap, 300, 22);
  Name.SetParent(&General);
  Name.SetAnchors(AnchorLeft | AnchorTop | AnchorRight);
  Name.OnChange = OnEdited;
  Minimised.SetText("Start &minimised");
  Minimised.SetBounds(70, 40, 20, 20);
  Minimised.SetParent(&General);
  Minimised.SetAutoSize(TRUE);
  Minimised.OnClick = OnChecked;
  About.SetText(
      "These settings are kept for this session only. The dialog keeps its buttons in the "
      "corner and its fields as wide as the window when you resize it.");
  About.SetParent(&General);
  About.SetWordWrap(TRUE);
  About.SetAutoSize(TRUE);
  About.SetAlign(AlignBottom);

  // Editor: a number with spin buttons, a list that grows both ways.
  TabLabel.SetText("&Tab width:");
  TabLabel.SetBounds(kGap, kGap + 3, 70, 17);
  TabLabel.SetParent(&Editor);
  TabWidth.SetBounds(80, kGap, 50, 22);
  TabWidth.SetParent(&Editor);
  // Bound before its window is made, at the field's right.
  TabSpin.SetAssociate(&TabWidth);
  TabSpin.SetMin(1);
  TabSpin.SetMax(16);
  // Set after the range, which includes the default of 4, and before OnChange is connected, so
  // that filling in the start value does not count as an edit.
  TabSpin.SetPosition(Values.TabWidth);
  TabSpin.OnChange = OnSpun;
  TabSpin.SetBounds(130, kGap, 17, 22);
  TabSpin.SetParent(&Editor);
  FontLabel.SetText("&Font:");
  FontLabel.SetBounds(kGap, 40, 70, 17);
  FontLabel.SetParent(&Editor);
  Fonts.SetBounds(80, 40, 200, 120);
  Fonts.SetParent(&Editor);
  Fonts.SetAnchors(AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
  for (const char* f : kFonts) Fonts.Add(f);
  // The fonts must be in the list before IndexOf can find the current one.
  Fonts.SetItemIndex(Fonts.IndexOf(Values.Font));
  Fonts.OnSelect = OnPicked;

  // Reminders: a date, and a list of days longer than the page.
  ReminderLabel.SetText("&Remind me on:");
  ReminderLabel.SetBounds(kGap, kGap + 3, 90, 17);
  ReminderLabel.SetParent(&Reminders);
  Reminder.SetBounds(100, kGap, 160, 23);
  Reminder.SetParent(&Reminders);
  // This field starts the other way round: the picker's own first date becomes the value.
  Values.Reminder = Reminder.GetDateTime();
  Reminder.OnChange = OnDate;
  Days.SetBounds(kGap, 40, 200, 120);
  Days.SetParent(&Reminders);
  Days.SetAnchors(AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
  // Two weeks of rows, 22 apart: row 9 is "Second Wednesday" at 202. The last row ends at 310, far
  // below the box's height of 120, so the scroll bars are updated once all rows are in.
  for (int i = 0; i < 14; ++i) {
    Day[i].SetText(std::string(i < 7 ? "Every " : "Second ") + kDays[i % 7]);
    Day[i].SetBounds(4, 4 + i * 22, 160, 20);
    Day[i].SetParent(&Days);
    Day[i].OnClick = OnChecked;
  }
  Days.UpdateScrollBars();
  Form.EnableAlign();

  // No smaller than the content: the field's label, the note's words and
  // the three buttons need this much.
  Form.SetConstraints({kWidth - 60, kHeight - 60, 0, 0});
  // Comes last, so that the dialog opens with nothing to apply whatever the setup above triggered.
  Apply.SetEnabled(FALSE);
}

void Settings::Changed() { Apply.SetEnabled(TRUE); }

void Settings::ApplyChanges() {
  Values.Name = Name.GetText();
  // The state is asked of the check box's window, which must therefore exist when this runs.
  Values.StartMinimised = SendMessageA(Minimised.Handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
  // The number comes from the spin buttons, with their range of 1 to 16, and not from parsing the
  // field's text.
  Values.TabWidth = TabSpin.GetPosition();
  Values.Font = Fonts.GetItem(Fonts.GetItemIndex());
  Values.Reminder = Reminder.GetDateTime();
  Apply.SetEnabled(FALSE);
}

int RunSettings() {
  Settings settings;
  settings.Create();
  int result = settings.Form.ShowModal();
  return result == mrOk ? 0 : 1;
}
