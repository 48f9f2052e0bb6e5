// Child process: one control record kind per run, taken through every way its
// window can go, under the guarded heap. For each way: the record's state is
// set while it has a window (partly by the native control itself), the
// window goes, the getters must answer that state, setters change it while
// there is no window, and the next window must show the changed state.
// Status 0: clean; 1: a check failed (the line goes to stderr); 2: unknown
// kind.
#include "tests/support/guarded_heap.h"

#include <cstdio>
#include <cstring>

#include "app/text.h"
#include "controls/button.h"
#include "controls/common.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/panel.h"
#include "forms/form.h"

namespace {

const char* g_way = "";

#define CHECK(condition)                                                 \
  do {                                                                   \
    if (!(condition)) {                                                  \
      fprintf(stderr, "%s, line %d: %s\n", g_way, __LINE__, #condition); \
      return false;                                                      \
    }                                                                    \
  } while (0)

// An owner form O, the form F it owns, a panel P in F, and the record in P.
struct World {
  TForm owner;
  TForm form;
  TPanel panel{nullptr, "", 0, 0, 300, 200};
  World() {
    owner.SetParent(nullptr);
    form.SetWidth(400);
    form.SetHeight(300);
    form.SetParent(&owner);
    form.SetVisible(TRUE);
    panel.SetParent(&form);
  }
};

// What the record is at each step: Fill sets its state with a window, Check
// reads it (Changed: after Change), Change writes it without a window.
struct Kind {
  const char* name;
  TControl* (*make)(TControl* parent);
  void (*fill)(TControl*);
  bool (*check)(TControl*, bool changed);
  void (*change)(TControl*);
  // Nothing kept twice: with a window the record holds no copy.
  bool (*holdsNoCopy)(TControl*);
};

bool NoCopy(TControl*) { return true; }
bool NoTextCopy(TControl* c) { return c->Text.empty(); }

// --- the kinds --------------------------------------------------------------

TControl* MakeEdit(TControl* p) { return new TEdit(p, "", 10, 10, 200, 22); }
void FillEdit(TControl* c) {
  auto* e = static_cast<TEdit*>(c);
  e->SetText(
      "Gr\xC3\xBC\xC3\x9F"
      "e 1");  // "Grüße 1"
  e->SetSelStart(2);
  e->SetSelLength(5);  // bytes: "üße"
  e->SetModified(TRUE);
}
bool CheckEdit(TControl* c, bool changed) {
  auto* e = static_cast<TEdit*>(c);
  if (!changed) {
    CHECK(e->GetText() ==
          "Gr\xC3\xBC\xC3\x9F"
          "e 1");
    CHECK(e->GetSelStart() == 2 && e->GetSelLength() == 5);
    CHECK(e->GetSelText() ==
          "\xC3\xBC\xC3\x9F"
          "e");
  } else {
    CHECK(e->GetText() == "GrX 1");
    // A form that takes the focus back selects all of a focused edit's text,
    // as dialogs do.
    if (!e->Handle || GetFocus() != e->Handle)
      CHECK(e->GetSelStart() == 3 && e->GetSelLength() == 0);
  }
  CHECK(e->GetModified());
  return true;
}
void ChangeEdit(TControl* c) { static_cast<TEdit*>(c)->SetSelText("X"); }

TControl* MakeMemo(TControl* p) { return new TMemo(p, "", 10, 10, 200, 100); }
void FillMemo(TControl* c) {
  auto* m = static_cast<TMemo*>(c);
  TStringList lines;
  for (int i = 0; i < 40; ++i) lines.Add("line " + std::to_string(i));
  m->SetLines(lines);
  m->SetSelStart(300);  // on a late line: the control scrolls to it
  SendMessageA(m->Handle, EM_LINESCROLL, 0, -100);
  SendMessageA(m->Handle, EM_LINESCROLL, 0, 12);
}
bool CheckMemo(TControl* c, bool changed) {
  auto* m = static_cast<TMemo*>(c);
  TStringList lines = m->GetLines();
  CHECK(lines.Count == 40 && lines.GetItem(39) == "line 39");
  CHECK(m->GetLineCount() == 40);
  if (!m->Handle || GetFocus() != m->Handle) CHECK(m->GetSelStart() == (changed ? 7 : 300));
  int top = m->Handle ? int(SendMessageA(m->Handle, EM_GETFIRSTVISIBLELINE, 0, 0)) : m->TopLine;
  if (!m->Handle || GetFocus() != m->Handle) CHECK(top == 12);
  return true;
}
void ChangeMemo(TControl* c) { static_cast<TMemo*>(c)->SetSelStart(7); }

// Items b, a, c with Data, the second one picked.
int g_data[4];
TControl* MakeCombo(TControl* p) { return new TComboBox(p, 10, 10, 150, 200); }
void FillCombo(TControl* c) {
  auto* b = static_cast<TComboBox*>(c);
  for (const char* t : {"b", "a", "c"}) b->Add(t);
  for (int i = 0; i < 3; ++i) b->SetItemData(i, &g_data[i]);
  b->SetItemIndex(1);
}
bool CheckCombo(TControl* c, bool changed) {
  auto* b = static_cast<TComboBox*>(c);
  const char* want[] = {"b", "a", "c"};
  const char* wantChanged[] = {"z", "b", "a"};
  CHECK(b->GetCount() == 3);
  for (int i = 0; i < 3; ++i) CHECK(b->GetItem(i) == (changed ? wantChanged : want)[i]);
  CHECK(b->GetItemData(changed ? 2 : 1) == &g_data[1]);
  CHECK(b->GetItemData(0) == (changed ? &g_data[3] : &g_data[0]));
  CHECK(b->GetItemIndex() == (changed ? 2 : 1));
  CHECK(b->GetText() == (changed ? "typed" : "a"));
  CHECK(b->IndexOf("A") == (changed ? 2 : 1));
  return true;
}
void ChangeCombo(TControl* c) {
  auto* b = static_cast<TComboBox*>(c);
  b->Insert(0, "z");
  b->SetItemData(0, &g_data[3]);
  b->Delete(3);
  b->SetText("typed");
}
bool ComboHoldsNoCopy(TControl* c) { return static_cast<TComboBox*>(c)->Kept.Items.empty(); }

// Thirty items, the 20th picked, scrolled to the 10th.
TControl* MakeList(TControl* p) { return new TListBox(p, 10, 10, 150, 100); }
void FillList(TControl* c) {
  auto* b = static_cast<TListBox*>(c);
  for (int i = 0; i < 30; ++i) b->Add("item " + std::to_string(i));
  b->SetItemData(5, &g_data[0]);
  b->SetItemIndex(20);
  SendMessageA(b->Handle, LB_SETTOPINDEX, 10, 0);
}
bool CheckList(TControl* c, bool changed) {
  auto* b = static_cast<TListBox*>(c);
  int shift = changed ? 1 : 0;  // "first" went in at the top
  CHECK(b->GetCount() == 30 + shift);
  CHECK(b->GetItem(5 + shift) == "item 5");
  CHECK(b->GetItemData(5 + shift) == &g_data[0]);
  CHECK(b->GetItemData(4 + shift) == nullptr);
  CHECK(b->GetItemIndex() == (changed ? 3 : 20));
  CHECK(b->IndexOf("ITEM 29") == 29 + shift);
  if (b->Handle && !changed) {
    CHECK(SendMessageA(b->Handle, LB_GETTOPINDEX, 0, 0) == 10);
  }
  if (changed) CHECK(b->GetItem(0) == "first");
  return true;
}
void ChangeList(TControl* c) {
  auto* b = static_cast<TListBox*>(c);
  b->Insert(0, "first");
  b->SetItemIndex(3);
}
bool ListHoldsNoCopy(TControl* c) { return static_cast<TListBox*>(c)->Kept.Items.empty(); }

// A sorted multi-select list: d, b, c, a shown as a..d, with b and d selected.
TControl* MakeMulti(TControl* p) {
  auto* b = new TListBox(p, 10, 10, 150, 100);
  b->SetMultiSelect(TRUE);
  b->SetSorted(TRUE);
  return b;
}
void FillMulti(TControl* c) {
  auto* b = static_cast<TListBox*>(c);
  for (const char* t : {"d", "b", "c", "a"}) b->Add(t);
  b->SetSelected(1, TRUE);
  b->SetSelected(3, TRUE);
}
bool CheckMulti(TControl* c, bool changed) {
  auto* b = static_cast<TListBox*>(c);
  const char* want[] = {"a", "b", "bb", "c", "d"};
  int n = changed ? 5 : 4;
  CHECK(b->GetCount() == n);
  for (int i = 0; i < n; ++i) {
    int at = changed || i < 2 ? i : i + 1;  // without "bb" the list is a, b, c, d
    CHECK(b->GetItem(i) == want[at]);
  }
  CHECK(b->GetSelCount() == (changed ? 3 : 2));
  CHECK(b->GetSelected(1) && b->GetSelected(changed ? 4 : 3));
  CHECK(b->GetSelected(0) == changed);
  return true;
}
void ChangeMulti(TControl* c) {
  auto* b = static_cast<TListBox*>(c);
  b->Add("bb");  // sorted in after "b"
  b->SetSelected(0, TRUE);
}

TControl* MakeCheck(TControl* p) { return new TCheckBox(p, "one", 10, 10); }
void FillCheck(TControl* c) { SendMessageA(c->Handle, BM_CLICK, 0, 0); }  // as the user
bool CheckCheck(TControl* c, bool changed) {
  CHECK(static_cast<TCheckBox*>(c)->GetChecked());
  CHECK(c->GetText() == (changed ? "two" : "one"));
  return true;
}
void ChangeCheck(TControl* c) { c->SetText("two"); }
bool CheckHoldsNoCopy(TControl* c) { return !static_cast<TCheckBox*>(c)->Checked; }

// Two radio buttons of one parent: the record is the second, checked; the
// change checks the first, so the second is no longer.
TControl* MakeRadio(TControl* p) {
  new TRadioButton(p, "first", 10, 40);
  return new TRadioButton(p, "second", 10, 10);
}
// The other radio button beside the record, or null once it moved alone.
TRadioButton* First(TControl* c) {
  for (TControl* sibling : c->Parent->Children)
    if (sibling != c) return static_cast<TRadioButton*>(sibling);
  return nullptr;
}
void FillRadio(TControl* c) { static_cast<TRadioButton*>(c)->SetChecked(TRUE); }
bool CheckRadio(TControl* c, bool changed) {
  CHECK(static_cast<TRadioButton*>(c)->GetChecked() == !changed);
  if (TRadioButton* first = First(c)) CHECK(first->GetChecked() == changed);
  return true;
}
void ChangeRadio(TControl* c) {
  if (TRadioButton* first = First(c))
    first->SetChecked(TRUE);
  else
    static_cast<TRadioButton*>(c)->SetChecked(FALSE);
}

TControl* MakeTrack(TControl* p) { return new TTrackBar(p, 10, 10); }
void FillTrack(TControl* c) {
  auto* t = static_cast<TTrackBar*>(c);
  t->SetMax(50);
  SendMessageA(t->Handle, TBM_SETPOS, TRUE, 33);  // as a move of the thumb
}
// With a window the native control is asked itself: the getters would leave
// their answer in the fields, where a missing Keep would go unseen.
int Native(TControl* c, UINT message, int field) {
  return c->Handle ? static_cast<int>(SendMessageA(c->Handle, message, 0, 0)) : field;
}

bool CheckTrack(TControl* c, bool changed) {
  auto* t = static_cast<TTrackBar*>(c);
  CHECK(Native(t, TBM_GETRANGEMAX, t->Max) == 50 && t->GetMin() == 0);
  CHECK(Native(t, TBM_GETPOS, t->Position) == (changed ? 40 : 33));
  return true;
}
void ChangeTrack(TControl* c) { static_cast<TTrackBar*>(c)->SetPosition(40); }

TControl* MakeProgress(TControl* p) { return new TProgressBar(p, 10, 10); }
void FillProgress(TControl* c) {
  auto* b = static_cast<TProgressBar*>(c);
  b->SetMax(200);
  SendMessageA(b->Handle, PBM_DELTAPOS, 70, 0);
}
bool CheckProgress(TControl* c, bool changed) {
  auto* b = static_cast<TProgressBar*>(c);
  CHECK(b->GetMax() == 200);
  CHECK(Native(b, PBM_GETPOS, b->Position) == (changed ? 150 : 70));
  return true;
}
void ChangeProgress(TControl* c) { static_cast<TProgressBar*>(c)->SetPosition(150); }

TControl* MakeStatus(TControl* p) {
  auto* s = new TStatusBar(p);
  s->AddPanel(100, "left");
  s->AddPanel(-1, "right");
  return s;
}
void FillStatus(TControl* c) {
  SendMessageA(c->Handle, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("set raw"));
}
bool CheckStatus(TControl* c, bool changed) {
  auto* s = static_cast<TStatusBar*>(c);
  CHECK(s->GetPanelCount() == 2);
  CHECK(s->GetPanelText(0) == (changed ? "new" : "left"));
  CHECK(s->GetPanelText(1) == "set raw");
  return true;
}
void ChangeStatus(TControl* c) { static_cast<TStatusBar*>(c)->SetPanelText(0, "new"); }

// An up-down beside the edit it shows its position in.
TControl* MakeUpDown(TControl* p) {
  auto* buddy = new TEdit(p, "", 10, 10, 60, 22);
  auto* u = new TUpDown(p, 70, 10);
  u->SetAssociate(buddy);
  return u;
}
void FillUpDown(TControl* c) {
  auto* u = static_cast<TUpDown*>(c);
  u->SetMax(50);
  SendMessageA(u->Handle, UDM_SETPOS32, 0, 33);  // as the arrows would
}
bool CheckUpDown(TControl* c, bool changed) {
  auto* u = static_cast<TUpDown*>(c);
  CHECK(u->GetMin() == 0 && u->GetMax() == 50);
  CHECK(Native(u, UDM_GETPOS32, u->Position) == (changed ? 40 : 33));
  return true;
}
void ChangeUpDown(TControl* c) { static_cast<TUpDown*>(c)->SetPosition(40); }

TControl* MakeLabel(TControl* p) { return new TLabel(p, "label", 10, 10); }
void FillLabel(TControl* c) { SetWindowTextA(c->Handle, "set raw"); }
bool CheckLabel(TControl* c, bool changed) {
  std::string text = c->Handle ? WindowText(c->Handle) : c->Text;
  CHECK(text == (changed ? "new" : "set raw"));
  CHECK(c->GetVisible() || !c->Handle || !IsWindowVisible(GetParent(c->Handle)));
  return true;
}
void ChangeLabel(TControl* c) { c->SetText("new"); }

const Kind kKinds[] = {
    {"edit", MakeEdit, FillEdit, CheckEdit, ChangeEdit, NoTextCopy},
    {"memo", MakeMemo, FillMemo, CheckMemo, ChangeMemo, NoTextCopy},
    {"combo", MakeCombo, FillCombo, CheckCombo, ChangeCombo, ComboHoldsNoCopy},
    {"list", MakeList, FillList, CheckList, ChangeList, ListHoldsNoCopy},
    {"multi-sorted-list", MakeMulti, FillMulti, CheckMulti, ChangeMulti, ListHoldsNoCopy},
    {"check-box", MakeCheck, FillCheck, CheckCheck, ChangeCheck, CheckHoldsNoCopy},
    {"radio-button", MakeRadio, FillRadio, CheckRadio, ChangeRadio, NoCopy},
    {"track-bar", MakeTrack, FillTrack, CheckTrack, ChangeTrack, NoCopy},
    {"progress-bar", MakeProgress, FillProgress, CheckProgress, ChangeProgress, NoCopy},
    {"status-bar", MakeStatus, FillStatus, CheckStatus, ChangeStatus, NoCopy},
    {"up-down", MakeUpDown, FillUpDown, CheckUpDown, ChangeUpDown, NoCopy},
    {"label", MakeLabel, FillLabel, CheckLabel, ChangeLabel, NoCopy},
};

// --- the ways a window goes, and how it comes back ---------------------------

struct Way {
  const char* name;
  void (*lose)(World&, TControl*);
  void (*again)(World&, TControl*);  // null: the window is back at once
};

const Way kWays[] = {
    {"closed with the default action",
     [](World& w, TControl*) { SendMessageA(w.form.Handle, WM_CLOSE, 0, 0); },
     [](World& w, TControl*) { w.form.SetVisible(TRUE); }},
    {"DestroyHandle", [](World&, TControl* c) { c->DestroyHandle(); },
     [](World& w, TControl* c) { c->SetParent(&w.panel); }},
    {"the parent's DestroyHandle", [](World& w, TControl*) { w.panel.DestroyHandle(); },
     [](World& w, TControl*) { w.panel.SetParent(&w.form); }},
    {"DestroyWindow from outside", [](World&, TControl* c) { DestroyWindow(c->Handle); },
     [](World& w, TControl* c) { c->SetParent(&w.panel); }},
    {"the owner's window destroyed by the system",
     [](World& w, TControl*) { DestroyWindow(w.owner.Handle); },
     [](World& w, TControl*) {
       w.owner.SetParent(nullptr);  // its listed forms get windows again
       w.form.SetVisible(TRUE);
     }},
    {"moved under a parent without a window",
     [](World&, TControl* c) {
       auto* waiting = new TPanel(nullptr, "", 0, 0, 300, 200);
       c->SetParent(waiting);
     },
     [](World& w, TControl* c) {
       TControl* waiting = c->Parent;
       waiting->SetParent(&w.form);  // the record's window comes with its parent's
     }},
    {"RecreateHandle", [](World&, TControl* c) { c->RecreateHandle(); }, nullptr},
    {"the parent's RecreateHandle", [](World& w, TControl*) { w.panel.RecreateHandle(); }, nullptr},
};

bool RunWay(const Kind& kind, const Way& way) {
  g_way = way.name;
  World w;
  TControl* c = kind.make(&w.panel);
  CHECK(c->Handle && GetParent(c->Handle) == w.panel.Handle);
  kind.fill(c);
  CHECK(kind.check(c, false));
  HWND old = c->Handle;
  way.lose(w, c);
  CHECK(!IsWindow(old));
  if (way.again) {
    CHECK(c->Handle == nullptr);
    CHECK(kind.check(c, false));  // read after
    kind.change(c);               // write while windowless
    CHECK(kind.check(c, true));
    way.again(w, c);
  }
  CHECK(c->Handle && IsWindow(c->Handle) && (GetWindowLongA(c->Handle, GWL_STYLE) & WS_CHILD));
  CHECK(GetParent(c->Handle) == c->Parent->Handle);
  CHECK(IsWindowVisible(c->Handle));
  CHECK(kind.holdsNoCopy(c));
  CHECK(kind.check(c, way.again != nullptr));  // shown again
  return true;                                 // the records are left to the process's end
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  for (const Kind& kind : kKinds) {
    if (strcmp(argv[1], kind.name)) continue;
    for (const Way& way : kWays)
      if (!RunWay(kind, way)) return 1;
    return 0;
  }
  return 2;
}
