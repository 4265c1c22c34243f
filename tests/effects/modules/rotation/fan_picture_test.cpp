// The game frame under Xvfb with a ring of eight quad leaves: one batch of
// eight textured quad leaves (kind 8) whose chain turns them about z at 10
// degrees a time unit (MRAD 21), stretches them by a sine from 1 to 2 over
// 20 time units (MSSI 46) and lays them out on a fan about z at 0.6 (MPFS
// 60), so the ring turns and grows; the effect is queued by the draw hook
// into the "Game" pass each frame. Pictures read from GL_BACK before the
// swap, at frames 3 and 21.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/base/maths/lck_maths_types.h"
#include "effects/modules/placement/lck_placement_blocks.h"
#include "effects/modules/rotation/lck_rotation_blocks.h"
#include "tests/effects/modules/module_picture_fixture.h"
#include "tools/formats/effect_block_writer.h"

namespace {

constexpr uint8_t kRingRed = 0xE0, kRingGreen = 0x60, kRingBlue = 0x20;
constexpr int32_t kLeaves = 8;
constexpr float kRadius = 0.6f;
constexpr float kQuadHalf = 0.1f;

EffectDesc RingEffect() {
    EffectLeafDesc leaf = PlayLeaf({});
    leaf.record.blendMode = 0;
    leaf.record.batchMin = float(kLeaves);
    leaf.record.kind8Param1 = kQuadHalf;
    leaf.record.kind8Param2 = kQuadHalf;
    leaf.resourceLists[0] = {0};
    auto& modules = leaf.groups[0].modules;
    modules.push_back(EffectBlockModule(21, LckRateBlock{{0.0f, 0.0f, 10.0f}, 0}));
    // Bound 1 = 2, bound 2 = 1 on every axis; phase -90: 1 at T 0, 2 at T 20.
    modules.push_back(EffectBlockModule(46, LckSineBlock{40.0f, {2.0f, 1.0f, 2.0f, 1.0f, 2.0f, 1.0f}, -90.0f, 0}));
    modules.push_back(EffectBlockModule(60, LckFanBlock{2, 0, 0, kRadius, 1}));
    return PlayEffect({PlayEmitter({leaf})});
}

class FanPicture : public ModulePictureTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        Play(RingEffect(), kRingRed, kRingGreen, kRingBlue);
    }
};

TEST_F(FanPicture, TheRingTurnsAndGrowsByItsWorkedAmounts) {
    // Frame n runs the modules at module time T = n - 1: the ring has turned
    // by T x trunc(10 x 182.04445) = 1820 T units and its radius is
    // 0.6 x (1.5 + 0.5 sin(9 T - 90 degrees)); leaf k sits 8192 k further.
    for (int32_t frame = 1; frame <= 21; ++frame) {
        if (frame != 3 && frame != 21) {
            Frame({});
            continue;
        }
        const float t = float(frame - 1);
        const float grown = 1.5f + 0.5f * std::sin((9.0f * t - 90.0f) * 3.14159265f / 180.0f);
        std::vector<std::pair<float, float>> points;
        for (int32_t k = 0; k < kLeaves; ++k) {
            const float turned = float(1820 * int32_t(t) + 8192 * k) * LCK_ANGLE_TO_RAD;
            points.push_back({kRadius * grown * std::cos(turned), kRadius * grown * std::sin(turned)});
            // Where the leaf would stand unturned and ungrown.
            const float start = float(8192 * k) * LCK_ANGLE_TO_RAD;
            points.push_back({kRadius * std::cos(start), kRadius * std::sin(start)});
        }
        const std::vector<uint32_t> pixels = Frame(points);
        for (int32_t k = 0; k < kLeaves; ++k) {
            EXPECT_TRUE(IsTexture(pixels[2 * k])) << "frame " << frame << " leaf " << k << std::hex << " "
                                                      << pixels[2 * k];
            if (frame == 21) {
                EXPECT_FALSE(IsTexture(pixels[2 * k + 1])) << "unturned place of leaf " << k;
            }
        }
    }
}

}  // namespace
