// Signboards and the background wall on the generated test stage, run
// through the game's frame: player 0's shot drops a sign hanging over his
// fighter's rival-area signboard and its blast takes life from the fighter
// below; the background wall in front of the fighter is drawn at 0.3 over
// it while its other object stays opaque.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/gimmick/hk_bg_wall/gim_hk_bg_wall.h"
#include "game/gimmick/sign_part/gim_sign_part.h"
#include "game/gimmick/signboard/gim_signboard.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/sample_sign_items.h"

namespace {

constexpr int32_t kHongKongBank = 470;

class SignboardPlayTest : public GameFrameTest {
protected:
    void TearDown() override {
        m_stage.reset();
        if (m_bankHeld) {
            DataBank_RequestRelease("test", kHongKongBank);
            CJobQue::DoAllJobs();
        }
        GameFrameTest::TearDown();
    }
    // The first story mission, released, with the Hong Kong bank held.
    bool Start() {
        m_stage = std::make_unique<GimmickStage>();
        if (!m_stage->Start(SceneNoLookup(0, 2))) return false;
        DataBank_RequestLoad("test", kHongKongBank);
        CJobQue::DoAllJobs();
        m_bankHeld = true;
        m_stage->Frames(2);
        return SceneRunner::Fighter(0) != nullptr;
    }
    // The gimmick placed by a loader of its own from a file of the data set.
    CGimBase* Place(const GimEntityDesc& e) {
        const std::vector<uint8_t> bytes = GimWritePlacementFile({e});
        std::ofstream("../fs/MxTestData/sign_play.mxe", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        TEntityLoader* loader = TEntityLoader::Init(m_stage->Runner().Root());
        loader->Load(ENTITY_LOADER_DIRECTORY, "sign_play.mxe");
        return dynamic_cast<CGimBase*>(loader->GetFirstChild());
    }
    static QvVector4 Feet() {
        QvVector4 at{};
        SceneRunner::Fighter(0)->GetWorldPosition(&at);
        return at;
    }

    std::unique_ptr<GimmickStage> m_stage;
    bool m_bankHeld = false;
};

TEST_F(SignboardPlayTest, ADroppedSignsBlastHurtsTheFighterBelow) {
    ASSERT_TRUE(Start());
    CZp* player = SceneRunner::Fighter(0);
    const QvVector4 feet = Feet();
    // Hung from 15 over the fighter and 5 toward the camera; of the other
    // area, so that player 0's shot (at the sign's middle, higher still) may
    // bring it down.
    const QvVector4 hung{feet.x, feet.y + 15.0f, feet.z + 5.0f, 1.0f};
    const QvVector4 sign{hung.x, hung.y + SAMPLE_SIGN_HANG, hung.z, 1.0f};
    GimEntityDesc e;
    e.className = "CGimSignboard";
    e.placement.pos[0] = hung.x;
    e.placement.pos[1] = hung.y;
    e.placement.pos[2] = hung.z;
    e.placement.area = player->GetAreaNo() == 1 ? 2 : 1;
    e.placement.blastDamage = 20;
    e.hasHide = true;
    e.hide.area = e.placement.area;
    e.parameter = GimWriteSignboardParam(0, 1);
    auto* board = dynamic_cast<CGimSignboard*>(Place(e));
    ASSERT_NE(board, nullptr);
    m_stage->Frames(4);
    CGimSignPart* part = board->GetPart(0);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetMainState(), 1);
    ASSERT_TRUE(m_stage->LookAt({sign.x, sign.y, sign.z + 150.0f, 1.0f}, sign));
    m_stage->Frame();
    const int32_t before = m_stage->Trace().back().life[0];
    ASSERT_GT(before, 0);
    EXPECT_EQ(m_stage->Shoot(sign), part->GetHitColl());
    m_stage->Frames(4);
    EXPECT_EQ(part->IsDropped(), 1);
    EXPECT_LT(m_stage->Trace().back().life[0], before) << "the drop's blast reached the fighter";
    board->GetPart(0)->ReleaseAll();
}

TEST_F(SignboardPlayTest, TheWallIsDrawnAtAThirdOverTheFighterAndItsOtherObjectOpaque) {
    ASSERT_TRUE(Start());
    CCharaMgr::Get()->Pause();  // the fighter stays where it stands
    const QvVector4 feet = Feet();
    HyCamera* camera = GetPlayerCamera0();
    ASSERT_NE(camera, nullptr);
    const QvVector4 eye{feet.x, feet.y + 60.0f, feet.z + 200.0f, 1.0f};
    const QvVector4 look{feet.x, feet.y + 20.0f, feet.z, 1.0f};
    ASSERT_TRUE(m_stage->LookAt(eye, look));
    // The wall halfway, its first object's middle on the line of sight.
    const QvVector4 mid{0.5f * (look.x + eye.x), 0.5f * (look.y + eye.y), 0.5f * (look.z + eye.z), 1.0f};
    const SampleBox first = SampleHKWallBox(0), second = SampleHKWallBox(1);
    const QvVector4 at{mid.x - 0.5f * (first.min[0] + first.max[0]), mid.y - 0.5f * (first.min[1] + first.max[1]),
                       mid.z, 1.0f};
    GimEntityDesc e;
    e.className = "CGimHKBgWall";
    e.placement.pos[0] = at.x;
    e.placement.pos[1] = at.y;
    e.placement.pos[2] = at.z;
    e.parameter = GimWriteHKBgWallParam(1, 0);
    auto* wall = dynamic_cast<CGimHKBgWall*>(Place(e));
    ASSERT_NE(wall, nullptr);
    GimMgrEnableDraw();
    m_stage->Frames(3);
    ASSERT_EQ(wall->GetWallState(), 2);
    auto pixelOf = [&](const QvVector4& p) {
        float sx = 0.0f, sy = 0.0f;
        EXPECT_EQ(CRayTargetMgr::WorldToScreen(&sx, &sy, &p, nullptr, camera), 1) << p.x << " " << p.y << " " << p.z;
        return std::pair<int, int>{int(sx), kH - 1 - int(sy)};
    };
    // Just inside the second object's near edge (the view is narrow).
    const QvVector4 secondMid{at.x + second.min[0] + 3.0f, mid.y, mid.z, 1.0f};
    const auto p1 = pixelOf(mid), p2 = pixelOf(secondMid);
    auto picture = [&](bool visible) {
        wall->SetVisible(visible ? 1 : 0);
        AppFrame();
        std::vector<int> out;
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (const auto& p : {p1, p2}) {
            uint8_t rgba[4] = {};
            glReadPixels(p.first, p.second, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            out.insert(out.end(), {rgba[0], rgba[1], rgba[2]});
        }
        HyFrameEnd();
        return out;
    };
    const std::vector<int> behind = picture(false);
    const std::vector<int> shown = picture(true);
    ASSERT_FLOAT_EQ(wall->GetSeeThroughAlpha(), 0.3f);
    ASSERT_FLOAT_EQ(wall->GetAlpha2(), 1.0f);
    // The fighter steps aside: the first object turns opaque too.
    SceneRunner::Fighter(0)->SetLocalPosition({feet.x + 200.0f, feet.y, feet.z, 1.0f});
    const std::vector<int> opaque = picture(true);
    ASSERT_FLOAT_EQ(wall->GetSeeThroughAlpha(), 1.0f);
    for (int c = 0; c < 3; ++c) {
        const float blend = 0.3f * float(opaque[size_t(c)]) + 0.7f * float(behind[size_t(c)]);
        EXPECT_NEAR(float(shown[size_t(c)]), blend, 24.0f) << "first object, channel " << c;
        EXPECT_EQ(shown[size_t(3 + c)], opaque[size_t(3 + c)]) << "second object, channel " << c;
    }
    EXPECT_NE(opaque, behind) << "the wall is drawn over what lies behind it";
    wall->RequestBreak();  // gone while its colliders are listed
    m_stage->Frame();
}

}  // namespace
