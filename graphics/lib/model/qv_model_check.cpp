// Model checker: header, materials, nodes, mesh groups.
#include "graphics/lib/model/qv_model_check.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "framework/core/debug.h"
#include "graphics/lib/draw/qv_material_records.h"
#include "graphics/lib/model/qv_model_file.h"

namespace {

// The most matrix slots a model may ask for (what 16-bit palette words address).
constexpr int32_t kQvMaxMatrixSlots = 65536;

// Node record fields (bytes).
constexpr uint64_t kNodeBytes = 144;
// Byte offsets within a node record. The flags are a 32-bit word; slot, parent, child and sibling
// are signed 16-bit values in which -1 means none. The parent link of node 2 therefore sits at 2 *
// 144 + 6 = 294.
constexpr uint64_t kNodeFlagsAt = 0;
constexpr uint64_t kNodeSlotAt = 4;
constexpr uint64_t kNodeParentAt = 6;
constexpr uint64_t kNodeChildAt = 8;
constexpr uint64_t kNodeSiblingAt = 10;
// A node with either flag needs a parent and a child; the two-root flag also needs a child below
// that child. CheckNodes enforces this.
constexpr uint32_t kNodeIkOneRoot = 0x4000;
constexpr uint32_t kNodeIkTwoRoot = 0x8000;

// Material heads and their records (bytes).
constexpr uint64_t kColourBytes = sizeof(QvColourRecord);
constexpr uint64_t kBlendBytes = sizeof(QvBlendRecord);
constexpr uint64_t kFirstColourAt = offsetof(QvMaterialHead1, colour);
constexpr uint64_t kFirstBackAt = offsetof(QvMaterialHead1, backColour);
constexpr uint64_t kFirstBlendAt = offsetof(QvMaterialHead1, blend);
constexpr uint64_t kSecondColourAt = offsetof(QvMaterialHead2, colour);
constexpr uint64_t kSecondBlendAt = offsetof(QvMaterialHead2, blend);
// These two offsets serve both kinds of head, unlike the colour and blend offsets above.
constexpr uint64_t kTexCountAt = kQvMaterialTexCountAt, kTexEntriesAt = kQvMaterialTexturesAt;

// Texture entries: size, and where their references sit.
constexpr uint64_t kSecondTexBytes = sizeof(QvTexEntry2), kFirstTexBytes = sizeof(QvTexEntry1);
// Holds a plain int32, while the other offsets in this group lead to address words.
constexpr uint64_t kSecondCoordAt = offsetof(QvTexEntry2, source);
constexpr uint64_t kSecondBorderAt = offsetof(QvTexEntry2, border);
constexpr uint64_t kSecondFilterAt = offsetof(QvTexEntry2, filter);
constexpr uint64_t kSecondLodAt = offsetof(QvTexEntry2, lod);
constexpr uint64_t kFirstCombinerAt = offsetof(QvTexEntry1, combiner);
constexpr uint64_t kFirstBorderAt = offsetof(QvTexEntry1, border);
constexpr uint64_t kFirstFilterAt = offsetof(QvTexEntry1, filter);
constexpr uint64_t kFirstLodAt = offsetof(QvTexEntry1, lod);
constexpr uint64_t kBorderBytes = kQvBorderColourBytes, kFilterBytes = sizeof(QvFilterRecord);
constexpr uint64_t kLodBytes = sizeof(QvLodRecord), kCombinerBytes = sizeof(QvCombinerRecord);

// Copies the value out, so the byte pointer needs no particular alignment for T. Nothing is
// range-checked here: the caller must already have passed the whole record through Bytes.
template <class T>
T Field(const uint8_t* record, uint64_t at) {
    T v;
    std::memcpy(&v, record + at, sizeof v);
    return v;
}

// Gives the location of an address word without reading it, since Bytes and Optional take the
// word's location and resolve the target themselves.
const uint32_t* WordAt(const uint8_t* record, uint64_t at) {
    return reinterpret_cast<const uint32_t*>(record + at);
}

}  // namespace

// Returns 1 when the whole model passes and 0 at the first failure, which has by then been printed
// with `who` in front. Every record the model refers to must lie between `begin` and `end`.
int qvModelCheck(const QvObject* model, const void* begin, const void* end, const char* who) {
    QvModelChecker checker(begin, end, who);
    return checker.Check(model) ? 1 : 0;
}

// Returns false in every case, so that a check can report and leave in one statement. Text beyond
// 255 characters is cut off.
bool QvModelChecker::Fail(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    PlErrorPrintf("%s: %s", m_who, text);
    return false;
}

// The range test under nearly all the other checks. A null return alone is not a failure, because
// an empty array may have a null address; `ok` tells the two apart.
const uint8_t* QvModelChecker::Bytes(const uint32_t* word, uint64_t bytes, uint32_t align,
                                     bool* ok) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(PlAddrWordTarget(word));
    *ok = true;
    // An empty array passes with its target untested, so the returned pointer may be null or out
    // of range and must not be read.
    if (bytes == 0) return reinterpret_cast<const uint8_t*>(at);
    // The order keeps the arithmetic from wrapping: `at` is known to be at most m_end before it is
    // subtracted, and the size is compared with what remains instead of being added to the
    // address. With the end at 0x1100 and a target of 0x10F0, 16 bytes pass and 17 fail.
    if (at == 0 || at < m_begin || at > m_end || bytes > m_end - at || at % align != 0) {
        *ok = false;
        return nullptr;
    }
    return reinterpret_cast<const uint8_t*>(at);
}

// Passes a null reference; any other must meet the full range and alignment test.
bool QvModelChecker::Optional(const uint32_t* word, uint64_t bytes, uint32_t align) {
    bool ok;
    return PlAddrWordTarget(word) == nullptr || (Bytes(word, bytes, align, &ok) && ok);
}

// Tests the model record itself, then its parts in an order that matters: CheckBuffers and
// CheckLists fill the summaries that CheckGroups compares mesh by mesh. The chain stops at the
// first part that fails.
bool QvModelChecker::Check(const QvObject* m) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(m);
    // No address word leads to the model record, so the tests of Bytes are repeated here on the
    // bare pointer.
    if (m == nullptr || at < m_begin || at > m_end || m_end - at < sizeof(QvObject) ||
        at % alignof(QvObject) != 0) {
        return Fail("model record outside the data");
    }
    // Must come before any array check: the counts are widened to unsigned 64 bits there, and -1
    // would turn into an enormous size.
    if (m->materialCount < 0 || m->vertexBufferCount < 0 || m->primListCount < 0 ||
        m->nodeCount < 0 || m->matrixSlotCount < 0 || m->meshGroupCount < 0) {
        return Fail("negative count in the model record");
    }
    // Palette words are 16-bit: no slot beyond them can be used, and work
    // records sized by the count must stay far inside 32 bits.
    if (m->matrixSlotCount > kQvMaxMatrixSlots) return Fail("matrix slot count beyond 65536");
    // The checks that follow read vertex and index data through client addresses, which data held
    // in GL buffers would not have.
    if (m->flags & QV_OBJECT_GL_BUFFERS) return Fail("model data claims GL buffers");
    return CheckMaterials(m) && CheckNodes(m) && CheckBuffers(m) && CheckLists(m) &&
           CheckGroups(m);
}

bool QvModelChecker::CheckMaterials(const QvObject* m) {
    bool ok;
    const QvListEntry* entries = Array<QvListEntry>(&m->materials, m->materialCount, &ok);
    if (!ok) return Fail("%d material entries outside the data", m->materialCount);
    for (int i = 0; i < m->materialCount; ++i) {
        if (!CheckMaterial(i, &entries[i])) return false;
    }
    return true;
}

// Checks the head first, then the records it refers to. The second-kind bit decides the layout,
// even if the first-kind bit is set too.
bool QvModelChecker::CheckMaterial(int i, const QvListEntry* e) {
    const bool second = (e->flags & QV_MATERIAL_SECOND_KIND) != 0;
    if (!second && !(e->flags & QV_MATERIAL_FIRST_KIND)) {
        return Fail("material %d: unknown kind %#x", i, e->flags);
    }
    const uint64_t headBytes = qvMaterialHeadBytes(e->flags);
    bool ok;
    const uint8_t* head = Bytes(&e->record, headBytes, 4, &ok);
    if (!ok || head == nullptr) return Fail("material %d: head outside the data", i);

    // The material's own flag word at the start of the head, separate from the entry flags that
    // chose the layout.
    const uint32_t flags = Field<uint32_t>(head, 0);
    const uint64_t colourAt = second ? kSecondColourAt : kFirstColourAt;
    const uint64_t blendAt = second ? kSecondBlendAt : kFirstBlendAt;
    // The size is not zero, so a null address fails here: the colour record is required, as is the
    // blend record below.
    if (Bytes(WordAt(head, colourAt), kColourBytes, 4, &ok) == nullptr || !ok) {
        return Fail("material %d: colour record outside the data", i);
    }
    if (Bytes(WordAt(head, blendAt), kBlendBytes, 4, &ok) == nullptr || !ok) {
        return Fail("material %d: blend record outside the data", i);
    }
    // Only a first-kind head has a back-face colour, and its address is looked at only when the
    // flag asks for it.
    if (!second && (flags & QV_MAT_BACK_COLOUR) &&
        (Bytes(WordAt(head, kFirstBackAt), kColourBytes, 4, &ok) == nullptr || !ok)) {
        return Fail("material %d: back-face colour record outside the data", i);
    }
    const int32_t texCount = Field<int32_t>(head, kTexCountAt);
    if (texCount < 0) return Fail("material %d: negative texture count", i);
    const uint64_t texBytes = second ? kSecondTexBytes : kFirstTexBytes;
    // The product is formed in 64 bits, so a huge count cannot wrap to a small size. With no
    // textures `tex` may be null, and the loop in CheckTextures then reads nothing.
    const uint8_t* tex = Bytes(WordAt(head, kTexEntriesAt), uint64_t(texCount) * texBytes, 4, &ok);
    if (!ok) return Fail("material %d: %d texture entries outside the data", i, texCount);
    return CheckTextures(i, tex, texCount, second);
}

// Expects the entry array to be range-checked already; it tests the optional records each entry
// points to and, for the second kind, the coordinate source.
bool QvModelChecker::CheckTextures(int i, const uint8_t* entries, int32_t count, bool second) {
    const uint64_t bytes = second ? kSecondTexBytes : kFirstTexBytes;
    for (int32_t t = 0; t < count; ++t) {
        const uint8_t* e = entries + uint64_t(t) * bytes;
        // `d` starts true because only first-kind entries have a combiner record to test.
        bool a, b, c, d = true;
        if (second) {
            a = Optional(WordAt(e, kSecondBorderAt), kBorderBytes, 4);
            b = Optional(WordAt(e, kSecondFilterAt), kFilterBytes, 4);
            c = Optional(WordAt(e, kSecondLodAt), kLodBytes, 4);
            const int32_t coord = Field<int32_t>(e, kSecondCoordAt);
            if (coord < -2 || coord > 3) {
                return Fail("material %d texture %d: coordinate source %d out of range", i, t,
                            coord);
            }
        } else {
            a = Optional(WordAt(e, kFirstBorderAt), kBorderBytes, 4);
            b = Optional(WordAt(e, kFirstFilterAt), kFilterBytes, 4);
            c = Optional(WordAt(e, kFirstLodAt), kLodBytes, 4);
            d = Optional(WordAt(e, kFirstCombinerAt), kCombinerBytes, 2);
        }
        if (!(a && b && c && d)) {
            return Fail("material %d texture %d: record outside the data", i, t);
        }
    }
    return true;
}

// Works in three passes: the ranges of every link, then agreement of the child and sibling links
// with the parent links, then the chain-root flags. Each pass follows links that the first one has
// shown to be in range.
bool QvModelChecker::CheckNodes(const QvObject* m) {
    bool ok;
    const uint8_t* nodes = Bytes(&m->nodes, uint64_t(m->nodeCount) * kNodeBytes, 4, &ok);
    if (!ok) return Fail("%d node records outside the data", m->nodeCount);
    const int32_t n = m->nodeCount;
    auto node = [&](int32_t i) { return nodes + uint64_t(i) * kNodeBytes; };
    // Reading as int16 keeps the sign, so the stored word 0xFFFF comes back as -1, not 65535.
    auto link = [&](int32_t i, uint64_t at) { return int32_t(Field<int16_t>(node(i), at)); };
    for (int32_t i = 0; i < n; ++i) {
        const int32_t parent = link(i, kNodeParentAt);
        const int32_t slot = link(i, kNodeSlotAt);
        const uint32_t flags = Field<uint32_t>(node(i), kNodeFlagsAt);
        if (i == 0 && parent != -1) return Fail("node 0: parent %d, not a root", parent);
        if (i > 0 && parent == -1) return Fail("node %d: a second root", i);
        // A parent must come before its child in the array: node 3 may name 0, 1 or 2. This rules
        // out cycles in the parent links and lets a single forward pass handle parents first.
        if (i > 0 && (parent < 0 || parent >= i)) {
            return Fail("node %d: parent %d out of range", i, parent);
        }
        // -1 passes as a node without a palette slot.
        if (slot < -1 || slot >= m->matrixSlotCount) {
            return Fail("node %d: palette slot %d out of range (%d slots)", i, slot,
                        m->matrixSlotCount);
        }
        // Only the range is tested here; whether the links form the right tree is settled by the
        // walk below.
        for (uint64_t at : {kNodeChildAt, kNodeSiblingAt}) {
            const int32_t v = link(i, at);
            if (v < -1 || v >= n) return Fail("node %d: link %d out of range", i, v);
        }
        // After the parent tests above only node 0 can still have a negative parent, so this bars
        // the chain flags from the root.
        if ((flags & (kNodeIkOneRoot | kNodeIkTwoRoot)) && parent < 0) {
            return Fail("node %d: chain root without parent", i);
        }
    }
    // The first-child and next-sibling links must give the tree of the parent
    // links: every child of p reached once from p, nothing else.
    std::vector<uint8_t> seen(size_t(n), 0);
    int32_t reached = 0;
    for (int32_t p = 0; p < n; ++p) {
        // The walk ends even on looped sibling links: each node is marked when first reached, and
        // a second arrival fails.
        for (int32_t c = link(p, kNodeChildAt); c != -1; c = link(c, kNodeSiblingAt)) {
            if (seen[size_t(c)] || link(c, kNodeParentAt) != p) {
                return Fail("node %d: child links do not match the parents", p);
            }
            seen[size_t(c)] = 1;
            ++reached;
        }
    }
    // Node 0 can never be counted, since its parent is -1 and matches no p; four nodes must
    // therefore give reached == 3. The sibling link of node 0 is not followed by the walk and
    // needs its own test.
    if (n > 0 && (reached != n - 1 || link(0, kNodeSiblingAt) != -1)) {
        return Fail("child links do not reach every node");
    }
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t flags = Field<uint32_t>(node(i), kNodeFlagsAt);
        const int32_t child = link(i, kNodeChildAt);
        if ((flags & (kNodeIkOneRoot | kNodeIkTwoRoot)) && child < 0) {
            return Fail("node %d: chain root without a joint", i);
        }
        // `child` is known to be a real node here, because the test above has already returned for
        // a negative one.
        if ((flags & kNodeIkTwoRoot) && link(child, kNodeChildAt) < 0) {
            return Fail("node %d: two-bone chain without an end", i);
        }
    }
    return true;
}

// Runs after the buffers and lists, whose summaries CheckMesh reads.
bool QvModelChecker::CheckGroups(const QvObject* m) {
    bool ok;
    const QvMeshGroup* groups = Array<QvMeshGroup>(&m->meshGroups, m->meshGroupCount, &ok);
    if (!ok) return Fail("%d mesh groups outside the data", m->meshGroupCount);
    for (int g = 0; g < m->meshGroupCount; ++g) {
        const QvMeshGroup& group = groups[g];
        if (group.meshCount < 0 || group.wordCount < 0) {
            return Fail("mesh group %d: negative count", g);
        }
        const QvMesh* meshes = Array<QvMesh>(&group.meshes, group.meshCount, &ok);
        if (!ok) return Fail("mesh group %d: %d meshes outside the data", g, group.meshCount);
        // Only `ok` is wanted: the words must lie in the data, but their values are not examined.
        Array<uint32_t>(&group.words, group.wordCount, &ok);
        if (!ok) return Fail("mesh group %d: %d words outside the data", g, group.wordCount);
        for (int k = 0; k < group.meshCount; ++k) {
            if (!CheckMesh(g, k, group.flags, &meshes[k], m)) return false;
        }
    }
    return true;
}

// Checks the indexes of one mesh, then whether its vertex buffer and primitive list fit together,
// using the summaries instead of reading the data again for every mesh that shares them.
bool QvModelChecker::CheckMesh(int g, int k, uint32_t groupFlags, const QvMesh* mesh,
                               const QvObject* m) {
    if (mesh->node < 0 || mesh->node >= m->nodeCount) {
        return Fail("mesh group %d mesh %d: node %d out of range", g, k, mesh->node);
    }
    // Only rigid groups have their matrix slot tested; in other groups the field may hold any
    // value.
    if ((groupFlags & QV_GROUP_RIGID) &&
        (mesh->matrixSlot < 0 || mesh->matrixSlot >= m->matrixSlotCount)) {
        return Fail("mesh group %d mesh %d: matrix slot %d out of range", g, k, mesh->matrixSlot);
    }
    if (mesh->material < 0 || mesh->material >= m->materialCount) {
        return Fail("mesh group %d mesh %d: material %d out of range", g, k, mesh->material);
    }
    if (mesh->vertexBuffer < 0 || mesh->vertexBuffer >= m->vertexBufferCount) {
        return Fail("mesh group %d mesh %d: vertex buffer %d out of range", g, k,
                    mesh->vertexBuffer);
    }
    if (mesh->primList < 0 || mesh->primList >= m->primListCount) {
        return Fail("mesh group %d mesh %d: primitive list %d out of range", g, k,
                    mesh->primList);
    }
    // The summaries have one entry per vertex buffer and primitive list, so the index tests above
    // cover these lookups too.
    const BufferInfo& vb = m_buffers[size_t(mesh->vertexBuffer)];
    const ListInfo& pl = m_lists[size_t(mesh->primList)];
    if (vb.form == kNone) return true;  // neither drawn nor copied with data
    if (vb.form != pl.form) {
        return Fail("mesh group %d mesh %d: vertex buffer and primitive list of different forms",
                    g, k);
    }
    if (vb.form == kArrays) {
        // With 24 vertices a largest index of 23 passes and 24 fails. A list without indices keeps
        // -1 and passes even for an empty buffer.
        if (pl.maxIndex >= vb.vertexCount) {
            return Fail("mesh group %d mesh %d: index %lld beyond %d vertices", g, k,
                        static_cast<long long>(pl.maxIndex), vb.vertexCount);
        }
        if ((groupFlags & QV_GROUP_SKINNED) && !vb.bones) {
            return Fail("mesh group %d mesh %d: skinned group without bone indices", g, k);
        }
        return true;
    }
    // Member c of a tuple indexes column c, so every column up to the tuple size must be in use.
    for (int c = 0; c < pl.tupleSize; ++c) {
        if (vb.columnKind[c] == 0) {
            return Fail("mesh group %d mesh %d: tuple column %d unused in the table", g, k, c);
        }
    }
    for (int c = 0; c < pl.tupleSize; ++c) {
        // A column that no tuple has indexed keeps -1 here, which passes even when the column is
        // empty.
        if (pl.maxTuple[c] >= vb.columnCount[c]) {
            return Fail("mesh group %d mesh %d: column %d index %d beyond %d elements", g, k, c,
                        pl.maxTuple[c], vb.columnCount[c]);
        }
    }
    return true;
}
