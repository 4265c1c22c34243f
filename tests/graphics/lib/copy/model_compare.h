// Compares a model copy with its source record by record (values and the
// data the address words lead to), and notes every record of the copy it
// reached, so a test can check where the copy's words point.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/lib/draw/qv_material_records.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/skin/qv_skin_blend.h"

// Use a fresh instance for one comparison: reached only grows. Same walks the top level and hands
// list entries to Material, Buffer and List, which end in Record, Sub or Bytes. A failed ASSERT_*
// leaves just the helper it stands in, so the caller still goes on to the next record.
class ModelCompare {
public:
    // Records of the copy reached through its address words.
    std::vector<const void*> reached;

    // The source is a and the copy is b; only addresses from b go into reached. The counts are
    // asserted first because the loops below index both lists with the counts of a.
    void Same(const QvObject* a, const QvObject* b) {
        ASSERT_EQ(std::memcmp(a->sphere, b->sphere, sizeof a->sphere), 0);
        ASSERT_EQ(a->materialCount, b->materialCount);
        ASSERT_EQ(a->vertexBufferCount, b->vertexBufferCount);
        ASSERT_EQ(a->primListCount, b->primListCount);
        ASSERT_EQ(a->nodeCount, b->nodeCount);
        ASSERT_EQ(a->meshGroupCount, b->meshGroupCount);
        // Nodes are compared as raw bytes, so nothing in them may depend on where the block lies.
        // The same holds for the meshes of a group.
        Bytes(qvObjectNodes(a), qvObjectNodes(b), size_t(a->nodeCount) * sizeof(QvNodeRecord));
        for (int32_t i = 0; i < a->materialCount; ++i) Material(&qvObjectMaterials(a)[i], &qvObjectMaterials(b)[i]);
        for (int32_t i = 0; i < a->vertexBufferCount; ++i) Buffer(&qvObjectVertexBuffers(a)[i], &qvObjectVertexBuffers(b)[i]);
        for (int32_t i = 0; i < a->primListCount; ++i) List(&qvObjectPrimLists(a)[i], &qvObjectPrimLists(b)[i]);
        for (int32_t g = 0; g < a->meshGroupCount; ++g) {
            const QvMeshGroup& ga = qvObjectMeshGroups(a)[g];
            const QvMeshGroup& gb = qvObjectMeshGroups(b)[g];
            EXPECT_EQ(ga.flags, gb.flags);
            ASSERT_EQ(ga.meshCount, gb.meshCount);
            ASSERT_EQ(ga.wordCount, gb.wordCount);
            Bytes(qvMeshGroupMeshes(&ga), qvMeshGroupMeshes(&gb), size_t(ga.meshCount) * sizeof(QvMesh));
            // wordCount counts 4-byte words, so 5 words compare 20 bytes.
            Bytes(PlAddrWordTarget(&ga.words), PlAddrWordTarget(&gb.words), size_t(ga.wordCount) * 4);
        }
    }

private:
    void Bytes(const void* a, const void* b, size_t n) {
        // An empty array may have a null target on either side, and it adds nothing to reached.
        if (n == 0) return;
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        reached.push_back(b);
        EXPECT_EQ(std::memcmp(a, b, n), 0) << n << " bytes differ";
    }
    // A record whose address words (at the offsets) are compared by target
    // contents elsewhere: every other byte equal.
    void Record(const uint8_t* a, const uint8_t* b, size_t n, std::vector<size_t> words) {
        ASSERT_NE(b, nullptr);
        reached.push_back(b);
        // The walk goes in 4-byte steps, so n and the offsets in words have to be multiples of 4.
        // An offset such as 12 skips bytes 12 to 15 and nothing else.
        for (size_t i = 0; i < n; i += 4) {
            bool word = false;
            for (size_t w : words) word = word || w == i;
            if (!word) {
                EXPECT_EQ(std::memcmp(a + i, b + i, 4), 0) << "byte " << i;
            }
        }
    }
    // Takes the byte offset of an address word inside a record and resolves the word in place:
    // PlAddrWordGet is given the word's address, not its value.
    static const uint8_t* At(const uint8_t* r, size_t offset) {
        return PlAddrWordGet<const uint8_t>(reinterpret_cast<const uint32_t*>(r + offset));
    }
    // Null on both sides counts as equal. Null on one side is a failure, and the contents are then
    // not compared.
    void Sub(const uint8_t* a, const uint8_t* b, size_t offset, size_t n) {
        const uint8_t* sa = At(a, offset);
        const uint8_t* sb = At(b, offset);
        EXPECT_EQ(sa == nullptr, sb == nullptr) << "reference at " << offset;
        if (sa != nullptr && sb != nullptr) Bytes(sa, sb, n);
    }
    // The low two bits of the source entry's flags choose the layout: bit 1 means the second kind,
    // bit 0 alone the first, neither skips the entry. Flags of 6 give 6 & 3 = 2, the second kind.
    void Material(const QvListEntry* ea, const QvListEntry* eb) {
        if (!(ea->flags & 3)) return;
        const bool second = ea->flags & 2;
        const auto* a = qvEntryRecord<const uint8_t>(ea);
        const auto* b = qvEntryRecord<const uint8_t>(eb);
        // Offset 16 is an address word in the first kind only; in the second kind it is compared
        // as plain data. Offset 24 leads to the array walked below.
        Record(a, b, qvMaterialHeadBytes(ea->flags), second ? std::vector<size_t>{8, 12, 24} : std::vector<size_t>{8, 12, 16, 24});
        Sub(a, b, 8, 76);
        if (second) {
            Sub(a, b, 12, 40);
        } else {
            // The first kind has a front and a back colour record, at 8 and 12, so its blend
            // record moves to 16.
            Sub(a, b, 12, 76);
            Sub(a, b, 16, 40);
        }
        // The count at byte 20 is not among the skipped words, so Record has already compared it
        // with the copy's.
        int32_t count;
        std::memcpy(&count, a + 20, 4);
        const size_t size = second ? 64 : 80;
        const std::vector<size_t> words = second ? std::vector<size_t>{40, 44, 48, 52} : std::vector<size_t>{12, 56, 60, 64, 68};
        // Runs parallel to words: sizes[w] is the byte count behind words[w]. A 0 marks a target
        // that is not copied with the model.
        const std::vector<size_t> sizes = second ? std::vector<size_t>{16, 8, 20, 0} : std::vector<size_t>{28, 16, 8, 20, 0};
        for (int32_t k = 0; k < count; ++k) {
            const uint8_t* ta = At(a, 24) + k * size;
            const uint8_t* tb = At(b, 24) + k * size;
            Record(ta, tb, size, words);
            for (size_t w = 0; w < words.size(); ++w) {
                if (sizes[w] != 0) {
                    Sub(ta, tb, words[w], sizes[w]);
                } else {
                    // Both words must resolve to the very same address, because the copy goes on
                    // using the source's target. It is left out of reached, as it lies outside the
                    // block.
                    EXPECT_EQ(At(ta, words[w]), At(tb, words[w]));
                }
            }
        }
    }
    void Buffer(const QvListEntry* ea, const QvListEntry* eb) {
        if (ea->flags & QV_VB_ENTRY_ARRAYS) {
            const auto* a = qvEntryRecord<const QvVertexBuffer>(ea);
            const auto* b = qvEntryRecord<const QvVertexBuffer>(eb);
            ASSERT_NE(b, nullptr);
            reached.push_back(b);
            EXPECT_EQ(a->flags, b->flags);
            ASSERT_EQ(a->vertexCount, b->vertexCount);
            ASSERT_EQ(a->attribCount, b->attribCount);
            ASSERT_EQ(a->paletteLength, b->paletteLength);
            Bytes(qvVertexBufferPalette(a), qvVertexBufferPalette(b), size_t(a->paletteLength) * 2);
            // Once the data is in a GL buffer, the attribute data words hold byte offsets into it
            // and can't be followed as addresses. The palette is compared before this exit.
            if (eb->flags & QV_VB_ENTRY_IN_GL) return;
            for (int32_t k = 0; k < a->attribCount; ++k) {
                const QvVertexAttrib& x = qvVertexBufferAttribs(a)[k];
                const QvVertexAttrib& y = qvVertexBufferAttribs(b)[k];
                ASSERT_EQ(x.kind, y.kind);
                ASSERT_EQ(x.type, y.type);
                ASSERT_EQ(x.components, y.components);
                const size_t element = size_t(x.components) * qvSkinTypeSize(x.type);
                // Stride 0 means tightly packed. Each side steps by its own stride, so an
                // interleaved source matches a split copy: with strides 16 and 12, vertex 2 of a
                // float triple is read at byte 32 in one and byte 24 in the other.
                const size_t sx = x.stride ? size_t(x.stride) : element;
                const size_t sy = y.stride ? size_t(y.stride) : element;
                for (int32_t v = 0; v < a->vertexCount; ++v) {
                    Bytes(qvVertexAttribData(&x) + v * sx, qvVertexAttribData(&y) + v * sy, element);
                }
            }
        } else if (ea->flags & QV_VB_ENTRY_TABLE_MASK) {
            const auto* a = qvEntryRecord<const QvVertexTable>(ea);
            const auto* b = qvEntryRecord<const QvVertexTable>(eb);
            for (int c = 0; c < 4; ++c) {
                const QvVertexColumn& x = a->columns[c];
                // Kind 0 marks an unused column, whose other fields are not looked at.
                if (x.kind == 0) continue;
                EXPECT_EQ(x.kind, b->columns[c].kind);
                Bytes(PlAddrWordTarget(&x.elements), PlAddrWordTarget(&b->columns[c].elements), size_t(x.elementSize) * size_t(x.count));
            }
        }
    }
    void List(const QvListEntry* ea, const QvListEntry* eb) {
        if (ea->flags & QV_PRIM_ENTRY_ARRAYS) {
            const auto* a = qvEntryRecord<const QvPrimList>(ea);
            const auto* b = qvEntryRecord<const QvPrimList>(eb);
            ASSERT_NE(b, nullptr);
            reached.push_back(b);
            EXPECT_EQ(a->mode, b->mode);
            ASSERT_EQ(a->primCount, b->primCount);
            Bytes(qvPrimListCounts(a), qvPrimListCounts(b), size_t(a->primCount) * 4);
            // As with vertex buffers, index data in GL can't be read through the list; the counts
            // have been compared by now.
            if (eb->flags & QV_PRIM_ENTRY_IN_GL) return;
            const size_t size = qvSkinTypeSize(a->indexType);
            for (int32_t i = 0; i < a->primCount; ++i) {
                // The bytes of one primitive: a triangle of three 2-byte indices compares 6.
                Bytes(qvPrimListIndexData(a, i, nullptr), qvPrimListIndexData(b, i, nullptr), size * size_t(qvPrimListCounts(a)[i]));
            }
            return;
        }
        const auto* a = qvEntryRecord<const uint8_t>(ea);
        const auto* b = qvEntryRecord<const uint8_t>(eb);
        if (a == nullptr) return;
        const auto* t = reinterpret_cast<const QvTupleList*>(a);
        // tupleSize counts 16-bit values, hence the factor 2 to get bytes.
        const size_t tuple = 2 * size_t(t->head.tupleSize);
        // The whole flags word has to equal one of the cases; other values end without a
        // comparison.
        switch (ea->flags) {
            case QV_TUPLE_STRIPS_CW:
            case QV_TUPLE_STRIPS_CCW: {
                // The tuple array has no count of its own, so its length is the sum of the strip
                // lengths. Strips of 4 and 3 tuples with tupleSize 3 compare 4 bytes of lengths
                // and 6 * 7 = 42 bytes of tuples.
                size_t n = 0;
                const auto* lengths = PlAddrWordGet<const uint16_t>(&t->strips.lengths);
                for (int32_t s = 0; s < t->strips.stripCount; ++s) n += lengths[s];
                Sub(a, b, 12, 2 * size_t(t->strips.stripCount));
                Sub(a, b, 16, tuple * n);
                break;
            }
            case QV_TUPLE_TRIANGLES: Sub(a, b, 12, tuple * 3 * size_t(t->faces.faceCount)); break;
            case QV_TUPLE_QUADS: Sub(a, b, 12, tuple * 4 * size_t(t->faces.faceCount)); break;
            case QV_TUPLE_TRIANGLES_QUADS:
                // Triangles and quads have separate arrays here, with their address words at 12
                // and 20.
                Sub(a, b, 12, tuple * 3 * size_t(t->mixed.triangleCount));
                Sub(a, b, 20, tuple * 4 * size_t(t->mixed.quadCount));
                break;
            default: break;
        }
    }
};
