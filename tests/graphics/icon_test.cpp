/*
 * Checks how icon records load, share, own and reload Windows icons, and how icon and cursor
 * loading treats files with several images or with damage. The early tests use a ready-made red
 * icon and the FWICON resource; the later ones build files byte by byte, with DibImage or PngImage
 * encoding a picture, IconFile wrapping the pictures in a directory and Write putting the result
 * in the temporary folder. Each picture in a file gets a colour of its own where the choice
 * matters, so one pixel tells which was loaded. The last tests move forms between displays of
 * different DPI.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures.h"
#include "graphics/cursor.h"
#include "graphics/icon.h"
#include "graphics/icon_image.h"
#include "graphics/image_list.h"
#include "app/dpi.h"
#include "forms/form.h"
#include "support/win32_test.h"

namespace {

// Shared by the tests that count events; each sets it to 0 just before the calls it counts.
int Changes;
void CountChange(TIcon*) { ++Changes; }

const IconFixture kRedIcon = {1, 32, 32, 0, 0, RGB(255, 0, 0)};

}  // namespace

TEST(Icon, ConstructionSharesTheSystemIcon) {
  TIcon icon;
  EXPECT_EQ(icon.Handle, LoadIconA(nullptr, IDI_WINLOGO));
  EXPECT_EQ(icon.GetWidth(), 0);
  EXPECT_EQ(icon.GetHeight(), 0);
  EXPECT_EQ(icon.Owner, nullptr);
  EXPECT_EQ(icon.Self(), &icon);
  // Unlike a cursor record, whose setters store what they are given, an icon record ignores these.
  icon.SetWidth(48);
  icon.SetHeight(48);
  EXPECT_EQ(icon.GetWidth(), 0) << "an icon's size comes only from a load";
  EXPECT_EQ(icon.GetHeight(), 0);
}

TEST(Icon, LoadsFilesAndResourcesWithTheirSizeAndEvents) {
  const std::string file = WriteIconFile("icon_red", kRedIcon);
  struct Case {
    const char* Name;
    // A plain function pointer is enough because the lambdas below capture nothing; the resource
    // cases ignore the path.
    void (*Run)(TIcon&, const std::string&);
    int Size;
    COLORREF Pixel;
    int Events;
  } cases[] = {
      {"LoadFromFile", [](TIcon& i, const std::string& f) { i.LoadFromFile(f); }, 32,
       RGB(255, 0, 0), 1},
      {"Load file", [](TIcon& i, const std::string& f) { i.Load(f); }, 32, RGB(255, 0, 0), 2},
      {"LoadFromResource", [](TIcon& i, const std::string&) { i.LoadFromResource("FWICON"); }, 16,
       RGB(0, 160, 0), 1},
      // The compiled icon is a group under its name: Load still finds it.
      {"Load resource", [](TIcon& i, const std::string&) { i.Load("FWICON"); }, 16, RGB(0, 160, 0),
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TIcon icon;
    icon.OnChange = CountChange;
    Changes = 0;
    c.Run(icon, file);
    ASSERT_NE(icon.Handle, nullptr);
    EXPECT_EQ(icon.GetWidth(), c.Size);
    EXPECT_EQ(icon.GetHeight(), c.Size);
    EXPECT_EQ(Changes, c.Events);
    // The centre pixel, (16, 16) for the file and (8, 8) for the resource, tells the red file from
    // the green resource.
    EXPECT_EQ(IconPixel(icon.Handle, c.Size / 2, c.Size / 2), c.Pixel);
  }
  DeleteFileA(file.c_str());
}

TEST(Icon, FailedLoadsLeaveNoIconButStillRaiseTheEvent) {
  const std::string file = WriteIconFile("icon_fail", kRedIcon);
  TIcon icon;
  icon.LoadFromFile(file);
  // Kept aside because the next load replaces it in the record, and its end can then be checked
  // only through the raw handle.
  HICON loaded = icon.Handle;
  icon.OnChange = CountChange;
  Changes = 0;
  icon.LoadFromFile(file + ".missing");
  EXPECT_EQ(icon.Handle, nullptr);
  EXPECT_EQ(icon.GetWidth(), 0);
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(IconAlive(loaded)) << "the replaced icon was ours and must be destroyed";
  // Load raises two events even when it finds nothing, so the count goes from 1 to 3.
  icon.Load("NO_SUCH_ICON_OR_FILE");
  EXPECT_EQ(icon.Handle, nullptr);
  EXPECT_EQ(Changes, 3);
  DeleteFileA(file.c_str());
}

TEST(Icon, OwnsWhatItLoadedAndSharesTheRest) {
  const std::string file = WriteIconFile("icon_own", kRedIcon);
  HICON system = LoadIconA(nullptr, IDI_WINLOGO);
  HICON loaded;
  {
    TIcon source;
    source.LoadFromFile(file);
    loaded = source.Handle;
    {
      TIcon target;
      target.OnChange = CountChange;
      Changes = 0;
      target.Assign(source);
      EXPECT_EQ(target.Handle, source.Handle);
      EXPECT_EQ(target.GetWidth(), 0) << "Assign does not copy the size";
      EXPECT_EQ(Changes, 1);
      // Copy construction takes the size along with the shared handle, where Assign takes the
      // handle alone.
      TIcon copy(source);
      EXPECT_EQ(copy.Handle, loaded);
      EXPECT_EQ(copy.GetWidth(), 32);
    }
    EXPECT_TRUE(IconAlive(loaded)) << "sharers must not destroy the icon";
    // Setting the handle already held must not turn an owned icon into a borrowed one. The proof
    // comes after the block, where the icon has to be gone with its record.
    source.SetHandle(loaded);  // the same handle again stays the record's
    EXPECT_TRUE(IconAlive(loaded));
    TIcon shared;
    shared.SetHandle(system);
  }
  EXPECT_FALSE(IconAlive(loaded));
  EXPECT_TRUE(IconAlive(system));

  // A handle given by the caller stays the caller's; an adopted one does not.
  HICON mine =
      static_cast<HICON>(LoadImageA(nullptr, file.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
  // CopyIcon makes a second, independent icon, so one can be destroyed while the other lives on.
  HICON adopted = CopyIcon(mine);
  {
    TIcon icon;
    icon.SetHandle(mine);
    // Replaces mine in the record, which must leave mine alive since it was only lent.
    icon.SetHandle(adopted);
    EXPECT_TRUE(IconAlive(mine));
    // The record already holds this handle; adopting it changes only who must destroy it.
    icon.AdoptHandle(adopted);
    TIcon moved(std::move(icon));
    // Assigning over the moved-from record would destroy the icon here if the move had left
    // ownership behind.
    icon = TIcon();  // the moved-from record no longer owns it
    EXPECT_TRUE(IconAlive(adopted));
    EXPECT_EQ(moved.Handle, adopted);
  }
  EXPECT_FALSE(IconAlive(adopted));
  EXPECT_TRUE(IconAlive(mine));
  // Never adopted by a record, so the test has to destroy it itself.
  DestroyIcon(mine);
  DeleteFileA(file.c_str());
}

namespace {

// One image of an .ico or .cur file: a 32-bit DIB of one colour, or the
// same as a PNG (stored, uncompressed deflate).
std::vector<BYTE> DibImage(int Size, COLORREF Fill) {
  std::vector<BYTE> b;
  BITMAPINFOHEADER h = {};
  h.biSize = sizeof h;
  h.biWidth = Size;
  // An icon's DIB header counts the colour rows and the mask rows together: a 16-pixel image says
  // 32.
  h.biHeight = 2 * Size;
  h.biPlanes = 1;
  h.biBitCount = 32;
  Put(&b, h);
  // Stored low byte first, this lands in the file as blue, green, red, alpha, with alpha at full.
  // RGB(0, 200, 0) gives 0xFF00C800.
  const DWORD bgra =
      0xFF000000u | (GetRValue(Fill) << 16) | (GetGValue(Fill) << 8) | GetBValue(Fill);
  for (int i = 0; i < Size * Size; ++i) Put(&b, bgra);
  // The mask has one bit per pixel and rows padded to 4 bytes: 16 pixels take 4 bytes a row, 64 in
  // all, and 48 pixels take 8 bytes a row. Zero bits leave the pixels opaque.
  b.insert(b.end(), static_cast<size_t>((Size + 31) / 32 * 4) * Size, 0);
  return b;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table; speed does not matter
// for images this small.
DWORD Crc(const BYTE* P, size_t N) {
  DWORD c = 0xFFFFFFFF;
  for (size_t i = 0; i < N; ++i) {
    c ^= P[i];
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

// PNG stores its numbers high byte first, whereas Put copies them in the machine's order: 16
// becomes 0, 0, 0, 16.
void PutBig(std::vector<BYTE>* Out, DWORD V) {
  for (int s = 24; s >= 0; s -= 8) Out->push_back(static_cast<BYTE>(V >> s));
}

// The length counts the data alone, but the checksum covers the four type letters as well, hence
// the joined body.
void Chunk(std::vector<BYTE>* Png, const char* Type, const std::vector<BYTE>& Data) {
  PutBig(Png, static_cast<DWORD>(Data.size()));
  std::vector<BYTE> body(Type, Type + 4);
  body.insert(body.end(), Data.begin(), Data.end());
  Png->insert(Png->end(), body.begin(), body.end());
  PutBig(Png, Crc(body.data(), body.size()));
}

std::vector<BYTE> PngImage(int Size, COLORREF Fill) {
  std::vector<BYTE> raw;
  for (int y = 0; y < Size; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < Size; ++x) {
      raw.push_back(GetRValue(Fill));
      raw.push_back(GetGValue(Fill));
      raw.push_back(GetBValue(Fill));
      raw.push_back(255);
    }
  }
  std::vector<BYTE> z = {0x78, 0x01, 1};  // one final stored block
  // A stored block's length has 16 bits, so the raw rows must stay within 65535 bytes. They take
  // Size * (1 + 4 * Size): 64 pixels give 16448, and 127 is the largest size that fits.
  const WORD len = static_cast<WORD>(raw.size());
  Put(&z, len);
  // Deflate wants the length followed by its complement; a decoder rejects the block if the two
  // disagree.
  Put(&z, static_cast<WORD>(~len));
  z.insert(z.end(), raw.begin(), raw.end());
  // Adler-32 of the uncompressed bytes, which ends a zlib stream high byte first.
  DWORD a = 1, b = 0;
  for (BYTE c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBig(&z, b << 16 | a);
  std::vector<BYTE> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<BYTE> ihdr;
  PutBig(&ihdr, Size);
  PutBig(&ihdr, Size);
  // Eight bits per channel, colour type 6 (RGB with alpha), then the standard compression and
  // filter methods and no interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(&png, "IHDR", ihdr);
  Chunk(&png, "IDAT", z);
  Chunk(&png, "IEND", {});
  return png;
}

// Size is what the directory will claim; Image holds the bytes already encoded.
struct Entry {
  int Size;
  std::vector<BYTE> Image;
};

std::vector<BYTE> IconFile(WORD Type, const std::vector<Entry>& Entries) {
  std::vector<BYTE> f;
  Put(&f, WORD{0});
  Put(&f, Type);
  Put(&f, static_cast<WORD>(Entries.size()));
  // Images follow the 6-byte header and the 16-byte entries: with one entry the first starts at
  // 22, with two at 38. A 16-pixel DIB takes 40 + 1024 + 64 = 1128 bytes, so a second image would
  // start at 1166.
  DWORD offset = static_cast<DWORD>(6 + 16 * Entries.size());
  for (const Entry& e : Entries) {
    f.push_back(static_cast<BYTE>(e.Size));
    f.push_back(static_cast<BYTE>(e.Size));
    f.push_back(0);
    f.push_back(0);
    Put(&f, WORD{Type == 2 ? WORD(3) : WORD(1)});   // hot spot x, or planes
    Put(&f, WORD{Type == 2 ? WORD(4) : WORD(32)});  // hot spot y, or depth
    Put(&f, static_cast<DWORD>(e.Image.size()));
    Put(&f, offset);
    offset += static_cast<DWORD>(e.Image.size());
  }
  // Must keep the order of the entries, since the offsets were summed in it.
  for (const Entry& e : Entries) f.insert(f.end(), e.Image.begin(), e.Image.end());
  return f;
}

// The process id keeps parallel runs apart. The same name gives the same path, and CREATE_ALWAYS
// replaces the file there, so a test can write it again and again.
std::string Write(const char* Name, const std::vector<BYTE>& Bytes) {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  std::string path =
      std::string(dir) + "formwork_" + std::to_string(GetCurrentProcessId()) + "_" + Name;
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD n = 0;
  WriteFile(f, Bytes.data(), static_cast<DWORD>(Bytes.size()), &n, nullptr);
  CloseHandle(f);
  return path;
}

}  // namespace

// From several images the one nearest the system size comes, PNG entries too.
TEST(Icon, FilesOfSeveralImagesGiveTheOneNearestTheSystemSize) {
  // The green image is built at exactly this size, so it is the nearest whatever the machine's
  // setting.
  const int system = GetSystemMetrics(SM_CXICON);
  const COLORREF green = RGB(0, 200, 0), blue = RGB(0, 0, 200);
  const struct {
    const char* Name;
    std::vector<Entry> Entries;
    COLORREF Want;
  } cases[] = {
      {"dibs",
       {{16, DibImage(16, blue)}, {system, DibImage(system, green)}, {48, DibImage(48, blue)}},
       green},
      {"png", {{16, DibImage(16, blue)}, {system, PngImage(system, green)}}, green},
  };
  for (const auto& c : cases) {
    const std::string path = Write("multi.ico", IconFile(1, c.Entries));
    TIcon icon;
    EXPECT_TRUE(icon.LoadFromFile(path)) << c.Name;
    EXPECT_EQ(icon.GetWidth(), system) << c.Name;
    if (icon.Handle) {
      EXPECT_EQ(IconPixel(icon.Handle, 5, 5), c.Want) << c.Name;
    }
    TCursor cursor;
    // The same entries written as type 2 carry the hot spot 3, 4 in their directory fields, where
    // an icon has planes and depth.
    EXPECT_TRUE(cursor.LoadFromFile(Write("multi.cur", IconFile(2, c.Entries)))) << c.Name;
    EXPECT_EQ(cursor.GetHotSpotX(), 3) << c.Name;
    EXPECT_EQ(cursor.GetHotSpotY(), 4) << c.Name;
    DeleteFileA(path.c_str());
  }
}

// Icon and cursor files are checked whole before the system parses them:
// these once crashed it, or would make it read past the file.
TEST(Icon, BrokenFilesGiveNoImageAndNoCrash) {
  const std::vector<BYTE> good = IconFile(1, {{16, DibImage(16, RGB(1, 2, 3))}});
  // Overwrites bytes in place and leaves the length alone. With one entry, the image count is at
  // 4, the image's byte size at 14 and its offset at 18; the DIB header starts at 22, with width
  // at +4, height at +8, depth at +14 and compression at +16.
  auto patched = [&](size_t At, std::vector<BYTE> Bytes) {
    std::vector<BYTE> f = good;
    std::copy(Bytes.begin(), Bytes.end(), f.begin() + At);
    return f;
  };
  // The four bytes after RIFF claim 65536 bytes, while the file is only 20 long.
  std::vector<BYTE> riff = {'R', 'I', 'F', 'F', 0, 0, 1, 0, 'A', 'C', 'O', 'N'};
  riff.resize(20, 0);
  std::vector<BYTE> png = IconFile(1, {{16, PngImage(16, RGB(1, 2, 3))}});
  png[22 + 8 + 3] = 0x7F;  // the IHDR chunk's length runs far past the file
  const struct {
    const char* Name;
    std::vector<BYTE> Bytes;
  } cases[] = {
      {"animated cursor header", riff},
      {"empty", {}},
      {"directory cut", std::vector<BYTE>(good.begin(), good.begin() + 12)},
      {"image cut", std::vector<BYTE>(good.begin(), good.end() - 10)},
      {"no images", patched(4, {0, 0})},
      {"many images", patched(4, {0xFF, 0xFF})},
      {"offset past the end", patched(18, {0xFF, 0xFF, 0, 0})},
      {"size past the end", patched(14, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"bad header size", patched(22, {200, 0, 0, 0})},
      {"odd height", patched(22 + 8, {33, 0, 0, 0})},
      {"bad depth", patched(22 + 14, {3, 0})},
      {"compressed", patched(22 + 16, {4, 0, 0, 0})},
      {"huge width", patched(22 + 4, {0, 0, 0, 1})},
      {"bad png chunk", png},
  };
  for (const auto& c : cases) {
    const std::string path = Write("broken.ico", c.Bytes);
    TIcon icon;
    TCursor cursor;
    EXPECT_FALSE(icon.LoadFromFile(path)) << c.Name;
    EXPECT_FALSE(cursor.Load(path)) << c.Name;
    EXPECT_EQ(icon.Handle, nullptr) << c.Name;
    DeleteFileA(path.c_str());
  }
  // Thousands of random damages to a good file: each loads or fails, none
  // crashes the process.
  const std::vector<BYTE> base =
      IconFile(1, {{16, DibImage(16, RGB(1, 2, 3))}, {32, PngImage(32, RGB(4, 5, 6))}});
  const std::string path = Write("mutant.ico", base);
  // A fixed seed makes each run produce the same damaged files, so a failure can be repeated.
  unsigned seed = 12345;
  // The comma first advances the seed, wrapping at the width of unsigned, then returns it without
  // its low 8 bits, which are the least random in such a generator.
  auto next = [&] { return seed = seed * 1103515245 + 12345, seed >> 8; };
  for (int n = 0; n < 1500; ++n) {
    std::vector<BYTE> f = base;
    // Changes one to four bytes among the first 120: the directory takes 38, the first DIB header
    // the next 40, and the rest is the start of its pixels.
    for (unsigned k = next() % 4 + 1; k; --k) f[next() % 120] = static_cast<BYTE>(next());
    // Every fifth file is also cut, to anything from 0 bytes to one less than its full length.
    if (n % 5 == 0) f.resize(next() % f.size());
    Write("mutant.ico", f);
    TIcon icon;
    TCursor cursor;
    // The results are ignored on purpose, as a damaged file may still be a loadable one.
    icon.LoadFromFile(path);
    cursor.LoadFromFile(path);
  }
  DeleteFileA(path.c_str());
}

// An icon record loads the image that fits its DPI, the system's icon size
// there; an image list answers the size its images need at a DPI.
TEST(DpiIcon, LoadsTheImageThatFitsItsDpi) {
  const int sizes[] = {IconSizeForDpi(IMAGE_ICON, 96), IconSizeForDpi(IMAGE_ICON, 144),
                       IconSizeForDpi(IMAGE_ICON, 192)};
  EXPECT_EQ(sizes[0], 32);
  EXPECT_EQ(sizes[1], 48);
  EXPECT_EQ(sizes[2], 64);
  // One colour per size shows that the matching image was picked, not another one scaled to fit.
  const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
  const std::string path =
      Write("dpi.ico", IconFile(1, {{sizes[0], DibImage(sizes[0], colours[0])},
                                    {sizes[1], DibImage(sizes[1], colours[1])},
                                    {sizes[2], PngImage(sizes[2], colours[2])}}));
  const int dpis[] = {96, 144, 192};
  for (int i = 0; i < 3; ++i) {
    TIcon icon;
    // Has to come before the load, which is when the image is chosen.
    icon.SetPixelsPerInch(dpis[i]);
    ASSERT_TRUE(icon.LoadFromFile(path)) << dpis[i];
    EXPECT_EQ(icon.GetWidth(), sizes[i]) << dpis[i];
    EXPECT_EQ(IconPixel(icon.Handle, 5, 5), colours[i]) << dpis[i];
    TImageList list;
    list.SetWidth(16);
    list.SetHeight(24);
    // Both sides scale by DPI / 96: at 144, 16 x 24 becomes 24 x 36.
    const SIZE fit = list.SizeForDpi(dpis[i]);
    EXPECT_EQ(fit.cx, 16 * dpis[i] / 96);
    EXPECT_EQ(fit.cy, 24 * dpis[i] / 96);
  }
  // Without a DPI of its own the system's counts.
  TIcon plain;
  ASSERT_TRUE(plain.LoadFromFile(path));
  EXPECT_EQ(plain.GetWidth(), IconSizeForDpi(IMAGE_ICON, SystemDpi()));
  DeleteFileA(path.c_str());
}

// A form's icon follows its window to a display of another DPI: loaded again
// there at that DPI's size, by the form's own icon or a copy it was given.
// One the program pinned to a DPI stays, and so does the image shown when
// the file has gone.
TEST(DpiIcon, AFormLoadsItsIconAgainAtTheNewDpi) {
  // One and a half times the system's DPI, such as 96 and 144.
  const int home = SystemDpi(), away = home * 3 / 2;
  const COLORREF homeColour = RGB(200, 0, 0), awayColour = RGB(0, 0, 200);
  const int homeSize = IconSizeForDpi(IMAGE_ICON, home),
            awaySize = IconSizeForDpi(IMAGE_ICON, away);
  const std::string path =
      Write("form.ico", IconFile(1, {{homeSize, DibImage(homeSize, homeColour)},
                                     {awaySize, DibImage(awaySize, awayColour)}}));
  auto colourAt = [&](int dpi) { return dpi == home ? homeColour : awayColour; };
  // Asks the window itself, so the checks see what is displayed and not merely what the record
  // holds.
  auto shown = [](TForm& form) {
    return reinterpret_cast<HICON>(SendMessageA(form.Handle, WM_GETICON, ICON_BIG, 0));
  };
  // First the form's own icon does the loading, then a separate record loads and is handed to the
  // form.
  for (bool given : {false, true}) {
    TForm form;
    TIcon icon;
    if (given) {
      ASSERT_TRUE(icon.LoadFromFile(path));
      form.SetIcon(icon);
    } else {
      ASSERT_TRUE(form.Icon.LoadFromFile(path));
    }
    form.SetParent(nullptr);
    ASSERT_EQ(IconPixel(shown(form), 5, 5), colourAt(home)) << given;
    // Away and back again, so the icon must be reloaded in both directions.
    for (int dpi : {away, home}) {
      fwtest::MoveToDisplayOf(form.Handle, dpi);
      const HICON h = shown(form);
      // A reload gives the record a new handle, and the window must have been told of it.
      EXPECT_EQ(h, form.Icon.Handle) << given << " at " << dpi;
      EXPECT_EQ(form.Icon.GetWidth(), IconSizeForDpi(IMAGE_ICON, dpi)) << given << " at " << dpi;
      EXPECT_EQ(IconPixel(h, 5, 5), colourAt(dpi)) << given << " at " << dpi;
    }
  }
  TForm pinned;
  pinned.Icon.SetPixelsPerInch(away);
  ASSERT_TRUE(pinned.Icon.LoadFromFile(path));
  pinned.SetParent(nullptr);
  const HICON before = shown(pinned);
  // Twice the home DPI, for example 192 from 144, so it matches neither the pinned DPI nor the one
  // the window started at.
  fwtest::MoveToDisplayOf(pinned.Handle, away * 4 / 3);
  EXPECT_EQ(shown(pinned), before) << "a pinned DPI";
  TForm orphan;
  ASSERT_TRUE(orphan.Icon.LoadFromFile(path));
  orphan.SetParent(nullptr);
  // Removed after the load but before the move, so the reload finds nothing to read.
  DeleteFileA(path.c_str());
  fwtest::MoveToDisplayOf(orphan.Handle, away);
  EXPECT_NE(shown(orphan), nullptr);
  // A handle that is not null could still be a destroyed one, so its life is checked too.
  EXPECT_TRUE(IconAlive(shown(orphan)));
  EXPECT_EQ(IconPixel(shown(orphan), 5, 5), colourAt(home)) << "the file has gone";
}
