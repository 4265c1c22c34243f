// Zone volumes and the zone list; ray targets and their lists; the unit's
// world-to-screen projection.
#include <gtest/gtest.h>

#include <vector>

#include "framework/app/screen_mode.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/collision/zone/zone_collider.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tests/support/object_manager_scope.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the codes in list order, duplicates included, so that a whole answer can be compared with
// one expected vector.
std::vector<int32_t> Codes(const CCollList<int32_t>& list) {
    std::vector<int32_t> out;
    for (uint32_t i = 0; i < list.Count(); ++i) out.push_back(list[i]);
    return out;
}

// The zones overlap on purpose: b spans x from 5 to 25 and reaches into both boxes of a. The byte
// blocks are declared before the zones because members are initialised in that order and Create
// needs the finished blocks.
struct ZoneFixture : ::testing::Test {
    // Zone a: two boxes, codes 5 and 0x1FF; zone b: one box, code 9.
    Bytes a = WriteHitMesh({HitMeshBox({0, 0, 0, 1}, {10, 10, 10, 1}, 5),
                            HitMeshBox({20, 0, 0, 1}, {30, 10, 10, 1}, 0x1FF)});
    Bytes b = WriteHitMesh({HitMeshBox({5, 5, 5, 1}, {25, 10, 10, 1}, 9)});
    CZoneCollider* zoneA = CZoneCollider::Create(a.data(), uint32_t(a.size()));
    CZoneCollider* zoneB = CZoneCollider::Create(b.data(), uint32_t(b.size()));

    void TearDown() override {
        // Remove gives back the list's reference and answers 0 for a zone that is not listed, so a
        // test need not undo its own Add. OnUnregister then gives back the reference Create left
        // with the fixture.
        CZoneMgr::Remove(zoneA);
        CZoneMgr::Remove(zoneB);
        zoneA->OnUnregister();
        zoneB->OnUnregister();
    }
};

TEST_F(ZoneFixture, PointsCollectTheCodesOfTheirZonesInListOrder) {
    ASSERT_NE(nullptr, zoneA);
    ASSERT_NE(nullptr, zoneB);
    // The order of these two calls sets the order of the collected codes: a's come before b's.
    ASSERT_EQ(1, CZoneMgr::Add(zoneA));
    ASSERT_EQ(1, CZoneMgr::Add(zoneB));
    struct Case {
        const char* what;
        QvVector4 point;
        int answer;
        std::vector<int32_t> codes;
    } cases[] = {
        {"on b's boundary plane, inside a", {5, 5, 5, 1}, 1, {5, 9}},
        {"on a's boundary plane only", {0, 2, 2, 1}, 1, {5}},
        {"a's second element: the low byte", {22, 7, 7, 1}, 1, {0xFF, 9}},
        {"in no zone", {40, 40, 40, 1}, 0, {}},
        {"just outside a", {-0.01f, 2, 2, 1}, 0, {}},
    };
    // Boundary planes count as inside: x = 0 is in zone a and x = -0.01 is not. The point (22, 7,
    // 7) lies in a's second box and in b, so it collects 0x1FF cut to 0xFF, then 9.
    for (const Case& c : cases) {
        CCollList<int32_t> codes(8, 8);
        EXPECT_EQ(c.answer, CZoneMgr::TestAll(&c.point, &codes)) << c.what;
        EXPECT_EQ(c.codes, Codes(codes)) << c.what;
        // Passing no list must not change the answer, since a caller may want just the yes or no.
        EXPECT_EQ(c.answer, CZoneMgr::TestAll(&c.point, nullptr)) << c.what << " (no list)";
    }
}

TEST_F(ZoneFixture, ReferencesAndListEntries) {
    ASSERT_NE(nullptr, zoneA);
    // The list is shared by the whole program, so the counts are compared with this starting value
    // and not with 0.
    const int before = CZoneMgr::Count();
    EXPECT_EQ(1, CZoneMgr::Add(zoneA));
    EXPECT_EQ(0, CZoneMgr::Add(zoneA)) << "the owner id is listed";
    // One reference from Create and one from the first Add; the refused second Add took none.
    EXPECT_EQ(2, zoneA->GetRefCount());
    EXPECT_EQ(before + 1, CZoneMgr::Count());
    EXPECT_EQ(0, CZoneMgr::Remove(zoneB));
    EXPECT_EQ(1, CZoneMgr::Remove(zoneA));
    EXPECT_EQ(1, zoneA->GetRefCount()) << "the creator's reference is left";
    EXPECT_EQ(before, CZoneMgr::Count());

    // Uses the block that zoneB was already created over, so two zones now share it.
    CZoneCollider* own = CZoneCollider::Create(b.data(), uint32_t(b.size()));
    ASSERT_NE(nullptr, own) << "a block already relocated is taken as it is";
    ASSERT_EQ(1, CZoneMgr::Add(own));
    // The return value is the number of references left. After this the list holds the last one,
    // and RemoveAll below gives it up, so the pointer must not be used again.
    EXPECT_EQ(1, own->OnUnregister()) << "the list still holds it";
    CZoneMgr::RemoveAll();
    EXPECT_EQ(0, CZoneMgr::Count());
}

TEST_F(ZoneFixture, PoseMovesTheZone) {
    ASSERT_NE(nullptr, zoneB);
    const QvVector4 shift = {100, 0, 0, 1};
    // Kind 2 is not a pose the zone accepts; the call answers false, and the position is set in
    // the next step.
    EXPECT_FALSE(zoneB->SetPose(2, &shift));
    EXPECT_TRUE(CZoneCollider::SetPosition(zoneB, &shift));
    // Zone b spans x from 5 to 25, so the shift puts it at 105 to 125: x = 110 is inside and the
    // old x = 10 no longer is.
    const QvVector4 moved = {110, 7, 7, 1}, old = {10, 7, 7, 1};
    EXPECT_EQ(1, zoneB->Contains(&moved, nullptr));
    EXPECT_EQ(0, zoneB->Contains(&old, nullptr));
    const QvAngleVector quarter = {0, 0x4000, 0};  // a quarter turn about Y
    EXPECT_TRUE(CZoneCollider::SetAngles(zoneB, &quarter));
    // Taking off the shift leaves (7, 7, -10). The quarter turn carries local +z to +x and local
    // +x to -z, so the local point is (10, 7, 7), inside the box.
    const QvVector4 turned = {107, 7, -10, 1};
    EXPECT_EQ(1, zoneB->Contains(&turned, nullptr));
}

// Creates a zone from an item in a data bank with a starting pose, and checks that an item without
// a mesh gives no zone.
TEST_F(BankTest, ZonesFromBankItems) {
    const Bytes box = WriteHitMesh({HitMeshBox({0, 0, 0, 1}, {1, 1, 1, 1}, 3)});
    BankWriter w;
    w.AddRaw(0, "HCCL", box);
    w.AddEmpty(0);
    Put(330, w);
    DataBank_AddRef(330);
    ASSERT_GT(LoadFrames(330), 0);
    const QvVector4 at = {10, 0, 0, 1};
    const QvQuaternion none = {0, 0, 0, 1};
    CZoneCollider* zone = CZoneCollider::CreateFromBank(330, 0, &at, &none);
    ASSERT_NE(nullptr, zone);
    // The unit box is placed at x = 10 and so spans 10 to 11.
    const QvVector4 inside = {10.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(1, zone->Contains(&inside, nullptr));
    // Item 1 exists but is empty, and item 5 is past the two items written; both give null, not a
    // zone without elements.
    EXPECT_EQ(nullptr, CZoneCollider::CreateFromBank(330, 1));
    EXPECT_EQ(nullptr, CZoneCollider::CreateFromBank(330, 5));
    zone->OnUnregister();
}

// Both targets are made over one block and differ by pose alone. The type argument is a plain
// number and not a mask: 3 does not mean lists 1 and 2 together.
TEST(RayTargetTest, ListsByType) {
    Bytes wall = WriteHitMesh(
        {HitMeshQuad({-1, -1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}, {-1, 1, 0, 1}, 1)});
    CRayTargetCollider* a = CRayTargetCollider::Create(wall.data(), uint32_t(wall.size()));
    CRayTargetCollider* b = CRayTargetCollider::Create(wall.data(), uint32_t(wall.size()));
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    // Lifts b by 50, so its wall spans y from 49 to 51, far from the ray at y = 0.3.
    const QvVector4 away = {0, 50, 0, 1};
    EXPECT_EQ(SShapeTransform::kBuild, b->SetPosition(&away));
    CRayTargetMgr::RemoveAll();
    // Answers 1 though nothing is stored, so a caller cannot tell from the result that the type
    // was wrong; the count shows it.
    EXPECT_EQ(1, CRayTargetMgr::Add(3, a));
    EXPECT_EQ(0, CRayTargetMgr::Count()) << "type 3 selects no list";
    EXPECT_EQ(1, CRayTargetMgr::Add(1, b));
    EXPECT_EQ(1, CRayTargetMgr::Add(1, a));
    EXPECT_EQ(1, CRayTargetMgr::Add(2, b));
    EXPECT_EQ(3, CRayTargetMgr::Count());
    // Runs from z = 5 toward -z and crosses the wall's plane at (0.2, 0.3), inside its square of
    // half-size 1.
    const SHitRay ray = {{0.2f, 0.3f, 5, 1}, {0, 0, -1, 1}};
    EXPECT_EQ(1, CRayTargetMgr::TestAny(1, &ray));
    EXPECT_EQ(0, CRayTargetMgr::TestAny(2, &ray)) << "b stands away from the ray";
    EXPECT_EQ(0, CRayTargetMgr::TestAny(3, &ray));
    EXPECT_EQ(1, CRayTargetMgr::Remove(1, a));
    EXPECT_EQ(0, CRayTargetMgr::Remove(1, a));
    EXPECT_EQ(0, CRayTargetMgr::Remove(5, b));
    // List 1 still holds b here, so this miss comes from b's position and not from an empty list.
    EXPECT_EQ(0, CRayTargetMgr::TestAny(1, &ray));
    EXPECT_EQ(1, a->GetRefCount()) << "lists take no references";
    EXPECT_EQ(1, CRayTargetMgr::Destroy());
    EXPECT_EQ(0, CRayTargetMgr::Count());
    // The lists never owned the targets, so the references from Create are given back here, after
    // Destroy has emptied the lists.
    a->OnUnregister();
    b->OnUnregister();
}

TEST(RayTargetTest, WorldToScreenCentreAndEdges) {
    ObjectManagerScope objects;
    ASSERT_TRUE(objects.Ok());
    ScreenModeInit(0, nullptr, 1, 640);
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    HyCamera camera;
    // Eye and target share x = 0 and y = 2, so the camera looks level along -z and points on that
    // line fall on the screen centre.
    const QvVector eye = {0, 2, 30}, target = {0, 2, 0};
    camera.SetPosition(&eye);
    camera.SetTarget(&target);
    float x = -1, y = -1;
    const QvVector4 ahead = {0, 2, -10, 1};
    EXPECT_EQ(1, CRayTargetMgr::WorldToScreen(&x, &y, &ahead, nullptr, &camera));
    EXPECT_NEAR(float(w / 2), x, 1e-3f);
    EXPECT_NEAR(float(h / 2), y, 1e-3f);
    const QvVector4 up = {0, 3, 0, 1}, far = {500, 2, 0, 1};
    EXPECT_EQ(1, CRayTargetMgr::WorldToScreen(&x, &y, &up, nullptr, &camera));
    EXPECT_LT(y, float(h / 2)) << "up is toward the top";
    // The answer 0 means off the screen, yet x is still written and lies past the right edge, so a
    // caller can tell on which side the point went out.
    EXPECT_EQ(0, CRayTargetMgr::WorldToScreen(&x, &y, &far, nullptr, &camera));
    EXPECT_GT(x, float(w));
    QvVector4 point, direction;
    // The way back: the centre pixel must give the viewing direction, -z.
    EXPECT_EQ(1, CRayTargetMgr::ScreenRay(&point, &direction, float(w / 2), float(h / 2), nullptr,
                                          &camera));
    EXPECT_NEAR(-1.0f, direction.z, 1e-4f);
}

}  // namespace
