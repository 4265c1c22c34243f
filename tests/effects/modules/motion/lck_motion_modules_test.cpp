// Motion playback modules on a leaf whose node records the calls: the
// motions loaded key by key, frames forward and backward, loops and start
// offsets, blends, end transforms carried into the leaf, the callback.
#include "effects/modules/motion/lck_motion_modules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/effects/modules/recording_node_rig.h"
#include "effects/modules/driver/lck_driver_blocks.h"
#include "tools/formats/effect_driver_blocks.h"

namespace {

struct MotionCallback {
    int32_t kind;
    float time;
    uint32_t v1, v2;
};
// The callback receives no context pointer, so its calls are collected in this global. It outlives
// each test, which is why a test that checks it clears it first.
std::vector<MotionCallback> g_motionCallbacks;
void RecordMotionCallback(int32_t kind, float time, uint32_t v1, uint32_t v2) {
    g_motionCallbacks.push_back({kind, time, v1, v2});
}

// A leaf of the renderer kind over motions (or camera motions) of the given
// frame counts in resource list 2.
RigLeaf MotionLeaf(int32_t kind, std::vector<float> frames, char resource = 'm') {
    // List slot i holds resource number i, so a key's resource number, its slot in the list and
    // the index given to rig.Resource all agree. With no frame counts the leaf has no resources at
    // all, which the light case relies on.
    RigLeaf leaf;
    leaf.kind = kind;
    for (uint32_t i = 0; i < frames.size(); ++i) {
        leaf.resources.push_back({resource, frames[i]});
        leaf.lists[1].push_back(i);
    }
    return leaf;
}

// Fields not set here stay zero, so the key has no waits and takes no transform of its own. An end
// of -1 plays to the motion's own length: a two-frame motion finishes at frame 2.
LckMotionPlayKey PlayKey(int32_t resource, float end = -1.0f, int32_t loops = 0) {
    LckMotionPlayKey key{};
    key.resource = resource;
    key.end = end;
    key.loops = loops;
    return key;
}

// The repeat counts extra passes over the whole key list, so 0 plays it once and 1 plays it twice.
// It is separate from the loops of a single key.
LckMotionPlayBlock PlayBlock(uint32_t mode, int32_t repeat) {
    LckMotionPlayBlock b{};
    b.choice = {mode, repeat, 0};
    b.speed = 1.0f;
    return b;
}

EffectModuleDesc Play(const LckMotionPlayBlock& block, const std::vector<LckMotionPlayKey>& keys) {
    return EffectListsModule(501, block, std::vector<std::vector<LckMotionPlayKey>>{keys}, 48);
}

// The sign of the speed gives the direction. A start or end of -1 stands for the motion's last
// frame, so a backward key from -1 on a five-frame motion begins at 4.
LckAnimSequenceKey SeqKey(int32_t resource, float speed, float start, float end, int32_t loops = 0) {
    LckAnimSequenceKey key{};
    key.resource = resource;
    key.speed = speed;
    key.start = start;
    key.end = end;
    key.loops = loops;
    return key;
}

// The callback values 4 and 6 are written whatever the flag says; only the callback argument asks
// for the call.
EffectModuleDesc Sequence(const std::vector<LckAnimSequenceKey>& keys, uint32_t blend = 0, float blendValue = 0.0f,
                          uint32_t callback = 0) {
    LckAnimSequenceBlock b{};
    b.blend = blend;
    b.blendValue = blendValue;
    b.callback = callback;
    b.callbackValue[0] = 4;
    b.callbackValue[1] = 6;
    return EffectListsModule(500, b, std::vector<std::vector<LckAnimSequenceKey>>{keys}, 20);
}

// The value of the last call of the operation in the frame (index i of its
// values), or -1000 when there was none.
float LastOf(const std::vector<NodeCall>& calls, const char* op, size_t i = 0) {
    // The marker lies outside the values these tests expect, so a frame without the call can't be
    // mistaken for a real 0 or -1. The index i is not checked, so it must exist in each call of
    // that operation.
    float v = -1000.0f;
    for (const NodeCall& c : calls)
        if (c.op == op) v = c.values[i];
    return v;
}

// Resources are matched by pointer among the first four of the rig. If several were set in one
// frame the last one counts, and -1 means that none was set.
int32_t ResourceIndex(const NodeCallRig& rig, const std::vector<NodeCall>& calls) {
    int32_t shown = -1;
    for (const NodeCall& c : calls) {
        for (int32_t i = 0; c.op == "SetResource" && i < 4; ++i)
            if (c.resource != nullptr && c.resource == rig.Resource(uint32_t(i))) shown = i;
    }
    return shown;
}

TEST(LckMotionTest, KeysPlayInOrderThroughTheirRepeatsThenCallBack) {
    // Leftover records from another test would break the count of exactly one below.
    g_motionCallbacks.clear();
    LckMotionPlayBlock block = PlayBlock(0, 1);
    block.callback = 1;
    block.callbackValue[0] = 7;
    block.callbackValue[1] = 9;
    NodeCallRig rig({Play(block, {PlayKey(0), PlayKey(1)})}, MotionLeaf(0, {3.0f, 2.0f}));
    ASSERT_NE(rig.node, nullptr);
    rig.effect_.callback = RecordMotionCallback;
    std::vector<int32_t> loads;
    std::vector<float> frames;
    // Twelve frames run past the end of the second pass, so the last two also show that a finished
    // module stops setting frames.
    for (int f = 0; f < 12; ++f) {
        const std::vector<NodeCall> calls = rig.Frame();
        const int32_t r = ResourceIndex(rig, calls);
        if (r >= 0) loads.push_back(r);
        frames.push_back(LastOf(calls, "SetFrame"));
    }
    // Two keys with a repeat of 1 give two passes, and each pass loads both motions again.
    EXPECT_EQ(loads, (std::vector<int32_t>{0, 1, 0, 1}));
    // Each entry is only the last SetFrame of its frame, so an earlier call in the same frame is
    // hidden. The two -1000 entries are frames with no call at all.
    EXPECT_EQ(frames, (std::vector<float>{0, 1, 0, 0, 0, 0, 1, 0, 0, 1, -1000, -1000}));
    auto* m = rig.As<LckModMMT2501>();
    EXPECT_TRUE(m->IsFinished());
    EXPECT_EQ(m->Frame(), 2.0f);  // the last frame of key 1
    ASSERT_EQ(g_motionCallbacks.size(), 1u);
    EXPECT_EQ(g_motionCallbacks[0].kind, 3);
    EXPECT_EQ(g_motionCallbacks[0].v1, 7u);
    EXPECT_EQ(g_motionCallbacks[0].v2, 9u);
    rig.effect_.callback = nullptr;
}

TEST(LckMotionTest, LoopsWaitsAndTheDrivenSpeedShapeTheFrames) {
    LckMotionPlayKey key = PlayKey(0, 3.0f, 1);
    key.loopWait = 2.0f;
    key.endWait = 1.0f;
    NodeCallRig rig({Play(PlayBlock(2, 0), {key})}, MotionLeaf(0, {10.0f}));
    std::vector<float> frames;
    for (int f = 0; f < 12; ++f) frames.push_back(LastOf(rig.Frame(), "SetFrame"));
    // 0 1 2, a wait of two frames at the loop's end, back to 0 (set at once),
    // 1 2, a wait of one frame, then the end frame held (mode 2 keeps it).
    EXPECT_EQ(frames, (std::vector<float>{0, 1, 2, 2, 0, 0, 1, 2, 2, 3, 3, 3}));

    // Parameter 1 from a driver is the speed of that frame.
    NodeCallRig driven({EffectDriverModule(700, LckDriverConstBlock{{}, 2.5f}, {1}),
                        Play(PlayBlock(0, -1), {PlayKey(0, 100.0f)})},
                       MotionLeaf(0, {100.0f}));
    // The block's own speed is 1, which would reach only frame 4 here. The driven 2.5 gives 4 x
    // 2.5 = 10, well short of the end at 100, so no loop disturbs the sum.
    for (int f = 0; f < 4; ++f) driven.Frame();
    // The driver is module 0 of the chain, so the motion module is number 1.
    EXPECT_FLOAT_EQ(driven.As<LckModMMT2501>(1)->Frame(), 10.0f);
}

TEST(LckMotionTest, ABlendRunsFromThePreviousMotionsLastFrame) {
    LckMotionPlayBlock block = PlayBlock(0, 0);
    block.blend = 1;
    block.blendDuration = 10.0f;
    // A source of -1 takes the frame where the previous motion ended, here 2 for the two-frame
    // motion; the first value of SetBlend below shows it.
    block.blendSource = -1.0f;
    NodeCallRig rig({Play(block, {PlayKey(0), PlayKey(1)})}, MotionLeaf(0, {2.0f, 50.0f}));
    std::vector<std::vector<float>> blends;
    for (int f = 0; f < 16; ++f) {
        for (const NodeCall& c : rig.Frame())
            if (c.op == "SetBlend") blends.push_back(c.values);
    }
    // The bounds leave open whether the blend makes a call or two more after the weight 0.9 at
    // index 9.
    ASSERT_GE(blends.size(), 10u);
    ASSERT_LE(blends.size(), 12u);
    for (size_t i = 0; i < blends.size(); ++i) {
        EXPECT_EQ(blends[i][0], 2.0f) << i;
        // The weight grows by one step over the duration, 1 / 10 a frame, starting from 0: the
        // fourth call carries 0.3.
        EXPECT_NEAR(blends[i][1], 0.1f * float(i), 1e-4f) << i;
        EXPECT_EQ(blends[i][2], 1.0f) << i;  // bit 25 set while it runs
    }
    // The first motion is over after about two frames and the blend takes ten, so by frame 16 both
    // the node's flag and the module's state must be cleared.
    EXPECT_EQ(rig.node->renderFlags & LCK_NODE_MOTION_BLEND, 0u);
    EXPECT_FALSE(rig.As<LckModMMT2501>()->Blending());

    // A negative duration starts none.
    block.blendDuration = -1.0f;
    NodeCallRig none({Play(block, {PlayKey(0), PlayKey(1)})}, MotionLeaf(0, {2.0f, 50.0f}));
    for (int f = 0; f < 6; ++f) EXPECT_EQ(LastOf(none.Frame(), "SetBlend"), -1000.0f);
}

// The node matrix stays fixed at a translation of (1, 2), and each end of the two-frame motion
// adds it to the leaf once more.
TEST(LckMotionTest, EndTransformsAccumulateIntoTheLeaf) {
    LckMotionPlayBlock block = PlayBlock(0, -1);
    block.endTransform = 1;
    block.node = 3;
    NodeCallRig rig({Play(block, {PlayKey(0, -1.0f, -1)})}, MotionLeaf(0, {2.0f}));
    LckMtxIdentity(&rig.node->nodeMatrix);
    rig.node->nodeMatrix.m[12] = 1.0f;
    rig.node->nodeMatrix.m[13] = 2.0f;
    for (int f = 1; f <= 7; ++f) {
        const std::vector<NodeCall> calls = rig.Frame();
        // The integer division counts the ends reached so far: frame 1 gives 0, frames 2 and 3
        // give 1, and frame 7 gives 3, so the leaf then stands at (3, 6).
        EXPECT_FLOAT_EQ(rig.world.m[12], float(f / 2)) << f;
        EXPECT_FLOAT_EQ(rig.world.m[13], float(f / 2 * 2)) << f;
        if (f % 2 == 0) {
            // The matrix is asked for on the frames where the motion ends, and for the node number
            // set in the block.
            EXPECT_EQ(LastOf(calls, "GetNodeMatrix"), 3.0f);
        }
    }

    // Kinds from the key: x of the translation, the yaw of the rotation.
    LckMotionPlayKey key = PlayKey(0, -1.0f, -1);
    // Translation kind 1 replaces only x with the key's 5; y and z still come from the node matrix
    // as 2 and 3.
    key.translationKind = 1;
    key.translation[0] = 5.0f;
    key.rotationKind = 2;
    // Index 1 is the yaw, in degrees. A quarter turn leaves nothing of +z on its own axis, and the
    // sign on the x axis is left open by the fabs below.
    key.rotation[1] = 90;
    NodeCallRig turned({Play(block, {key})}, MotionLeaf(0, {2.0f}));
    LckMtxIdentity(&turned.node->nodeMatrix);
    turned.node->nodeMatrix.m[13] = 2.0f;
    turned.node->nodeMatrix.m[14] = 3.0f;
    // Two frames reach exactly one end of the two-frame motion, so the transform is applied once.
    turned.Frame();
    turned.Frame();
    const float* m = turned.world.m;
    EXPECT_FLOAT_EQ(m[12], 5.0f);
    EXPECT_FLOAT_EQ(m[13], 2.0f);
    EXPECT_FLOAT_EQ(m[14], 3.0f);
    EXPECT_NEAR(std::fabs(m[8]), 1.0f, 1e-3f);  // +z turned onto the x axis
    EXPECT_NEAR(m[10], 0.0f, 1e-3f);
}

TEST(LckMotionTest, PlayingNeedsAModelLeafAndResourcesInTheList) {
    // Leaf kind 8 is no model, so the module stops on its first frame even though the resource
    // exists.
    NodeCallRig quad({Play(PlayBlock(0, 0), {PlayKey(0)})}, MotionLeaf(8, {5.0f}));
    quad.Frame();
    EXPECT_TRUE(quad.As<LckModMMT2501>()->IsStopped());
    // The list has one entry, so index 2 lies outside it.
    NodeCallRig outside({Play(PlayBlock(0, 0), {PlayKey(2)})}, MotionLeaf(0, {5.0f}));
    outside.Frame();
    EXPECT_TRUE(outside.As<LckModMMT2501>()->IsStopped());
    // Without keys the module is already stopped when built; no frame is run before the check.
    NodeCallRig empty({Play(PlayBlock(0, 0), {})}, MotionLeaf(0, {5.0f}));
    EXPECT_TRUE(empty.As<LckModMMT2501>()->IsStopped());
}

// The rig is advanced by n frames and keeps its state, so a second call goes on where the first
// stopped. Value 1 of the call is the frame; a frame without the call gives -1000.
std::vector<float> ChannelFrames(NodeCallRig& rig, int n) {
    std::vector<float> out;
    for (int f = 0; f < n; ++f) out.push_back(LastOf(rig.Frame(), "SetChannelFrame", 1));
    return out;
}

TEST(LckMotionTest, SequencesRunForwardOrBackwardAndWrapTheirLoops) {
    struct Case {
        LckAnimSequenceKey key;
        float frames;
        std::vector<float> shown;
    };
    // With loopFromStart the first pass runs 2, 3, 4, but the loop goes back to frame 0 instead of
    // 2 and then plays up to the end again.
    LckAnimSequenceKey fromStart = SeqKey(0, 1.0f, 2.0f, 5.0f, 1);
    fromStart.loopFromStart = 1;
    const Case cases[] = {
        {SeqKey(0, 1.0f, 0.0f, -1.0f), 4.0f, {0, 1, 2, 3, 3, 3}},
        {SeqKey(0, 2.0f, 1.0f, 6.0f, 1), 10.0f, {1, 3, 5, 2, 4, 5, 5}},
        {fromStart, 10.0f, {2, 3, 4, 0, 1, 2, 3, 4, 4}},
        {SeqKey(0, -1.0f, 3.0f, 1.0f, 1), 10.0f, {3, 2, 3, 2, 1, 1}},
        {SeqKey(0, -1.5f, -1.0f, 0.0f), 5.0f, {4, 2.5f, 1, 0, 0}},
    };
    // Forward, the end itself is not shown and the frame before it is held. An overshoot carries
    // into the next loop: from 1 to 6 at speed 2, frame 7 wraps by the length 5 to 2. Backward,
    // the last pass does show its end, and a step beyond it is clamped: 1 - 1.5 becomes 0.
    for (const Case& c : cases) {
        NodeCallRig rig({Sequence({c.key})}, MotionLeaf(0, {c.frames}));
        EXPECT_EQ(ChannelFrames(rig, int(c.shown.size())), c.shown) << c.key.speed << " " << c.key.start;
    }
    // 59 down to 0 on a 60-frame motion, then held.
    NodeCallRig back({Sequence({SeqKey(0, -1.0f, -1.0f, 0.0f)})}, MotionLeaf(0, {60.0f}));
    // Sixty frames show 59 down to 0; the two extra ones show that 0 is held.
    const std::vector<float> shown = ChannelFrames(back, 62);
    for (int f = 0; f < 60; ++f) EXPECT_EQ(shown[size_t(f)], float(59 - f)) << f;
    EXPECT_EQ(shown[61], 0.0f);
    EXPECT_TRUE(back.As<LckModMMTS500>()->IsFinished());
}

TEST(LckMotionTest, AStartOffsetByTheClockUsesUpLoops) {
    struct Case {
        uint32_t loopUse;
        int32_t loops;
        float frame;
        int32_t left;
    };
    // The clock at 130 over a range of 60 is two whole loops and 10 frames. With loopUse 1 those
    // two are taken from the 3 loops, leaving 1; with 0 the count stays 3. A single loop is used
    // up before 130, so the key stands at its end, 60. Endless loops stay at -1.
    const Case cases[] = {{1, 3, 10.0f, 1}, {0, 3, 10.0f, 3}, {1, 1, 60.0f, 0}, {1, -1, 10.0f, -1}};
    for (const Case& c : cases) {
        LckAnimSequenceKey key = SeqKey(0, 1.0f, 0.0f, 60.0f, c.loops);
        key.timeKind = 1;
        key.loopUse = c.loopUse;
        NodeCallRig rig({Sequence({key})}, MotionLeaf(0, {100.0f}));
        rig.emitter.time = 130.0f;
        // A step of zero keeps the frame from advancing, so the first call shows the start offset
        // alone.
        rig.Frame(0.0f);
        EXPECT_EQ(rig.node->Of("SetChannelFrame").at(0).values[1], c.frame) << c.loops;
        EXPECT_EQ(rig.As<LckModMMTS500>()->LoopsLeft(), c.left) << c.loops;
    }
}

TEST(LckMotionTest, SequencesDriveCameraLightAndTwoDimensionalNodes) {
    NodeCallRig camera({Sequence({SeqKey(0, 1.0f, 0.0f, -1.0f)})}, MotionLeaf(5, {3.0f}, 'c'));
    EXPECT_EQ(ChannelFrames(camera, 4), (std::vector<float>{0, 1, 2, 2}));
    // The light leaf has no resource to give a length, so the range comes from the key alone and
    // must be given in full.
    NodeCallRig light({Sequence({SeqKey(0, 1.0f, 2.0f, 5.0f)})}, MotionLeaf(7, {}));
    EXPECT_EQ(ChannelFrames(light, 4), (std::vector<float>{2, 3, 4, 4}));

    RigLeaf scene;
    scene.kind = 4;
    scene.resources = {{'t', 1.0f}};
    scene.lists[0] = {0};
    LckAnimSequenceKey key = SeqKey(0, 1.0f, 0.0f, -1.0f);
    key.channel = 2;
    NodeCallRig twoD({Sequence({key})}, scene);
    // With an end of -1 the length comes from the node's frame count, so it must be set before the
    // first frame runs.
    twoD.node->frameCount = 3.0f;
    const std::vector<NodeCall> calls = twoD.Frame();
    EXPECT_EQ(LastOf(calls, "PlayAnimation"), 2.0f);
    // The separate frame above already showed 0, so this run begins at 1.
    EXPECT_EQ(ChannelFrames(twoD, 3), (std::vector<float>{1, 2, 2}));
    key.resource = 1;  // outside list 1
    NodeCallRig outside({Sequence({key})}, scene);
    outside.Frame();
    EXPECT_TRUE(outside.As<LckModMMTS500>()->IsStopped());

    NodeCallRig other({Sequence({SeqKey(0, 1.0f, 0.0f, -1.0f)})}, MotionLeaf(9, {3.0f}));
    other.Frame();
    EXPECT_TRUE(other.As<LckModMMTS500>()->IsStopped());
}

TEST(LckMotionTest, SequenceBlendsAndEvents) {
    struct Case {
        float value;
        float source;
        size_t frames;  // of blending
    };
    // A value of -1 gives 10, the frame count of the second motion, and 4 is taken as it is. Zero
    // and other negative values start no blend.
    const Case cases[] = {{-1.0f, 10.0f, 11}, {4.0f, 4.0f, 5}, {0.0f, 0.0f, 0}, {-2.0f, 0.0f, 0}};
    for (const Case& c : cases) {
        NodeCallRig rig({Sequence({SeqKey(0, 1.0f, 0.0f, -1.0f), SeqKey(1, 1.0f, 0.0f, -1.0f)}, 1, c.value)},
                        MotionLeaf(0, {2.0f, 10.0f}));
        std::vector<std::vector<float>> blends;
        for (int f = 0; f < 20; ++f) {
            for (const NodeCall& call : rig.Frame())
                if (call.op == "SetBlend") blends.push_back(call.values);
        }
        EXPECT_NEAR(float(blends.size()), float(c.frames), 1.0f) << c.value;
        if (!blends.empty()) {
            EXPECT_EQ(blends[0][0], c.source) << c.value;
        }
    }

    g_motionCallbacks.clear();
    // The motions are long enough that no key ends during this part, so the list stays empty at
    // the check below although the callback is switched on.
    NodeCallRig rig({Sequence({SeqKey(0, 1.0f, 0.0f, -1.0f), SeqKey(1, 1.0f, 0.0f, -1.0f)}, 0, 0.0f, 1)},
                    MotionLeaf(0, {50.0f, 40.0f}));
    rig.effect_.callback = RecordMotionCallback;
    rig.Frame();
    const float speed = 3.0f, frame = 20.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &frame, 4);
    // The event carries a 32-bit integer, so the float's bytes are copied unchanged; a cast would
    // send the number 20 instead.
    rig.Leaf()->DispatchEvent(0, 1, bits);
    std::memcpy(&bits, &speed, 4);
    rig.Leaf()->DispatchEvent(0, 2, bits);
    // Event 1 set the frame and event 2 the speed: the first frame shows 20 and the next 20 + 3 =
    // 23.
    EXPECT_EQ(ChannelFrames(rig, 2), (std::vector<float>{20, 23}));
    rig.Leaf()->DispatchEvent(0, 0, 5);  // outside the keys: ignored
    EXPECT_EQ(rig.As<LckModMMTS500>()->KeyIndex(), 0u);
    rig.Leaf()->DispatchEvent(0, 0, 1);
    EXPECT_EQ(rig.As<LckModMMTS500>()->KeyIndex(), 1u);
    // Choosing another key by event 0 begins it at its own start frame, not at the frame the old
    // key had reached.
    EXPECT_EQ(rig.As<LckModMMTS500>()->Frame(), 0.0f);
    EXPECT_TRUE(g_motionCallbacks.empty());
    rig.effect_.callback = nullptr;
}

TEST(LckMotionTest, AFrameAdvanceStopsAtItsEndFrameOnly) {
    struct Case {
        float end;
        float last;
    };
    // Each frame adds 2 to the start of 5. Without an end, 100 frames give 5 + 200 = 205, far
    // beyond the motion's 10 frames, which set no limit. With an end of 20 it goes 19, 21 and
    // stops there: the end is tested, not clamped to.
    const Case cases[] = {{-1.0f, 205.0f}, {20.0f, 21.0f}};
    for (const Case& c : cases) {
        NodeCallRig rig({EffectBlockModule(502, LckFrameAdvanceBlock{0, 2.0f, 5.0f, c.end})}, MotionLeaf(0, {10.0f}));
        for (int f = 0; f < 100; ++f) rig.Frame();
        EXPECT_EQ(rig.node->GetChannelFrame(0), c.last) << c.end;
    }
}

}  // namespace
