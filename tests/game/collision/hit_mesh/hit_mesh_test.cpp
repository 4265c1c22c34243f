// Hit meshes made by the writer: every test against one mesh in one table,
// the tie-breaks, relocation and the refusal of corrupted blocks.
#include "game/collision/hit_mesh/hit_mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tools/formats/hit_mesh_writer.h"

namespace {

// Element 0: one-sided square z = 0, x, y in [-1, 1], facing +z (attributes
// 10, 11; triangle 0 holds the points with y <= x). Element 1: the same
// square two-sided at z = -5 (20, 21). Element 2: the box x in [4, 6],
// y, z in [-1, 1] (30). Element 3: a copy of element 0 (40, 41), always at
// the same distance. Element 4: empty.
std::vector<HitMeshWriterElement> Elements() {
    // Corners run counterclockwise seen from +z, which makes +z the front. Triangle 0 takes
    // corners 0, 1, 2 and triangle 1 takes 0, 2, 3; the second triangle's attribute is attr + 1. A
    // flags value of 2 makes the square two-sided.
    const auto square = [](float z, uint32_t attr, uint32_t flags) {
        return HitMeshQuad({-1, -1, z, 1}, {1, -1, z, 1}, {1, 1, z, 1}, {-1, 1, z, 1}, attr,
                           flags);
    };
    // The order is part of the expectations: the tables below name elements by index, and the copy
    // has to come after element 0 for the tie-break to mean anything.
    return {square(0, 10, 0), square(-5, 20, 2), HitMeshBox({4, -1, -1, 1}, {6, 1, 1, 1}, 30),
            square(0, 40, 0), HitMeshWriterElement{}};
}

// Each test gets a freshly written block that SetUp has already relocated. m_mesh lives in the
// buffer of m_bytes, so a test must not resize or reassign that vector while it uses the mesh.
class HitMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_bytes = WriteHitMesh(Elements(), &m_layout);
        m_mesh = HitMesh::Prepare(m_bytes.data(), uint32_t(m_bytes.size()));
        ASSERT_NE(nullptr, m_mesh);
    }
    std::vector<uint8_t> m_bytes;
    HitMeshLayout m_layout;
    SHitMesh* m_mesh = nullptr;
};

// One value for each entry point under test. The Back variants accept faces met from behind, which
// the plain ones refuse on one-sided elements.
enum class Op { RayFirst, RayNearest, RayFirstBack, RayNearestBack, SegFirst, SegNearest };

// One row of the table. A row that expects a miss stops at hit, and the defaults after it are
// never compared. For a hit, flag is 1 when the face was met from its front and 0 from behind.
struct RayCase {
    const char* what;
    Op test;
    QvVector4 a, b;  // ray origin and direction, or segment ends
    int hit;
    int32_t element = 0, triangle = 0, flag = 0, attribute = 0;
    struct {
        float x, y, z;
    } point = {};
};

TEST_F(HitMeshTest, RaysAndSegments) {
    const QvVector4 down = {0, 0, -1, 1}, up = {0, 0, 1, 1};
    // Depths decide most rows. Going up from z = -2, the two-sided square at -5 is already behind,
    // leaving the one-sided squares at 0, seen from the back: front tests miss and the back test
    // finds element 0. From z = -7 the square at -5 is 2 away and the one at 0 is 7 away, so
    // element 1 is nearest. Segments treat their ends differently by element: an end on a
    // one-sided plane counts as a hit, while one that merely touches a two-sided plane does not. A
    // zero-length segment misses even when it lies on a plane.
    const RayCase cases[] = {
        {"front face", Op::RayFirst, {0.5f, 0.2f, 10, 1}, down, 1, 0, 0, 1, 10, {0.5f, 0.2f, 0}},
        {"second triangle", Op::RayFirst, {-0.5f, 0.2f, 10, 1}, down, 1, 0, 1, 1, 11,
         {-0.5f, 0.2f, 0}},
        {"equal distances: the earlier element", Op::RayNearest, {0.5f, 0.2f, 10, 1}, down, 1,
         0, 0, 1, 10, {0.5f, 0.2f, 0}},
        {"one-sided from behind: front tests miss", Op::RayFirst, {0.5f, 0.2f, -2, 1}, up, 0},
        {"one-sided from behind: back test", Op::RayFirstBack, {0.5f, 0.2f, -2, 1}, up, 1, 0, 0,
         0, 10, {0.5f, 0.2f, 0}},
        {"nearest back face", Op::RayNearestBack, {0.5f, 0.2f, -7, 1}, up, 1, 1, 0, 0, 20,
         {0.5f, 0.2f, -5}},
        {"two-sided from behind: flag 0", Op::RayFirst, {0.5f, 0.2f, -10, 1}, up, 1, 1, 0, 0, 20,
         {0.5f, 0.2f, -5}},
        {"two-sided behind the origin", Op::RayFirst, {0.5f, 0.2f, -2, 1}, down, 1, 1, 0, 1, 20,
         {0.5f, 0.2f, -5}},
        {"edge graze hits", Op::RayFirst, {1, 0, 10, 1}, down, 1, 0, 0, 1, 10, {1, 0, 0}},
        {"just outside the edge", Op::RayFirst, {1.0001f, 0, 10, 1}, down, 0},
        {"box side", Op::RayNearest, {0, -0.5f, 0.5f, 1}, {1, 0, 0, 1}, 1, 2, 0, 1, 30,
         {4, -0.5f, 0.5f}},
        {"segment ends on a one-sided plane", Op::SegFirst, {0.5f, 0.2f, 3, 1},
         {0.5f, 0.2f, 0, 1}, 1, 0, 0, 1, 10, {0.5f, 0.2f, 0}},
        {"segment starts on a one-sided plane", Op::SegFirst, {0.5f, 0.2f, 0, 1},
         {0.5f, 0.2f, -1, 1}, 1, 0, 0, 1, 10, {0.5f, 0.2f, 0}},
        {"segment touching a two-sided plane", Op::SegFirst, {0.5f, 0.2f, -3, 1},
         {0.5f, 0.2f, -5, 1}, 0},
        {"segment through a two-sided plane from behind", Op::SegFirst, {0.5f, 0.2f, -7, 1},
         {0.5f, 0.2f, -3, 1}, 1, 1, 0, 0, 20, {0.5f, 0.2f, -5}},
        {"nearest crossing", Op::SegNearest, {0.5f, 0.2f, 10, 1}, {0.5f, 0.2f, -10, 1}, 1, 0, 0,
         1, 10, {0.5f, 0.2f, 0}},
        {"zero-length segment", Op::SegNearest, {0.5f, 0.2f, 0, 1}, {0.5f, 0.2f, 0, 1}, 0},
    };
    for (const RayCase& c : cases) {
        SHitResult r;
        // A recognisable fill, so that a miss which writes to the result shows up in the memcmp
        // below. Callers can rely on a result staying as it was when nothing is hit.
        std::memset(&r, 0x5A, sizeof r);
        const SHitResult untouched = r;
        const SHitRay ray = {c.a, c.b};
        int got = 0;
        switch (c.test) {
            // A null pose means the ray is already in the mesh's own space.
            case Op::RayFirst: got = HitMesh::RayFirst(&ray, m_mesh, nullptr, &r); break;
            case Op::RayNearest: got = HitMesh::RayNearest(&ray, m_mesh, nullptr, &r); break;
            case Op::RayFirstBack: got = HitMesh::RayFirstBack(&ray, m_mesh, nullptr, &r); break;
            case Op::RayNearestBack:
                got = HitMesh::RayNearestBack(&ray, m_mesh, nullptr, &r);
                break;
            case Op::SegFirst: got = HitMesh::SegmentFirst(&c.a, &c.b, m_mesh, nullptr, &r); break;
            case Op::SegNearest:
                got = HitMesh::SegmentNearest(&c.a, &c.b, m_mesh, nullptr, &r);
                break;
        }
        // Fatal, because the fields compared below mean nothing if the return value is wrong.
        ASSERT_EQ(c.hit, got) << c.what;
        if (c.hit == 0) {
            EXPECT_EQ(0, std::memcmp(&r, &untouched, sizeof r)) << c.what;
            continue;
        }
        EXPECT_EQ(c.element, r.element) << c.what;
        EXPECT_EQ(c.triangle, r.triangle) << c.what;
        EXPECT_EQ(c.flag, r.hit) << c.what;
        EXPECT_EQ(c.attribute, r.attribute) << c.what;
        EXPECT_NEAR(c.point.x, r.point.x, 1e-5f) << c.what;
        EXPECT_NEAR(c.point.y, r.point.y, 1e-5f) << c.what;
        EXPECT_NEAR(c.point.z, r.point.z, 1e-5f) << c.what;
        EXPECT_EQ(m_mesh->radius, r.boundingRadius) << c.what;
    }
}

// The ray at world x = 10.5 meets the mesh moved by 10 at local x = 0.5, and that local point is
// what comes back; a caller that wants a world point must apply the pose itself. GetBounds
// differs: its centre is already moved by the pose.
TEST_F(HitMeshTest, APosedMeshAnswersInItsLocalFrame) {
    SShapeTransform pose;
    const QvVector4 at = {10, 0, 0, 1};
    SShapeTransform::Init(&pose, &at);
    const SHitRay ray = {{10.5f, 0.2f, 10, 1}, {0, 0, -1, 1}};
    SHitResult r;
    ASSERT_EQ(1, HitMesh::RayFirst(&ray, m_mesh, &pose, &r));
    EXPECT_NEAR(0.5f, r.point.x, 1e-5f);
    EXPECT_FLOAT_EQ(1.0f, r.normal.z);
    QvVector4 centre;
    float radius;
    EXPECT_EQ(1, HitMesh::GetBounds(&centre, &radius, m_mesh, &pose));
    EXPECT_NEAR(m_mesh->centre.x + 10, centre.x, 1e-5f);
    EXPECT_EQ(m_mesh->radius, radius);
    // The block's sphere is carried along: the ray passes it only posed.
    EXPECT_EQ(0, HitMesh::RayBoundTest(&ray, m_mesh, nullptr));
    EXPECT_EQ(1, HitMesh::RayBoundTest(&ray, m_mesh, &pose));
}

TEST_F(HitMeshTest, SpheresPointsAndSupport) {
    struct SphereCase {
        const char* what;
        QvVector4 centre;
        float radius;
        int touches, bound;
    };
    // The first sphere is 0.14 from the diagonal and farther from the outer edges, so with radius
    // 0.05 it touches no edge and must be found through the triangle's interior. The third is 0.2
    // outside and 0.6 above, 0.63 from the edge, which exceeds 0.5. The fourth is 0.3 from it and
    // touches. Where bound is 1 and touches is 0, the coarse test has merely failed to rule the
    // sphere out.
    const SphereCase spheres[] = {
        {"in the plane over the interior", {0.3f, 0.1f, 0, 1}, 0.05f, 1, 1},
        {"above the plane by more than its radius", {0.3f, 0.1f, 0.6f, 1}, 0.5f, 0, 1},
        {"beyond the edge and above the plane", {1.2f, 0, 0.6f, 1}, 0.5f, 0, 1},
        {"an edge entering it", {1.3f, 0, 0, 1}, 0.5f, 1, 1},
        {"far from every element", {0, 30, 0, 1}, 1, 0, 0},
    };
    for (const SphereCase& c : spheres) {
        EXPECT_EQ(c.touches, HitMesh::SphereTest(&c.centre, c.radius, m_mesh, nullptr)) << c.what;
        EXPECT_EQ(c.bound, HitMesh::SphereBoundTest(&c.centre, c.radius, m_mesh, nullptr))
            << c.what;
    }

    struct PointCase {
        const char* what;
        QvVector4 point;
        int32_t element;
        int inside;
    };
    // Boundary planes belong to the element. An element without triangles has no plane that could
    // reject a point, yet it must answer outside. Valid indices are 0 to 4, and those on either
    // side are refused rather than read.
    const PointCase points[] = {
        {"inside the box", {5, 0, 0, 1}, 2, 1},
        {"on a boundary plane", {6, 0, 0, 1}, 2, 1},
        {"just outside", {6.001f, 0, 0, 1}, 2, 0},
        {"element without triangles", {0, 0, 0, 1}, 4, 0},
        {"index past the end", {5, 0, 0, 1}, 5, 0},
        {"negative index", {5, 0, 0, 1}, -1, 0},
    };
    for (const PointCase& c : points) {
        // The marker value must survive a miss: the attribute is written for a point inside and
        // left alone otherwise.
        uint32_t attribute = 77;
        EXPECT_EQ(c.inside, HitMesh::PointInElement(&c.point, c.element, m_mesh, nullptr,
                                                    &attribute))
            << c.what;
        EXPECT_EQ(c.inside ? 30u : 77u, attribute) << c.what;
    }

    // The first of the equally far box corners in element and vertex order.
    const QvVector4 origin = {0, 0, 0, 1}, right = {1, 0, 0, 0}, back = {0, 0, 1, 0};
    QvVector4 v = {};
    // The four corners at x = 6 tie, and (6, -1, -1) is the first of them.
    ASSERT_EQ(1, HitMesh::Support(&origin, &right, m_mesh, nullptr, &v));
    EXPECT_EQ(6, v.x);
    EXPECT_EQ(-1, v.y);
    EXPECT_EQ(-1, v.z);
    // From z = 100 looking along +z every vertex lies behind, the highest being at z = 1, so there
    // is no support point and the call returns 0.
    const QvVector4 high = {0, 0, 100, 1};
    EXPECT_EQ(0, HitMesh::Support(&high, &back, m_mesh, nullptr, &v));
}

TEST_F(HitMeshTest, WorkCounts) {
    const SHitRay ray = {{0.5f, 0.2f, 10, 1}, {0, 0, -1, 1}};
    // Starting from 99 shows that the counts are set, not added to. The first-hit test stops at
    // element 0, triangle 0, hence 1 and 1, while CountCandidates goes through every element the
    // ray may meet: 3 elements of 2 triangles each.
    uint32_t elements = 99, triangles = 99;
    EXPECT_EQ(1, HitMesh::RayFirstCount(&ray, m_mesh, nullptr, &elements, &triangles));
    EXPECT_EQ(1u, elements);
    EXPECT_EQ(1u, triangles);
    EXPECT_EQ(1, HitMesh::CountCandidates(&ray, m_mesh, nullptr, &elements, &triangles));
    EXPECT_EQ(3u, elements);  // the two squares and the copy
    EXPECT_EQ(6u, triangles);
    uint32_t count = 0;
    EXPECT_EQ(1, HitMesh::GetElementCount(m_mesh, &count));
    EXPECT_EQ(5u, count);
}

TEST_F(HitMeshTest, ASecondRelocationChangesNothing) {
    const std::vector<uint8_t> before = m_bytes;
    // SetUp has relocated the block already, so 0 here means there was nothing to do. A refused
    // block gives 0 as well, so the return value alone does not tell the two apart; Prepare does,
    // by returning the mesh or null.
    EXPECT_EQ(0, HitMesh::Relocate(m_mesh, uint32_t(m_bytes.size())));
    EXPECT_EQ(before, m_bytes);
    EXPECT_EQ(m_mesh, HitMesh::Prepare(m_bytes.data(), uint32_t(m_bytes.size())));
    EXPECT_EQ(before, m_bytes);
}

// Overwrites four bytes at a byte offset. The caller keeps at + 4 within the vector; memcpy makes
// an unaligned offset acceptable.
void Put(std::vector<uint8_t>& b, uint32_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

// Every case is refused with the caller's bytes as they were, also those
// found only in the relocated form (a relocation entry onto a count).
TEST(HitMeshCheckTest, EveryCorruptedFieldIsRefused) {
    HitMeshLayout layout;
    const std::vector<uint8_t> good = WriteHitMesh(Elements(), &layout);
    const uint32_t size = uint32_t(good.size());
    const uint32_t e0 = layout.elements[0], box = layout.elements[2];
    struct Case {
        const char* what;
        uint32_t at;  // 0xFFFFFFFF: truncate the block to `value` bytes
        uint32_t value;
    };
    // Most bad offsets still start inside the block, so checking the start alone would pass them:
    // a vertex array at size - 16 has room for one vertex of four. The relocation count 0x40000000
    // times 4-byte entries is 2^32, which wraps to 0 in 32 bits. The last row skips a 64-byte
    // element header and 4 vertices of 16 bytes to reach a triangle's index, and writes 4 where 0
    // to 3 are valid.
    const Case cases[] = {
        {"block shorter than its header", 0xFFFFFFFF, 20},
        {"block cut inside the data", 0xFFFFFFFF, box + 40},
        {"element count past the block", 4, 0xFFFF0000u},
        {"relocation table offset", 8, size + 4},
        {"relocation count", layout.relocTable, 0x40000000},
        {"relocation entry outside", layout.relocTable + 4, size},
        {"relocation entry onto a count", layout.relocTable + 8, e0 + 4},
        {"element offset", 32, size - 8},
        {"element offset misaligned", 32, e0 + 2},
        {"vertex count", e0 + 4, 1000},
        {"vertex array offset", e0 + 8, size - 16},
        {"triangle count", e0 + 16, 0x10000000},
        {"triangle array offset", e0 + 20, size - 4},
        {"normal array offset", e0 + 24, size - 20},
        {"edge array offset", e0 + 28, size - 40},
        {"distance array offset", e0 + 32, size - 4},
        {"vertex index", e0 + 64 + 4 * 16 + 4, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        uint32_t badSize = size;
        if (c.at == 0xFFFFFFFF) {
            // Only the size passed on shrinks. The vector keeps all its bytes, so the refusal has
            // to come from the stated size.
            badSize = c.value;
        } else {
            Put(bad, c.at, c.value);
        }
        const std::vector<uint8_t> before = bad;
        EXPECT_EQ(nullptr, HitMesh::Prepare(bad.data(), badSize)) << c.what;
        EXPECT_EQ(before, bad) << c.what;
    }
    // A relocated block is checked the same way.
    std::vector<uint8_t> relocated = good;
    ASSERT_NE(nullptr, HitMesh::Prepare(relocated.data(), size));
    EXPECT_EQ(1, HitMesh::Check(relocated.data(), size));
    // Relocation leaves the fields where they were, so the file-form offset of the vertex count
    // still applies.
    Put(relocated, e0 + 4, 1000);
    EXPECT_EQ(0, HitMesh::Check(relocated.data(), size));
    EXPECT_EQ(nullptr, HitMesh::Prepare(relocated.data(), size));
    // A refused file-form block is left as it was.
    std::vector<uint8_t> bad = good;
    Put(bad, e0 + 20, size - 4);
    const std::vector<uint8_t> copy = bad;
    EXPECT_EQ(0, HitMesh::Relocate(reinterpret_cast<SHitMesh*>(bad.data()), size));
    EXPECT_EQ(copy, bad);
}

}  // namespace
