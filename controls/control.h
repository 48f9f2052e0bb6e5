// The base record of every window wrapper: the fields that create one native
// window, its place in a tree of controls, and the hint (tooltip) it carries.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "app/dpi.h"

// Alignment modes, as the parent's Realign places a child.
enum TAlign : int {
  AlignNone = 0,
  AlignLeft = 1,
  AlignRight = 2,
  AlignTop = 3,
  AlignBottom = 4,
  AlignClient = 5,
};

// The edges of its parent a child keeps its distances to (any set; left and
// top by default). Left and right together stretch it, neither keeps it
// centred where it was.
enum TAnchor : int { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };

// Space kept around a child (Margins) or inside a container's edges (Padding).
struct TSpacing {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TSpacing& o) const {
    return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
  }
};

// Size limits; 0 is no limit.
struct TSizeConstraints {
  int MinWidth = 0;
  int MinHeight = 0;
  int MaxWidth = 0;
  int MaxHeight = 0;
  bool operator==(const TSizeConstraints& o) const {
    return MinWidth == o.MinWidth && MinHeight == o.MinHeight && MaxWidth == o.MaxWidth &&
           MaxHeight == o.MaxHeight;
  }
};

struct TFont;

// The layout a control has beyond Align and the default anchors. Most
// controls have none and carry a null pointer for it.
struct TControlLayout {
  TSpacing Margins;
  TSpacing Padding;
  TSizeConstraints Constraints;
  // Where an anchored child was and how big its parent's client area was
  // when the program placed it: it keeps its distances from these.
  struct {
    int Left, Top, Width, Height, ParentWidth, ParentHeight;
    bool Taken;
  } AnchorBase = {};
};

// Private messages the framework sends to its windows and to child windows.
enum : UINT {
  FM_CTLCOLOR = 0x8001,
  FM_CREATED = 0x8002,
  FM_COMMAND = 0x8003,
  FM_NOTIFY = 0x8004,
  FM_VSCROLL = 0x8005,
  FM_HSCROLL = 0x8006,
  FM_OWNERDRAW = 0x8007,
};

struct TControl {
  std::string ClassName;
  std::string BaseClassName;
  DWORD ExStyle = 0;
  DWORD Style = 0;
  std::string Text;
  int Align = AlignNone;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  BOOL Enabled = FALSE;
  BOOL Visible = FALSE;
  HWND Handle = nullptr;
  HWND ParentHandle = nullptr;
  TControl* Parent = nullptr;  // set only while the parent lists the control
  int ChildCount = 0;
  std::vector<TControl*> Children;
  BOOL IgnoreMouse = FALSE;
  HBRUSH Brush = nullptr;
  int ZOrderIndex = 0;
  TOOLINFOA ToolInfo = {};
  HWND HintWindow = nullptr;
  std::string Hint;
  BOOL ShowHint = FALSE;
  TControl* MouseCaptureControl = nullptr;
  std::string UserText;
  int ControlId = 0;
  // Position among the sibling windows in tab (z) order; -1 keeps creation
  // order. Read back from the window while it exists.
  int TabOrder = -1;
  // The program's own context for slots (its tool's state): the framework
  // never reads or writes it.
  void* Data = nullptr;

  // Layout beyond Align, in 96-dpi units like the geometry above.
  int Anchors = AnchorLeft | AnchorTop;
  BOOL AutoSize = FALSE;
  TControlLayout* Layout = nullptr;  // owned; made by the first setter that needs it
  int AlignLock = 0;                 // DisableAlign depth
  bool AlignPending = false;         // a pass is owed once unlocked or shown
  bool Unlisted = false;             // made by SetParent, before its parent lists it
  BOOL ParentFont = TRUE;
  TFont* OwnFont = nullptr;  // owned; only while ParentFont is false

  // A parent given here is assigned as SetParent does: the control is listed
  // at once, and its window is made at once when the parent has one, else
  // with the parent's. WS_DISABLED in the style starts it disabled.
  TControl(const std::string& className, const std::string& baseClassName, const std::string& text,
           int left, int top, int width, int height, DWORD style, DWORD exStyle, TControl* parent);
  // Wraps an existing window; the record then owns it like one it created.
  explicit TControl(HWND handle);
  ~TControl();
  // A member-wise copy would share the window, the brush and the children.
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  std::string GetClassName() { return ClassName; }
  void SetClassName(const std::string&) {}
  std::string GetBaseClassName() { return BaseClassName; }
  void SetBaseClassName(const std::string&) {}
  DWORD GetExStyle();
  void SetExStyle(DWORD value);
  DWORD GetStyle();
  void SetStyle(DWORD value);
  std::string GetText();
  void SetText(const std::string& value);
  int GetAlign() { return Align; }
  void SetAlign(int value);
  int GetLeft() {
    if (Parent) FlushAlign();
    return Left;
  }
  void SetLeft(int value);
  int GetTop() {
    if (Parent) FlushAlign();
    return Top;
  }
  void SetTop(int value);
  int GetWidth() {
    if (Parent) FlushAlign();
    return Width;
  }
  void SetWidth(int value);
  int GetHeight() {
    if (Parent) FlushAlign();
    return Height;
  }
  void SetHeight(int value);
  // Left, Top, Width and Height at once: one move of the window and one
  // layout pass where the four setters make four.
  void SetBounds(int left, int top, int width, int height);
  int GetClientWidth();
  void SetClientWidth(int) {}
  int GetClientHeight();
  void SetClientHeight(int) {}
  BOOL GetEnabled() { return Enabled; }
  void SetEnabled(BOOL value);
  BOOL GetVisible();
  void SetVisible(BOOL value);
  COLORREF GetColor();
  void SetColor(COLORREF value);
  HBRUSH GetBrush() { return Brush; }
  void SetBrush(HBRUSH value);
  HWND GetHandle() { return Handle; }
  void SetHandle(HWND value);
  TControl* GetParent() { return Parent; }
  // A child window under a parent without a window waits, listed, for the
  // parent's (a window it had goes, its state kept by its record).
  void SetParent(TControl* value);
  int GetChildCount() { return ChildCount; }
  void SetChildCount(int) {}
  TControl* GetChild(int index);
  void SetChild(int, TControl*) {}
  BOOL GetIgnoreMouse() { return IgnoreMouse; }
  void SetIgnoreMouse(BOOL value);
  std::string GetHint() { return Hint; }
  void SetHint(const std::string& value);
  BOOL GetShowHint() { return ShowHint; }
  void SetShowHint(BOOL value);
  // WS_TABSTOP in the style: the dialog manager's Tab key stops here.
  BOOL GetTabStop() { return (GetStyle() & WS_TABSTOP) != 0; }
  void SetTabStop(BOOL value);
  int GetTabOrder();
  void SetTabOrder(int value);
  void* GetData() { return Data; }
  void SetData(void* value) { Data = value; }
  // The DPI the window is shown at (before it exists: its parent's, else the
  // system's); geometry is in 96-dpi units and becomes pixels of this DPI.
  int GetDpi();
  void SetDpi(int) {}
  // Units in pixels of the window's DPI, for a program that works in pixels.
  int Scale(int units) { return UnitsToPixels(units, GetDpi()); }

  int GetAnchors() { return Anchors; }
  void SetAnchors(int value);
  // What Layout holds, or the defaults while there is none.
  const TControlLayout& GetLayout() const;
  TControlLayout& EditLayout();
  TSpacing GetMargins() { return GetLayout().Margins; }
  void SetMargins(const TSpacing& value);
  TSpacing GetPadding() { return GetLayout().Padding; }
  void SetPadding(const TSpacing& value);
  TSizeConstraints GetConstraints() { return GetLayout().Constraints; }
  void SetConstraints(const TSizeConstraints& value);
  BOOL GetAutoSize() { return AutoSize; }
  void SetAutoSize(BOOL value);
  // The control's own font while ParentFont is false, else its container's
  // (null: the system's).
  HFONT GetFontHandle();
  // Gives the control a font of its own (a copy); ParentFont becomes false.
  void SetFont(const TFont& value);
  BOOL GetParentFont() { return ParentFont; }
  void SetParentFont(BOOL value);
  // Changes between these are laid out in one pass at the last EnableAlign.
  void DisableAlign();
  void EnableAlign();
  void BeginUpdate() { DisableAlign(); }
  void EndUpdate() { EnableAlign(); }
  // Lays out the children now, or once the window is shown or the lock
  // released (what property changes call).
  void RequestAlign();
  // Runs the passes still owed by the ancestors, so the geometry read next is
  // the laid-out one.
  void FlushAlign();
  // The same for the control and everything inside it (before it is shown).
  void FlushAlignTree();
  // Takes the size its text or its children need (AutoSize).
  void AdjustSize();
  // After the control is listed in its parent: lays the parent out when the
  // control changes its layout.
  void PlaceInParent();

  // Moves the window to the record's unit geometry, in pixels of its DPI:
  // the one place where a window is placed from the record.
  void ApplyBounds();
  // Windows are made on one thread only, the one that made the first
  // framework window: on any other, no window is made, Handle stays 0 and
  // the last error is ERROR_INVALID_THREAD_ID.
  void CreateHandle();
  void DestroyHandle();
  void RecreateHandle();
  void Invalidate();
  void Refresh();
  void Update();
  void SetFocus();
  void BringToFront();
  void RestoreZOrder();
  void ClientToScreen(POINT* point);
  void ScreenToClient(POINT* point);
  void Realign();
  // Registers the window with the tooltip its top-level window shares among
  // all its controls (made by the first control that needs it).
  void CreateHint();
  // Takes the window out of the shared tooltip; the control whose window owns
  // the tooltip destroys it, before its window (comctl32 leaks a tool's
  // subclass data when the tool's window goes first).
  void ReleaseHint();
  TControl* Self() { return this; }

  int IndexOfChild(TControl* child);
  void AddChild(TControl* child);
  void InsertChild(int index, TControl* child);
  void RemoveChild(TControl* child);
};

// The control whose window is being created, for the first messages of the
// new window; none outside CreateHandle.
extern TControl* CreatingControl;
// The control whose window RecreateHandle is replacing, for the last messages
// of the old window; none outside RecreateHandle.
extern TControl* RecreatingControl;

// True on the one thread that makes framework windows and watches them: the
// first to make or watch one, for the life of the process (the framework's
// tables have no locks, and its destruction hook watches that thread).
bool IsFrameworkThread();

// A class procedure that lets go of its records' windows itself (the form
// class and the control records' classes, at WM_NCDESTROY, after the test of
// IsRealDestruction): its windows need no watching subclass.
void AddSelfWatchingProc(WNDPROC proc);

// For the window procedures of framework windows, at WM_DESTROY and
// WM_NCDESTROY: true when the message belongs to a real destruction of the
// window on this thread (a DestroyWindow of it, of an ancestor or of an
// owner). Anyone can post or send those messages; a forged one is ignored.
bool IsRealDestruction(HWND window, UINT message);
// The window is gone: every record that names it lets go of its handle,
// which the system may give to some other window later.
void ForgetWindow(HWND window);
// Lists the record under its Handle, where ForgetWindow and ControlFromWindow
// look (the framework does so wherever it gives a record a window).
void NoteWindow(TControl* control);
// Makes a window of this thread tell its record when it is destroyed, by any
// path (unless its class procedure does so itself).
void WatchWindow(HWND window);

// A child moved under another parent keeps its number only where no sibling
// holds it: the dialog manager finds buttons by number.
void KeepIdentifierFree(TControl* control);

// Where a window of the record goes, in pixels at `dpi`, for geometry in
// units: left, top, width and height (in right and bottom). The one
// conversion every placement takes (ApplyBounds, layout passes).
RECT PlacementPixels(int left, int top, int width, int height, int dpi);
// True when the child counts in its parent's layout: shown by its own style,
// whether or not its parent is.
bool TakesPlace(const TControl* child);
// Where a new top- or bottom-aligned child (not yet listed) lands in its
// parent's next pass, when the row before it says so: its window is then made
// there, and the pass does not move it. False where that is not known cheaply.
bool NextRowPlace(const TControl* child, int& left, int& top, int& width, int& height);

// True while the record is a control that has not been destroyed.
bool IsLivingControl(const TControl* control);

// For destructors, before the record's window goes: from here no slot of the
// record, nor of the records listed inside it, runs (a focused edit would
// fire OnExit on a record half destroyed, and a slot that frees it would
// destroy it twice).
void BeginDestruction(const TControl* control);
// False while the record or one of its containers is being destroyed.
bool SlotsMayRun(const TControl* control);

// The framework control of a window, or null: the living record whose Handle
// is that window. The link in the last four bytes of the window's extra memory
// is only a hint (any process can write those bytes): it counts only when it
// names such a record.
TControl* ControlFromWindow(HWND window);
