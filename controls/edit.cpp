#include "app/platform.h"
#include "controls/edit.h"
#include "app/messages.h"
#include "app/text.h"

#include <algorithm>

namespace {

LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MemoProc(HWND, UINT, WPARAM, LPARAM);

void KeepEdit(TControl* c, HWND h) {
  auto* e = static_cast<TEdit*>(c);
  DWORD start = 0, end = 0;
  SendMessageA(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  e->SelStart = static_cast<int>(start);
  e->SelLength = static_cast<int>(end - start);
  e->Modified = SendMessageA(h, EM_GETMODIFY, 0, 0) != 0;
  e->TopLine = static_cast<int>(SendMessageA(h, EM_GETFIRSTVISIBLELINE, 0, 0));
}

// The kept state into the new window, which was made with the kept text.
void RestoreEdit(TEdit* e, HWND h) {
  if (e->SelStart || e->SelLength)
    SendMessageA(h, EM_SETSEL, e->SelStart, e->SelStart + e->SelLength);
  if (e->Modified) SendMessageA(h, EM_SETMODIFY, TRUE, 0);
  if (e->TopLine > 0) {
    int now = static_cast<int>(SendMessageA(h, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageA(h, EM_LINESCROLL, 0, e->TopLine - now);
  }
  e->SelStart = e->SelLength = e->TopLine = 0;
  e->Modified = FALSE;
  std::string().swap(e->Text);  // the window was made with it
}

TControlClass EditClass("TEdit", "EDIT", EditProc, KeepEdit);
TControlClass MemoClass("TMemo", "EDIT", MemoProc, KeepEdit);

constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kMemoStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;

DWORD ScrollStyle(int bars) {
  return (bars & ScrollHorizontal ? WS_HSCROLL | ES_AUTOHSCROLL : 0) |
         (bars & ScrollVertical ? WS_VSCROLL : 0);
}

bool IsTabKey(LPARAM l) {
  auto* msg = Pointed<MSG>(l);
  return msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_TAB;
}

LRESULT EditMessage(TControlClass& cls, HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* e = static_cast<TEdit*>(cls.Record(h, m));
  if (e) {
    switch (m) {
      case FM_CREATED:
        // The stored state reaches a new window (also a recreated one).
        if (e->MaxLength) SendMessageA(h, EM_SETLIMITTEXT, e->MaxLength, 0);
        if (e->ReadOnly) SendMessageA(h, EM_SETREADONLY, TRUE, 0);
        if (e->PasswordChar) SendMessageA(h, EM_SETPASSWORDCHAR, (BYTE)e->PasswordChar, 0);
        RestoreEdit(e, h);
        break;
      case FM_COMMAND:
        if (w == EN_CHANGE) FireSlot(e->OnChange, e);
        return 0;
      case WM_GETDLGCODE:
        // A memo without WantTabs leaves Tab to the dialog manager.
        if (&cls == &MemoClass && !static_cast<TMemo*>(e)->WantTabs) {
          LRESULT code = cls.CallBase(h, m, w, l) & ~static_cast<LRESULT>(DLGC_WANTTAB);
          if (IsTabKey(l)) code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
          return code;
        }
        break;
      default:
        if (FireFocusAndKeys(e, m, w)) return 0;
    }
  }
  return cls.CallBase(h, m, w, l);
}

LRESULT CALLBACK EditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return EditMessage(EditClass, h, m, w, l);
}

LRESULT CALLBACK MemoProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return EditMessage(MemoClass, h, m, w, l);
}

// Both ends of the selection, as EM_GETSEL gives them.
void Selection(HWND h, DWORD* start, DWORD* end) {
  *start = *end = 0;
  if (h) SendMessageA(h, EM_GETSEL, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
}

}  // namespace

TEdit::TEdit(TControlClass& cls, const char* className, DWORD style, TControl* parent,
             const std::string& text, int left, int top, int width, int height)
    : TControl(className, "EDIT", text, left, top, width, height, style, WS_EX_CLIENTEDGE,
               nullptr) {
  cls.Add(this);
  if (parent) SetParent(parent);
}

TEdit::TEdit(TControl* parent, const std::string& text, int left, int top, int width, int height)
    : TEdit(EditClass, "TEdit", kEditStyle, parent, text, left, top, width, height) {}

TEdit::~TEdit() { (MemoClass.Records.count(this) ? MemoClass : EditClass).Release(this); }

void TEdit::SetMaxLength(int value) {
  MaxLength = value;
  if (Handle) SendMessageA(Handle, EM_SETLIMITTEXT, value, 0);
}

void TEdit::SetReadOnly(BOOL value) {
  ReadOnly = value;
  if (Handle) SendMessageA(Handle, EM_SETREADONLY, value, 0);
}

void TEdit::SetPasswordChar(char value) {
  PasswordChar = value;
  if (!Handle) return;
  SendMessageA(Handle, EM_SETPASSWORDCHAR, static_cast<BYTE>(value), 0);
  InvalidateRect(Handle, nullptr, TRUE);
}

std::string TEdit::GetText() { return Handle ? WindowText(Handle) : Text; }

void TEdit::SetText(const std::string& value) {
  if (Handle) {
    SetWindowTextA(Handle, value.c_str());
    return;
  }
  Text = value;
  SelStart = SelLength = TopLine = Modified = 0;
}

int TEdit::GetSelStart() {
  if (!Handle) return SelStart;
  DWORD start, end;
  Selection(Handle, &start, &end);
  return static_cast<int>(start);
}

namespace {

// EM_SETSEL without a window, as the control takes it: unsigned ends cut to
// the text, a start of -1 collapsing the selection at its end, read back as
// its lower end and length.
void KeptSelection(TEdit* e, int start, int end) {
  const UINT length = static_cast<UINT>(WideText(e->Text).size());
  UINT from = static_cast<UINT>(start), to = static_cast<UINT>(end);
  if (from == static_cast<UINT>(-1)) {
    from = to = static_cast<UINT>(e->SelStart + e->SelLength);
  } else {
    from = std::min(from, length);
    to = std::min(to, length);
  }
  e->SelStart = static_cast<int>(std::min(from, to));
  e->SelLength = static_cast<int>(std::max(from, to) - std::min(from, to));
}

}  // namespace

void TEdit::SetSelStart(int value) {
  if (Handle)
    SendMessageA(Handle, EM_SETSEL, value, value);
  else
    KeptSelection(this, value, value);
}

int TEdit::GetSelLength() {
  if (!Handle) return SelLength;
  DWORD start, end;
  Selection(Handle, &start, &end);
  return static_cast<int>(end - start);
}

void TEdit::SetSelLength(int value) {
  int start = GetSelStart();
  if (Handle)
    SendMessageA(Handle, EM_SETSEL, start, start + value);
  else
    KeptSelection(this, start, start + value);
}

std::string TEdit::GetSelText() {
  if (!Handle) {
    std::wstring text = WideText(Text);
    size_t start = std::min(static_cast<size_t>(SelStart), text.size());
    return NarrowText(text.substr(start, static_cast<size_t>(SelLength)));
  }
  DWORD start, end;
  Selection(Handle, &start, &end);
  std::string text = GetText();
  if (start > text.size()) return std::string();
  return text.substr(start, end - start);
}

void TEdit::SetSelText(const std::string& value) {
  if (Handle) {
    SendMessageA(Handle, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(value.c_str()));
    return;
  }
  std::wstring text = WideText(Text), inserted = WideText(value);
  size_t start = std::min(static_cast<size_t>(SelStart), text.size());
  // Replacing nothing with nothing is no change to the control either.
  if (SelLength || !inserted.empty()) Modified = TRUE;
  text.replace(start, static_cast<size_t>(SelLength), inserted);
  Text = NarrowText(text);
  SelStart = static_cast<int>(start + inserted.size());
  SelLength = 0;
}

void TEdit::SelectAll() {
  if (Handle)
    SendMessageA(Handle, EM_SETSEL, 0, -1);
  else
    KeptSelection(this, 0, -1);
}

BOOL TEdit::GetModified() {
  return Handle ? SendMessageA(Handle, EM_GETMODIFY, 0, 0) != 0 : Modified;
}

void TEdit::SetModified(BOOL value) {
  if (Handle)
    SendMessageA(Handle, EM_SETMODIFY, value, 0);
  else
    Modified = value != FALSE;
}

TMemo::TMemo(TControl* parent, const std::string& text, int left, int top, int width, int height)
    : TEdit(MemoClass, "TMemo", kMemoStyle | ScrollStyle(ScrollVertical), parent, text, left, top,
            width, height) {}

TStringList TMemo::GetLines() {
  // The control separates lines by CR LF, the list splits at LF: the CRs go.
  std::string text = GetText(), joined;
  joined.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) joined += text[i];
  TStringList lines;
  if (!joined.empty()) lines.SetText(joined);
  return lines;
}

void TMemo::SetLines(const TStringList& value) {
  std::string text;
  for (int32_t i = 0; i < value.Count; ++i) {
    if (i) text += "\r\n";
    text += value.GetItem(i);
  }
  SetText(text);
}

void TMemo::SetScrollBars(int value) {
  ScrollBars = value;
  DWORD style = GetStyle() & ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL);
  SetStyle(style | (ScrollStyle(value) & (WS_HSCROLL | WS_VSCROLL)));
}

int TMemo::GetLineCount() {
  if (Handle) return static_cast<int>(SendMessageA(Handle, EM_GETLINECOUNT, 0, 0));
  int lines = 1;  // as the control counts: an empty memo has one line
  for (size_t at = Text.find("\r\n"); at != std::string::npos; at = Text.find("\r\n", at + 2))
    ++lines;
  return lines;
}
