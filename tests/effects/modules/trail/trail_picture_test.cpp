// The game frame under Xvfb with the trail modules drawn through the draw
// hook into the "Game" pass: a corner quad (611) on the screen fading from
// red to blue over module frames 0 to 10, and two ribbon trails (102) each
// growing from its leaf, one at y 0.5 going right and one at y -0.5 going
// left, coloured by keys from green to blue. Pixels read from GL_BACK
// before the swap at chosen frames.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/translation/lck_translation_blocks.h"
#include "tests/effects/modules/module_picture_fixture.h"
#include "tools/formats/effect_block_writer.h"
#include "tools/formats/trail_block_writer.h"

namespace {

// The quad's corners in screen pixels: (20, 20) to (200, 150), clear of
// the ribbons.
EffectModuleDesc FadingQuad() {
    LckCornerQuadBlock b{};
    b.matrixMode = 2;  // the pixels as they are
    b.blendMode = 3;
    b.rect[2] = b.rect[3] = 1.0f;
    const float x[4] = {20.0f, 20.0f, 200.0f, 200.0f}, y[4] = {20.0f, 150.0f, 20.0f, 150.0f};
    std::array<LckCornerRecord, 4> corners{};
    for (int i = 0; i < 4; ++i) {
        LckCornerRecord& c = corners[i];
        c.start[0] = c.end[0] = x[i];
        c.start[1] = c.end[1] = y[i];
        c.startColour[0] = c.endColour[0] = 255.0f;
        c.startColour[1] = 255.0f;
        c.endColour[3] = 255.0f;
        c.fadeLast = 10;
    }
    return CornerQuadModule(b, corners);
}

// A trail of 8 points and width 0.2 moving 0.1 a frame along x (sign
// `direction`), green at age 0 to blue at 20.
EffectModuleDesc Ribbon(float direction) {
    LckRibbonBlock b{};
    b.ribbon = 1;
    b.points = 8;
    b.width = 0.2f;
    b.blendMode = 3;
    b.spawnDuration = -1.0f;
    b.spawnInterval = 1000.0f;
    b.life = 1000.0f;
    b.perSpawn = 1;
    b.velocity[0] = b.velocity[1] = 0.1f * direction;
    return RibbonTrailModule(b, {{0.0f, 0.0f, 1.0f, 0.0f, 1.0f}, {20.0f, 0.0f, 0.0f, 1.0f, 1.0f}});
}

EffectLeafDesc TrailLeaf(float y, EffectModuleDesc module) {
    EffectLeafDesc leaf = PlayLeaf({});
    leaf.record.kind8Param1 = 0.001f;  // the leaf's own quad: a speck
    leaf.record.kind8Param2 = 0.001f;
    leaf.resourceLists[0] = {0};
    leaf.groups[0].modules.push_back(EffectBlockModule(0, LckMtnoBlock{{0.0f, y, 0.0f}, 0, 0}));
    leaf.groups[0].modules.push_back(std::move(module));
    return leaf;
}

class TrailPicture : public ModulePictureTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EffectDesc effect;
        effect.record.life = -1.0f;
        effect.emitters.push_back(PlayEmitter({TrailLeaf(2.0f, FadingQuad())}));
        effect.emitters.push_back(PlayEmitter({TrailLeaf(0.5f, Ribbon(1.0f))}));
        effect.emitters.push_back(PlayEmitter({TrailLeaf(-0.5f, Ribbon(-1.0f))}));
        Play(effect, 0xFF, 0xFF, 0xFF);
    }
    // One frame with the runtime's camera where the Game pass's stands: the
    // pixels at window points (x right, y down) and at world points.
    std::pair<std::vector<uint32_t>, std::vector<uint32_t>> TrailFrame(
        const std::vector<std::pair<int, int>>& window, const std::vector<std::pair<float, float>>& world) {
        if (LckCamera* camera = LckCurrentCamera()) {
            camera->SetEye(0.0f, 0.0f, 5.0f);
            camera->SetTarget(0.0f, 0.0f, 0.0f);
        }
        Render();
        std::vector<uint32_t> a, b;
        for (const auto& [x, y] : window) a.push_back(GlGraphics::Pixel(x, kH - 1 - y));
        for (const auto& [x, y] : world) {
            int wx = 0, wy = 0;
            WindowPixel(x, y, &wx, &wy);
            b.push_back(GlGraphics::Pixel(wx, wy));
        }
        HyFrameEnd();
        return {a, b};
    }
};

bool TrailNear(uint32_t rgba, uint8_t r, uint8_t g, uint8_t b) {
    const auto near = [](uint32_t v, uint8_t want) { return v + 12 >= want && v <= uint32_t(want) + 12; };
    return near(rgba >> 24, r) && near((rgba >> 16) & 0xFF, g) && near((rgba >> 8) & 0xFF, b);
}

TEST_F(TrailPicture, QuadFadesAndRibbonsGrowAsWorked) {
    struct Expect {
        uint8_t quad[3];
        uint8_t ribbon[3];  // checked from frame 11
    };
    // Frame n runs module time n - 1; the fade's step enters one update
    // late: red at time 0, half way at 6, 0.9 of the way at 10, blue from
    // 11. The ribbons' heads stand at +-0.1 n, their tails 0.7 behind; age
    // n of 20 from green to blue.
    const std::pair<int32_t, Expect> frames[] = {{1, {{0xFF, 0, 0}, {}}},
                                                 {7, {{0x7F, 0, 0x7F}, {}}},
                                                 {11, {{0x19, 0, 0xE5}, {0, 0x72, 0x8C}}},
                                                 {12, {{0, 0, 0xFF}, {0, 0x66, 0x99}}}};
    int32_t frame = 1;
    for (const auto& [at, want] : frames) {
        for (; frame < at; ++frame) TrailFrame({}, {});
        const auto [screen, world] =
            TrailFrame({{60, 50}, {600, 450}}, {{0.65f, 0.5f}, {-0.65f, -0.5f}, {1.3f, 0.5f}, {0.65f, 0.8f}});
        ++frame;
        const uint8_t* q = want.quad;
        EXPECT_TRUE(TrailNear(screen[0], q[0], q[1], q[2])) << "quad, frame " << at << std::hex << " " << screen[0];
        EXPECT_FALSE(TrailNear(screen[1], q[0], q[1], q[2])) << "outside the quad, frame " << at;
        if (at < 11) continue;
        const uint8_t* r = want.ribbon;
        for (int side = 0; side < 2; ++side) {
            EXPECT_TRUE(TrailNear(world[side], r[0], r[1], r[2]))
                << "ribbon " << side << ", frame " << at << std::hex << " " << world[side];
        }
        EXPECT_FALSE(TrailNear(world[2], r[0], r[1], r[2])) << "past the head, frame " << at;
        EXPECT_FALSE(TrailNear(world[3], r[0], r[1], r[2])) << "beside the ribbon, frame " << at;
    }
}

}  // namespace
