// Writes one part's hit-shape data (format:
// game/collision/model_shape/model_hit_shapes.h).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_vector.h"

struct HitShapeWriterShape {
    uint32_t node = 0;
    uint32_t kind = 0;  // 0 sphere, 1 capsule along X, 2 open tube along X
    float dims[3] = {0, 0, 0};
    QvVector4 offset = {0, 0, 0, 1.0f};
    QvQuaternion rotation = {0, 0, 0, 1.0f};
};

std::vector<uint8_t> WriteHitShapes(const std::vector<HitShapeWriterShape>& shapes);

// A sphere of the radius on the node, offset by (x, y, z).
HitShapeWriterShape HitShapeSphere(uint32_t node, float radius, float x = 0, float y = 0,
                                   float z = 0);
