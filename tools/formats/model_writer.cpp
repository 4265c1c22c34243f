/*
 * Builds chunk files in memory in two stages. ModelWriteChunk lays a description out in one
 * growing byte block, where a reference is stored as a position in that block and the place of the
 * referring word is listed. ChunkFileWrite then sets the chunks into the file, turns those
 * positions into offsets from the chunk area and writes the listed places as the relocation list.
 * The static writers share the block and the layout: each reserves a record, appends what it
 * refers to and fills in the reference once the target has a position. ModelLayoutToFile comes
 * last, since the chunk's place in the file is not known earlier.
 */
#include "tools/formats/model_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "graphics/lib/draw/qv_material_records.h"

namespace {

constexpr size_t kHeaderBytes = 24;
// Head of the relocation list, ahead of its entries; the entry count goes 8 bytes into it.
constexpr size_t kListHead = 16;
constexpr size_t kChunkDataAt = 16;  // a chunk's data from its head

// Bytes per component of a GL type number: 5120 and 5121 are the byte types, 5122 and 5123 the
// 16-bit ones. Anything else counts as 4, which covers 5125 (unsigned int) and 5126 (float).
uint32_t TypeSize(uint32_t type) {
    switch (type) {
        case 5120:
        case 5121: return 1;
        case 5122:
        case 5123: return 2;
        default: return 4;
    }
}

// The model chunk's data under construction. Positions are from the data
// start; address words hold data positions and are listed.
class Blob {
public:
    // Rounds the end up to a multiple of align and adds zeroed bytes there: with 10 bytes in the
    // block and align 4, the new piece starts at 12. Callers keep the returned position rather
    // than a pointer, because growing the vector may move its storage. Padding and record fields
    // that nobody writes stay 0.
    size_t Alloc(size_t bytes, size_t align = 4) {
        const size_t at = (m_bytes.size() + align - 1) / align * align;
        m_bytes.resize(at + bytes, 0);
        return at;
    }
    size_t Append(const void* data, size_t bytes, size_t align = 4) {
        const size_t at = Alloc(bytes, align);
        // With nothing to copy, the data pointer may be null (an empty vector's data()), so memcpy
        // is left out; the position returned is still a valid place in the block.
        if (bytes > 0) std::memcpy(&m_bytes[at], data, bytes);
        return at;
    }
    template <class T>
    void Put(size_t at, T v) {
        // The size of T decides how many bytes are written, which is why callers cast counts to
        // int32_t or uint32_t first. The range must have been allocated already.
        std::memcpy(&m_bytes[at], &v, sizeof v);
    }
    void PutBytes(size_t at, const void* data, size_t bytes) {
        if (bytes > 0) std::memcpy(&m_bytes[at], data, bytes);
    }
    // An address word at `at` referring to data position `target`.
    void Ref(size_t at, size_t target) {
        // Storing the word and listing it belong together: an unlisted word would not be
        // relocated. An address that has no target must get no Ref at all, so that it stays 0 in
        // the file; hence the emptiness checks around many calls.
        Put<uint32_t>(at, uint32_t(target));
        m_words.push_back(uint32_t(at));
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    const std::vector<uint32_t>& Words() const { return m_words; }

private:
    std::vector<uint8_t> m_bytes;
    std::vector<uint32_t> m_words;
};

// Appends the record and returns its position, which the caller puts into the material head with
// Ref. The head can belong to either material kind, and the back colour uses the same record.
size_t WriteColour(Blob& b, const ModelColourDesc& c) {
    QvColourRecord r{};
    r.flags = c.flags;
    std::memcpy(r.ambient, c.ambient, sizeof r.ambient);
    std::memcpy(r.diffuse, c.diffuse, sizeof r.diffuse);
    std::memcpy(r.specular, c.specular, sizeof r.specular);
    std::memcpy(r.emission, c.emission, sizeof r.emission);
    r.shininess = c.shininess;
    r.modeOrLevel.mode = c.modeOrLevel;
    return b.Append(&r, sizeof r);
}

size_t WriteBlend(Blob& b, const ModelBlendDesc& d) {
    QvBlendRecord r{};
    r.flags = d.flags;
    r.srcRgb = d.srcRgb;
    r.dstRgb = d.dstRgb;
    r.srcAlpha = d.srcAlpha;
    r.dstAlpha = d.dstAlpha;
    std::memcpy(r.colour, d.colour, sizeof r.colour);
    r.equation = d.equation;
    r.logicOp = d.logicOp;
    r.alphaFunc = d.alphaFunc;
    r.depthFunc = d.depthFunc;
    r.alphaRef = d.alphaRef;
    return b.Append(&r, sizeof r);
}

// The optional records of a texture entry, referred to from the entry.
template <class Entry>
bool WriteTextureRefs(Blob& b, size_t entry, const ModelTextureDesc& t) {
    if (t.border) {
        // Append copies a fixed number of bytes from the vector, so its length must be right
        // beforehand. A false here travels up to ModelWriteChunk, which drops the whole chunk.
        if (t.border->size() != 4) return false;
        b.Ref(entry + offsetof(Entry, border), b.Append(t.border->data(), kQvBorderColourBytes));
    }
    if (t.hasFilter) {
        const QvFilterRecord r{t.magFilter, t.minFilter, t.maxAnisotropy};
        b.Ref(entry + offsetof(Entry, filter), b.Append(&r, sizeof r));
    }
    if (t.hasLod) {
        const QvLodRecord r{t.baseLevel, t.maxLevel, t.minLod, t.maxLod, t.bias};
        b.Ref(entry + offsetof(Entry, lod), b.Append(&r, sizeof r));
    }
    return true;
}

bool WriteTextures(Blob& b, size_t head, const ModelMaterialDesc& m, bool second) {
    const size_t bytes = second ? sizeof(QvTexEntry2) : sizeof(QvTexEntry1);
    // The entries are reserved in one run before any optional record is appended, so they form an
    // array that can be stepped through by index.
    const size_t first = b.Alloc(bytes * m.textures.size());
    for (size_t i = 0; i < m.textures.size(); ++i) {
        const ModelTextureDesc& t = m.textures[i];
        const size_t e = first + i * bytes;
        if (second) {
            QvTexEntry2 r{};
            r.role = t.flags;
            r.index = t.index;
            r.source = t.source;
            r.level = t.level;
            std::memcpy(r.offset, t.offset, sizeof r.offset);
            std::memcpy(r.scale, t.scale, sizeof r.scale);
            std::memcpy(r.wrap, t.wrap, sizeof r.wrap);
            // The whole entry goes in before its references. PutBytes covers the address words as
            // well, so in the other order it would overwrite what Ref had stored.
            b.PutBytes(e, &r, sizeof r);
            if (!WriteTextureRefs<QvTexEntry2>(b, e, t)) return false;
        } else {
            QvTexEntry1 r{};
            r.flags = t.flags;
            r.index = t.index;
            r.envMode = t.source;
            std::memcpy(r.envColour, t.envColour, sizeof r.envColour);
            std::memcpy(r.offset, t.offset, sizeof r.offset);
            std::memcpy(r.scale, t.scale, sizeof r.scale);
            std::memcpy(r.wrap, t.wrap, sizeof r.wrap);
            b.PutBytes(e, &r, sizeof r);
            if (!WriteTextureRefs<QvTexEntry1>(b, e, t)) return false;
            if (t.combiner) {
                // The combiner record is copied whole out of the vector, so exactly 14 values are
                // required.
                if (t.combiner->size() != 14) return false;
                b.Ref(e + offsetof(QvTexEntry1, combiner),
                      b.Append(t.combiner->data(), sizeof(QvCombinerRecord)));
            }
        }
    }
    // Both head kinds take the texture count and address at these same offsets. Without textures
    // the count is 0 and the address stays 0.
    b.Put(head + kQvMaterialTexCountAt, int32_t(m.textures.size()));
    if (!m.textures.empty()) b.Ref(head + kQvMaterialTexturesAt, first);
    return true;
}

// Writes the entry table first, then for each material its head, its colour and blend records and
// its textures. Each head's position goes into the layout in the order of the description.
bool WriteMaterials(Blob& b, size_t model, const ModelDesc& d, ModelFileLayout* out) {
    const size_t entries = b.Alloc(sizeof(QvListEntry) * d.materials.size());
    b.Put(model + offsetof(QvObject, materialCount), int32_t(d.materials.size()));
    if (!d.materials.empty()) b.Ref(model + offsetof(QvObject, materials), entries);
    for (size_t i = 0; i < d.materials.size(); ++i) {
        const ModelMaterialDesc& m = d.materials[i];
        const bool second = qvMaterialIsSecondKind(m.entryFlags);
        // The head's length depends on the entry flags, so the flags must be the same ones that
        // are stored in the entry and tested below for the user profile.
        const size_t head = b.Alloc(qvMaterialHeadBytes(m.entryFlags));
        out->materialHeads.push_back(head);
        const size_t entry = entries + sizeof(QvListEntry) * i;
        b.Put(entry + offsetof(QvListEntry, flags), m.entryFlags);
        b.Ref(entry + offsetof(QvListEntry, record), head);
        // These two words are written through the second kind's offsets for either kind, which
        // relies on both heads having them at the same place.
        b.Put(head + offsetof(QvMaterialHead2, flags), m.flags);
        b.Put(head + offsetof(QvMaterialHead2, userFlags), m.userFlags);
        if (second) {
            b.Ref(head + offsetof(QvMaterialHead2, colour), WriteColour(b, m.colour));
            b.Ref(head + offsetof(QvMaterialHead2, blend), WriteBlend(b, m.blend));
            uint32_t usage = 0;
            // The mask keeps other bits of a texture's flag word out of the usage word.
            for (const ModelTextureDesc& t : m.textures) usage |= t.flags & QV_TEX2_ROLE_MASK;
            b.Put(head + offsetof(QvMaterialHead2, textureUsage), usage);
            if (m.entryFlags & QV_MATERIAL_USER_PROFILE) {
                b.Put(head + offsetof(QvMaterialHead2, userProfile), m.userProfile);
            }
        } else {
            b.Ref(head + offsetof(QvMaterialHead1, colour), WriteColour(b, m.colour));
            if (m.back) b.Ref(head + offsetof(QvMaterialHead1, backColour), WriteColour(b, *m.back));
            b.Ref(head + offsetof(QvMaterialHead1, blend), WriteBlend(b, m.blend));
        }
        if (!WriteTextures(b, head, m, second)) return false;
    }
    return true;
}

// Works in three passes over the attributes: check the data and find each element's size and place
// in the stride, lay out the data block, then copy the elements and write the 20-byte attribute
// records. Fails when an attribute's data does not match the vertex count.
bool WriteArrays(Blob& b, const ModelBufferDesc& v, size_t* record, ModelFileLayout* out) {
    const size_t vb = b.Alloc(36);
    *record = vb;
    // A negative count is treated as no vertices for sizes and copying; the record itself gets the
    // number as given.
    const size_t count = size_t(std::max(v.vertexCount, 0));
    uint32_t flags = v.extraFlags;
    std::vector<size_t> element(v.attribs.size()), place(v.attribs.size());
    size_t stride = 0;
    for (size_t a = 0; a < v.attribs.size(); ++a) {
        const ModelAttribDesc& d = v.attribs[a];
        element[a] = size_t(std::max(d.components, 0)) * TypeSize(d.type);
        // An exact match is needed, since the copy loop below reads count elements from the data
        // without looking at its length again.
        if (d.data.size() != element[a] * count) return false;
        // The buffer's flag word thus gathers the kind bits of its attributes on top of the extra
        // flags.
        flags |= d.kind;
        place[a] = stride;
        // Each attribute starts at a multiple of 4 within the stride. Three floats (12 bytes) and
        // then three unsigned bytes (3, rounded to 4) give places 0 and 12 and a stride of 16.
        stride += (element[a] + 3) / 4 * 4;
    }
    // Data block: interleaved (one stride for all) or one array after another.
    size_t dataBytes = 0;
    for (size_t a = 0; a < v.attribs.size(); ++a) {
        // Without interleaving, the place is where the whole array starts, and each array is
        // padded to 4 bytes at its end: five elements of 3 bytes take 15, so the next array starts
        // at 16.
        if (!v.interleave) place[a] = dataBytes;
        dataBytes += v.interleave ? 0 : (element[a] * count + 3) / 4 * 4;
    }
    if (v.interleave) dataBytes = stride * count;
    const size_t data = b.Alloc(dataBytes);
    const size_t attribs = b.Alloc(20 * v.attribs.size());
    out->attribs.emplace_back();
    out->attribData.emplace_back();
    for (size_t a = 0; a < v.attribs.size(); ++a) {
        const ModelAttribDesc& d = v.attribs[a];
        // Separate arrays are tightly packed, so the step is the bare element size and the record
        // gets stride 0, which in GL means the same.
        const size_t step = v.interleave ? stride : element[a];
        for (size_t i = 0; i < count; ++i) {
            b.PutBytes(data + place[a] + i * step, d.data.data() + i * element[a], element[a]);
        }
        const size_t rec = attribs + 20 * a;
        b.Put(rec, d.kind);
        b.Put(rec + 4, d.components);
        b.Put(rec + 8, d.type);
        b.Put(rec + 12, int32_t(v.interleave ? stride : 0));
        if (count > 0) b.Ref(rec + 16, data + place[a]);
        // The layout gets an entry for each attribute even when there are no vertices and the
        // address word was left 0.
        out->attribs.back().push_back(rec);
        out->attribData.back().push_back(data + place[a]);
    }
    b.Put(vb, flags);
    b.Put(vb + 4, v.vertexCount);
    b.Put(vb + 8, int32_t(v.attribs.size()));
    if (!v.attribs.empty()) b.Ref(vb + 12, attribs);
    b.Put(vb + 16, uint32_t(dataBytes));
    if (dataBytes > 0) b.Ref(vb + 20, data);
    b.Put(vb + 24, int32_t(v.palette.size()));
    // Pushed for every buffer so that the index in palettes equals the buffer index. 0 can stand
    // for no palette because the model record occupies position 0.
    out->palettes.push_back(0);
    if (!v.palette.empty()) {
        const size_t p = b.Append(v.palette.data(), 2 * v.palette.size());
        b.Ref(vb + 28, p);
        out->palettes.back() = p;
    }
    return true;
}

// The record is a fixed 64 bytes, four columns of 16, so more columns cannot fit and unused ones
// stay zero.
bool WriteTable(Blob& b, const ModelBufferDesc& v, size_t* record, ModelFileLayout* out) {
    if (v.columns.size() > 4) return false;
    const size_t t = b.Alloc(64);
    *record = t;
    // A table has no attribute records, but an entry is still added to each of these lists to keep
    // them in step with the buffer index.
    out->attribs.emplace_back();
    out->attribData.emplace_back();
    out->palettes.push_back(0);
    for (size_t c = 0; c < v.columns.size(); ++c) {
        const ModelColumnDesc& col = v.columns[c];
        // The signs are tested before the casts, as a negative number becomes a huge size_t: a
        // count of -1 with an element size of -1 would multiply out to 1 and match a single byte
        // of data.
        if (col.count < 0 || col.elementSize < 0 ||
            col.data.size() != size_t(col.count) * size_t(col.elementSize)) {
            return false;
        }
        const size_t at = t + 16 * c;
        b.Put(at, col.kind);
        b.Put(at + 4, col.elementSize);
        b.Put(at + 8, col.count);
        if (!col.data.empty()) {
            const size_t data = b.Append(col.data.data(), col.data.size());
            b.Ref(at + 12, data);
            out->attribData.back().push_back(data);
        }
    }
    return true;
}

// Fills a table of 8-byte entries, flags and then record address. Bit 0 of the entry flags picks
// the array form; anything else is written as a table.
bool WriteBuffers(Blob& b, size_t model, const ModelDesc& d, ModelFileLayout* out) {
    const size_t entries = b.Alloc(8 * d.buffers.size());
    b.Put(model + 24, int32_t(d.buffers.size()));
    if (!d.buffers.empty()) b.Ref(model + 28, entries);
    for (size_t i = 0; i < d.buffers.size(); ++i) {
        const ModelBufferDesc& v = d.buffers[i];
        size_t record = 0;
        const bool ok = (v.entryFlags & 1) ? WriteArrays(b, v, &record, out)
                                           : WriteTable(b, v, &record, out);
        if (!ok) return false;
        b.Put(entries + 8 * i, v.entryFlags);
        b.Ref(entries + 8 * i + 4, record);
        out->buffers.push_back(record);
    }
    return true;
}

size_t WriteTuples(Blob& b, const std::vector<uint16_t>& tuples) {
    return b.Append(tuples.data(), 2 * tuples.size());
}

// Puts the indices of all primitives into one block, with one array of counts and one of start
// addresses beside it. Two primitives of 3 and 6 indices of type 5123 give counts 3 and 6, starts
// 0 and 6 bytes into the block, and a block of 18 bytes.
void WritePrimArrays(Blob& b, const ModelPrimListDesc& p, size_t* record, size_t* first) {
    const size_t rec = b.Alloc(32);
    *record = rec;
    const size_t n = p.primitives.size();
    const uint32_t isz = TypeSize(p.indexType);
    size_t total = 0;
    for (const auto& prim : p.primitives) total += prim.size();
    const size_t counts = b.Alloc(4 * n);
    const size_t starts = b.Alloc(4 * n);
    const size_t indices = b.Alloc(total * isz);
    *first = indices;
    size_t at = indices;
    for (size_t k = 0; k < n; ++k) {
        b.Put(counts + 4 * k, int32_t(p.primitives[k].size()));
        // Each start is an address word of its own, so a list adds one relocation entry per
        // primitive besides those of the record.
        b.Ref(starts + 4 * k, at);
        // Only as many low bytes as the index type has are kept, so the indices must fit it: 65537
        // written as type 5123 would become 1.
        for (uint32_t index : p.primitives[k]) {
            b.PutBytes(at, &index, isz);  // little-endian low bytes
            at += isz;
        }
    }
    b.Put(rec, p.mode);
    if (n > 0) b.Ref(rec + 4, counts);
    b.Put(rec + 8, p.indexType);
    if (n > 0) b.Ref(rec + 12, starts);
    b.Put(rec + 16, int32_t(n));
    b.Put(rec + 20, uint32_t(total * isz));
    if (total > 0) b.Ref(rec + 24, indices);
}

// The entry flags choose between three record shapes: strips with a length array (20 bytes), one
// face list (16), or triangles followed by quads (24). Fails when a list does not divide into
// whole strips or faces.
bool WriteTupleList(Blob& b, const ModelPrimListDesc& p, size_t* record, size_t* first) {
    const bool strips = p.entryFlags == 0x10000 || p.entryFlags == 0x20000;
    const bool mixed = p.entryFlags == 0x100000;
    const size_t rec = b.Alloc(strips ? 20 : (mixed ? 24 : 16));
    *record = rec;
    // At least 1, so that the remainders and divisions below never have a zero divisor; the record
    // keeps tupleSize as given.
    const size_t ts = size_t(std::max(p.tupleSize, 1));
    b.Put(rec + 4, p.tupleSize);
    if (strips) {
        std::vector<uint16_t> lengths, all;
        for (const auto& s : p.strips) {
            if (s.size() % ts != 0) return false;
            // Lengths count tuples, not values: a strip of 12 values with tupleSize 3 has length
            // 4. The strips are joined without separators, so these lengths are what tells them
            // apart.
            lengths.push_back(uint16_t(s.size() / ts));
            all.insert(all.end(), s.begin(), s.end());
        }
        b.Put(rec + 8, int32_t(p.strips.size()));
        if (!lengths.empty()) b.Ref(rec + 12, b.Append(lengths.data(), 2 * lengths.size()));
        *first = WriteTuples(b, all);
        if (!all.empty()) b.Ref(rec + 16, *first);
        return true;
    }
    const bool quads = p.entryFlags == 0x80000;
    // The mixed kind takes its triangles here as its first face list and adds the quads at the
    // end.
    const std::vector<uint16_t>& faces = quads ? p.quads : p.triangles;
    const size_t corners = quads ? 4 : 3;
    // A face takes corners times ts values, so with tupleSize 2 a triangle needs 6 and a quad 8.
    // The quads are checked for the triangle kinds too, even where they are not written.
    if (faces.size() % (corners * ts) != 0 || p.quads.size() % (4 * ts) != 0) return false;
    b.Put(rec + 8, int32_t(faces.size() / (corners * ts)));
    *first = WriteTuples(b, faces);
    if (!faces.empty()) b.Ref(rec + 12, *first);
    if (mixed) {
        // The layout's first tuple stays that of the triangles; the position of the quads is found
        // through this record alone.
        b.Put(rec + 16, int32_t(p.quads.size() / (4 * ts)));
        if (!p.quads.empty()) b.Ref(rec + 20, WriteTuples(b, p.quads));
    }
    return true;
}

// Uses the same 8-byte entry table as the buffers, and again bit 0 selects the array form. That
// form has no failing case, so only the tuple form is checked.
bool WriteLists(Blob& b, size_t model, const ModelDesc& d, ModelFileLayout* out) {
    const size_t entries = b.Alloc(8 * d.primLists.size());
    b.Put(model + 32, int32_t(d.primLists.size()));
    if (!d.primLists.empty()) b.Ref(model + 36, entries);
    for (size_t i = 0; i < d.primLists.size(); ++i) {
        const ModelPrimListDesc& p = d.primLists[i];
        size_t record = 0, first = 0;
        if (p.entryFlags & 1) {
            WritePrimArrays(b, p, &record, &first);
        } else if (!WriteTupleList(b, p, &record, &first)) {
            return false;
        }
        b.Put(entries + 8 * i, p.entryFlags);
        b.Ref(entries + 8 * i + 4, record);
        out->primLists.push_back(record);
        out->indexData.push_back(first);
    }
    return true;
}

// Turns the parent numbers into first-child and next-sibling links in one pass, then writes the
// 144-byte node records. Siblings keep the order of the description.
bool WriteNodes(Blob& b, size_t model, const ModelDesc& d, ModelFileLayout* out) {
    const size_t n = d.nodes.size();
    std::vector<int16_t> firstChild(n, -1), nextSibling(n, -1), lastChild(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const int p = d.nodes[i].parent;
        // Node 0 must be the root and every other node must name an earlier one. This rules out
        // cycles and a second root, and keeps the indexing by p below in range.
        if (i == 0 ? p != -1 : (p < 0 || size_t(p) >= i)) return false;
        if (i == 0) continue;
        // With parents -1, 0, 0, 1, node 1 becomes the first child of node 0, node 2 the next
        // sibling of node 1, and node 3 the first child of node 1. lastChild serves this pass
        // alone and is not written.
        if (firstChild[p] < 0) {
            firstChild[p] = int16_t(i);
        } else {
            nextSibling[lastChild[p]] = int16_t(i);
        }
        lastChild[p] = int16_t(i);
    }
    const size_t nodes = b.Alloc(144 * n);
    out->nodes = nodes;
    for (size_t i = 0; i < n; ++i) {
        const ModelNodeDesc& s = d.nodes[i];
        const size_t at = nodes + 144 * i;
        b.Put(at, s.flags);
        b.Put(at + 4, s.paletteSlot);
        b.Put(at + 6, s.parent);
        b.Put(at + 8, firstChild[i]);
        b.Put(at + 10, nextSibling[i]);
        b.PutBytes(at + 12, s.translation, 12);
        b.PutBytes(at + 24, s.angles, 12);
        b.PutBytes(at + 36, s.scale, 12);
        b.PutBytes(at + 48, s.inverseBind, 64);
        b.PutBytes(at + 112, s.boundCentre, 12);
        // The four bytes at 128, between the radius and the box, are not written and stay 0.
        b.Put(at + 124, s.boundRadius);
        b.PutBytes(at + 132, s.boxHalfExtents, 12);
    }
    b.Put(model + 40, int32_t(n));
    // The address sits at 48, not straight after the count at 40; the word between them is left 0.
    if (n > 0) b.Ref(model + 48, nodes);
    return true;
}

// Writes 20-byte group records, each referring to a run of 48-byte mesh records and a list of
// extra words. It has no failing case, so it returns nothing.
void WriteGroups(Blob& b, size_t model, const ModelDesc& d, ModelFileLayout* out) {
    const size_t groups = b.Alloc(20 * d.groups.size());
    b.Put(model + 56, int32_t(d.groups.size()));
    if (!d.groups.empty()) b.Ref(model + 60, groups);
    for (size_t g = 0; g < d.groups.size(); ++g) {
        const ModelGroupDesc& s = d.groups[g];
        const size_t at = groups + 20 * g;
        out->groups.push_back(at);
        const size_t meshes = b.Alloc(48 * s.meshes.size());
        out->meshes.push_back(meshes);
        for (size_t k = 0; k < s.meshes.size(); ++k) {
            const ModelMeshDesc& m = s.meshes[k];
            // The order of these five words is the order in the record, from byte 16 on; the rest
            // of the mesh record stays 0. The numbers are stored as given, so the caller must keep
            // them within the lists they index.
            const int32_t words[5] = {m.node, m.matrixSlot, m.material, m.vertexBuffer, m.primList};
            b.PutBytes(meshes + 48 * k + 16, words, sizeof words);
        }
        b.Put(at, s.flags);
        b.Put(at + 4, int32_t(s.meshes.size()));
        if (!s.meshes.empty()) b.Ref(at + 8, meshes);
        b.Put(at + 12, int32_t(s.words.size()));
        if (!s.words.empty()) b.Ref(at + 16, b.Append(s.words.data(), 4 * s.words.size()));
    }
}

// Finds the largest slot named by a node, a palette or a rigid group's mesh and returns one more.
// Nodes with slots 0 and 3 and a palette of 1 and 5 give 6. Starting at -1 makes nodes without a
// slot count for nothing, and a model that names no slot gives 0.
int32_t SlotsUsed(const ModelDesc& d) {
    int32_t last = -1;
    for (const ModelNodeDesc& n : d.nodes) last = std::max<int32_t>(last, n.paletteSlot);
    for (const ModelBufferDesc& v : d.buffers) {
        for (uint16_t s : v.palette) last = std::max<int32_t>(last, s);
    }
    for (const ModelGroupDesc& g : d.groups) {
        // Without the rigid bit, a group's matrixSlot values are left out of the count.
        if (!(g.flags & 0x100)) continue;
        for (const ModelMeshDesc& m : g.meshes) last = std::max(last, m.matrixSlot);
    }
    return last + 1;
}

void ModelPut32(std::vector<uint8_t>& f, size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); }

}  // namespace

// Works out where each chunk goes before writing, as both the header and each chunk's size word
// depend on places further on. The chunks passed in are not changed.
std::vector<uint8_t> ChunkFileWrite(const std::vector<ChunkFileChunk>& chunks,
                                    std::vector<size_t>* dataOffsets) {
    size_t wordCount = 0;
    for (const ChunkFileChunk& c : chunks) wordCount += c.words.size();
    const size_t list = kHeaderBytes;
    // The list's length must be known first, because it pushes the chunk area back. With 10
    // address words this is 24 + 16 + 40 = 80, already a multiple of 16; an eleventh would move
    // the area to 96.
    const size_t area = (list + kListHead + 4 * wordCount + 15) / 16 * 16;
    std::vector<size_t> heads;
    size_t at = area;
    for (const ChunkFileChunk& c : chunks) {
        heads.push_back(at);
        // A chunk at 80 with 20 data bytes ends at 116, so the next head is at 128.
        at = (at + kChunkDataAt + c.data.size() + 15) / 16 * 16;
    }
    const size_t end = at;
    // The last 16 bytes hold the end chunk.
    std::vector<uint8_t> f(end + 16, 0);
    std::memcpy(&f[0], "QKIF", 4);
    // Sizes leave out the 8 bytes of tag and size word, here as in the chunks and the end chunk.
    // The chunk from 80 to 128 thus stores 40, and the 16-byte end chunk stores 8.
    ModelPut32(f, 4, uint32_t(area - 8));
    ModelPut32(f, 8, uint32_t(chunks.size() + 1));
    ModelPut32(f, 12, uint32_t(area));
    ModelPut32(f, 20, uint32_t(list));
    ModelPut32(f, list + 8, uint32_t(wordCount));
    size_t entry = list + kListHead;
    if (dataOffsets != nullptr) dataOffsets->clear();
    for (size_t i = 0; i < chunks.size(); ++i) {
        const ChunkFileChunk& c = chunks[i];
        const size_t head = heads[i];
        const size_t next = i + 1 < chunks.size() ? heads[i + 1] : end;
        const uint32_t data = uint32_t(head - area + kChunkDataAt);  // from the chunk area
        std::memcpy(&f[head], c.tag, 4);
        ModelPut32(f, head + 4, uint32_t(next - head - 8));
        ModelPut32(f, head + 8, data);
        if (!c.data.empty()) std::memcpy(&f[head + kChunkDataAt], c.data.data(), c.data.size());
        // Moves each address from the chunk's data to the chunk area and lists where it stands. In
        // the first chunk data is 16, so a word at 40 that holds 88 becomes 104 and is listed as
        // 56. This has to follow the copy above, which would put the old values back. Each w needs
        // four bytes of data behind it.
        for (uint32_t w : c.words) {
            uint32_t target;
            std::memcpy(&target, &c.data[w], 4);
            ModelPut32(f, head + kChunkDataAt + w, data + target);
            ModelPut32(f, entry, data + w);
            entry += 4;
        }
        if (dataOffsets != nullptr) dataOffsets->push_back(head + kChunkDataAt);
    }
    std::memcpy(&f[end], "QEND", 4);
    ModelPut32(f, end + 4, 8);
    return f;
}

// Builds the chunk data from the model record onwards. The layout is cleared at the start, so
// entries from an earlier call do not mix with the new ones.
ChunkFileChunk ModelWriteChunk(const ModelDesc& d, ModelFileLayout* layout) {
    ModelFileLayout local;
    ModelFileLayout* out = layout != nullptr ? layout : &local;
    *out = ModelFileLayout();
    ChunkFileChunk chunk;
    std::memcpy(chunk.tag, "QKOB", 4);
    Blob b;
    // The first allocation, so the model record is at position 0 and no other record with content
    // can be there.
    const size_t model = b.Alloc(88);
    b.PutBytes(model, d.sphere, 16);
    b.Put(model + 52, d.matrixSlotCount >= 0 ? d.matrixSlotCount : SlotsUsed(d));
    b.Put(model + 64, d.textureLayerCount);
    b.Put(model + 68, d.flags);
    b.Put(model + 72, d.revision);
    // The order of these calls sets the order of the records in the data, and the first failure
    // stops the rest. The half-filled layout is then reset, and the chunk goes back with a zero
    // tag and no data.
    if (!WriteMaterials(b, model, d, out) || !WriteBuffers(b, model, d, out) ||
        !WriteLists(b, model, d, out) || !WriteNodes(b, model, d, out)) {
        *out = ModelFileLayout();
        std::memcpy(chunk.tag, "\0\0\0\0", 4);
        return chunk;
    }
    WriteGroups(b, model, d, out);
    // Allocates nothing but pads the data to a multiple of 16.
    b.Alloc(0, 16);
    out->model = model;
    chunk.data = b.Bytes();
    chunk.words = b.Words();
    return chunk;
}

ChunkFileChunk ChunkFileRaw(const char* tag, std::vector<uint8_t> data, std::vector<uint32_t> words) {
    ChunkFileChunk chunk;
    // Copies four characters with no length check, so tag must point to at least four.
    std::memcpy(chunk.tag, tag, 4);
    chunk.data = std::move(data);
    chunk.words = std::move(words);
    return chunk;
}

std::vector<uint8_t> ModelWriteFile(const ModelDesc& d, ModelFileLayout* layout) {
    ModelFileLayout local;
    ModelFileLayout* out = layout != nullptr ? layout : &local;
    const ChunkFileChunk chunk = ModelWriteChunk(d, out);
    // A first tag byte of 0 is ModelWriteChunk's sign of failure; the layout has been reset by
    // then.
    if (chunk.tag[0] == 0) return {};
    std::vector<size_t> data;
    std::vector<uint8_t> f = ChunkFileWrite({chunk}, &data);
    // The file holds a single chunk, so its data offset is the first one.
    ModelLayoutToFile(out, f, data[0]);
    return f;
}

// Adds base to every position in place, so it may be applied once per layout; a second call would
// shift everything again.
void ModelLayoutToFile(ModelFileLayout* out, const std::vector<uint8_t>& file, size_t base) {
    uint32_t area;
    // ChunkFileWrite stores the start of the chunk area in this header word, so the file must be a
    // finished one and not the empty vector of a failure.
    std::memcpy(&area, &file[12], 4);
    auto shift = [base](std::vector<size_t>& v) {
        for (size_t& x : v) x += base;
    };
    out->chunkArea = area;
    out->model += base;
    out->nodes += base;
    shift(out->materialHeads);
    shift(out->buffers);
    for (auto& v : out->attribs) shift(v);
    for (auto& v : out->attribData) shift(v);
    // 0 means no palette here and must stay 0 rather than become base.
    for (size_t& p : out->palettes) p = p != 0 ? p + base : 0;
    shift(out->primLists);
    shift(out->indexData);
    shift(out->groups);
    shift(out->meshes);
}
