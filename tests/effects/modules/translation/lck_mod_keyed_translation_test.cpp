// Keyed translation modules on a leaf: goal walks (stopping, holding, goal
// spaces, events), keyed rates on their key clock, random goals and the
// keyed curve.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "effects/base/maths/lck_number.h"
#include "effects/base/node/lck_node.h"
#include "effects/modules/translation/lck_keyed_translation_blocks.h"
#include "effects/runtime/module/lck_module.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/effect_block_writer.h"

namespace {

// Drives keyed translation modules through a leaf and compares the leaf's position after each
// update with hand-worked paths. Goals() wraps a list of keys into a module, a ModuleLeafRig
// attaches it to a leaf under a movable parent matrix, and ExpectFrames() takes one update per
// expected frame. The rig keeps its clock and current key between calls, so a test can check some
// frames, send an event or take a longer step, and go on from there. Goals() registers this event
// key, and an event sent under another key is not meant for the module.
constexpr uint32_t kEventKey = 9;

// The 1.0f after the duration gives a walk in even steps: a goal of 10 with duration 2 is at 0, 5
// and 10 in successive updates. With `continues` 0 the walk holds at this goal; with 1 it goes on
// to the next key, and from the last key back to the first.
LckMtgoKey Goal(float x, float y, float z, float duration, int32_t space, int32_t continues, int32_t jump = 0) {
    return {{x, y, z}, 0, duration, 1.0f, 0, space, 0, continues, jump};
}

EffectModuleDesc Goals(const std::vector<LckMtgoKey>& keys, int32_t timeKind = 0) {
    return EffectKeyedModule(8, LckMtgoBlock{{0}, timeKind}, keys, 0.0f, -1.0f, 0, kEventKey);
}

struct KeyedFrame {
    float x, y, z;
};

// Each Position() call runs an update, so the first frame shows the start of a walk rather than
// its first move, and a second call continues where the first ended.
void ExpectFrames(ModuleLeafRig& rig, const std::vector<KeyedFrame>& frames, const char* name, float step = 1.0f) {
    for (size_t i = 0; i < frames.size(); ++i) {
        const LckVec3 p = rig.Position(step);
        EXPECT_NEAR(p.x, frames[i].x, 1e-4f) << name << " frame " << i;
        EXPECT_NEAR(p.y, frames[i].y, 1e-4f) << name << " frame " << i;
        EXPECT_NEAR(p.z, frames[i].z, 1e-4f) << name << " frame " << i;
    }
}

bool Stopped(const ModuleLeafRig& rig) {
    // A rig without a module also answers false, so a caller that must tell the two apart has to
    // check Module() itself.
    return rig.Module() != nullptr && (rig.Module()->GetFlags() & LCK_OBJECT_FAILED) != 0;
}

class LckModKeyedTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        // Some modules draw from the C library's generator; a fixed seed makes each test's draws
        // repeatable.
        std::srand(3);
    }
    LckRuntimeScope m_runtime;
};

TEST_F(LckModKeyedTranslationTest, GoalWalksMoveHoldAndStop) {
    const struct {
        const char* name;
        std::vector<LckMtgoKey> keys;
        std::vector<KeyedFrame> frames;  // the parent stands at (100, 0, 0)
        bool stopped;
    } cases[] = {
        {"zero durations with continue stop at once",
         {Goal(5, 0, 0, 0, 1, 1), Goal(7, 0, 0, 0, 0, 1)},
         {{100, 0, 0}, {100, 0, 0}},
         true},
        {"continue 0 holds at the goal",
         {Goal(10, 0, 0, 2, 0, 0), Goal(50, 0, 0, 2, 0, 1)},
         {{100, 0, 0}, {105, 0, 0}, {110, 0, 0}, {110, 0, 0}, {110, 0, 0}},
         false},
        {"round and round with continue",
         {Goal(2, 0, 0, 2, 0, 1), Goal(0, 0, 0, 2, 0, 1)},
         {{100, 0, 0}, {101, 0, 0}, {102, 0, 0}, {101, 0, 0}, {100, 0, 0}, {101, 0, 0}},
         false},
        {"space 1 after space 0 carries the offset into the world",
         {Goal(4, 0, 0, 2, 0, 1), Goal(10, 0, 0, 2, 1, 0)},
         {{100, 0, 0}, {102, 0, 0}, {104, 0, 0}, {57, 0, 0}, {10, 0, 0}},
         false},
        {"space 9: the goal unresolved",
         {Goal(0, 6, 0, 0, 9, 0)},
         {{0, 6, 0}, {0, 6, 0}},
         false},
    };
    for (const auto& c : cases) {
        ModuleLeafRig rig({Goals(c.keys)});
        // With the parent away from the origin the goal spaces can be told apart: a goal of 4 in
        // space 0 lands at 104, while 10 in space 1 is the world point 10. The walk between those
        // two passes (104 + 10) / 2 = 57.
        LckMtxTranslateXyz(&rig.parent, 100.0f, 0.0f, 0.0f, nullptr);
        ExpectFrames(rig, c.frames, c.name);
        EXPECT_EQ(Stopped(rig), c.stopped) << c.name;
    }
}

TEST_F(LckModKeyedTranslationTest, GoalSpaceTwoFollowsTheLeaf) {
    ModuleLeafRig rig({Goals({Goal(1, 2, 0, 0, 2, 0)})});
    for (float x : {5.0f, 7.0f, -3.0f}) {
        // The translation is applied on top of the matrix it is given, so without this reset the
        // parent would stand at 5, 12 and 9 instead of 5, 7 and -3.
        LckMtxIdentity(&rig.parent);
        LckMtxTranslateXyz(&rig.parent, x, 0.0f, 0.0f, nullptr);
        const LckVec3 p = rig.Position();
        EXPECT_NEAR(p.x, x + 1.0f, 1e-5f);
        EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    }
}

// An attachment source whose node 3 stands at its base matrix moved by
// (0, 0, 50); other nodes are not found (identity).
class SourceNode : public LckNode {
public:
    int32_t SetResource(LckElement*) override { return 0; }
    int32_t GetNodeMatrixMul(LckMatrix* out, const LckMatrix* base, int32_t node) override {
        if (node != 3) return LckNode::GetNodeMatrixMul(out, base, node);
        LckMtxCopy(out, base);
        // Element 14 is the z translation. With the base at x 100, the goal (1, 2, 0) of node 3
        // comes out at (101, 2, 50).
        out->m[14] += 50.0f;
        return 1;
    }
};

TEST_F(LckModKeyedTranslationTest, GoalSpaceMinusOneIsInTheFrameOfTheSourcesNode) {
    const struct {
        const char* name;
        int32_t node;
        bool source;
        KeyedFrame at;
    } cases[] = {
        {"node 3 of the source", 3, true, {101, 2, 50}},
        {"a node the source lacks: a world point", 7, true, {1, 2, 0}},
        {"no source: the goal unresolved", 3, false, {1, 2, 0}},
    };
    for (const auto& c : cases) {
        LckMtgoKey key = Goal(1, 2, 0, 0, -1, 0);
        key.node = c.node;
        ModuleLeafRig rig({Goals({key})});
        SourceNode source;
        if (c.source) rig.emitter.attachSource = &source;
        LckMtxTranslateXyz(&rig.parent, 100.0f, 0.0f, 0.0f, nullptr);
        ExpectFrames(rig, {c.at, c.at}, c.name);
    }
}

TEST_F(LckModKeyedTranslationTest, EventsJumpFromWhereTheLeafStands) {
    const std::vector<LckMtgoKey> keys = {Goal(10, 0, 0, 4, 0, 1, 2), Goal(0, 50, 0, 4, 0, 1), Goal(0, 0, 8, 2, 0, 0)};
    const struct {
        const char* name;
        int32_t kind;
        uintptr_t argument;
        // The event arrives with the leaf at 2.5 on its way to 10. A jump to key 2 walks from
        // there to (0, 0, 8) in 2 updates, so the first is half way at (1.25, 0, 4). An ignored
        // event leaves the old walk running to 5 and 7.5.
        std::vector<KeyedFrame> after;
    } cases[] = {
        {"kind 1 to key 2", 1, 2, {{1.25f, 0, 4}, {0, 0, 8}, {0, 0, 8}}},
        {"kind 0 to the jump index", 0, 0, {{1.25f, 0, 4}, {0, 0, 8}}},
        {"kind 1 past the keys: ignored", 1, 3, {{5, 0, 0}, {7.5f, 0, 0}}},
        {"kind 1 below 0: ignored", 1, uintptr_t(uint32_t(-1)), {{5, 0, 0}}},
        {"kind 2: ignored", 2, 2, {{5, 0, 0}}},
    };
    for (const auto& c : cases) {
        ModuleLeafRig rig({Goals(keys)});
        ExpectFrames(rig, {{0, 0, 0}, {2.5f, 0, 0}}, c.name);
        rig.Leaf()->DispatchEvent(kEventKey + 1, c.kind, c.argument);  // another key: not for it
        // Kind 1 takes the key index from the argument. Kind 0 uses the jump index stored in the
        // current key, here 2, whatever the argument says.
        rig.Leaf()->DispatchEvent(kEventKey, c.kind, c.argument);
        ExpectFrames(rig, c.after, c.name);
    }
}

TEST_F(LckModKeyedTranslationTest, KeyedRatesRunOnAKeyClockOfOneAnUpdate) {
    const std::vector<LckMtagKey> ramp = {{{1, 0, 0}, 0, 4.0f, 1.0f, 0, 0, 0}};
    const struct {
        const char* name;
        float step;
        // The rate climbs to 1 over 4 updates, so the offsets added are 0, 0.25, 0.5, 0.75, 1 and
        // 1, and these are their sums. Step 2 doubles each offset but still reaches the full rate
        // at the fifth update, as the key clock does not follow the step.
        std::vector<float> x;
    } cases[] = {
        {"step 1", 1.0f, {0.0f, 0.25f, 0.75f, 1.5f, 2.5f, 3.5f}},
        {"step 2: twice the offset, the same key clock", 2.0f, {0.0f, 0.5f, 1.5f, 3.0f, 5.0f, 7.0f}},
    };
    for (const auto& c : cases) {
        ModuleLeafRig rig({EffectKeyedModule(10, LckMtgoBlock{{0}, 0}, ramp)});
        for (size_t i = 0; i < c.x.size(); ++i) EXPECT_NEAR(rig.Position(c.step).x, c.x[i], 1e-5f) << c.name << i;
    }
    // Keys of 2 + 3 time units, all with continue, under an emitter clock of
    // 10 at the start: stopped in the first update, the leaf unmoved.
    const std::vector<LckMtagKey> loop = {{{1, 0, 0}, 0, 2.0f, 1.0f, 0, 1, 0}, {{0, 1, 0}, 0, 3.0f, 1.0f, 0, 1, 0}};
    ModuleLeafRig rig({EffectKeyedModule(10, LckMtgoBlock{{0}, 1}, loop)});
    // Set before the first update, so that the module meets a clock already past the 5 units its
    // two keys cover.
    rig.emitter.time = 10.0f;
    ExpectFrames(rig, {{0, 0, 0}, {0, 0, 0}}, "MTAG stopped");
    EXPECT_TRUE(Stopped(rig));
}

TEST_F(LckModKeyedTranslationTest, RandomGoalsDrawGoalsDurationsAndExponents) {
    // Equal ends: the walk of type 8 with those values.
    const LckMtgoRandomKey key = {{10, 10}, {0, 0}, {0, 0}, 0, {2, 2}, {1, 1}, 0, 1, 0, 0, 0};
    ModuleLeafRig rig({EffectKeyedModule(11, LckMtgoRandomBlock{{0}, 0, 0}, std::vector<LckMtgoRandomKey>{key})});
    ExpectFrames(rig, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 0, 0}}, "MTGO 11");
    // A duration maximum of 0 jumps to the drawn goal; kind 3 draws it again
    // in later updates with a step.
    const LckMtgoRandomKey jump = {{0, 100}, {0, 0}, {0, 0}, 0, {0, 0}, {1, 1}, 0, 1, 0, 0, 0};
    // Each draw takes one value of the system generator: duration, x, y, z,
    // exponent; the redraw x, y, z, exponent.
    std::srand(8);
    std::vector<float> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(LckRandSpread(100.0f));
    // Index 0 went to the duration and 4 to the exponent, so the two x values are 1 and 5. Ranges
    // with equal ends use up a value too, and leaving one out would shift the later indices.
    const float first = draws[1], second = draws[5];
    // The same seed is set again right before the module is built, so that it draws the sequence
    // just recorded.
    std::srand(8);
    ModuleLeafRig redraw({EffectKeyedModule(11, LckMtgoRandomBlock{{0}, 3, 0}, std::vector<LckMtgoRandomKey>{jump})});
    EXPECT_NEAR(redraw.Position().x, first, 1e-4f);
    EXPECT_NEAR(redraw.Position().x, second, 1e-4f);
}

TEST_F(LckModKeyedTranslationTest, KeyedCurveNeedsTwoKeysAndStartsAtTheFirst) {
    const LckMtspKey a = {10.0f, {1, 2, 3}, 0, 0, 0, 0, 0};
    // The times of the keys add up: the first key stands at 10 and this one at 10 + 10 = 20.
    const LckMtspKey b = {10.0f, {5, 5, 5}, 0, 0, 0, 0, 0};
    ModuleLeafRig one({EffectKeyedModule(9, LckMtspBlock{{0}, 0, -1, 0}, std::vector<LckMtspKey>{a})});
    ExpectFrames(one, {{0, 0, 0}, {0, 0, 0}}, "one key");
    EXPECT_TRUE(Stopped(one));

    ModuleLeafRig two({EffectKeyedModule(9, LckMtspBlock{{0}, 0, -1, 0}, std::vector<LckMtspKey>{a, b})});
    ExpectFrames(two, {{1, 2, 3}, {1, 2, 3}}, "before the first key", 4.5f);
    EXPECT_FALSE(Stopped(two));
    // The two frames of 4.5 brought local time to 9, and this step of 11 brings it to 20. An
    // update places the leaf for the time before its own step, so the second key shows only in the
    // next call.
    two.Position(11.0f);  // local time 20
    ExpectFrames(two, {{5, 5, 5}}, "at the second key");

    // Codes 5 and 6 take the draw phase and move nothing.
    ModuleLeafRig drawn({EffectKeyedModule(9, LckMtspBlock{{0}, 0, 5, 0}, std::vector<LckMtspKey>{a, b})});
    ExpectFrames(drawn, {{0, 0, 0}}, "code 5");
    ASSERT_NE(drawn.Module(), nullptr);
    EXPECT_NE(drawn.Module()->State() & LCK_MODULE_DRAWS, 0u);
}

}  // namespace
