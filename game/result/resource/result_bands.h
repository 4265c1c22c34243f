// The 640 x 480 display's black bands over the top and bottom 48 lines,
// which the result screens draw in screen mode 1.
#pragma once

namespace Result {

// One deferred list of two opaque black quads on the sprite pass, drawn
// under the identity screen matrix; the current draw context is kept.
void DrawBlackBands();

}  // namespace Result
