// The enemy crowd on its generated mission scene, run through the game's
// frame: player 0's shots kill soldiers and the HUD's kill counter follows
// the squad's counts; the direction arrows point to the squad while none of
// it is drawn; the squad's shots hit player 0's fighter and take life from
// it; one seed gives one trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/mission/tc_spr_mission_arrow.h"
#include "game/sprite/mission/tc_spr_set.h"
#include "game/sprite/mission/tc_spr_mission_counter.h"
#include "game/sprite/mission/tc_spr_mission_parts.h"
#include "game/stage/model_fx/model_fx2.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_random.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"

namespace {

constexpr int32_t kCrowdScene = 16;  // the kind-17 mission of "enemys.mxe"

// A task that notes, as it goes, whether the crowd's cached scene (bank
// 143, item 0) is still there.
class CachedSceneWatch : public MlTask {
public:
    CachedSceneWatch(MlTask* parent, int32_t* seen) : MlTask(parent), m_seen(seen) {}
    ~CachedSceneWatch() override { *m_seen = ObjCache_Find(CGimEnemys::kMotionBank, 0) != nullptr ? 1 : 0; }

private:
    int32_t* m_seen;
};

class EnemysStageTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    EnemysStageTest() { m_unshaded = true; }
    void TearDown() override {
        DataBank_RequestRelease("test", CGimEnemys::kModelBank);
        CJobQue::DoAllJobs();
        GameFrameTest::TearDown();
    }
    // The scene started with the random generator seeded and run until the
    // squad plays; the squad, or null.
    CGimEnemys* Start(GimmickStage& stage, uint32_t seed) {
        // The soldier's bank 144 is on no list of the scene: held by the test.
        DataBank_RequestLoad("test", CGimEnemys::kModelBank);
        CJobQue::DoAllJobs();
        if (!stage.Start(kCrowdScene)) return nullptr;
        // The load's frames depend on the machine and the fighters draw
        // from the generator too: they hold still while the seeded squad runs.
        CCharaMgr::Get()->Pause();
        THudMgr::Create(stage.Runner().Root());
        THudMgr::Build();
        qvRandomSeed(seed);  // floats
        qvRandomSwapStateB(seed, 0);  // whole numbers
        SetSceneResultArg(1);  // the fight has begun, as the stage start says
        auto* crowd = dynamic_cast<CGimEnemys*>(GimMgrFindByType(GIM_TYPE_ENEMYS));
        for (int f = 0; f < 600 && crowd != nullptr && crowd->GetSquadState() < 2; ++f) stage.Frame();
        return crowd != nullptr && crowd->GetSquadState() == 2 ? crowd : nullptr;
    }
    // The kill counter's shown number (its two A digits), or -1.
    static int32_t CounterShows() {
        THudMgr* hud = THudMgr::Get();
        auto* counter = hud != nullptr ? dynamic_cast<TCSprMissionCounter*>(hud->GetSlot(HUD_SLOT_MISSION_COUNTER)) : nullptr;
        if (counter == nullptr) return -1;
        for (int32_t i = 0; i < 2; ++i)
            if (counter->GetDigitA(i) == nullptr || counter->GetDigitA(i)->GetPlayer() == nullptr) return -1;
        return int32_t(counter->GetDigitA(1)->GetPlayer()->GetFrame()) * 10 +
               int32_t(counter->GetDigitA(0)->GetPlayer()->GetFrame());
    }
    // Player 0's shot at the first standing member, seen from beside it.
    static bool ShootAMember(GimmickStage& stage, const CGimEnemys* crowd) {
        for (int32_t i = 0; i < CROWD_MEMBERS; ++i) {
            const SCrowdMember& m = crowd->GetMember(i);
            if (m.active == 0 || m.memberState == 26 || m.hit == nullptr) continue;
            const QvVector4 body{m.bodyMatrix.m[12], m.bodyMatrix.m[13], m.bodyMatrix.m[14], 1.0f};
            if (!stage.LookAt({body.x + 80.0f, body.y + 10.0f, body.z + 1.0f, 1.0f}, body)) return false;
            return stage.Shoot(body) == m.hit;
        }
        return false;
    }
};

TEST_F(EnemysStageTest, PlayerShotsKillSoldiersAndTheCounterFollows) {
    GimmickStage stage;
    CGimEnemys* crowd = Start(stage, 108);
    ASSERT_NE(crowd, nullptr);
    ASSERT_GT(crowd->GetActiveCount(), 0);
    stage.Frames(2);
    EXPECT_EQ(CounterShows(), 0);
    for (int kill = 1; kill <= 3; ++kill) {
        ASSERT_TRUE(ShootAMember(stage, crowd)) << "kill " << kill;
        stage.Frames(2);
        EXPECT_EQ(crowd->GetKillCount(), kill);
        EXPECT_EQ(CounterShows(), kill);
    }
    // A member was drawn: both direction arrows are hidden the next frame.
    ASSERT_NE(g_CtrlGenerate, nullptr);
    TCSprSet* arrows = g_CtrlGenerate->missionSprites;
    ASSERT_NE(arrows, nullptr);
    ASSERT_NE(arrows->GetArrow(0), nullptr);
    EXPECT_GT(crowd->GetVisibleCount(), 0);
    EXPECT_EQ(arrows->GetArrow(0)->IsVisible() + arrows->GetArrow(1)->IsVisible(), 0);
    // Looking at the sky: no member on screen, the arrow of the side holding more.
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(stage.LookAt({0.0f, 500.0f, 0.0f, 1.0f}, {0.0f, 900.0f, 1.0f, 1.0f}));
    stage.Frames(2);
    EXPECT_EQ(crowd->GetVisibleCount(), 0);
    const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    QvVector4 p{};
    player->LocalToWorld(&p, &origin);
    int32_t behind = 0, ahead = 0;
    for (int32_t i = 0; i < CROWD_MEMBERS; ++i) {
        const SCrowdMember& m = crowd->GetMember(i);
        if (m.active != 0) (m.drawMatrix.m[14] < p.z ? behind : ahead) += 1;
    }
    EXPECT_EQ(arrows->GetArrow(0)->IsVisible(), behind > ahead ? 1 : 0) << behind << " behind, " << ahead << " ahead";
    EXPECT_EQ(arrows->GetArrow(1)->IsVisible(), behind > ahead ? 0 : 1);
    // The crowd alone holds the cached scene its members' effects are made
    // of (no fighter of this mission uses it): deleted as the set-up's end
    // deletes its subtree, its children, those effects among them, end
    // while the scene is still there.
    const ObjCacheEntry* scene = nullptr;
    for (int32_t i = 0; i < OBJ_CACHE_ENTRIES; ++i) {
        const ObjCacheEntry* e = ObjCache_GetEntry(i);
        if (e != nullptr && e->bank == CGimEnemys::kMotionBank && e->item == 0) scene = e;
    }
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->users, 1);
    int32_t seen = -1;
    new CachedSceneWatch(crowd, &seen);
    delete crowd;
    EXPECT_EQ(seen, 1) << "a child of the crowd outlived the scene";
    EXPECT_EQ(ObjCache_Find(CGimEnemys::kMotionBank, 0), nullptr) << "released with the crowd";
}

template <class T>
size_t GimmickStageChildren(const MlTask* task) {
    size_t n = 0;
    for (const MlTask* t = task->GetFirstChild(); t != nullptr; t = t->GetNext()) n += dynamic_cast<const T*>(t) != nullptr;
    return n;
}

// Every aiming member's shot made due at once.
void HurryShots(CGimEnemys* crowd) {
    for (int32_t i = 0; i < CROWD_MEMBERS; ++i) {
        SCrowdMember& m = crowd->MemberForTest(i);
        if (m.active != 0 && CrowdIsAimingState(m.memberState) && m.shotDelay >= 0.0f) m.shotTimer = m.shotDelay + 1.0f;
    }
}

TEST_F(EnemysStageTest, OneSeedGivesOneTraceAndSquadShotsHurtPlayerZerosFighter) {
    std::vector<std::vector<int32_t>> runs;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        GimmickStage stage;
        CGimEnemys* crowd = Start(stage, 4242);
        ASSERT_NE(crowd, nullptr);
        CZp* player = SceneRunner::Fighter(0);
        ASSERT_NE(player, nullptr);
        // The squad alone (the fighters hold still): states, counts, shots.
        std::vector<int32_t> trace;
        int shots = 0;
        for (int f = 0; f < 300; ++f) {
            if (f % 20 == 0) HurryShots(crowd);
            stage.Frame();
            int32_t states = 0;
            for (int32_t i = 0; i < CROWD_MEMBERS; ++i) states += (crowd->GetMember(i).memberState + 1) * (i + 1);
            const int32_t tracers = int32_t(GimmickStageChildren<TModelFx2>(crowd));
            shots += crowd->GetShotRequest();
            trace.insert(trace.end(), {crowd->GetActiveCount(), crowd->GetSpawnedCount(), states, tracers,
                                       int32_t(crowd->GetShotTo().x * 100.0f)});
        }
        EXPECT_GT(shots, 0);
        runs.push_back(trace);
        // Then player 0's fighter takes the squad's shots.
        CCharaMgr::Get()->Resume();
        int32_t lifeBefore = stage.Trace().back().life[0];
        int hurt = 0;
        for (int f = 0; f < 900 && hurt == 0; ++f) {
            if (f % 20 == 0) HurryShots(crowd);
            stage.Frame();
            const int32_t life = stage.Trace().back().life[0];
            hurt = life < lifeBefore ? 1 : 0;
            lifeBefore = life;
        }
        EXPECT_EQ(hurt, 1) << "a squad shot reached player 0";
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "entry " << i;
}

}  // namespace
