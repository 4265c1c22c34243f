// Effect instances: binding, the start delay, re-advances, life and time
// keys, respawns by repeat count, emitter controls and the finished test.
#include "effects/runtime/effect/lck_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/runtime/emitter/lck_emitter.h"
#include "effects/runtime/leaf/lck_leaf.h"
#include "tests/effects/runtime/effect/play_fixture.h"
#include "tests/support/lck_small_heap.h"

namespace {

using LckEffectTest = PlayTest;

// Keeps the reports of kind 0, which come from time keys, in the order they were logged. value1 is
// the first number after the time in a key.
std::vector<uint32_t> Keys(const PlayLog& log) {
    std::vector<uint32_t> keys;
    for (const PlayLog::Report& r : log.reports) {
        if (r.kind == 0) keys.push_back(r.value1);
    }
    return keys;
}

TEST_F(LckEffectTest, BindRefusesASecondBindAMissingSetAndAMissingEffect) {
    LckEffect* effect = Play({PlayEffect({PlayEmitter({PlayLeaf()})})});
    // The effect is bound already, so even a good set and index are refused.
    EXPECT_EQ(effect->Bind(&m_sets.back()->Set(), 0, nullptr, m_registry), 0);
    LckEffect unbound(1.0f);
    // A null set is refused without marking the effect as failed. An effect index that the set
    // lacks, as in the next bind, does set the failed flag.
    EXPECT_EQ(unbound.Bind(nullptr, 0, nullptr, m_registry), 0);
    EXPECT_EQ(unbound.GetFlags() & LCK_OBJECT_FAILED, 0);
    EXPECT_EQ(unbound.Bind(&m_sets.back()->Set(), 3, nullptr, m_registry), 0);
    EXPECT_NE(unbound.GetFlags() & LCK_OBJECT_FAILED, 0);
    // On a failed effect both calls must do nothing, and no emitter slot may appear.
    unbound.Advance(1.0f);
    unbound.Execute();
    EXPECT_EQ(unbound.Slot(0), nullptr);
    EXPECT_EQ(unbound.IsFinished(), 1);  // it can never play
    // Compared as bytes in memory, with the first character at the lowest address.
    const uint32_t tag = effect->GetTag();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tag), 4), "LKTR");
}

// Emitters made at bind on a heap with room for some of them: those that
// fit are made, and from the first refusal on the slots stay empty, with the
// heap's message once rather than once a slot.
TEST_F(LckEffectTest, BindStopsMakingEmittersAtTheFirstRefusal) {
    constexpr uint32_t kEmitters = 100;
    // Declared before the heap scope, so the data also outlives it. The effect is deleted by hand
    // at the end of the test, while the small heap is still in place.
    LckTestDataSet data({PlayEffect(std::vector<EffectEmitterDesc>(kEmitters, PlayEmitter({PlayLeaf()})))});
    LckSmallHeapScope heap(24u << 10);
    ASSERT_TRUE(heap.Ok());
    auto* effect = new LckEffect(1.0f);
    ASSERT_NE(effect, nullptr);
    testing::internal::CaptureStderr();
    // Bind reports success even when some emitters could not be made, so callers have to expect
    // empty slots.
    EXPECT_EQ(effect->Bind(&data.Set(), 0, nullptr, m_registry), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    uint32_t made = 0;
    while (made < kEmitters && effect->Slot(made) != nullptr) ++made;
    // Both bounds matter: with no emitter made, or with all 100 made, the test would not reach a
    // refusal partway through.
    EXPECT_GT(made, 0u);
    EXPECT_LT(made, kEmitters);
    for (uint32_t i = made; i < kEmitters; ++i) EXPECT_EQ(effect->Slot(i), nullptr) << i;
    EXPECT_EQ(LckSmallHeapScope::Refusals(said), 1) << said;
    delete effect;
}

TEST_F(LckEffectTest, BindWithoutARegistryTakesTheDefault) {
    ASSERT_EQ(LckSetDefaultRegistry(m_registry), 1);
    m_sets.push_back(std::make_unique<LckTestDataSet>(std::vector<EffectDesc>{PlayEffect({PlayEmitter({PlayLeaf()})})}));
    LckEffect effect(1.0f);
    // Passing no registry makes Bind use the default one. The one module made by the advance shows
    // that its factory was found there.
    ASSERT_EQ(effect.Bind(&m_sets.back()->Set(), 0, nullptr, nullptr), 1);
    effect.Advance(1.0f);
    EXPECT_EQ(Log().modulesMade, 1);
    // The registry belongs to the fixture, so the default must not keep pointing at it after the
    // test.
    LckClearDefaultRegistry();
}

TEST_F(LckEffectTest, AStartDelayOf10AtStepsOf4StartsOnTheFourthAdvanceWithItsFullStep) {
    EffectLeafDesc leaf = PlayLeaf();
    leaf.record.flags = LCK_LEAF_REPORT;
    EffectDesc desc = PlayEffect({PlayEmitter({leaf})});
    // The delay goes 10, 6, 2 and is used up on the third advance, which still does not play. The
    // fourth starts with its whole step of 4: the 2 units by which the third overran are not
    // carried over.
    desc.record.startDelay = 10.0f;
    LckEffect* effect = Play({desc});
    for (int32_t advance = 1; advance <= 3; ++advance) {
        effect->Advance(4.0f);
        effect->Execute();
        EXPECT_EQ(Log().Reports(2), 0) << advance;
        EXPECT_EQ(effect->Time(), 0.0f) << advance;
    }
    effect->Advance(4.0f);
    EXPECT_EQ(Log().Reports(2), 1);
    effect->Execute();
    EXPECT_EQ(effect->Time(), 4.0f);
}

TEST_F(LckEffectTest, ASecondAdvanceRunsWithStep0AndItsStepGoesToTheNextExecute) {
    LckEffect* effect = Play({PlayEffect({PlayEmitter({PlayLeaf()})})});
    effect->Advance(1.0f);
    EXPECT_EQ(effect->Context()->step, 1.0f);
    // No Execute came in between, so this is a second advance in one frame. The modules see a step
    // of 0, and the next Execute moves time by 3, the latest step, instead of by 1 + 3.
    effect->Advance(3.0f);
    EXPECT_EQ(effect->Context()->step, 0.0f);
    EXPECT_EQ(Log().updates, 1);  // leaves without flag 0x20 are not updated again
    effect->Execute();
    EXPECT_EQ(effect->Time(), 3.0f);
    EXPECT_FLOAT_EQ(effect->Slot(0)->FirstLeaf(0)->time, 3.0f);
    Run(effect, 1);
    EXPECT_EQ(effect->Time(), 4.0f);
}

TEST_F(LckEffectTest, LifeEndsTheInstanceBeforeThatFramesKeys) {
    EffectDesc desc = PlayEffect({PlayEmitter({PlayLeaf()})});
    desc.record.life = 30.0f;
    // The second key falls on the same time as the end of life. Life is tested first, so key 2 is
    // never reported.
    desc.timeKeys = {{29.0f, 1, 0}, {30.0f, 2, 0}};
    LckEffect* effect = Play({desc});
    Run(effect, 29);
    EXPECT_EQ(Keys(Log()), std::vector<uint32_t>{1});
    EXPECT_EQ(effect->GetFlags() & LCK_OBJECT_ENDED, 0);
    Run(effect, 1);
    EXPECT_NE(effect->GetFlags() & LCK_OBJECT_ENDED, 0);
    EXPECT_EQ(Keys(Log()), std::vector<uint32_t>{1});
    // Ending the instance removes its emitters and their leaves, which the count of live quads
    // confirms.
    EXPECT_EQ(effect->Slot(0), nullptr);
    EXPECT_EQ(CountingQuad::Alive(), 0);
}

TEST_F(LckEffectTest, TimeKeysFireInOrderOnceEach) {
    EffectDesc desc = PlayEffect({PlayEmitter({PlayLeaf()})});
    desc.timeKeys = {{5.0f, 1, 10}, {5.0f, 2, 20}, {9.0f, 3, 30}};
    LckEffect* effect = Play({desc});
    // One step of 6 passes both keys at time 5, and they fire in list order within the same frame.
    Run(effect, 1, 6.0f);
    EXPECT_EQ(Keys(Log()), (std::vector<uint32_t>{1, 2}));
    Run(effect, 1, 6.0f);
    EXPECT_EQ(Keys(Log()), (std::vector<uint32_t>{1, 2, 3}));
    Run(effect, 3, 6.0f);
    ASSERT_EQ(Keys(Log()).size(), 3u);
    // The report carries the time of the frame, 12, and not the key's own time of 9.
    EXPECT_EQ(Log().reports.back().time, 12.0f);
    EXPECT_EQ(Log().reports.back().value2, 30u);
}

TEST_F(LckEffectTest, RepeatCountsGiveTheNumberOfRuns) {
    struct Case {
        int32_t repeat;
        int32_t runs;  // in 30 frames of an emitter of life 2
    };
    // Counts of 0 and 1 both give one run, and -1 never stops. With a life of 2, thirty frames see
    // 15 runs end and a new one follow each, so with the first that makes 16.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {-1, 16}};
    for (const Case& c : cases) {
        // The log adds up over effects, so it is emptied before each case.
        Log() = PlayLog{};
        EffectEmitterDesc emitter = PlayEmitter({PlayLeaf()});
        emitter.record.life = 2.0f;
        emitter.record.repeat = c.repeat;
        LckEffect* effect = Play({PlayEffect({emitter})});
        Run(effect, 30);
        EXPECT_EQ(Log().Reports(1), c.runs) << c.repeat;
    }
}

TEST_F(LckEffectTest, StopsOfAnEndlessEmitter) {
    EffectLeafDesc leaf = PlayLeaf();
    // A new batch of leaves comes every frame, so a stopped emitter shows as a quad count that no
    // longer grows.
    leaf.record.interval = 1.0f;
    EffectEmitterDesc emitter = PlayEmitter({leaf});
    emitter.record.id = 6;
    emitter.record.repeat = -1;

    LckEffect* hard = Play({PlayEffect({emitter})});
    Run(hard, 2);
    EXPECT_EQ(hard->StopEmitter(7, 0), 0);
    // A second argument of 0 ends the emitter at once together with its leaves. With 1, as used
    // further down, it stops making leaves and the living ones go on.
    EXPECT_EQ(hard->StopEmitter(6, 0), 1);
    EXPECT_EQ(hard->Slot(0), nullptr);  // ended without a respawn
    EXPECT_EQ(CountingQuad::Alive(), 0);
    // Five more frames show that the endless repeat count does not bring the emitter back after a
    // hard stop.
    Run(hard, 5);
    EXPECT_EQ(hard->Slot(0), nullptr);

    LckEffect* soft = Play({PlayEffect({emitter})});
    Run(soft, 2);
    const int32_t alive = CountingQuad::Alive();
    // The id -1 addresses all emitters. The hard-stopped effect has no quads left, so the counts
    // here belong to this effect alone.
    EXPECT_EQ(soft->StopEmitter(-1, 1), 1);
    Run(soft, 1);
    EXPECT_EQ(CountingQuad::Alive(), alive);  // no new batch, the leaves live on
    EXPECT_EQ(soft->EnableEmitter(6), 1);
    Run(soft, 1);
    EXPECT_GT(CountingQuad::Alive(), alive);
}

TEST_F(LckEffectTest, IsFinishedOnlyOnceLeavesCameAndWent) {
    struct Case {
        const char* name;
        float spawnStart, leafLife, effectLife;
        int32_t frames;
        int32_t finished;
    };
    // An effect that has shown no leaf yet counts as unfinished, however long it runs, since its
    // leaves may still come. The end of the instance's own life finishes it regardless.
    const Case cases[] = {
        {"leaves never come", 1000.0f, 3.0f, -1.0f, 50, 0},
        {"leaves live", 0.0f, 10.0f, -1.0f, 5, 0},
        {"leaves came and went", 0.0f, 3.0f, -1.0f, 5, 1},
        {"instance ended by its life, no leaf seen", 1000.0f, 3.0f, 4.0f, 5, 1},
    };
    for (const Case& c : cases) {
        EffectLeafDesc leaf = PlayLeaf();
        leaf.record.spawnStart = c.spawnStart;
        leaf.record.lifeMin = c.leafLife;
        EffectDesc desc = PlayEffect({PlayEmitter({leaf})});
        desc.record.life = c.effectLife;
        LckEffect* effect = Play({desc});
        int32_t finished = 0;
        for (int32_t frame = 0; frame < c.frames; ++frame) {
            Run(effect, 1);
            // Asked every frame because the call itself notes that leaves are present. A single
            // call after the last frame would find none and could not tell that they had come and
            // gone.
            finished = effect->IsFinished();
        }
        EXPECT_EQ(finished, c.finished) << c.name;
    }
}

TEST_F(LckEffectTest, RestartPlaysTheEffectAgainFromItsStart) {
    EffectLeafDesc leaf = PlayLeaf();
    leaf.record.lifeMin = 2.0f;
    EffectDesc desc = PlayEffect({PlayEmitter({leaf})});
    desc.timeKeys = {{1.0f, 4, 0}};
    desc.record.startDelay = 1.0f;
    LckEffect* effect = Play({desc});
    for (int32_t frame = 0; frame < 6; ++frame) {
        Run(effect, 1);
        effect->IsFinished();  // sees the leaves come
    }
    EXPECT_EQ(effect->IsFinished(), 1);
    EXPECT_EQ(Keys(Log()).size(), 1u);
    // Restart has to reset the time, the start delay, the position in the time keys and the note
    // that leaves were seen. The checks below cover each of these.
    ASSERT_EQ(effect->Restart(), 1);
    EXPECT_EQ(effect->Time(), 0.0f);
    EXPECT_EQ(effect->IsFinished(), 0);
    Run(effect, 1);
    // The first frame is spent on the delay of 1, and the leaf comes on the second.
    EXPECT_EQ(CountingQuad::Alive(), 0);  // the delay again
    Run(effect, 1);
    EXPECT_EQ(CountingQuad::Alive(), 1);
    // The key at time 1 has fired once in each run.
    EXPECT_EQ(Keys(Log()).size(), 2u);
    LckEffect never(1.0f);
    // An effect that was never bound has nothing to restart.
    EXPECT_EQ(never.Restart(), 0);
}

TEST_F(LckEffectTest, EmitterControlsByIdAndQueries) {
    EffectLeafDesc leaf = PlayLeaf();
    leaf.record.interval = 1.0f;
    // Set before the leaf is copied into both emitters, so the modules of each one listen for key
    // 12.
    leaf.groups[0].modules[0].record.eventKey = 12;
    EffectEmitterDesc a = PlayEmitter({leaf});
    a.record.id = 1;
    EffectEmitterDesc b = PlayEmitter({leaf});
    b.record.id = 2;
    // Assigned rather than added, so this is the emitter's only flag. Bind leaves its slot empty
    // until StartEmitter is called.
    b.record.flags = LCK_EMITTER_REPORT;  // started by hand
    LckEffect* effect = Play({PlayEffect({a, b})});
    EXPECT_EQ(effect->Slot(1), nullptr);
    EXPECT_EQ(effect->IsEmitterAlive(2), 0);
    EXPECT_EQ(effect->StartEmitter(2, 0), 1);
    ASSERT_NE(effect->Slot(1), nullptr);
    // Ids and slots are separate numbers: id 2 sits in slot 1 because slots follow the order of
    // the emitters in the data.
    EXPECT_EQ(effect->FindEmitter(2), effect->Slot(1));
    EXPECT_EQ(effect->FindEmitter(3), nullptr);
    EXPECT_EQ(effect->StartEmitter(3, 0), 0);
    Run(effect, 2);
    EXPECT_EQ(effect->IsEmitterAlive(2), 1);
    EXPECT_NE(effect->GetRendererById(2), nullptr);
    EXPECT_EQ(effect->GetFirstRenderer(), effect->Slot(0)->GetFirstRenderer());
    // Id 1 belongs to the first slot, so the lookup by id and the lookup of the first leaf must
    // give the same matrix.
    EXPECT_EQ(effect->GetLeafMatrixById(1), effect->GetFirstLeafMatrix());

    // Paused: no advance, step or draw.
    EXPECT_EQ(effect->PauseEmitter(1), 1);
    const float leafTime = effect->Slot(0)->FirstLeaf(0)->time;
    const int32_t alive = CountingQuad::Alive();
    Run(effect, 3);
    EXPECT_EQ(effect->Slot(0)->FirstLeaf(0)->time, leafTime);
    // Emitter 2 adds one leaf in each of the three frames, while the paused emitter adds none.
    EXPECT_EQ(CountingQuad::Alive(), alive + 3);  // emitter 2 only
    EXPECT_EQ(effect->ResumeEmitter(-1), 1);
    Run(effect, 1);
    EXPECT_EQ(effect->Slot(0)->FirstLeaf(0)->time, leafTime + 1.0f);

    // Events reach the modules of the emitter's leaves whose key matches.
    EXPECT_EQ(effect->SendEvent(1, 11, 5, 0), 1);
    EXPECT_TRUE(Log().events.empty());
    EXPECT_EQ(effect->SendEvent(1, 12, 5, 0), 1);
    int32_t leaves = 0;
    for (LckLeaf* l = effect->Slot(0)->FirstLeaf(0); l != nullptr; l = l->next) ++leaves;
    // Each leaf has one matching module. Emitter 2 has modules with the same key, but the event
    // was sent to id 1 and must not reach them.
    EXPECT_EQ(int32_t(Log().events.size()), leaves);
    EXPECT_EQ(effect->IsFlag80Clear(), 1);
}

TEST_F(LckEffectTest, MarkedLeafRecordsGiveLaterRenderersNoAlphaWrite) {
    EffectLeafDesc leaf = PlayLeaf();
    leaf.record.interval = 1.0f;
    LckEffect* effect = Play({PlayEffect({PlayEmitter({leaf})})});
    Run(effect, 1);
    // The mark takes effect when a renderer is made. The leaf from the first frame keeps its
    // flags, and the one born in the next frame gets LCK_NODE_NO_ALPHA_WRITE.
    effect->MarkLeafRecords();
    Run(effect, 1);
    LckLeaf* first = effect->Slot(0)->FirstLeaf(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->Renderer()->renderFlags & LCK_NODE_NO_ALPHA_WRITE, 0u);
    EXPECT_NE(first->next->Renderer()->renderFlags & LCK_NODE_NO_ALPHA_WRITE, 0u);
    effect->UnmarkLeafRecords();
    // The mark is kept in the leaf record and not in the leaf, so it would go on affecting new
    // leaves until it is cleared.
    EXPECT_EQ(first->Record()->flags & LCK_LEAF_MARKED, 0u);
}

}  // namespace
