// Stands in for the zoom views, the hit shake, the camera motions and the
// scripted views until they are built: their makers answer null, unless a
// test installs a maker of its own.
#pragma once

#include <cstdint>
#include <functional>

class TCamera;
class TCameraState;

namespace CameraStatesPlaceholder {

// Kinds 2, 3, 5 to 7, 13 to 21 (16 included) with the arguments the camera
// task hands on (variant 0 or 1 for 13 and 14, 0 for 21).
TCameraState* Make(TCamera* camera, int32_t kind, int32_t a, int32_t b);

// Stand-in for the states themselves (tests); an empty maker restores null.
using Maker = std::function<TCameraState*(TCamera* camera, int32_t kind, int32_t a, int32_t b)>;
void SetMaker(Maker maker);

}  // namespace CameraStatesPlaceholder
