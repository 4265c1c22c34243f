// Draw leaves played by one-emitter effects: life and time scale, culling of
// new leaves, attachment, group switches, modules that cannot be made, the
// quad renderer's corners and the draw hook's packets.
#include "effects/runtime/leaf/lck_leaf.h"

#include <gtest/gtest.h>

#include "effects/runtime/effect/lck_draw_hook.h"
#include "effects/runtime/emitter/lck_emitter.h"
#include "graphics/objects/draw_context/hy_draw_packet.h"
#include "graphics/objects/render_queue/hy_render_queue.h"
#include "tests/effects/runtime/effect/play_fixture.h"

namespace {

// Each test changes a few fields of a ready-made leaf record, plays it and checks the leaf, its
// quad node or the log between the calls of a frame. Advance makes and updates leaves, Draw draws
// them, and Execute steps them and removes those that ended or failed, so the point at which a
// test looks decides what it finds. Tests with a case table play a new effect for each case, and
// the earlier effects live on until TearDown.
class LckLeafTest : public PlayTest {
protected:
    // Answers the head of the chain at this depth, or null both when slot 0 has no emitter and
    // when the chain is empty.
    static LckLeaf* First(LckEffect* effect, uint32_t depth = 0) {
        LckEmitter* emitter = effect->Slot(0);
        return emitter != nullptr ? emitter->FirstLeaf(depth) : nullptr;
    }
};

TEST_F(LckLeafTest, LifeEndsTheLeafOnTheStepThatReachesIt) {
    struct Case {
        const char* name;
        float lifeMin, lifeMax;
        std::vector<uint32_t> modules;
        int32_t endsAfter;  // steps; 0: never within 100
    };
    // At half time a step of 1 adds 0.5, so life 10 takes 10 / 0.5 = 20 steps. A life of 0 behaves
    // like a negative one: the leaf does not end.
    const Case cases[] = {
        {"life 10, no maximum", 10.0f, -1.0f, {kPlainModule}, 10},
        {"half time", 10.0f, -1.0f, {kHalfTimeModule}, 20},
        {"endless", -1.0f, -1.0f, {kPlainModule}, 0},
        {"life 0", 0.0f, -1.0f, {kPlainModule}, 0},
    };
    for (const Case& c : cases) {
        EffectLeafDesc leaf = PlayLeaf(c.modules);
        leaf.record.lifeMin = c.lifeMin;
        leaf.record.lifeMax = c.lifeMax;
        LckEffect* effect = Play({PlayEffect({PlayEmitter({leaf})})});
        effect->Advance(1.0f);
        ASSERT_NE(First(effect), nullptr) << c.name;
        int32_t endsAfter = 0;
        // The record spawns one batch, so an empty chain means that the leaf has ended and not
        // that another is due. The loop stops there, leaving endsAfter at 0 if all 100 steps pass.
        for (int32_t step = 1; step <= 100 && endsAfter == 0; ++step) {
            effect->Execute();  // steps, then removes an ended leaf
            if (First(effect) == nullptr) endsAfter = step;
            effect->Advance(1.0f);
        }
        EXPECT_EQ(endsAfter, c.endsAfter) << c.name;
    }
}

TEST_F(LckLeafTest, AModuleOnTheBaseStepIgnoresTheLeafsTimeScale) {
    EffectLeafDesc leaf = PlayLeaf({kHalfTimeModule, kPlainModule});
    leaf.groups[0].modules[1].record.flags = LCK_MODULE_BASE_STEP;
    LckEffect* effect = Play({PlayEffect({PlayEmitter({leaf})})});
    effect->Advance(1.0f);
    LckLeaf* first = First(effect);
    ASSERT_NE(first, nullptr);
    // Eight steps at scale 0.5 give the leaf 8 * 0.5 = 4, and its first module follows that clock.
    // The module on the base step counts the full 8.
    for (int32_t i = 0; i < 8; ++i) {
        effect->Execute();
        effect->Advance(1.0f);
    }
    ASSERT_NE(first->FirstModule(), nullptr);
    ASSERT_NE(first->FirstModule()->Next(), nullptr);
    EXPECT_FLOAT_EQ(first->time, 4.0f);
    EXPECT_FLOAT_EQ(first->FirstModule()->Time(), 4.0f);
    EXPECT_FLOAT_EQ(first->FirstModule()->Next()->Time(), 8.0f);
}

TEST_F(LckLeafTest, LifeIsDrawnBetweenMinimumAndMaximumInWholeSteps) {
    EffectLeafDesc leaf = PlayLeaf();
    leaf.record.lifeMin = 3.0f;
    leaf.record.lifeMax = 5.0f;
    leaf.record.interval = 1.0f;
    leaf.record.batchMin = 20.0f;
    LckEffect* effect = Play({PlayEffect({PlayEmitter({leaf})})});
    // Indexed by the life itself, 0 to 5. The assertion in the loop comes before the write, so an
    // unexpected life cannot index outside the array.
    bool seen[6] = {};
    // Ten batches of 20 give 200 draws over three possible lives, enough for each to turn up.
    for (int32_t frame = 0; frame < 10; ++frame) {
        effect->Advance(1.0f);
        for (LckLeaf* l = First(effect); l != nullptr; l = l->next) {
            const float life = l->Life();
            ASSERT_TRUE(life == 3.0f || life == 4.0f || life == 5.0f) << life;
            seen[int32_t(life)] = true;
        }
        effect->Execute();
    }
    EXPECT_TRUE(seen[3] && seen[4] && seen[5]);
}

TEST_F(LckLeafTest, ANewLeafIsNeverCulledButALaterUpdateIs) {
    // Distance-culled where it stands (the camera's eye is 200 away).
    EffectLeafDesc leaf = PlayLeaf();
    leaf.record.flags = LCK_LEAF_DISTANCE_STOP;
    // The leaf stands 200 from the eye, far beyond a limit of 1, so the cull applies from the
    // first frame on.
    leaf.record.cullFar = 1.0f;
    LckEffect* effect = Play({PlayEffect({PlayEmitter({leaf})})});
    effect->Advance(1.0f);
    // The update made with the leaf is counted in spite of the cull; the second advance below must
    // add none.
    EXPECT_EQ(Log().updates, 1);
    effect->Execute();
    effect->Advance(1.0f);
    effect->Execute();
    EXPECT_EQ(Log().updates, 1);
    // Culling stops the updates but does not remove the leaf, which keeps the state bit that tells
    // why.
    ASSERT_NE(First(effect), nullptr);
    EXPECT_NE(First(effect)->State() & LCK_LEAF_STATE_DISTANCE_CULLED, 0);
}

TEST_F(LckLeafTest, AnAttachedLeafDrawsOnlyWhileItsAttachDepthHasALeaf) {
    struct Case {
        const char* name;
        float depth1Start;    // spawn start of the attach depth
        uint32_t attachDepth;
        int32_t draws;        // of depth 0 in 3 frames
    };
    const Case cases[] = {
        {"attach depth spawns", 0.0f, 1, 3},
        {"attach depth never spawns", 1000.0f, 1, 0},
        {"attach depth outside the emitter", 0.0f, 9, 0},
    };
    for (const Case& c : cases) {
        EffectLeafDesc attached = PlayLeaf();
        attached.record.flags = LCK_LEAF_ATTACHED;
        attached.record.attachDepth = c.attachDepth;
        attached.record.spawnStart = 1.0f;  // after depth 1's first batch
        EffectLeafDesc host = PlayLeaf();
        host.record.spawnStart = c.depth1Start;
        LckEffect* effect = Play({PlayEffect({PlayEmitter({attached, host})})});
        int32_t draws = 0;
        // Four frames, because the attached leaf spawns at time 1 and is missing from the first;
        // it can be drawn in the other three.
        for (int32_t frame = 0; frame < 4; ++frame) {
            effect->Advance(1.0f);
            effect->Draw();
            // The node keeps its own running count, so the last value read is the total. Before
            // the leaf exists, draws stays 0.
            if (auto* q = First(effect) != nullptr ? dynamic_cast<CountingQuad*>(First(effect)->Renderer()) : nullptr) {
                draws = q->draws;
            }
            effect->Execute();
        }
        EXPECT_EQ(draws, c.draws) << c.name;
    }
}

TEST_F(LckLeafTest, GroupSwitchRemakesTheModulesOnlyForAGroupTheRecordHas) {
    EffectLeafDesc leaf = PlayLeaf({kPlainModule});
    EffectGroupDesc second;
    second.record.key = 8;
    second.modules = {LckTestModule(kPlainModule, 0.0f, -1.0f), LckTestModule(kPlainModule, 0.0f, -1.0f)};
    leaf.groups.push_back(second);
    leaf.record.id = 4;
    LckEffect* effect = Play({PlayEffect({PlayEmitter({leaf})})});
    effect->Advance(1.0f);
    ASSERT_EQ(Log().modulesAlive, 1);
    LckLeaf* first = First(effect);
    ASSERT_NE(first, nullptr);
    // Absent keys: nothing changes.
    EXPECT_EQ(effect->SwitchLeafGroup(-1, 4, 77), 1);
    effect->Execute();
    effect->Advance(1.0f);
    // The key stays -1 until a switch succeeds, although the modules in use come from the group
    // with key 5.
    EXPECT_EQ(first->GroupKey(), -1);
    EXPECT_EQ(Log().modulesMade, 1);
    // Another leaf id: nothing either.
    effect->SwitchLeafGroup(-1, 5, 8);
    effect->Execute();
    effect->Advance(1.0f);
    EXPECT_EQ(Log().modulesMade, 1);
    // The leaf's id and a present key: switched at the next advance.
    effect->SwitchLeafGroup(-1, 4, 8);
    effect->Execute();
    effect->Advance(1.0f);
    EXPECT_EQ(first->GroupKey(), 8);
    // One module from the first group and two from the second make 3; the first is destroyed by
    // the switch, which leaves 2 alive.
    EXPECT_EQ(Log().modulesMade, 3);
    EXPECT_EQ(Log().modulesAlive, 2);
}

TEST_F(LckLeafTest, ModulesThatCannotBeMadeFailTheLeafUnlessALaterTypeIsUnknown) {
    struct Case {
        const char* name;
        std::vector<uint32_t> modules;
        bool failed;
        int32_t alive;  // modules of the leaf
    };
    // An unknown type after the first is skipped and the modules around it are kept, hence 2
    // alive. A factory that answers null fails the whole leaf instead, and the module already made
    // before it is destroyed.
    const Case cases[] = {
        {"unknown first type", {kUnknownModule, kPlainModule}, true, 0},
        {"unknown later type", {kPlainModule, kUnknownModule, kPlainModule}, false, 2},
        {"factory answers null", {kPlainModule, kNullModule}, true, 0},
    };
    for (const Case& c : cases) {
        // The leaf of the second case keeps its 2 modules until TearDown. Without this reset they
        // would be counted in the third case, which expects 0.
        Log() = PlayLog{};
        LckEffect* effect = Play({PlayEffect({PlayEmitter({PlayLeaf(c.modules)})})});
        effect->Advance(1.0f);
        LckLeaf* first = First(effect);
        // A failed leaf is still in the chain after Advance, which lets the test read its state
        // before Execute removes it.
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_EQ(first->IsFailed(), c.failed) << c.name;
        EXPECT_EQ(Log().modulesAlive, c.alive) << c.name;
        effect->Execute();
        // A failed leaf goes at once; a good one lives on.
        EXPECT_EQ(First(effect) == nullptr, c.failed) << c.name;
    }
}

TEST_F(LckLeafTest, AnEndlessEmitterOfFailingLeavesKeepsNone) {
    EffectLeafDesc leaf = PlayLeaf({kUnknownModule});
    leaf.record.interval = 1.0f;
    leaf.record.batchMin = 5.0f;
    LckEffect* effect = Play({PlayEffect({PlayEmitter({leaf})})});
    // Interval 1 and batches of five give 50 * 5 = 250 failed leaves. Neither a leaf nor a quad
    // node may remain from them.
    Run(effect, 50);
    EXPECT_EQ(effect->Slot(0)->HasLeaves(), 0);
    EXPECT_EQ(CountingQuad::Alive(), 0);
}

TEST_F(LckLeafTest, AQuadRendererGetsItsHalfSizeCornersAndBlend) {
    EffectLeafDesc leaf = PlayLeaf();
    leaf.record.blendMode = 6;
    leaf.record.flags = LCK_LEAF_MARKED | LCK_LEAF_NO_DEPTH_WRITE;
    leaf.record.kind8Param1 = 2.0f;
    leaf.record.kind8Param2 = 3.0f;
    EffectEmitterDesc emitter = PlayEmitter({leaf});
    emitter.record.ownerWord = 0x1234;
    LckEffect* effect = Play({PlayEffect({emitter})});
    effect->Advance(1.0f);
    ASSERT_NE(First(effect), nullptr);
    auto* quad = dynamic_cast<CountingQuad*>(First(effect)->Renderer());
    ASSERT_NE(quad, nullptr);
    // Left top, left bottom, right top, right bottom: half sizes 2 and 3 span a quad of 4 by 6
    // around the origin.
    const float corners[4][2] = {{-2.0f, 3.0f}, {-2.0f, -3.0f}, {2.0f, 3.0f}, {2.0f, -3.0f}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(quad->vertices[i].x, corners[i][0]) << i;
        EXPECT_EQ(quad->vertices[i].y, corners[i][1]) << i;
    }
    EXPECT_EQ(quad->halfSize[0], 2.0f);
    EXPECT_EQ(quad->halfSize[1], 3.0f);
    EXPECT_EQ(quad->blendMode, 6);
    EXPECT_EQ(quad->owner, 0x1234u);
    // The mask includes the depth test flag, which is not expected, so the check also fails if
    // that flag gets set.
    EXPECT_EQ(quad->renderFlags & (LCK_NODE_NO_ALPHA_WRITE | LCK_NODE_NO_DEPTH_WRITE | LCK_NODE_NO_DEPTH_TEST),
              LCK_NODE_NO_ALPHA_WRITE | LCK_NODE_NO_DEPTH_WRITE);
    EXPECT_EQ(quad->updates, 1);
}

TEST_F(LckLeafTest, DrawSetsTheTranslucencyAndCommandFlags) {
    struct Case {
        const char* name;
        uint32_t flags, blendWord;
        float alpha;
        uint32_t renderFlags;  // of 0x08, 0x20, 0x20000
        int32_t draws;
    };
    // For a leaf with both parts the blend word decides on translucency: 0 gives it, and so does
    // 0x09, which has bit 0x08, while 0x01 alone does not. Without both parts, an alpha below 1 is
    // enough.
    const Case cases[] = {
        {"opaque", 0, 0, 1.0f, 0, 1},
        {"alpha below 1", 0, 0, 0.5f, LCK_NODE_TRANSLUCENT, 1},
        {"both parts, blend 0", LCK_LEAF_BOTH_PARTS, 0, 1.0f, LCK_NODE_TRANSLUCENT | LCK_NODE_BOTH_PARTS, 1},
        {"both parts, blend 0x08", LCK_LEAF_BOTH_PARTS, 0x09, 1.0f, LCK_NODE_TRANSLUCENT | LCK_NODE_BOTH_PARTS, 1},
        {"both parts, blend 0x01", LCK_LEAF_BOTH_PARTS, 0x01, 1.0f, LCK_NODE_BOTH_PARTS, 1},
        {"commands only", LCK_LEAF_COMMANDS_ONLY, 0, 1.0f, LCK_NODE_COMMANDS_ONLY, 1},
    };
    for (const Case& c : cases) {
        EffectLeafDesc leaf = PlayLeaf();
        leaf.record.flags = c.flags;
        leaf.record.blendWord = c.blendWord;
        LckEffect* effect = Play({PlayEffect({PlayEmitter({leaf})})});
        // Set on the effect before the frame; the last check of the loop expects the same alpha on
        // the quad node.
        effect->Colour()[3] = c.alpha;
        effect->Advance(1.0f);
        effect->Draw();
        ASSERT_NE(First(effect), nullptr) << c.name;
        auto* quad = dynamic_cast<CountingQuad*>(First(effect)->Renderer());
        ASSERT_NE(quad, nullptr) << c.name;
        EXPECT_EQ(quad->renderFlags & (LCK_NODE_TRANSLUCENT | LCK_NODE_BOTH_PARTS | LCK_NODE_COMMANDS_ONLY),
                  c.renderFlags)
            << c.name;
        EXPECT_EQ(quad->draws, c.draws) << c.name;
        EXPECT_EQ(quad->lastPass, 0) << c.name;
        EXPECT_EQ(quad->colour[3], c.alpha) << c.name;
    }
}

TEST_F(LckLeafTest, LeavesOfAQueuedInstanceGoToTheRenderQueue) {
    LckEffect* effect = Play({PlayEffect({PlayEmitter({PlayLeaf()})})});
    HyRenderQueue* queue = LckRendererRegistryGet()->queue;
    ASSERT_NE(queue, nullptr);
    // The queue belongs to the renderer registry and not to this effect, so it is emptied first to
    // make the count of 1 meaningful.
    queue->Clear();
    effect->MarkDrawQueued();
    effect->Advance(1.0f);
    effect->Draw();
    EXPECT_EQ(queue->Count(), 1);
    ASSERT_NE(First(effect), nullptr);
    // The node's own Draw is not called for a queued instance; the queue gets an entry that points
    // to the node.
    EXPECT_EQ(dynamic_cast<CountingQuad*>(First(effect)->Renderer())->draws, 0);
    EXPECT_EQ(queue->Entries()[0].node, First(effect)->Renderer());
    // The entry points at a node of this effect, so it is dropped before TearDown deletes the
    // effect.
    queue->Clear();
}

TEST_F(LckLeafTest, TheDrawHookDrawsTheInstanceOfAPacketAndIgnoresAnEmptyPacket) {
    LckEffect* effect = Play({PlayEffect({PlayEmitter({PlayLeaf()})})});
    effect->Advance(1.0f);
    HyDrawPacket packet;
    EXPECT_EQ(LckDrawHookRun(&packet), 1);
    // The packet carries the address of a pointer to the effect, not the effect's own address, so
    // this variable has to outlive the call that reads it.
    LckEffect* block = effect;
    packet.userData = &block;
    EXPECT_EQ(LckDrawHookRun(&packet), 1);
    ASSERT_NE(First(effect), nullptr);
    EXPECT_EQ(dynamic_cast<CountingQuad*>(First(effect)->Renderer())->draws, 1);
    // Without a current draw context nothing is queued.
    EXPECT_EQ(LckDrawHookQueue(effect), 0);
    // The refused request must also leave the instance unmarked.
    EXPECT_EQ(effect->Context()->drawQueued, 0);
}

}  // namespace
