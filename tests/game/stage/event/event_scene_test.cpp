// The event scene's play: the shared win event's variants, effects,
// durations and motion sets; the countdown's last advance; the skip in ten
// sub-steps and its refusal near the skip time; the players' reactions to
// long events; play resumed once; an event without its bank ended by Stop.
#include <gtest/gtest.h>

#include "engine/effect_scene/scene_effect.h"
#include "game/fighter/effect/zp_effect.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/entity/entity_loader.h"
#include "tests/game/stage/event/event_objects_bank.h"
#include "tests/game/stage/event/event_scene_fixture.h"
#include "tests/support/stage_set_up.h"

namespace {

const SEventSetup kWinSetup = {nullptr, 0, 0, 2, 0, 3, 0};

TEST_F(EventSceneTest, WinEventsOfTypeTwoCycleThroughTheVariants) {
    LoadWinBank();
    CZp* own = AddChara(0, 2);
    CZp* other = AddChara(1, 3);
    struct Expected {
        int32_t variant, effect;
        float duration;
        int32_t motionSet;
    };
    const Expected expected[] = {{1, 7, 380.0f, 5}, {2, 8, 360.0f, 6}, {0, 6, 600.0f, 4}};
    for (const Expected& e : expected) {
        TEventScene* event = TEventScene::PlayEvent00(m_root, 0, 0, &kWinSetup, 0);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(EventSceneGetWinVariant(), e.variant);
        ASSERT_NE(event->GetEffectA(), nullptr);
        EXPECT_EQ(event->GetEffectA()->IsEmitterAlive(EventEmitterId(e.effect)), 1) << e.effect;
        EXPECT_EQ(event->GetEffectA()->IsEmitterAlive(EventEmitterId(0)), e.effect == 0 ? 1 : 0);
        EXPECT_EQ(event->IsCountdownOn(), 1);
        EXPECT_EQ(event->GetCountdown(), e.duration);
        EXPECT_EQ(own->GetMotionRequest(), e.motionSet);
        EXPECT_EQ(other->GetDisp(), 0);  // the loser is hidden
        event->Kill();
        m_tasks->DeleteKilled();
    }
}

TEST_F(EventSceneTest, TheCountdownsLastAdvanceStopsAtTheDurationAndTheNextMainFinishes) {
    LoadWinBank();
    AddChara(0, 2);
    CFrameTimer::SetPausedStep(1.5f);
    TEventScene* event = TEventScene::PlayEvent00(m_root, 0, 0, &kWinSetup, 0);  // 380 frames
    ASSERT_NE(event->GetEffectA(), nullptr);
    int32_t mains = 0;
    while (event->GetElapsed() < 380.0f && mains < 400) {
        EXPECT_FALSE(Finished(event));
        event->Main();
        event->Finish();
        ++mains;
    }
    EXPECT_EQ(mains, 254);  // 253 whole steps to 379.5, then half a step
    EXPECT_FLOAT_EQ(event->GetElapsed(), 380.0f);
    EXPECT_FLOAT_EQ(event->GetEffectA()->Time(), 380.0f);
    EXPECT_FALSE(Finished(event));
    event->Main();
    EXPECT_TRUE(Finished(event));
    EXPECT_EQ(event->IsFinished(), 1);
    EXPECT_FLOAT_EQ(event->GetElapsed(), 380.0f);
}

// An event of the bank's effect 0 made as Create makes it, with a skip time.
TEventScene* SkippableEvent(MlTask* root, float skipTime) {
    const SEventSetup setup = {nullptr, 0, 0, 0, 0, -1, 0};
    auto* event = new TEventScene(root, 6, -1, skipTime, &setup, 0, 0);
    event->LoadScenes(TEventScene::kWinBank, 0, 1, -1, -1);
    event->CreateInstances(-1, -1);
    return event;
}

TEST_F(EventSceneTest, ASkipJumpsToTheSkipTimeInTenSubStepsAndMarksTheActorsSkipped) {
    LoadWinBank(1);
    TEventScene* event = SkippableEvent(m_root, 300.0f);
    ASSERT_NE(event->GetEffectA(), nullptr);
    for (int32_t i = 0; i < 100; ++i) {
        event->Main();
        event->Finish();
    }
    ASSERT_FLOAT_EQ(event->GetElapsed(), 100.0f);
    EXPECT_EQ(TEventActor::IsSkipped(), 0);
    EXPECT_EQ(TEventScene::Skip(event), event);
    event->Main();
    event->Finish();
    EXPECT_FLOAT_EQ(event->GetElapsed(), 300.0f);
    EXPECT_FLOAT_EQ(event->GetEffectA()->Time(), 300.0f);
    EXPECT_FLOAT_EQ(event->GetTotalTime(), 300.0f);
    EXPECT_EQ(TEventActor::IsSkipped(), 1);
    EXPECT_EQ(TEventActor::IsFastForward(), 0);
    // The request lasted one Main: the next steps by a frame.
    event->Main();
    EXPECT_FLOAT_EQ(event->GetElapsed(), 301.0f);
}

TEST_F(EventSceneTest, SkipIsRefusedWithinTwoFramesOfTheSkipTimeOrWithoutOne) {
    LoadWinBank(1);
    struct Case {
        float skipTime, elapsed;
        bool skips;
    };
    const Case cases[] = {{300.0f, 297.5f, true}, {300.0f, 298.0f, true}, {300.0f, 298.5f, false},
                          {300.0f, 300.0f, false}, {-1.0f, 0.0f, false}};
    for (const Case& c : cases) {
        TEventScene* event = SkippableEvent(m_root, c.skipTime);
        CFrameTimer::SetPausedStep(c.elapsed);
        if (c.elapsed > 0.0f) event->Main();
        CFrameTimer::SetPausedStep(1.0f);
        ASSERT_FLOAT_EQ(event->GetElapsed(), c.elapsed);
        EXPECT_EQ(TEventScene::CanSkip(event), c.skips ? 1 : 0) << c.elapsed;
        EXPECT_EQ(TEventScene::Skip(event), c.skips ? event : nullptr) << c.elapsed;
        event->Kill();
        m_tasks->DeleteKilled();
    }
}

TEST_F(EventSceneTest, LongEventsOfKindsTwoAndThreeMakeThePlayersReact) {
    LoadWinBank(1);
    CZp* p0 = AddChara(0, 2);
    CZp* p1 = AddChara(1, 3);
    ASSERT_NE(p0->GetEffect(0), nullptr);
    ASSERT_NE(p1->GetEffect(0), nullptr);
    for (int32_t kind : {2, 3}) {
        TEventScene* event = TEventScene::PlayEvent00(m_root, 0, kind, &kWinSetup, 0);
        ASSERT_NE(event->GetEffectA(), nullptr);
        p0->GetEffect(0)->ForceOff();
        p1->GetEffect(0)->ForceOff();
        // Total time after each Main, and whether each player's effect is on
        // (first reaction on, second off).
        struct Step {
            float total;
            int32_t on0, on1;
        };
        const Step steps[] = {{500.0f, 0, 0}, {501.0f, 1, 0}, {600.5f, 0, 1}, {700.5f, 0, 0}};
        float total = 0.0f;
        for (const Step& s : steps) {
            CFrameTimer::SetPausedStep(s.total - total);
            event->Main();
            total = s.total;
            ASSERT_FLOAT_EQ(event->GetTotalTime(), s.total);
            EXPECT_EQ(p0->GetEffect(0)->IsOn(), s.on0) << kind << " at " << s.total;
            EXPECT_EQ(p1->GetEffect(0)->IsOn(), s.on1) << kind << " at " << s.total;
        }
        CFrameTimer::SetPausedStep(1.0f);
        event->Kill();
        m_tasks->DeleteKilled();
    }
}

TEST_F(EventSceneTest, PlayIsResumedOnceWhetherTheEventEndedBeforeItsDestruction) {
    LoadWinBank(1);
    StageSetUp stage;
    auto* loader = new TEntityLoaderList(m_root, nullptr, 0);
    stage.Get()->loaderList = loader;
    stage.Install();
    for (bool endFirst : {true, false}) {
        TCtrlGenerate::SuspendPlay();
        ASSERT_NE(loader->GetFlags() & 0x0EF08000u, 0u);
        const SEventSetup setup = {nullptr, 0, 0, 0, 0, -1, 0};
        auto* event = new TEventScene(m_root, 6, -1, -1.0f, &setup, 1, 0);  // drawn off-screen
        if (endFirst) {
            TEventScene::End(event);
            EXPECT_EQ(TEventScene::GetState(event), 1);
            EXPECT_EQ(loader->GetFlags() & 0x0EF08000u, 0u) << "End resumes play";
            TEventScene::End(event);  // once only
            TCtrlGenerate::SuspendPlay();  // play stopped again after the event ended
        }
        event->Kill();
        m_tasks->DeleteKilled();
        EXPECT_EQ((loader->GetFlags() & 0x0EF08000u) != 0, endFirst) << "end first " << endFirst;
    }
    stage.Get()->loaderList = nullptr;
}

TEST_F(EventSceneTest, AnEventWhoseBankIsNotLoadedRunsUntilStopped) {
    TEventScene* event = TEventScene::PlayEvent00(m_root, 0, 1, &kWinSetup, 0);
    EXPECT_EQ(event->IsLoaded(), 0);
    EXPECT_EQ(event->GetEffectA(), nullptr);
    for (int32_t i = 0; i < 1000; ++i) Frame();
    EXPECT_FALSE(Finished(event));
    EXPECT_EQ(TEventScene::GetState(event), 0);
    TEventScene::Stop(event);
    Frame();
    EXPECT_TRUE(Finished(event));
    EXPECT_EQ(TEventScene::GetState(event), 1);
}

}  // namespace

namespace {

TEST_F(EventSceneTest, TheSixteenObjectsOfTheSceneArePosedEveryDraw) {
    BankWriter w = EventObjectsBank();
    PutBank(kCommonBank, w);
    LoadBank(kCommonBank);
    const SEventSetup setup = {nullptr, 0, 0, 0, 0, -1, 0};
    auto* event = new TEventScene(m_root, 6, -1, 300.0f, &setup, 0, 0);
    event->LoadScenes(kCommonBank, kDataItem, kResourceItem, -1, -1);
    ASSERT_EQ(event->CreateInstances(-1, -1), 1);
    for (int32_t i = 0; i < TEventScene::kObjects; ++i) {
        LckObjectNode* object = event->GetObject(i);
        ASSERT_NE(object, nullptr) << "object " << i;
        EXPECT_NE(object->model, nullptr) << i;
    }
    event->Main();
    event->Draw();
    for (int32_t i = 0; i < TEventScene::kObjects; ++i) EXPECT_NE(event->GetObject(i)->nodeMatrices, nullptr) << i;
    event->Kill();
    m_tasks->DeleteKilled();
}

}  // namespace
