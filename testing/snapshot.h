// Pictures of what a control shows, and their comparison with a stored image.
#pragma once

#include <string>

#include "testing/check.h"

struct TBitmap;
struct TControl;

namespace fwtest {

// The control's pixels as they are on the screen now (its whole window, frame
// included), after its form is brought forward and the queue is idle. Leaves
// `out` without a bitmap when the control is not shown.
TCheck Snapshot(TControl& control, TBitmap& out);

// Compares the picture with the BMP file `stored`: sizes equal and no pixel's
// channel more than `tolerance` apart. On a mismatch the picture is saved
// beside it as "<stored>.actual.bmp" and a diff as "<stored>.diff.bmp" (the
// differing pixels red, the others a pale copy), and the message names the
// count and the first pixel. A missing stored image fails the same way,
// unless the environment has FORMWORK_UPDATE_SNAPSHOTS=1, which writes it.
TCheck MatchesImage(const TBitmap& picture, const std::string& stored, int tolerance = 0);

}  // namespace fwtest
