#include "app/platform.h"
#include "controls/edit.h"
#include "app/messages.h"
#include "app/text.h"

#include <algorithm>

namespace {

LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MemoProc(HWND, UINT, WPARAM, LPARAM);

void KeepEdit(TControl* c, HWND h);

TControlClass EditClass("TEdit", "EDIT", EditProc, KeepEdit);
TControlClass MemoClass("TMemo", "EDIT", MemoProc, KeepEdit);

constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kMemoStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;

// The horizontal bar brings ES_AUTOHSCROLL along: without it a multi-line EDIT wraps its lines at
// the edge and has nothing to scroll sideways. ScrollBoth (3) has both bits set and yields all
// three styles.
DWORD ScrollStyle(int bars) {
  return (bars & ScrollHorizontal ? WS_HSCROLL | ES_AUTOHSCROLL : 0) |
         (bars & ScrollVertical ? WS_VSCROLL : 0);
}

// The keys a memo leaves to the dialog manager: Tab unless it wants tabs,
// Escape always (the system's memo would close its parent, as a close box
// does, where the cancel button should be pressed), Enter unless it takes
// Enter (a read-only memo does not, so the default button is pressed).
bool LeftToDialog(HWND h, TMemo* memo, LPARAM l) {
  auto* msg = Pointed<MSG>(l);
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_CHAR)) return false;
  switch (msg->wParam) {
    case VK_TAB:
      return !memo->WantTabs;
    case VK_ESCAPE:
      return true;
    case VK_RETURN:
      return !(GetWindowLongA(h, GWL_STYLE) & ES_WANTRETURN);
  }
  return false;
}

void RestoreEdit(TEdit* e, HWND h);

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
        if (&cls == &MemoClass) {
          auto* memo = static_cast<TMemo*>(e);
          LRESULT code = cls.CallBase(h, m, w, l);
          if (!memo->WantTabs) code &= ~static_cast<LRESULT>(DLGC_WANTTAB);
          if (LeftToDialog(h, memo, l))
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
          return code;
        }
        break;
      default:
        if (FireFocusAndKeys(e, m, w, l)) return 0;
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

// The control counts its selection in UTF-16 units; the record counts bytes
// of the text as GetText gives it (UTF-8 under the framework's manifest), so
// that offsets index the std::string a program holds.
struct TSelection {
  std::string Text;
  int Start = 0, End = 0;  // bytes
};

std::wstring WideWindowText(HWND h) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(h, &text[0], static_cast<int>(text.size()))));
  return text;
}

int BytesOf(const std::wstring& text, DWORD units) {
  const int n = static_cast<int>(units < text.size() ? units : text.size());
  return n ? WideCharToMultiByte(CP_ACP, 0, text.data(), n, nullptr, 0, nullptr, nullptr) : 0;
}

TSelection ReadSelection(HWND h) {
  TSelection s;
  if (!h) return s;
  DWORD start = 0, end = 0;
  SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring wide = WideWindowText(h);
  s.Text = NarrowText(wide.data(), static_cast<int>(wide.size()));
  s.Start = BytesOf(wide, start);
  s.End = BytesOf(wide, end);
  if (s.End < s.Start) s.End = s.Start;
  return s;
}

// The UTF-16 position of a byte offset; an offset inside a character counts
// from that character's start, one past the text from its end.
int UnitsBefore(HWND h, int bytes) {
  const std::wstring wide = WideWindowText(h);
  const std::string text = NarrowText(wide.data(), static_cast<int>(wide.size()));
  if (bytes <= 0) return 0;
  size_t n = static_cast<size_t>(bytes) < text.size() ? static_cast<size_t>(bytes) : text.size();
  if (GetACP() == CP_UTF8)
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n ? MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(n), nullptr, 0) : 0;
}

// A byte offset of the text moved inside it and to the start of the
// character it falls in, as the control takes one (see UnitsBefore).
int CharacterStart(const std::string& text, int bytes) {
  if (bytes <= 0) return 0;
  size_t n = std::min(static_cast<size_t>(bytes), text.size());
  if (GetACP() == CP_UTF8)
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return static_cast<int>(n);
}

void KeepEdit(TControl* c, HWND h) {
  auto* e = static_cast<TEdit*>(c);
  TSelection s = ReadSelection(h);
  e->SelStart = s.Start;
  e->SelLength = s.End - s.Start;
  e->Modified = SendMessageA(h, EM_GETMODIFY, 0, 0) != 0;
  e->TopLine = static_cast<int>(SendMessageA(h, EM_GETFIRSTVISIBLELINE, 0, 0));
}

// The kept state into the new window, which was made with the kept text.
void RestoreEdit(TEdit* e, HWND h) {
  if (e->SelStart || e->SelLength)
    SendMessageW(h, EM_SETSEL, UnitsBefore(h, e->SelStart),
                 UnitsBefore(h, e->SelStart + e->SelLength));
  if (e->Modified) SendMessageA(h, EM_SETMODIFY, TRUE, 0);
  if (e->TopLine > 0) {
    int now = static_cast<int>(SendMessageA(h, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageA(h, EM_LINESCROLL, 0, e->TopLine - now);
  }
  e->SelStart = e->SelLength = e->TopLine = 0;
  e->Modified = FALSE;
  std::string().swap(e->Text);  // the window was made with it
}

}  // namespace

TEdit::TEdit(TControlClass& cls, const char* className, DWORD style, TControl* parent,
             const std::string& text, int left, int top, int width, int height)
    : TControl(className, "EDIT", text, left, top, width, height, style, WS_EX_CLIENTEDGE,
               nullptr) {
  // Registered before SetParent, so that any message arriving during that call can be matched to
  // this record.
  cls.Add(this);
  if (parent) SetParent(parent);
}

TEdit::TEdit(TControl* parent, const std::string& text, int left, int top, int width, int height)
    : TEdit(EditClass, "TEdit", kEditStyle, parent, text, left, top, width, height) {}

// TMemo declares no destructor, so this one serves both classes; the Records of MemoClass tell
// which of them holds the record.
TEdit::~TEdit() { (MemoClass.Records.count(this) ? MemoClass : EditClass).Release(this); }

void TEdit::SetMaxLength(int value) {
  MaxLength = value;
  if (Handle) SendMessageA(Handle, EM_SETLIMITTEXT, value, 0);
}

void TEdit::SetReadOnly(BOOL value) {
  ReadOnly = value;
  if (Handle) SendMessageA(Handle, EM_SETREADONLY, value, 0);
  // A memo that cannot be written to does not take Enter.
  if (MemoClass.Records.count(this))
    SetStyle(value ? GetStyle() & ~static_cast<DWORD>(ES_WANTRETURN) : GetStyle() | ES_WANTRETURN);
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

// Without a window the selection is kept in the same bytes, moved as the
// control would move it (see CharacterStart).
int TEdit::GetSelStart() {
  if (!Handle) return SelStart;
  TSelection s = ReadSelection(Handle);
  return s.Start;
}

void TEdit::SetSelStart(int value) {
  if (!Handle) {
    SelStart = CharacterStart(Text, value);
    SelLength = 0;
    return;
  }
  const int at = UnitsBefore(Handle, value);
  SendMessageW(Handle, EM_SETSEL, at, at);
}

int TEdit::GetSelLength() {
  if (!Handle) return SelLength;
  TSelection s = ReadSelection(Handle);
  return s.End - s.Start;
}

void TEdit::SetSelLength(int value) {
  const int start = GetSelStart();
  if (!Handle) {
    SelLength = value < 0 ? 0 : CharacterStart(Text, start + value) - start;
    return;
  }
  SendMessageW(Handle, EM_SETSEL, UnitsBefore(Handle, start),
               UnitsBefore(Handle, value < 0 ? start : start + value));
}

std::string TEdit::GetSelText() {
  if (!Handle) return Text.substr(std::min(static_cast<size_t>(SelStart), Text.size()), SelLength);
  TSelection s = ReadSelection(Handle);
  return s.Text.substr(s.Start, s.End - s.Start);
}

void TEdit::SetSelText(const std::string& value) {
  if (!Handle) {
    const size_t start = std::min(static_cast<size_t>(SelStart), Text.size());
    // Replacing nothing with nothing is no change to the control either.
    if (SelLength || !value.empty()) Modified = TRUE;
    Text.replace(start, static_cast<size_t>(SelLength), value);
    SelStart = static_cast<int>(start + value.size());
    SelLength = 0;
    return;
  }
  const std::wstring text = WideText(value);
  SendMessageW(Handle, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TEdit::SelectAll() {
  if (Handle) {
    SendMessageA(Handle, EM_SETSEL, 0, -1);
    return;
  }
  SelStart = 0;
  SelLength = static_cast<int>(Text.size());
}

void TEdit::CopyToClipboard() {
  if (Handle) SendMessageA(Handle, WM_COPY, 0, 0);
}

void TEdit::CutToClipboard() {
  if (Handle) SendMessageA(Handle, WM_CUT, 0, 0);
}

void TEdit::PasteFromClipboard() {
  if (Handle) SendMessageA(Handle, WM_PASTE, 0, 0);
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

// The scroll style given here has to agree with the initial value of ScrollBars, because
// GetScrollBars returns the field without looking at the window.
TMemo::TMemo(TControl* parent, const std::string& text, int left, int top, int width, int height)
    : TEdit(MemoClass, "TMemo", kMemoStyle | ScrollStyle(ScrollVertical), parent, text, left, top,
            width, height) {}

TStringList TMemo::GetLines() {
  // The control separates lines by CR LF, the list splits at LF: the CRs go.
  std::string text = GetText(), joined;
  joined.reserve(text.size());
  // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR stays in
  // its line.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) joined += text[i];
  TStringList lines;
  if (!joined.empty()) lines.SetText(joined);
  return lines;
}

void TMemo::SetLines(const TStringList& value) {
  std::string text;
  for (int32_t i = 0; i < value.Count; ++i) {
    // The separator goes between items, not after the last: "a" and "b" give "a\r\nb". An empty
    // list empties the text.
    if (i) text += "\r\n";
    text += value.GetItem(i);
  }
  SetText(text);
}

void TMemo::SetScrollBars(int value) {
  ScrollBars = value;
  DWORD style = GetStyle() & ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL);
  // The mask drops the ES_AUTOHSCROLL that ScrollStyle may add, so only the two scroll bar bits
  // change.
  SetStyle(style | (ScrollStyle(value) & (WS_HSCROLL | WS_VSCROLL)));
}

int TMemo::GetLineCount() {
  if (Handle) return static_cast<int>(SendMessageA(Handle, EM_GETLINECOUNT, 0, 0));
  int lines = 1;  // as the control counts: an empty memo has one line
  for (size_t at = Text.find("\r\n"); at != std::string::npos; at = Text.find("\r\n", at + 2))
    ++lines;
  return lines;
}
