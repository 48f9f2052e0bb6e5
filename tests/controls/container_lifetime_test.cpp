// The new containers and the records they list, freed in either order, each
// on pages that fault at any use after its end (Guarded).
#include <gtest/gtest.h>

#include <windows.h>

#include "controls/page_control.h"
#include "controls/tool_bar.h"
#include "menus/menu_item.h"
#include "record_fixture.h"

namespace {

using recordtest::Guarded;
using recordtest::RecordTest;

TEST_F(RecordTest, PagesAndTheirPageControlMayGoInEitherOrder) {
  for (bool pagesFirst : {true, false}) {
    Guarded<TPageControl> pc;
    Guarded<TTabSheet> one, two;
    pc.Make(&form);
    one.Make(pc.record, "One");
    two.Make(pc.record, "Two");
    pc.record->SetActivePage(two.record);
    if (pagesFirst) {
      two.Destroy();  // the active one: the other becomes active
      EXPECT_EQ(pc.record->GetActivePage(), one.record);
      EXPECT_EQ(SendMessageA(pc.record->Handle, TCM_GETITEMCOUNT, 0, 0), 1);
      one.Destroy();
      EXPECT_EQ(pc.record->GetActivePage(), nullptr);
      pc.Destroy();
    } else {
      pc.Destroy();
      EXPECT_EQ(one.record->GetPageControl(), nullptr);
      one.record->SetCaption("still a record");
      two.Destroy();
      one.Destroy();
    }
  }
}

TEST_F(RecordTest, ToolButtonsActionsAndTheirBarMayGoInAnyOrder) {
  for (int order = 0; order < 3; ++order) {
    Guarded<TToolBar> bar;
    Guarded<TToolButton> button;
    Guarded<TAction> action;
    TMenuItem item;
    bar.Make(&form);
    button.Make(bar.record, "Go");
    action.Make();
    action.record->Link(&item);
    action.record->Link(button.record);
    switch (order) {
      case 0:  // the bar first: the button is a record without a bar
        bar.Destroy();
        EXPECT_EQ(button.record->ToolBar, nullptr);
        button.record->SetEnabled(FALSE);
        action.record->SetEnabled(TRUE);
        button.Destroy();
        action.Destroy();
        break;
      case 1:  // the button first: it leaves the bar and the action
        button.Destroy();
        EXPECT_EQ(bar.record->GetButtonCount(), 0);
        EXPECT_EQ(SendMessageA(bar.record->Handle, TB_BUTTONCOUNT, 0, 0), 0);
        action.record->SetEnabled(FALSE);
        action.Destroy();
        bar.Destroy();
        break;
      case 2:  // the action first: the item and the button let it go
        action.Destroy();
        EXPECT_EQ(item.OnClick, nullptr);
        EXPECT_EQ(button.record->Action, nullptr);
        button.record->Click();
        item.Click();
        bar.Destroy();
        button.Destroy();
        break;
    }
  }
}

}  // namespace
