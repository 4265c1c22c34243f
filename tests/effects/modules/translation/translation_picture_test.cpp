// The game frame under Xvfb with five quad leaves moved by translation
// modules: each of five emitters of a writer-made effect spawns one textured
// quad leaf (kind 8) whose sine swing (type 6, up and down) and goal walk
// (type 8, out along x to its own goal in 4 time units, then held) place
// it; the effect is queued by the draw hook into the "Game" pass each
// frame. Pictures read from GL_BACK before the swap, at frames 3 and 21.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/modules/translation/lck_keyed_translation_blocks.h"
#include "effects/modules/translation/lck_translation_blocks.h"
#include "tests/effects/modules/module_picture_fixture.h"
#include "tools/formats/effect_block_writer.h"

namespace {

constexpr uint8_t kRed = 0x30, kGreen = 0xA0, kBlue = 0xE0;
constexpr float kGoals[5] = {-1.6f, -0.8f, 0.0f, 0.8f, 1.6f};
constexpr float kTranslatedHalf = 0.15f;  // quad half size
constexpr float kSwing = 0.5f;  // sine amplitude on y, period 80

// A quad leaf spawned once at bind, endless, texture resource 0, swinging
// and walking to its goal.
EffectEmitterDesc MovedQuadEmitter(float goal) {
    EffectLeafDesc leaf = PlayLeaf({});
    leaf.record.kind8Param1 = kTranslatedHalf;
    leaf.record.kind8Param2 = kTranslatedHalf;
    leaf.resourceLists[0] = {0};
    std::vector<EffectModuleDesc>& modules = leaf.groups[0].modules;
    modules.push_back(EffectBlockModule(6, LckMtsiBlock{80.0f, 0, 0, -kSwing, kSwing, 0, 0, 0.0f, 0, 1, 0}));
    const LckMtgoKey key = {{goal, 0.0f, 0.0f}, 0, 4.0f, 1.0f, 0, 0, 0, 0, 0};
    modules.push_back(EffectKeyedModule(8, LckMtgoBlock{{0}, 0}, std::vector<LckMtgoKey>{key}));
    return PlayEmitter({leaf});
}

class TranslationPicture : public ModulePictureTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EffectDesc effect;
        effect.record.life = -1.0f;
        for (float goal : kGoals) effect.emitters.push_back(MovedQuadEmitter(goal));
        Play(effect, kRed, kGreen, kBlue);
    }
};

TEST_F(TranslationPicture, FiveLeavesSwingAndWalkToTheirGoals) {
    // Frame n runs the modules at module time n - 1: the walk is at
    // (n - 1) / 4 of its way (held from n = 5), the swing at 4.5 (n - 1)
    // degrees.
    for (int32_t frame = 1; frame <= 21; ++frame) {
        if (frame != 3 && frame != 21) {
            Frame({});
            continue;
        }
        const float t = float(frame - 1);
        const float way = t >= 4.0f ? 1.0f : t / 4.0f;
        const float y = kSwing * std::sin(t * 4.5f * 3.14159265f / 180.0f);
        std::vector<std::pair<float, float>> points;
        for (float goal : kGoals) {
            points.push_back({goal * way, y});            // the quad
            points.push_back({goal * way, y - 3 * kTranslatedHalf});  // below it
        }
        if (frame == 3) points.push_back({kGoals[0], y});  // the outer goal: not there yet
        const std::vector<uint32_t> pixels = Frame(points);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_TRUE(IsTexture(pixels[2 * i])) << "frame " << frame << " leaf " << i << std::hex << " " << pixels[2 * i];
            EXPECT_FALSE(IsTexture(pixels[2 * i + 1])) << "frame " << frame << " below leaf " << i;
        }
        if (frame == 3) {
            EXPECT_FALSE(IsTexture(pixels[10])) << "the first goal before the walk ends";
        }
    }
}

}  // namespace
