// Local transforms of one node from its rest record or from a pose record.
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/lib/model/qv_node_matrix.h"

// Applies a node's local transform to m, which the passes preload with the parent's matrix, from a
// rest record or a pose. Translation comes first, while m still has the parent's axes; the axis
// flags then replace or normalize those axes before rotation and scale.
void qvNodeApplyAxisFlags(QvMatrix* m, uint32_t flags, const QvMatrix* base) {
    if (flags & QV_NODE_BASE_ROTATION) {
        qvMtxCopyRotationC(m, base);
        return;
    }
    if (flags & QV_NODE_NORMALIZE_X) qvMtxNormalizeAxis(m, 0);
    if (flags & QV_NODE_NORMALIZE_Y) qvMtxNormalizeAxis(m, 1);
    if (flags & QV_NODE_NORMALIZE_Z) qvMtxNormalizeAxis(m, 2);
}

void qvNodeApplyRestTransform(QvMatrix* m, const QvNodeRecord* node, const QvMatrix* base) {
    const uint32_t flags = node->flags;
    if (!(flags & QV_NODE_NO_TRANSLATION)) {
        const QvVector& t = node->restTranslation;
        // The position is replaced, not added to: base alone places it, and the parent's
        // translation in m is dropped.
        if (flags & QV_NODE_BASE_TRANSLATION) {
            QvVector p;
            qvPointTransform(&p, base, &t);
            m->m[12] = p.x, m->m[13] = p.y, m->m[14] = p.z;
        } else {
            qvMtxTranslateLocal(m, t.x, t.y, t.z);
        }
    }
    qvNodeApplyAxisFlags(m, flags, base);
    if (!(flags & QV_NODE_NO_ROTATION)) qvMtxRotateEulerOrder(m, &node->restAngles, flags);
    if (!(flags & QV_NODE_NO_SCALE)) {
        const QvVector& s = node->restScale;
        qvMtxScaleAxes(m, s.x, s.y, s.z);
    }
}

// The flags that suppress translation, rotation or scale are not read here, so a pose must hold
// neutral values for such parts.
void qvNodeApplyPoseTransform(QvMatrix* m, const QvNodeRecord* node, const QvPose* pose,
                              const QvMatrix* base) {
    const QvVector& t = pose->translation;
    qvMtxTranslateLocal(m, t.x, t.y, t.z);
    qvNodeApplyAxisFlags(m, node->flags, base);
    qvMtxRotateQuat(m, m, &pose->rotation);
    qvMtxScaleAxes(m, pose->scale.x, pose->scale.y, pose->scale.z);
}
