/*
 * Walks a model's node tree and draws its bounding volumes as wireframes, colouring node and mesh
 * volumes by their view tests. The three entry points pack rest pose, motion or pose input into a
 * Walk; Draw then goes depth first, with Local turning each parent matrix into the node's own.
 * From that matrix ModelSphere, NodeBounds and MeshSpheres place and draw what the mode asks for.
 * Node matrices live in Draw's own work list; the optional stack only receives the base.
 */
#include "graphics/lib/debug/qv_debug_model_bounds.h"

#include <vector>

#include "graphics/lib/debug/qv_debug_bounds.h"
#include "graphics/lib/debug/qv_debug_color.h"
#include "graphics/lib/math/qv_matrix_stack.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/view/qv_view.h"

namespace {

// At most one of poses and motion is set; with both null the rest pose is used. frame matters only
// with motion.
struct Walk {
    const QvObject* model;
    const QvNodeRecord* nodes;
    const QvMatrix* base;
    uint32_t mode;
    const QvPose* poses;      // pose form
    const QvMotion* motion;   // motion form (active)
    float frame;              // mapped
};

// On entry m holds the parent's matrix, on return the node's own; Draw relies on this when it
// hands m to the children.
void Local(const Walk& w, QvMatrix* m, int32_t i) {
    const QvNodeRecord* node = &w.nodes[i];
    if (w.motion != nullptr) {
        qvNodeCalcMatrixEx(m, nullptr, w.base, node, i, w.motion, 0, w.frame);
    } else if (w.poses != nullptr) {
        qvNodeApplyPoseTransform(m, node, &w.poses[i], w.base);
    } else {
        qvNodeApplyRestTransform(m, node, w.base);
    }
}

// M, or M x inverse bind (model space) unless the node's bind is its matrix.
QvMatrix ModelSpace(const QvMatrix& m, const QvNodeRecord& node) {
    if (node.flags & QV_NODE_BIND_IS_MATRIX) return m;
    QvMatrix out;
    qvMtxMultiply(&out, &m, &node.inverseBind);
    return out;
}

// m must be node 0's matrix: the sphere belongs to the whole model and follows the root.
void ModelSphere(const Walk& w, const QvMatrix& m) {
    const QvVector centre = {w.model->sphere[0], w.model->sphere[1], w.model->sphere[2]};
    const QvMatrix placed = ModelSpace(m, w.nodes[0]);
    qvDebugDrawSphere(&centre, w.model->sphere[3], &placed,
                      qvDebugGetColor(QV_DEBUG_MODEL_SPHERE, 0), 1);
}

// Sets bit 0 for an outside result, so that NodeBounds can skip outside and hidden nodes with one
// test.
uint32_t ColourValue(uint32_t result) { return result | ((result & kQvViewOutside) ? 1u : 0u); }

void NodeBounds(const Walk& w, const QvMatrix& m, int32_t i, bool hidden) {
    const QvNodeRecord& n = w.nodes[i];
    // A hidden node keeps the value 1 without a view test, so it is drawn only with
    // QV_BOUNDS_SHOW_ALL.
    uint32_t value = 1;
    const bool box = (n.flags & QV_NODE_HAS_BOX) && !(n.flags & QV_NODE_SPHERE_ONLY) &&
                     !(w.mode & QV_BOUNDS_SPHERES_ONLY);
    if (!hidden) {
        value = ColourValue(box ? qvViewTestBox(&n.boundCentre, n.boxHalfExtents.x,
                                                n.boxHalfExtents.y, n.boxHalfExtents.z, &m)
                                : qvCullSphereEx(&n.boundCentre, n.boundRadius, &m));
    }
    if (!(w.mode & QV_BOUNDS_SHOW_ALL) && (value & 1)) return;
    const float* colour = qvDebugGetColor(QV_DEBUG_NODE_TABLE, qvDebugTestColorIndex(value));
    if (box) {
        qvDebugDrawBox(&n.boundCentre, n.boxHalfExtents.x, n.boxHalfExtents.y, n.boxHalfExtents.z,
                       &m, colour, 1);
    } else {
        qvDebugDrawSphere(&n.boundCentre, n.boundRadius, &m, colour, 1);
    }
}

// Scans all meshes of the model for those attached to node i, so the cost of a walk grows with
// nodes times meshes.
void MeshSpheres(const Walk& w, const QvMatrix& m, int32_t i) {
    const QvMatrix placed = ModelSpace(m, w.nodes[i]);
    const QvMeshGroup* groups = qvObjectMeshGroups(w.model);
    for (int32_t g = 0; g < w.model->meshGroupCount; ++g) {
        const QvMesh* meshes = qvMeshGroupMeshes(&groups[g]);
        for (int32_t k = 0; k < groups[g].meshCount; ++k) {
            if (meshes[k].node != i) continue;
            float s[4];
            static_assert(sizeof s == sizeof meshes[k].words0);
            // The bytes are copied unchanged and read as centre x, y, z and radius.
            __builtin_memcpy(s, meshes[k].words0, sizeof s);
            const QvVector centre = {s[0], s[1], s[2]};
            const uint32_t r = qvCullSphereEx(&centre, s[3], &placed);
            if (!(w.mode & QV_BOUNDS_SHOW_ALL) && (r & kQvViewOutside)) continue;
            qvDebugDrawSphere(&centre, s[3], &placed,
                              qvDebugGetColor(QV_DEBUG_MESH_TABLE,
                                              qvDebugTestColorIndex(ColourValue(r))),
                              1);
        }
    }
}

void Draw(const Walk& w, QvMatrixStack* stack) {
    if (w.mode == 0 || w.model->nodeCount <= 0) return;
    if (stack != nullptr) qvMtxStackLoad(stack, w.base);
    // An exact match needs only the root, so the tree is not walked. With further mode bits the
    // same sphere is drawn when the loop reaches node 0.
    if (w.mode == QV_BOUNDS_MODEL_SPHERE) {
        QvMatrix m = *w.base;
        Local(w, &m, 0);
        ModelSphere(w, m);
        return;
    }
    struct Item {
        int32_t node;
        bool hiddenAbove;
        QvMatrix parent;
    };
    // Depth first without recursion: node chains may be long.
    std::vector<Item> todo = {{0, false, *w.base}};
    while (!todo.empty()) {
        // Copied, not referenced, because the pop destroys the element and later pushes may
        // reallocate the vector.
        Item it = todo.back();
        todo.pop_back();
        const QvNodeRecord& n = w.nodes[it.node];
        QvMatrix m = it.parent;
        Local(w, &m, it.node);
        const bool hidden = it.hiddenAbove || (n.flags & (QV_NODE_HIDDEN | QV_NODE_SUBTREE_HIDDEN));
        if (it.node == 0 && (w.mode & QV_BOUNDS_MODEL_SPHERE)) ModelSphere(w, m);
        if (w.mode & QV_BOUNDS_NODES) NodeBounds(w, m, it.node, hidden);
        if ((w.mode & QV_BOUNDS_MESHES) && n.paletteSlot >= 0) MeshSpheres(w, m, it.node);
        // QV_NODE_HIDDEN hides only the node itself, while QV_NODE_SUBTREE_HIDDEN also passes to
        // its descendants.
        const bool below = it.hiddenAbove || (n.flags & QV_NODE_SUBTREE_HIDDEN);
        // Children pushed in reverse so that they are drawn in sibling order.
        std::vector<int32_t> children;
        for (int32_t c = n.firstChild; c >= 0; c = w.nodes[c].nextSibling) children.push_back(c);
        // For children 1, 2, 3 the pushes are 3, 2, 1, so 1 and its whole subtree come off before
        // 2.
        for (auto c = children.rbegin(); c != children.rend(); ++c) todo.push_back({*c, below, m});
    }
}

}  // namespace

void qvDebugDrawModelBounds(const QvObject* model, const QvMatrix* base, QvMatrixStack* stack,
                            uint32_t mode) {
    Draw({model, qvObjectNodes(model), base, mode, nullptr, nullptr, 0.0f}, stack);
}

void qvDebugDrawModelBoundsMotion(const QvObject* model, const QvMotion* motion, float frame,
                                  const QvMatrix* base, QvMatrixStack* stack, uint32_t mode) {
    float mapped = frame;
    // A null motion, a clear flag bit 0 or a failed frame mapping falls back to the rest pose.
    const bool active = motion != nullptr && (motion->flags & 1) &&
                        qvMotionMapFrame(&mapped, motion->flags, motion->start, motion->end, frame);
    Draw({model, qvObjectNodes(model), base, mode, nullptr, active ? motion : nullptr, mapped},
         stack);
}

// poses is indexed by node number, so it needs an entry for each node the walk reaches. Null gives
// the rest pose.
void qvDebugDrawModelBoundsPose(const QvObject* model, const QvPose* poses, const QvMatrix* base,
                                QvMatrixStack* stack, uint32_t mode) {
    Draw({model, qvObjectNodes(model), base, mode, poses, nullptr, 0.0f}, stack);
}
