// The post-effect manager's parameters, switches and the lists a frame
// queues into its passes.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/view/pass_view_table.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/prim_list/hy_prim_list_records.h"
#include "graphics/objects/texture/hy_texture.h"
#include "tests/engine/game_frame_fixture.h"

namespace {

// Checks the post effects by their data rather than by pixels. The setters store parameters in the
// float values of the program slots; the mode and the glare word then decide which lists
// PostEffect_Execute queues and which pass holds the final picture. ListsOf, Tex and Uses read the
// queued packets back and match them to textures and slots, which has to happen before HyFrameEnd
// empties the passes.
TEST(PostEffectGauss, FactorsOfOneSideSumToHalfTheScale) {
    float g[POST_EFFECT_GAUSS_TAPS];
    PostEffectGaussFactors(1.0f, 1.0f, g);
    // Neighbouring factors fall by e^-1, e^-2 and e^-3, as exp(-(i + 0.5)^2 / 2) does: the taps
    // sit half a texel off the centre. They add up to 0.5 because the mirrored side supplies the
    // other half.
    const float expected[] = {0.3521f, 0.1295f, 0.0175f, 0.0009f};
    float sum = 0.0f;
    for (int i = 0; i < POST_EFFECT_GAUSS_TAPS; ++i) {
        if (i < 4) {
            EXPECT_NEAR(g[i], expected[i], 0.0001f) << i;
        } else {
            EXPECT_LT(g[i], 0.0001f) << i;
        }
        sum += g[i];
    }
    EXPECT_NEAR(sum, 0.5f, 1e-6f);
    PostEffectGaussFactors(3.0f, 2.0f, g);
    sum = 0.0f;
    for (float v : g) sum += v;
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    // A zero, tiny or negative width gives zero factors instead of dividing by almost nothing.
    for (float width : {0.0f, 0.0001f, -2.0f}) {
        PostEffectGaussFactors(width, 1.0f, g);
        for (float v : g) EXPECT_EQ(v, 0.0f) << "width " << width;
    }
}

using PostEffectManagerTest = GameFrameTest;

TEST_F(PostEffectManagerTest, ProgramsLoadAndTheirUniformsBind) {
    const PostEffectManager* m = PostEffect_Get();
    for (int32_t s = 0; s < 12; ++s) {
        const PostEffectProgram* p = PostEffect_GetProgram(s);
        EXPECT_GT(p->program, 0) << s;
        EXPECT_GE(p->samplerLocation, 0) << s;
        EXPECT_EQ(m->enabled[s], 1) << s;
    }
    // The copies share slot 4's and 5's programs without owning them.
    for (int32_t s = 12; s < POST_EFFECT_SLOTS; ++s) {
        EXPECT_EQ(m->enabled[s], 0) << s;
        // Even slots copy 4 and odd ones copy 5, so 12 pairs with 4 and 13 with 5. The whole
        // records match only until a setter gives a copy its own factors, so this comparison comes
        // before such calls.
        EXPECT_EQ(std::memcmp(PostEffect_GetProgram(s), PostEffect_GetProgram(s % 2 == 0 ? 4 : 5),
                              sizeof(PostEffectProgram)),
                  0)
            << s;
    }
    const PostEffectProgram* gauss = PostEffect_GetProgram(PE_SLOT_GAUSS_H);
    EXPECT_EQ(gauss->floatCount, 12);
    EXPECT_FLOAT_EQ(gauss->floatValues[0], 1.0f / kW);
    EXPECT_FLOAT_EQ(gauss->floatValues[3], 8.0f / kH);
    // A location of -1 means that the linked program has no such uniform, so this shows that the
    // array is reached up to its element 7.
    EXPECT_GE(gauss->floatLocations[PE_GAUSS_FACTOR0 + 7], 0);  // "GaussFactor[7]"
    const PostEffectProgram* glare = PostEffect_GetProgram(PE_SLOT_GLARE_COMPOSE);
    EXPECT_EQ(glare->intCount, 1);
    EXPECT_EQ(glare->intValues[0], 4);
    EXPECT_GE(glare->intLocations[0], 0);
    EXPECT_FLOAT_EQ(glare->floatValues[1], 0.6666667f);
    const PostEffectProgram* edge = PostEffect_GetProgram(PE_SLOT_EDGE);
    EXPECT_FLOAT_EQ(edge->floatValues[4], float(kW));
    EXPECT_FLOAT_EQ(edge->floatValues[5], float(kH));
    EXPECT_EQ(PostEffect_GetProgram(18), nullptr);
    EXPECT_EQ(PostEffect_GetProgram(-1), nullptr);

    // Destruction gives back every target the build made.
    for (int32_t pass = 5; pass <= 11; ++pass) EXPECT_NE(RenderPassMgr_GetTexture(pass), nullptr);
    EXPECT_EQ(PostEffect_Destroy(), 1);
    EXPECT_EQ(PostEffect_Get(), nullptr);
    for (int32_t pass = 5; pass <= 11; ++pass) EXPECT_EQ(RenderPassMgr_GetTexture(pass), nullptr);
    // Without a manager the answer falls back to pass 4, the game picture.
    EXPECT_EQ(PostEffect_ComputeOutputPass(), 4);
}

TEST_F(PostEffectManagerTest, DepthOfFieldOrdersTheDistancesAndGivesTheirDepths) {
    HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
    ASSERT_NE(camera, nullptr);
    camera->SetNear(1.0f);
    camera->SetFar(1000.0f);
    // Depth in [0, 1] for near 1 and far 1000: distance 1 gives 0, distance 1000 gives 1, and
    // distance 2 already gives about 0.5.
    auto depth = [](float z) { return (1000.0f * -1.0f / 999.0f) / z + 1000.0f / 999.0f; };
    struct Case {
        PostEffectDoF in, out;
    };
    // The first value is the blur width, then come d1 to d4. d1 is raised to 1, and each later
    // distance that does not exceed the one before becomes that one plus 0.01: 5, 8, 6, 7 turns
    // into 5, 8, 8.01, 8.02.
    const Case cases[] = {
        {{2, 0.5f, 0.5f, 10, 20}, {2, 1, 1.01f, 10, 20}},
        {{2, 5, 8, 6, 7}, {2, 5, 8, 8.01f, 8.02f}},
        {{2, 5, 3, 4, 9}, {2, 5, 5.01f, 5.02f, 9}},
        {{2, 2, 4, 50, 400}, {2, 2, 4, 50, 400}},
    };
    for (const Case& c : cases) {
        PostEffectDoF r = c.in;
        // The ordered distances are written back into r, so the expected depths below use the
        // corrected values.
        PostEffect_SetDoF(&r);
        EXPECT_FLOAT_EQ(r.d1, c.out.d1);
        EXPECT_FLOAT_EQ(r.d2, c.out.d2);
        EXPECT_FLOAT_EQ(r.d3, c.out.d3);
        EXPECT_FLOAT_EQ(r.d4, c.out.d4);
        const float* v = PostEffect_GetProgram(PE_SLOT_DOF)->floatValues;
        EXPECT_NEAR(v[0], depth(r.d2), 1e-5f);
        EXPECT_NEAR(v[1], depth(r.d3), 1e-5f);
        // The slopes are reciprocals of depth differences, which the 0.01 steps keep from being
        // zero. The tolerance is relative because they grow large: 8.01 to 8.02 gives about 6400.
        EXPECT_NEAR(v[2], 1.0f / (depth(r.d2) - depth(r.d1)), v[2] * 1e-3f);
        EXPECT_NEAR(v[3], 1.0f / (depth(r.d4) - depth(r.d3)), v[3] * 1e-3f);
    }
    // Only the depth-of-field copies take the width.
    float g[POST_EFFECT_GAUSS_TAPS];
    PostEffectGaussFactors(2.0f, 1.0f, g);
    for (int32_t slot : {12, 13}) {
        EXPECT_FLOAT_EQ(PostEffect_GetProgram(slot)->floatValues[PE_GAUSS_FACTOR0], g[0]);
    }
    // PostEffect_SetGauss has not been called yet, so the plain blur still has zero factors
    // although the copies now have theirs.
    EXPECT_EQ(PostEffect_GetProgram(4)->floatValues[PE_GAUSS_FACTOR0], 0.0f);
    const PostEffectGauss zero = {0.0f, 1.0f};
    PostEffect_SetGauss(&zero);
    for (int32_t slot : {4, 5}) {
        for (int i = 0; i < POST_EFFECT_GAUSS_TAPS; ++i) {
            EXPECT_EQ(PostEffect_GetProgram(slot)->floatValues[PE_GAUSS_FACTOR0 + i], 0.0f);
        }
    }
}

TEST_F(PostEffectManagerTest, TheFilterModeDecidesTheOutputPass) {
    struct Case {
        int32_t mode, glare, output;
        bool active;
    };
    // A mode above 8 draws no filter: the picture stays in pass 4 (or 8).
    const Case cases[] = {
        {-1, -1, 4, false}, {0, -1, 11, true}, {4, -1, 11, true}, {8, 0, 11, true},
        {9, -1, 4, true},   {9, 0, 8, true},   {-1, 0, 8, true},  {100, -1, 4, true},
    };
    // Modes 0 to 8 end in pass 11 whatever the glare word is. Otherwise the picture stays in pass
    // 8 when the glare word is 0, and in pass 4 when it is -1.
    for (const Case& c : cases) {
        PostEffect_SetMode(c.mode);
        PostEffect_Get()->glareWord = c.glare;
        EXPECT_EQ(PostEffect_ComputeOutputPass(), c.output) << c.mode << " " << c.glare;
        EXPECT_EQ(PostEffect_IsActive(), c.active ? 1 : 0) << c.mode << " " << c.glare;
        PostEffect_Execute();
        EXPECT_EQ(PostEffect_GetOutputPass(), c.output) << c.mode << " " << c.glare;
        HyFrameEnd();
    }
    // The monochrome fade switches the filter on in mode 0.
    PostEffect_Get()->glareWord = -1;
    // The start value reaches the program at once, before a frame has run.
    PostEffect_StartMonochromeFade(0.25f, 1.0f, 30);
    EXPECT_EQ(PostEffect_Get()->mode, 0);
    EXPECT_EQ(PostEffect_Get()->monoFade.active, 1);
    EXPECT_EQ(PostEffect_GetProgram(0)->floatValues[0], 0.25f);
    PostEffect_Off();
    EXPECT_EQ(PostEffect_Get()->monoFade.active, 0);
    // A length of 0 frames starts no fade and sets the end value directly.
    PostEffect_StartMonochromeFade(0.25f, 0.75f, 0);
    EXPECT_EQ(PostEffect_Get()->monoFade.active, 0);
    EXPECT_EQ(PostEffect_GetProgram(0)->floatValues[0], 0.75f);
}

// What the frame's lists in a pass are: the first batch's settings.
struct Queued {
    HyTexUnit* texture;
    int32_t slotCount;
    HyTexUnit* extra[2];
    int32_t type, translucent, modeA, modeB;
    PostEffectProgram params;
};

std::vector<Queued> ListsOf(int32_t pass) {
    std::vector<Queued> out;
    HyDrawContext* c = RenderPassMgr_Get(pass);
    for (int32_t i = 0; i < c->PacketCount(); ++i) {
        const auto* header = static_cast<const HyPrimHeader*>(c->Packet(i)->userData);
        // Packets without a primitive list or without a batch have no settings to read.
        if (header == nullptr || header->first == nullptr) continue;
        const HyPrimSettings& s = header->first->settings;
        out.push_back({s.mainTexture, s.slotCount, {s.slots[0], s.slots[1]}, s.type, s.translucent,
                       s.modeA, s.modeB, s.params});
        // This check ties the helper to the filter lists; the afterimage has priority 0xFFFF and
        // is read directly in its test.
        EXPECT_EQ(c->Packet(i)->priority, 0xFFFE) << "pass " << pass;
    }
    return out;
}

HyTexUnit* Tex(int32_t pass) { return RenderPassMgr_GetTexture(pass)->GetUnit(); }

// Compares the complete parameter block, so it tells slots apart only while their values differ,
// and the slot must not be changed between queuing and checking.
bool Uses(const Queued& q, int32_t slot) {
    return std::memcmp(&q.params, PostEffect_GetProgram(slot), sizeof q.params) == 0;
}

TEST_F(PostEffectManagerTest, ExecuteQueuesTheGlareChainAndTheFilterLists) {
    // Distinct factors, so that every copy can be told apart.
    const PostEffectGauss gauss = {1.0f, 1.0f};
    // The four setters use widths 1, 2, 3 and 4, so the blur copies for depth of field (12, 13),
    // glare (14, 15) and focus blur (16, 17) differ from slots 4 and 5.
    PostEffect_SetGauss(&gauss);
    // Not const, because PostEffect_SetDoF writes the ordered distances back.
    PostEffectDoF dof = {2.0f, 1, 2, 3, 4};
    PostEffect_SetDoF(&dof);
    const PostEffectGlare glare = {3.0f, 1.0f, 0.5f};
    PostEffect_SetGlare(&glare);
    const PostEffectFocusBlur focus = {4.0f, 0.5f, 0.5f, 0.1f, 0.5f, 0.3f, 0, 1};
    PostEffect_SetFocusBlur(&focus);

    // Nothing on: nothing queued, not even the sprite-pass preview of the
    // glare picture, which no pass drew.
    PostEffect_Execute();
    for (int32_t pass = 4; pass <= 13; ++pass) EXPECT_EQ(RenderPassMgr_Get(pass)->PacketCount(), 0);
    HyFrameEnd();

    // Glare with the Gaussian filter: glare in 5 to 8, the blur of pass 8's
    // picture in 10 and 11, pass 8's picture previewed in the sprite pass.
    PostEffect_Get()->glareWord = 0;
    PostEffect_SetMode(PE_MODE_GAUSS);
    PostEffect_Execute();
    std::vector<Queued> preview = ListsOf(13);
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0].texture, Tex(8));
    EXPECT_TRUE(Uses(preview[0], 4));
    EXPECT_EQ(preview[0].type, 21);
    EXPECT_EQ(preview[0].translucent, 1);
    EXPECT_EQ(preview[0].modeB, 3);
    struct Expect {
        int32_t pass;
        HyTexUnit* texture;
        int32_t slot;
        int32_t translucent;
    };
    // Each row names the pass, the picture it reads, its program slot and its translucency. Each
    // source is drawn in an earlier pass: 4 feeds 5, then 6 and 7 blur in turn, 8 returns to the
    // picture of 4, and 10 and 11 filter the result of 8.
    const Expect chain[] = {
        {5, Tex(4), 10, 0}, {6, Tex(5), 14, 0}, {7, Tex(6), 15, 0}, {8, Tex(4), 11, 0},
        {10, Tex(8), 4, 1}, {11, Tex(10), 5, 1},
    };
    for (const Expect& e : chain) {
        const std::vector<Queued> lists = ListsOf(e.pass);
        ASSERT_EQ(lists.size(), 1u) << "pass " << e.pass;
        EXPECT_EQ(lists[0].texture, e.texture) << "pass " << e.pass;
        EXPECT_TRUE(Uses(lists[0], e.slot)) << "pass " << e.pass;
        EXPECT_EQ(lists[0].type, 21);
        EXPECT_EQ(lists[0].translucent, e.translucent) << "pass " << e.pass;
    }
    // The compose pass takes the blurred glare of pass 7 as its extra texture, next to the game
    // picture as the main one.
    EXPECT_EQ(ListsOf(8)[0].slotCount, 1);
    EXPECT_EQ(ListsOf(8)[0].extra[0], Tex(7));
    // The plain blur starts at pass 10; depth of field and focus blur also use pass 9.
    EXPECT_EQ(RenderPassMgr_Get(9)->PacketCount(), 0);
    EXPECT_EQ(PostEffect_GetOutputPass(), 11);
    HyFrameEnd();

    // Depth of field without glare: both blur copies, then the mix with the
    // "Game" depth and the blur, added.
    PostEffect_Get()->glareWord = -1;
    PostEffect_SetMode(PE_MODE_DOF);
    PostEffect_Execute();
    for (int32_t pass = 5; pass <= 8; ++pass) EXPECT_EQ(RenderPassMgr_Get(pass)->PacketCount(), 0);
    ASSERT_EQ(ListsOf(9).size(), 1u);
    EXPECT_TRUE(Uses(ListsOf(9)[0], 12));
    EXPECT_EQ(ListsOf(9)[0].texture, Tex(4));
    EXPECT_TRUE(Uses(ListsOf(10)[0], 13));
    const Queued mix = ListsOf(11).at(0);
    EXPECT_TRUE(Uses(mix, 6));
    EXPECT_EQ(mix.texture, Tex(4));
    EXPECT_EQ(mix.slotCount, 2);
    EXPECT_EQ(mix.extra[0], RenderPassMgr_GetTexture2(4)->GetUnit());
    EXPECT_EQ(mix.extra[1], Tex(10));
    EXPECT_EQ(mix.modeA, 4);
    HyFrameEnd();

    // Focus blur with glare: its own copies; the first extra is pass 8's
    // picture.
    PostEffect_Get()->glareWord = 0;
    PostEffect_SetMode(PE_MODE_FOCUS_BLUR);
    PostEffect_Execute();
    // at() throws on an empty result, so a missing list fails the test instead of reading past the
    // end.
    EXPECT_TRUE(Uses(ListsOf(9).at(0), 16));
    EXPECT_EQ(ListsOf(9).at(0).texture, Tex(8));
    EXPECT_TRUE(Uses(ListsOf(10).at(0), 17));
    const Queued focusMix = ListsOf(11).at(0);
    EXPECT_TRUE(Uses(focusMix, 9));
    EXPECT_EQ(focusMix.extra[0], Tex(8));
    EXPECT_EQ(focusMix.extra[1], Tex(10));
    HyFrameEnd();

    // Mode 9: nothing in 9 to 11.
    PostEffect_Get()->glareWord = -1;
    PostEffect_SetMode(9);
    PostEffect_Execute();
    for (int32_t pass = 9; pass <= 11; ++pass) EXPECT_EQ(RenderPassMgr_Get(pass)->PacketCount(), 0);
    EXPECT_EQ(PostEffect_GetOutputPass(), 4);
    HyFrameEnd();

    // The afterimage: the previous "Game" picture over pass 4, last.
    PostEffect_SetMode(-1);
    PostEffect_SetAfterimage(0.5f);
    PostEffect_Execute();
    HyDrawContext* game = RenderPassMgr_Get(4);
    ASSERT_EQ(game->PacketCount(), 1);
    // One above the 0xFFFE of the filter lists.
    EXPECT_EQ(game->Packet(0)->priority, 0xFFFF);
    const auto* header = static_cast<const HyPrimHeader*>(game->Packet(0)->userData);
    EXPECT_EQ(header->first->settings.mainTexture, RenderPassMgr_GetGameTexture()->GetUnit());
    EXPECT_EQ(header->first->settings.type, 3);
    EXPECT_EQ(header->first->settings.modeA, 3);
    const auto* v = static_cast<const HyPrimStoredVertex*>(header->first->vertices);
    // The low byte is the alpha: 0.5 * 255 = 127.5, cut to 127 = 0x7F. The white in the other
    // bytes leaves the old picture's colours unchanged.
    EXPECT_EQ(v[3].colour, 0xFFFFFF7Fu);
    EXPECT_EQ(v[3].x, float(kW));
    EXPECT_EQ(game->CurrentAttr()->priority, 127);  // restored for the pass's own drawing
    PostEffect_ClearAfterimage();
}

}  // namespace
