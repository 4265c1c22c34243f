// Particle emitters in the game frame under Xvfb: a writer-made effect with
// a particle emitter burst (type 101) and a billboard emitter (type 103) on
// two command-only quad leaves, textured white, drawn through the draw hook
// into the "Game" pass: each particle shows at the projected point of its
// position in its worked colour; pictures read from GL_BACK before the swap.
#include <gtest/gtest.h>

#include "tests/effects/modules/module_picture_fixture.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tools/formats/particle_block_writer.h"

namespace {

// One standing particle of 0.4 x 0.4 at `centre`, opaque, spawned by the
// first update, never dying.
ParticleBlockDesc StandingParticle(uint32_t type, float x, float y) {
    ParticleBlockDesc d;
    d.type = type;
    LckParticleSettings& s = d.settings;
    s.centre[0] = x;
    s.centre[1] = y;
    s.width[0] = s.width[1] = s.height[0] = s.height[1] = 0.4f;
    s.poolSize = 4;
    s.spawnInterval = 100.0f;
    s.burst = 1;
    s.rotationMode = 1;
    s.deathMode = 3;
    return d;
}

EffectLeafDesc ParticleLeaf(const ParticleBlockDesc& block) {
    EffectLeafDesc leaf = PlayLeaf({});
    leaf.record.flags |= LCK_LEAF_COMMANDS_ONLY;
    leaf.record.blendMode = 0;
    leaf.resourceLists[0] = {0};
    leaf.groups[0].modules = {ParticleModule(block)};
    return leaf;
}

class ParticlePassPicture : public ModulePictureTest {};

TEST_F(ParticlePassPicture, ParticlesShowAtTheirPointsInTheirColours) {
    // 101 at (-1, 0.5), red to blue over 4 frames; 103 at (1, -0.5), green.
    ParticleBlockDesc burst = StandingParticle(101, -1.0f, 0.5f);
    burst.colourKeys = {{0, 1, 0, 0, 1}, {4, 0, 0, 1, 1}};
    ParticleBlockDesc billboards = StandingParticle(103, 1.0f, -0.5f);
    billboards.colourKeys = {{0, 0, 1, 0, 1}};
    Play(PlayEffect({PlayEmitter({ParticleLeaf(burst), ParticleLeaf(billboards)})}), 0xFF, 0xFF, 0xFF);
    if (HasFatalFailure()) return;
    int x101, y101, x103, y103, xAway, yAway;
    WindowPixel(-1.0f, 0.5f, &x101, &y101);
    WindowPixel(1.0f, -0.5f, &x103, &y103);
    WindowPixel(0.0f, 0.0f, &xAway, &yAway);

    // Frames 1 to 3: the 101 particle ages 1, 2, 3 in its draw passes.
    const uint8_t red[3] = {191, 127, 63};
    for (int frame = 0; frame < 3; ++frame) {
        Render();
        const uint32_t clear = GlGraphics::Pixel(xAway, yAway);
        const uint8_t r = uint8_t(clear >> 24), g = uint8_t(clear >> 16), b = uint8_t(clear >> 8);
        EXPECT_TRUE(PictureMatchesColour({x101 - 3, y101 - 3, 6, 6}, red[frame], 0,
                                         uint8_t(255 - red[frame]), 3))
            << "the burst, frame " << frame;
        EXPECT_TRUE(PictureMatchesColour({x103 - 3, y103 - 3, 6, 6}, 0, 255, 0, 3))
            << "the billboard, frame " << frame;
        EXPECT_TRUE(PictureMatchesColour({x101 + 40, y101 - 3, 6, 6}, r, g, b, 2))
            << "beside the burst";
        EXPECT_TRUE(PictureMatchesColour({x103 - 46, y103 - 3, 6, 6}, r, g, b, 2))
            << "beside the billboard";
        HyFrameEnd();
    }
}

}  // namespace
