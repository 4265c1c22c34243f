// The sample fighter's gun-hit shapes on its skeleton at rest: a shot meets
// him from the head down to the feet, the lower legs included, and passes
// beside and under them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/model_shape/model_hit_shapes.h"
#include "game/fighter/types/zp_skeleton.h"
#include "tests/support/bare_chara.h"
#include "tests/support/object_manager_scope.h"
#include "tests/support/posed_object.h"
#include "tools/formats/sample_character.h"

namespace {

// Each node's rest matrix: its parents' offsets summed.
std::vector<QvMatrix> RestPose() {
    std::vector<QvMatrix> nodes(ZpSkeleton::kNodeCount);
    for (int32_t n = 0; n < ZpSkeleton::kNodeCount; ++n) {
        qvMtxIdentity(&nodes[size_t(n)]);
        const int32_t parent = ZpSkeleton::kParents[n];
        for (int axis = 0; axis < 3; ++axis) {
            const float base = parent >= 0 ? nodes[size_t(parent)].m[12 + axis] : 0.0f;
            nodes[size_t(n)].m[12 + axis] = base + ZpSkeleton::kOffsets[n][axis];
        }
    }
    return nodes;
}

TEST(SampleFighterShapes, AShotAtTheFightersShinOrAnkleHitsHisLeg) {
    CHitMgr::Destroy();
    CBodyMgr::RemoveAll();
    {
        ObjectManagerScope objects;
        ASSERT_TRUE(objects.Ok());
        BareChara owner;
        const std::vector<QvMatrix> rest = RestPose();
        PosedObject posed(rest.data(), int32_t(rest.size()));
        const std::vector<uint8_t> gunPart = SampleCharaHitShapes(0);
        const void* data[3] = {gunPart.data(), nullptr, nullptr};
        const uint32_t size[3] = {uint32_t(gunPart.size()), 0, 0};
        CModelHitShapes shapes(owner.get(), data, size);
        QvMatrix world;
        qvMtxIdentity(&world);
        shapes.UpdateMatrices(&world, posed.Get());

        // Shots from in front (+z) level at the height; x 1 is the left leg's line.
        struct Case {
            const char* what;
            float x, y;
            int32_t part;  // body part hit, -1 for a miss
        } cases[] = {
            {"chest", 0, 13.0f, 0},          {"left knee", 1.0f, 4.5f, 10},
            {"left shin", 1.0f, 2.7f, 10},   {"left ankle", 1.0f, 1.0f, 10},
            {"right shin", -1.0f, 2.7f, 12}, {"right ankle", -1.0f, 1.2f, 12},
            {"beside his shin", 2.5f, 2.7f, -1}, {"under his feet", 1.0f, -1.5f, -1},
        };
        for (const Case& c : cases) {
            const SHitRay ray = {{c.x, c.y, 30.0f, 1}, {0, 0, -1.0f, 1}};
            int32_t node = -1;
            SHitResult result{};
            const int hit = shapes.RayTestPart(0, &ray, &node, &result);
            EXPECT_EQ(c.part >= 0 ? 1 : 0, hit) << c.what;
            if (hit != 0 && c.part >= 0) {
                ASSERT_GE(node, 0) << c.what;
                ASSERT_LT(node, ZpSkeleton::kNodeCount) << c.what;
                EXPECT_EQ(c.part, ZpSkeleton::kNodeParts[node]) << c.what;
            }
        }
    }
    CHitMgr::Destroy();
    CBodyMgr::RemoveAll();
}

}  // namespace
