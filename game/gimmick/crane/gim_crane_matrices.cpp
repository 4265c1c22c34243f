// The crane's part matrices from the simulated points, its colliders and
// the riders' frames.
#include <cmath>

#include "game/collision/body/body_collider.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/gimmick/crane/gim_crane.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_rotation_convert.h"

namespace {

constexpr float kCraneGirderRise = 17.26f;
// Measured along the beam's own y axis, not the world's.
constexpr float kCraneBeamDrop = -4.0717297f;

QvVector4 CraneSub(const QvVector4& a, const QvVector4& b) {
    // Differences are directions and carry w = 0; the midpoints below are points and carry w = 1.
    return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}
QvVector4 CraneMid(const QvVector4& a, const QvVector4& b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 1.0f};
}
QvVector4 CraneCross(const QvVector4& a, const QvVector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
QvVector4 CraneUnit(const QvVector4& v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector of zero length comes back unchanged, which avoids a division by zero.
    return l > 0.0f ? QvVector4{v.x / l, v.y / l, v.z / l, 0.0f} : v;
}

// The three axes as rows, made orthonormal through a normalised quaternion,
// placed at the point; the quaternion written to `turn` when asked.
void CraneFrame(QvMatrix* out, const QvVector4& x, const QvVector4& y, const QvVector4& z,
                const QvVector4& at, QvQuaternion* turn = nullptr) {
    const QvVector4 ax = CraneUnit(x), ay = CraneUnit(y), az = CraneUnit(z);
    QvMatrix m = kQvMtxIdentity;
    m.m[0] = ax.x, m.m[1] = ax.y, m.m[2] = ax.z;
    m.m[4] = ay.x, m.m[5] = ay.y, m.m[6] = ay.z;
    m.m[8] = az.x, m.m[9] = az.y, m.m[10] = az.z;
    QvQuaternion q, n;
    qvQuatFromMatrix(&q, &m);
    // If the quaternion cannot be normalised, the part falls back to no rotation but still gets
    // its position.
    if (qvQuatNormalize(&n, &q) == 0) n = {0.0f, 0.0f, 0.0f, 1.0f};
    qvQuatToMatrix(out, &n);
    // The position goes in after the rotation has been written to the matrix, so the conversion
    // cannot overwrite it.
    out->m[12] = at.x, out->m[13] = at.y, out->m[14] = at.z, out->m[15] = 1.0f;
    if (turn != nullptr) *turn = n;
}

}  // namespace

// Turns the simulated points into the part matrices, then places both colliders and the two rider
// frames from the same beam pose. It reads m_node and m_anchor and changes neither.
void CGimCrane::UpdateMatrices() {
    // The girder keeps x at 0 while the trolley below follows the anchor's x. With the anchor at
    // kAnchorY, 57.24, both sit at a height of 74.5.
    qvMtxTranslateXYZ(&m_partMatrix[0], &kQvMtxIdentity, 0.0f, m_anchor.y + kCraneGirderRise,
                      m_anchor.z);
    qvMtxTranslateXYZ(&m_partMatrix[1], &kQvMtxIdentity, m_anchor.x, m_anchor.y + kCraneGirderRise,
                      m_anchor.z);
    const QvVector4 ex{1.0f, 0.0f, 0.0f, 0.0f};
    // Segment k runs from node k to node k + 1 and fills part 2 + k, so nodes 0 to 8 give parts 2
    // to 9.
    for (int32_t k = 0; k <= 7; ++k) {
        const QvVector4 y = CraneUnit(CraneSub(m_node[k].pos, m_node[k + 1].pos));
        // The world x axis serves as the reference for the twist about the rope. A segment hanging
        // straight down has y = (0, 1, 0), which gives z = (0, 0, -1) and x = (-1, 0, 0).
        const QvVector4 z = CraneUnit(CraneCross(y, ex));
        CraneFrame(&m_partMatrix[2 + k], CraneCross(y, z), y, z, m_node[k].pos);
    }
    // The beam.
    const QvVector4 c = CraneMid(m_node[10].pos, m_node[13].pos);
    QvMatrix beamFrame;
    CraneFrame(&beamFrame, CraneSub(m_node[10].pos, m_node[11].pos), CraneSub(m_node[8].pos, c),
               CraneSub(m_node[10].pos, m_node[12].pos), c);
    QvMatrix& beam = m_partMatrix[kBeamPart];
    beam = beamFrame;
    // Elements 4 to 6 are the frame's y axis, so a tilted beam is shifted along its tilt. A level
    // one simply ends up about 4.07 lower than the centre of its corners.
    for (int i = 0; i < 3; ++i) beam.m[12 + i] += kCraneBeamDrop * beamFrame.m[4 + i];
    QvQuaternion turn;
    // The shift above changed only the position, so this rotation is still that of the beam's
    // frame. Both colliders and the first rider frame share it.
    qvQuatFromMatrix(&turn, &beam);
    qvQuatNormalize(&turn, &turn);
    const QvVector4 beamAt{beam.m[12], beam.m[13], beam.m[14], 1.0f};
    if (m_gunHit != nullptr) {
        m_gunHit->SetPosition(&beamAt);
        m_gunHit->SetRotation(&turn);
    }
    if (m_body != nullptr) {
        m_body->SetPosition(&beamAt);
        m_body->SetRotation(&turn);
    }
    // The slings, from the hook to either end of the beam.
    const QvVector4& hook = m_node[8].pos;
    // Side 0 uses corners 10 and 12, side 1 corners 11 and 13. Each sling has its origin at the
    // hook, its y axis pointing up from the middle of its edge and its z axis running along that
    // edge.
    for (int side = 0; side < 2; ++side) {
        const QvVector4& front = m_node[side == 0 ? 10 : 11].pos;
        const QvVector4& back = m_node[side == 0 ? 12 : 13].pos;
        const QvVector4 y = CraneUnit(CraneSub(hook, CraneMid(front, back)));
        const QvVector4 z = CraneUnit(CraneSub(front, back));
        CraneFrame(&m_partMatrix[10 + side], CraneCross(y, z), y, z, hook);
    }
    // The first rider frame turns and moves with the beam.
    qvQuatToMatrix(&m_riderMatrix[0], &turn);
    m_riderMatrix[0].m[12] = beamAt.x, m_riderMatrix[0].m[13] = beamAt.y,
    m_riderMatrix[0].m[14] = beamAt.z;
    m_riderMatrix[0].m[15] = 1.0f;
    // The second rider frame takes only the position of node 14 and has no rotation.
    qvMtxTranslateXYZ(&m_riderMatrix[1], &kQvMtxIdentity, m_node[14].pos.x, m_node[14].pos.y,
                      m_node[14].pos.z);
}
