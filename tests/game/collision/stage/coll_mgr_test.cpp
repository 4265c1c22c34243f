// Stage collision lists: list upkeep, any-hit and nearest queries, the
// ground probe, collider codes.
#include <gtest/gtest.h>

#include <vector>

#include "game/collision/stage/coll_mgr.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A floor square of half-size 10 at height h, facing up.
Bytes Floor(float h, uint32_t attr) {
    // The corners run (-10, 10), (10, 10), (10, -10) in x and z, so the first two edges are (20,
    // 0, 0) and (0, 0, -20) and their cross product is (0, 400, 0). That order makes the floor
    // face up; reversing it would turn the front and back ray results round.
    return WriteHitMesh({HitMeshQuad({-10, h, 10, 1}, {10, h, 10, 1}, {10, h, -10, 1},
                                     {-10, h, -10, 1}, attr)});
}

// Global because the deletions happen inside CCollMgr. A test sets it to 0 just before the
// RemoveAll it measures, since earlier clean-ups count here too.
int g_deleted = 0;

// Stands in for the plain collider so that a deletion made through a base pointer can be counted.
struct CountedCollider : CCollMgr::NearestCollider {
    using NearestCollider::NearestCollider;
    ~CountedCollider() override { ++g_deleted; }
};

// The lists are static and outlive a test, so they are emptied on both sides of it. Mask 31 has
// the five low bits set, which covers the lists used here: 1, 2, 4 and 16.
struct CollMgrFixture : ::testing::Test {
    void SetUp() override { CCollMgr::RemoveAll(31); }
    // Runs before the fixture's members are destroyed, so the colliders are deleted while the
    // blocks they were made over still exist.
    void TearDown() override { CCollMgr::RemoveAll(31); }
    // A collider over its own copy of the block; deleted by RemoveAll.
    CCollMgr::NearestCollider* Make(const Bytes& block) {
        blocks.push_back(block);
        // Prepare gets the stored copy, not the argument: the argument is often a temporary that
        // is gone when the statement ends, while the collider is used long after.
        Bytes& b = blocks.back();
        SHitMesh* mesh = HitMesh::Prepare(b.data(), uint32_t(b.size()));
        return mesh != nullptr ? new CountedCollider(mesh) : nullptr;
    }
    std::vector<Bytes> blocks = std::vector<Bytes>();
    // Room for 16 blocks up front keeps the outer vector from reallocating as colliders are made.
    // The ground probe test needs the most, two blocks for each of its four cases with floors.
    CollMgrFixture() { blocks.reserve(16); }
};

// The three floors at height 0 are equally far from the ray. They are added in another order than
// they are made, and list 2 is filled before list 1, so neither creation nor time of adding across
// lists can explain c winning for mask 3.
TEST_F(CollMgrFixture, NearestKeepsTheFirstAmongEqualDistances) {
    CCollMgr::NearestCollider* a = Make(Floor(0, 1));
    CCollMgr::NearestCollider* b = Make(Floor(0, 2));
    CCollMgr::NearestCollider* c = Make(Floor(0, 3));
    CCollMgr::NearestCollider* high = Make(Floor(4, 4));
    CCollMgr::Add(2, b);
    CCollMgr::Add(1, c);
    CCollMgr::Add(1, a);
    CCollMgr::Add(4, high);
    // Starts 10 above the lower floors and 6 above the high one, well inside the squares and off
    // the diagonals.
    const SHitRay down = {{1, 10, 1, 1}, {0, -1, 0, 1}};
    struct Case {
        const char* what;
        uint32_t mask;
        CCollMgr::Collider* expected;
        float y;
    } cases[] = {
        {"earlier list wins a tie; earlier in the list", 3, c, 0},
        {"list 2 alone", 2, b, 0},
        {"the nearer floor", 7, high, 4},
        {"unselected lists", 8, nullptr, 0},
    };
    for (const Case& k : cases) {
        SHitResult r{};
        // A value no floor carries, so a query without a hit can be shown to leave the result
        // alone.
        r.attribute = -5;
        CCollMgr::Collider* out = nullptr;
        EXPECT_EQ(k.expected ? 1 : 0, CCollMgr::NearestRayEx(k.mask, &down, &r, &out)) << k.what;
        EXPECT_EQ(k.expected, out) << k.what;
        if (k.expected) {
            EXPECT_FLOAT_EQ(k.y, r.point.y) << k.what;
        } else {
            EXPECT_EQ(-5, r.attribute) << k.what << ": the result is untouched";
        }
    }
    // Starts exactly on the floor at height 4, so the hit distance is 0; a test for strictly
    // positive distances would lose it.
    const SHitRay onSurface = {{1, 4, 1, 1}, {0, -1, 0, 1}};
    SHitResult r{};
    CCollMgr::Collider* out = nullptr;
    ASSERT_EQ(1, CCollMgr::NearestRayEx(4, &onSurface, &r, &out)) << "distance 0 is kept";
    EXPECT_EQ(high, out);
    // The first segment runs from y = 10 to -1 and crosses the floors at 4 and 0. The second stops
    // at y = 5, above the highest floor, so its line would hit but the segment does not.
    const SCollSegment through = {{1, 10, 1, 1}, {1, -1, 1, 1}}, shortOne = {{1, 10, 1, 1}, {1, 5, 1, 1}};
    EXPECT_EQ(1, CCollMgr::AnySegment(31, &through));
    EXPECT_EQ(0, CCollMgr::AnySegment(31, &shortOne));
    ASSERT_EQ(1, CCollMgr::NearestSegment(31, &through, &r));
    EXPECT_FLOAT_EQ(4.0f, r.point.y);
    EXPECT_EQ(1, CCollMgr::AnyRay(1, &down));
    // The downward ray meets the front of the floor; the back query counts faces seen from behind
    // and finds none.
    EXPECT_EQ(0, CCollMgr::AnyRayBack(1, &down)) << "floors are seen from above";
}

// The probe point at y = 5 is 4 away from the floor at 1 and 4 away from the floor at 9, so
// distance cannot settle the answer and the flags have to. Adding 8 to flags 3 gives 11 and picks
// the upper floor; adding 4 as well gives 15 and returns to the lower one.
TEST_F(CollMgrFixture, GroundProbeBetweenTwoFloors) {
    const QvVector4 p = {2, 5, 3, 1};
    struct Case {
        const char* what;
        uint32_t flags;
        bool floors;
        int answer;
        float y;
    } cases[] = {
        {"17 over empty lists: the ground plane", 17, false, 1, 0},
        {"1 over empty lists", 1, false, 0, -7},
        {"3: the floor below", 3, true, 1, 1},
        {"11: the floor above", 11, true, 1, 9},
        {"15: 4 keeps the floor below", 15, true, 1, 1},
        {"2: up only", 2, true, 1, 9},
    };
    for (const Case& c : cases) {
        // Deletes the floors of the previous case, which would otherwise answer the cases over
        // empty lists if the table were reordered.
        CCollMgr::RemoveAll(31);
        if (c.floors) {
            CCollMgr::Add(1, Make(Floor(1, 1)));
            CCollMgr::Add(2, Make(Floor(9, 2)));
        }
        // The -7 shows an unwritten output, as in the failing case. The two w values differ so
        // that a copy from one vector to the other would be noticed.
        QvVector4 at = {-7, -7, -7, 5}, normal = {-7, -7, -7, 6};
        EXPECT_EQ(c.answer, CCollMgr::GroundProbe(&p, &at, &normal, c.flags)) << c.what;
        EXPECT_FLOAT_EQ(c.y, at.y) << c.what;
        if (c.answer == 1) {
            EXPECT_FLOAT_EQ(2.0f, at.x) << c.what;
            EXPECT_FLOAT_EQ(3.0f, at.z) << c.what;
            // Holds for the floor above the point too: the normal is the surface's own, not one
            // turned toward the probe.
            EXPECT_FLOAT_EQ(1.0f, normal.y) << c.what;
        }
        if (!c.floors && c.answer == 1) {
            EXPECT_EQ(5.0f, at.w) << "w left as it was";
            EXPECT_EQ(6.0f, normal.w);
        }
    }
}

TEST_F(CollMgrFixture, RemovalDeletesEachColliderOnce) {
    CCollMgr::NearestCollider* twice = Make(Floor(0, 1));
    CCollMgr::NearestCollider* several = Make(Floor(0, 1));
    CCollMgr::NearestCollider* other = Make(Floor(0, 1));
    CCollMgr::Add(1, twice);
    CCollMgr::Add(1, twice);
    CCollMgr::Add(1, other);
    EXPECT_EQ(3, CCollMgr::Count(1));
    // Takes the collider out without deleting it, which is why it can be added again below.
    CCollMgr::Remove(1, twice);
    EXPECT_EQ(1, CCollMgr::Count(1)) << "both entries removed";
    CCollMgr::Add(1, twice);
    CCollMgr::Add(1, twice);
    // 3 | 16 is 19, so one call enters the collider in lists 1, 2 and 16. With the entries before
    // it the lists now hold six entries for three colliders.
    CCollMgr::Add(3 | 16, several);
    g_deleted = 0;
    CCollMgr::RemoveAll(31);
    EXPECT_EQ(3, g_deleted) << "one deletion per distinct collider";

    CCollMgr::NearestCollider* shared = Make(Floor(0, 1));
    CCollMgr::Add(1 | 2, shared);
    g_deleted = 0;
    // Clears list 1 alone, but the collider is also in list 2; an entry left there would point at
    // deleted memory.
    CCollMgr::RemoveAll(1);
    EXPECT_EQ(1, g_deleted);
    EXPECT_EQ(0, CCollMgr::Count(2)) << "a deleted collider leaves list 2 too";
}

TEST_F(CollMgrFixture, CodesAndPose) {
    // The attribute is wider than a byte so that the last-attribute query can show it keeps the
    // low byte: 0x1A7 gives 0xA7.
    CCollMgr::NearestCollider* floor = Make(Floor(0, 0x1A7));
    ASSERT_NE(nullptr, floor);
    floor->SetPositionXYZ(0, 3, 0);
    CCollMgr::Add(16, floor);
    ASSERT_EQ(1, CollQuery::SetUserValue(floor, 16));
    const SHitRay down = {{1, 10, 1, 1}, {0, -1, 0, 1}};
    SHitResult r{};
    ASSERT_EQ(1, CCollMgr::NearestRay(16, &down, &r));
    EXPECT_FLOAT_EQ(3.0f, r.point.y) << "world";
    SCollExchange e{};
    ASSERT_EQ(1, floor->Get(0, &e));
    // The manager moves its answer into world space, y = 3, while the collider's stored result
    // stays in mesh space, where the floor is at y = 0.
    EXPECT_FLOAT_EQ(0.0f, e.vector.y) << "the own result stays local";
    int32_t v = 0;
    EXPECT_EQ(1, CollQuery::GetUserValue(floor, &v));
    EXPECT_EQ(16, v);
    EXPECT_EQ(1, CollQuery::GetLastAttribute(floor, &v));
    EXPECT_EQ(0xA7, v);
    EXPECT_EQ(1, CollQuery::GetMeshElementCount(floor, &v));
    // A quad counts as one mesh element but as two triangles.
    EXPECT_EQ(1, v);
    EXPECT_EQ(1, CollQuery::GetMeshTriangleCount(floor, &v));
    EXPECT_EQ(2, v);
    EXPECT_EQ(0, CollQuery::GetCollCode6(floor, &v));
    EXPECT_EQ(0, floor->Set(1, &e));
    QvVector4 support;
    // The support point is the farthest one along the direction. Corner (10, 10) in x and z scores
    // 20 along (1, 0, 1), more than the other three, and the pose lifts it to y = 3.
    const QvVector4 dir = {1, 0, 1, 1}, from = {0, 3, 0, 1};
    ASSERT_EQ(1, floor->Support(&from, &dir, &support));
    EXPECT_FLOAT_EQ(3.0f, support.y);
    EXPECT_FLOAT_EQ(10.0f, support.x);
}

}  // namespace
