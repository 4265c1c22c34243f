// A conveyor belt section of the generated factory stage (the versus stage,
// stage 6) under Xvfb, seen from above before and after 60 frames of the
// running conveyor at step 1.0: its texture offset has grown by 60 frames'
// scroll, and its stripes (a writer-made texture, four light and dark pairs
// along the section) have moved along it by exactly that offset.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "game/collision/ray_target/ray_target.h"
#include "game/gimmick/factory_ring/gim_factory_belt.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_factory_bank.h"

namespace {

constexpr int32_t kBeltStage = 6;
constexpr int kBeltScrollFrames = 60;
constexpr float kBeltLength = 200.0f, kBeltTop = 5.0f;  // the sample section along z

class BeltPictureTest : public GameFrameTest {
protected:
    static std::vector<int> Stripes(const CGimFactoryBelt* belt, const std::vector<float>& zs);
};

// The light (1) or dark (0) stripe under each local z of the section's top
// middle line, read back from the frame before its end; -1 off screen.
std::vector<int> BeltPictureTest::Stripes(const CGimFactoryBelt* belt, const std::vector<float>& zs) {
    AppFrame();
    std::vector<int> out;
    for (float z : zs) {
        QvVector4 at;
        const QvVector4 local{0.0f, kBeltTop, z, 1.0f};
        qvMtxTransformPoint(&at, belt->GetMatrix(), &local);
        float sx = 0.0f, sy = 0.0f;
        if (CRayTargetMgr::WorldToScreen(&sx, &sy, &at, nullptr, GetPlayerCamera0()) == 0) {
            out.push_back(-1);
            continue;
        }
        uint8_t rgba[4] = {};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(int(sx), kH - 1 - int(sy), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        out.push_back(rgba[0] > 128 ? 1 : 0);
    }
    HyFrameEnd();
    return out;
}

TEST_F(BeltPictureTest, TheStripesMoveByTheComputedOffsetOver60Frames) {
    GimmickStage stage;
    ASSERT_TRUE(stage.StartVersusOn(kBeltStage));
    stage.Frames(3);
    GimMgrEnableDraw();
    CGimFactoryBelt* belt = nullptr;
    for (CGimFactoryBelt* b : GimRegistered<CGimFactoryBelt>())
        if (b->GetIndex() == 0) belt = b;
    ASSERT_NE(belt, nullptr);
    ASSERT_EQ(belt->GetAreaNo(), 1);
    ASSERT_NE(belt->GetDrawObject(), nullptr);
    const QvVector4 mid{belt->GetMatrix()->m[12], kBeltTop, belt->GetMatrix()->m[14], 1.0f};
    ASSERT_TRUE(stage.LookAt({mid.x, mid.y + 260.0f, mid.z + 1.0f, 1.0f}, mid));
    stage.Frame();
    std::vector<float> zs;
    for (float z = -kBeltLength / 2.0f + 1.0f; z < kBeltLength / 2.0f; z += 1.0f) zs.push_back(z);
    float u0 = 0.0f, v0 = 0.0f;
    belt->GetDrawObject()->GetTexOffset0(&u0, &v0);
    const std::vector<int> before = Stripes(belt, zs);

    ASSERT_TRUE(stage.StartLine());
    stage.Frames(kBeltScrollFrames - 1);
    const std::vector<int> after = Stripes(belt, zs);
    float u1 = 0.0f, v1 = 0.0f;
    belt->GetDrawObject()->GetTexOffset0(&u1, &v1);
    const float dv = v1 - v0;
    EXPECT_NEAR(dv, kBeltScrollFrames * CGimFactoryBelt::ScrollFor(TBGCtrl::GetScrollSpeed()), 1e-4f);
    EXPECT_EQ(u1, u0);

    // The texture is sampled at v + offset: the stripe now at z is the one
    // that stood dv along the texture further on.
    const float period = kBeltLength / SAMPLE_FACTORY_BELT_REPEATS;
    const float dz = dv * period;
    int compared = 0, changed = 0;
    for (size_t i = 0; i < zs.size(); ++i) {
        const float from = zs[i] + dz;
        // Away from the stripes' edges and the section's ends.
        const float phase = std::fmod(std::fmod((from + kBeltLength / 2.0f) / period, 0.5f) + 0.5f, 0.5f) * period;
        if (phase < 3.0f || phase > period / 2.0f - 3.0f) continue;
        const long j = std::lround(from - zs[0]);
        if (j < 0 || j >= long(zs.size()) || after[i] < 0 || before[size_t(j)] < 0) continue;
        ++compared;
        changed += after[i] != before[i];
        EXPECT_EQ(after[i], before[size_t(j)]) << "z " << zs[i];
    }
    EXPECT_GT(compared, 40);
    EXPECT_GT(changed, 10) << "the stripes moved";
}

}  // namespace
