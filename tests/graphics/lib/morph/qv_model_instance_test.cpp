/*
 * Makes instance copies through MorphFixture and compares addresses in the instance with those in
 * the model: equal pointers mean a shared part, different ones a private part. The sizing call and
 * the copying call are checked as a pair, since the bytes written must equal the bytes asked for
 * and a set that does not fit its data must give 0 from both. The last test is separate from this
 * and searches lookup tables laid out in local structs.
 */
#include <gtest/gtest.h>

#include "graphics/lib/lookup/qv_lookup.h"
#include "tests/graphics/lib/copy/copy_models.h"
#include "tests/graphics/lib/morph/morph_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

// Nine floats are x, y, z for the three vertices of buffer 0, the smallest amount that fits it.
MorphTargetDesc PositionsOf0() {
    return MorphTarget(0, {MorphAttrib(QV_ATTR_POSITION, false, CopyBytesOf<float>(std::vector<float>(9, 1.0f)))});
}

TEST(ModelInstance, EmptyMorphSetSharesEveryBuffer) {
    MorphFixture f({}, 0);
    ASSERT_NE(f.work, nullptr);
    // With nothing to morph, the instance needs only its own object header and one list entry for
    // each of the two buffers; the entries lead to the model's records.
    EXPECT_EQ(f.bytes, sizeof(QvObject) + 2 * sizeof(QvListEntry));
    EXPECT_EQ(f.written, f.bytes);
    EXPECT_EQ(f.work->flags, f.model->flags | QV_OBJECT_INSTANCE);
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(f.Buffer(f.work, i), f.Buffer(f.model, i));
    EXPECT_EQ(qvObjectMaterials(f.work), qvObjectMaterials(f.model));
    EXPECT_EQ(qvObjectPrimLists(f.work), qvObjectPrimLists(f.model));
    EXPECT_EQ(qvObjectNodes(f.work), qvObjectNodes(f.model));
}

TEST(ModelInstance, PositionsOnlyTargetPrivatisesBufferZerosPositions) {
    // The flags value 0x1 asks for positions alone, so the other three attributes of buffer 0 get
    // no array of their own.
    MorphFixture f({PositionsOf0()}, 0x1);
    ASSERT_NE(f.work, nullptr);
    const QvVertexBuffer* model = f.Buffer(f.model, 0);
    const QvVertexBuffer* own = f.Buffer(f.work, 0);
    EXPECT_NE(own, model);
    // One private buffer costs its record, all four attribute records and a single float array: 3
    // vertices of 12 bytes make 36. The attribute records are copied together even though only one
    // of them points to new data.
    EXPECT_EQ(f.bytes, sizeof(QvObject) + 2 * sizeof(QvListEntry) + sizeof(QvVertexBuffer) +
                           4 * sizeof(QvVertexAttrib) + 3 * 12);
    EXPECT_EQ(f.written, f.bytes);
    const QvVertexAttrib* a = qvVertexBufferAttribs(own);
    EXPECT_EQ(a[0].type, QV_GL_FLOAT);
    EXPECT_EQ(a[0].components, 3);
    // The short positions of the model become three floats here, and their array starts the
    // buffer's private data.
    EXPECT_EQ(qvVertexAttribData(&a[0]), qvVertexBufferData(own));
    EXPECT_EQ(own->dataSize, 36u);
    // The copied records of the other attributes still point into the model's arrays, so writing
    // through them would change the model.
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(qvVertexAttribData(&a[k]), qvVertexAttribData(&qvVertexBufferAttribs(model)[k])) << k;
    }
    EXPECT_EQ(f.Buffer(f.work, 1), f.Buffer(f.model, 1));
    // A target whose kinds the flags do not request leaves the buffer shared.
    MorphFixture normalsOnly({PositionsOf0()}, 0x2);
    EXPECT_EQ(normalsOnly.Buffer(normalsOnly.work, 0), normalsOnly.Buffer(normalsOnly.model, 0));
}

TEST(ModelInstance, PrivatePartsFillTheSizedBlock) {
    MorphFixture f({PositionsOf0()}, QV_INSTANCE_KINDS | QV_INSTANCE_PRIVATE_PARTS, MorphBase());
    ASSERT_NE(f.work, nullptr);
    // Equal sizes show that sizing and copying count the same parts, and the guard check shows
    // that nothing was written past the end of the block.
    EXPECT_EQ(f.written, f.bytes);
    EXPECT_TRUE(CopyHeap::GuardIntact(f.block, f.bytes));
    EXPECT_EQ(f.work->flags & 0x180u, 0x180u);
    // The range is half open: an address equal to the block's end counts as outside.
    auto inBlock = [&](const void* p) {
        return static_cast<const uint8_t*>(p) >= f.block && static_cast<const uint8_t*>(p) < f.block + f.bytes;
    };
    EXPECT_TRUE(inBlock(qvObjectMaterials(f.work)));
    EXPECT_TRUE(inBlock(qvObjectNodes(f.work)));
    EXPECT_TRUE(inBlock(qvObjectMeshGroups(f.work)));
    EXPECT_TRUE(inBlock(qvObjectPrimLists(f.work)));
    EXPECT_TRUE(inBlock(f.Buffer(f.work, 0)));
    // Asking for private parts does not make every vertex buffer private. Buffer 1 has no target
    // and so stays outside the block.
    EXPECT_FALSE(inBlock(f.Buffer(f.work, 1)));
}

TEST(ModelInstance, MorphSetsThatDoNotFitTheirDataAreRefused) {
    struct Case {
        const char* what;
        MorphTargetDesc target;
        size_t cut;  // bytes cut from the end of the span
    };
    // Six floats cover 2 of 3 vertices, and eight colour bytes cover 2 of 3 at four bytes each.
    // The third target has the right 36 bytes, but the span handed over ends 4 bytes early.
    const Case cases[] = {
        {"positions for two of three vertices",
         MorphTarget(0, {MorphAttrib(QV_ATTR_POSITION, false, CopyBytesOf<float>(std::vector<float>(6, 1.0f)))}), 0},
        {"colours short of one vertex", MorphTarget(0, {MorphAttrib(QV_ATTR_COLOR, false, std::vector<uint8_t>(8, 1))}), 0},
        {"data beyond the span", PositionsOf0(), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopyHeap heap;
        QvObject* model = heap.Load(MorphBase());
        MorphSetBuilder sets(2);
        sets.Add(c.target);
        const QvMorphTargetSet* set = sets.Build();
        ASSERT_NE(set, nullptr);
        QvDataSpan span = sets.Span();
        span.end = static_cast<const uint8_t*>(span.end) - c.cut;
        DebugCapture capture(1);
        EXPECT_EQ(qvModelCopyInstanceSize(model, set, QV_INSTANCE_KINDS, span), 0u);
        // The copy call is given no block size and is made here although sizing has already
        // answered 0, so it has to reject the set by its own check.
        uint8_t* block = heap.Block(1024);
        EXPECT_EQ(qvModelCopyInstance(block, model, set, QV_INSTANCE_KINDS, span), 0u);
        EXPECT_TRUE(capture.Contains("morph target 0")) << capture.Text();
    }
}

TEST(LookupTables, NamesAndIdsInBothSearchModes) {
    // Names sorted byte-wise for mode 1; mode 0 finds them in any order.
    struct Table {
        // The two integers and the entries must stay in this order, because the struct is read
        // through a QvNameTable pointer below.
        int32_t mode, count;
        QvNameTableEntry e[3];
        char names[3][8];
    } names{0, 3, {}, {"arm", "body", "leg"}};
    for (int i = 0; i < 3; ++i) {
        names.e[i].id = 10 + i;
        PlAddrWordSet(&names.e[i].name, names.names[i]);
    }
    const auto* t = reinterpret_cast<const QvNameTable*>(&names);
    // Both modes must agree on hits and misses. "hand" would sort between "body" and "leg", and
    // "zzz" after the last entry, so a miss is tried inside and beyond the range.
    for (int32_t mode : {0, 1}) {
        names.mode = mode;
        EXPECT_EQ(qvNameTableFind(t, "arm"), 10) << mode;
        EXPECT_EQ(qvNameTableFind(t, "leg"), 12) << mode;
        EXPECT_EQ(qvNameTableFind(t, "hand"), -1) << mode;
        EXPECT_EQ(qvNameTableFind(t, "zzz"), -1) << mode;
    }
    // A mode other than 0 and 1 finds nothing, even for a name that is in the table.
    names.mode = 2;
    EXPECT_EQ(qvNameTableFind(t, "arm"), -1);

    // The ids are in ascending order and include a negative one, so a search in mode 1 has to
    // compare them as signed. A miss gives 0 here, not -1 as with names, so a stored value of 0
    // would look like a miss.
    struct Ids {
        int32_t mode, count;
        QvIdTableEntry e[4];
    } ids{0, 4, {{-5, 1}, {3, 2}, {9, 3}, {40, 4}}};
    const auto* it = reinterpret_cast<const QvIdTable*>(&ids);
    for (int32_t mode : {0, 1}) {
        ids.mode = mode;
        EXPECT_EQ(qvIdTableFind(it, 9), 3) << mode;
        EXPECT_EQ(qvIdTableFind(it, -5), 1) << mode;
        EXPECT_EQ(qvIdTableFind(it, 4), 0) << mode;
    }
    ids.mode = 7;
    EXPECT_EQ(qvIdTableFind(it, 9), 0);

    uint32_t words[4] = {1, 1, 1, 1};
    // The fill returns the value written and stops at the count: three words change and the fourth
    // keeps its 1. A count of zero leaves words[0] at 9.
    EXPECT_EQ(qvFillWords(words, 3, 9), 9u);
    EXPECT_EQ(words[2], 9u);
    EXPECT_EQ(words[3], 1u);
    qvFillWords(words, 0, 5);
    EXPECT_EQ(words[0], 9u);
    EXPECT_EQ(qvLightRecordSize(3), 288);
}

}  // namespace
