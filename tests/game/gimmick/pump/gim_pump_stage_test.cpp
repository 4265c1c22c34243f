// The desert pump beside player 0's fighter on the generated test stage,
// run through the game's frame: player 0's shots show its two damage
// models and explode it, and the blast takes life from the fighter.
#include <gtest/gtest.h>

#include <vector>

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/pump/gim_pump.h"
#include "tests/game/gimmick/cover_stage_fixture.h"
#include "tools/formats/sample_cover_layout.h"

namespace {

class PumpStageTest : public CoverStageTest {
protected:
    // A pump of the rival's area beside the fighter (its -x face `gap`
    // along x from the fighter's feet, its front face level with them),
    // blast damage 30; player 0's camera in front of it, level with its
    // middle.
    CGimPump* Pump(int32_t hp, float gap) {
        const QvVector4 feet = Feet();
        const SampleBox box = SamplePumpBox();
        const QvVector4 at{feet.x + gap - box.min[0], feet.y, feet.z - box.max[2], 1.0f};
        GimEntityDesc e = Entity("CGimPump", at, RivalArea(), true, {hp});
        e.placement.blastDamage = 30;
        auto* pump = Place<CGimPump>(e);
        if (pump == nullptr) return nullptr;
        const float y = feet.y + 0.5f * box.max[1];
        if (!m_stage->LookAt({at.x, y, at.z + 200.0f, 1.0f}, {at.x, y, at.z, 1.0f})) return nullptr;
        m_stage->Frame();
        return pump;
    }
    // A point on the pump's front face: x from its -x face, at a height.
    static QvVector4 Front(const CGimPump* pump, float x, float y) {
        const SampleBox box = SamplePumpBox();
        const QvVector4* p = pump->GetPosition();
        return {p->x + box.min[0] + x, p->y + y, p->z + box.max[2], 1.0f};
    }
    static int32_t Model(const CGimPump* p) {
        for (int32_t object : {0, 1, 2, 9})
            if (p->GetDrawObject() == DataBank_GetObject(CGimPump::kBank, object)) return object;
        return -1;
    }
};

TEST_F(PumpStageTest, ShotsExplodeThePumpAndItsBlastHurtsTheFighter) {
    ASSERT_TRUE(Start());
    CGimPump* pump = Pump(1, 8.0f);
    ASSERT_NE(pump, nullptr);
    ASSERT_EQ(pump->GetPumpState(), 2);
    const int32_t before = m_stage->Trace().back().life[0];
    ASSERT_GT(before, 0);
    // Near the fighter's side, halfway up the front face.
    const QvVector4 shot = Front(pump, 4.0f, 0.5f * SamplePumpBox().max[1]);
    // Straight ahead of player 0's camera: the screen point of a world
    // point off the view's middle is not where the gun's ray passes
    // (the screen projection scales x by the aspect ratio).
    ASSERT_TRUE(m_stage->LookAt({shot.x, shot.y, shot.z + 200.0f, 1.0f}, shot));
    m_stage->Frame();
    EXPECT_EQ(m_stage->Shoot(shot), pump->GetHitColl());
    m_stage->Frame();
    ASSERT_TRUE(pump->HasExploded());
    EXPECT_EQ(Model(pump), CGimPump::kObjWreck);
    // The blast stands where the bullet struck.
    const TGimBlastTask* blast = nullptr;
    for (MlTask* t = pump->GetFirstChild(); t != nullptr && blast == nullptr; t = t->GetNext())
        blast = dynamic_cast<const TGimBlastTask*>(t);
    ASSERT_NE(blast, nullptr);
    EXPECT_NEAR(blast->GetCentre()->x, shot.x, 0.01f);
    EXPECT_NEAR(blast->GetCentre()->y, shot.y, 0.01f);
    EXPECT_NEAR(blast->GetCentre()->z, shot.z, 0.01f);
    m_stage->Frames(10);
    EXPECT_LT(m_stage->Trace().back().life[0], before) << "the blast reached the fighter";
    // The wreck still gives cover: a shot only sounds.
    const int32_t after = m_stage->Trace().back().life[0];
    EXPECT_NE(m_stage->Shoot(Front(pump, 15.0f, 0.5f * SamplePumpWreckBox().max[1])), nullptr);
    m_stage->Frames(10);
    EXPECT_EQ(m_stage->Trace().back().life[0], after);
    pump->RequestBreak();
    m_stage->Frame();
}

// The pump drawn intact, then at each damage stage: each model is lower
// than the last, so a pixel near the intact top shows the stage behind from
// stage 1 on, and one between the two stages' tops from stage 2 on.
TEST_F(PumpStageTest, PictureOfTheTwoDamageModels) {
    ASSERT_TRUE(Start());
    GimMgrEnableDraw();
    CGimPump* pump = Pump(95, 40.0f);
    ASSERT_NE(pump, nullptr);
    const float top0 = SamplePumpBox(0).max[1], top1 = SamplePumpBox(1).max[1], top2 = SamplePumpBox(2).max[1];
    const std::vector<std::pair<int, int>> pixels = {
        PixelOf(Front(pump, 15.0f, 0.5f * (top0 + top1))), PixelOf(Front(pump, 15.0f, 0.5f * (top1 + top2))),
        PixelOf(Front(pump, 15.0f, 0.5f * top2))};
    pump->SetVisible(0);
    const std::vector<std::vector<int>> behind = Picture(pixels);
    pump->SetVisible(1);
    std::vector<std::vector<std::vector<int>>> shown{Picture(pixels)};  // by model
    for (int32_t stage : {1, 2}) {
        for (int shot = 0; shot < 100 && Model(pump) < stage; ++shot) {
            ASSERT_EQ(m_stage->Shoot(Front(pump, 15.0f, 5.0f)), pump->GetHitColl());
            m_stage->Frame();
        }
        ASSERT_EQ(Model(pump), stage) << "hit points " << pump->GetHp();
        shown.push_back(Picture(pixels));
    }
    // Which pixels show the pump, by model: intact, stage 1, stage 2.
    const bool covers[3][3] = {{true, true, true}, {false, true, true}, {false, false, true}};
    for (int m = 0; m < 3; ++m) {
        for (size_t p = 0; p < pixels.size(); ++p) {
            if (covers[m][p])
                EXPECT_NE(shown[size_t(m)][p], behind[p]) << "model " << m << ", pixel " << p;
            else
                EXPECT_EQ(shown[size_t(m)][p], behind[p]) << "model " << m << ", pixel " << p;
        }
    }
    pump->RequestBreak();
    m_stage->Frame();
}

}  // namespace
