// Hit-data blocks on arbitrary bytes: the check, the relocation, the check
// of the relocated form, then every mesh test on rays, segments, spheres and
// points drawn from a generator seeded by the input. A refused block keeps
// its bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/collision/hit_mesh/hit_mesh.h"

namespace {

// xorshift32
struct Draw {
    uint32_t s;
    float Next(float span) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (float(s & 0xFFFF) / 65535.0f * 2.0f - 1.0f) * span;
    }
    QvVector4 Point(float span) { return {Next(span), Next(span), Next(span), 1.0f}; }
};

QvVector4 Unit(Draw& d) {
    QvVector4 v = d.Point(1.0f);
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (l > 0) v = {v.x / l, v.y / l, v.z / l, 1.0f};
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // A block of its own, 16-byte aligned as bank memory is.
    void* block = std::aligned_alloc(16, (size + 15) & ~size_t(15));
    if (block == nullptr) return 0;
    if (size > 0) std::memcpy(block, data, size);
    SHitMesh* mesh = HitMesh::Prepare(block, uint32_t(size));
    if (mesh == nullptr && size > 0 && std::memcmp(block, data, size) != 0) __builtin_trap();
    if (mesh != nullptr) {
        Draw d{uint32_t(size) * 2654435761u | 1u};
        SShapeTransform pose;
        const QvVector4 at = d.Point(5.0f);
        SShapeTransform::Init(&pose, &at);
        for (int n = 0; n < 16; ++n) {
            SShapeTransform* t = (n & 1) ? &pose : nullptr;
            const SHitRay ray = {d.Point(20.0f), Unit(d)};
            const QvVector4 a = d.Point(20.0f), b = d.Point(20.0f), c = d.Point(20.0f);
            SHitResult r;
            uint32_t e = 0, k = 0, attribute = 0;
            QvVector4 v, centre;
            float radius;
            HitMesh::RayFirst(&ray, mesh, t, &r);
            HitMesh::RayNearest(&ray, mesh, t, &r);
            HitMesh::RayFirstBack(&ray, mesh, t, &r);
            HitMesh::RayNearestBack(&ray, mesh, t, &r);
            HitMesh::SegmentFirst(&a, &b, mesh, t, &r);
            HitMesh::SegmentNearest(&a, &b, mesh, t, &r);
            HitMesh::SphereTest(&c, std::fabs(d.Next(4.0f)), mesh, t);
            HitMesh::PointInElement(&c, int32_t(d.s % 8) - 1, mesh, t, &attribute);
            HitMesh::RayBoundTest(&ray, mesh, t);
            HitMesh::SphereBoundTest(&c, 1.0f, mesh, t);
            HitMesh::GetBounds(&centre, &radius, mesh, t);
            HitMesh::GetElementCount(mesh, &e);
            HitMesh::Support(&a, &ray.direction, mesh, t, &v);
            HitMesh::RayFirstCount(&ray, mesh, t, &e, &k);
            HitMesh::CountCandidates(&ray, mesh, t, &e, &k);
        }
    }
    std::free(block);
    return 0;
}
