/*
 * Tallies the contents of a model and the share of it that one draw would submit. qvModelGetStats
 * walks groups and meshes once for the totals and once more, filtered by pass mask and visibility,
 * for the drawn figures; both walks use qvPrimListCount for primitives and vertices. The counters
 * accumulate over calls, so a caller wanting fresh figures runs qvDrawStatsClear first.
 */
#include "graphics/lib/mesh/qv_draw_stats.h"

#include <cstring>

#include "graphics/lib/draw/qv_material_records.h"

namespace {

uint32_t SumLengths(const uint16_t* lengths, int32_t n) {
    uint32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += lengths[i];
    return sum;
}

// A missing record or a negative count yields 0; converting -1 straight to unsigned would add
// 4294967295 to the total.
uint32_t MaterialLayers(const QvListEntry* entry) {
    const auto* head = qvEntryRecord<const uint8_t>(entry);
    if (head == nullptr) return 0;
    int32_t count;
    // Copied bytewise because the count is found at a byte offset, so no int32_t pointer into the
    // record has to be formed.
    std::memcpy(&count, head + kQvMaterialTexCountAt, sizeof count);
    return count > 0 ? uint32_t(count) : 0;
}

}  // namespace

void qvDrawStatsClear(QvDrawStats* stats) { *stats = QvDrawStats{}; }

void qvPrimListCount(const QvListEntry* primEntry, uint32_t* primitives, uint32_t* vertices) {
    const uint32_t f = primEntry->flags;
    // Tested as a single bit, so other flags may accompany it; the tuple kinds below must match
    // the whole flag word.
    if (f & QV_PRIM_ENTRY_ARRAYS) {
        const auto* list = qvEntryRecord<QvPrimList>(primEntry);
        const int32_t* counts = qvPrimListCounts(list);
        *primitives += uint32_t(list->primCount);
        for (int32_t i = 0; i < list->primCount; ++i) *vertices += uint32_t(counts[i]);
        return;
    }
    // Tuple lists by their exact kind, as the model check and the drawing
    // take them: an entry of any other flags is not drawn and not checked.
    switch (f) {
        case QV_TUPLE_STRIPS_CW:
        case QV_TUPLE_STRIPS_CCW: {
            const auto* s = qvEntryRecord<QvTupleStrips>(primEntry);
            *primitives += uint32_t(s->stripCount);
            *vertices += SumLengths(PlAddrWordGet<uint16_t>(&s->lengths), s->stripCount);
            break;
        }
        // The two kinds share a record layout and differ only in corners per face: 5 quads add 5
        // primitives and 20 vertices.
        case QV_TUPLE_TRIANGLES:
        case QV_TUPLE_QUADS: {
            const auto* faces = qvEntryRecord<QvTupleFaces>(primEntry);
            *primitives += uint32_t(faces->faceCount);
            *vertices += uint32_t(faces->faceCount) * (f == QV_TUPLE_TRIANGLES ? 3u : 4u);
            break;
        }
        // Two triangles and three quads add 5 primitives and 6 + 12 = 18 vertices.
        case QV_TUPLE_TRIANGLES_QUADS: {
            const auto* m = qvEntryRecord<QvTupleMixed>(primEntry);
            *primitives += uint32_t(m->triangleCount + m->quadCount);
            *vertices += 3u * uint32_t(m->triangleCount) + 4u * uint32_t(m->quadCount);
            break;
        }
        default:
            break;
    }
}

void qvModelGetStats(QvDrawStats* totals, QvDrawStats* drawn, const QvObject* model,
                     const uint32_t* visibility, uint32_t passMask) {
    const QvMeshGroup* groups = qvObjectMeshGroups(model);
    const QvListEntry* prims = qvObjectPrimLists(model);
    const QvListEntry* vbs = qvObjectVertexBuffers(model);
    const QvListEntry* materials = qvObjectMaterials(model);
    if (totals != nullptr) {
        totals->models += 1;
        totals->meshGroups += uint32_t(model->meshGroupCount);
        totals->nodes += uint32_t(model->nodeCount);
        totals->matrices += uint32_t(model->matrixSlotCount);
        totals->materials += uint32_t(model->materialCount);
        totals->textureLayers += uint32_t(model->textureLayerCount);
        for (int32_t g = 0; g < model->meshGroupCount; ++g) {
            totals->meshes += uint32_t(groups[g].meshCount);
            const QvMesh* meshes = qvMeshGroupMeshes(&groups[g]);
            for (int32_t i = 0; i < groups[g].meshCount; ++i) {
                // Counted per mesh, so a primitive list used by two meshes is added twice.
                qvPrimListCount(&prims[meshes[i].primList], &totals->primitives, &totals->vertices);
            }
        }
    }
    if (drawn == nullptr) return;
    // Bit 0 set means hidden. Nodes are counted by visibility alone, whether or not a selected
    // group has a mesh on them.
    for (int32_t n = 0; n < model->nodeCount; ++n) drawn->nodes += visibility == nullptr || (visibility[n] & 1) == 0;
    // Kept across groups, so only changes of material are counted: visible meshes with materials
    // 3, 3, 5, 3 add 3. A hidden mesh is skipped before the comparison and does not break a run.
    int32_t lastMaterial = -1;
    bool counted = false;
    for (int32_t g = 0; g < model->meshGroupCount; ++g) {
        const QvMeshGroup& group = groups[g];
        // The mask must share a pass bit with the group and also its rigid or skinned bit; pass
        // bits alone select nothing.
        if ((passMask & QV_GROUP_PASS_MASK & group.flags) == 0 ||
            (group.flags & passMask & (QV_GROUP_RIGID | QV_GROUP_SKINNED)) == 0) {
            continue;
        }
        // Counted before visibility is looked at, so a selected group whose meshes are all hidden
        // still adds one here but leaves the model uncounted.
        drawn->meshGroups += 1;
        const QvMesh* meshes = qvMeshGroupMeshes(&group);
        for (int32_t i = 0; i < group.meshCount; ++i) {
            const QvMesh& mesh = meshes[i];
            if (visibility != nullptr && (visibility[mesh.node] & 1)) continue;
            counted = true;
            drawn->meshes += 1;
            if (mesh.material != lastMaterial) {
                lastMaterial = mesh.material;
                drawn->materials += 1;
                drawn->textureLayers += MaterialLayers(&materials[mesh.material]);
            }
            const QvListEntry& vb = vbs[mesh.vertexBuffer];
            // A rigid mesh takes one matrix, another mesh with vertex arrays takes its buffer's
            // whole palette, and a remaining tuple-form mesh adds none. The rigid flag wins if
            // both are set.
            if (group.flags & QV_GROUP_RIGID) {
                drawn->matrices += 1;
            } else if (vb.flags & QV_VB_ENTRY_ARRAYS) {
                drawn->matrices += uint32_t(qvEntryRecord<QvVertexBuffer>(&vb)->paletteLength);
            }
            qvPrimListCount(&prims[mesh.primList], &drawn->primitives, &drawn->vertices);
        }
    }
    // The bool adds 1 at most, however many meshes were visible.
    drawn->models += counted;
}
