// The boss's Draw in the game frame under Xvfb: the sample data set's boss
// banks, variant A at hover point 0 seen from in front by the "Game" pass's
// camera; its body shows at the screen centre, and nothing at display 0.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/bosses/boss/boss.h"
#include "tests/game/bosses/boss/boss_frame_fixture.h"

namespace {

uint32_t Channel(uint32_t rgba, int shift) { return (rgba >> shift) & 0xFF; }
// The sample body's blue (read with red in the top byte).
bool Bluish(uint32_t rgba) { return Channel(rgba, 8) > Channel(rgba, 24) + 40; }

class BossPicture : public BossFrameTest {
protected:
    void SetUp() override {
        BossFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Area 1: the stage light set 0 that the view lit.
        m_boss = CBossA::Create(m_root, {0, 10, 1, 1, 1, 168, 0});
        ASSERT_NE(m_boss, nullptr);
        m_boss->OnCreate();
        m_boss->Reset({0, 1, 0, 0, 0});
        m_boss->GetMotionPlayer()->Update();
        QvVector4 at;
        m_boss->GetWorldPosition(&at);
        m_home = at;
        // From in front of its chest (the model faces +z).
        LookAt({at.x, at.y + 5.0f, at.z + 40.0f, 1.0f}, {at.x, at.y + 5.0f, at.z, 1.0f});
    }

    CBoss* m_boss = nullptr;
    QvVector4 m_home{};
};

// The body's pixels on a grid of every 4th pixel: their count and the
// middle of their bounding box.
struct BodyPixels {
    int count = 0;
    int midX = -1, midY = -1;
};
BodyPixels FindBody(int width, int height) {
    BodyPixels b;
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; y += 4) {
        for (int x = 0; x < width; x += 4) {
            if (!Bluish(GlGraphics::Pixel(x, y))) continue;
            ++b.count;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (b.count > 0) {
        b.midX = (x0 + x1) / 2;
        b.midY = (y0 + y1) / 2;
    }
    return b;
}

TEST_F(BossPicture, TheBodyAtHoverPoint0InTheGamePass) {
    EXPECT_FLOAT_EQ(m_home.x, 0.0f);
    EXPECT_FLOAT_EQ(m_home.z, 110.0f);
    Frames();
    const BodyPixels body = FindBody(kW, kH);
    EXPECT_GT(body.count, 100);
    EXPECT_NEAR(body.midX, kW / 2, 12) << "centred on the hover point's x";
    EXPECT_GT(body.midY, kH / 4);
    EXPECT_LT(body.midY, kH * 3 / 4);
    EXPECT_FALSE(Bluish(GlGraphics::Pixel(8, 8))) << "the background";
    EndFrame();

    m_boss->SetDisp(0);
    Frames();
    EXPECT_EQ(FindBody(kW, kH).count, 0) << "display 0 draws nothing";
    EndFrame();
}

}  // namespace
