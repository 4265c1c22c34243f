// Model checker: vertex buffers, vertex tables, primitive and tuple lists.
#include <algorithm>
#include <cstring>
#include <utility>

#include "graphics/lib/model/qv_model_check.h"

namespace {

// Returns 0 for a type the checker does not accept, which callers treat as an error before they
// divide by the size.
uint32_t TypeSize(uint32_t type) {
    switch (type) {
        case QV_GL_BYTE:
        case QV_GL_UNSIGNED_BYTE: return 1;
        case QV_GL_SHORT:
        case QV_GL_UNSIGNED_SHORT: return 2;
        case QV_GL_UNSIGNED_INT:
        case QV_GL_FLOAT: return 4;
        default: return 0;
    }
}

// Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, while 12 & 11 is 8.
// Zero itself is excluded first.
bool IsOneBit(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Whether the CPU decoders (skinning, debug lines, morphing) can read an
// attribute of this shape.
bool ShapeOk(uint32_t kind, int32_t n, uint32_t type) {
    switch (kind) {
        case QV_ATTR_POSITION:
            return (type == QV_GL_FLOAT && n == 3) || (type == QV_GL_SHORT && n == 4);
        case QV_ATTR_NORMAL:
        case QV_ATTR_TANGENT:
        case QV_ATTR_BINORMAL:
            return n == 3 && (type == QV_GL_BYTE || type == QV_GL_SHORT || type == QV_GL_FLOAT);
        // Bones may have one component more than weights, in line with CheckArrays, which wants
        // exactly one weight fewer than bone indexes.
        case QV_ATTR_BONES: return type == QV_GL_UNSIGNED_BYTE && n >= 1 && n <= 4;
        case QV_ATTR_WEIGHTS: return type == QV_GL_UNSIGNED_BYTE && n >= 1 && n <= 3;
        case QV_ATTR_COLOR:
        // CheckAttrib has already thrown out types of unknown size, so excluding unsigned int
        // leaves bytes, shorts and floats.
        case QV_ATTR_SECONDARY: return n >= 3 && n <= 4 && type != QV_GL_UNSIGNED_INT;
        default: return n >= 1 && n <= 4 && type != QV_GL_UNSIGNED_INT;
    }
}

// Element size of a vertex-table column kind, 0 for an unknown kind.
int32_t ColumnSize(uint32_t kind) {
    // The size of a blended element has to agree with SlotOffsets. For BLEND4 that is 12 bytes and
    // then four 8-byte steps, 12 + 32 = 44; the form with a normal starts its steps at 24, giving
    // 56.
    switch (kind) {
        case QV_COLUMN_POSITION:
        case QV_COLUMN_NORMAL: return 12;
        case QV_COLUMN_POSITION_NORMAL: return 24;
        case QV_COLUMN_COLOR:
        case QV_COLUMN_SECONDARY: return 16;
        case QV_COLUMN_TEXCOORD0:
        case QV_COLUMN_TEXCOORD1: return 8;
        case QV_COLUMN_TEXCOORD01: return 16;
        case QV_COLUMN_BLEND2: return 24;
        case QV_COLUMN_BLEND2_NORMAL: return 36;
        case QV_COLUMN_BLEND4: return 44;
        case QV_COLUMN_BLEND4_NORMAL: return 56;
        default: return 0;
    }
}

// Byte offsets of the matrix-slot words in an element of a blended column.
int SlotOffsets(uint32_t kind, uint32_t out[4]) {
    // Returns how many offsets were written and leaves the rest of `out` unset. BLEND4 gives 12,
    // 20, 28 and 36; BLEND4_NORMAL gives 24, 32, 40 and 48. Kinds without slots return 0.
    switch (kind) {
        case QV_COLUMN_BLEND2: out[0] = 12, out[1] = 16; return 2;
        case QV_COLUMN_BLEND2_NORMAL: out[0] = 24, out[1] = 28; return 2;
        case QV_COLUMN_BLEND4:
        case QV_COLUMN_BLEND4_NORMAL:
            for (uint32_t j = 0; j < 4; ++j) out[j] = (kind == QV_COLUMN_BLEND4 ? 12 : 24) + 8 * j;
            return 4;
        default: return 0;
    }
}

constexpr uint32_t kLastGlMode = 9;  // GL_POLYGON

}  // namespace

// Checks each vertex buffer or table and records in m_buffers what CheckMesh needs later.
bool QvModelChecker::CheckBuffers(const QvObject* m) {
    bool ok;
    const QvListEntry* entries = Array<QvListEntry>(&m->vertexBuffers, m->vertexBufferCount, &ok);
    if (!ok) return Fail("%d vertex-buffer entries outside the data", m->vertexBufferCount);
    // Every summary starts as kNone, and an entry with neither an array nor a table flag stays so;
    // CheckMesh then accepts its meshes without looking at the primitive list.
    m_buffers.assign(size_t(m->vertexBufferCount), BufferInfo());
    for (int i = 0; i < m->vertexBufferCount; ++i) {
        const QvListEntry& e = entries[i];
        if (e.flags & QV_VB_ENTRY_IN_GL) return Fail("vertex buffer %d: data claimed in GL", i);
        // The array flag is tested first and wins over any table bits.
        if (e.flags & QV_VB_ENTRY_ARRAYS) {
            const QvVertexBuffer* vb = Array<QvVertexBuffer>(&e.record, 1, &ok);
            if (!ok) return Fail("vertex buffer %d: head outside the data", i);
            if (!CheckArrays(i, vb, m, &m_buffers[size_t(i)])) return false;
        } else if (e.flags & QV_VB_ENTRY_TABLE_MASK) {
            const QvVertexTable* t = Array<QvVertexTable>(&e.record, 1, &ok);
            if (!ok) return Fail("vertex table %d: head outside the data", i);
            if (!CheckTable(i, t, m->matrixSlotCount, &m_buffers[size_t(i)])) return false;
        }
    }
    return true;
}

// Checks the head, palette and attributes in turn, and fills the summary only once all of them
// have passed.
bool QvModelChecker::CheckArrays(int i, const QvVertexBuffer* vb, const QvObject* m,
                                 BufferInfo* info) {
    if (vb->vertexCount < 0) return Fail("vertex buffer %d: negative vertex count", i);
    if (vb->attribCount < 0 || vb->attribCount > 12) {
        return Fail("vertex buffer %d: %d attributes", i, vb->attribCount);
    }
    if (vb->glBuffer != 0) return Fail("vertex buffer %d: GL buffer name in the data", i);
    bool ok;
    // Only `ok` matters: the block must lie in the data, and alignment is left to the test of each
    // attribute.
    Bytes(&vb->data, vb->dataSize, 1, &ok);
    if (!ok) return Fail("vertex buffer %d: %u data bytes outside the data", i, vb->dataSize);
    if (vb->paletteLength < 0 || vb->paletteLength > QV_PALETTE_MAX) {
        return Fail("vertex buffer %d: palette length %d", i, vb->paletteLength);
    }
    const uint16_t* palette = Array<uint16_t>(&vb->palette, vb->paletteLength, &ok);
    if (!ok) return Fail("vertex buffer %d: palette outside the data", i);
    for (int k = 0; k < vb->paletteLength; ++k) {
        // Together with CheckBoneIndices this closes the path from vertex to matrix. A bone byte
        // of 3 needs at least four palette entries, and if palette[3] is 17 the model needs at
        // least 18 matrix slots.
        if (palette[k] >= m->matrixSlotCount) {
            return Fail("vertex buffer %d: palette entry %d is slot %u of %d", i, k, palette[k],
                        m->matrixSlotCount);
        }
    }
    const QvVertexAttrib* attribs = Array<QvVertexAttrib>(&vb->attribs, vb->attribCount, &ok);
    if (!ok) return Fail("vertex buffer %d: attributes outside the data", i);
    uint32_t kinds = 0;
    const QvVertexAttrib* bones = nullptr;
    const QvVertexAttrib* weights = nullptr;
    // Unless the model says its arrays are split, each attribute must also lie inside the buffer's
    // own data block.
    const bool oneBlock = !(m->flags & QV_OBJECT_SPLIT_ARRAYS);
    for (int k = 0; k < vb->attribCount; ++k) {
        const QvVertexAttrib* a = &attribs[k];
        // An attribute must name exactly one kind, a kind that is an array, one not seen before in
        // this buffer, and one the buffer's flags announce.
        if (!IsOneBit(a->kind) || (a->kind & ~QV_ATTR_ARRAY_MASK) || (kinds & a->kind) ||
            !(vb->flags & a->kind)) {
            return Fail("vertex buffer %d: attribute %d of kind %#x", i, k, a->kind);
        }
        kinds |= a->kind;
        if (!CheckAttrib(i, vb, a, oneBlock)) return false;
        if (a->kind == QV_ATTR_BONES) bones = a;
        if (a->kind == QV_ATTR_WEIGHTS) weights = a;
    }
    // The reverse of the test in the loop: each array bit in the flags must have its attribute.
    // Otherwise the bind would enable an array whose pointer it had only reset to null.
    if ((vb->flags & QV_ATTR_ARRAY_MASK) != kinds) {
        return Fail("vertex buffer %d: flags %#x name arrays without attributes", i, vb->flags);
    }
    // One weight is left out: four bone indexes need three weights, and a single bone needs none.
    // Weights without bones fail as well, because ShapeOk demands at least one component and the
    // count here is 0.
    const int32_t weightCount = bones != nullptr ? bones->components - 1 : 0;
    if (weights != nullptr ? weights->components != weightCount : weightCount > 0) {
        return Fail("vertex buffer %d: bone weights do not match the bone indices", i);
    }
    // Reads the vertex data itself, so it has to follow CheckAttrib, which proves that the array
    // is in range.
    if (bones != nullptr && !CheckBoneIndices(i, vb, bones)) return false;
    info->form = kArrays;
    info->vertexCount = vb->vertexCount;
    info->bones = bones != nullptr;
    return true;
}

// Tests shape, stride and extent of one attribute array; `oneBlock` adds the test against the
// buffer's data block.
bool QvModelChecker::CheckAttrib(int i, const QvVertexBuffer* vb, const QvVertexAttrib* a,
                                 bool oneBlock) {
    const uint32_t typeSize = TypeSize(a->type);
    if (typeSize == 0 || !ShapeOk(a->kind, a->components, a->type)) {
        return Fail("vertex buffer %d: attribute %#x with %d components of type %u", i, a->kind,
                    a->components, a->type);
    }
    const uint64_t element = uint64_t(a->components) * typeSize;
    // A stride that is a multiple of the component size keeps every vertex as aligned as the
    // first.
    if (a->stride < 0 || uint32_t(a->stride) % typeSize != 0) {
        return Fail("vertex buffer %d: attribute %#x stride %d", i, a->kind, a->stride);
    }
    // A stride of 0 means tightly packed, as in the GL pointer calls.
    const uint64_t step = a->stride != 0 ? uint64_t(a->stride) : element;
    // The last vertex needs only its own element, not a full stride: 10 vertices of 12 bytes at
    // stride 32 take 9 * 32 + 12 = 300 bytes. Without vertices the size is 0, and the -1 is never
    // applied.
    const uint64_t bytes = vb->vertexCount > 0 ? (uint64_t(vb->vertexCount) - 1) * step + element : 0;
    bool ok;
    const uint8_t* data = Bytes(&a->data, bytes, typeSize, &ok);
    if (!ok) return Fail("vertex buffer %d: attribute %#x array outside the data", i, a->kind);
    if (oneBlock && bytes > 0) {
        const uint8_t* block = qvVertexBufferData(vb);
        // `data` is known not to lie before the block by the time the two are subtracted, so the
        // unsigned offset cannot wrap.
        if (data < block || uint64_t(data - block) > vb->dataSize ||
            bytes > vb->dataSize - uint64_t(data - block)) {
            return Fail("vertex buffer %d: attribute %#x array outside its data block", i, a->kind);
        }
    }
    return true;
}

// Visits every bone byte of every vertex. With an empty palette the first vertex already fails.
bool QvModelChecker::CheckBoneIndices(int i, const QvVertexBuffer* vb, const QvVertexAttrib* a) {
    const uint8_t* data = qvVertexAttribData(a);
    // Bone indexes are single bytes, so the component count is also the packed element size in
    // bytes.
    const uint64_t step = a->stride != 0 ? uint64_t(a->stride) : uint64_t(a->components);
    for (int32_t v = 0; v < vb->vertexCount; ++v) {
        const uint8_t* bone = data + uint64_t(v) * step;
        for (int32_t c = 0; c < a->components; ++c) {
            if (bone[c] >= vb->paletteLength) {
                return Fail("vertex buffer %d: vertex %d bone index %u beyond %d palette entries",
                            i, v, bone[c], vb->paletteLength);
            }
        }
    }
    return true;
}

// Checks the four columns of a table and, in blended ones, each matrix slot stored inside the
// elements.
bool QvModelChecker::CheckTable(int i, const QvVertexTable* t, int32_t slots, BufferInfo* info) {
    for (int c = 0; c < 4; ++c) {
        const QvVertexColumn& col = t->columns[c];
        // The kind in the summary stays 0, which CheckMesh uses to refuse tuples that reach into
        // this column.
        if (col.kind == 0) continue;  // unused
        const int32_t size = ColumnSize(col.kind);
        // The stored element size must equal the one the kind implies, since the offsets from
        // SlotOffsets hold only for that layout.
        if (size == 0 || col.elementSize != size || col.count < 0) {
            return Fail("vertex table %d: column %d kind %u size %d count %d", i, c, col.kind,
                        col.elementSize, col.count);
        }
        bool ok;
        const uint8_t* elements = Bytes(&col.elements, uint64_t(col.count) * uint64_t(size), 4, &ok);
        if (!ok) return Fail("vertex table %d: column %d outside the data", i, c);
        uint32_t at[4];
        const int n = SlotOffsets(col.kind, at);
        // `n` is 0 for columns without slots, which skips the walk over their elements.
        for (int32_t e = 0; e < col.count && n > 0; ++e) {
            for (int j = 0; j < n; ++j) {
                uint32_t slot;
                std::memcpy(&slot, elements + uint64_t(e) * uint64_t(size) + at[j], sizeof slot);
                // The slot count was found not to be negative in Check, so the cast keeps its
                // value, and a single unsigned comparison covers the whole range.
                if (slot >= uint32_t(slots)) {
                    return Fail("vertex table %d: column %d element %d slot %u of %d", i, c, e,
                                slot, slots);
                }
            }
        }
        info->columnKind[c] = col.kind;
        info->columnCount[c] = col.count;
    }
    info->form = kTable;
    return true;
}

// The counterpart of CheckBuffers for primitive lists; it fills m_lists, where an entry that is
// not drawn stays kNone.
bool QvModelChecker::CheckLists(const QvObject* m) {
    bool ok;
    const QvListEntry* entries = Array<QvListEntry>(&m->primLists, m->primListCount, &ok);
    if (!ok) return Fail("%d primitive-list entries outside the data", m->primListCount);
    m_lists.assign(size_t(m->primListCount), ListInfo());
    for (int i = 0; i < m->primListCount; ++i) {
        const QvListEntry& e = entries[i];
        if (e.flags & QV_PRIM_ENTRY_IN_GL) return Fail("primitive list %d: indices claimed in GL", i);
        if (e.flags & QV_PRIM_ENTRY_ARRAYS) {
            const QvPrimList* p = Array<QvPrimList>(&e.record, 1, &ok);
            if (!ok) return Fail("primitive list %d: head outside the data", i);
            if (!CheckPrimList(i, p, &m_lists[size_t(i)])) return false;
            continue;
        }
        uint64_t bytes = 0;
        // The whole flag word is compared, not single bits, so a tuple kind with any extra bit set
        // falls to the default. A mesh that pairs such a list with a usable buffer then fails in
        // CheckMesh on differing forms.
        switch (e.flags) {
            case QV_TUPLE_STRIPS_CW:
            case QV_TUPLE_STRIPS_CCW: bytes = sizeof(QvTupleStrips); break;
            case QV_TUPLE_TRIANGLES:
            case QV_TUPLE_QUADS: bytes = sizeof(QvTupleFaces); break;
            case QV_TUPLE_TRIANGLES_QUADS: bytes = sizeof(QvTupleMixed); break;
            default: continue;  // not drawn
        }
        const uint8_t* record = Bytes(&e.record, bytes, 4, &ok);
        if (!ok || record == nullptr) return Fail("tuple list %d: head outside the data", i);
        if (!CheckTupleList(i, e.flags, record, &m_lists[size_t(i)])) return false;
    }
    return true;
}

// Checks that each primitive's indices lie in the index data and finds the largest index, which
// CheckMesh compares with the vertex count.
bool QvModelChecker::CheckPrimList(int i, const QvPrimList* p, ListInfo* info) {
    const uint32_t indexSize = TypeSize(p->indexType);
    // What remains as index type is unsigned byte, unsigned short or unsigned int. `mode` is
    // unsigned, so the upper bound is enough.
    if (p->mode > kLastGlMode || indexSize == 0 || p->indexType == QV_GL_FLOAT ||
        p->indexType == QV_GL_BYTE || p->indexType == QV_GL_SHORT) {
        return Fail("primitive list %d: mode %u index type %u", i, p->mode, p->indexType);
    }
    if (p->primCount < 0) return Fail("primitive list %d: negative primitive count", i);
    if (p->glBuffer != 0) return Fail("primitive list %d: GL buffer name in the data", i);
    bool ok, okStarts, okIndices;
    const int32_t* counts = Array<int32_t>(&p->counts, p->primCount, &ok);
    const uint32_t* starts = Array<uint32_t>(&p->starts, p->primCount, &okStarts);
    const uint8_t* indices = Bytes(&p->indices, p->indexBytes, indexSize, &okIndices);
    if (!ok || !okStarts || !okIndices) return Fail("primitive list %d: arrays outside the data", i);
    // Each primitive's indices must lie in the index data; the largest index
    // is found over the union of the primitives' ranges.
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    for (int32_t k = 0; k < p->primCount; ++k) {
        if (counts[k] < 0) return Fail("primitive list %d: primitive %d count %d", i, k, counts[k]);
        // An empty primitive is skipped before its start is looked at, so that start may be null
        // or out of range.
        if (counts[k] == 0) continue;
        const uint8_t* start = PlAddrWordGet<const uint8_t>(&starts[k]);
        const uint64_t bytes = uint64_t(counts[k]) * indexSize;
        // `start` is shown not to precede the index data before the subtractions. The last
        // condition keeps each start on a whole index, which the scan below depends on.
        if (start == nullptr || indices == nullptr || start < indices ||
            uint64_t(start - indices) > p->indexBytes ||
            bytes > p->indexBytes - uint64_t(start - indices) ||
            uint64_t(start - indices) % indexSize != 0) {
            return Fail("primitive list %d: primitive %d indices outside the index data", i, k);
        }
        // Kept as half-open byte offsets: 6 two-byte indices from offset 6 become [6, 18).
        ranges.emplace_back(uint64_t(start - indices), uint64_t(start - indices) + bytes);
    }
    std::sort(ranges.begin(), ranges.end());
    uint64_t done = 0;
    for (const auto& [begin, end] : ranges) {
        // Starting at `done` reads overlapping parts once. After [0, 12), the range [6, 18) goes
        // on at 12, so the work is bounded by the index data and not by the sum of the counts. All
        // ends are multiples of the index size, so each step stays on an index.
        for (uint64_t at = std::max(begin, done); at < end; at += indexSize) {
            uint32_t index = 0;
            std::memcpy(&index, indices + at, indexSize);  // little-endian
            // Compared in 64 bits, so the index 0xFFFFFFFF counts as the largest value and not as
            // -1.
            info->maxIndex = std::max<int64_t>(info->maxIndex, index);
        }
        done = std::max(done, end);
    }
    info->form = kArrays;
    return true;
}

// Range-checks a run of 16-bit tuples and raises the largest index per column: the tuples (3, 0)
// and (1, 5) give 3 and 5. The maxima in `info` are never reset here, so several runs can add to
// one summary.
bool QvModelChecker::CheckTuples(int i, const uint32_t* word, uint64_t tuples, int32_t tupleSize,
                                 ListInfo* info) {
    bool ok;
    const uint16_t* data = Array<uint16_t>(word, tuples * uint64_t(tupleSize), &ok);
    if (!ok) return Fail("tuple list %d: %llu tuples outside the data", i,
                         static_cast<unsigned long long>(tuples));
    for (uint64_t t = 0; t < tuples; ++t) {
        for (int32_t c = 0; c < tupleSize; ++c) {
            info->maxTuple[c] = std::max<int32_t>(info->maxTuple[c], data[t * uint64_t(tupleSize) + c]);
        }
    }
    return true;
}

// Works out how many tuples each kind of list holds and passes them to CheckTuples. The caller has
// already checked that the record matching `kind` lies in the data.
bool QvModelChecker::CheckTupleList(int i, uint32_t kind, const uint8_t* record, ListInfo* info) {
    int32_t tupleSize;
    // The tuple size is read at byte 4 for every kind, before the record is cast to its own type.
    std::memcpy(&tupleSize, record + 4, sizeof tupleSize);
    // The upper limit of 4 matches the four columns of a table and the length of maxTuple.
    if (tupleSize < 1 || tupleSize > 4) return Fail("tuple list %d: tuple size %d", i, tupleSize);
    info->form = kTable;
    info->tupleSize = tupleSize;
    if (kind == QV_TUPLE_STRIPS_CW || kind == QV_TUPLE_STRIPS_CCW) {
        const QvTupleStrips* s = reinterpret_cast<const QvTupleStrips*>(record);
        if (s->stripCount < 0) return Fail("tuple list %d: negative strip count", i);
        bool ok;
        const uint16_t* lengths = Array<uint16_t>(&s->lengths, s->stripCount, &ok);
        if (!ok) return Fail("tuple list %d: strip lengths outside the data", i);
        // Strips lie one after another, so lengths 5 and 4 mean 9 tuples. The sum is 64-bit,
        // because many 16-bit lengths can exceed 32 bits.
        uint64_t total = 0;
        for (int32_t k = 0; k < s->stripCount; ++k) total += lengths[k];
        return CheckTuples(i, &s->tuples, total, tupleSize, info);
    }
    if (kind == QV_TUPLE_TRIANGLES || kind == QV_TUPLE_QUADS) {
        const QvTupleFaces* f = reinterpret_cast<const QvTupleFaces*>(record);
        if (f->faceCount < 0) return Fail("tuple list %d: negative face count", i);
        const uint64_t corners = kind == QV_TUPLE_TRIANGLES ? 3 : 4;
        return CheckTuples(i, &f->tuples, uint64_t(f->faceCount) * corners, tupleSize, info);
    }
    // CheckLists passes on only five kinds, so what is left here is the one with triangles and
    // quads.
    const QvTupleMixed* x = reinterpret_cast<const QvTupleMixed*>(record);
    if (x->triangleCount < 0 || x->quadCount < 0) {
        return Fail("tuple list %d: negative face count", i);
    }
    // Both runs feed the same maxima, so the summary covers triangles and quads together.
    return CheckTuples(i, &x->triangles, uint64_t(x->triangleCount) * 3, tupleSize, info) &&
           CheckTuples(i, &x->quads, uint64_t(x->quadCount) * 4, tupleSize, info);
}
