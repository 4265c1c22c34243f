/*
 * Ties effect modules to the current camera. LckCameraPointModule takes a point from the module's
 * matrix and writes it as the camera's eye or target, as its subclasses choose, and LckModMCRL452
 * writes the roll. LckModMTCM150 works the other way: it reads the eye and rewrites the leaf's
 * matrix to face it. Each update does nothing without a current camera or when the module is
 * stopped; the stopped test also keeps a null m_block from being read, since a failed block check
 * stops the module.
 */
#include <cmath>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/camera/lck_camera_modules.h"
#include "effects/modules/common/lck_camera_facing.h"
#include "framework/core/object.h"

LckCameraPointModule::LckCameraPointModule(LckEffectContext* effect, LckEmitterContext* emitter,
                                           LckRenderSlot* slot, uint32_t tag, bool target)
    : LckModFrame(effect, emitter, slot, tag), m_block(CheckedBlock<LckCameraModeBlock>()), m_target(target) {}

void LckCameraPointModule::OnUpdate(LckMatrix* matrix, float) {
    LckCamera* camera = LckCurrentCamera();
    if (IsStopped() || matrix == nullptr || camera == nullptr) return;
    LckVec3 p;
    // In relative mode the matrix is applied to whatever eye or target the camera holds at that
    // moment, so repeated updates can accumulate. Otherwise the matrix's translation replaces the
    // point outright.
    if (m_block->relative != 0) {
        LckVec3 from;
        if (m_target) {
            camera->GetTarget(&from);
        } else {
            camera->GetEye(&from);
        }
        LckVecTransform(&p, matrix, &from);
    } else {
        LckMtxGetTranslation(&p, matrix);
    }
    if (m_target) {
        camera->SetTarget(&p);
    } else {
        camera->SetEye(&p);
    }
}

LckModMCMP450::LckModMCMP450(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckCameraPointModule(effect, emitter, slot, PlMakeTag("MCMP"), false) {}

LckModMCMT451::LckModMCMT451(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckCameraPointModule(effect, emitter, slot, PlMakeTag("MCMT"), true) {}

LckModMCRL452::LckModMCRL452(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MCRL")), m_block(CheckedBlock<LckCameraModeBlock>()) {}

// Values for index 0 add up rather than replace one another: 10 and then 5 leave m_roll 15 degrees
// higher.
void LckModMCRL452::OnParam(int32_t index, float value) {
    if (index == 0) m_roll += value;
}

void LckModMCRL452::OnUpdate(LckMatrix*, float) {
    LckCamera* camera = LckCurrentCamera();
    if (IsStopped() || camera == nullptr) return;
    const int32_t base = m_block->relative != 0 ? camera->GetRoll() : 0;
    // The sum is made in unsigned arithmetic so that it wraps instead of overflowing a signed int.
    // Without relative mode base is 0 and the roll is set outright.
    camera->SetRoll(int32_t(uint32_t(base) + uint32_t(LckTruncToInt(double(m_roll) * LCK_DEG_TO_ANGLE))));
}

LckModMTCM150::LckModMTCM150(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MTCM")), m_block(CheckedBlock<LckFaceCameraBlock>()) {
    if (slot != nullptr) slot->flags |= LCK_LEAF_REPEAT_UPDATE;
}

void LckModMTCM150::OnUpdate(LckMatrix* matrix, float) { ApplyTo(matrix); }

namespace {

// The eye in the leaf's own axes (the direction to it from the leaf).
bool EyeInLeafAxes(LckVec3* out, const LckMatrix* matrix, const LckVec3& eye) {
    LckMatrix inverse;
    // A matrix with no inverse gives no direction, so ApplyTo leaves the orientation as it is but
    // still applies approach.
    if (LckMtxInverse(&inverse, matrix) == 0) return false;
    LckVecTransform(out, &inverse, &eye);
    return true;
}

// d is in the leaf's own axes and only its two components across the chosen axis count: for axis
// 1, d = (1, 5, 1) gives atan2(1, 1), 45 degrees, whatever y is. An axis other than 0 or 1 turns
// about Z.
void TurnAboutAxis(LckMatrix* matrix, int32_t axis, const LckVec3& d) {
    if (axis == 0) {
        LckMtxRotateX(matrix, LckTruncToInt(-std::atan2(d.y, d.z) * LCK_RAD_TO_ANGLE), matrix);
    } else if (axis == 1) {
        LckMtxRotateY(matrix, LckTruncToInt(std::atan2(d.x, d.z) * LCK_RAD_TO_ANGLE), matrix);
    } else {
        LckMtxRotateZ(matrix, LckTruncToInt(std::atan2(d.y, d.x) * LCK_RAD_TO_ANGLE), matrix);
    }
}

}  // namespace

void LckModMTCM150::ApplyTo(LckMatrix* matrix) {
    LckCamera* camera = LckCurrentCamera();
    if (IsStopped() || matrix == nullptr || camera == nullptr) return;
    LckVec3 eye, position, local;
    camera->GetEye(&eye);
    eye.w = 1.0f;
    // Read before any turn, since the approach step at the end writes the translation back from
    // this copy.
    LckMtxGetTranslation(&position, matrix);
    if (m_block->mode == 1) {
        LckModAlignWithCamera(matrix, camera, position, eye);
    } else if (EyeInLeafAxes(&local, matrix, eye)) {
        if (m_block->mode == 0) {
            LckVecNormalize(&local, &local);
            LckModTurnZOnto(matrix, local);
        } else {
            TurnAboutAxis(matrix, m_block->axis, local);
        }
    }
    // A positive approach moves the leaf that far along the line to the eye: from (0, 0, 0) with
    // the eye at (0, 0, 10), approach 2 gives (0, 0, 2). A negative one moves it away.
    if (m_block->approach != 0.0f) {
        LckVec3 toward;
        LckVecSub(&toward, &eye, &position);
        LckVecNormalize(&toward, &toward);
        LckVecScale(&toward, m_block->approach, &toward);
        LckVecAdd(&position, &position, &toward);
        LckMtxSetTranslation(matrix, &position);
    }
}

LCK_MODULE_ENTRY_DEFINE(LckModMCMP450)
LCK_MODULE_ENTRY_DEFINE(LckModMCMT451)
LCK_MODULE_ENTRY_DEFINE(LckModMCRL452)
LCK_MODULE_ENTRY_DEFINE(LckModMTCM150)
