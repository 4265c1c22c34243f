// The sample data set's characters end to end under Xvfb: every type made
// by the character manager on the banks the sample-data builder writes,
// after its data is requested (the model and morph banks as the game-play
// set-up's load lists ask for them); type 0 drawn in the "Game" pass with
// the variant nodes of part model 0 and its face quad moved by the face
// motion's morph. The items the types hold in their hands are guns, not a
// second body.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/view/pass_view_table.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/types/zp_skeleton.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/fighter/types/zp_types.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/engine/render_pass/game_pass_front_view.h"
#include "tests/support/sample_chara_banks.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/sample_character.h"

namespace {

uint32_t SampleChannel(uint32_t rgba, int shift) { return (rgba >> shift) & 0xFF; }
// Part 0's variant colour (green).
bool VariantColoured(uint32_t p) { return SampleChannel(p, 16) > SampleChannel(p, 24) + 80; }
// The face's colour (skin: red over green over blue).
bool FaceColoured(uint32_t p) {
    return SampleChannel(p, 24) > 150 && SampleChannel(p, 24) > SampleChannel(p, 16) + 20 &&
           SampleChannel(p, 16) > SampleChannel(p, 8) + 20;
}

class ZpSampleChara : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_stage.Install();
        CsdLoad();
        ASSERT_NE(CsdGetRecord(0), nullptr);
        m_root = new MlTask(&m_system);
        m_mgr = CCharaMgr::Create(m_root);
        ASSERT_NE(m_mgr, nullptr);
    }
    void TearDown() override {
        CCharaMgr::DataRelease();
        m_system.KillAll();
        m_system.DeleteKilled();
        CJobQue::DoAllJobs();
        m_stage.Remove();
        GameFrameTest::TearDown();
    }
    static void TypeData(int32_t type, bool load) { SampleCharaTypeData(type, load); }
    void ManagerFrame(bool draw) {
        m_system.RunPrepare();
        m_system.RunMain();
        if (draw) m_system.RunDraw();
        m_system.RunFinish();
        m_system.DeleteKilled();
    }
    static void PixelOf(const QvVector4& p, int* x, int* y) { GamePassPixelOf(p, kH, x, y); }
    // Frames until no shader variant is left to build; the last stays open
    // to be read.
    void DrawnFrame() {
        for (int i = 0; i < 8; ++i) {
            ManagerFrame(true);
            Frame();
            if ((i >= 1 && qvShaderPendingCount() == 0) || i == 7) break;
            EndFrame();
        }
    }

    StageSetUp m_stage;
    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    CCharaMgr* m_mgr = nullptr;
};

// A type whose hand holds item 5 or 6 of its model bank (the second extra
// model and the shadow caster of the others) showed a second copy of its
// body there, lying on its side.
TEST(ZpSampleCharaModels, WhatATypeHoldsInItsHandIsAGunAndNotASecondBody) {
    const auto expectGun = [](int32_t type, int32_t bank, int32_t object) {
        const ModelDesc held = SampleCharaModelItem(bank, type, object);
        EXPECT_LT(held.nodes.size(), size_t(ZpSkeleton::kNodeCount))
            << "type " << type << ": item " << object << " of bank " << bank << " is a body";
    };
    int32_t checked = 0;
    for (int32_t type = 0; type < SAMPLE_CHARA_TYPES; ++type) {
        const ZpTypeInfo* info = ZpTypeGetInfo(type);
        ASSERT_NE(info, nullptr);
        for (int32_t v = 0; v < 2; ++v) {
            for (const CZpPartRecord& part : info->partModels[v]) {
                if (part.bank == 0) continue;
                expectGun(type, part.bank, part.object);
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 2 * SAMPLE_CHARA_TYPES);
    // Type 7 takes item 5, 6 or 4 by its weapon.
    for (int32_t object : {4, 5, 6}) expectGun(7, ZpTypeGetInfo(7)->modelBanks[0], object);
    // Where no hand holds them, items 5 and 6 are the body (the shadow
    // caster casts the figure's shadow).
    for (int32_t object : {5, 6}) {
        EXPECT_EQ(SampleCharaModelItem(ZpTypeGetInfo(0)->modelBanks[0], 0, object).nodes.size(),
                  size_t(ZpSkeleton::kNodeCount));
    }
}

TEST_F(ZpSampleChara, EveryTypeIsMadeOnTheSampleSetAfterItsDataIsReady) {
    for (int32_t type = 0; type < 10; ++type) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        TypeData(type, true);
        ASSERT_TRUE(CCharaMgr::IsDataReady());
        for (int32_t variant = 0; variant < 2; ++variant) {
            CCharaMgr::EntryChara({0, type, 1, 1, 2, 0, variant});
            CZp* zp = CCharaMgr::GetRivalChara(1);
            ASSERT_NE(zp, nullptr);
            EXPECT_EQ(zp->GetCharaType(), type);
            CMotionPlayer* player = zp->GetMotionPlayer();
            EXPECT_EQ(player->GetNodeCount(), ZpSkeleton::kNodeCount);
            const bool face = type < 8 && !(type == 6 && variant == 1);
            for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(player->GetFace(i) != nullptr, face) << "face " << i;
            ASSERT_NE(zp->GetHitShapes(), nullptr);
            // Every body part's node, and three more down each lower leg.
            EXPECT_EQ(zp->GetHitShapes()->GetShapeCount(0), uint32_t(ZpSkeleton::kBodyParts + 6));
            EXPECT_EQ(zp->GetHitShapes()->GetShapeCount(2), 1u);
            MotionPlayParam wait;
            wait.Init();
            EXPECT_NE(player->MakeParam(&wait, zp->GetWaitMotion())->motion, nullptr) << "its wait motion loads";
            zp->Kill();
            ManagerFrame(false);
            EXPECT_EQ(CCharaMgr::GetRivalChara(1), nullptr);
        }
        TypeData(type, false);
        Frame();  // the released banks' memory comes back in the frame's service
        EndFrame();
    }
    CCharaMgr::DataRelease();
    EXPECT_EQ(m_mgr->GetRequestCount(), 0);
}

TEST_F(ZpSampleChara, Type0IsDrawnWithItsVariantNodesAndPlaysItsFaceMorph) {
    TypeData(0, true);
    CCharaMgr::EntryChara({0, 0, 0, 0, 1, 0, 0});
    CZp* zp = CCharaMgr::GetRivalChara(0);
    ASSERT_NE(zp, nullptr);
    // No action state: the body keeps its rest pose (BaseWait would play
    // the wait motion).
    zp->SetRequestNumbers(0, 0);
    zp->Reset({0, 0, 0, 0, 0});
    ASSERT_NE(GamePassFrontView(kW, kH), nullptr);
    HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
    camera->SetPositionXYZ(0.0f, 14.0f, 30.0f);
    camera->SetTargetXYZ(0.0f, 14.0f, 0.0f);

    // Expression 3 weighs the side target in over 10 frames, on every face.
    CMotionPlayer* player = zp->GetMotionPlayer();
    player->PlayFaceMotion(zp->GetFaceMotion(3));
    zp->SetFaceFrame(10.0f);
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_NE(player->GetFace(i), nullptr);
        EXPECT_FLOAT_EQ(player->GetFace(i)->GetDrawBlock().morphFrame, 10.0f);
    }

    DrawnFrame();
    // Part model 0's colour on the variant nodes; the body's blue on the
    // torso; the background beside the character.
    QvVector4 chest, thigh, torso;
    zp->GetBonePosition(&chest, 47);
    zp->GetBonePosition(&thigh, 49);
    zp->GetBonePosition(&torso, ZpSkeleton::kWaist);
    int x = 0, y = 0;
    for (const QvVector4& node : {chest, thigh}) {
        PixelOf(node, &x, &y);
        EXPECT_TRUE(VariantColoured(GlGraphics::Pixel(x, y))) << std::hex << GlGraphics::Pixel(x, y);
    }
    PixelOf({torso.x + 1.0f, torso.y + 0.2f, torso.z + 0.5f, 1.0f}, &x, &y);
    const uint32_t body = GlGraphics::Pixel(x, y);
    EXPECT_GT(SampleChannel(body, 8), SampleChannel(body, 24) + 60) << std::hex << body;
    PixelOf({torso.x + 8.0f, torso.y, torso.z, 1.0f}, &x, &y);
    EXPECT_FALSE(VariantColoured(GlGraphics::Pixel(x, y)));
    // The face quad on its node (half size 0.6), moved 0.3 to the side by
    // the full weight of the side target.
    QvVector4 face;
    zp->GetBonePosition(&face, ZpSkeleton::kFaceNode);
    for (const float dx : {0.0f, 0.75f, -0.5f}) {
        PixelOf({face.x + dx, face.y, face.z, 1.0f}, &x, &y);
        EXPECT_EQ(FaceColoured(GlGraphics::Pixel(x, y)), dx > -0.3f)
            << "at " << dx << ": " << std::hex << GlGraphics::Pixel(x, y);
    }
    EndFrame();
}

// A fighter against his own character wears the type's second variant (its
// "b" banks): on the ship's versus battle both fighters were one red. The
// second draws his arms, legs and head in a shade of his own and his chest
// in the type's colour.
TEST_F(ZpSampleChara, TheSecondVariantDrawsItsLimbsInAShadeOfItsOwn) {
    constexpr int32_t kType = 1;  // red
    TypeData(kType, true);
    ASSERT_NE(GamePassFrontView(kW, kH), nullptr);
    HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
    camera->SetPositionXYZ(0.0f, 14.0f, 30.0f);
    camera->SetTargetXYZ(0.0f, 14.0f, 0.0f);
    uint32_t arm[2] = {}, chest[2] = {};
    for (int32_t variant = 0; variant < 2; ++variant) {
        CCharaMgr::EntryChara({0, kType, 0, 0, 1, 0, variant});
        CZp* zp = CCharaMgr::GetRivalChara(0);
        ASSERT_NE(zp, nullptr);
        zp->SetRequestNumbers(0, 0);
        zp->Reset({0, 0, 0, 0, 0});
        DrawnFrame();
        QvVector4 upper, fore, waist;
        zp->GetBonePosition(&upper, ZpSkeleton::kLeftUpperArm);
        zp->GetBonePosition(&fore, ZpSkeleton::kLeftForearm);
        zp->GetBonePosition(&waist, ZpSkeleton::kWaist);
        int x = 0, y = 0;
        PixelOf({(upper.x + fore.x) / 2, (upper.y + fore.y) / 2, (upper.z + fore.z) / 2, 1.0f}, &x, &y);
        arm[variant] = GlGraphics::Pixel(x, y);
        PixelOf({waist.x + 1.0f, waist.y + 0.2f, waist.z + 0.5f, 1.0f}, &x, &y);
        chest[variant] = GlGraphics::Pixel(x, y);
        EndFrame();
        zp->Kill();
        ManagerFrame(false);
    }
    for (int32_t variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(testing::Message() << "variant " << variant << std::hex << ": arm " << arm[variant]
                                        << ", chest " << chest[variant]);
        // Red over green and blue: the type's hue on both.
        EXPECT_GT(SampleChannel(arm[variant], 24), SampleChannel(arm[variant], 16) + 40);
        EXPECT_GT(SampleChannel(chest[variant], 24), SampleChannel(chest[variant], 16) + 100);
    }
    EXPECT_EQ(chest[0], chest[1]) << std::hex << chest[0] << " " << chest[1];
    EXPECT_GT(int(SampleChannel(arm[0], 24)), int(SampleChannel(arm[1], 24)) + 80)
        << std::hex << "the arms alike: " << arm[0] << " and " << arm[1];
}

}  // namespace
