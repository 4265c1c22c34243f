// Feeds arbitrary bytes to the model-file loader. A refused file must be left
// as it was; an accepted one is then read the way the drawing core reads a
// model (every record, array, index and link it promises), so a read outside
// the data shows up under the address sanitizer, and an index that breaks
// what the loader checked traps. The loaded model is then posed: rest and
// pose passes over its nodes (chains included) and the bind palette. Finally
// un-relocation must give back the input bytes exactly.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/debug.h"
#include "graphics/lib/draw/qv_material_records.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/lib/shader/qv_shader_key.h"
#include "graphics/lib/shader/qv_shader_mesh_options.h"

namespace {

// Every sum in Touch ends here. The volatile store must be carried out, so the compiler can't drop
// the reads whose values nothing else uses.
volatile uint32_t g_sink;

// Reads the range byte by byte, so the sanitizer sees all of it and not just its start. A size of
// zero reads nothing.
void Touch(const void* p, size_t bytes) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum += b[i];
    g_sink = g_sink + sum;
}

// A trap instead of an assert: the check also holds in builds with NDEBUG, and the fuzzer records
// it as a crash.
void Require(bool ok) {
    if (!ok) __builtin_trap();
}

// Bytes of one vertex component or one index. A type not named here counts as one byte, so the
// result is never zero.
uint32_t TypeSize(uint32_t type) {
    return type == QV_GL_FLOAT || type == QV_GL_UNSIGNED_INT ? 4
           : (type == QV_GL_SHORT || type == QV_GL_UNSIGNED_SHORT) ? 2
                                                                   : 1;
}

void ReadNodes(const QvObject* m) {
    const QvNodeRecord* nodes = qvObjectNodes(m);
    for (int32_t i = 0; i < m->nodeCount; ++i) {
        Touch(&nodes[i], sizeof(QvNodeRecord));
        const QvNodeRecord& n = nodes[i];
        // A negative link means none. Four bytes are enough to show that a link lands inside the
        // data; whole records are read as the loop reaches them.
        if (n.parent >= 0) Touch(&nodes[n.parent], 4);
        if (n.firstChild >= 0) Touch(&nodes[n.firstChild], 4);
        if (n.nextSibling >= 0) Touch(&nodes[n.nextSibling], 4);
        // Only the upper end is checked. A node may carry a negative slot, which Pose allows for
        // when it sizes its palette.
        Require(n.paletteSlot < m->matrixSlotCount);
    }
}

// Serves the texture entries of both material kinds. Each of the three records is optional: a null
// pointer means the entry has none.
template <class Entry>
void ReadTextureRecords(const Entry* t) {
    if (const float* border = qvTexBorderColour(t)) Touch(border, kQvBorderColourBytes);
    if (const QvFilterRecord* f = qvTexFilter(t)) Touch(f, sizeof *f);
    if (const QvLodRecord* l = qvTexLod(t)) Touch(l, sizeof *l);
}

void ReadMaterials(const QvObject* m) {
    const QvListEntry* entries = qvObjectMaterials(m);
    for (int32_t i = 0; i < m->materialCount; ++i) {
        // The head's size depends on the entry's flags, so it is read as plain bytes before either
        // branch treats it as one of the two head types.
        Touch(qvEntryRecord<uint8_t>(&entries[i]), qvMaterialHeadBytes(entries[i].flags));
        if (qvMaterialIsSecondKind(entries[i].flags)) {
            const QvMaterialHead2* h = qvMaterialHead2(&entries[i]);
            Touch(qvMaterialColour(h), sizeof(QvColourRecord));
            Touch(qvMaterialBlend(h), sizeof(QvBlendRecord));
            const QvTexEntry2* t = qvMaterialTextures(h);
            for (int32_t k = 0; k < h->textureCount; ++k) {
                Touch(&t[k], sizeof t[k]);
                ReadTextureRecords(&t[k]);
            }
        } else {
            const QvMaterialHead1* h = qvMaterialHead1(&entries[i]);
            Touch(qvMaterialColour(h), sizeof(QvColourRecord));
            if (h->flags & QV_MAT_BACK_COLOUR) Touch(qvMaterialBackColour(h), sizeof(QvColourRecord));
            Touch(qvMaterialBlend(h), sizeof(QvBlendRecord));
            const QvTexEntry1* t = qvMaterialTextures(h);
            for (int32_t k = 0; k < h->textureCount; ++k) {
                Touch(&t[k], sizeof t[k]);
                ReadTextureRecords(&t[k]);
                if (const QvCombinerRecord* c = qvTexCombiner(&t[k])) Touch(c, sizeof *c);
            }
        }
    }
}

void ReadBuffers(const QvObject* m) {
    const QvListEntry* entries = qvObjectVertexBuffers(m);
    for (int32_t i = 0; i < m->vertexBufferCount; ++i) {
        // The flags decide what the entry points to, so they are tested before the cast. An entry
        // with neither form's flags is passed over.
        if (entries[i].flags & QV_VB_ENTRY_ARRAYS) {
            const QvVertexBuffer* vb = qvEntryRecord<QvVertexBuffer>(&entries[i]);
            const QvVertexAttrib* attribs = qvVertexBufferAttribs(vb);
            const uint16_t* palette = qvVertexBufferPalette(vb);
            // Bones are resolved in two steps: a vertex's bone byte picks a palette entry, and
            // that entry picks a matrix slot of the model. This checks the second step, the loop
            // over bone bytes the first.
            for (int32_t k = 0; k < vb->paletteLength; ++k) Require(palette[k] < m->matrixSlotCount);
            for (int32_t a = 0; a < vb->attribCount; ++a) {
                const uint32_t element = attribs[a].components * TypeSize(attribs[a].type);
                // A stride of 0 means tightly packed. Three floats make an element of 12 bytes, so
                // without a stride vertex 2 starts at byte 24; with a stride of 40 it starts at
                // byte 80.
                const uint32_t step = attribs[a].stride ? attribs[a].stride : element;
                const uint8_t* data = qvVertexAttribData(&attribs[a]);
                for (int32_t v = 0; v < vb->vertexCount; ++v) {
                    Touch(data + size_t(v) * step, element);
                    if (attribs[a].kind != QV_ATTR_BONES) continue;
                    for (uint32_t c = 0; c < element; ++c) {
                        // With an empty palette no bone byte can pass, so such a buffer traps at
                        // its first one.
                        Require(data[size_t(v) * step + c] < vb->paletteLength);
                    }
                }
            }
        } else if (entries[i].flags & QV_VB_ENTRY_TABLE_MASK) {
            const QvVertexTable* t = qvEntryRecord<QvVertexTable>(&entries[i]);
            for (const QvVertexColumn& c : t->columns) {
                // A column of kind 0 is unused, so its pointer and counts are not followed.
                if (c.kind == 0) continue;
                Touch(PlAddrWordTarget(&c.elements), size_t(c.count) * c.elementSize);
            }
        }
    }
}

// Largest index of an array-form list (-1 for none), reading every index.
int64_t ReadPrimList(const QvPrimList* p) {
    // Held in 64 bits so that a 4-byte index of 0xFFFFFFFF stays the largest and isn't mistaken
    // for the -1 of an empty list.
    int64_t most = -1;
    const int32_t* counts = qvPrimListCounts(p);
    const uint32_t size = TypeSize(p->indexType);
    for (int32_t k = 0; k < p->primCount; ++k) {
        const uint8_t* start = PlAddrWordGet<const uint8_t>(qvPrimListStartWord(p, k));
        for (int32_t i = 0; i < counts[k]; ++i) {
            uint32_t index = 0;
            // Copied because the index may be unaligned. The zeroed target keeps the upper bytes
            // of a 1 or 2-byte index clear, which gives the right value on a little-endian
            // machine.
            std::memcpy(&index, start + size_t(i) * size, size);
            if (int64_t(index) > most) most = index;
        }
    }
    return most;
}

void ReadGroups(const QvObject* m) {
    const QvMeshGroup* groups = qvObjectMeshGroups(m);
    const QvListEntry* vbs = qvObjectVertexBuffers(m);
    const QvListEntry* lists = qvObjectPrimLists(m);
    for (int32_t g = 0; g < m->meshGroupCount; ++g) {
        const QvMesh* meshes = qvMeshGroupMeshes(&groups[g]);
        Touch(PlAddrWordTarget(&groups[g].words), size_t(groups[g].wordCount) * 4);
        for (int32_t k = 0; k < groups[g].meshCount; ++k) {
            const QvMesh& mesh = meshes[k];
            // All four numbers are checked before the two below are used to index the entry
            // tables.
            Require(mesh.node >= 0 && mesh.node < m->nodeCount);
            Require(mesh.material >= 0 && mesh.material < m->materialCount);
            Require(mesh.vertexBuffer >= 0 && mesh.vertexBuffer < m->vertexBufferCount);
            Require(mesh.primList >= 0 && mesh.primList < m->primListCount);
            const QvListEntry& vbe = vbs[mesh.vertexBuffer];
            const QvListEntry& ple = lists[mesh.primList];
            if ((vbe.flags & QV_VB_ENTRY_ARRAYS) && (ple.flags & QV_PRIM_ENTRY_ARRAYS)) {
                const QvVertexBuffer* vb = qvEntryRecord<QvVertexBuffer>(&vbe);
                // Only this pairing of array forms has indices to hold against a vertex count. An
                // empty list gives -1 and passes even for a buffer without vertices.
                Require(ReadPrimList(qvEntryRecord<QvPrimList>(&ple)) < vb->vertexCount);
            }
        }
    }
}

// The node passes a drawn model goes through every frame.
void Pose(const QvObject* m) {
    if (m->nodeCount <= 0) return;
    const size_t nodes = size_t(m->nodeCount);
    std::vector<QvMatrix> matrices(nodes);
    // The bind pass writes only the nodes' own slots: room for the largest
    // one, however many slots the model claims.
    const QvNodeRecord* records = qvObjectNodes(m);
    // Starts at 1 so that the palette is never empty, even when every node's slot is negative.
    // Slots of -1, 0 and 4 give five matrices.
    int32_t slots = 1;
    for (size_t i = 0; i < nodes; ++i) slots = std::max<int32_t>(slots, records[i].paletteSlot + 1);
    std::vector<QvMatrix> palette(static_cast<size_t>(slots));
    std::vector<QvPose> poses(nodes);
    // The order matters: the poses must be set to rest before the pose pass reads them, and the
    // bind passes take the matrices that pass leaves behind. The bind pass runs both without and
    // with a last matrix.
    qvNodeCalcRestMatrices(matrices.data(), m, &kQvMtxIdentity);
    qvPoseSetRest(poses.data(), m);
    qvNodeCalcMatrices(matrices.data(), m, poses.data(), &kQvMtxIdentity);
    qvNodeCalcBindMatrices(palette.data(), m, matrices.data(), nullptr);
    qvNodeCalcBindMatrices(palette.data(), m, matrices.data(), &kQvMtxIdentity);
    for (const QvMatrix& x : palette) Touch(x.m, sizeof x.m);
}

}  // namespace

// Registers the model's shader variants under a few flag words: every mesh's
// options must pack into a key that decodes within the fields' ranges.
void RegisterVariants(const QvObject* m) {
    // Room for 64 program records, allocated once and kept between inputs. The same 64 is given at
    // each bind and is the upper limit on the count below.
    static std::vector<uint8_t> cache(qvShaderProgramRecordSize(64));
    QvShaderProfile profile;
    qvShaderProfileInit(&profile);
    const uint32_t flags[][2] = {{0, 0}, {0x3F0C00u, 0xFC000002u}, {0x80u | 0x800u, 0x1FCu}};
    for (const auto& f : flags) {
        qvShaderCacheBind(&profile, cache.data(), 64);
        const int32_t n = qvShaderRegisterModel(m, f[0], f[1]);
        Require(n == -1 || (n >= 6 && n <= 64));
        // Runs over the registered count and not n, which may be -1.
        for (int32_t i = 0; i < qvShaderRegisteredCount(); ++i) {
            const QvShaderOptions o = qvShaderVariantOptions(i);
            const QvShaderKey k = qvShaderMakeKey(&o);
            // A round trip: the options decoded from a stored key must pack into that same key
            // again.
            Require(qvShaderKeyEqual(k, qvShaderVariantAt(i)->key));
            // The packed fields end within the low 11 bits of word 2, so that word stays below
            // 2048 and word 3 stays zero.
            Require(k.words[3] == 0 && (k.words[2] >> 11) == 0);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    if (size == 0) return 0;
    // The loader works in place, so it gets a copy. The fuzzer's own bytes must not change, and
    // they serve as the reference for both comparisons.
    std::vector<uint8_t> image(data, data + size);
    QvObject* m = qvModelFileLoad(image.data(), image.size());
    if (m == nullptr) {
        if (std::memcmp(image.data(), data, size) != 0) __builtin_trap();
        return 0;
    }
    // The plain reads come first, so a bad link or index shows up here and not deep inside the
    // pose or shader code.
    ReadNodes(m);
    ReadMaterials(m);
    ReadBuffers(m);
    ReadGroups(m);
    Pose(m);
    RegisterVariants(m);
    // Comes last, since the passes above follow the relocated links. The comparison after it also
    // shows that none of them wrote into the model.
    if (!qvModelFileUnload(image.data(), image.size())) __builtin_trap();
    if (std::memcmp(image.data(), data, size) != 0) __builtin_trap();
    return 0;
}
