// Fog (401), detach (602) and camera placement (612).
#include <cmath>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/builtin/lck_builtin_modules.h"
#include "effects/modules/common/lck_camera_facing.h"
#include "framework/core/object.h"
#include "graphics/lib/view/qv_fog.h"

LckModMFGS401::LckModMFGS401(LckEffectContext* effect, LckEmitterContext* emitter,
                             LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MFGS")), m_block(CheckedBlock<LckFogBlock>()) {
    m_state |= LCK_MODULE_DRAWS;
}

void LckModMFGS401::OnDraw(LckMatrix*, float) {
    if (m_block == nullptr) return;
    qvFogEnable(m_block->on != 0 ? 1 : 0);
    // Colour and range are sent even when the block switches the fog off.
    qvFogSetColor(m_block->colour[0], m_block->colour[1], m_block->colour[2]);
    qvFogSetLinear(std::fabs(m_block->start), std::fabs(m_block->end));
}

LckModMDEC602::LckModMDEC602(LckEffectContext* effect, LckEmitterContext* emitter,
                             LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MDEC")),
      m_block(CheckedBlock<LckDetachBlock>()) {}

void LckModMDEC602::OnApply(LckMatrix*, float) {
    // The negated comparison also holds the module back when the time is not a number. m_done
    // keeps the detach to a single run, since later calls return here.
    if (m_block == nullptr || m_done || !(GetTime(m_block->timeKind) >= m_block->time)) return;
    KeepSpawnMatrix();
    m_done = true;
    m_flags |= LCK_OBJECT_ENDED;
}

LckModMTNO612::LckModMTNO612(LckEffectContext* effect, LckEmitterContext* emitter,
                             LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MTNO")),
      m_block(CheckedBlock<LckCameraPlaceBlock>()) {
    // Mode 2 does not write m_rotation and relies on this identity, so the multiply that ends
    // OnUpdate adds no turn.
    LckMtxIdentity(&m_rotation);
}

void LckModMTNO612::OnBegin(LckMatrix*, float) {
    if (m_block != nullptr) SetApplying(true);
}

namespace {

// The unit direction from the eye toward p.
LckVec3 CameraPlaceDirection(const LckVec3& eye, const LckVec3& p) {
    LckVec3 d;
    LckVecSub(&d, &p, &eye);
    LckVecNormalize(&d, &d);
    // A w of 0 marks a direction, which a matrix turns without translating.
    d.w = 0.0f;
    return d;
}

// eye + d x distance.
LckVec3 CameraPlaceAlong(const LckVec3& eye, const LckVec3& d, float distance) {
    // With the eye at (0, 0, 10), d (0, 0, -1) and distance 4, the result is (0, 0, 6). The w is
    // then set to 1, whatever the sum left there, because the result is a point.
    LckVec3 p;
    LckVecScale(&p, distance, &d);
    LckVecAdd(&p, &eye, &p);
    p.w = 1.0f;
    return p;
}

}  // namespace

void LckModMTNO612::OnUpdate(LckMatrix* matrix, float) {
    LckCamera* camera = LckCurrentCamera();
    if (m_block == nullptr || matrix == nullptr || camera == nullptr) return;
    LckVec3 eye, target;
    camera->GetEye(&eye);
    camera->GetTarget(&target);
    const int32_t mode = m_block->mode;
    if (mode == 0 || mode == 1) {
        // The chosen point gives only the direction; the distance still counts from the eye. With
        // the eye at the origin, a point at (0, 0, 50) and distance 10, the leaf lands at (0, 0,
        // 10).
        const LckVec3 toward =
            mode == 0 ? target
                      : LckVec3{m_block->point[0], m_block->point[1], m_block->point[2], 1.0f};
        const LckVec3 d = CameraPlaceDirection(eye, toward);
        m_position = CameraPlaceAlong(eye, d, m_block->distance);
        LckModZTurn(&m_rotation, d);
    } else if (mode == 2) {
        // The offset is added along the world axes, so turning the camera does not swing the leaf
        // around the eye.
        m_position = {eye.x + m_block->point[0], eye.y + m_block->point[1],
                      eye.z + m_block->point[2], 1.0f};
        // With the eye at y 12, an offset of 5 and limits 0 to 10, y goes from 17 to 10. The low
        // limit is applied last and wins if the two are crossed.
        if (m_position.y > m_block->heightHigh) m_position.y = m_block->heightHigh;
        if (m_position.y < m_block->heightLow) m_position.y = m_block->heightLow;
    } else if (mode == 3) {
        m_position = CameraPlaceAlong(eye, CameraPlaceDirection(eye, target), m_block->distance);
        // Mode 3 works directly on the matrix and returns, so the shared translate and multiply
        // below do not apply a position or turn on top.
        LckModAlignWithCamera(matrix, camera, m_position, eye);
        LckMtxSetTranslation(matrix, &m_position);
        return;
    } else {
        // An unknown mode leaves the leaf matrix as it came in.
        return;
    }
    LckMtxTranslate(matrix, &m_position, nullptr);
    LckMtxMul(matrix, &m_rotation, nullptr);
}

LCK_MODULE_ENTRY_DEFINE(LckModMFGS401)
LCK_MODULE_ENTRY_DEFINE(LckModMDEC602)
LCK_MODULE_ENTRY_DEFINE(LckModMTNO612)
