// GDI and USER objects the process holds, and a scope that checks a piece of
// work gave back everything it took:
//
//   {
//     fwtest::ExpectNoLeaks leaks;  // counts now...
//     for (int i = 0; i < 1000; ++i) tool.Reload();
//   }                               // ...and reports any object still held here
#pragma once

#include "testing/check.h"

namespace fwtest {

struct TObjectCounts {
  int Gdi = 0;   // pens, brushes, fonts, bitmaps, regions, device contexts
  int User = 0;  // windows, menus, icons and cursors
};

// The system's own counts where it keeps them (GetGuiResources); where it
// answers 0, as Wine does, the live handles found by asking each handle slot.
TObjectCounts CountObjects();

// Counts at construction; Check() compares with now. The system makes some
// objects at first use (its caches): do the work once before the scope.
struct TLeakCheck {
  TObjectCounts Before;
  TLeakCheck();
  TCheck Check() const;
};

// A TLeakCheck that reports at the end of its scope.
struct ExpectNoLeaks {
  TLeakCheck Counts;
  const char* File;
  int Line;
  explicit ExpectNoLeaks(const char* file = __builtin_FILE(), int line = __builtin_LINE())
      : File(file), Line(line) {}
  ~ExpectNoLeaks();
  ExpectNoLeaks(const ExpectNoLeaks&) = delete;
  ExpectNoLeaks& operator=(const ExpectNoLeaks&) = delete;
};

}  // namespace fwtest
