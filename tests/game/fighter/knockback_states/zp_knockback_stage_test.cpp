// Heavy hits end to end on the sample data set's test stage (bank 490, its
// ground colliders in the ground probe's list, as the stage background
// registers them): a sample rival of type 0 flies, lands, lies down until
// its timer runs out and walks back to cover; a lethal heavy hit ends in
// LoseFaceUp with the result word 2. The flying body strikes the bodies it
// touches; the landing and the head shot show their effects of the sample
// set's cached scene of bank 320.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/stage/coll_mgr.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/effect_scene/scene_effect.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/zp/zp.h"
#include "tests/support/cached_common_scene.h"
#include "tests/support/test_hide_place.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/sample_chara_banks.h"
#include "tests/support/stage_set_up.h"

namespace {

using namespace ZpAction;

constexpr int32_t kTestStageBank = 490;  // "test_stage3"
constexpr int32_t kTestStageGround[] = {20, 24, 25};
constexpr int32_t kHeavyAttack = 12;
constexpr int32_t kNoInput = 2;  // the controller type without input

class ZpKnockBackStage : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    ZpKnockBackStage() { m_unshaded = true; }
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_stage.Install();
        CsdLoad();
        ASSERT_NE(CsdGetRecord(0), nullptr);
        ASSERT_EQ(LifeBullet::Create(), 1);  // the game's frame has made the sync block
        const int32_t types[3] = {0, 0, 0};
        LifeBullet::Init(types, 3);
        DataBank_RequestLoad("test", kTestStageBank);
        CJobQue::DoAllJobs();
        for (int32_t item : kTestStageGround) {
            CCollMgr::Collider* ground = CCollMgr::NearestCollider::CreateFromBank(kTestStageBank, item);
            ASSERT_NE(ground, nullptr) << item;
            CCollMgr::Add(1, ground);
        }
        // A chain of three hiding places of area 1 along x, covering toward +z.
        for (int32_t i = 0; i < 3; ++i) {
            const float x = 100.0f - 100.0f * float(i);
            m_hides.push_back(std::make_unique<TestHidePlace>(1, i, 13, QvVector4{x, 0, 0, 1.0f},
                                                         QvVector4{x, 0, 20.0f, 1.0f}));
        }
        m_root = new MlTask(&m_system);
        ASSERT_NE(CCharaMgr::Create(m_root), nullptr);
        SampleCharaTypeData(0, true);
        ASSERT_TRUE(CCharaMgr::IsDataReady());
    }
    void TearDown() override {
        CCharaMgr::DataRelease();
        m_system.KillAll();
        m_system.DeleteKilled();
        m_scene.reset();  // after the characters: their effects end on its data
        CCollMgr::RemoveAll(31);
        m_hides.clear();
        DataBank_RequestRelease("test", kTestStageBank);
        CJobQue::DoAllJobs();
        LifeBullet::Destroy();
        m_stage.Remove();
        GameFrameTest::TearDown();
    }
    // The rival of slot 1 waiting at hiding place 1, without input.
    CZp* MakeRival() {
        CCharaMgr::EntryChara({kNoInput, 0, 1, 1, 1, 0, 0});
        CZp* zp = CCharaMgr::GetRivalChara(1);
        if (zp == nullptr) return nullptr;
        zp->Reset({7, 1, 0, 0, 0});
        SetLife(1, 100);
        for (int i = 0; i < 5; ++i) ManagerFrame();
        return zp;
    }
    // The life in force from the next frame on.
    static void SetLife(int32_t slot, int32_t life) {
        LifeBullet::SetLife(slot, life);
        PlayerSync::Exchange();
    }
    // A heavy attack from 30 in front of the rival.
    static void HeavyHit(CZp* zp, float damage) {
        QvVector4 at;
        zp->GetWorldPosition(&at);
        const QvVector4 from{at.x, at.y, at.z + 30.0f, 1.0f};
        zp->AddHit(kHeavyAttack, 1, damage, 0, &from, &at);
    }
    void ManagerFrame() {
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunFinish();
        m_system.DeleteKilled();
    }
    // The states the rival passes through, each once in order, over n frames
    // or until the stop state.
    std::vector<int32_t> Run(CZp* zp, int n, int32_t stop) {
        std::vector<int32_t> seen;
        for (int i = 0; i < n; ++i) {
            ManagerFrame();
            const int32_t id = zp->GetActionState();
            if (seen.empty() || seen.back() != id) seen.push_back(id);
            if (id == stop) break;

        }
        return seen;
    }

    // The live effect tasks under the character showing effect `number`.
    template <class T = TDrawTask>
    static std::vector<T*> Effects(CZp* zp, int32_t number) {
        std::vector<T*> out;
        for (MlTask* t = zp->GetFirstChild(); t != nullptr; t = t->GetNext()) {
            auto* task = dynamic_cast<T*>(t);
            if (task == nullptr || task->IsKilled()) continue;
            CEffectHolder* holder = task->GetModelHolder();
            if (holder->GetNumber() == number && holder->GetEffect() != nullptr) out.push_back(task);
        }
        return out;
    }
    static int32_t EffectCount(CZp* zp) {
        int32_t n = 0;
        for (MlTask* t = zp->GetFirstChild(); t != nullptr; t = t->GetNext())
            n += dynamic_cast<TDrawTask*>(t) != nullptr && !t->IsKilled() ? 1 : 0;
        return n;
    }
    // Frames until the heavy hit's flight has landed.
    void FlyUntilLanded(CZp* zp) {
        for (int i = 0; i < 200 && zp->GetActionState() != GoOffEnd; ++i) ManagerFrame();
    }

    StageSetUp m_stage;
    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    std::vector<std::unique_ptr<TestHidePlace>> m_hides;
    std::optional<CachedCommonScene> m_scene;
};

float Distance(const QvVector4& a, const QvVector4& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

QvVector4 Translation(const float* m) { return {m[12], m[13], m[14], 1.0f}; }

// A body sphere in the body list for the test's length.
class ListedSphere {
public:
    ListedSphere(float radius, const QvVector4& at, int32_t group)
        : m_body(CBodySphere::Create(radius, &at, group)) {
        CBodyMgr::Add(m_body);
    }
    ~ListedSphere() {
        CBodyMgr::Remove(m_body);
        m_body->OnUnregister();
    }
    CBodySphere* operator->() const { return m_body; }

private:
    CBodySphere* m_body;
};

TEST_F(ZpKnockBackStage, AHeavyHitBlowsTheRivalOffAndItComesBackToCover) {
    CZp* zp = MakeRival();
    ASSERT_NE(zp, nullptr);
    ASSERT_TRUE(zp->GetActionState() == BaseStart || zp->GetActionState() == BaseWait) << zp->GetActionState();
    QvVector4 before;
    zp->GetWorldPosition(&before);
    HeavyHit(zp, 1.0f);
    ManagerFrame();
    ASSERT_EQ(zp->GetActionState(), GoOffStart);
    EXPECT_EQ(zp->GetScoreValue(), 4) << "a blow from the front";
    // It flies until it has landed with its flight motion over.
    int flight = 0;
    while (flight < 200 && zp->GetActionState() == GoOffStart) {
        ManagerFrame();
        ++flight;
    }
    ASSERT_EQ(zp->GetActionState(), GoOffEnd);
    EXPECT_GT(flight, 10);
    // On the floor: the flight ended on a contact with it; the probe of the
    // landing motion's first frames finds it again (the contact points lie
    // where the pose puts them, lying flat on the back).
    int settle = 0;
    while (settle < 3 && !zp->IsGrounded() && zp->GetActionState() == GoOffEnd) {
        ManagerFrame();
        ++settle;
    }
    EXPECT_TRUE(zp->IsGrounded());
    QvVector4 landed;
    zp->GetWorldPosition(&landed);
    EXPECT_GT(std::abs(landed.x - before.x) + std::abs(landed.z - before.z), 5.0f) << "carried off";

    // It lies down until the down timer (word 47, 120 frames) runs out.
    for (int i = 0; i < 200 && zp->GetActionState() == GoOffEnd; ++i) ManagerFrame();
    ASSERT_EQ(zp->GetActionState(), GoOffDown);
    int down = 0;
    while (down < 300 && zp->GetActionState() == GoOffDown) {
        ManagerFrame();
        ++down;
    }
    EXPECT_GE(down, 119);
    EXPECT_LE(down, 123);
    EXPECT_EQ(zp->GetActionState(), MoveRecover);
    // Then it runs back to cover.
    const std::vector<int32_t> back = Run(zp, 1500, BaseWait);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back(), BaseWait) << "back at cover";
    const QvVector4* base = zp->GetBasePoint();
    const QvVector4* at = zp->GetLocalPosition();
    EXPECT_LT(std::abs(at->x - base->x) + std::abs(at->z - base->z), 10.0f) << "at its base";
    EXPECT_EQ(zp->GetResultValue(), 0);
}

TEST_F(ZpKnockBackStage, AHeavyHitOfTheLastLifeEndsFaceUpWithResultTwo) {
    CZp* zp = MakeRival();
    ASSERT_NE(zp, nullptr);
    SetLife(1, 1);
    HeavyHit(zp, 100.0f);
    const std::vector<int32_t> seen = Run(zp, 1500, 0);
    EXPECT_EQ(seen, (std::vector<int32_t>{GoOffStart, GoOffEnd, LoseFaceUp}));
    EXPECT_EQ(zp->GetActionState(), LoseFaceUp);
    EXPECT_EQ(zp->GetResultValue(), 2);
}

TEST_F(ZpKnockBackStage, TheRopeAndTutorialMotionsOfTheSampleSetPlay) {
    // Type 9's motion bank holds the rope's; bank 193 the tutorial's stand.
    SampleCharaTypeData(0, false);
    SampleCharaTypeData(9, true);
    DataBank_RequestLoad("test", 193);
    CJobQue::DoAllJobs();
    CCharaMgr::EntryChara({kNoInput, 9, 1, 1, 1, 0, 0});
    CZp* zp = CCharaMgr::GetRivalChara(1);
    ASSERT_NE(zp, nullptr);
    zp->Reset({7, 1, 0, 0, 0});
    zp->SetKeepOnBase(0);  // the ride's place is not the base
    struct Case {
        int32_t request, state, bank, motion;
    } cases[] = {{73, RopeWait, 143, 6}, {75, RopeDamage, 143, 5}, {66, Tutorial, 193, 5}};
    for (const Case& c : cases) {
        zp->RequestDefault(c.request);
        ManagerFrame();
        ASSERT_EQ(zp->GetActionState(), c.state) << c.request;
        const MotionPlayParam* param = zp->GetMotionPlayer()->GetTrackParam(0);
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->bank, c.bank) << c.request;
        EXPECT_EQ(param->number, c.motion) << c.request;
        EXPECT_NE(param->motion, nullptr) << c.request << ": in the sample set";
    }
    DataBank_RequestRelease("test", 193);
}

TEST_F(ZpKnockBackStage, TheFlyingBodyStrikesTheNonCharacterBodiesItTouches) {
    CZp* zp = MakeRival();
    ASSERT_NE(zp, nullptr);
    QvVector4 at;
    zp->GetWorldPosition(&at);
    at.y += 8.0f;
    ListedSphere touched(40.0f, at, 0);
    ListedSphere character(40.0f, at, 1);  // a character's body: never struck
    ListedSphere far(5.0f, {at.x + 1000.0f, at.y, at.z, 1.0f}, 0);
    auto struck = [&] {
        const bool hit[3] = {touched->IsHit(), character->IsHit(), far->IsHit()};
        CBodyMgr::Update();
        return std::vector<bool>(hit, hit + 3);
    };
    // Standing at cover the body strikes nothing.
    for (int i = 0; i < 3; ++i) {
        ManagerFrame();
        EXPECT_EQ(struck(), (std::vector<bool>{false, false, false})) << zp->GetActionState();
    }
    HeavyHit(zp, 1.0f);
    ManagerFrame();
    ASSERT_EQ(zp->GetActionState(), GoOffStart);
    CBodyMgr::Update();
    ManagerFrame();  // the flight's first Prepare
    EXPECT_EQ(struck(), (std::vector<bool>{true, false, false}));
    ManagerFrame();
    ASSERT_TRUE(touched->IsHit());
    int32_t kind = 0, source = 0;
    float power = 0.0f;
    ASSERT_TRUE(touched->GetHitKind(&kind));
    ASSERT_TRUE(touched->GetHitSource(&source));
    ASSERT_TRUE(touched->GetHitPower(&power));
    EXPECT_EQ(kind, 15);
    EXPECT_EQ(source, zp->GetHandle());
    EXPECT_EQ(power, 1.0f);
    // Lying on the ground after the landing it strikes nothing again.
    FlyUntilLanded(zp);
    for (int i = 0; i < 200 && zp->GetActionState() != GoOffDown; ++i) ManagerFrame();
    ASSERT_EQ(zp->GetActionState(), GoOffDown);
    CBodyMgr::Update();
    ManagerFrame();
    EXPECT_EQ(struck(), (std::vector<bool>{false, false, false}));
}

TEST_F(ZpKnockBackStage, TheLandingShowsItsOneShotEffectWhereTheCharacterLandedUntilItEnds) {
    m_scene.emplace();
    ASSERT_NE(CZp::CachedDataSet(320), nullptr);
    CZp* zp = MakeRival();
    ASSERT_NE(zp, nullptr);
    HeavyHit(zp, 1.0f);
    ManagerFrame();
    ASSERT_EQ(zp->GetActionState(), GoOffStart);
    FlyUntilLanded(zp);
    ASSERT_EQ(zp->GetActionState(), GoOffEnd);
    std::vector<TDrawTaskLinked*> shown = Effects<TDrawTaskLinked>(zp, 6);
    ASSERT_EQ(shown.size(), 1u);
    QvVector4 landed;
    zp->GetWorldPosition(&landed);
    // Where it touched down: the landing frame still carries it on a little.
    EXPECT_LT(Distance(Translation(shown[0]->GetMatrix()->m), landed), 3.0f);
    // The sample scene's effect lasts 40 frames; then its task ends.
    const uint32_t id = shown[0]->GetId();
    int frames = 0;
    while (frames < 120 && zp->FindLiveTask(id, nullptr) != nullptr) {
        ManagerFrame();
        ++frames;
    }
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 120) << "ended with its effect";
}

TEST_F(ZpKnockBackStage, WithoutTheCachedSceneTheHeadShotShowsNoEffect) {
    ASSERT_EQ(CZp::CachedDataSet(320), nullptr);
    CZp* zp = MakeRival();
    ASSERT_NE(zp, nullptr);
    const int32_t before = EffectCount(zp);
    zp->RequestDefault(23);
    ManagerFrame();
    ASSERT_EQ(zp->GetActionState(), HeadShot);
    EXPECT_EQ(EffectCount(zp), before);
    ManagerFrame();
    EXPECT_EQ(zp->GetActionState(), HeadShot) << "the state runs on";
}

TEST_F(ZpKnockBackStage, TheHeadShotsFlashAndItsEffectsOnTheHeadThatFollowIt) {
    m_scene.emplace();
    ASSERT_NE(CZp::CachedDataSet(320), nullptr);
    CZp* other = MakeRival();
    ASSERT_NE(other, nullptr);
    other->RequestDefault(23);
    ManagerFrame();
    ASSERT_EQ(other->GetActionState(), HeadShot);
    EXPECT_EQ(Effects<TDrawTaskLinked>(other, 7).size(), 1u);
    for (int32_t number : {8, 9}) {
        const std::vector<TDrawTask*> on = Effects(other, number);
        ASSERT_EQ(on.size(), 1u) << number;
    }
    // Moved 50 along x, the head's effects go with it.
    QvVector4 at;
    other->GetWorldPosition(&at);
    other->SetLocalPosition({at.x + 50.0f, at.y, at.z, 1.0f});
    ManagerFrame();
    QvMatrix head;
    other->GetPartMatrix(&head, 2);
    for (int32_t number : {8, 9}) {
        const std::vector<TDrawTask*> on = Effects(other, number);
        ASSERT_EQ(on.size(), 1u) << number;
        const QvVector4 shown = Translation(on[0]->GetModelHolder()->GetEffect()->World()->m);
        EXPECT_LT(Distance(shown, Translation(head.m)), 2.0f) << number;
        EXPECT_GT(shown.x, at.x + 40.0f) << number;
    }
}

}  // namespace
