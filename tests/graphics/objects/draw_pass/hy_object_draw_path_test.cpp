// Which drawing path the object draw pass takes for a record, and which
// pass bits it draws a record with.
#include "graphics/objects/draw_pass/hy_object_draw_pass.h"

#include <gtest/gtest.h>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/object/hy_draw_record.h"

namespace {

// The fields that choose the path; any non-null value stands for "set".
struct PathCase {
    const char* what;
    // Rows are filled by position, so this order must match the table. Word A stands for
    // words.matrices, D for words.motions and E for words.frames.
    bool morph, morphMotion, own, motion, blend, wordA, wordC, wordD, wordE;
    HyObjectDrawPath path;
};

// The rows pin down the precedence. Without morph data, word C comes before D and E, these before
// A, A before own matrices, and those before blend and motion; a blend counts only together with a
// motion. With a morph or morph motion set, the instance words shown are ignored and own matrices,
// blend and motion decide.
TEST(HyObjectDrawPath, RecordFieldsChooseThePath) {
    const PathCase cases[] = {
        {"plain", false, false, false, false, false, false, false, false, false, HY_DRAW_PATH_BASE},
        {"motion", false, false, false, true, false, false, false, false, false, HY_DRAW_PATH_MOTION},
        {"blend", false, false, false, true, true, false, false, false, false, HY_DRAW_PATH_BLEND},
        {"blend without motion", false, false, false, false, true, false, false, false, false,
         HY_DRAW_PATH_BASE},
        {"own matrices", false, false, true, true, true, false, false, false, false,
         HY_DRAW_PATH_OWN_MATRICES},
        {"word A", false, false, true, true, false, true, false, false, false, HY_DRAW_PATH_INSTANCES},
        {"word D over A", false, false, false, false, false, true, false, true, false,
         HY_DRAW_PATH_PER_INSTANCE},
        {"word E", false, false, false, true, false, false, false, false, true,
         HY_DRAW_PATH_PER_INSTANCE},
        {"word C over D", false, false, false, false, false, true, true, true, false, HY_DRAW_PATH_NONE},
        {"morph", true, false, false, false, false, false, false, false, false, HY_DRAW_PATH_MORPH_BASE},
        {"morph, motion", true, false, false, true, false, false, false, false, false,
         HY_DRAW_PATH_MORPH_MOTION},
        {"morph, blend", true, false, false, true, true, false, false, false, false,
         HY_DRAW_PATH_MORPH_BLEND},
        {"morph, own matrices", true, false, true, false, false, false, false, false, false,
         HY_DRAW_PATH_NONE},
        {"morph ignores word C", true, false, false, false, false, false, true, false, false,
         HY_DRAW_PATH_MORPH_BASE},
        {"morph motion", false, true, false, false, false, false, false, false, false,
         HY_DRAW_PATH_MORPH_MOTION_BASE},
        {"morph motion, motion", false, true, false, true, false, true, false, false, false,
         HY_DRAW_PATH_MORPH_MOTION_MOTION},
        {"morph motion, blend", false, true, false, true, true, false, false, false, false,
         HY_DRAW_PATH_MORPH_MOTION_BLEND},
        {"morph motion, own matrices", false, true, true, true, true, false, false, false, false,
         HY_DRAW_PATH_MORPH_MOTION_OWN},
    };
    // Stand-ins: the path choice only tests the pointers.
    alignas(16) static uint8_t any[64];
    // These fields have types of their own, so they get small real objects. The single entry of
    // motions is null, which is enough because the array's address is what gets tested.
    const QvMatrix matrix = kQvMtxIdentity;
    HyMotion* const motions[1] = {nullptr};
    const float frames[1] = {0.0f};
    for (const PathCase& c : cases) {
        // A new record for each row: fields the row leaves out must be null, and a pointer left
        // from the row before would change the path.
        HyDrawRecord r;
        if (c.morph) r.block.morph = reinterpret_cast<HyMorph*>(any);
        if (c.morphMotion) r.block.morphMotion = reinterpret_cast<HyMorphMotion*>(any);
        if (c.own) r.ownNodeMatrices = reinterpret_cast<HyNodeMatrices*>(any);
        if (c.motion) r.block.motion = reinterpret_cast<HyMotion*>(any);
        if (c.blend) r.block.blendMotion = reinterpret_cast<HyMotion*>(any);
        if (c.wordA) r.words.matrices = &matrix;
        if (c.wordC) r.words.wordC = any;
        if (c.wordD) r.words.motions = motions;
        if (c.wordE) r.words.frames = frames;
        EXPECT_EQ(HyObjectDrawPathOf(&r), c.path) << c.what;
    }
}

// Bits 1 and 4 of the model belong to the opaque pass and bit 2 to the translucent one. Model 7
// thus gives 7 & 5 = 5 in pass 1 and 7 & 2 = 2 in pass 2. A packet flag that claims the pass gives
// 7 whatever the model holds, even 0, and one that assigns the packet to the other pass gives 0.
TEST(HyObjectDrawPath, PassBitsFromPacketFlagsAndModelPasses) {
    // Bit 3 moves a packet to the translucent pass, bit 27 ties it to pass 1, even against bit 3,
    // and bit 25 asks for all bits. Outside passes 1 and 2 the model's bits go through unchanged,
    // as the last two rows show.
    constexpr uint32_t kStage3 = 1u << 3, kBit25 = 1u << 25, kBit27 = 1u << 27;
    struct Case {
        int32_t pass;
        uint32_t flags, model, bits;
    } const cases[] = {
        {1, 0, 7, 5},            // opaque pass: the model's opaque bits
        {1, 0, 2, 0},            // a translucent-only model is skipped
        {1, kStage3, 7, 0},      // translucent packets skip the opaque pass
        {1, kBit25, 2, 7},       // all passes
        {1, kBit27 | kStage3, 0, 7},
        {2, 0, 7, 2},            // translucent pass: the model's translucent bit
        {2, 0, 5, 0},
        {2, kBit27, 7, 0},       // drawn in pass 1 only
        {2, kStage3, 0, 7},
        {2, kStage3 | kBit25, 1, 7},
        {3, 0, 6, 6},            // other passes: every bit of the model
        {0, kStage3, 0, 0},
    };
    for (const Case& c : cases) {
        // std::hex stays in force on the stream, so the model's bits are printed in hexadecimal
        // too, while the pass before it is decimal.
        EXPECT_EQ(HyObjectDrawPassBits(c.pass, c.flags, c.model), c.bits)
            << "pass " << c.pass << " flags " << std::hex << c.flags << " model " << c.model;
    }
}

}  // namespace
