// Draw contexts without GL: copy-on-write records and stacks, the matrix
// stack, packet capacity, exhausted per-frame memory, the per-frame reset,
// empty-context executions, effect packets through the registered effect
// drawing and the uniform range check.
#include "graphics/objects/draw_context/hy_draw_context.h"

#include <gtest/gtest.h>

#include <vector>

#include "effects/base/view/lck_view.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/render_queue/hy_effect_drawing.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/support/debug_capture.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// The graphics system started without a display over its own memory, the
// effect runtime first (the contexts' views live on its heap).
class ContextTest : public ::testing::Test {
protected:
    // m_started is set last: when init does not answer 1, the ASSERT leaves this function first,
    // and TearDown then does not end a system that never started. The work memory is sized from
    // the same setup record that init receives, so every field must be filled before
    // HyWorkMemorySize is asked.
    void Start(uint32_t frameMemory, uint32_t uniforms) {
        HyGraphicsSetup s = {};
        s.screenWidth = 640;
        s.screenHeight = 480;
        s.uniformCount = uniforms;
        s.objectHeapSize = 64 * 1024;
        s.textureHeapSize = 64 * 1024;
        s.frameMemorySize = frameMemory;
        s.systemHeapSize = 256 * 1024;
        s.openPoolSize = 1024;
        m_memory.resize(size_t(HyWorkMemorySize(&s)));
        ASSERT_EQ(HySystemInit(nullptr, 0, nullptr, &s, m_memory.data()), 1);
        m_started = true;
    }
    void SetUp() override { Start(64 * 1024, 4); }
    void TearDown() override {
        // False after a failed start, where there is nothing to end.
        if (m_started) HySystemEnd();
    }
    // The old system ends before Start resizes m_memory, since the resize may move the block the
    // system works in. Clearing m_started in between keeps TearDown from ending the same system
    // twice if the second start fails. Contexts have to be made after this call, not before it.
    void Restart(uint32_t frameMemory, uint32_t uniforms) {
        HySystemEnd();
        m_started = false;
        Start(frameMemory, uniforms);
    }

    // Declared first, so it is built before the work memory and destroyed after it. TearDown runs
    // before either goes, so the graphics system ends while the effect runtime and its memory
    // still exist.
    LckRuntimeScope m_runtime;
    std::vector<uint8_t> m_memory;
    bool m_started = false;
};

}  // namespace

TEST_F(ContextTest, RecordsAreCopiedOnceAfterEachPacketAndPacketsKeepTheirValues) {
    HyDrawContext context(8);
    // Measured after the constructor, so the differences below show what later writes cost and not
    // what the context itself took.
    const uint32_t free0 = HyFrameMemFree();
    HyRenderAttr* a = context.WritableAttr();
    a->lineWidth = 2.0f;
    EXPECT_EQ(context.WritableAttr(), a);  // no packet between: no copy
    EXPECT_EQ(HyFrameMemFree(), free0);

    // The packet now points at record a, which turns the next write into a copy.
    HyDrawPacket* first = context.NewPrimPacket();
    ASSERT_NE(first, nullptr);
    HyRenderAttr* b = context.WritableAttr();
    EXPECT_NE(b, a);  // shared with the packet: a private copy
    EXPECT_EQ(HyFrameMemFree(), free0 - 128);
    b->lineWidth = 3.0f;
    b->priority = 90;
    // The copy belongs to the context alone until another packet is made, so a second write
    // neither copies nor takes more frame memory: the free count stays at free0 - 128.
    EXPECT_EQ(context.WritableAttr(), b);
    EXPECT_EQ(HyFrameMemFree(), free0 - 128);

    HyDrawPacket* second = context.NewPrimPacket();
    ASSERT_NE(second, nullptr);
    // Each packet kept the record that was current when it was made: the first still reads 2.0
    // from a, the second 3.0 from b. The priority follows the same rule, with 127 as the value
    // nobody had written yet.
    EXPECT_FLOAT_EQ(first->attr->lineWidth, 2.0f);
    EXPECT_EQ(first->priority, 127);
    EXPECT_FLOAT_EQ(second->attr->lineWidth, 3.0f);
    EXPECT_EQ(second->priority, 90);

    // Lights and uniforms alike.
    HyLightSet* light = context.WritableLight();
    // The two packets already made share this record, so the write has to land in a copy. They go
    // on reading 0x3FF, the mask with its ten low bits set, and the third packet gets 0x5.
    light->enableMask = 0x5;
    HyUniformSlot* u = context.WritableUniforms();
    u[0].x = 7.0f;
    EXPECT_EQ(first->light->enableMask, 0x3FFu);
    EXPECT_FLOAT_EQ(first->uniforms[0].x, 0.0f);
    EXPECT_EQ(context.NewPrimPacket()->light->enableMask, 0x5u);
}

TEST_F(ContextTest, PushChangePopRestoresAndPacketsBetweenKeepTheChange) {
    HyDrawContext context(8);
    context.WritableAttr()->fogColour = 0x111111;
    context.WritableLight()->enableMask = 0x1;
    // Writes after a push must not reach the pushed record, or the pops below would bring back
    // 0x222222 and 0x2 instead of the first values.
    ASSERT_EQ(context.PushAttr(), 1);
    ASSERT_EQ(context.PushLight(), 1);
    context.WritableAttr()->fogColour = 0x222222;
    context.WritableLight()->enableMask = 0x2;
    HyDrawPacket* between = context.NewPrimPacket();
    ASSERT_EQ(context.PopAttr(), 1);
    ASSERT_EQ(context.PopLight(), 1);
    EXPECT_EQ(context.CurrentAttr()->fogColour, 0x111111u);
    EXPECT_EQ(context.CurrentLight()->enableMask, 0x1u);
    EXPECT_EQ(between->attr->fogColour, 0x222222u);
    EXPECT_EQ(between->light->enableMask, 0x2u);

    // Opened after the matched pops, so the text it holds comes from the two surplus pops. Those
    // answer 0 and print a message, and the current records stay in use.
    DebugCapture capture;
    EXPECT_EQ(context.PopAttr(), 0);
    EXPECT_EQ(context.PopLight(), 0);
    EXPECT_TRUE(capture.Contains("attr stack under."));
    EXPECT_TRUE(capture.Contains("light stack under."));
}

TEST_F(ContextTest, TheMatrixStackRefusesThe64thPushAndAPopAtDepthZero) {
    HyDrawContext context(4);
    // A refused pop leaves the base matrix in place, so GetMatrix stays usable right after it.
    EXPECT_EQ(context.PopMatrix(), 0);
    QvMatrix* top = context.GetMatrix();
    top->m[12] = 5.0f;
    // The base level counts as one of 64, which leaves room for 63 pushes, i = 1 to 63.
    for (int i = 1; i < 64; ++i) ASSERT_NE(context.PushMatrix(), nullptr) << i;
    EXPECT_FLOAT_EQ(context.GetMatrix()->m[12], 5.0f);  // pushes copy the top
    EXPECT_EQ(context.PushMatrix(), nullptr);
    // The refused push moved nothing: this write lands on the 64th level, and 63 pops lead back to
    // the base with its 5.0 untouched.
    context.GetMatrix()->m[12] = 9.0f;
    for (int i = 1; i < 64; ++i) ASSERT_EQ(context.PopMatrix(), 1);
    EXPECT_FLOAT_EQ(context.GetMatrix()->m[12], 5.0f);
    EXPECT_EQ(context.PopMatrix(), 0);
}

TEST_F(ContextTest, PacketsCaptureTheMatrixAndTheListRefusesPacketNPlusOne) {
    HyDrawContext context(3);
    context.GetMatrix()->m[13] = 4.0f;
    // Bit 4 of both key arguments is dropped: 0x17 is stored as 7 and 0x12 as 2.
    HyDrawPacket* p = context.NewPacket(0x17, 0x12, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->keyA, 7);
    EXPECT_EQ(p->keyB, 2);
    EXPECT_FLOAT_EQ(p->ModelMatrix()->m[13], 4.0f);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p->ModelMatrix()) % 64, 0u);
    EXPECT_EQ(context.NewObjectPacket()->kind, 1);
    EXPECT_EQ(context.NewEffectPacket()->kind, 5);
    // Three packets of three kinds fill the list of three, as the limit counts packets of any
    // kind. The refused one returns null and is not counted.
    EXPECT_EQ(context.NewPrimPacket(), nullptr);
    EXPECT_EQ(context.PacketCount(), 3);
    // Ending the frame empties the context's list as well, so the full capacity is available
    // again.
    HyFrameEnd();
    EXPECT_EQ(context.PacketCount(), 0);
    EXPECT_NE(context.NewPrimPacket(), nullptr);
}

TEST_F(ContextTest, ExhaustedFrameMemoryWritesGoToAScratchRecordPacketsKeepTheirs) {
    // A frame memory of 256 bytes is drained quickly. The context is built after the restart
    // because it has to belong to the running system.
    Restart(256, 4);
    HyDrawContext context(8);
    context.WritableAttr()->lineWidth = 1.0f;
    HyDrawPacket* queued = context.NewPrimPacket();
    // Takes 64-byte blocks until none is left, so the private copies needed by the writes below
    // cannot be allocated.
    while (HyFrameAlloc(64) != nullptr) {
    }
    DebugCapture capture;
    // The Writable calls still return a usable record, so callers need no null check for exhausted
    // memory. The queued packet shares the context's records and must not see the values written
    // here.
    HyRenderAttr* a = context.WritableAttr();
    ASSERT_NE(a, nullptr);
    a->lineWidth = 6.0f;
    HyLightSet* l = context.WritableLight();
    ASSERT_NE(l, nullptr);
    l->enableMask = 0;
    HyUniformSlot* u = context.WritableUniforms();
    ASSERT_NE(u, nullptr);
    u[2].y = 3.0f;
    EXPECT_FLOAT_EQ(queued->attr->lineWidth, 1.0f);
    EXPECT_EQ(queued->light->enableMask, 0x3FFu);
    EXPECT_FLOAT_EQ(queued->uniforms[2].y, 0.0f);
    // No room to give the scratch records a home: the packet is refused
    // rather than share them.
    EXPECT_EQ(context.NewPrimPacket(), nullptr);
    EXPECT_EQ(context.WritableAttr(), a);
    EXPECT_EQ(capture.Text(), "prim buffer full.\n");  // once a frame

    HyFrameEnd();  // the values written survive into the next frame
    EXPECT_FLOAT_EQ(context.CurrentAttr()->lineWidth, 6.0f);
    EXPECT_EQ(context.CurrentLight()->enableMask, 0u);
    EXPECT_FLOAT_EQ(context.CurrentUniforms()[2].y, 3.0f);
    // The frame's end gave the memory back, so the surviving values can be placed in real records
    // and a packet can point at them.
    EXPECT_NE(context.NewPrimPacket(), nullptr);
}

TEST_F(ContextTest, TheFrameResetReportsAndEmptiesLeftoverStacks) {
    HyDrawContext context(8);
    context.PushAttr();
    context.PushLight();
    {
        DebugCapture capture(3);
        HyFrameEnd();
        EXPECT_TRUE(capture.Contains("Attr stack was left."));
        EXPECT_TRUE(capture.Contains("Light stack was left."));
    }
    // The first frame end emptied both stacks, so a second one has nothing to report. Without
    // that, a forgotten pop would print its message in all later frames.
    DebugCapture capture(3);
    HyFrameEnd();
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(context.PopAttr(), 0);  // emptied
}

TEST_F(ContextTest, AnEmptyContextIsExecutedOnceThenSkippedUntilItGetsPackets) {
    HyDrawContext context(8);
    // Execute answers 1 whether or not it did any work, so the current view serves as the
    // detector: it is cleared first and matches the context's view afterwards only if the context
    // really ran.
    auto ran = [&context]() {
        LckSetCurrentView(nullptr);
        EXPECT_EQ(context.Execute(1), 1);
        return LckGetCurrentView() == context.GetView();
    };
    EXPECT_TRUE(ran());
    EXPECT_FALSE(ran());
    EXPECT_FALSE(ran());
    // One packet is enough to lift the skip. After the frame end the list is empty again, which
    // grants one more run before skipping resumes.
    context.NewPrimPacket();
    EXPECT_TRUE(ran());
    HyFrameEnd();
    EXPECT_TRUE(ran());  // empty again: cleared once more
    EXPECT_FALSE(ran());
    LckSetCurrentView(nullptr);
}

// The registered draw function is a plain function pointer without user data, so it finds its
// output through this global. It points at a local vector of the test and must be set before a
// packet is drawn.
std::vector<HyDrawPacket*>* g_drawnEffectPackets = nullptr;
int32_t RecordEffectPacket(HyDrawPacket* packet) {
    g_drawnEffectPackets->push_back(packet);
    return 1;
}

TEST_F(ContextTest, EffectPacketsAreDrawnOnlyThroughTheRegisteredEffectDrawing) {
    // The registration is shared by the whole process, so the original is kept and put back at the
    // end.
    const HyEffectDrawing saved = HyGetEffectDrawing();
    ASSERT_NE(saved.queue, nullptr) << "the runtime's current registry gives its queue";
    std::vector<HyDrawPacket*> drawn;
    g_drawnEffectPackets = &drawn;
    HyDrawContext context(8);
    // Registers one drawing, queues one effect packet and executes. The frame end empties the list
    // so that the next case does not meet this packet again; afterwards p is compared as an
    // address and not read.
    auto run = [&context, &drawn](const HyEffectDrawing& drawing) {
        drawn.clear();
        HySetEffectDrawing(drawing);
        HyDrawPacket* p = context.NewEffectPacket();
        EXPECT_EQ(context.Execute(1), 1);
        HyFrameEnd();
        return drawn.size() == 1 && drawn[0] == p;
    };
    EXPECT_TRUE(run({saved.queue, RecordEffectPacket, nullptr}));
    EXPECT_FALSE(run({nullptr, RecordEffectPacket, nullptr})) << "no queue: no packet drawn";
    // Shows that the false above came from nothing being drawn, not from a different packet.
    EXPECT_TRUE(drawn.empty());
    EXPECT_FALSE(run({saved.queue, nullptr, nullptr})) << "no packet draw: the packet is skipped";
    // Restored before the global is cleared, because RecordEffectPacket would write through a null
    // pointer if it stayed registered.
    HySetEffectDrawing(saved);
    g_drawnEffectPackets = nullptr;
    LckSetCurrentView(nullptr);
}

TEST_F(ContextTest, AMatrixUniformPastTheCountIsReportedAndSkipped) {
    HyDrawContext context(8);
    ASSERT_EQ(context.UniformCount(), 4);
    HyUniformSlot* u = context.WritableUniforms();
    // Slots 0 to 3 exist. A matrix takes four of them, so one that starts at slot 1 would need 1
    // to 4, and the message names 4, the first number past the end.
    u[1].kind = HY_UNIFORM_MATRIX;
    DebugCapture capture;
    context.ApplyUniforms(u);
    EXPECT_TRUE(capture.Contains("uniform number [4] out of range."));
    capture.Clear();
    context.ApplyUniforms(u);  // the last applied array: nothing again
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(ContextTest, ContextsJoinTheListAndLeaveItAndTheCurrentPointer) {
    HyDrawContext* a = new HyDrawContext(2);
    HyDrawContext* b = new HyDrawContext(2);
    // A new context goes to the head of the list, so the order is b, a. Deleting b therefore tests
    // removal of the head and of the current context at once.
    EXPECT_EQ(HyDrawContextGetList(), b);
    EXPECT_EQ(b->Next(), a);
    HyDrawContextSetCurrent(b);
    delete b;
    EXPECT_EQ(HyDrawContextGetCurrent(), nullptr);
    EXPECT_EQ(HyDrawContextGetList(), a);
    delete a;
    EXPECT_EQ(HyDrawContextGetList(), nullptr);
}

TEST_F(ContextTest, TheModelViewFormFollowsTheCapturedFlagsAndGivesTheDepth) {
    // At x = 5 looking at the origin: the view turns world x into eye z.
    HyCamera camera;
    const QvVector eye = {5.0f, 0.0f, 0.0f}, target = {0.0f, 0.0f, 0.0f}, up = {0.0f, 1.0f, 0.0f};
    camera.SetPosition(&eye);
    camera.SetTarget(&target);
    camera.SetUpVector(&up);
    // The two expected numbers tell the forms apart. The camera stands at x = 5, so the model's x
    // = 1 gives eye z 1 - 5 = -4, while the untouched translation has z = 3. Element 0 is the
    // scale 2 when the model's axes are kept, and 0 when the view has turned the X axis into z.
    struct Case {
        uint32_t flags;
        float tz;        // model-view translation z
        float axisX0;    // element 0 (x of the X axis)
    };
    // The model: scaled by 2, at (1, 2, 3).
    const Case cases[] = {
        {0x000, -4.0f, 0.0f},  // view x model
        {0x100, 3.0f, 0.0f},   // the model's translation, the view's turn
        {0x200, -4.0f, 2.0f},  // the model's axes, the view's translation
        {0x800, 3.0f, 2.0f},   // screen space: the model unchanged
        {0x400, -4.0f, 0.0f},  // bit 10 alone: view x model
        {0x900, 3.0f, 2.0f},   // bit 11 wins over bit 8
    };
    for (const Case& c : cases) {
        HyDrawContext context(2);
        context.SetCamera(&camera);
        // Flags and matrix are written before the packet is made, since it captures both. The
        // model-view matrix is read after Execute, which also supplies the camera's part.
        context.WritableAttr()->flags = c.flags;
        QvMatrix* m = context.GetMatrix();
        m->m[0] = m->m[5] = m->m[10] = 2.0f;
        m->m[12] = 1.0f, m->m[13] = 2.0f, m->m[14] = 3.0f;
        HyDrawPacket* p = context.NewPrimPacket();
        ASSERT_EQ(context.Execute(1), 1);
        EXPECT_FLOAT_EQ(p->ModelViewMatrix()->m[14], c.tz) << c.flags;
        EXPECT_NEAR(p->ModelViewMatrix()->m[0], c.axisX0, 1e-5f) << c.flags;
        // Depth is the eye-space z with its sign turned: -4 in front of the camera gives depth 4,
        // and a z of 3 gives -3.
        EXPECT_FLOAT_EQ(p->GetViewDepth(nullptr), -c.tz) << c.flags;
    }
    LckSetCurrentView(nullptr);
}

TEST_F(ContextTest, ShaderSettingsKeepTheirBitsInTheirWords) {
    HyDrawContext context(2);
    // Of 32 bits given, the top six are kept, bits 26 to 31, and the getter returns them in the
    // upper half of a 64-bit value.
    context.SetShaderMaskHigh(0xFFFFFFFFu);
    EXPECT_EQ(context.GetShaderMaskHigh(), uint64_t(0xFC000000u) << 32);
    // The setter answers its argument unchanged, but the getter shows 5: bit 7 of 0x85 does not
    // fit the field and is dropped.
    EXPECT_EQ(context.SetShaderLevel(0x85), 0x85);
    EXPECT_EQ(context.GetShaderLevel(), 5u);
    // Bits 5 and 6 survive out of 0xFF, which makes 0x60.
    context.SetShaderMaskLow(0xFFu);
    EXPECT_EQ(context.GetShaderMaskLow(), 0x60u);
    EXPECT_EQ(context.GetView()->shaderWords[1], 0x85u);  // the runtime view takes the level as given
}
