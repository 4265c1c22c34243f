// The sprite drawing through a recorder of its primitive-list calls:
// batching by texture and blend key, screen depth and flag, mirroring,
// overrides, blending and colour multipliers.
#include <gtest/gtest.h>

#include <functional>

#include "graphics/objects/prim_list/hy_prim_list_records.h"
#include "tests/graphics/sprite/player/spr_flat_scene.h"
#include "tests/graphics/sprite/player/spr_prim_recorder.h"
#include "tests/graphics/objects/draw_command/headless_graphics.h"

namespace {

// The base class supplies m_context, which serves as the current draw context in these tests.
class SprPlayerDrawTest : public HeadlessGraphics {};

HyTexture* const kTextures = reinterpret_cast<HyTexture*>(0x1000);  // only compared
HyTexture* const kOverride = reinterpret_cast<HyTexture*>(0x2000);

// Each case prepares the image states and player settings, then checks the single list that one
// Draw call produced. The loop at the end does the steps common to them all, so a case holds only
// what differs.
TEST_F(SprPlayerDrawTest, QuadsBecomeBatchesOfTheRecordedList) {
    struct Case {
        const char* what;
        std::function<void(SprFlatPlayer&)> set;
        std::function<void(const SprRecordedList&)> check;
    };
    const Case cases[] = {
        {"one texture and key: one batch of 8",
         [](SprFlatPlayer& f) {
             f.Quad(0, 0, 0);
             f.Quad(1, 0, 0, 20.0f);
         },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 1u);
             EXPECT_EQ(l.batches[0].vertices.size(), 8u);
             EXPECT_EQ(l.batches[0].perPrimitive, 4);
             EXPECT_EQ(l.batches[0].texture, kTextures);
             EXPECT_EQ(l.batches[0].textureIndex, 0);
             EXPECT_EQ(l.batches[0].modeA, 3);
             EXPECT_EQ(l.batches[0].modeB, 0) << "both draw-mode fields clear";
             EXPECT_EQ(l.batches[0].modeC, 0);
             // Vertices come four to a quad, so index 5 is corner 1 of the second quad: x = 20 +
             // 10.
             EXPECT_FLOAT_EQ(l.batches[0].vertices[5].x, 30.0f) << "second quad's top-right";
         }},
        {"a texture change: two batches",
         [](SprFlatPlayer& f) {
             f.Quad(0, 0, 0);
             f.Quad(1, 1, 0);
         },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 2u);
             EXPECT_EQ(l.batches[0].textureIndex, 0);
             EXPECT_EQ(l.batches[1].textureIndex, 1);
             EXPECT_EQ(l.batches[1].vertices.size(), 4u);
         }},
        {"key bits 4-5 alone split batches; fields give modes B and C",
         [](SprFlatPlayer& f) {
             // Both quads use texture 0, so only their draw modes can separate them. Bit 8 on the
             // first leaves mode B at 0, while bit 16 on the second sets it to 1.
             f.Quad(0, 0, 0x100);
             f.Quad(1, 0, 0x1000 | 0x10000);
         },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 2u);
             EXPECT_EQ(l.batches[0].modeB, 0);
             EXPECT_EQ(l.batches[1].modeB, 1) << "field 16-17 set";
             EXPECT_EQ(l.batches[1].modeC, 1);
         }},
        {"states unused, undrawn or without texture are skipped",
         [](SprFlatPlayer& f) {
             // Quad returns the state it filled, so one field can be spoiled afterwards. The first
             // three states each fail a different condition, and only the four vertices of the
             // last remain.
             f.Quad(0, 0, 0)->used = 0;
             f.Quad(1, 0, 0)->drawn = 0;
             f.Quad(2, -1, 0);
             f.Quad(3, 0, 0);
         },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 1u);
             EXPECT_EQ(l.batches[0].vertices.size(), 4u);
         }},
        {"0x400 mirrors left and right", [](SprFlatPlayer& f) { f.Quad(0, 0, 0x400); },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 1u);
             // The rectangle's U runs from 0.25 to 0.75; mirrored, the left corner takes 0.75 and
             // the right one 0.25.
             EXPECT_FLOAT_EQ(l.batches[0].vertices[0].u, 0.75f);
             EXPECT_FLOAT_EQ(l.batches[0].vertices[1].u, 0.25f);
         }},
        {"0x400 with flip X draws unmirrored",
         [](SprFlatPlayer& f) {
             // The draw mode's mirror and the player's flip cancel each other, so U is back in its
             // plain order, and V is not touched by either.
             f.Quad(0, 0, 0x400);
             f.player.SetFlipX(1);
         },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 1u);
             const auto& v = l.batches[0].vertices;
             EXPECT_FLOAT_EQ(v[0].u, 0.25f);
             EXPECT_FLOAT_EQ(v[1].u, 0.75f);
             EXPECT_FLOAT_EQ(v[0].v, 0.5f);
             EXPECT_FLOAT_EQ(v[2].v, 1.0f);
         }},
        {"0x800 swaps top and bottom; flip Y undoes it",
         [](SprFlatPlayer& f) { f.Quad(0, 0, 0x800); },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 1u);
             // Only V is exchanged: the top corner gets 1.0 and the bottom one 0.5, while U keeps
             // its 0.25 on the left.
             EXPECT_FLOAT_EQ(l.batches[0].vertices[0].v, 1.0f);
             EXPECT_FLOAT_EQ(l.batches[0].vertices[2].v, 0.5f);
             EXPECT_FLOAT_EQ(l.batches[0].vertices[0].u, 0.25f);
         }},
        {"the last override with a texture wins over every state",
         [](SprFlatPlayer& f) {
             f.Quad(0, 0, 0);
             f.Quad(1, 1, 0);
             // Slot 3 is the highest but has no texture, so it is passed over and slot 2 wins
             // against slot 0. The keys 7 and 3 match no state's texture index, yet the override
             // still applies to both quads.
             f.player.SetTrackOverride(0, 7, kTextures, 0, 0);
             f.player.SetTrackOverride(2, 3, kOverride, 0, 1);
             f.player.SetTrackOverride(3, 3, nullptr, 1, 1);
         },
         [](const SprRecordedList& l) {
             // The states' own texture indices, 0 and 1, still split the batches, although both
             // are then drawn with the same override texture at index 0.
             ASSERT_EQ(l.batches.size(), 2u);
             for (const auto& b : l.batches) {
                 EXPECT_EQ(b.texture, kOverride);
                 EXPECT_EQ(b.textureIndex, 0);
                 EXPECT_FLOAT_EQ(b.vertices[0].u, 0.75f) << "the override's mirror U";
                 EXPECT_FLOAT_EQ(b.vertices[0].v, 0.5f);
             }
         }},
        {"additive from the draw mode's low byte", [](SprFlatPlayer& f) { f.Quad(0, 0, 1); },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 1u);
             EXPECT_EQ(l.batches[0].modeA, 4);
             // The recorder notes the last mode A set before the list ends, so this shows that the
             // additive 4 was put back to the normal 3.
             EXPECT_EQ(l.modeAAtEnd, 3);
         }},
        {"additive from blend type 4 with flag bit 0, whatever the low byte",
         [](SprFlatPlayer& f) {
             // The low bytes 0 and 1 would differ if they chose the blending. With flag bit 0 set
             // the player's blend type decides instead, so both quads end in one additive batch.
             f.Quad(0, 0, 0);
             f.Quad(1, 0, 1);
             f.player.SetFlags(1);
             f.player.SetBlendType(4);
         },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 1u);
             EXPECT_EQ(l.batches[0].modeA, 4);
         }},
        {"flag bit 0 with blend type 2 is normal even for low byte 1",
         [](SprFlatPlayer& f) {
             // The blend type is not set here: 2 is the player's initial value.
             f.Quad(0, 0, 1);
             f.player.SetFlags(1);
         },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 1u);
             EXPECT_EQ(l.batches[0].modeA, 3);
         }},
        {"multiplier 0.5 on 255 gives 127; colours pack as 0xAARRGGBB",
         [](SprFlatPlayer& f) {
             HySprImageState* s = f.Quad(0, 0, 0);
             const uint8_t c[4] = {0x10, 0x20, 0x30, 255};
             // Only the top-right corner is changed, so vertex 0 stays white and shows the
             // multiplier alone, while vertex 1 shows the byte order.
             for (int b = 0; b < 4; ++b) s->cornerColours[1][b] = c[b];
             f.player.SetColor(1.0f, 1.0f, 1.0f, 0.5f);
         },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 1u);
             // 255 * 0.5 = 127.5, cut down to 127 = 0x7F. The colour multipliers are 1, so the
             // other three bytes are unchanged.
             EXPECT_EQ(l.batches[0].vertices[0].colour, 0x7FFFFFFFu);
             EXPECT_EQ(l.batches[0].vertices[1].colour, 0x7F102030u);
         }},
        {"a multiplier above 1 stays within the byte",
         [](SprFlatPlayer& f) {
             f.Quad(0, 0, 0);
             // Red would become 255 * 2 = 510; without a limit it would spill into the
             // neighbouring alpha byte.
             f.player.SetColor(2.0f, 1.0f, 1.0f, 1.0f);
         },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 1u);
             EXPECT_EQ(l.batches[0].vertices[0].colour, 0xFFFFFFFFu);
         }},
        {"mirror X and Y negate the corners",
         [](SprFlatPlayer& f) {
             f.Quad(0, 0, 0, 5.0f, 6.0f);
             f.player.SetMirrorX(1);
             f.player.SetMirrorY(1);
         },
         [](const SprRecordedList& l) {
             ASSERT_EQ(l.batches.size(), 1u);
             // Corner 3 lies at (5 + 10, 6 + 10) = (15, 16) before both signs are turned.
             EXPECT_FLOAT_EQ(l.batches[0].vertices[3].x, -15.0f);
             EXPECT_FLOAT_EQ(l.batches[0].vertices[3].y, -16.0f);
         }},
    };
    // A new player for each case keeps flags, overrides and colours from leaking into the next
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SprFlatPlayer f(4);
        f.list.SetTexture(kTextures);
        // States that a case does not fill must draw nothing, so all four are switched off before
        // the case runs.
        for (int i = 0; i < 4; ++i) f.player.GetImageState(i)->used = 0;
        c.set(f);
        SprPrimRecorder recorder;
        // The result counts the scene's elements, 4 * 4 = 16, and not the quads drawn: it is the
        // same for the case where only one state is visible.
        EXPECT_EQ(f.player.Draw(nullptr), 16) << "4 vertices per element";
        ASSERT_EQ(recorder.lists.size(), 1u);
        EXPECT_TRUE(recorder.lists[0].closed);
        EXPECT_EQ(recorder.lists[0].type, 3);
        // An ASSERT inside the check leaves only that lambda, so the remaining cases still run;
        // the ASSERT on the list count above ends the whole test.
        c.check(recorder.lists[0]);
    }
}

TEST_F(SprPlayerDrawTest, ScreenDrawingPlacesQuadsAtTheDrawOrdersDepthAndRestoresTheContext) {
    const struct {
        int32_t order;
        // The depth falls by 0.0001 per step of draw order from -1.01: order 2000 gives -1.01 -
        // 0.2 = -1.21.
        float depth;
    } cases[] = {{5000, -1.51f}, {0, -1.01f}, {2000, -1.21f}};
    QvMatrix top;
    qvMtxIdentity(&top);
    // A translation that differs from the placement's own lets the test tell a replaced matrix
    // from a multiplied one, and shows afterwards that the old top came back.
    top.m[12] = 3.0f;
    m_context->LoadMatrix(top.m);
    const uint32_t flags = m_context->CurrentAttr()->flags;
    for (const auto& c : cases) {
        SprFlatPlayer f(1);
        f.Quad(0, 0, 0);
        f.player.SetLayer(c.order);
        SprPrimRecorder recorder;
        ASSERT_EQ(f.player.Draw(nullptr), 4);
        const SprRecordedList& l = recorder.lists.at(0);
        EXPECT_NEAR(l.batches.at(0).vertices[2].z, c.depth, 1e-6f) << c.order;
        EXPECT_NEAR(l.topAtBegin.m[14], c.depth, 1e-6f);
        EXPECT_EQ(l.topAtBegin.m[12], 0.0f) << "the placement replaces the top";
        // The screen flag is present while the list is open and gone after Draw, so later drawing
        // with this context sees its former flags.
        EXPECT_EQ(l.flagsAtBegin, flags | HY_ATTR_MV_SCREEN);
        EXPECT_EQ(m_context->CurrentAttr()->flags, flags);
        EXPECT_EQ(m_context->GetMatrix()->m[12], 3.0f);
    }
}

// The second quad starts at (10, 20). World drawing scales by 0.1 and turns Y over, so its first
// corner lands at x = 100 + 1 = 101 and y = -2.
TEST_F(SprPlayerDrawTest, WorldDrawingScalesFlipsAndStacksTheQuadsThroughTheMatrix) {
    SprFlatPlayer f(2);
    f.Quad(0, 0, 0);
    f.Quad(1, 0, 0, 10.0f, 20.0f);
    QvMatrix m;
    qvMtxIdentity(&m);
    m.m[12] = 100.0f;
    m.m[14] = 1.0f;
    SprPrimRecorder recorder;
    ASSERT_EQ(f.player.DrawAlt(&m), 8);
    const SprRecordedList& l = recorder.lists.at(0);
    EXPECT_EQ(l.type, 1);
    EXPECT_EQ(l.flagsAtBegin & HY_ATTR_MV_SCREEN, 0u);
    const auto& v = l.batches.at(0).vertices;
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[4].x, 101.0f);
    EXPECT_FLOAT_EQ(v[4].y, -2.0f);
    // The second quad lies 0.005 in front of or behind the first along Z, which keeps the two from
    // sharing one plane; the first stays at the matrix's own Z of 1.
    EXPECT_FLOAT_EQ(v[4].z, 1.005f);
    EXPECT_FLOAT_EQ(v[0].z, 1.0f);
}

// Corner 3 is (20, 30): x becomes 20 * 2 = 40 and y becomes 30 + 5 = 35.
TEST_F(SprPlayerDrawTest, ScreenCornersGoThroughTheMatrixAtTheirDepth) {
    SprFlatPlayer f(1);
    f.Quad(0, 0, 0, 10.0f, 20.0f);
    QvMatrix m;
    qvMtxIdentity(&m);
    m.m[0] = 2.0f;
    m.m[13] = 5.0f;
    // This Z translation must not show in the result: the depth comes from the draw order alone.
    m.m[14] = 9.0f;
    SprPrimRecorder recorder;
    ASSERT_EQ(f.player.Draw(&m), 4);
    const auto& v = recorder.lists.at(0).batches.at(0).vertices;
    EXPECT_FLOAT_EQ(v[3].x, 40.0f);
    EXPECT_FLOAT_EQ(v[3].y, 35.0f);
    EXPECT_NEAR(v[3].z, -1.51f, 1e-6f);
}

TEST_F(SprPlayerDrawTest, InvisibleOrWithoutAContextDrawsNothing) {
    SprFlatPlayer f(1);
    f.Quad(0, 0, 0);
    SprPrimRecorder recorder;
    f.player.SetVisible(0);
    EXPECT_EQ(f.player.Draw(nullptr), 0);
    EXPECT_EQ(f.player.DrawAlt(nullptr), 0);
    f.player.SetVisible(1);
    HyDrawContextSetCurrent(nullptr);
    EXPECT_EQ(f.player.Draw(nullptr), 0);
    // The context is put back before the last check, so the empty player returns 0 for its own
    // lack of a scene and not for a missing context.
    HyDrawContextSetCurrent(m_context);
    CSprPlayer empty;
    EXPECT_EQ(empty.Draw(nullptr), 0);
    // No list was even opened, since the recorder adds one on every Begin.
    EXPECT_TRUE(recorder.lists.empty());
}

// Without a recorder no sink is installed, so the quads travel the real path: two quads of one
// texture and key form a single block of 8 vertices in one packet of the context.
TEST_F(SprPlayerDrawTest, ThePrimitiveListsReceiveTheQuadsWhenNothingRecords) {
    SprFlatPlayer f(2);
    f.Quad(0, 0, 0);
    f.Quad(1, 0, 0);
    ASSERT_EQ(f.player.Draw(nullptr), 8);
    ASSERT_EQ(m_context->PacketCount(), 1);
    const auto* header = static_cast<const HyPrimHeader*>(m_context->Packet(0)->userData);
    EXPECT_EQ(header->closed, 1);
    ASSERT_NE(header->first, nullptr);
    EXPECT_EQ(header->first->count, 8);
    EXPECT_EQ(header->first->settings.type, 3);
    // A list left open here would disturb whatever is drawn next.
    EXPECT_EQ(HyPrimIsOpen(), 0);
}

}  // namespace
