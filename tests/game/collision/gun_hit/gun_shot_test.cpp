// A gun shot end to end, headless: a camera, two writer-made meshes at
// different depths and a capsule registered with the hit manager; the pick
// at the pixel of a point of the nearer mesh, delivery and clearing.
#include <gtest/gtest.h>

#include <vector>

#include "framework/app/screen_mode.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/gun_hit/hit_shape_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/screen/hy_screen.h"
#include "tests/support/object_manager_scope.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

// The corners run counterclockwise seen from +z, so the quad faces the camera, which stands at z =
// 30. The depth a mesh ends up at comes from SetPositionXYZ, since both are built here with z = 0.
std::vector<uint8_t> Square(float half, float z) {
    return WriteHitMesh({HitMeshQuad({-half, -half, z, 1}, {half, -half, z, 1},
                                     {half, half, z, 1}, {-half, half, z, 1}, 5)});
}

TEST(GunShotTest, PickDeliverAndClear) {
    // Declared before the camera and the screen so that it is destroyed after them.
    ObjectManagerScope objects;
    ASSERT_TRUE(objects.Ok());
    ScreenModeInit(0, nullptr, 1, 640);
    // The manager is reached through static calls, so colliders left by an earlier test in the
    // process could join these picks and the final count.
    CHitMgr::Destroy();
    HyCamera camera;
    const QvVector eye = {1, 2, 30}, target = {0, 0, 0};
    camera.SetPosition(&eye);
    camera.SetTarget(&target);
    HyScreen screen;
    screen.SetViewport(0, 0, 640, 480);
    screen.SetCenter(320, 240);

    std::vector<uint8_t> nearBytes = Square(3, 0), farBytes = Square(12, 0);
    CHitMeshNearestCollider* nearMesh =
        CHitMeshNearestCollider::Create(nearBytes.data(), uint32_t(nearBytes.size()));
    CHitMeshCollider* farMesh = CHitMeshCollider::Create(farBytes.data(), uint32_t(farBytes.size()));
    ASSERT_NE(nullptr, nearMesh);
    ASSERT_NE(nullptr, farMesh);
    nearMesh->SetPositionXYZ(0, 0, 8);
    farMesh->SetPositionXYZ(0, 0, -10);
    const QvVector4 capsuleAt = {9, 0, 0, 1};
    const QvAngleVector upright = {0, 0, 0};
    CHitCapsuleCollider* capsule = CHitCapsuleCollider::Create(6, 1, &capsuleAt, &upright);
    ASSERT_NE(nullptr, capsule);
    // The far mesh goes in first on purpose: the aimed ray runs on from (1.25, -0.75, 8) to about
    // (1.45, -3, -10), inside the far square too, so the pick has to choose by distance and not by
    // order of registration.
    CHitMgr::Add(farMesh);
    CHitMgr::Add(capsule);
    CHitMgr::Add(nearMesh);

    const QvVector aim = {1.25f, -0.75f, 8};
    float x = 0, y = 0;
    ASSERT_EQ(1, camera.ProjectPoint(&aim, &x, &y, &screen));
    SHitQuery query = {};
    query.flags = SHitQuery::kSkipOwner;
    query.ownerId = 999;
    query.value = 0x3f800000;
    SHitResult result;
    CHitCollider* hit = nullptr;
    ASSERT_EQ(1, CHitMgr::PickScreen(x, y, &screen, &camera, &query, &result, &hit));
    EXPECT_EQ(nearMesh, hit);
    EXPECT_NEAR(aim.x, result.point.x, 0.01f);
    EXPECT_NEAR(aim.y, result.point.y, 0.01f);
    EXPECT_NEAR(aim.z, result.point.z, 0.01f);
    // The flag was not set above, so the pick itself wrote to the query. Broadcast below takes
    // this same query.
    EXPECT_NE(0u, query.flags & SHitQuery::kHasRay);

    // The capsule's pixel hits the capsule; a pixel past everything misses.
    const QvVector onCapsule = {9, 2, 1};
    // This ray meets nothing but the capsule: it passes the near square's plane at x = 7.07 (half
    // side 3) and the far one's at x = 12.03 (half side 12).
    ASSERT_EQ(1, camera.ProjectPoint(&onCapsule, &x, &y, &screen));
    SHitQuery other = {};
    CHitCollider* capsuleHit = nullptr;
    ASSERT_EQ(1, CHitMgr::PickScreen(x, y, &screen, &camera, &other, nullptr, &capsuleHit));
    EXPECT_EQ(capsule, capsuleHit);
    SHitQuery none = {};
    EXPECT_EQ(0, CHitMgr::PickScreen(0, 0, &screen, &camera, &none, nullptr, nullptr));

    // The two picks in between used their own queries and passed no result, so hit, query and
    // result still describe the first shot.
    ASSERT_EQ(1, CHitMgr::Broadcast(hit, &query, &result));
    int32_t count = 0, flag = 0, shooter = 0;
    ASSERT_EQ(1, CollQuery::GetCount(nearMesh, &count));
    EXPECT_EQ(1, count);
    ASSERT_EQ(1, CollQuery::GetHitOwner(nearMesh, 0, &shooter));
    EXPECT_EQ(999, shooter);
    ASSERT_EQ(1, CollQuery::GetCount(farMesh, &count));
    EXPECT_EQ(0, count);
    ASSERT_EQ(1, CollQuery::GetFlag(capsule, &flag));
    EXPECT_EQ(0, flag);
    QvVector4 stored;
    ASSERT_EQ(1, CollQuery::GetHitPoint(nearMesh, 0, &stored));
    EXPECT_NEAR(aim.x, stored.x, 0.01f);

    // Clearing empties the hit lists but keeps the colliders, so nearMesh can still be asked.
    // After RemoveAll the three pointers dangle.
    CHitMgr::ClearHits();
    ASSERT_EQ(1, CollQuery::GetCount(nearMesh, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(1, CHitMgr::RemoveAll());  // deletes all three
    EXPECT_EQ(0u, CHitMgr::Count());
}

}  // namespace
