// Checking and relocating hit-data blocks before first use.
#include <cstring>

#include "framework/core/address_word.h"
#include "framework/core/debug.h"
#include "framework/core/offset_table.h"
#include "game/collision/hit_mesh/hit_mesh.h"

namespace HitMesh {

namespace {

// Reads the address words of a block in either form against its bounds.
class BlockView {
public:
    // m_base is declared first and therefore set before Header() reads through it. The size test
    // precedes that read, so a block shorter than the header counts as not relocated and its
    // relocTable is not looked at.
    BlockView(const void* block, uint32_t size)
        : m_base(static_cast<const uint8_t*>(block)),
          m_size(size),
          m_relocated(size >= sizeof(SHitMesh) && Header()->relocTable == 0) {}

    const SHitMesh* Header() const { return reinterpret_cast<const SHitMesh*>(m_base); }
    bool Relocated() const { return m_relocated; }

    // The byte offset (from the block start) a word refers to; -1 for 0.
    int64_t Target(const uint32_t* word) const {
        uint32_t value;
        std::memcpy(&value, word, sizeof value);
        if (value == 0) return -1;
        // In the file form the word already is an offset from the block start. Once relocated it
        // is resolved from its own address and m_base is subtracted; a target in front of the
        // block comes out negative, which Fits rejects.
        if (!m_relocated) return int64_t(value);
        const uint8_t* p = static_cast<const uint8_t*>(PlAddrWordTarget(word));
        return int64_t(reinterpret_cast<uintptr_t>(p)) - int64_t(reinterpret_cast<uintptr_t>(m_base));
    }
    // count records of `stride` bytes at offset, 4-byte aligned, inside.
    bool Fits(int64_t offset, uint64_t count, uint64_t stride) const {
        // The sum is done in 64 bits so that a large count cannot wrap: 0x10000000 records of 16
        // bytes make 0x100000000, which 32 bits would cut to 0.
        return offset >= 0 && (offset & 3) == 0 &&
               uint64_t(offset) + count * stride <= uint64_t(m_size);
    }
    const uint8_t* At(int64_t offset) const { return m_base + offset; }

private:
    const uint8_t* m_base;
    uint32_t m_size;
    bool m_relocated;
};

// Answers false so that callers can report and leave in one statement. Failures of the block as a
// whole pass index 0.
bool Fail(const char* what, uint32_t index) {
    PlErrorPrintf("HitMesh: %s (element %u); the hit data is refused", what, index);
    return false;
}

// An array of `count` records, non-null when count > 0.
bool ArrayFits(const BlockView& view, const uint32_t* word, uint64_t count, uint64_t stride) {
    // An empty array passes whatever its address word holds, so that word must not be followed.
    if (count == 0) return true;
    return view.Fits(view.Target(word), count, stride);
}

bool CheckElement(const BlockView& view, const SHitMeshElement* e, uint32_t i) {
    const uint64_t tris = e->triangleCount;
    if (!ArrayFits(view, &e->vertices, e->vertexCount, sizeof(QvVector4)))
        return Fail("vertex array outside the block", i);
    if (!ArrayFits(view, &e->triangles, tris, sizeof(SHitTriangle)))
        return Fail("triangle array outside the block", i);
    if (!ArrayFits(view, &e->normals, tris, sizeof(QvVector4)))
        return Fail("normal array outside the block", i);
    if (!ArrayFits(view, &e->edges, tris, 3 * sizeof(QvVector4)))
        return Fail("edge array outside the block", i);
    if (!ArrayFits(view, &e->distances, tris, sizeof(float)))
        return Fail("distance array outside the block", i);
    // With no triangles the address word was not checked, so this must return before it is turned
    // into a pointer.
    if (tris == 0) return true;
    const auto* t = reinterpret_cast<const SHitTriangle*>(view.At(view.Target(&e->triangles)));
    for (uint64_t j = 0; j < tris; ++j) {
        for (uint32_t k = 0; k < 3; ++k) {
            // With a vertexCount of 0 any triangle fails here, since even index 0 is too high.
            if (t[j].vertex[k] >= e->vertexCount) return Fail("vertex index out of range", i);
        }
    }
    return true;
}

bool CheckRelocTable(const BlockView& view) {
    const int64_t table = view.Target(&view.Header()->relocTable);
    // The count word must be known to lie inside the block before it is read. With the table at
    // offset 64 and a count of 10, the entries fill bytes 68 to 107.
    if (!view.Fits(table, 1, 4)) return Fail("relocation table outside the block", 0);
    uint32_t count;
    std::memcpy(&count, view.At(table), 4);
    if (!view.Fits(table + 4, count, 4)) return Fail("relocation table outside the block", 0);
    return true;
}

}  // namespace

int Check(const void* block, uint32_t size) {
    // Fits tests only offsets, so the block's own address has to be aligned for the records to be.
    if (block == nullptr || (reinterpret_cast<uintptr_t>(block) & 3) != 0) {
        return Fail("block missing or not 4-byte aligned", 0);
    }
    if (size < sizeof(SHitMesh)) return Fail("block shorter than its header", 0);
    const BlockView view(block, size);
    const SHitMesh* mesh = view.Header();
    const uint32_t count = mesh->elementCount;
    // The table follows the 32-byte header with 4 bytes per element, so three elements need at
    // least 44 bytes.
    if (!view.Fits(sizeof(SHitMesh), count, 4)) return Fail("element table outside the block", 0);
    if (!view.Relocated() && !CheckRelocTable(view)) return 0;
    const auto* table = reinterpret_cast<const uint32_t*>(mesh + 1);
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t at = view.Target(&table[i]);
        // A table word of 0 arrives as -1 and is refused here too.
        if (!view.Fits(at, 1, sizeof(SHitMeshElement))) {
            return Fail("element record outside the block", i);
        }
        if (!CheckElement(view, reinterpret_cast<const SHitMeshElement*>(view.At(at)), i)) return 0;
    }
    return 1;
}

int Relocate(SHitMesh* block, uint32_t size) {
    if (Check(block, size) == 0) return 0;
    // Nothing to do gives the same 0 as a refusal, which is why Prepare looks at relocTable before
    // calling.
    if (block->relocTable == 0) return 0;
    // The relocated form is checked again; a refusal puts the file form back.
    return PlOffsetTableApplyChecked(block, size, &block->relocTable, "HitMesh", Check) ? 1 : 0;
}

// May be called again on the same block: the first call relocates it in place, and later ones find
// relocTable 0, check the block and return it as it is.
SHitMesh* Prepare(void* block, uint32_t size) {
    if (Check(block, size) == 0) return nullptr;
    auto* mesh = static_cast<SHitMesh*>(block);
    if (mesh->relocTable != 0 && Relocate(mesh, size) == 0) return nullptr;
    return mesh;
}

const SHitMeshElement* GetElement(const SHitMesh* mesh, uint32_t i) {
    // The index is not checked here; it must be below elementCount.
    return PlAddrWordGet<const SHitMeshElement>(reinterpret_cast<const uint32_t*>(mesh + 1) + i);
}
// The word is resolved from its own address, so e must be the record inside the block, not a copy
// of it. The same holds for the accessors below.
const QvVector4* GetVertices(const SHitMeshElement* e) {
    return PlAddrWordGet<const QvVector4>(&e->vertices);
}
const SHitTriangle* GetTriangles(const SHitMeshElement* e) {
    return PlAddrWordGet<const SHitTriangle>(&e->triangles);
}
const QvVector4* GetNormals(const SHitMeshElement* e) {
    return PlAddrWordGet<const QvVector4>(&e->normals);
}
// Triangle j has its three vectors from index 3 * j on.
const QvVector4* GetEdges(const SHitMeshElement* e) {
    return PlAddrWordGet<const QvVector4>(&e->edges);
}
const float* GetDistances(const SHitMeshElement* e) {
    return PlAddrWordGet<const float>(&e->distances);
}

}  // namespace HitMesh
