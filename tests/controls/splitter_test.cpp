// The splitter beside a control of each alignment: the arrow keys move the
// bar, which grows or shrinks the control on its side, within MinSize.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "controls/panel.h"
#include "controls/splitter.h"
#include "record_fixture.h"

namespace {

using recordtest::RecordTest;

TEST_F(RecordTest, ASplitterResizesTheControlOnItsSideForEachAlignment) {
  struct Case {
    int align;
    WORD grow;    // the key that moves the bar away from the control
    WORD shrink;  // towards it
  };
  const Case cases[] = {{AlignLeft, VK_RIGHT, VK_LEFT},
                        {AlignRight, VK_LEFT, VK_RIGHT},
                        {AlignTop, VK_DOWN, VK_UP},
                        {AlignBottom, VK_UP, VK_DOWN}};
  form.SetBounds(0, 0, 400, 300);
  for (const Case& c : cases) {
    // Nearer the edge than its bar: before it in the list, except on the
    // right, whose last child is laid at the edge.
    std::unique_ptr<TSplitter> early;
    if (c.align == AlignRight) early = std::make_unique<TSplitter>(&form, c.align);
    TPanel side(&form, "", 0, 0, 100, 100);
    side.SetAlign(c.align);
    std::unique_ptr<TSplitter> late;
    if (c.align != AlignRight) late = std::make_unique<TSplitter>(&form, c.align);
    TSplitter& bar = early ? *early : *late;
    TPanel rest(&form);
    rest.SetAlign(AlignClient);
    auto size = [&] { return bar.IsVertical() ? side.Width : side.Height; };
    ASSERT_EQ(bar.FindControl(), &side) << c.align;
    SendMessageA(bar.Handle, WM_KEYDOWN, c.grow, 0);
    EXPECT_EQ(size(), 101) << c.align;
    SendMessageA(bar.Handle, WM_KEYDOWN, c.shrink, 0);
    SendMessageA(bar.Handle, WM_KEYDOWN, c.shrink, 0);
    EXPECT_EQ(size(), 99) << c.align;
    // The bar follows the control: it touches it on the control's side.
    switch (c.align) {
      case AlignLeft:
        EXPECT_EQ(bar.Left, side.Left + side.Width);
        break;
      case AlignRight:
        EXPECT_EQ(bar.Left + bar.Width, side.Left);
        break;
      case AlignTop:
        EXPECT_EQ(bar.Top, side.Top + side.Height);
        break;
      case AlignBottom:
        EXPECT_EQ(bar.Top + bar.Height, side.Top);
        break;
    }
    // Never below MinSize.
    bar.ResizeControl(&side, 5);
    EXPECT_EQ(size(), bar.MinSize) << c.align;
  }
}

TEST_F(RecordTest, ASplitterWithNothingOnItsSideDoesNothing) {
  TSplitter bar(&form, AlignLeft);
  EXPECT_EQ(bar.FindControl(), nullptr);
  SendMessageA(bar.Handle, WM_KEYDOWN, VK_RIGHT, 0);  // no crash, no move
  EXPECT_EQ(bar.Left, 0);
}

}  // namespace
