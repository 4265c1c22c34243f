// Stands in for the camera states not yet built.
#include "game/stage/camera_states_placeholder.h"

#include <utility>

namespace {

CameraStatesPlaceholder::Maker& Current() {
    static CameraStatesPlaceholder::Maker maker;
    return maker;
}

}  // namespace

namespace CameraStatesPlaceholder {

TCameraState* Make(TCamera* camera, int32_t kind, int32_t a, int32_t b) {
    return Current() ? Current()(camera, kind, a, b) : nullptr;
}

void SetMaker(Maker maker) { Current() = std::move(maker); }

}  // namespace CameraStatesPlaceholder
