// The enemy crowd's pictures on its mission scene under Xvfb: eight members
// in different motion frames drawn by the squad's one instanced call match
// the same members drawn one by one; a warning marker shows over an armed
// member.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/maths/project_to_screen.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"

namespace {

constexpr int32_t kPictureScene = 16;
constexpr int kPictureRow = 8;

// Draws the crowd's members one by one, each with its own motion and frame,
// as the squad's instanced call would.
class OneByOne : public ApTask {
public:
    OneByOne(MlTask* parent, const CGimEnemys* crowd) : ApTask(parent), m_crowd(crowd) {
        m_object = DataBank_NewObject(CGimEnemys::kModelBank, CGimEnemys::kModelItem);
    }
    ~OneByOne() override {
        if (m_object != nullptr) m_object->Release();
    }
    void Draw() override {
        if (!on || m_object == nullptr) return;
        HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
        if (context == nullptr) return;
        LightEnv_ApplyToPass(RENDER_PASS_GAME, 1, 0.0f, 0.0f, 0.0f);
        context->PushMatrix();
        for (int32_t i = 0; i < CROWD_MEMBERS; ++i) {
            const SCrowdMember& m = m_crowd->GetMember(i);
            if (m.active == 0) continue;
            context->LoadMatrix(m.drawMatrix.m);  // the squad stands at the origin
            m_object->SetMotion(m.motion);
            m_object->SetFrame(m.frame);
            m_object->Draw();
        }
        context->PopMatrix();
    }
    bool on = false;

private:
    const CGimEnemys* m_crowd;
    HyObject* m_object = nullptr;
};

using Picture = std::vector<uint8_t>;

class EnemysPictureTest : public GameFrameTest {
protected:
    void TearDown() override {
        DataBank_RequestRelease("test", CGimEnemys::kModelBank);
        CJobQue::DoAllJobs();
        GameFrameTest::TearDown();
    }
    // One frame of the game, its back buffer read before the swap.
    static Picture Shot() {
        AppFrame();
        Picture rgb(size_t(kW) * kH * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        HyFrameEnd();
        return rgb;
    }
    // Pixels whose channels differ by more than the tolerance; their mean
    // place in window pixels (y down).
    static int Differing(const Picture& a, const Picture& b, float* cx = nullptr, float* cy = nullptr) {
        int n = 0;
        double sx = 0.0, sy = 0.0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const size_t at = (size_t(y) * kW + size_t(x)) * 3;
                bool differs = false;
                for (int c = 0; c < 3; ++c) differs = differs || std::abs(int(a[at + c]) - int(b[at + c])) > 24;
                if (!differs) continue;
                ++n;
                sx += x;
                sy += kH - 1 - y;
            }
        }
        if (cx != nullptr && n > 0) *cx = float(sx / n);
        if (cy != nullptr && n > 0) *cy = float(sy / n);
        return n;
    }
    // Eight members in a row facing the camera, each in its own motion and
    // frame, held in aiming state 21 (no turn); the others far away. The
    // frames are set one step back: the next frame's update adds it.
    static void Arrange(CGimEnemys* crowd) {
        static const int32_t kMotions[kPictureRow] = {26, 29, 31, 24, 21, 19, 16, 14};
        int k = 0;
        for (int32_t i = 0; i < CROWD_MEMBERS; ++i) {
            SCrowdMember& m = crowd->MemberForTest(i);
            if (m.active == 0) continue;
            const bool row = k < kPictureRow;
            qvMtxTranslateXYZ(&m.base, &kQvMtxIdentity, -40.0f, 0.0f, row ? -28.0f + 8.0f * float(k) : 5000.0f);
            qvMtxRotateY(&m.base, &m.base, 0x4000);  // facing +x
            m.root = m.base;
            m.memberState = 21;
            m.motion = dynamic_cast<HyMotion*>(DataBank_GetItem(CGimEnemys::kMotionBank, kMotions[k % kPictureRow]));
            m.frame = 2.0f + 2.0f * float(k) - 1.0f;
            m.speed = 1.0f;
            m.shotDelay = -1.0f;
            m.shotTimer = 0.0f;
            ++k;
        }
    }
};

TEST_F(EnemysPictureTest, TheInstancedDrawMatchesTheMembersDrawnOneByOneAndShowsAMarker) {
    DataBank_RequestLoad("test", CGimEnemys::kModelBank);
    CJobQue::DoAllJobs();
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kPictureScene));
    CCharaMgr::Get()->Pause();
    SetSceneResultArg(1);
    auto* crowd = dynamic_cast<CGimEnemys*>(GimMgrFindByType(GIM_TYPE_ENEMYS));
    ASSERT_NE(crowd, nullptr);
    for (int f = 0; f < 5 && crowd->GetSquadState() < 2; ++f) stage.Frame();
    ASSERT_EQ(crowd->GetSquadState(), 2);
    ASSERT_GE(crowd->GetActiveCount(), kPictureRow);
    SetSceneResultArg(0);  // the members hold their states
    GimMgrEnableDraw();
    ASSERT_TRUE(stage.LookAt({60.0f, 15.0f, 0.0f, 1.0f}, {-40.0f, 10.0f, 0.0f, 1.0f}));
    auto* single = new OneByOne(stage.Runner().Root(), crowd);

    Arrange(crowd);
    crowd->SetVisible(0);
    const Picture empty = Shot();
    Arrange(crowd);
    crowd->SetVisible(1);
    const Picture instanced = Shot();
    EXPECT_EQ(crowd->GetVisibleCount(), kPictureRow);
    std::vector<float> frames(crowd->GetDrawFrames(), crowd->GetDrawFrames() + kPictureRow);
    for (int k = 1; k < kPictureRow; ++k) EXPECT_NE(frames[size_t(k)], frames[0]) << "different motion frames";
    Arrange(crowd);
    crowd->SetVisible(0);
    single->on = true;
    const Picture oneByOne = Shot();
    single->on = false;

    EXPECT_GT(Differing(empty, instanced), 500) << "the members are drawn";
    EXPECT_LT(Differing(instanced, oneByOne), kW * kH / 500) << "one call draws what eight draws do";

    // A member 60 frames before its shot shows a marker over its head (the
    // scene runs: the timers count).
    Arrange(crowd);
    crowd->SetVisible(1);
    SetSceneResultArg(1);
    while (crowd->GetFrameCounter() % 30 == 0 || (crowd->GetFrameCounter() + 1) % 30 == 0) {
        Arrange(crowd);
        stage.Frame();  // no wave in the pictures' frames
    }
    Arrange(crowd);
    const Picture unarmed = Shot();
    Arrange(crowd);
    int32_t armed = -1;
    for (int32_t i = 0; i < CROWD_MEMBERS && armed < 0; ++i)
        if (crowd->GetMember(i).active != 0) armed = i;
    SCrowdMember& m = crowd->MemberForTest(armed);
    m.shotDelay = 200.0f;
    m.shotTimer = 140.0f;
    const Picture marked = Shot();
    ASSERT_GE(crowd->MarkerLookOf(crowd->GetMember(armed)), 0);
    float cx = 0.0f, cy = 0.0f;
    EXPECT_GT(Differing(unarmed, marked, &cx, &cy), 20) << "the marker is drawn";
    const QvVector4 head{m.markerMatrix.m[12], m.markerMatrix.m[13], m.markerMatrix.m[14], 1.0f};
    int32_t hx = 0, hy = 0;
    ASSERT_EQ(ProjectToScreen(&hx, &hy, GetPlayerCamera0(), &head), 1);
    EXPECT_NEAR(cx, float(hx), 40.0f);
    EXPECT_LT(std::min(std::abs(cy - float(hy)), std::abs(cy - float(kH - 1 - hy))), 40.0f);
    SetSceneResultArg(0);
}

}  // namespace
