// Hit-shape data writer.
#include "tools/formats/hit_shape_writer.h"

#include <cstring>

namespace {

constexpr size_t kShapeHeader = 16;
constexpr size_t kShape = 64;

// The type of v sets how many bytes are written, so callers cast first. `out` must already reach
// at + sizeof v, as nothing grows here.
template <class T>
void ShapePut(std::vector<uint8_t>& out, size_t at, const T& v) {
    std::memcpy(&out[at], &v, sizeof v);
}

}  // namespace

std::vector<uint8_t> WriteHitShapes(const std::vector<HitShapeWriterShape>& shapes) {
    // The zero fill covers bytes that no ShapePut reaches, such as 20 to 31 of each shape. Two
    // shapes take 16 + 2 * 64 = 144 bytes.
    std::vector<uint8_t> out(kShapeHeader + kShape * shapes.size(), 0);
    ShapePut(out, 4, uint32_t(shapes.size()));
    for (size_t i = 0; i < shapes.size(); ++i) {
        const size_t at = kShapeHeader + kShape * i;
        const HitShapeWriterShape& s = shapes[i];
        ShapePut(out, at, s.node);
        ShapePut(out, at + 4, s.kind);
        for (int k = 0; k < 3; ++k) ShapePut(out, at + 8 + 4 * k, s.dims[k]);
        ShapePut(out, at + 32, s.offset);
        ShapePut(out, at + 48, s.rotation);
    }
    return out;
}

HitShapeWriterShape HitShapeSphere(uint32_t node, float radius, float x, float y, float z) {
    HitShapeWriterShape s;
    s.node = node;
    s.dims[0] = radius;
    s.offset = {x, y, z, 1.0f};
    return s;
}
