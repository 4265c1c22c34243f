// A scene's effect instances on writer-made effects in memory: one per
// effect, replaced when finished only while the restart flag is set, placed
// with their user value cleared, restarted with the callback handed on, and
// every operation gated on a loaded scene that makes instances.
#include <gtest/gtest.h>

#include <vector>

#include "effects/base/maths/lck_matrix.h"
#include "effects/runtime/effect/lck_effect.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/scene_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "tests/effects/runtime/effect/play_desc.h"
#include "tests/engine/effect_scene/effect_scene_fixture.h"
#include "tests/support/lck_small_heap.h"

namespace {

using AvpSceneInstances = EffectSceneTest;

// Times of the kind 1 reports, filled by RecordReport. It is shared by the whole file, so a test
// that reads it clears it first.
std::vector<float> g_reportTimes;

// Matches the effect callback's signature, so tests can compare its address as well as let it
// record. Reports of other kinds are dropped.
void RecordReport(int32_t kind, float time, uint32_t, uint32_t) {
    if (kind == 1) g_reportTimes.push_back(time);
}

// An effect whose emitter (made at bind, reporting, living `emitterLife`)
// spawns one quad leaf of life 3 at once.
EffectDesc ShortEffect(float emitterLife = 5.0f) {
    EffectLeafDesc leaf = PlayLeaf({});
    leaf.record.lifeMin = 3.0f;
    EffectEmitterDesc emitter = PlayEmitter({leaf});
    // A negative life makes an emitter that never ends, so an instance of such an effect never
    // finishes by itself.
    emitter.record.life = emitterLife;
    return PlayEffect({emitter});
}

// Holds the chunk bytes together with the scene loaded from them. Members are built in declaration
// order, so both byte arrays exist before the constructor body calls Load, and they outlive the
// scene on destruction. Callers must check `loaded`, since a refused load does not throw.
class LoadedScene {
public:
    LoadedScene(int32_t createInstances, std::vector<EffectDesc> effects)
        : data(WriteEffectData(effects)), resources(SceneResourceList({})), scene(createInstances) {
        loaded = scene.Load(data.data(), resources.data(), -1);
    }
    SceneBytes data, resources;
    CAvpDiamante scene;
    int32_t loaded = 0;
};

TEST_F(AvpSceneInstances, FinishedInstancesAreReplacedOnlyWhileTheRestartFlagIsSet) {
    for (int32_t restart : {1, 0}) {
        SCOPED_TRACE(restart);
        // Effect 0 ends after its emitter and leaf have run out, while effect 1 is endless. One
        // scene therefore shows a finished and a running instance side by side.
        LoadedScene s(1, {ShortEffect(), ShortEffect(-1.0f)});
        ASSERT_EQ(s.loaded, 1);
        CAvpDiamante& scene = s.scene;
        ASSERT_EQ(scene.GetInstanceCount(), 2);
        EXPECT_NE(scene.GetInstance(0)->GetFlags() & LCK_EFFECT_BOUND, 0);
        scene.SetRestart(restart);
        EXPECT_EQ(scene.IsFinished(), 0);
        LckEffect* first = scene.GetInstance(0);
        int32_t frames = 0;
        // The restart count is tested before `first` is read: once a replacement has been counted,
        // that pointer may belong to a deleted instance. The limit of 40 frames turns an effect
        // that never finishes into a failure instead of a hang.
        while (scene.GetRestartCount() == 0 && first->IsFinished() == 0 && frames < 40) {
            scene.Advance();
            scene.Execute();
            ++frames;
        }
        ASSERT_LT(frames, 40);
        // The emitter of effect 1 never ends: that instance runs on.
        EXPECT_EQ(scene.GetInstance(1)->IsFinished(), 0);
        // With the flag at 0, instance 0 may be finished here, yet the scene is not, because
        // instance 1 still runs.
        EXPECT_EQ(scene.IsFinished(), 0);
        // If the loop stopped on the finished instance, this step is the one that replaces it. If
        // the replacement was already counted, the step must not count another.
        scene.Advance();
        // The flag's value doubles as the expected count: 1 gives one replacement, 0 gives none
        // and leaves the finished instance in its slot.
        EXPECT_EQ(scene.GetRestartCount(), restart);
        EXPECT_EQ(scene.GetInstance(0)->IsFinished(), restart == 1 ? 0 : 1);
    }
}

// More instances than the heap holds: the load and every restart make those
// that fit and leave the rest empty from the first refusal on, with the
// heap's message once each rather than once an instance.
TEST_F(AvpSceneInstances, LoadAndRestartMakeInstancesUpToTheFirstRefusal) {
    constexpr int32_t kEffects = 60;
    // Declared before the scene, so the scene is destroyed while the small heap is still in place.
    LckSmallHeapScope heap(24u << 10);
    ASSERT_TRUE(heap.Ok());
    testing::internal::CaptureStderr();
    LoadedScene s(1, std::vector<EffectDesc>(kEffects, ShortEffect()));
    const std::string loadSaid = testing::internal::GetCapturedStderr();
    // Running out of room for instances does not fail the load, and the instance count still
    // covers all 60 slots, the empty ones included.
    ASSERT_EQ(s.loaded, 1);
    ASSERT_EQ(s.scene.GetInstanceCount(), kEffects);
    // Counts the filled slots from the front, then checks that no later slot is filled, so a gap
    // after the first refusal is caught.
    const auto made = [&s] {
        int32_t n = 0;
        while (n < kEffects && s.scene.GetInstance(n) != nullptr) ++n;
        for (int32_t i = n; i < kEffects; ++i) EXPECT_EQ(s.scene.GetInstance(i), nullptr) << i;
        return n;
    };
    const int32_t loaded = made();
    // Both bounds matter: with none or all 60 made, the refusal part way through would not be
    // tested.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, kEffects);
    EXPECT_EQ(LckSmallHeapScope::Refusals(loadSaid), 1) << loadSaid;
    for (int32_t restart = 1; restart <= 2; ++restart) {
        SCOPED_TRACE(restart);
        testing::internal::CaptureStderr();
        s.scene.Restart();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.scene.GetRestartCount(), restart);
        // An equal number after each restart shows that the old instances' memory was given back;
        // a leak would leave room for fewer.
        EXPECT_EQ(made(), loaded);
        EXPECT_EQ(LckSmallHeapScope::Refusals(said), 1) << said;
    }
}

TEST_F(AvpSceneInstances, PlacementRestartAndCallbackReachEveryInstance) {
    LoadedScene s(1, {ShortEffect(), ShortEffect()});
    ASSERT_EQ(s.loaded, 1);
    CAvpDiamante& scene = s.scene;
    LckMatrix m;
    LckMtxIdentity(&m);
    m.m[12] = 4.0f;
    m.m[13] = -2.0f;
    // The matrix address serves only as a non-null marker and is not used as a node. SetMatrix
    // must reset it, which the null `owner` below shows.
    for (int32_t i = 0; i < 2; ++i) scene.GetInstance(i)->SetUserValue(reinterpret_cast<LckNode*>(&m));
    scene.SetMatrix(&m);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(scene.GetInstance(i)->World()->m[12], 4.0f);
        EXPECT_EQ(scene.GetInstance(i)->World()->m[13], -2.0f);
        EXPECT_EQ(scene.GetInstance(i)->Context()->owner, nullptr);
    }

    scene.SetCallback(RecordReport);
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(scene.GetInstance(i)->Context()->callback, &RecordReport);
    // Fresh instances, the callback handed on after their bind.
    const LckEffect* before = scene.GetInstance(0);
    // Moves instance 0 off time zero, so that a time of 0 after the restart can't be left over
    // from the old instance.
    scene.GetInstance(0)->Advance(1.0f);
    scene.Restart();
    EXPECT_EQ(scene.GetRestartCount(), 1);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(scene.GetInstance(i)->Context()->callback, &RecordReport);
        EXPECT_EQ(scene.GetInstance(i)->Time(), 0.0f);
    }
    (void)before;
}

TEST_F(AvpSceneInstances, NothingHappensUnlessLoadedWithInstances) {
    // Loaded but told to make no instances: restarting and advancing must leave the count at 0,
    // and a scene with nothing to play answers finished.
    LoadedScene without(0, {ShortEffect()});
    ASSERT_EQ(without.loaded, 1);
    g_reportTimes.clear();
    without.scene.SetCallback(RecordReport);
    without.scene.Restart();
    without.scene.Advance();
    EXPECT_EQ(without.scene.GetInstanceCount(), 0);
    EXPECT_EQ(without.scene.GetRestartCount(), 0);
    EXPECT_EQ(without.scene.IsFinished(), 1);
    EXPECT_TRUE(g_reportTimes.empty());

    // The opposite case: instances are wanted but nothing was loaded, so there is no data set to
    // make them from.
    CAvpDiamante empty(1);
    empty.Restart();
    empty.Advance();
    empty.Draw();
    EXPECT_EQ(empty.GetRestartCount(), 0);
    EXPECT_EQ(empty.IsFinished(), 1);
}

TEST_F(AvpSceneInstances, ASceneEffectIsPlacedWithoutRestartingAndQueuedInTheCurrentContext) {
    // This scene makes no instances of its own and only lends its data set to the effect bound
    // below. The endless emitter keeps that effect alive through the steps.
    LoadedScene s(0, {ShortEffect(-1.0f)});
    ASSERT_EQ(s.loaded, 1);
    auto* effect = new CSceneEffect;
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->Bind(s.scene.GetDataSet(), 0, nullptr, nullptr), 1);
    for (int i = 0; i < 3; ++i) {
        effect->Advance(1.0f);
        effect->Execute();
    }
    const float time = effect->Time();
    EXPECT_GT(time, 0.0f);
    LckMatrix m;
    LckMtxIdentity(&m);
    m.m[14] = 7.0f;
    effect->SetMatrix(&m);
    EXPECT_EQ(effect->World()->m[14], 7.0f);
    // Unchanged time and a still occupied emitter slot show that placing the effect did not
    // restart it.
    EXPECT_EQ(effect->Time(), time);
    EXPECT_TRUE(effect->EmitterCount() == 1 && effect->Slot(0) != nullptr);

    // Draw queues into the current pass's context, so a pass has to be chosen first.
    ASSERT_NE(RenderPassMgr_SetCurrent(RENDER_PASS_GAME), nullptr);
    EXPECT_EQ(effect->Context()->drawQueued, 0);
    effect->Draw();
    EXPECT_EQ(effect->Context()->drawQueued, 1);
    EndFrame();
    // Deleted only after the frame it was queued in has ended, and while `s`, whose data set it is
    // bound to, still exists.
    delete effect;
}

}  // namespace
