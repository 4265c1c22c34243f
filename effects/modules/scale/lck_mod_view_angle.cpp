// Camera view angle (550): the current camera's view angle from the sum of
// this frame's parameter-0 values, in degrees.
#include "effects/modules/scale/lck_scale_modules.h"

#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "framework/core/object.h"

LckModMSCP550::LckModMSCP550(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MSCP")) {}

void LckModMSCP550::OnParam(int32_t index, float value) {
    if (index == 0) m_accumulator += value;
}

void LckModMSCP550::OnUpdate(LckMatrix*, float) {
    if (IsStopped()) return;
    LckCamera* camera = LckCurrentCamera();
    if (camera == nullptr) return;
    camera->viewAngle = LckTruncToInt(m_accumulator * LCK_DEG_TO_ANGLE);
    camera->MarkChanged();
}

void LckModMSCP550::OnStep() { m_accumulator = 0.0f; }

LCK_MODULE_ENTRY_DEFINE(LckModMSCP550)
