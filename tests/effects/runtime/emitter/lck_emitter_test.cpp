// Emitters played by one-effect instances: the spawn schedule and batch
// sizes, frozen clocks, matrices handed over links and attachment, tree
// mode, and the draw-list sort.
#include "effects/runtime/emitter/lck_emitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "effects/base/maths/lck_matrix.h"
#include "effects/runtime/leaf/lck_leaf.h"
#include "tests/effects/runtime/effect/play_fixture.h"

namespace {

class LckEmitterTest : public PlayTest {
protected:
    // The emitter times of the batches reported in frames of step 1.
    std::vector<float> BatchTimes(const EffectLeafDesc& leaf, int32_t frames) {
        EffectLeafDesc reported = leaf;
        reported.record.flags |= LCK_LEAF_REPORT;
        LckEffect* effect = Play({PlayEffect({PlayEmitter({reported})})});
        Run(effect, frames);
        std::vector<float> times;
        for (const PlayLog::Report& r : Log().reports) {
            if (r.kind == 2) times.push_back(r.time);
        }
        return times;
    }
    static int32_t ChainLength(const LckLeaf* leaf) {
        int32_t n = 0;
        for (; leaf != nullptr; leaf = leaf->next) ++n;
        return n;
    }
};

TEST_F(LckEmitterTest, BatchesFollowStartIntervalDurationAndChance) {
    struct Case {
        const char* name;
        float start, interval, duration, chance;
        std::vector<float> times;
    };
    const Case cases[] = {
        {"interval 0: one batch", 0.0f, 0.0f, -1.0f, 100.0f, {0.0f}},
        {"interval 0, start 3", 3.0f, 0.0f, -1.0f, 100.0f, {3.0f}},
        {"start 5, interval 2, duration 4", 5.0f, 2.0f, 4.0f, 1.0f, {5.0f, 7.0f}},
        {"interval 3, no duration", 0.0f, 3.0f, -1.0f, 100.0f, {0.0f, 3.0f, 6.0f, 9.0f}},
        {"chance 0: only the first", 0.0f, 1.0f, -1.0f, 0.0f, {0.0f}},
    };
    for (const Case& c : cases) {
        Log() = PlayLog{};
        EffectLeafDesc leaf = PlayLeaf();
        leaf.record.spawnStart = c.start;
        leaf.record.interval = c.interval;
        leaf.record.duration = c.duration;
        leaf.record.chance = c.chance;
        EXPECT_EQ(BatchTimes(leaf, 11), c.times) << c.name;
    }
}

TEST_F(LckEmitterTest, BatchSizesByCountMaximumAndDistanceBand) {
    struct Case {
        const char* name;
        float count, maximum, chance;
        float bandNear, bandFar, farChance, farMin, farMax;
        int32_t low, high;  // every batch within; both seen
    };
    // The default camera's eye is 200 from the emitter: D = 40000.
    const Case cases[] = {
        {"count 3, no maximum", 3.0f, -1.0f, 100.0f, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 3, 3},
        {"count 3, maximum 5", 3.0f, 5.0f, 100.0f, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 3, 5},
        {"chance 50", 2.0f, -1.0f, 50.0f, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0, 2},
        {"beyond far", 1.0f, -1.0f, 100.0f, 0.0f, 100.0f, 100.0f, 7.0f, -1.0f, 7, 7},
        {"beyond far, far chance 0", 1.0f, -1.0f, 100.0f, 0.0f, 100.0f, 0.0f, 7.0f, -1.0f, 0, 0},
        {"half way in the band", 2.0f, -1.0f, 100.0f, 0.0f, 80000.0f, 100.0f, 6.0f, -1.0f, 4, 4},
        {"below near", 2.0f, -1.0f, 100.0f, 50000.0f, 90000.0f, 0.0f, 9.0f, -1.0f, 2, 2},
    };
    for (const Case& c : cases) {
        EffectLeafDesc leaf = PlayLeaf();
        leaf.record.interval = 1.0f;
        leaf.record.lifeMin = 1.0f;  // each batch gone before the next
        leaf.record.batchMin = c.count;
        leaf.record.batchMax = c.maximum;
        leaf.record.chance = c.chance;
        leaf.record.bandNear = c.bandNear;
        leaf.record.bandFar = c.bandFar;
        leaf.record.farChance = c.farChance;
        leaf.record.farBatchMin = c.farMin;
        leaf.record.farBatchMax = c.farMax;
        LckEffect* effect = Play({PlayEffect({PlayEmitter({leaf})})});
        bool sawLow = false, sawHigh = false;
        for (int32_t frame = 0; frame < 200; ++frame) {
            effect->Advance(1.0f);
            const int32_t n = ChainLength(effect->Slot(0)->FirstLeaf(0));
            EXPECT_GE(n, c.low) << c.name;
            EXPECT_LE(n, c.high) << c.name;
            sawLow |= n == c.low;
            sawHigh |= n == c.high;
            effect->Execute();
        }
        EXPECT_TRUE(sawLow && sawHigh) << c.name;
    }
}

TEST_F(LckEmitterTest, StepsBelowAHundredthFreezeTheClocksButNotTheLeaves) {
    EffectLeafDesc leaf = PlayLeaf();
    leaf.record.interval = 1.0f;
    leaf.record.flags = LCK_LEAF_REPORT;
    LckEffect* effect = Play({PlayEffect({PlayEmitter({leaf})})});
    Run(effect, 300, 0.005f);
    LckEmitter* emitter = effect->Slot(0);
    EXPECT_EQ(emitter->Context()->time, 0.0f);
    EXPECT_EQ(Log().Reports(2), 1);  // no accumulator reached the interval
    ASSERT_NE(emitter->FirstLeaf(0), nullptr);
    EXPECT_NEAR(emitter->FirstLeaf(0)->time, 1.5f, 1e-3f);
    EXPECT_NEAR(effect->Time(), 1.5f, 1e-3f);  // the effect's own clock runs on
}

void Place(LckEffect* effect, float x, float y, float z) {
    const LckVec3 v = {x, y, z, 1.0f};
    LckMtxSetTranslation(effect->World(), &v);
}

// Emitter 0's leaf (life 3) ends at (4, 5, 6); emitter 0 ends at 5 and its
// link starts emitter 1 at the place of that leaf, rotation dropped.
TEST_F(LckEmitterTest, AnEndedFirstLeafHandsItsMatrixOverALink) {
    EffectLeafDesc leaf = PlayLeaf();
    leaf.record.lifeMin = 3.0f;
    leaf.record.keepRotation = 1;
    EffectEmitterDesc first = PlayEmitter({leaf});
    first.record.life = 5.0f;
    first.links = {{0x02, 0, 1}, {0x02, 0, 7}};  // the second target is outside the table
    EffectEmitterDesc second = PlayEmitter({leaf});
    second.leaves[0].record.lifeMin = -1.0f;
    second.record.flags = LCK_EMITTER_REPORT;  // made only by the link
    LckEffect* effect = Play({PlayEffect({first, second})});
    LckMtxRotateZ(effect->World(), 0x4000, nullptr);
    Place(effect, 7.0f, 8.0f, 9.0f);
    Run(effect, 2);
    Place(effect, 4.0f, 5.0f, 6.0f);
    Run(effect, 1);  // the leaf ends where this frame put it
    Place(effect, 100.0f, 0.0f, 0.0f);
    EXPECT_EQ(effect->Slot(0)->HasLeaves(), 0);
    ASSERT_EQ(effect->Slot(1), nullptr);
    Run(effect, 2);
    ASSERT_NE(effect->Slot(1), nullptr);
    EXPECT_EQ(effect->Slot(0), nullptr);
    EXPECT_EQ(Log().Reports(1), 2);
    effect->Advance(1.0f);
    const LckMatrix* m = effect->Slot(1)->GetFirstLeafMatrix();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->m[0], 1.0f);
    EXPECT_FLOAT_EQ(m->m[1], 0.0f);
    EXPECT_FLOAT_EQ(m->m[12], 4.0f);
    EXPECT_FLOAT_EQ(m->m[13], 5.0f);
    EXPECT_FLOAT_EQ(m->m[14], 6.0f);
}

TEST_F(LckEmitterTest, AnAttachedEmitterFollowsTheFirstLeafOfItsSource) {
    struct Case {
        const char* name;
        uint32_t source;
        float x;  // of the follower's leaf
    };
    const Case cases[] = {
        {"source emitter 1", 1, 3.0f},
        {"source outside the table: the effect's matrix", 9, 50.0f},
    };
    for (const Case& c : cases) {
        // The follower runs first, so it reads the source's leaf of the
        // frame before.
        EffectEmitterDesc follower = PlayEmitter({PlayLeaf()});
        follower.record.attachKind = 2;
        follower.record.attachEmitter = c.source;
        EffectEmitterDesc source = PlayEmitter({PlayLeaf()});
        LckEffect* effect = Play({PlayEffect({follower, source})});
        Place(effect, 3.0f, 0.0f, 0.0f);
        Run(effect, 1);
        Place(effect, 50.0f, 0.0f, 0.0f);
        effect->Advance(1.0f);
        const LckMatrix* m = effect->Slot(0)->GetFirstLeafMatrix();
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_FLOAT_EQ(m->m[12], c.x) << c.name;
    }
}

TEST_F(LckEmitterTest, LeavesAttachedToALeafThatDiesAreNoLongerDrawn) {
    EffectLeafDesc attached = PlayLeaf();
    attached.record.flags = LCK_LEAF_ATTACHED;
    attached.record.attachDepth = 1;
    attached.record.spawnStart = 1.0f;
    EffectLeafDesc host = PlayLeaf();
    host.record.lifeMin = 3.0f;
    LckEffect* effect = Play({PlayEffect({PlayEmitter({attached, host})})});
    const auto frame = [effect] {
        effect->Advance(1.0f);
        effect->Draw();
        effect->Execute();
    };
    frame();
    frame();  // the attached leaf comes at 1, drawn once
    LckLeaf* leaf = effect->Slot(0)->FirstLeaf(0);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->attached, effect->Slot(0)->FirstLeaf(1));
    auto* quad = dynamic_cast<CountingQuad*>(leaf->Renderer());
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->draws, 1);
    frame();  // drawn again; then the host ends at 3 and goes
    EXPECT_EQ(quad->draws, 2);
    EXPECT_EQ(effect->Slot(0)->FirstLeaf(1), nullptr);
    EXPECT_EQ(leaf->attached, nullptr);
    frame();
    EXPECT_EQ(quad->draws, 2);
}

// Hosts of depth 0 come every 2 and live 3, so the head of their chain
// changes; the host of depth 1 lives 7. Depths 2 and 3 attach to them, a
// batch each frame, living 4 and 2: leaves and hosts die in the same frames.
// After every frame each leaf still holds the host it got while that host
// lives, and none once it has gone; the other leaves keep theirs.
TEST_F(LckEmitterTest, LeavesKeepTheirHostUntilItGoesWhenManyLeavesDieAtOnce) {
    EffectLeafDesc hosts = PlayLeaf();
    hosts.record.interval = 2.0f;
    hosts.record.lifeMin = 3.0f;
    EffectLeafDesc host = PlayLeaf();
    host.record.lifeMin = 7.0f;
    const auto attachedTo = [](uint32_t depth, float count, float life) {
        EffectLeafDesc leaf = PlayLeaf();
        leaf.record.flags = LCK_LEAF_ATTACHED;
        leaf.record.attachDepth = depth;
        leaf.record.interval = 1.0f;
        leaf.record.batchMin = count;
        leaf.record.lifeMin = life;
        return leaf;
    };
    LckEffect* effect = Play({PlayEffect(
        {PlayEmitter({hosts, host, attachedTo(0, 3.0f, 4.0f), attachedTo(1, 2.0f, 2.0f)})})});
    LckEmitter* e = effect->Slot(0);
    // Leaves by a number of their own (an address may be reused), each
    // attached leaf with the number of the host it got.
    std::map<const LckLeaf*, int32_t> numbers;
    std::map<int32_t, int32_t> hostOf;
    int32_t made = 0, kept = 0, lost = 0;
    const auto follow = [&] {
        std::map<const LckLeaf*, int32_t> live;
        for (uint32_t d = 0; d < e->DepthCount(); ++d) {
            for (const LckLeaf* leaf = e->FirstLeaf(d); leaf != nullptr; leaf = leaf->next) {
                const auto known = numbers.find(leaf);
                const int32_t n = known != numbers.end() ? known->second : ++made;
                live[leaf] = n;
                if (known == numbers.end() && d >= 2)
                    hostOf[n] = leaf->attached != nullptr ? live.at(leaf->attached) : 0;
            }
        }
        numbers = live;
    };
    for (int32_t frame = 0; frame < 14; ++frame) {
        effect->Advance(1.0f);
        follow();
        effect->Execute();
        follow();
        std::map<int32_t, const LckLeaf*> byNumber;
        for (const auto& [leaf, n] : numbers) byNumber[n] = leaf;
        for (uint32_t d = 2; d < e->DepthCount(); ++d) {
            for (const LckLeaf* leaf = e->FirstLeaf(d); leaf != nullptr; leaf = leaf->next) {
                const int32_t got = hostOf.at(numbers.at(leaf));
                const auto alive = byNumber.find(got);
                const LckLeaf* expected =
                    got != 0 && alive != byNumber.end() ? alive->second : nullptr;
                EXPECT_EQ(leaf->attached, expected) << "frame " << frame << " depth " << d;
                if (got != 0) ++(expected != nullptr ? kept : lost);
            }
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(lost, 0);
}

// A batch far beyond what the heap holds (the largest, 65,535 leaves): the
// leaves that fit are made and the rest skipped at the first refusal, with
// the heap's message once rather than once a leaf. Once they have died, the
// next batch fills the heap as the first did.
TEST_F(LckEmitterTest, ABatchBeyondTheHeapMakesTheLeavesThatFitAndSkipsTheRest) {
    EffectLeafDesc leaf = PlayLeaf();
    leaf.record.batchMin = 1e6f;
    leaf.record.interval = 2.0f;
    leaf.record.lifeMin = 1.0f;
    LckEffect* effect = Play({PlayEffect({PlayEmitter({leaf})})});
    std::vector<int32_t> made;
    for (int32_t frame = 0; frame < 4; ++frame) {
        testing::internal::CaptureStderr();
        effect->Advance(1.0f);
        const std::string said = testing::internal::GetCapturedStderr();
        const int32_t n = ChainLength(effect->Slot(0)->FirstLeaf(0));
        int32_t refusals = 0;
        for (size_t at = said.find("heap alloc fail"); at != std::string::npos; at = said.find("heap alloc fail", at + 1))
            ++refusals;
        if (frame % 2 == 0) {
            made.push_back(n);
            EXPECT_GT(n, 100) << "frame " << frame;
            EXPECT_LT(n, 65535) << "frame " << frame;
            EXPECT_GE(refusals, 1) << "frame " << frame;
            EXPECT_LE(refusals, 4) << "frame " << frame;
        } else {
            EXPECT_EQ(n, 0) << "frame " << frame;
            EXPECT_EQ(refusals, 0) << "frame " << frame;
        }
        effect->Execute();
    }
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0], made[1]);
}

TEST_F(LckEmitterTest, TreeModeSpawnsChildrenUnderEachLeafAndKeepsAnEndedParentForThem) {
    EffectLeafDesc parent = PlayLeaf();
    parent.record.batchMin = 2.0f;
    parent.record.lifeMin = 2.0f;
    EffectLeafDesc child = PlayLeaf();
    child.record.lifeMin = 4.0f;
    EffectEmitterDesc emitter = PlayEmitter({parent, child});
    emitter.record.flags |= LCK_EMITTER_TREE;
    LckEffect* effect = Play({PlayEffect({emitter})});
    Place(effect, 1.0f, 2.0f, 3.0f);
    effect->Advance(1.0f);
    LckEmitter* e = effect->Slot(0);
    EXPECT_EQ(e->FirstLeaf(1), nullptr);
    int32_t parents = 0;
    for (LckLeaf* p = e->FirstLeaf(0); p != nullptr; p = p->next, ++parents) {
        ASSERT_NE(p->firstChild, nullptr);
        EXPECT_EQ(p->firstChild->parent, p);
        EXPECT_EQ(p->firstChild->next, nullptr);
        EXPECT_FLOAT_EQ(p->firstChild->world.m[13], 2.0f);
    }
    EXPECT_EQ(parents, 2);
    effect->Execute();
    Run(effect, 2);  // parents end at 2, children live to 4
    ASSERT_NE(e->FirstLeaf(0), nullptr);
    EXPECT_TRUE(e->FirstLeaf(0)->IsEnded());
    Run(effect, 2);
    EXPECT_EQ(e->HasLeaves(), 0);
}

std::vector<float> Sorted(std::vector<float> keys, std::vector<LckLeaf*>* order = nullptr) {
    std::vector<LckDrawListEntry> entries;
    for (size_t i = 0; i < keys.size(); ++i) entries.push_back({reinterpret_cast<LckLeaf*>(i + 1), keys[i]});
    LckSortByKey(entries.data(), int32_t(entries.size()));
    std::vector<float> out;
    for (const LckDrawListEntry& e : entries) {
        out.push_back(e.key);
        if (order != nullptr) order->push_back(e.leaf);
    }
    return out;
}

TEST(LckSortByKeyTest, SortsLargestFirstAndKeepsEqualKeysInOrder) {
    EXPECT_EQ(Sorted({1.0f, 3.0f, 2.0f}), (std::vector<float>{3.0f, 2.0f, 1.0f}));
    // Up to 11 entries sort by insertion, which keeps equal keys in order;
    // 12 equal keys go through the partition and come out whole.
    std::vector<LckLeaf*> order;
    EXPECT_EQ(Sorted(std::vector<float>(11, 4.0f), &order), std::vector<float>(11, 4.0f));
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], reinterpret_cast<LckLeaf*>(i + 1));
    order.clear();
    EXPECT_EQ(Sorted(std::vector<float>(12, 4.0f), &order), std::vector<float>(12, 4.0f));
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], reinterpret_cast<LckLeaf*>(i + 1));
    EXPECT_EQ(Sorted({}), std::vector<float>{});
    EXPECT_EQ(Sorted({5.0f}), std::vector<float>{5.0f});
}

TEST(LckSortByKeyTest, LongRangesOfEveryShapeEndDescending) {
    std::srand(3);
    std::vector<std::vector<float>> inputs;
    std::vector<float> random, ascending, few;
    for (int32_t i = 0; i < 5000; ++i) {
        random.push_back(float(std::rand() % 1000) - 500.0f);
        ascending.push_back(float(i));
        few.push_back(float(i % 3));
    }
    inputs = {random, ascending, few, std::vector<float>(3000, 1.0f)};
    for (const std::vector<float>& keys : inputs) {
        std::vector<float> expected = keys;
        std::sort(expected.begin(), expected.end(), [](float a, float b) { return a > b; });
        EXPECT_EQ(Sorted(keys), expected);
    }
}

}  // namespace
