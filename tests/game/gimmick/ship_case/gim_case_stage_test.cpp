// The ship's shooting mission on its generated stage (scene 6: the tilted
// deck of the mission), run through the game's frame at step 1.0: player
// 0's shots open the thrown cases and hit their targets until the tenth
// reports clear condition 6; a bomb thrown beside player 0's fighter blows
// up and its blast takes life; the same seed plays the same frames.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <GL/gl.h>

#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/stage/camera/camera_access.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/deck/gim_deck.h"
#include "game/gimmick/ship_bomb/gim_ship_bomb.h"
#include "game/gimmick/ship_bomb/gim_ship_bomb_body.h"
#include "game/gimmick/ship_case/gim_case.h"
#include "game/gimmick/ship_case/gim_case_box.h"
#include "game/gimmick/ship_case/gim_case_item.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/scene/scene_table.h"
#include "game/collision/random/random64.h"
#include "graphics/lib/math/qv_random.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/gimmick_records.h"

namespace {

constexpr int32_t kCaseScene = 6;
constexpr float kMissionSeconds = 33.0f;

class CaseStageTest : public GameFrameTest {
protected:
    // Scene 6 released with the mission running: result argument 1 and a
    // game timer of this test's task tree 20.5 seconds before its end.
    bool StartMission(GimmickStage& stage) {
        if (!stage.Start(kCaseScene)) return false;
        SetSceneResultArg(1);
        TGameTimer* timer = TGameTimer::Create(stage.Runner().Root());
        GameTimerSetLimit(kMissionSeconds);
        GameTimerStart();
        timer->m_elapsed = (kMissionSeconds - 20.5f) * 60.0f;
        return true;
    }
    static QvVector4 WorldPos(const CGimBase* g) {
        const QvMatrix* m = g->GetMatrix();
        return {m->m[12], m->m[13], m->m[14], 1.0f};
    }
    static void Aim(GimmickStage& stage, const QvVector4& at) {
        stage.LookAt({at.x, at.y + 40.0f, at.z + 60.0f, 1.0f}, at);
    }
    // Frames in which player 0 shoots every landed case and every target
    // standing, until ten targets are down or the frames run out; answers
    // the count of targets shot.
    static int32_t PlayMission(GimmickStage& stage, int frames) {
        for (int f = 0; f < frames && GimCaseGetTargetCount() < 10; ++f) {
            std::vector<CGimBase*> aims;
            for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
                auto* box = dynamic_cast<CGimCaseBox*>(GimMgrGetAt(i));
                if (box == nullptr) continue;
                if (box->GetHitColl() != nullptr && box->GetBounces() >= 1) aims.push_back(box);
                for (MlTask* t = box->GetFirstChild(); t != nullptr; t = t->GetNext()) {
                    auto* target = dynamic_cast<CGimCaseItem*>(t);
                    if (target != nullptr && target->GetSphere() != nullptr && target->IsMatrixValid()) aims.push_back(target);
                }
            }
            for (CGimBase* g : aims) {
                Aim(stage, WorldPos(g));
                stage.Shoot(WorldPos(g));
            }
            stage.Frame();
        }
        return GimCaseGetTargetCount();
    }
};

TEST_F(CaseStageTest, ShotsOpenCasesAndTheTenthTargetClearsTheMission) {
    GimmickStage stage;
    ASSERT_TRUE(StartMission(stage));
    int throwers = 0;
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) throwers += dynamic_cast<CGimCase*>(GimMgrGetAt(i)) != nullptr;
    EXPECT_EQ(throwers, 2);
    EXPECT_EQ(GimCaseGetTargetCount(), 0);
    qvRandomSeed(6);
    EXPECT_GE(PlayMission(stage, 1100), 10);
    EXPECT_EQ(SceneGetClearCondition(), 6);
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_CLEARED);
}

TEST_F(CaseStageTest, TheSameSeedPlaysTheSameFrames) {
    std::vector<std::vector<int32_t>> runs;
    for (int run = 0; run < 2; ++run) {
        // Every generator of the game from the same state.
        qvRandomReset();
        qvRandomSeed(94);
        qvRandomSwapStateB(94, 0);
        Random64::SwapFirst(94, 0);
        Random64::Swap(94, 0);
        GimmickStage stage;
        ASSERT_TRUE(StartMission(stage));
        PlayMission(stage, 500);
        std::vector<int32_t> digest;
        for (const GimTraceFrame& f : stage.Trace()) {
            digest.push_back(f.shots);
            digest.push_back(int32_t(f.gimmicks.size()));
            for (const GimTraceGimmick& g : f.gimmicks) {
                digest.push_back(g.type);
                digest.push_back(g.state);
                digest.push_back(g.hp);
                digest.push_back(g.children);
            }
        }
        runs.push_back(digest);
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(CaseStageTest, ABombBesidePlayer0sFighterBlowsUpAndItsBlastTakesLife) {
    GimmickStage stage;
    ASSERT_TRUE(StartMission(stage));
    CZp* fighter = SceneRunner::Fighter(0);
    ASSERT_NE(fighter, nullptr);
    // The fighter starts on his base, off the deck, and finds no floor on
    // it: he is held on the deck's middle line (where the bomb slides), 5
    // units aside from the dispenser at the deck's centre, frame by frame.
    const QvMatrix* deck = GimDeckMatrix();
    const QvVector4 beside{deck->m[12] + 5.0f, deck->m[13], deck->m[14], 1.0f};
    auto frameBeside = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            QvMatrix toLocal;
            qvMtxInverse(&toLocal, CCharaMgr::GetCharaMatrix(fighter->GetFrameIndex()));
            QvVector4 local{};
            qvMtxTransformPoint(&local, &toLocal, &beside);
            fighter->SetLocalPosition(local);
            stage.Frame();
        }
    };
    // The dispenser throws from its place on the deck, 20 units up.
    GimEntityDesc e;
    e.className = "CGimShipBomb";
    e.placement.pos[1] = 20.0f;
    e.parameter = GimWriteParameterWords({30});
    const std::vector<uint8_t> bytes = GimWritePlacementFile({e});
    std::ofstream("../fs/MxTestData/ship_bomb_test.mxe", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    frameBeside(5);
    // Under the set-up, as the stage's own entities: its teardown releases
    // the bomb's colliders before the hit registry deletes what is listed.
    TEntityLoader* loader = TEntityLoader::Init(stage.Runner().SetUp());
    loader->Load(ENTITY_LOADER_DIRECTORY, "ship_bomb_test.mxe");
    auto* dispenser = dynamic_cast<CGimShipBomb*>(loader->GetFirstChild());
    ASSERT_NE(dispenser, nullptr);
    const int32_t life = LifeBullet::GetLife(0);
    ASSERT_GT(life, 0);
    CGimShipBombBody* bomb = nullptr;
    bool blasted = false;
    for (int f = 0; f < 300 && (bomb == nullptr || bomb->IsExploded() == 0); ++f) {
        bomb = dispenser->GetBomb();
        if (bomb != nullptr) Aim(stage, WorldPos(bomb));
        frameBeside(1);
    }
    ASSERT_NE(bomb, nullptr);
    ASSERT_EQ(bomb->IsExploded(), 1);
    EXPECT_GT(bomb->GetFuse(), 0.0f) << "the fighter's nearness set it off, not the fuse";
    for (MlTask* t = bomb->GetFirstChild(); t != nullptr; t = t->GetNext()) blasted |= dynamic_cast<TGimBlastTask*>(t) != nullptr;
    EXPECT_TRUE(blasted) << "in view: the blast is made";
    frameBeside(30);
    EXPECT_LT(LifeBullet::GetLife(0), life);
}

TEST_F(CaseStageTest, ASettledCaseLiesFlatOnTheDeck) {
    GimmickStage stage;
    ASSERT_TRUE(StartMission(stage));
    CGimCaseBox* box = nullptr;
    auto settled = [&box] {
        return box != nullptr && box->GetBounces() == 4 && box->GetRotX() == 16384 &&
               box->GetRotY() == box->GetRestYaw() && box->GetRotZ() == 0;
    };
    for (int f = 0; f < 900 && !settled(); ++f) {
        for (int32_t i = 0; i < GimMgrGetCount() && box == nullptr; ++i) box = dynamic_cast<CGimCaseBox*>(GimMgrGetAt(i));
        stage.Frame();
    }
    ASSERT_TRUE(settled());
    const QvVector4 centre = WorldPos(box);
    Aim(stage, centre);
    stage.Frame();
    HyCamera* camera = GetPlayerCamera0();
    ASSERT_NE(camera, nullptr);
    // The pixels at the case's middle and 6 units above it (a case standing
    // on end would cover both), with the case shown and hidden.
    auto pixel = [&](const QvVector4& at, bool shown) {
        float sx = 0.0f, sy = 0.0f;
        EXPECT_EQ(CRayTargetMgr::WorldToScreen(&sx, &sy, &at, nullptr, camera), 1);
        box->SetVisible(shown ? 1 : 0);
        AppFrame();
        uint8_t rgba[4] = {};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(int(sx), kH - 1 - int(sy), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        HyFrameEnd();
        return std::vector<int>{rgba[0], rgba[1], rgba[2]};
    };
    const QvVector4 above{centre.x, centre.y + 6.0f, centre.z, 1.0f};
    const std::vector<int> middle = pixel(WorldPos(box), true), middleHidden = pixel(WorldPos(box), false);
    const std::vector<int> top = pixel(above, true), topHidden = pixel(above, false);
    EXPECT_NE(middle, middleHidden) << "the case is drawn at its place";
    EXPECT_GT(middle[0], middle[2]) << "in the case's own colour";
    EXPECT_EQ(top, topHidden) << "nothing of the case stands above it";
}

}  // namespace
