// Node boxes and whole models against the current view.
#include "graphics/lib/view/qv_view_model.h"

#include "graphics/lib/model/qv_node_matrix.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/view/qv_view.h"

// Places a bounding volume in eye space and hands it to the tests of the current view, which must
// already hold its planes and near and far distances. A node's box goes straight through with the
// caller's matrix. For a whole model, a matrix is built from the base and node 0, and the sphere
// result is then folded into a smaller answer code.
uint32_t qvNodeTestBox(const QvNodeRecord* node, const QvMatrix* m) {
    const QvVector& h = node->boxHalfExtents;
    return qvViewTestBox(&node->boundCentre, h.x, h.y, h.z, m);
}

int32_t qvModelTestVisible(const QvObject* model, const QvMotion* motion, float frame,
                           const QvMatrix* base) {
    if (base == nullptr) base = &kQvMtxIdentity;
    const QvNodeRecord* node = model->nodeCount > 0 ? qvObjectNodes(model) : nullptr;
    QvMatrix m = *base;
    bool placed = node == nullptr;
    if (motion != nullptr) {
        // Checked before the node test, so even a model without nodes answers -1 here.
        if ((motion->flags & QV_MOTION_NODE) == 0) return -1;
        float mapped;
        if (!placed &&
            qvMotionMapFrame(&mapped, motion->flags, motion->start, motion->end, frame)) {
            qvNodeCalcMatrixEx(&m, nullptr, base, node, 0, motion, 0, mapped);
            placed = true;
        }
    }
    // The order matters: the sphere centre passes through the inverse bind matrix first, then the
    // rotation, the translation and the base.
    if (!placed) {
        const uint32_t flags = node->flags;
        if ((flags & QV_NODE_NO_TRANSLATION) == 0) {
            const QvVector& t = node->restTranslation;
            qvMtxTranslateLocal(&m, t.x, t.y, t.z);
        }
        if ((flags & QV_NODE_NO_ROTATION) == 0) {
            qvMtxRotateEulerOrder(&m, &node->restAngles, flags & QV_NODE_ORDER_MASK);
        }
        if ((flags & QV_NODE_BIND_IS_MATRIX) == 0) qvMtxMultiply(&m, &m, &node->inverseBind);
    }
    const QvVector centre = {model->sphere[0], model->sphere[1], model->sphere[2]};
    const uint32_t r = qvCullSphereEx(&centre, model->sphere[3], &m);
    // Bit 4 (outside) is folded down to bit 0 and the near and far bits are masked off: 0x10 gives
    // 1, 0x2 stays 2, and 0xC gives 0.
    return int32_t((r | ((r >> 4) & 1)) & 3);
}
