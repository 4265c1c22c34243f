// The game's own modules against the recording event-actor stand-in and the
// engine's fades, fog sets and lights: event commands by kind and busy flag
// (5200), character commands and fades (5400), ambient light (5500), fog
// colour (400), scale by acceleration (42), the texture replacement (810003)
// and the capture module (810004).
#include "effects/modules/game/lck_game_modules.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/modules/capture/lck_capture_node.h"
#include "effects/modules/capture/lck_texture_list_copy.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "effects/runtime/table/lck_key_list.h"
#include "engine/fade/fade.h"
#include "engine/light_fog/scene_fog.h"
#include "tests/support/event_actor_calls.h"
#include "graphics/lib/view/qv_light_slots.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/objects/render_queue/hy_render_queue.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/effects/modules/node_module_rig.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tools/formats/effect_block_writer.h"

namespace {

// Runs the game's own modules and checks what reaches the systems around them: recorded
// event-actor calls, the fade, ambient light, fog sets, a quad's texture and the render queue.
// Modules that need only a leaf use ModuleLeafRig; those that work on a real node use
// NodeModuleRig. Much of the state checked here is global and outlives a rig, so tests reset it
// before they act, often to a value the module must change, and put it back afterwards. The
// recorded calls are cleared on both sides of each test for the same reason.
class LckGameModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        EventActorCalls::Clear();
    }
    void TearDown() override { EventActorCalls::Clear(); }
    LckRuntimeScope m_runtime;
    EventActorCalls m_eventActor;
};

using Call = TEventActorCall;

// Compares the two floats exactly, which holds because the expected numbers are passed through
// without arithmetic.
bool Same(const Call& a, const Call& b) {
    return a.op == b.op && a.a == b.a && a.b == b.b && a.x == b.x && a.y == b.y;
}

// The calls of one 5200 module over two frames (it acts once a window).
std::vector<Call> EventCalls(const LckEventCommandBlock& block) {
    EventActorCalls::Clear();
    ModuleLeafRig rig({EffectBlockModule(5200, block)});
    rig.Frame();
    rig.Frame();
    return EventActorCalls::Get();
}

TEST_F(LckGameModuleTest, EventCommandsByKind) {
    struct Case {
        const char* name;
        LckEventCommandBlock block;
        std::vector<Call> calls;
    };
    // For kinds 3 and 4, numbers 1 to 11 name an actor counted from 1, so 11 becomes 10, while 12
    // is passed as it is. Number 0 gives a player's type, with -1 as the second value. Kind 2
    // starts motions with the block's fourth field, 7, and ignores its number 9; kind 20 uses its
    // number, 5. With the third field 0 the command resets or ends instead.
    const Case cases[] = {
        {"3, number 0: player 1's type", {3, 0, 1, 0, {}}, {{Call::SetTarget, 200, -1, 0, 0}}},
        {"4, number 0: player 0's type", {4, 0, 1, 0, {}}, {{Call::SetTarget, 100, -1, 0, 0}}},
        {"3, number 1: actor 0", {3, 1, 1, 0, {}}, {{Call::SetTarget, 0, 0, 0, 0}}},
        {"4, number 11: actor 10", {4, 11, 1, 0, {}}, {{Call::SetTarget, 10, 0, 0, 0}}},
        {"3, number 12: itself", {3, 12, 1, 0, {}}, {{Call::SetTarget, 12, 0, 0, 0}}},
        {"3 off: reset", {3, 5, 0, 0, {}}, {{Call::Reset, 0, 0, 0, 0}}},
        {"2 on: the scene's motions", {2, 9, 1, 7, {3, -4}}, {{Call::StartAnimations, 2, 7, 3.0f, -4.0f}}},
        {"2 off", {2, 9, 0, 7, {}}, {{Call::EndAnimations, 2, 0, 0, 0}}},
        {"20 on", {20, 5, 1, 0, {8, 6}}, {{Call::StartAnimations, 20, 5, 8.0f, 6.0f}}},
        {"31 off", {31, 5, 0, 0, {}}, {{Call::EndAnimations, 31, 0, 0, 0}}},
        {"5: nothing", {5, 5, 1, 0, {}}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Call> calls = EventCalls(c.block);
        // Must be fatal, since the loop below indexes the expected list by the recorded calls. It
        // also catches a module that acts again on the second frame.
        ASSERT_EQ(calls.size(), c.calls.size()) << c.name;
        for (size_t i = 0; i < calls.size(); ++i) EXPECT_TRUE(Same(calls[i], c.calls[i])) << c.name;
    }
}

TEST_F(LckGameModuleTest, BusyFlagsStopMissionCommandsButNotActorCommands) {
    for (int32_t flag = 0; flag < 2; ++flag) {
        for (int32_t kind : {2, 3, 4, 10, 20, 21, 22, 30, 31, 32}) {
            const LckEventCommandBlock block = {kind, 3, 1, 1, {}};
            EventActorCalls::Clear();
            (flag == 0 ? TEventActor::SetFastForward : TEventActor::SetSkipped)(1);
            ModuleLeafRig rig({EffectBlockModule(5200, block)});
            rig.Frame();
            // Kinds 2 to 4 still make their one call under either flag; the kinds from 10 up make
            // none.
            EXPECT_EQ(EventActorCalls::Get().size(), kind <= 4 ? 1u : 0u) << kind << " flag " << flag;
        }
    }
}

TEST_F(LckGameModuleTest, CharacterCommandsStartTheirFades) {
    struct Case {
        int32_t command;
        uint32_t colour;
        int32_t direction;
    };
    const Case cases[] = {{10001, FADE_COLOUR_WHITE, FADE_IN},  {10002, FADE_COLOUR_WHITE, FADE_OUT},
                          {10003, FADE_COLOUR_BLACK, FADE_IN},  {10004, FADE_COLOUR_BLACK, FADE_OUT},
                          {10005, FADE_COLOUR_TINT, FADE_IN},   {10006, FADE_COLOUR_TINT, FADE_OUT}};
    for (const Case& c : cases) {
        // Clears the fade of the command before, so that colour, direction and activity come from
        // this one.
        Fade_ResetState();
        ModuleLeafRig rig({EffectBlockModule(5400, LckCharaCommandBlock{0, c.command, 30})});
        rig.Frame();  // no character in slot 0: only the fade
        EXPECT_EQ(Fade_GetColour(), c.colour) << c.command;
        EXPECT_EQ(Fade_GetDirection(), c.direction) << c.command;
        EXPECT_EQ(Fade_IsActive(), 1) << c.command;
    }
    Fade_ResetState();
    // With the skipped flag set, 10004, which started a black fade out above, starts nothing.
    TEventActor::SetSkipped(1);
    ModuleLeafRig busy({EffectBlockModule(5400, LckCharaCommandBlock{1, 10004, 30})});
    busy.Frame();
    EXPECT_EQ(Fade_IsActive(), 0);
    Fade_ResetState();
}

TEST_F(LckGameModuleTest, AmbientCommandsEndBlack) {
    GlxTestWindow window(32, 32);  // the lights are applied
    REQUIRE_GLX_WINDOW(window);
    for (int32_t command : {100, 101, 7}) {
        // Starts from grey, so that an ambient of 0 shows the module wrote it. Even 7, unlike the
        // other two numbers, ends in black.
        qvLightSetAmbient(0.5f, 0.5f, 0.5f);
        ModuleLeafRig rig({EffectBlockModule(5500, LckAmbientBlock{command})});
        rig.Leaf()->Update(&rig.parent);
        rig.Leaf()->Draw();
        EXPECT_EQ(qvLightStateCurrent()->ambient[0], 0.0f) << command;
        EXPECT_EQ(qvLightStateCurrent()->ambient[2], 0.0f) << command;
    }
    qvLightResetAll();
}

TEST_F(LckGameModuleTest, FogColourSetsTheSixSceneFogSetsToTheNodeColour) {
    ASSERT_EQ(SceneFog_Create(), 1);
    // Set 6 lies just past the six the module writes. It gets values of its own so that the checks
    // at the end can tell it was left alone.
    SceneFog_Set(6, 0.1f, 0.1f, 0.1f, 5.0f, 6.0f);
    auto texture = std::make_unique<TestTexList>(std::vector<uint32_t>{0}, 1, 1);
    {
        NodeModuleRig rig(EffectBlockModule(400, int32_t{0}), texture.get());
        ASSERT_NE(rig.module, nullptr);
        rig.quad->colour[0] = 0.25f;
        rig.quad->colour[1] = 0.5f;
        rig.quad->colour[2] = 0.75f;
        // The value 3 sent to parameter 0 appears in none of the fields checked below: start is
        // still 1 and end 1000.
        rig.module->OnParam(0, 3.0f);
        rig.Frame();
    }
    // The rig is gone by now, so the fog sets keep the module's values after its leaf has ended.
    for (int32_t n = 0; n < 6; ++n) {
        const FogSet* f = SceneFog_Get(n);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->on, 1) << n;
        EXPECT_EQ(f->colour[0], 0.25f) << n;
        EXPECT_EQ(f->colour[2], 0.75f) << n;
        EXPECT_EQ(f->alpha, 1.0f) << n;
        EXPECT_EQ(f->start, 1.0f) << n;
        EXPECT_EQ(f->end, 1000.0f) << n;
    }
    EXPECT_EQ(SceneFog_Get(6)->on, 0);
    EXPECT_EQ(SceneFog_Get(6)->end, 6.0f);
    SceneFog_Destroy();
}

TEST_F(LckGameModuleTest, ScaleByAccelerationDoublesXAtTimeOneAndKeepsItsEndValue) {
    // The scale is 1 + a * t * t / 2 per axis. With a = 2 on x, t = 1 gives 2; y and z have no
    // acceleration and stay 1.
    ModuleLeafRig rig({EffectBlockModule(42, LckAccelScaleBlock{{2.0f, 0.0f, 0.0f}, 0}, 0.0f, 1.5f, 0x03)});
    rig.Frame();
    const LckMatrix m = rig.Frame();  // t = 1
    auto* scale = dynamic_cast<LckModMSAX42*>(rig.Module());
    ASSERT_NE(scale, nullptr);
    EXPECT_FLOAT_EQ(scale->Value().x, 2.0f);
    EXPECT_FLOAT_EQ(scale->Value().y, 1.0f);
    EXPECT_FLOAT_EQ(scale->Value().z, 1.0f);
    EXPECT_FLOAT_EQ(m.m[0], 2.0f);
    EXPECT_FLOAT_EQ(m.m[5], 1.0f);
    rig.Frame();  // t = 2: past the window, the scale of t = 1.5
    // Time is cut off at the window's end: 1.5 * 1.5 / 2 = 1.125, times 2, plus 1 is 3.25. Flag 2
    // holds that value on the next frame as well.
    EXPECT_FLOAT_EQ(scale->Value().x, 2.0f * 1.125f + 1.0f);
    const LckMatrix held = rig.Frame();
    EXPECT_FLOAT_EQ(held.m[0], 3.25f);
}

// A texture list of one texture of that GL name in the resource table.
class ResourceTexture {
public:
    // The list is laid out inside m_block, which owns its memory, and the resource table gets a
    // pointer to it. The block must therefore stay in place as long as the id is registered.
    ResourceTexture(uint32_t id, uint32_t name) : m_id(id), m_block(size_t(qvTexListSize(1))) {
        qvTexListInit(&m_list, 1, m_block.data());
        qvTexListEntries(m_list)->name = name;
        EXPECT_EQ(LckAddResource(m_list, id, 1), 1);
    }
    // Runs before m_block is released, so the table does not keep a pointer into freed memory.
    ~ResourceTexture() { LckRemoveResource(m_id); }

private:
    uint32_t m_id;
    std::vector<uint8_t> m_block;
    QvTexList* m_list = nullptr;
};

TEST_F(LckGameModuleTest, TextureReplacementShowsTheResourceTextureAndHandsTheListBack) {
    TestTexList source({11, 12}, 8, 8);
    ResourceTexture replacing(70, 99);
    {
        NodeModuleRig rig(EffectBlockModule(810003, LckTextureSwapBlock{0, 0, 1, 70}, 0.0f, 2.5f), &source);
        auto* swap = rig.As<LckModTRSR810003>();
        ASSERT_NE(swap, nullptr);
        rig.Frame();
        ASSERT_NE(swap->Copy(), nullptr);
        // The module shows a copy of the node's list with the chosen entry replaced: entry 1
        // becomes 99, entry 0 stays 11, and the source list still has 12.
        EXPECT_EQ(rig.quad->texture, swap->Copy());
        EXPECT_EQ(swap->Copy()->Entry(1)->name, 99u);
        EXPECT_EQ(swap->Copy()->Entry(0)->name, 11u);
        EXPECT_EQ(source.Name(1), 12u);
        const LckTextureListCopy* first = swap->Copy();
        rig.Frame();
        rig.Frame();
        EXPECT_EQ(swap->Copy(), first);  // built once
        // Frames ran at times 0, 1 and 2 inside the window of 2.5; this one is at 3, and the node
        // gets its own list back.
        rig.Frame();                     // the window has ended
        EXPECT_EQ(rig.quad->texture, &source);
    }
    struct Case {
        const char* name;
        LckTextureSwapBlock block;
    };
    // The source list has two entries, so index 2 is the first one outside it. Each of these
    // blocks leaves the quad with its own list.
    const Case cases[] = {
        {"an entry past the list", {0, 0, 2, 70}},
        {"a negative entry", {0, 0, -1, 70}},
        {"an id not in the table", {0, 0, 1, 71}},
        {"no such target", {0, 3, 1, 70}},
    };
    for (const Case& c : cases) {
        NodeModuleRig rig(EffectBlockModule(810003, c.block), &source);
        rig.Frame();
        EXPECT_EQ(rig.quad->texture, &source) << c.name;
    }
    // Looked up again each draw update: a texture that comes later is taken.
    NodeModuleRig rig(EffectBlockModule(810003, LckTextureSwapBlock{0, 0, 0, 72}), &source);
    rig.Frame();
    EXPECT_EQ(rig.quad->texture, &source);
    // Registered only after a frame has already failed to find id 72; the next frame must pick it
    // up without a new rig.
    ResourceTexture later(72, 55);
    rig.Frame();
    auto* swap = rig.As<LckModTRSR810003>();
    ASSERT_NE(swap->Copy(), nullptr);
    EXPECT_EQ(rig.quad->texture, swap->Copy());
    EXPECT_EQ(swap->Copy()->Entry(0)->name, 55u);
}

TEST_F(LckGameModuleTest, TheCaptureModuleQueuesItsNodeEachDrawUpdateWithTheLeafNodesMatrix) {
    LckRendererRegistry* registry = LckRendererRegistryGet();
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(registry->queue, nullptr);
    // The queue belongs to the registry, so entries from elsewhere would upset the counts below.
    registry->queue->Clear();
    NodeModuleRig rig(EffectBlockModule(810004, LckCaptureBlock{70, 2, 64.0f, 5, 1.5f}), nullptr);
    auto* capture = rig.As<LckModTRSR810004>();
    ASSERT_NE(capture, nullptr);
    // The capture node does not exist until the first frame.
    EXPECT_EQ(capture->Node(), nullptr);
    // The leaf's matrix and the quad's flags get recognisable values, which the module must carry
    // over to its own node during the frame.
    rig.Leaf()->m[12] = 4.0f;
    rig.quad->renderFlags = LCK_NODE_NO_DEPTH_TEST;
    rig.Frame();
    LckCaptureNode* node = capture->Node();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->resourceId, 70);
    EXPECT_EQ(node->captureKind, 2);
    EXPECT_EQ(node->captureSize, 64.0f);
    EXPECT_EQ(node->sortMode, 5);
    EXPECT_EQ(node->sortOffset, 1.5f);
    EXPECT_EQ(node->matrix.m[12], 4.0f);
    EXPECT_EQ(node->renderFlags, uint32_t(LCK_NODE_NO_DEPTH_TEST));
    ASSERT_EQ(registry->queue->Count(), 1);
    EXPECT_EQ(registry->queue->Entries()[0].node, node);
    // Nothing draws or empties the queue between frames, so the second entry joins the first.
    rig.Frame();
    EXPECT_EQ(registry->queue->Count(), 2);
    // The entries point to the capture node, so they are dropped while the rig still exists.
    registry->queue->Clear();
}

}  // namespace
