// The units in the game frame under Xvfb: the sample data set's boss banks,
// a variant-C boss with its four units placed left, right, above and below
// it, seen from in front by the "Game" pass's camera: the body shows in the
// middle and a unit on every side (read from the back buffer before the
// swap).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "game/bosses/boss/boss.h"
#include "game/bosses/funnel/funnel.h"
#include "game/fighter/csd/csd_table.h"
#include "tests/game/bosses/boss/boss_frame_fixture.h"

namespace {

uint32_t UnitChannel(uint32_t rgba, int shift) { return (rgba >> shift) & 0xFF; }
// The sample units' orange (read with red in the top byte).
bool Orange(uint32_t rgba) {
    const uint32_t r = UnitChannel(rgba, 24), g = UnitChannel(rgba, 16), b = UnitChannel(rgba, 8);
    return r > g + 50 && r > b + 80;
}
bool BodyBlue(uint32_t rgba) { return UnitChannel(rgba, 8) > UnitChannel(rgba, 24) + 40; }

class FunnelPicture : public BossFrameTest {
protected:
    void SetUp() override {
        BossFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CsdLoad();  // the sample set's csd.bin: record 170 is variant C
        ASSERT_NE(CsdGetRecord(170), nullptr);
        m_boss = CBossC::Create(m_root, {0, 10, 1, 1, 1, 170, 0});
        ASSERT_NE(m_boss, nullptr);
        m_boss->OnCreate();
        m_boss->Reset({0, 1, 0, 0, 0});
        m_boss->GetMotionPlayer()->Update();
        m_boss->GetWorldPosition(&m_at);
        LookAt({m_at.x, m_at.y, m_at.z + 120.0f, 1.0f}, m_at);
        // Left, right, above and below the boss, 20 in front of it.
        const float offsets[4][2] = {{-25, 0}, {25, 0}, {0, 22}, {0, -22}};
        for (int32_t slot = 0; slot < 4; ++slot) {
            CFunnel* unit = m_boss->GetUnit(slot);
            ASSERT_NE(unit, nullptr);
            unit->Detach();
            QvMatrix m = kQvMtxIdentity;
            m.m[12] = m_at.x + offsets[slot][0];
            m.m[13] = m_at.y + offsets[slot][1];
            m.m[14] = m_at.z + 20.0f;
            unit->SetWorldMatrix(m);
        }
    }
    // Orange pixels (every 2nd) in the rectangle.
    static int OrangeIn(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) n += Orange(GlGraphics::Pixel(x, y)) ? 1 : 0;
        }
        return n;
    }

    CBoss* m_boss = nullptr;
    QvVector4 m_at{};
};

TEST_F(FunnelPicture, FourUnitsAroundTheBoss) {
    Frames();
    const int cx = kW / 2, cy = kH / 2, gap = 40;
    const int left = OrangeIn(0, cy - gap, cx - gap, cy + gap);
    const int right = OrangeIn(cx + gap, cy - gap, kW, cy + gap);
    const int low = OrangeIn(cx - gap, 0, cx + gap, cy - gap);
    const int high = OrangeIn(cx - gap, cy + gap, cx + gap, kH);
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20);
    EXPECT_GT(low, 20);
    EXPECT_GT(high, 20);
    int body = 0;
    for (int y = cy - gap; y < cy + gap; y += 2) {
        for (int x = cx - gap; x < cx + gap; x += 2) body += BodyBlue(GlGraphics::Pixel(x, y)) ? 1 : 0;
    }
    EXPECT_GT(body, 20) << "the boss's body in the middle";
    EXPECT_EQ(OrangeIn(0, 0, 16, 16), 0) << "the background";
    EndFrame();
}

}  // namespace
