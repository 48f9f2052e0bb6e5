#include <gtest/gtest.h>
#include <windows.h>

#include "fixtures.h"
#include "graphics/icon.h"

namespace {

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
  icon.SetWidth(48);
  icon.SetHeight(48);
  EXPECT_EQ(icon.GetWidth(), 0) << "an icon's size comes only from a load";
  EXPECT_EQ(icon.GetHeight(), 0);
}

TEST(Icon, LoadsFilesAndResourcesWithTheirSizeAndEvents) {
  const std::string file = WriteIconFile("icon_red", kRedIcon);
  struct Case {
    const char* Name;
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
    EXPECT_EQ(IconPixel(icon.Handle, c.Size / 2, c.Size / 2), c.Pixel);
  }
  DeleteFileA(file.c_str());
}

TEST(Icon, FailedLoadsLeaveNoIconButStillRaiseTheEvent) {
  const std::string file = WriteIconFile("icon_fail", kRedIcon);
  TIcon icon;
  icon.LoadFromFile(file);
  HICON loaded = icon.Handle;
  icon.OnChange = CountChange;
  Changes = 0;
  icon.LoadFromFile(file + ".missing");
  EXPECT_EQ(icon.Handle, nullptr);
  EXPECT_EQ(icon.GetWidth(), 0);
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(IconAlive(loaded)) << "the replaced icon was ours and must be destroyed";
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
      TIcon copy(source);
      EXPECT_EQ(copy.Handle, loaded);
      EXPECT_EQ(copy.GetWidth(), 32);
    }
    EXPECT_TRUE(IconAlive(loaded)) << "sharers must not destroy the icon";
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
  HICON adopted = CopyIcon(mine);
  {
    TIcon icon;
    icon.SetHandle(mine);
    icon.SetHandle(adopted);
    EXPECT_TRUE(IconAlive(mine));
    icon.AdoptHandle(adopted);
    TIcon moved(std::move(icon));
    icon = TIcon();  // the moved-from record no longer owns it
    EXPECT_TRUE(IconAlive(adopted));
    EXPECT_EQ(moved.Handle, adopted);
  }
  EXPECT_FALSE(IconAlive(adopted));
  EXPECT_TRUE(IconAlive(mine));
  DestroyIcon(mine);
  DeleteFileA(file.c_str());
}
