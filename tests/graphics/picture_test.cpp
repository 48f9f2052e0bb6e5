/*
 * Checks how a picture reacts to changes of its icon, cursor and bitmap members. Loading into a
 * member updates the picture's Kind and then raises OnChange with that member, which Record stores
 * in the shared Calls list for the test to examine. Copying a picture goes through the same
 * notifications, so the copy's Kind follows from the members assigned and not from the source's
 * Kind. The last test feeds damaged files to the icon and cursor loaders and expects no image.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "bitmap_fixtures.h"
#include "fixtures.h"
#include "graphics/picture.h"

namespace {

struct Call {
  TPicture* Sender;
  // Kept untyped and compared by address only, as the member may be an icon, a cursor or a bitmap.
  void* Member;
  // Kind as it stood during the event; reading it from Sender later would not show the order of
  // the two steps.
  int Kind;
};
// Shared by the tests, so each one clears it before the step whose events it counts.
std::vector<Call> Calls;
void Record(TPicture* Sender, void* Member) { Calls.push_back({Sender, Member, Sender->Kind}); }

}  // namespace

TEST(Picture, ConstructionLinksTheMembersAndRaisesNothing) {
  Calls.clear();
  TPicture p;
  EXPECT_EQ(p.Kind, 0);
  EXPECT_EQ(p.Icon.Owner, &p);
  EXPECT_EQ(p.Cursor.Owner, &p);
  EXPECT_EQ(p.Bitmap.Owner, &p);
  EXPECT_EQ(p.OnChange, nullptr);
  EXPECT_TRUE(Calls.empty());
}

TEST(Picture, EachMemberChangeSetsKindAndReportsTheMember) {
  const std::string icon =
      WriteIconFile("picture_icon", IconFixture{1, 32, 32, 0, 0, RGB(200, 0, 0)});
  const std::string cursor =
      WriteIconFile("picture_cursor", IconFixture{2, 32, 32, 4, 4, RGB(0, 0, 200)});
  const std::string bitmap = WriteBmpFile("picture.bmp", CornerImage());
  TPicture p;
  p.OnChange = Record;
  // One row per way of loading: the expected Kind is 1 for the icon, 2 for the cursor and 0 for
  // the bitmap. LoadFromFile raises one event and Load raises two, both for the same member.
  const struct {
    void (*Change)(TPicture*, const std::string&);
    const std::string* File;
    int Kind;
    int Calls;
    void* (*Member)(TPicture*);
  } cases[] = {
      {[](TPicture* q, const std::string& f) { q->Icon.LoadFromFile(f); }, &icon, 1, 1,
       [](TPicture* q) -> void* { return &q->Icon; }},
      {[](TPicture* q, const std::string& f) { q->Icon.Load(f); }, &icon, 1, 2,
       [](TPicture* q) -> void* { return &q->Icon; }},
      {[](TPicture* q, const std::string& f) { q->Cursor.LoadFromFile(f); }, &cursor, 2, 1,
       [](TPicture* q) -> void* { return &q->Cursor; }},
      {[](TPicture* q, const std::string& f) { q->Bitmap.LoadFromFile(f); }, &bitmap, 0, 1,
       [](TPicture* q) -> void* { return &q->Bitmap; }},
      {[](TPicture* q, const std::string& f) { q->Bitmap.Load(f); }, &bitmap, 0, 2,
       [](TPicture* q) -> void* { return &q->Bitmap; }},
  };
  for (const auto& c : cases) {
    // 7 matches no row, so a Kind that was never written fails, even for the bitmap, whose value 0
    // is also the initial one.
    p.Kind = 7;
    Calls.clear();
    c.Change(&p, *c.File);
    EXPECT_EQ(p.Kind, c.Kind);
    ASSERT_EQ(Calls.size(), static_cast<size_t>(c.Calls)) << "kind " << c.Kind;
    for (const Call& call : Calls) {
      EXPECT_EQ(call.Sender, &p);
      EXPECT_EQ(call.Member, c.Member(&p));
      EXPECT_EQ(call.Kind, c.Kind) << "Kind is set before the event";
    }
  }
  DeleteFileA(icon.c_str());
  DeleteFileA(cursor.c_str());
  DeleteFileA(bitmap.c_str());
}

TEST(Picture, ACopyEndsOnTheBitmapOnlyWhenTheOtherHasOne) {
  const std::string bitmap = WriteBmpFile("picture_copy.bmp", CornerImage());
  TPicture withBitmap;
  withBitmap.Bitmap.LoadFromFile(bitmap);
  // Differs from the 0 expected after the copy, which shows that Kind itself is not copied.
  withBitmap.Kind = 1;
  TPicture without;
  without.Kind = 0;

  TPicture target;
  target.OnChange = Record;
  Calls.clear();
  target = withBitmap;
  EXPECT_EQ(target.Kind, 0);
  EXPECT_EQ(Calls.size(), 3u) << "icon, cursor and bitmap each report to the old slot";
  EXPECT_NE(target.Bitmap.Handle, withBitmap.Bitmap.Handle);
  EXPECT_EQ(ReadBitmap(target.Bitmap.Handle).Colors, ReadBitmap(withBitmap.Bitmap.Handle).Colors);
  EXPECT_EQ(target.Icon.Handle, withBitmap.Icon.Handle) << "icons share their handle";
  EXPECT_EQ(target.Bitmap.Owner, &target);
  EXPECT_EQ(target.OnChange, nullptr) << "the other's slot comes last";

  // Set again because the assignment above replaced the slot with the source's null.
  target.OnChange = Record;
  Calls.clear();
  target = without;
  // Without a bitmap the last report comes from the cursor, so Kind ends at 2 although the source
  // says 0.
  EXPECT_EQ(target.Kind, 2);
  EXPECT_EQ(Calls.size(), 2u);

  TPicture copied(withBitmap);
  EXPECT_EQ(copied.Kind, 0);
  // The owner link must name the new picture, not the one copied from.
  EXPECT_EQ(copied.Icon.Owner, &copied);
  EXPECT_NE(copied.Bitmap.Handle, withBitmap.Bitmap.Handle);
  DeleteFileA(bitmap.c_str());
}

TEST(Picture, TruncatedIconAndCursorFilesGiveNoImage) {
  const std::string icon =
      WriteIconFile("picture_bad_icon", IconFixture{1, 32, 32, 0, 0, RGB(9, 9, 9)});
  const std::string cursor =
      WriteIconFile("picture_bad_cursor", IconFixture{2, 32, 32, 1, 1, RGB(9, 9, 9)});
  const std::vector<BYTE> iconBytes = ReadBytes(icon);
  const std::vector<BYTE> cursorBytes = ReadBytes(cursor);
  DeleteFileA(icon.c_str());
  DeleteFileA(cursor.c_str());
  // An icon file has a 6-byte header and a 16-byte directory entry, so the image starts at byte
  // 22. Keeping 4 bytes cuts the header, 21 leaves the entry one byte short, 60 ends 38 bytes into
  // the image, and the last length loses only its final 100 bytes.
  for (size_t keep : {size_t{4}, size_t{21}, size_t{60}, iconBytes.size() - 100}) {
    TPicture p;
    const std::string badIcon =
        WriteBytes("bad.ico", std::vector<BYTE>(iconBytes.begin(), iconBytes.begin() + keep));
    p.Icon.LoadFromFile(badIcon);
    EXPECT_EQ(p.Icon.Handle, nullptr) << keep;
    EXPECT_EQ(p.Icon.GetWidth(), 0) << keep;
    const std::string badCursor =
        WriteBytes("bad.cur", std::vector<BYTE>(cursorBytes.begin(), cursorBytes.begin() + keep));
    p.Cursor.LoadFromFile(badCursor);
    EXPECT_EQ(p.Cursor.Handle, nullptr) << keep;
    EXPECT_EQ(p.Cursor.GetWidth(), 0) << keep;
    // The cursor was loaded last, and even a failed load sets Kind.
    EXPECT_EQ(p.Kind, 2);
    DeleteFileA(badIcon.c_str());
    DeleteFileA(badCursor.c_str());
  }
  // An icon directory that points past the end of the file.
  std::vector<BYTE> lying = iconBytes;
  // Bytes 18 to 21 hold the offset, lowest byte first, so 0x10 in byte 20 adds 0x100000 to the
  // original 0x16.
  lying[20] = 0x10;  // the image offset becomes 0x100016
  const std::string path = WriteBytes("lying.ico", lying);
  TPicture p;
  p.Icon.LoadFromFile(path);
  EXPECT_EQ(p.Icon.Handle, nullptr);
  DeleteFileA(path.c_str());
}
