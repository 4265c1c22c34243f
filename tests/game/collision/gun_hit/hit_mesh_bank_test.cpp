// Mesh colliders from data-bank items: the raw item's payload with its size,
// shared and relocated once; missing items, empty slots and refused blocks
// give no collider.
#include <gtest/gtest.h>

#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

constexpr int32_t kBank = 320;

TEST_F(BankTest, MeshCollidersFromBankItems) {
    const std::vector<uint8_t> square = WriteHitMesh(
        {HitMeshQuad({-1, -1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}, {-1, 1, 0, 1}, 9)});
    std::vector<uint8_t> bad = square;
    bad[6] = 0xff;  // element count past the block
    BankWriter w;
    w.AddRaw(0, "HCCL", square);
    w.AddEmpty(0);
    w.AddRaw(0, "HCCL", bad);
    Put(kBank, w);
    DataBank_AddRef(kBank);
    ASSERT_GT(LoadFrames(kBank), 0);
    ASSERT_TRUE(DataBank_IsReady(kBank));

    CHitMeshCollider* a = CHitMeshCollider::CreateFromBank(kBank, 0);
    CHitMeshNearestCollider* b = CHitMeshNearestCollider::CreateFromBank(kBank, 0);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    int32_t triangles = 0;
    ASSERT_EQ(1, CollQuery::GetTriangleCount(b, &triangles));
    EXPECT_EQ(2, triangles);
    const SHitRay ray = {{0.5f, 0.2f, 5, 1}, {0, 0, -1, 1}};
    SHitQuery query = {};
    SHitResult result;
    ASSERT_EQ(1, a->RayTest(&ray, &query, &result));
    EXPECT_EQ(9, result.attribute);
    ASSERT_EQ(1, b->RayTest(&ray, &query, &result));

    EXPECT_EQ(nullptr, CHitMeshCollider::CreateFromBank(kBank, 1));   // empty slot
    EXPECT_EQ(nullptr, CHitMeshCollider::CreateFromBank(kBank, 2));   // refused block
    EXPECT_EQ(nullptr, CHitMeshNearestCollider::CreateFromBank(kBank, 9));  // no item
    EXPECT_EQ(nullptr, CHitMeshCollider::CreateFromBank(7, 0));       // bank not loaded
    a->OnUnregister();
    b->OnUnregister();
}

}  // namespace
