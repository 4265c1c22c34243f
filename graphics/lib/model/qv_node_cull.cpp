// Visibility marks of one node and of subtrees, and the two passes over
// models already placed.
#include "graphics/lib/model/qv_node_internal.h"
#include "graphics/lib/model/qv_node_traverse.h"
#include "graphics/lib/view/qv_view.h"

namespace {

// Marks the sibling list from c (all children of parent) and their
// subtrees; *budget bounds the nodes visited.
void MarkList(uint32_t* vis, const QvNodeRecord* nodes, int32_t count, int32_t c, int32_t parent,
              uint32_t bits, int32_t* budget) {
    // A link is followed only when the record it names points back to the same parent, so a wrong
    // index ends the list instead of marking foreign nodes. A sibling cycle passes that test;
    // there the shared budget ends the loop.
    while (c >= 0 && c < count && nodes[c].parent == parent && *budget > 0) {
        --*budget;
        vis[c] |= bits;
        MarkList(vis, nodes, count, nodes[c].firstChild, c, bits, budget);
        c = nodes[c].nextSibling;
    }
}

// Node matrix from a placement matrix m (object matrix or palette entry) and
// the node's inverse bind matrix, by the node's bind flags.
void NodeFromPlacement(QvMatrix* n, const QvMatrix* m, const QvNodeRecord& node, bool translation) {
    // Palette entries of such nodes are written without the inverse bind, so m already is the node
    // matrix.
    if (node.flags & QV_NODE_BIND_IS_MATRIX) {
        *n = *m;
        return;
    }
    // With a pure translation v the inverse is -v, so the 3x3 part stays and only the translation
    // moves: for an unrotated m at x = 5 and v = (2, 0, 0), n lies at x = 3.
    if (translation && (node.flags & QV_NODE_BIND_TRANSLATION)) {
        *n = *m;
        const float* v = &node.inverseBind.m[12];
        for (int r = 0; r < 3; ++r) {
            n->m[12 + r] = m->m[12 + r] - (m->m[r] * v[0] + m->m[4 + r] * v[1] + m->m[8 + r] * v[2]);
        }
        return;
    }
    QvMatrix bind;
    if (node.flags & QV_NODE_BIND_ORTHO) {
        qvMtxInverseOrtho(&bind, &node.inverseBind);
    } else {
        qvMtxInverse(&bind, &node.inverseBind);
    }
    // A palette entry is node * inverseBind, so multiplying by the inverse on the right gives back
    // the node matrix.
    qvMtxMultiply(n, m, &bind);
}

}  // namespace

// Marks firstChild, its later siblings and all their descendants, but not the parent. A childless
// node's -1 returns at once.
void qvNodeMarkSubtree(uint32_t* visibility, const QvNodeRecord* nodes, int32_t count,
                       int32_t firstChild, uint32_t bits) {
    if (visibility == nullptr || nodes == nullptr || firstChild < 0 || firstChild >= count) return;
    int32_t budget = count;
    MarkList(visibility, nodes, count, firstChild, nodes[firstChild].parent, bits, &budget);
}

void qvNodeCullMark(uint32_t* visibility, const QvNodeRecord* nodes, int32_t count, int32_t index,
                    const QvMatrix* m, float factor, uint32_t mode) {
    if (visibility == nullptr || nodes == nullptr || index < 0 || index >= count) return;
    uint32_t& w = visibility[index];
    // A node already marked, for instance by an ancestor's subtree mark, needs no test. Bits are
    // only ORed in, so old marks persist until the caller clears the array.
    if (w & (QV_VIS_HIDDEN | QV_VIS_CULLED)) return;
    const QvNodeRecord& node = nodes[index];
    // This flag leaves the children to their own verdict, while the subtree flag below marks them
    // all and ends the work here.
    if (node.flags & QV_NODE_HIDDEN) w |= QV_VIS_HIDDEN;
    if (node.flags & QV_NODE_SUBTREE_HIDDEN) {
        w |= QV_VIS_HIDDEN;
        qvNodeMarkSubtree(visibility, nodes, count, node.firstChild, QV_VIS_HIDDEN);
        return;
    }
    if (mode == 0) return;
    if (node.paletteSlot == -1 && !(mode & QV_CULL_ALL_NODES)) return;
    uint32_t result;
    if ((node.flags & QV_NODE_HAS_BOX) && !(node.flags & QV_NODE_SPHERE_ONLY) &&
        !(mode & QV_CULL_SPHERES)) {
        const QvVector& h = node.boxHalfExtents;
        result = qvViewTestBox(&node.boundCentre, h.x, h.y, h.z, m);
    } else if (mode & QV_CULL_NODE_SCALE) {
        result = qvCullSphereEx(&node.boundCentre, node.boundRadius, m);
    } else {
        // The factor comes from the caller, which measures it at node 0 or passes 1, so a scale on
        // this node alone is not in it.
        result = qvViewTestSphereFactor(&node.boundCentre, m, node.boundRadius, factor);
    }
    w |= result;
    if (!(result & QV_VIS_OUTSIDE)) return;
    const uint32_t culled = (mode & QV_CULL_MARK_CULLED) ? QV_VIS_CULLED : QV_VIS_HIDDEN;
    w |= culled;
    // In this mode one outside result settles all descendants, so a node's bounds must enclose its
    // subtree.
    if (mode & QV_CULL_ALL_NODES) {
        qvNodeMarkSubtree(visibility, nodes, count, node.firstChild, result | culled);
    }
}

void qvNodeCullRigid(uint32_t* visibility, const QvObject* model, const QvMatrix* object,
                     uint32_t mode) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    if (span.count == 0 || visibility == nullptr) return;
    object = qvNodeBaseOrIdentity(object);
    float factor = 1.0f;
    for (int32_t i = 0; i < span.count; ++i) {
        QvMatrix n;
        NodeFromPlacement(&n, object, span.nodes[i], true);
        // Measured before the first test because all later nodes reuse it; mode 0 tests nothing
        // and needs no factor.
        if (i == 0 && mode != 0) factor = qvMtxMaxScale(&n);
        qvNodeCullMark(visibility, span.nodes, span.count, i, &n, factor, mode);
    }
}

void qvNodeCullPalette(uint32_t* visibility, const QvMatrix* palette, const QvObject* model,
                       uint32_t mode) {
    const QvNodeSpan span = qvNodeSpanOf(model);
    if (span.count == 0 || visibility == nullptr || palette == nullptr) return;
    const QvNodeRecord* nodes = span.nodes;
    const int32_t slots = model->matrixSlotCount;
    // Depth-first from node 0 without recursion: the next node is the first
    // child, else the next sibling of the nearest node that has one.
    int32_t i = 0, budget = span.count;
    while (i >= 0 && budget-- > 0) {
        const QvNodeRecord& node = nodes[i];
        const int32_t s = node.paletteSlot;
        // Without a usable slot there is no matrix to recover, so the node is passed over, yet its
        // children are still walked.
        if (s >= 0 && s < slots) {
            QvMatrix n;
            NodeFromPlacement(&n, &palette[s], node, false);
            qvNodeCullMark(visibility, nodes, span.count, i, &n, 1.0f, mode);
        }
        int32_t next = node.firstChild;
        if (next >= 0 && next < span.count && nodes[next].parent == i) {
            i = next;
            continue;
        }
        next = -1;
        // Climbs until a node has a valid sibling: with 1 and 3 under node 0 and 2 under 1, node 2
        // has none, so up becomes 1 and next is 3. Node 0's siblings are left out, and steps ends
        // a parent cycle.
        for (int32_t up = i, steps = 0; up >= 0 && steps < span.count; ++steps) {
            const int32_t sib = nodes[up].nextSibling;
            const int32_t parent = nodes[up].parent;
            if (sib >= 0 && sib < span.count && nodes[sib].parent == parent && up != 0) {
                next = sib;
                break;
            }
            up = (parent >= 0 && parent < span.count) ? parent : -1;
        }
        i = next;
    }
}
