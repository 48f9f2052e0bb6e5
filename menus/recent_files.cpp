/*
 * Keeps a list of file paths and mirrors it into the drop-down of a menu item. Files holds the
 * order; the entries are slots, slot i showing the path at index i, so a reordered list rewrites
 * captions instead of moving entries. A change to Files must therefore be followed by Update, as
 * the methods here do. A click goes the other way: the entry's Data leads to the record, its slot
 * to the path, and OnClick receives both.
 */
#include "app/platform.h"
#include "menus/recent_files.h"
#include "app/registry_ini_file.h"
#include "app/text.h"
#include "collections/ini_file.h"
#include "collections/text_utf8.h"

namespace {

// Paths longer than this show their start and their file name.
constexpr size_t kLongestShown = 60;

void EntryClicked(TMenuItem* item) {
  auto* recent = static_cast<TRecentFiles*>(item->Data);
  int index = 0;
  while (index < static_cast<int>(recent->Entries.size()) && recent->Entries[index] != item)
    ++index;
  if (index >= recent->Files.Count) return;
  // A copy: the slot may change the list (Add moves it first, Remove drops it).
  std::string file = recent->Files.GetItem(index);
  if (recent->OnClick) recent->OnClick(recent, file);
}

// The start of s cut to at most n bytes, not inside a character.
std::string Head(const std::string& s, size_t n) {
  // Past this line s[n] is the first byte cut off. While it is a UTF-8 continuation byte the cut
  // moves back: for the bytes C3 A9 and n = 1, A9 sends n to 0 and nothing is kept.
  if (s.size() <= n) return s;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

bool Exists(const std::string& path) {
  // A path that converts to nothing counts as missing, and so does one whose attributes can't be
  // read, such as a file on a disconnected drive.
  std::wstring wide = WideFromUtf8(path);
  return !wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

template <typename Settings>
void LoadFrom(TRecentFiles* r, const Settings& ini, const std::string& section) {
  r->Files.Clear();
  // Reading ends at the first gap in the numbering. A duplicate still uses up its number, so the
  // list may end up shorter than MaxCount.
  for (int i = 1; i <= r->MaxCount; ++i) {
    std::string file = ini.ReadString(section, "File" + std::to_string(i), std::string());
    if (file.empty()) break;
    if (r->Files.IndexOfCaseInsensitive(file, CaseUnicode) < 0) r->Files.Add(file);
  }
  r->Update();
}

template <typename Settings>
bool SaveTo(const TRecentFiles* r, Settings& ini, const std::string& section) {
  // Erased first, or a shorter list would leave the higher File numbers of the previous one
  // behind. A write that fails later leaves the section with only the files before it.
  if (!ini.EraseSection(section)) return false;
  for (int i = 0; i < r->Files.Count; ++i)
    if (!ini.WriteString(section, "File" + std::to_string(i + 1), r->Files.GetItem(i)))
      return false;
  return true;
}

}  // namespace

TRecentFiles::~TRecentFiles() {
  for (TMenuItem* entry : Entries) delete entry;
}

void TRecentFiles::SetMaxCount(int value) {
  MaxCount = value < 1 ? 1 : value;
  while (Files.Count > MaxCount) Files.Delete(Files.Count - 1);
  Update();
}

void TRecentFiles::SetMenu(TMenuItem* value) {
  for (TMenuItem* entry : Entries)
    if (entry->Parent) entry->Parent->Remove(entry);
  Menu = value;
  Update();
}

void TRecentFiles::Add(const std::string& fileName) {
  if (fileName.empty()) return;
  int found = Files.IndexOfCaseInsensitive(fileName, CaseUnicode);
  if (found >= 0) Files.Delete(found);
  if (Files.Count)
    Files.Insert(0, fileName);
  else
    Files.Add(fileName);
  while (Files.Count > MaxCount) Files.Delete(Files.Count - 1);
  Update();
}

void TRecentFiles::Remove(const std::string& fileName) {
  int found = Files.IndexOfCaseInsensitive(fileName, CaseUnicode);
  if (found < 0) return;
  Files.Delete(found);
  Update();
}

int TRecentFiles::RemoveMissing() {
  int removed = 0;
  // Backwards, so a deletion doesn't shift the indexes still to be visited.
  for (int i = Files.Count - 1; i >= 0; --i)
    if (!Exists(Files.GetItem(i))) {
      Files.Delete(i);
      ++removed;
    }
  if (removed) Update();
  return removed;
}

void TRecentFiles::Clear() {
  Files.Clear();
  Update();
}

void TRecentFiles::Load(const TIniFile& ini, const std::string& section) {
  LoadFrom(this, ini, section);
}
void TRecentFiles::Load(const TRegistryIniFile& ini, const std::string& section) {
  LoadFrom(this, ini, section);
}
bool TRecentFiles::Save(TIniFile& ini, const std::string& section) {
  return SaveTo(this, ini, section);
}
bool TRecentFiles::Save(TRegistryIniFile& ini, const std::string& section) {
  return SaveTo(this, ini, section);
}

std::string TRecentFiles::Caption(int index) const {
  std::string path = Files.GetItem(index);
  if (path.size() > kLongestShown) {
    size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash);
    // Lengths are in bytes, and name includes its slash: a 20-byte name leaves 60 - 20 - 3 = 37
    // for the start. A name of 57 or more leaves no room, and the path stays whole.
    if (name.size() + 3 < kLongestShown)
      path = Head(path, kLongestShown - name.size() - 3) + "..." + name;
  }
  std::string shown;
  // Doubled only after the cut, which could otherwise split a pair and leave a lone ampersand that
  // marks a mnemonic.
  for (char c : path) shown += c == '&' ? std::string("&&") : std::string(1, c);
  // "&1" to "&9", then "1&0"; past ten, numbers only.
  const int n = index + 1;
  std::string number = n < 10 ? "&" + std::to_string(n) : n == 10 ? "1&0" : std::to_string(n);
  return number + " " + shown;
}

void TRecentFiles::Update() {
  while (static_cast<int>(Entries.size()) < Files.Count) {
    auto* entry = new TMenuItem;
    entry->Data = this;
    entry->OnClick = EntryClicked;
    entry->CommandId = FirstCommandId + static_cast<int>(Entries.size());
    Entries.push_back(entry);
  }
  for (size_t i = 0; i < Entries.size(); ++i) {
    TMenuItem* entry = Entries[i];
    const bool shown = Menu && static_cast<int>(i) < Files.Count;
    if (!shown) {
      if (entry->Parent) entry->Parent->Remove(entry);
      continue;
    }
    entry->SetCaption(Caption(static_cast<int>(i)));
    if (entry->Parent != Menu) Menu->Add(entry);
  }
  if (Menu) Menu->SetEnabled(Files.Count > 0);
}
