// Files dropped on a form.
#include "app/platform.h"
#include "forms/form.h"
#include "forms/form_registry.h"
#include "app/text.h"

#include <cstring>

namespace {

// The shell's DROPFILES, spelled out: its header drags in the whole of OLE.
struct DropHeader {
  DWORD pFiles;  // offset of the first path
  POINT pt;
  BOOL fNC;
  BOOL fWide;
};

// The paths of a shell drop block: a DROPFILES header, then the paths, each
// NUL-terminated, up to an empty one. The block's own size bounds every
// read: the handle came in a message, which any program can post. False
// for anything that is not such a block.
bool ReadDrop(HGLOBAL block, TStringList& files, POINT& point) {
  const SIZE_T size = GlobalSize(block);
  if (size < sizeof(DropHeader)) return false;
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  if (!bytes) return false;
  DropHeader header;
  memcpy(&header, bytes, sizeof header);
  bool ok = header.pFiles >= sizeof header && header.pFiles < size;
  point = header.pt;
  if (ok && header.fWide) {
    const size_t count = (size - header.pFiles) / sizeof(wchar_t);
    const auto* wide = reinterpret_cast<const wchar_t*>(bytes + header.pFiles);
    size_t i = 0;
    for (;;) {
      size_t end = i;
      while (end < count && wide[end]) ++end;
      if (end == count) {
        ok = false;  // no terminator inside the block
        break;
      }
      if (end == i) break;  // the empty path that ends the list
      files.Add(Utf8FromWide(wide + i, end - i));
      i = end + 1;
    }
  } else if (ok) {
    // Old programs drop paths in their code page.
    const char* text = reinterpret_cast<const char*>(bytes + header.pFiles);
    const size_t count = size - header.pFiles;
    size_t i = 0;
    for (;;) {
      size_t end = i;
      while (end < count && text[end]) ++end;
      if (end == count) {
        ok = false;
        break;
      }
      if (end == i) break;
      std::wstring wide = WideText(std::string(text + i, end - i));
      files.Add(Utf8FromWide(wide.data(), wide.size()));
      i = end + 1;
    }
  }
  GlobalUnlock(block);
  return ok;
}

}  // namespace

void TForm::SetAcceptFiles(BOOL value) {
  DWORD style = GetExStyle();
  SetExStyle(value ? style | WS_EX_ACCEPTFILES : style & ~DWORD(WS_EX_ACCEPTFILES));
}

void OnDropFilesMessage(TForm* form, MessageRecord& m) {
  m.Result = 0;
  HGLOBAL block = reinterpret_cast<HGLOBAL>(m.WParam);
  TStringList files;
  POINT point = {};
  // Only a block that reads as a drop is released: a made-up handle may name
  // memory of this process that is not ours to free.
  if (!block || !ReadDrop(block, files, point)) return;
  GlobalFree(block);
  if (form->OnDropFiles && form->GetAcceptFiles() && files.Count)
    form->OnDropFiles(form, files, point);
}
