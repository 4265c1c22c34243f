// The game frame under Xvfb, effects queued by the draw hook into the "Game"
// pass each frame, pictures read from GL_BACK before the swap:
// - capture and show: a red quad leaf (the pattern), a leaf whose module
//   captures the whole screen into a resource-table texture (810004, sort
//   mode 5: last of the opaque pass), and a quad leaf whose module shows
//   that texture in place of its own (810003); the shown quad holds the
//   screen of the frame before, scaled to it (upside down: the copy's first
//   row is the screen's bottom);
// - a lens flare whose light source stands off the centre: one element at
//   the source, one at the screen centre, each added to the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "effects/modules/builtin/lck_builtin_blocks.h"
#include "effects/modules/game/lck_game_blocks.h"
#include "effects/modules/translation/lck_translation_blocks.h"
#include "effects/runtime/table/lck_key_list.h"
#include "engine/buffer/buffer.h"
#include "tests/effects/modules/module_picture_fixture.h"
#include "tools/formats/effect_block_writer.h"
#include "tools/formats/effect_builtin_blocks.h"

namespace {

constexpr uint32_t kCaptureId = 9001;
constexpr float kShownHalf = 0.5f;

// A leaf of texture resource 0 at (x, y, 0) with one more module; quad half
// size `half` (0: no quad of its own), or no renderer when `quad` is false.
EffectEmitterDesc PictureLeaf(float x, float y, float half, EffectModuleDesc module, bool quad = true) {
    EffectLeafDesc leaf = PlayLeaf({});
    leaf.record.blendMode = 0;
    leaf.record.kind8Param1 = half;
    leaf.record.kind8Param2 = half;
    if (!quad) leaf.record.rendererKind = 99;
    leaf.resourceLists[0] = {0};
    leaf.groups[0].modules.push_back(EffectBlockModule(0, LckMtnoBlock{{x, y, 0.0f}, 0, 0}));
    leaf.groups[0].modules.push_back(module);
    return PlayEmitter({leaf});
}

class CapturePicture : public ModulePictureTest {
protected:
    void TearDown() override {
        if (m_capture != nullptr) {
            LckRemoveResource(kCaptureId);
            Buffer::FreeTexture(m_capture);
        }
        ModulePictureTest::TearDown();
    }
    QvTexList* m_capture = nullptr;
};

TEST_F(CapturePicture, TheCapturedScreenIsShownOnAQuadLeaf) {
    m_capture = Buffer::CreateTexture(kW, kH);
    ASSERT_NE(m_capture, nullptr);
    ASSERT_EQ(LckAddResource(m_capture, kCaptureId, 1), 1);
    EffectDesc effect = PlayEffect({});
    effect.emitters.push_back(PictureLeaf(-1.0f, 0.0f, kShownHalf, EffectBlockModule(0, LckMtnoBlock{{}, 0, 0})));
    effect.emitters.push_back(
        PictureLeaf(0.0f, 0.0f, 0.0f, EffectBlockModule(810004, LckCaptureBlock{kCaptureId, 0, 0.0f, 5, 0.0f}), false));
    effect.emitters.push_back(
        PictureLeaf(1.0f, 0.0f, kShownHalf, EffectBlockModule(810003, LckTextureSwapBlock{0, 0, 0, kCaptureId})));
    Play(effect, 0xE0, 0x30, 0x30);
    // Where a screen pixel of the frame before shows on the quad at (1, 0).
    const auto shown = [&](float worldX, float worldY) {
        int wx = 0, wy = 0;
        WindowPixel(worldX, worldY, &wx, &wy);
        return std::pair<float, float>{1.0f - kShownHalf + 2 * kShownHalf * float(wx) / kW,
                                       kShownHalf - 2 * kShownHalf * float(wy) / kH};
    };
    Frame({});
    Frame({});
    const std::vector<uint32_t> p = Frame({{-1.0f, 0.0f}, shown(-1.0f, 0.0f), shown(0.0f, 0.0f)});
    EXPECT_TRUE(IsTexture(p[0])) << std::hex << p[0];
    EXPECT_TRUE(IsTexture(p[1])) << "the pattern on the quad " << std::hex << p[1];
    EXPECT_FALSE(IsTexture(p[2])) << "the background on the quad " << std::hex << p[2];
}

TEST_F(CapturePicture, ALensFlareFromAnOffCentreSource) {
    // Size factor 8 on the 4 x 4 texture: 32 x 32 pixel quads of full alpha.
    const LckFlareElementRecord atSource = {0, 0.0f, 0.0f, -1.0f, {0.0f, 1.0f}, {8.0f, 8.0f}, 9.0f, 1.0f, 8.0f,
                                            1.0f, 7.0f, 1.0f, {1, 1}, {1, 1}, {1, 1}};
    LckFlareElementRecord atCentre = atSource;
    atCentre.start = 1.0f;
    const LckLensFlareBlock block = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1000.0f, 1.0f, 0.0f, 0, {}};
    EffectDesc effect = PlayEffect({});
    effect.emitters.push_back(PictureLeaf(-1.2f, 0.6f, 0.0f, EffectLensFlareModule(block, {atSource, atCentre})));
    Play(effect, 0x30, 0xD0, 0x40);
    Frame({});
    Render();
    const uint32_t centre = GlGraphics::Pixel(kW / 2, kH / 2);
    HyFrameEnd();
    const std::vector<uint32_t> p = Frame({{-1.2f, 0.6f}, {1.2f, -0.6f}});
    // Blend mode 4 adds the texture to the background (seen opposite).
    const auto added = [&](uint32_t rgba) {
        for (int shift = 8; shift <= 24; shift += 8) {
            const int want = int(p[1] >> shift & 0xFF) + int(m_colour[(24 - shift) / 8]);
            if (std::abs(int(rgba >> shift & 0xFF) - std::min(want, 255)) > 8) return false;
        }
        return true;
    };
    EXPECT_TRUE(added(p[0])) << "at the source " << std::hex << p[0] << " over " << p[1];
    EXPECT_TRUE(added(centre)) << "at the centre " << std::hex << centre << " over " << p[1];
    EXPECT_FALSE(IsTexture(p[1]) || added(p[1])) << "opposite the source " << std::hex << p[1];
}

}  // namespace
