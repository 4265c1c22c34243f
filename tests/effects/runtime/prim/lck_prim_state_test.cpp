// The primitive state's filtering on the driver: what the library is told
// (its simple-drawing settings read back), the lost-state repair, the fog
// word around the set-up and the render flags.
#include "effects/runtime/prim/lck_prim_state.h"

#include <gtest/gtest.h>

#include "graphics/lib/draw/qv_prim_internal.h"
#include "graphics/lib/view/qv_fog.h"
#include "tests/effects/runtime/prim/prim_gl_test.h"

namespace {

// Runs primitive batches, most of them empty, and reads back what the state layer passed on to the
// library and the driver. A two-entry texture list supplies names that are easy to recognise, and
// Select performs a whole batch without drawing. Several tests overwrite the library's own record
// between batches: values that survive show the layer kept quiet, values that are replaced show it
// spoke again. The order is the one batches need, with mode, texture and blend before the begin
// and an end after it.
class LckPrimStateGl : public PrimGlTest {
protected:
    void SetUp() override {
        PrimGlTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        two_.assign(size_t(qvTexListSize(2)), 0);
        // The list is built inside two_, which must therefore neither be resized nor freed while
        // list2_ is in use.
        qvTexListInit(&list2_, 2, two_.data());
        qvTexListEntries(list2_)[0].name = 11;
        qvTexListEntries(list2_)[1].name = 12;
    }
    void TearDown() override {
        // Fog is turned off first, since one test leaves its mode at 1.
        qvFogSetMode(0);
        PrimGlTest::TearDown();
    }
    void Select(int32_t index, int32_t blend) {
        LckPrimSetMode(LCK_PRIM_STRIPS);
        LckPrimSetTexture(list2_, index);
        LckPrimSetBlend(blend);
        LckPrimBegin(0);
        LckPrimEnd();
    }
    std::vector<uint8_t> two_;
    QvTexList* list2_ = nullptr;
};

TEST_F(LckPrimStateGl, LikeBatchesTellTheLibraryTheirTextureAndBlendOnce) {
    Select(1, 4);
    EXPECT_EQ(g_qvPrim.texture, 12u);
    EXPECT_EQ(g_qvPrim.envMode, GLenum(GL_MODULATE));
    EXPECT_EQ(g_qvPrim.blendMode, 0);
    // Someone else's selection stays while the batches are alike.
    g_qvPrim.texture = 99;
    g_qvPrim.blendMode = 7;
    Select(1, 4);
    EXPECT_EQ(g_qvPrim.texture, 99u);
    EXPECT_EQ(g_qvPrim.blendMode, 7);
    // A different index or kind is told at once.
    Select(0, 5);
    EXPECT_EQ(g_qvPrim.texture, 11u);
    EXPECT_EQ(g_qvPrim.blendMode, 2);
    Select(0, 3);
    EXPECT_EQ(g_qvPrim.blendMode, 1);
    Select(0, 9);  // no blend mode of its own
    EXPECT_EQ(g_qvPrim.blendMode, 1);
    // The layer records the kind asked for even when it has nothing to tell the library.
    EXPECT_EQ(LckPrimGetState().blend, 9);
    EXPECT_EQ(LckPrimGetState().mode, LCK_PRIM_ENDED);
}

TEST_F(LckPrimStateGl, ALostStateLastsUntilABeginFindsATextureCurrent) {
    LckSetDebugDraw();
    LckPrimSetMode(LCK_PRIM_STRIPS);
    LckPrimSetBlend(4);
    // No texture has been selected since the fixture's reset, so this begin cannot repair the
    // state and the mark stays at 1.
    LckPrimBegin(0);
    LckPrimEnd();
    EXPECT_EQ(LckGetDebugDraw(), 1u);

    Select(1, 4);  // selected here, then lost
    EXPECT_EQ(LckGetDebugDraw(), 0u);
    g_qvPrim.texture = 99;
    g_qvPrim.blendMode = 7;
    LckSetDebugDraw();
    LckPrimSetMode(LCK_PRIM_STRIPS);
    // Neither texture nor blend is set again for this batch. Because the state is marked lost, the
    // begin itself repeats the remembered ones, 12 and 0, over the planted 99 and 7.
    LckPrimBegin(LCK_PRIM_NO_DEPTH_WRITE);
    EXPECT_EQ(g_qvPrim.texture, 12u);
    EXPECT_EQ(g_qvPrim.blendMode, 0);
    EXPECT_EQ(LckGetDebugDraw(), 0u);
    EXPECT_EQ(LckPrimGetState().texIndex, 1);
    EXPECT_EQ(LckPrimGetState().flags, LCK_PRIM_NO_DEPTH_WRITE);
    LckPrimEnd();
}

TEST_F(LckPrimStateGl, FogIsOffDuringTheSetUpWhereTheModeAsksAndTheWordComesBack) {
    struct Case {
        int32_t mode, blend;
        bool fogged;
    };
    // Strips and billboards keep fog with blends 3 and 5, but blend 4 switches it off. The screen
    // modes have none even with 3 and 5.
    const Case kCases[] = {
        {LCK_PRIM_STRIPS, 3, true},  {LCK_PRIM_STRIPS, 4, false},
        {LCK_PRIM_BILLBOARDS, 5, true}, {LCK_PRIM_LIT_BILLBOARDS, 4, false},
        {LCK_PRIM_SCREEN, 3, false}, {LCK_PRIM_SCREEN_UNTEXTURED, 5, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode * 10 + c.blend);
        qvFogSetMode(1);
        LckPrimSetMode(c.mode);
        LckPrimSetBlend(c.blend);
        LckPrimBegin(0);
        EXPECT_EQ(glIsEnabled(GL_FOG) == GL_TRUE, c.fogged);
        EXPECT_EQ(qvFogGetMode(), 1);
        // Changed inside the batch on purpose: the end must bring back the word that the begin
        // found, 1, and not keep this 0.
        qvFogSetMode(0);
        LckPrimEnd();
        EXPECT_EQ(qvFogGetMode(), 1);
    }
}

TEST_F(LckPrimStateGl, EndAfterFlags54TurnsDepthWritesAlphaAndTheDepthTestBackOn) {
    auto state = [] {
        GLboolean depthWrite = GL_FALSE, mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        // In order: depth writes, red writes, alpha writes, depth test. Red is the control that
        // must stay on throughout.
        return std::vector<bool>{depthWrite == GL_TRUE, mask[0] == GL_TRUE, mask[3] == GL_TRUE,
                                 glIsEnabled(GL_DEPTH_TEST) == GL_TRUE};
    };
    LckPrimSetMode(LCK_PRIM_BILLBOARDS);
    LckPrimSetBlend(3);
    LckPrimBegin(0x54);
    EXPECT_EQ(state(), (std::vector<bool>{false, true, false, false}));
    LckPrimEnd();
    EXPECT_EQ(state(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(LckPrimGetState().mode, LCK_PRIM_ENDED);

    // Takes effect at once, outside any batch.
    LckPrimSetAlphaWrite(0);
    EXPECT_EQ(state()[2], false);
    LckPrimSetAlphaWrite(1);
    EXPECT_EQ(state()[2], true);
}

}  // namespace
