/*
 * Checks what a cursor record holds after construction, setters, loads, assignment and copying,
 * and when the Windows cursor behind it is destroyed. The tests compare the record's handle, size
 * and hot spot with known fixture values. A callback on OnChange counts events in one shared
 * counter, so a test zeroes it before the calls it counts. Lifetime is judged by keeping the raw
 * handle and asking IconAlive once its holders are gone.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "fixtures.h"
#include "graphics/cursor.h"

namespace {

int Changes;
void CountChange(TCursor*) { ++Changes; }

}  // namespace

TEST(Cursor, ConstructionSharesTheArrowAndSettersOnlyStore) {
  TCursor cursor;
  EXPECT_EQ(cursor.Handle, LoadCursorA(nullptr, IDC_ARROW));
  // The OR of the four is 0 only when each of them is 0.
  EXPECT_EQ(cursor.GetWidth() | cursor.GetHeight() | cursor.GetHotSpotX() | cursor.GetHotSpotY(),
            0);
  EXPECT_EQ(cursor.Self(), &cursor);
  cursor.OnChange = CountChange;
  Changes = 0;
  cursor.SetWidth(48);
  cursor.SetHeight(40);
  cursor.SetHotSpotX(3);
  cursor.SetHotSpotY(4);
  EXPECT_EQ(cursor.GetWidth(), 48);
  EXPECT_EQ(cursor.GetHeight(), 40);
  EXPECT_EQ(cursor.GetHotSpotX(), 3);
  EXPECT_EQ(cursor.GetHotSpotY(), 4);
  EXPECT_EQ(cursor.Handle, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(Changes, 0);
}

TEST(Cursor, LoadsLearnSizeAndHotSpot) {
  const std::string colour =
      WriteIconFile("cursor_colour", IconFixture{2, 32, 32, 5, 7, RGB(0, 0, 255)});
  const std::string mono = WriteIconFile("cursor_mono", IconFixture{2, 32, 1, 3, 4, 0});
  // Read as signed 16-bit numbers, 65535 would come out as -1 and 40000 as -25536.
  const std::string distant = WriteIconFile("cursor_far", IconFixture{2, 32, 32, 65535, 40000, 0});
  struct Case {
    const char* Name;
    std::string Source;
    bool Resource;
    int Width, Height, HotSpotX, HotSpotY;
  } cases[] = {
      {"colour file", colour, false, 32, 32, 5, 7},
      // No colour bitmap: the size stays 0, the hot spot is still read.
      {"monochrome file", mono, false, 0, 0, 3, 4},
      {"resource", "FWCURSOR", true, 24, 24, 3, 9},
      // The file's hot spot is an unsigned 16-bit number.
      {"hot spot past 32767", distant, false, 32, 32, 65535, 40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TCursor direct, named;
    direct.OnChange = named.OnChange = CountChange;
    Changes = 0;
    if (c.Resource)
      direct.LoadFromResource(c.Source);
    else
      direct.LoadFromFile(c.Source);
    EXPECT_EQ(Changes, 1);
    // The counter runs on from the direct load's 1: Load raises two events, for a file and a
    // resource alike, which makes 3.
    named.Load(c.Source);
    EXPECT_EQ(Changes, 3);
    for (const TCursor* t : {&direct, &named}) {
      ASSERT_NE(t->Handle, nullptr);
      EXPECT_NE(t->Handle, LoadCursorA(nullptr, IDC_ARROW));
      EXPECT_EQ(t->GetWidth(), c.Width);
      EXPECT_EQ(t->GetHeight(), c.Height);
      EXPECT_EQ(t->GetHotSpotX(), c.HotSpotX);
      EXPECT_EQ(t->GetHotSpotY(), c.HotSpotY);
    }
    EXPECT_NE(direct.Handle, named.Handle);
  }
  TCursor missing;
  // The 9 is a marker: the failed load must put it back to 0.
  missing.SetHotSpotX(9);
  missing.LoadFromResource("NO_SUCH_CURSOR");
  EXPECT_EQ(missing.Handle, nullptr);
  EXPECT_EQ(missing.GetHotSpotX(), 0);
  DeleteFileA(colour.c_str());
  DeleteFileA(mono.c_str());
  DeleteFileA(distant.c_str());
}

TEST(Cursor, SharersKeepTheCursorAliveUntilTheLastLetsGo) {
  const std::string file =
      WriteIconFile("cursor_share", IconFixture{2, 32, 32, 5, 7, RGB(0, 0, 255)});
  HCURSOR loaded;
  TCursor* target = new TCursor;
  {
    TCursor source;
    source.LoadFromFile(file);
    loaded = source.Handle;
    // The loaded file is 32 wide, so a width still 1 after Assign shows that it was not copied.
    target->SetWidth(1);
    target->OnChange = CountChange;
    Changes = 0;
    target->Assign(source);
    EXPECT_EQ(target->Handle, loaded);
    EXPECT_EQ(target->GetWidth(), 1) << "Assign copies neither size nor hot spot";
    EXPECT_EQ(target->GetHotSpotX(), 0);
    EXPECT_EQ(Changes, 1);
    TCursor copy = source;
    EXPECT_EQ(copy.GetHotSpotY(), 7);
    TCursor second;
    second.LoadFromFile(file);
    HCURSOR replaced = second.Handle;
    // No other record holds this cursor, so giving second another handle destroys it at once.
    second.SetHandle(LoadCursorA(nullptr, IDC_CROSS));
    EXPECT_FALSE(IconAlive(replaced));
  }
  EXPECT_TRUE(IconAlive(loaded)) << "the loader is gone, the sharer still holds it";
  EXPECT_EQ(target->Handle, loaded);
  delete target;  // the last owner destroys it
  EXPECT_FALSE(IconAlive(loaded));
  // second held the cross when it went, and target held the arrow until Assign; system cursors
  // must outlive both.
  EXPECT_TRUE(IconAlive(LoadCursorA(nullptr, IDC_CROSS)));
  EXPECT_TRUE(IconAlive(LoadCursorA(nullptr, IDC_ARROW)));
  DeleteFileA(file.c_str());
}
