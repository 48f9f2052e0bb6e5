/*
 * Checks that a pen record and its GDI object stay in step. Each test changes a TPen and then
 * reads the native pen back through Read and ExpectPen, so a getter that merely echoes a field
 * cannot hide a wrong object. Handles are saved before a change or a destructor, because
 * GetObjectType on the saved value shows afterwards whether that object was deleted.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "graphics/pen.h"

namespace {

// A failed read is recorded without stopping the test and yields the zeroed record, so the
// caller's comparisons then run against zeros.
LOGPEN Read(HPEN Pen) {
  LOGPEN lp = {};
  EXPECT_EQ(GetObjectA(Pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  return lp;
}

void ExpectPen(const TPen& Pen, UINT Style, int Width, COLORREF Color) {
  // ASSERT leaves only this helper; the calling test carries on after it.
  ASSERT_NE(Pen.Handle, nullptr);
  LOGPEN lp = Read(Pen.Handle);
  EXPECT_EQ(lp.lopnStyle, Style);
  EXPECT_EQ(lp.lopnWidth.x, Width);
  EXPECT_EQ(lp.lopnWidth.y, 0);
  EXPECT_EQ(lp.lopnColor, Color);
}

}  // namespace

TEST(Pen, ConstructionBuildsThePen) {
  TPen pen(PS_SOLID, 0, 1);
  EXPECT_EQ(pen.GetMode(), R2_COPYPEN);
  EXPECT_EQ(pen.GetColor(), 0u);
  EXPECT_EQ(pen.GetStyle(), PS_SOLID);
  EXPECT_EQ(pen.GetWidth(), 1);
  ExpectPen(pen, PS_SOLID, 1, 0);
  EXPECT_EQ(pen.Self(), &pen);

  TPen dashed(PS_DASH, 0x336699, 1);  // style first, colour second
  ExpectPen(dashed, PS_DASH, 1, 0x336699);
}

TEST(Pen, EverySetterButModeReplacesTheObject) {
  // Every case starts from a solid, black pen of width 1, so a row lists the full expected state:
  // "Width" changes 1 to 3 and must leave style and colour alone.
  struct Case {
    const char* Name;
    void (*Apply)(TPen&);
    UINT Style;
    int Width;
    COLORREF Color;
  } cases[] = {
      {"Color", [](TPen& p) { p.SetColor(0x0000FF); }, PS_SOLID, 1, 0x0000FF},
      {"Style", [](TPen& p) { p.SetStyle(PS_DOT); }, PS_DOT, 1, 0},
      {"Width", [](TPen& p) { p.SetWidth(3); }, PS_SOLID, 3, 0},
      {"Null", [](TPen& p) { p.SetStyle(PS_NULL); }, PS_NULL, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPen pen(PS_SOLID, 0, 1);
    HPEN before = pen.Handle;
    c.Apply(pen);
    EXPECT_NE(pen.Handle, before);
    EXPECT_EQ(GetObjectType(before), 0u) << "the replaced pen was not deleted";
    ExpectPen(pen, c.Style, c.Width, c.Color);
  }

  TPen pen(PS_SOLID, 0, 1);
  HPEN before = pen.Handle;
  // The mode is no part of a LOGPEN, so changing it needs no new object and the handle must stay
  // the same.
  pen.SetMode(R2_NOT);
  EXPECT_EQ(pen.GetMode(), R2_NOT);
  EXPECT_EQ(pen.Handle, before);
}

TEST(Pen, AssignTakesTheOtherPensObjectButNotItsMode) {
  TPen source(PS_DASHDOT, 0x102030, 1);
  source.SetMode(R2_NOP);
  source.Color = 0xFFFFFF;  // a field written behind the record's back: the object wins
  TPen target(PS_SOLID, 0, 1);
  target.Assign(source);
  EXPECT_EQ(target.GetMode(), R2_COPYPEN);
  EXPECT_EQ(target.GetColor(), 0x102030u);
  EXPECT_EQ(target.GetStyle(), PS_DASHDOT);
  EXPECT_NE(target.Handle, source.Handle);
  ExpectPen(target, PS_DASHDOT, 1, 0x102030);

  HPEN kept = target.Handle;
  TPen empty(PS_SOLID, 0, 1);
  DeleteObject(empty.Handle);
  empty.Handle = nullptr;
  // A null handle, whether inside another pen or passed directly, leaves the target as it was.
  target.Assign(empty);
  target.AssignHandle(nullptr);
  EXPECT_EQ(target.Handle, kept);
  EXPECT_EQ(target.GetStyle(), PS_DASHDOT);
}

TEST(Pen, AssignHandleCopiesAnyObjectAndZeroesOnUnreadableOnes) {
  HPEN raw = CreatePen(PS_DOT, 1, 0x00FF00);
  TPen pen(PS_SOLID, 0, 5);
  pen.AssignHandle(raw);
  EXPECT_NE(pen.Handle, raw);
  ExpectPen(pen, PS_DOT, 1, 0x00FF00);
  DeleteObject(raw);
  EXPECT_NE(GetObjectType(pen.Handle), 0u) << "the copy must not depend on the original";

  // Unlike null, a stale handle does change the pen: style, width and colour all become 0
  // (PS_SOLID is 0), and a real pen is built from them.
  pen.AssignHandle(raw);  // deleted now: nothing can be read
  EXPECT_EQ(pen.GetStyle(), PS_SOLID);
  EXPECT_EQ(pen.GetWidth(), 0);
  EXPECT_EQ(pen.GetColor(), 0u);
  ExpectPen(pen, PS_SOLID, 0, 0);
}

TEST(Pen, CopiesOwnTheirObjectsAndDieInAnyOrder) {
  HPEN a, b, c;
  {
    // On the heap, so that the source can be deleted before its copies.
    TPen* source = new TPen(PS_DASH, 0x445566, 1);
    source->SetMode(R2_XORPEN);
    TPen copy(*source);
    TPen assigned(PS_SOLID, 0, 1);
    assigned = *source;
    // Copy construction carries the mode over, while assignment keeps the target's own.
    EXPECT_EQ(copy.GetMode(), R2_XORPEN);
    EXPECT_EQ(assigned.GetMode(), R2_COPYPEN);
    a = source->Handle;
    b = copy.Handle;
    c = assigned.Handle;
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    delete source;
    EXPECT_EQ(GetObjectType(a), 0u);
    ExpectPen(copy, PS_DASH, 1, 0x445566);
    ExpectPen(assigned, PS_DASH, 1, 0x445566);
    const TPen& same = assigned;
    assigned = same;  // self-assignment rebuilds from its own object
    ExpectPen(assigned, PS_DASH, 1, 0x445566);
    // Read again, since the rebuild can leave the earlier value of c naming a deleted pen.
    c = assigned.Handle;
  }
  EXPECT_EQ(GetObjectType(b), 0u);
  EXPECT_EQ(GetObjectType(c), 0u);
}
