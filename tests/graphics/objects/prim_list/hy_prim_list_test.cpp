// The open-list state and list set-up without GL: begin twice, calls
// without a list, batches keeping the settings of their time, modes in the
// packet's own attribute record, refused batches and exhausted memory.
#include "graphics/objects/prim_list/hy_prim_list.h"

#include "graphics/objects/prim_list/hy_prim_list_records.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/graphics/objects/draw_command/headless_graphics.h"

namespace {

// The open list lives behind free functions rather than in the fixture, so state left by one test
// could reach the next. Each test therefore ends with a reset.
class PrimListTest : public HeadlessGraphics {
protected:
    void TearDown() override {
        // Done before the base class takes down the context whose packets the list refers to.
        HyPrimSystemReset();
        HeadlessGraphics::TearDown();
    }
    // The packet's userData holds the list header, so a test reads settings, the closed mark and
    // the batch chain through it. It is null when the begin failed, so this is for packets whose
    // begin succeeded.
    const HyPrimHeader* Header(int32_t n = 0) const {
        return static_cast<const HyPrimHeader*>(m_context->Packet(n)->userData);
    }
};

// Ten vertices allow batches of 4 and of 10 from one array. Only the first has a colour, with four
// different bytes, so a change in byte order shows.
const HyPrimColorVertex kQuad[10] = {{0, 0, -1, 0x11223344u}, {1, 0, -1, 0}, {0, 1, -1, 0}, {1, 1, -1, 0},
                                     {0, 0, -1, 0},           {1, 0, -1, 0}, {0, 1, -1, 0}, {1, 1, -1, 0},
                                     {0, 0, -1, 0},           {1, 0, -1, 0}};

}  // namespace

// A refused begin must not leave a second packet behind, and the list opened first must still
// close normally afterwards.
TEST_F(PrimListTest, BeginTwiceAndCallsWithoutAListAreRefusedWithTheirCodes) {
    ASSERT_EQ(HyPrimBegin(), 1);
    EXPECT_EQ(HyPrimBegin(), 0);
    EXPECT_EQ(HyErrorLastReport().code, 102);
    EXPECT_EQ(m_context->PacketCount(), 1);
    ASSERT_EQ(HyPrimEnd(), 1);
    EXPECT_EQ(HyPrimIsOpen(), 0);
    // The header stays reachable through the packet after the end; only its closed mark changes.
    EXPECT_EQ(Header()->closed, 1);

    struct Case {
        const char* what;
        int result;
    };
    const HyPrimParams params = {};
    // Elements of a braced list are evaluated in order, so all these calls run here, before the
    // loop, while no list is open. The batch call comes last and its arguments are valid, so only
    // the missing list can refuse it.
    const Case cases[] = {
        {"end", HyPrimEnd()},
        {"type", HyPrimSetType(3, 0)},
        {"texture", HyPrimSetTexture(nullptr)},
        {"texture from list", HyPrimSetTextureFromList(nullptr, 0)},
        {"texture n", HyPrimSetTextureN(nullptr, 0)},
        {"stage", HyPrimSetTexStage(1)},
        {"mode a", HyPrimSetModeA(4)},
        {"mode b", HyPrimSetModeB(1)},
        {"mode c", HyPrimSetModeC(1)},
        {"params", HyPrimSetParams(&params)},
        {"batch", HyPrimAddBatchColor(kQuad, 4, 4, nullptr)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, 0) << c.what;
    }
    // A different code from the 102 of the second begin, so the two mistakes can be told apart.
    EXPECT_EQ(HyErrorLastReport().code, 104);
}

// The attribute record is changed before the begin because the header takes its starting modes
// from it at that moment.
TEST_F(PrimListTest, TheHeaderStartsWithTheSpecifiedValuesAndModesFromTheAttributeRecord) {
    HyRenderAttr* attr = m_context->WritableAttr();
    attr->blendMode = 5;
    // Two modes share this byte: the low three bits give modeC and the bits above give modeB. Here
    // 6 << 3 | 2 is 50, read back as 6 and 2.
    attr->secondMode = (6 << 3) | 2;
    ASSERT_EQ(HyPrimBegin(), 1);
    const HyPrimSettings& s = Header()->settings;
    EXPECT_EQ(Header()->closed, 0);
    EXPECT_EQ(s.slotCount, -1);
    EXPECT_EQ(s.type, 25);
    EXPECT_EQ(s.modeA, 5);
    EXPECT_EQ(s.modeB, 6);
    EXPECT_EQ(s.modeC, 2);
    EXPECT_EQ(s.params.program, -1);
    EXPECT_EQ(s.params.floatCount, 0);
    // Index 31 and location index 3 below are checked to show that the fill reaches beyond the
    // first elements.
    EXPECT_FLOAT_EQ(s.params.floatValues[31], -1.0f);
    EXPECT_EQ(s.params.intLocations[3], -1);
    EXPECT_EQ(m_context->Packet(0)->callback, HyPrimListDraw);
}

// Settings are copied into a batch when it is added. Changing type, stage, parameters and matrix
// between two adds must therefore alter the second batch and leave the first as it was.
TEST_F(PrimListTest, ABatchKeepsTheSettingsOfItsOwnTime) {
    ASSERT_EQ(HyPrimBegin(), 1);
    ASSERT_EQ(HyPrimSetType(4, 1), 1);
    ASSERT_EQ(HyPrimSetTexStage(3), 1);
    ASSERT_EQ(HyPrimAddBatchColor(kQuad, 4, 4, nullptr), 1);
    ASSERT_EQ(HyPrimSetType(8, 0), 1);
    ASSERT_EQ(HyPrimSetTexStage(9), 1);  // out of range: 0
    HyPrimParams params = {};
    params.program = 7;
    ASSERT_EQ(HyPrimSetParams(&params), 1);
    // Element 12 is the x translation of a column-major matrix. The first batch passed no matrix
    // and must show 0 there, as the identity does.
    QvMatrix moved = kQvMtxIdentity;
    moved.m[12] = 5.0f;
    ASSERT_EQ(HyPrimAddBatchColor(kQuad, 10, 4, &moved), 1);
    ASSERT_EQ(HyPrimEnd(), 1);

    // Batches are chained in the order of adding, and the last one ends with a null next.
    const HyPrimBatch* first = Header()->first;
    ASSERT_NE(first, nullptr);
    const HyPrimBatch* second = first->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(first->settings.type, 4);
    EXPECT_EQ(first->settings.translucent, 1);
    EXPECT_EQ(first->settings.slotCount, 3);
    EXPECT_EQ(first->settings.params.program, -1);
    EXPECT_FLOAT_EQ(first->matrix.m[12], 0.0f);
    EXPECT_EQ(second->settings.type, 8);
    EXPECT_EQ(second->settings.slotCount, 0);
    EXPECT_EQ(second->settings.params.program, 7);
    EXPECT_FLOAT_EQ(second->matrix.m[12], 5.0f);
    EXPECT_EQ(second->count, 10);
    // Colours stored rotated: the alpha byte moves to the bottom.
    EXPECT_EQ(static_cast<const HyPrimStoredColorVertex*>(first->vertices)[0].colour, 0x22334411u);
}

// Packets can share an attribute record, so writing a mode into it directly would change other
// draws. Setting a mode gives the packet a record of its own, which the changed address shows.
TEST_F(PrimListTest, ModesAreWrittenIntoThePacketsOwnAttributeRecord) {
    const uint8_t contextSecond = m_context->CurrentAttr()->secondMode;
    ASSERT_EQ(HyPrimBegin(), 1);
    const HyRenderAttr* shared = m_context->Packet(0)->attr;
    ASSERT_EQ(HyPrimSetModeB(5), 1);
    ASSERT_EQ(HyPrimSetModeC(3), 1);
    ASSERT_EQ(HyPrimSetModeA(4), 1);
    const HyRenderAttr* own = m_context->Packet(0)->attr;
    EXPECT_NE(own, shared);
    // Mode B is 5 and mode C is 3, so the byte is 5 << 3 | 3 = 43. Setting C after B must keep the
    // bits of B.
    EXPECT_EQ(own->secondMode, (0b101 << 3) | 3);
    EXPECT_EQ(own->blendMode, 4);
    EXPECT_EQ(Header()->settings.modeB, 5);
    // The context's record is untouched.
    EXPECT_EQ(m_context->CurrentAttr()->secondMode, contextSecond);
    EXPECT_EQ(m_context->CurrentAttr()->blendMode, 3);
}

// Arguments are checked before anything is taken: null vertices, a negative count and a zero third
// argument leave the chain empty and the open pool full.
TEST_F(PrimListTest, BadBatchesAddNothing) {
    ASSERT_EQ(HyPrimBegin(), 1);
    EXPECT_EQ(HyPrimAddBatchColor(nullptr, 4, 4, nullptr), 0);
    EXPECT_EQ(HyPrimAddBatchColor(kQuad, -1, 4, nullptr), 0);
    EXPECT_EQ(HyPrimAddBatchColor(kQuad, 4, 0, nullptr), 0);
    EXPECT_EQ(HyPrimAddBatch(nullptr, 4, 4, nullptr), 0);
    EXPECT_EQ(Header()->first, nullptr);
    EXPECT_EQ(HyOpenPoolFree(), HyOpenPoolSize());
    // A batch whose vertices do not fit keeps no count and is reused.
    Restart(256 * 1024, 64);
    // The restart dropped the earlier list, so a new one is needed before adding.
    ASSERT_EQ(HyPrimBegin(), 1);
    EXPECT_EQ(HyPrimAddBatchColor(kQuad, 10, 4, nullptr), 0);
    const HyPrimBatch* failed = Header()->first;
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->count, 0);
    EXPECT_EQ(failed->vertices, nullptr);
    // Four vertices fit where ten did not. The batch left by the failed add is filled in, so the
    // chain does not grow by an empty element.
    EXPECT_EQ(HyPrimAddBatchColor(kQuad, 4, 4, nullptr), 1);
    EXPECT_EQ(Header()->first, failed);
    EXPECT_EQ(failed->count, 4);
}

// The packet is already counted when the header allocation fails, so it cannot be taken back; it
// must be left with neither callback nor data.
TEST_F(PrimListTest, ABeginWithoutMemoryLeavesAPacketThatDrawsNothing) {
    Restart(2048, 1024);
    // Takes 64-byte blocks until none is left, so that the begin finds no room for its header.
    while (HyFrameAlloc(64) != nullptr) {
    }
    EXPECT_EQ(HyPrimBegin(), 0);
    EXPECT_EQ(HyPrimIsOpen(), 0);
    ASSERT_EQ(m_context->PacketCount(), 1);
    EXPECT_EQ(m_context->Packet(0)->callback, nullptr);
    EXPECT_EQ(m_context->Packet(0)->userData, nullptr);
}
