// Per-instance poses (draw words D and E): each instance's node matrices in
// one work block of the per-frame work memory (of the framework heap when
// that is short), the instances outside the view dropped when culling is on,
// the rest sorted by the view-space depth of their root node and drawn each
// with its own pose.
#include <cstdlib>
#include <cstring>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/view/qv_view_model.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/draw_pass/hy_object_draw_paths.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/object/hy_draw_record.h"
#include "graphics/objects/pose/hy_pose.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/system/hy_frame_scratch.h"

namespace {

struct Instance {
    const QvMatrix* nodes;  // node count matrices, root first
    float z;                // view-space z of the root node
    int32_t dropped;
};

// Farthest first (view-space z ascending), dropped instances first.
int FarthestFirst(const void* a, const void* b) {
    const Instance* x = *static_cast<const Instance* const*>(a);
    const Instance* y = *static_cast<const Instance* const*>(b);
    if (x->dropped != y->dropped) return x->dropped != 0 ? -1 : 1;
    return x->z < y->z ? -1 : (x->z > y->z ? 1 : 0);
}

// Nearest first (z descending), dropped instances last.
int NearestFirst(const void* a, const void* b) {
    const Instance* x = *static_cast<const Instance* const*>(a);
    const Instance* y = *static_cast<const Instance* const*>(b);
    if (x->dropped != y->dropped) return x->dropped != 0 ? 1 : -1;
    return x->z > y->z ? -1 : (x->z < y->z ? 1 : 0);
}

}  // namespace

void HyObjectDrawPerInstance(const HyDrawRecord* r, HyDrawPacket* packet, HyDrawContext* context) {
    const HyDrawBlock& b = r->block;
    const HyModelHolder* holder = b.model->GetHolder();
    const int32_t count = r->words.count;
    const int32_t nodeCount = holder->model->nodeCount > 0 ? holder->model->nodeCount : 1;
    if (count <= 0) return;

    // Node matrices, then the root matrices to draw, the records and the
    // pointers that are sorted.
    const uint64_t matrixBytes = uint64_t(count) * uint32_t(nodeCount) * sizeof(QvMatrix);
    const uint64_t rootBytes = uint64_t(count) * sizeof(QvMatrix);
    const uint64_t recordBytes = uint64_t(count) * sizeof(Instance);
    const uint64_t total = matrixBytes + rootBytes + recordBytes + uint64_t(count) * sizeof(Instance*);
    const HyFrameScratch scratch(total, true);  // the heap when the frame memory is short
    uint8_t* block = scratch.As<uint8_t>();
    if (block == nullptr) return;
    QvMatrix* matrices = reinterpret_cast<QvMatrix*>(block);
    QvMatrix* roots = reinterpret_cast<QvMatrix*>(block + matrixBytes);
    Instance* records = reinterpret_cast<Instance*>(block + matrixBytes + rootBytes);
    Instance** order = reinterpret_cast<Instance**>(block + matrixBytes + rootBytes + recordBytes);

    const QvMatrix* view = packet->ModelViewMatrix();
    const bool cull = HyObjectCullOn(context);
    for (int32_t i = 0; i < count; ++i) {
        QvMatrix parent = *view;
        if (r->words.matrices != nullptr) qvMtxMultiply(&parent, view, &r->words.matrices[i]);
        const HyMotion* motion =
            r->words.motions != nullptr && r->words.motions[i] != nullptr ? r->words.motions[i] : b.motion;
        const float frame = r->words.frames != nullptr ? r->words.frames[i] : b.frame;
        QvMatrix* nodes = matrices + int64_t(i) * nodeCount;
        if (holder->model->nodeCount > 0) {
            holder->CalcNodeMatrices(nodes, &parent, motion != nullptr ? motion->GetMotion() : nullptr,
                                     frame);
        } else {
            *nodes = parent;
        }
        Instance& inst = records[i];
        inst.nodes = nodes;
        inst.z = nodes[0].m[14];
        inst.dropped = cull && (qvModelTestVisible(holder->model, nullptr, 0.0f, &parent) & 1) != 0;
        order[i] = &inst;
    }
    const bool translucent = (HyRenderStateGet() & HY_PASS_TRANSLUCENT) != 0;
    std::qsort(order, size_t(count), sizeof *order, translucent ? FarthestFirst : NearestFirst);

    // Each instance posed through the object's node-matrix record as a
    // one-motion draw would pose it; without the record, copies at their
    // root matrices.
    HyNodeMatrices* work = b.nodeMatrices;
    if (work != nullptr && holder->model->nodeCount > 0) {
        for (int32_t k = 0; k < count; ++k) {
            if (order[k]->dropped != 0) continue;
            const int32_t i = int32_t(order[k] - records);
            QvMatrix parent = *view;
            if (r->words.matrices != nullptr) qvMtxMultiply(&parent, view, &r->words.matrices[i]);
            const HyMotion* motion =
                r->words.motions != nullptr && r->words.motions[i] != nullptr ? r->words.motions[i] : b.motion;
            const float frame = r->words.frames != nullptr ? r->words.frames[i] : b.frame;
            holder->PrepareMotion(nullptr, &parent, motion != nullptr ? motion->GetMotion() : nullptr, frame, work);
            HyObjectSetNodeFlags(holder, work, false);
            holder->Draw(work);
        }
        return;
    }
    int32_t drawn = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (order[i]->dropped == 0) roots[drawn++] = order[i]->nodes[0];
    }
    holder->DrawWithMatrices(roots, drawn);
}
