// The vector helpers' name for the ray through a screen pixel.
#include "game/collision/hit_shape/screen_ray.h"
#include "game/collision/vector/game_vector.h"

namespace Math {

int ScreenPointRay(QvVector4* point, QvVector4* direction, float sx, float sy, HyCamera* camera) {
    return Camera::ScreenRay(point, direction, sx, sy, nullptr, camera);
}

}  // namespace Math
