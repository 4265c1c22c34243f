// The game frame under Xvfb with quad leaves coloured by colour modules: a
// white textured quad leaf whose colour A swings by a sine (201) from red at
// module time 0 to blue at 20, and two quad leaves coloured by the camera's
// distance (206: red up to 6, blue from 9), one at distance 5 and one at 10;
// the effect is queued by the draw hook into the "Game" pass each frame.
#include <gtest/gtest.h>

#include <vector>

#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/colour/lck_colour_blocks.h"
#include "effects/modules/translation/lck_translation_blocks.h"
#include "tests/effects/modules/module_picture_fixture.h"
#include "tools/formats/effect_block_writer.h"
#include "tools/formats/effect_driver_blocks.h"

namespace {

constexpr float kHalf = 0.2f;  // quad half size

// One endless quad leaf of texture resource 0 placed at (x, 0, z).
EffectEmitterDesc ColouredQuad(float x, float z, EffectModuleDesc colour) {
    EffectLeafDesc leaf = PlayLeaf({});
    leaf.record.kind8Param1 = kHalf;
    leaf.record.kind8Param2 = kHalf;
    leaf.resourceLists[0] = {0};
    leaf.groups[0].modules.push_back(EffectBlockModule(0, LckMtnoBlock{{x, 0.0f, z}, 0, 0}));
    leaf.groups[0].modules.push_back(colour);
    return PlayEmitter({leaf});
}

class ColourPicture : public ModulePictureTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EffectDesc effect;
        effect.record.life = -1.0f;
        // Crest red, trough blue; phase 90: the crest at T 0, the trough at 20.
        const LckColourSineBlock sine{40.0f, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, 90.0f, 0, {0, 3}};
        effect.emitters.push_back(ColouredQuad(-1.0f, 0.0f, EffectBlockModule(201, sine)));
        const std::vector<std::vector<LckColourTableKey>> table = {{{6.0f, {1, 0, 0, 1}}, {9.0f, {0, 0, 1, 1}}}};
        const LckColourDistanceBlock distance{{0, 3}, {}};
        effect.emitters.push_back(ColouredQuad(0.6f, 0.0f, EffectListsModule(206, distance, table, 8)));
        effect.emitters.push_back(ColouredQuad(2.4f, -5.0f, EffectListsModule(206, distance, table, 8)));
        Play(effect, 0xFF, 0xFF, 0xFF);
    }
    // The runtime's camera put where the Game pass's camera stands before
    // each frame's update.
    std::vector<uint32_t> ColourFrame(const std::vector<std::pair<float, float>>& points) {
        LckCamera* camera = LckCurrentCamera();
        EXPECT_NE(camera, nullptr);
        if (camera != nullptr) {
            camera->SetEye(0.0f, 0.0f, 5.0f);
            camera->SetTarget(0.0f, 0.0f, 0.0f);
        }
        return Frame(points);
    }
};

bool Near(uint32_t rgba, uint8_t r, uint8_t g, uint8_t b) {
    const auto near = [](uint32_t v, uint8_t want) { return v + 12 >= want && v <= uint32_t(want) + 12; };
    return near(rgba >> 24, r) && near((rgba >> 16) & 0xFF, g) && near((rgba >> 8) & 0xFF, b);
}

TEST_F(ColourPicture, SineAndDistanceColoursAtChosenFrames) {
    for (int32_t frame = 1; frame <= 21; ++frame) {
        if (frame != 1 && frame != 11 && frame != 21) {
            ColourFrame({});
            continue;
        }
        // The far quad at z -5 projects at x 1.2 on the z 0 plane.
        const std::vector<uint32_t> p = ColourFrame({{-1.0f, 0.0f}, {0.6f, 0.0f}, {1.2f, 0.0f}});
        const uint8_t red = frame == 1 ? 0xFF : frame == 11 ? 0x80 : 0;
        EXPECT_TRUE(Near(p[0], red, 0, 0xFF - red)) << "sine, frame " << frame << std::hex << " " << p[0];
        EXPECT_TRUE(Near(p[1], 0xFF, 0, 0)) << "distance 5, frame " << frame << std::hex << " " << p[1];
        EXPECT_TRUE(Near(p[2], 0, 0, 0xFF)) << "distance 10, frame " << frame << std::hex << " " << p[2];
    }
}

}  // namespace
