// The module base: the update and draw state machines as call traces of a
// recording module, events, time queries, leaf helpers and transforms.
#include "effects/runtime/module/lck_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "tests/effects/runtime/lck_effect_fixture.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// Drives a module through scripted frame times and compares the hooks it ran with an expected
// string. The recording class turns each hook call into a short token, the rig builds the effect,
// emitter and slot a module is constructed on, and the trace function sets a time, runs the phases
// and closes every frame with a bar. A module keeps its state between frames, so each traced case
// starts from a fresh rig and module. The remaining tests call single queries, helpers and static
// transforms directly and check their results or what they wrote into the rig.
class RecordingModule : public LckModule {
public:
    using LckModule::LckModule;

    // Tokens of one frame are separated by spaces, and Trace adds the bars between frames.
    std::string log;
    int32_t eventValue1 = 0;
    uintptr_t eventValue2 = 0;

    void OnBegin(LckMatrix*, float) override { Add("B"); }
    void OnUpdate(LckMatrix*, float) override { Add("U"); }
    void OnFinish(LckMatrix*, float) override { Add("F"); }
    void OnAfterEnd(LckMatrix*, float) override { Add("A"); }
    void OnApply(LckMatrix*, float) override { Add("P"); }
    void OnDrawBegin(LckMatrix*, float) override { Add("dB"); }
    void OnDraw(LckMatrix*, float) override { Add("dD"); }
    void OnDrawEnd(LckMatrix*, float) override { Add("dE"); }
    void OnDrawAfterEnd(LckMatrix*, float) override { Add("dA"); }
    void OnDrawApply(LckMatrix*, float) override { Add("dP"); }
    void OnEvent(int32_t value1, uintptr_t value2) override {
        Add("E");
        eventValue1 = value1;
        eventValue2 = value2;
    }

private:
    // A token gets a leading space unless it opens the log or follows a bar, so two frames read "B
    // U P|U P|". The emptiness test comes first because back() on an empty string is undefined.
    void Add(const char* call) { log += log.empty() || log.back() == '|' ? call : std::string(" ") + call; }
};

// Effect and slot hold pointers into the rig's own data, and a module is handed the addresses of
// its members, so a rig must stay in place and outlive every module built on it.
struct ModuleRig {
    explicit ModuleRig(const EffectModuleDesc& module) : data({LckTestEffect({module})}) {
        // Selecting comes before the slot is filled: the next line asks the same set for its
        // selected leaf.
        effect.dataSet = &data.Select(0);
        slot.lists = data.Set().SelectedLeaf()->lists;
    }
    // Declared first, so it is destroyed last, after the effect and slot that point into it.
    LckTestDataSet data;
    LckEffectContext effect;
    LckEmitterContext emitter;
    LckRenderSlot slot;
};

// One frame per time: the update phase, then the draw phase when asked.
std::string Trace(RecordingModule& m, const std::vector<float>& times, bool draw) {
    // One matrix serves all frames; the recording hooks ignore it.
    LckMatrix matrix;
    LckMtxIdentity(&matrix);
    for (float t : times) {
        // The step passed below stays 1.0 whatever the gap between times, so it is the time set
        // here that places a frame before, inside or after the window.
        m.SetTime(t);
        m.UpdatePhase(&matrix, 1.0f);
        if (draw) m.DrawPhase(&matrix, 1.0f);
        // The bar is added even when no hook ran, so a silent frame shows up as an empty field:
        // "|||B U P|" is three silent frames and then the begin.
        m.log += "|";
    }
    return m.log;
}

TEST(LckModuleTest, UpdatePhaseTraces) {
    struct Case {
        const char* name;
        float start, end;
        uint32_t flags;
        std::vector<float> times;
        const char* trace;
    };
    // Both window ends are inclusive: with [5, 8], time 5.0 begins and 8.0 still updates, while
    // 8.1 finishes. An end of -1 leaves the window open. Holding adds P before the window and A P
    // after it. A module whose first frame is already past the end gets neither B nor F, and when
    // held it gets P without A.
    const Case cases[] = {
        {"open window", 0.0f, -1.0f, 0, {0.0f, 1.0f, 100.0f}, "B U P|U P|U P|"},
        {"start 10 unheld", 10.0f, -1.0f, 0, {0.0f, 5.0f, 9.9f, 10.0f, 11.0f}, "|||B U P|U P|"},
        {"held [5, 8]", 5.0f, 8.0f, LCK_MODULE_HOLD, {0.0f, 4.9f, 5.0f, 6.0f, 8.0f, 8.1f, 9.0f, 20.0f},
         "P|P|B U P|U P|U P|F A P|A P|A P|"},
        {"unheld [5, 8]", 5.0f, 8.0f, 0, {4.0f, 6.0f, 9.0f, 10.0f}, "|B U P|F||"},
        {"passed unheld", 0.0f, 2.0f, 0, {3.0f, 4.0f}, "||"},
        {"passed held", 0.0f, 2.0f, LCK_MODULE_HOLD, {3.0f, 4.0f}, "P|P|"},
    };
    for (const Case& c : cases) {
        ModuleRig rig(LckTestModule(7, c.start, c.end, c.flags));
        RecordingModule m(&rig.effect, &rig.emitter, &rig.slot);
        EXPECT_EQ(Trace(m, c.times, false), c.trace) << c.name;
    }
}

TEST(LckModuleTest, DrawPhaseTraces) {
    struct Case {
        const char* name;
        uint32_t flags;
        const char* trace;
    };
    // For the window [5, 8] these are one frame before, the first inside, a second inside, the
    // first after and a second after.
    const std::vector<float> times = {0.0f, 5.0f, 6.0f, 9.0f, 10.0f};
    // The draw hooks follow the update hooks of the same frame and mirror them: dB only on the
    // first frame inside, dE only on the first one after. Without hold, the frame at 9 gives "F
    // dE" and the one at 10 nothing.
    const Case cases[] = {
        {"held", LCK_MODULE_HOLD,
         "P dP|B U P dB dD dP|U P dD dP|F A P dE dA dP|A P dA dP|"},
        {"unheld", 0, "|B U P dB dD dP|U P dD dP|F dE||"},
    };
    for (const Case& c : cases) {
        ModuleRig rig(LckTestModule(7, 5.0f, 8.0f, c.flags));
        RecordingModule m(&rig.effect, &rig.emitter, &rig.slot);
        EXPECT_EQ(Trace(m, times, true), c.trace) << c.name;
    }
}

TEST(LckModuleTest, ConstructionTakesTheSelectedRecords) {
    EffectModuleDesc first = LckTestModule(11, 0.0f, -1.0f);
    EffectModuleDesc second = LckTestModule(12, 1.0f, 2.0f);
    // Eight bytes of 9 mark the second record's data, so the first byte read back tells whose data
    // the module points at.
    second.data = {9, 9, 9, 9, 9, 9, 9, 9};
    LckTestDataSet data({LckTestEffect({first, second})});
    LckEffectContext effect;
    // The second record is selected before the module is constructed, since construction takes
    // whatever is selected then.
    effect.dataSet = &data.Select(1);
    LckEmitterContext emitter;
    LckRenderSlot slot;
    RecordingModule m(&effect, &emitter, &slot);
    const uint32_t tag = m.GetTag();
    // The tag is compared as its four bytes in memory, not as a number.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tag), 4), "LKMB");
    ASSERT_NE(m.Record(), nullptr);
    EXPECT_EQ(m.Record()->typeId, 12u);
    EXPECT_EQ(m.LeafRecord(), data.Set().SelectedLeaf());
    ASSERT_NE(m.Data(), nullptr);
    EXPECT_EQ(static_cast<const uint8_t*>(m.Data())[0], 9);
    // At least the record's own eight data bytes must remain in the set from that pointer on.
    EXPECT_EQ(data.Set().BytesAfter(m.Data()) >= 8, true);
    EXPECT_EQ(m.State(), 0u);
    EXPECT_EQ(m.Time(), 0.0f);
    EXPECT_EQ(m.Next(), nullptr);
}

TEST(LckModuleTest, EventsReachTheModuleOfTheirKeyWithAPointerSizedValue) {
    // The last argument, 44, is the key the events below are matched against.
    ModuleRig rig(LckTestModule(7, 0.0f, -1.0f, 0, 44));
    RecordingModule m(&rig.effect, &rig.emitter, &rig.slot);
    const float direction[3] = {1.0f, 2.0f, 3.0f};
    // Key 43 is one off, so the event must be dropped before it reaches OnEvent.
    m.DispatchEvent(43, 1, reinterpret_cast<uintptr_t>(direction));
    EXPECT_EQ(m.log, "");
    m.DispatchEvent(44, -5, reinterpret_cast<uintptr_t>(direction));
    EXPECT_EQ(m.log, "E");
    EXPECT_EQ(m.eventValue1, -5);
    // Reading the third float back through the value shows that the pointer came through whole;
    // cut to 32 bits, it could not lead back to the array on a 64-bit build.
    EXPECT_EQ(reinterpret_cast<const float*>(m.eventValue2)[2], 3.0f);
}

TEST(LckModuleTest, TimeQueriesByKind) {
    struct Case {
        float windowStart;
        int32_t kind;
        float expected;
    };
    // module time 7, emitter time 20, the leaf's spawn start 5
    const Case cases[] = {{3.0f, 0, 4.0f}, {-2.0f, 0, 7.0f}, {3.0f, 1, 20.0f},
                          {3.0f, 2, 15.0f}, {3.0f, 3, 12.0f}, {-2.0f, 9, 17.0f}};
    for (const Case& c : cases) {
        ModuleRig rig(LckTestModule(7, c.windowStart, -1.0f));
        rig.emitter.time = 20.0f;
        RecordingModule m(&rig.effect, &rig.emitter, &rig.slot);
        m.SetTime(7.0f);
        EXPECT_EQ(m.GetTime(c.kind), c.expected) << "start " << c.windowStart << " kind " << c.kind;
    }
}

TEST(LckModuleTest, FlagsAndLeafHelpers) {
    ModuleRig rig(LckTestModule(7, 0.0f, -1.0f, LCK_MODULE_DATA_FLAG2 | LCK_MODULE_DRAW_FLAG));
    RecordingModule m(&rig.effect, &rig.emitter, &rig.slot);
    EXPECT_EQ(m.IsDataFlag2Set(), 1);
    EXPECT_EQ(m.CheckDrawFlag(), 0);  // the effect does not allow it
    // Changed after construction and still seen by the next call, so the module reads the
    // permission from the effect each time instead of keeping a copy.
    rig.effect.drawPermission = 1;
    EXPECT_EQ(m.CheckDrawFlag(), 1);
    EXPECT_EQ(m.IsMarked(), 0u);
    m.SetMarked();
    // This query returns the flag bit itself, while the two above return 0 or 1.
    EXPECT_EQ(m.IsMarked(), uint32_t(LCK_MODULE_MARKED));

    m.KeepSpawnMatrix();
    EXPECT_EQ(rig.slot.flags, LCK_LEAF_KEEP_SPAWN_MATRIX);
    m.SetLeafTimeScale(0.5f);
    EXPECT_EQ(rig.slot.timeScale, 0.5f);
    // Setting the scale adds its bit beside the one already there, and clearing it below removes
    // that bit alone.
    EXPECT_EQ(rig.slot.flags, LCK_LEAF_KEEP_SPAWN_MATRIX | LCK_LEAF_TIME_SCALED);
    m.ClearLeafTimeScale();
    EXPECT_EQ(rig.slot.flags, LCK_LEAF_KEEP_SPAWN_MATRIX);
}

TEST(LckModuleTest, ColorOpByMode) {
    const float a[4] = {2.0f, 3.0f, 0.5f, 1.0f};
    const float b[4] = {1.0f, 1.0f, 4.0f, 0.5f};
    struct Case {
        int32_t mode;
        bool withB;
        float expected[4];
    };
    // Mode 0 multiplies, mode 1 adds and mode 2 subtracts a from the other operand: 1 - 2 = -1.
    // With b null the other operand is what out already holds, so mode 2 gives 10 - 2 = 8. Mode 3
    // leaves out as it was.
    const Case cases[] = {
        {0, true, {2.0f, 3.0f, 2.0f, 0.5f}},   {1, true, {3.0f, 4.0f, 4.5f, 1.5f}},
        {2, true, {-1.0f, -2.0f, 3.5f, -0.5f}}, {0, false, {20.0f, 30.0f, 5.0f, 10.0f}},
        {2, false, {8.0f, 7.0f, 9.5f, 9.0f}},   {3, true, {10.0f, 10.0f, 10.0f, 10.0f}},
    };
    for (const Case& c : cases) {
        // Refilled for each case, because the cases without b read it as an operand.
        float out[4] = {10.0f, 10.0f, 10.0f, 10.0f};
        LckColorOp(out, c.mode, a, c.withB ? b : nullptr);
        // Exact comparison works because every operand and result here has an exact binary value.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.expected[i]) << "mode " << c.mode << " " << i;
    }
}

TEST(LckModuleTest, TransformsBySpaceKindWithoutCamera) {
    LckMatrix turned;
    LckMtxIdentity(&turned);
    LckMtxRotateZ(&turned, 16384, nullptr);  // x axis onto y
    LckMtxTranslateXyz(&turned, 1.0f, 2.0f, 3.0f, nullptr);
    const LckVec3 v = {10.0f, 0.0f, 0.0f, 0.0f};
    struct Case {
        int32_t space;
        float position[3];
    };
    // Read from the matrix instead of written as 1, 2, 3, so the expectations do not depend on how
    // the translation combines with the turn.
    const float before[3] = {turned.m[12], turned.m[13], turned.m[14]};
    // Kind 0 moves along the matrix's own axes, and as its x was turned onto y, the 10 lands on y.
    // Kind 1 moves along the world axes, kind 2 replaces the position, and 5 and -1 change
    // nothing.
    const Case cases[] = {
        {0, {before[0], before[1] + 10.0f, before[2]}},  // along the matrix's own x
        {1, {before[0] + 10.0f, before[1], before[2]}},
        {2, {10.0f, 0.0f, 0.0f}},
        {5, {before[0], before[1], before[2]}},
        {-1, {before[0], before[1], before[2]}},
    };
    for (const Case& c : cases) {
        LckMatrix m = turned;
        LckModule::ApplyTransform(&m, c.space, &v);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.m[12 + i], c.position[i], 1e-4f) << "space " << c.space;
        // Exact, because a transform may touch only the position; these twelve entries must not
        // even be recomputed.
        for (int i = 0; i < 12; ++i) EXPECT_EQ(m.m[i], turned.m[i]) << "rotation kept, space " << c.space;
    }
}

TEST(LckModuleTest, CameraSpaceKindsTurnFromTheCameraAxesIntoTheWorld) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    LckView* view = new LckView(-1, 3);
    ASSERT_NE(view, nullptr);
    LckView* previous = LckGetCurrentView();
    // Looking along -x from (200, 0, 0): the camera's right is world -z, its
    // back world +x.
    view->GetCamera()->SetEye(200.0f, 0.0f, 0.0f);
    view->GetCamera()->SetTarget(0.0f, 0.0f, 0.0f);
    const LckVec3 v = {10.0f, 0.0f, 5.0f, 0.0f};
    struct Case {
        LckView* current;
        int32_t space;
        float position[3];
    };
    // The vector (10, 0, 5) is 10 to the right, world (0, 0, -10), and 5 back, world (5, 0, 0),
    // together (5, 0, -10). Kind 3 adds that to (1, 2, 3) and gives (6, 2, -7); kind 4 puts it in
    // place of the position.
    const Case cases[] = {
        {view, 3, {6.0f, 2.0f, -7.0f}},
        {view, 4, {5.0f, 0.0f, -10.0f}},
        {nullptr, 3, {1.0f, 2.0f, 3.0f}},  // no current camera: unchanged
        {nullptr, 4, {1.0f, 2.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        LckSetCurrentView(c.current);
        LckMatrix m;
        LckMtxIdentity(&m);
        m.m[12] = 1.0f;
        m.m[13] = 2.0f;
        m.m[14] = 3.0f;
        LckModule::ApplyTransform(&m, c.space, &v);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m.m[12 + i], c.position[i], 1e-4f) << "space " << c.space << " camera " << (c.current != nullptr);
        }
    }
    // The previous view is made current again before the delete, so the runtime is not left
    // pointing at a freed view. The loop uses only non-fatal checks, so this point is reached even
    // after a mismatch.
    LckSetCurrentView(previous);
    delete view;
}

}  // namespace
