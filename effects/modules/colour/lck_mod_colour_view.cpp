// Colours read from a key table by the camera's distance (206) or by the
// angle between the view direction and a fixed direction (207); the model
// selection (230).
#include <cmath>

#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_number.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/node/lck_node.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/colour/lck_colour_modules.h"
#include "framework/core/object.h"

// Finds the first key whose threshold is not below x and blends from the key before it, which
// relies on thresholds in ascending order. Below the first key the first colour is used unblended,
// and above the last key the last colour holds. With thresholds 10 and 30, an x of 15 gives t =
// 0.25, a quarter of the way to the second colour.
void LckColourTableModule::Look(float x) {
    const uint32_t n = m_keys.Count();
    if (n == 0) return;
    const LckColourTableKey* previous = nullptr;
    for (uint32_t i = 0; i < n; ++i) {
        const LckColourTableKey* key = m_keys.Key<LckColourTableKey>(i);
        if (key->threshold < x) {
            previous = key;
            continue;
        }
        const float span = previous != nullptr ? key->threshold - previous->threshold : 0.0f;
        // The span is 0 when there is no previous key, and this test then also keeps the null
        // pointer from being read.
        const float t = span != 0.0f ? (x - previous->threshold) / span : 1.0f;
        for (int32_t c = 0; c < 4; ++c) {
            m_colour[c] = previous != nullptr ? previous->colour[c] + (key->colour[c] - previous->colour[c]) * t
                                              : key->colour[c];
        }
        return;
    }
    // The table is not empty and every key was passed, so previous is the last key and cannot be
    // null.
    for (int32_t c = 0; c < 4; ++c) m_colour[c] = previous->colour[c];
}

LckModMCCD206::LckModMCCD206(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckColourTableModule(effect, emitter, slot, PlMakeTag("MCCD")) {
    const LckColourDistanceBlock* block = CheckedBlock<LckColourDistanceBlock>();
    if (block == nullptr) return;
    Use(&block->use);
    // Only the use record and the keys are needed later, so the block itself is not kept.
    m_keys = CheckedKeys(block->keys, sizeof(LckColourTableKey));
    // An empty table changes nothing.
    if (m_keys.Count() == 0) Stop();
}

void LckModMCCD206::OnUpdate(LckMatrix* matrix, float) {
    LckCamera* camera = LckCurrentCamera();
    // Without a matrix or a camera there is no distance to measure, and the colour of the last
    // update stays.
    if (IsStopped() || matrix == nullptr || camera == nullptr) return;
    LckVec3 position, eye;
    LckMtxGetTranslation(&position, matrix);
    camera->GetEye(&eye);
    Look(LckVecDistance(&position, &eye));
}

LckModMCCD207::LckModMCCD207(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckColourTableModule(effect, emitter, slot, PlMakeTag("MCCD")), m_block(CheckedBlock<LckColourAngleBlock>()) {
    if (m_block != nullptr) {
        Use(&m_block->use);
        m_keys = CheckedKeys(m_block->keys, sizeof(LckColourTableKey));
    }
    // This one test covers an empty table and a null block, which leaves m_keys without keys.
    if (m_keys.Count() == 0) Stop();
}

void LckModMCCD207::OnBegin(LckMatrix* matrix, float step) {
    if (IsStopped()) return;
    LckVec3 d = {m_block->direction[0], m_block->direction[1], m_block->direction[2], 0.0f};
    // The direction is made unit length so that its dot product with the unit view direction is
    // the cosine of the angle between them.
    LckVecNormalize(&d, &d);
    m_direction[0] = d.x, m_direction[1] = d.y, m_direction[2] = d.z;
    LckColourModule::OnBegin(matrix, step);
}

void LckModMCCD207::OnUpdate(LckMatrix*, float) {
    LckCamera* camera = LckCurrentCamera();
    if (IsStopped() || camera == nullptr) return;
    LckVec3 eye, target, v, cross;
    camera->GetEye(&eye);
    camera->GetTarget(&target);
    LckVecSub(&v, &target, &eye);
    LckVecNormalize(&v, &v);
    const LckVec3 r = {m_direction[0], m_direction[1], m_direction[2], 0.0f};
    const float c = LckVecDot(&r, &v);
    int32_t angle = 0;
    if (!(c >= 1.0f)) {
        // Past -1 by rounding the root would be of a negative number.
        const float k = c < -1.0f ? -1.0f : c;
        const float root = std::sqrt(1.0f - k * k);
        // Works out the arc cosine as a quarter turn minus atan(k / root), in units of 65536 to
        // the turn. For k = 0.5 the arctangent is about -5461, and adding 0x3fff gives about
        // 10922, or 60 degrees. A root of 0 means opposite directions, answered as 0x7fff without
        // dividing.
        angle = root > 0.0f ? LckAtan16(-k / root) + 0x3fff : 0x7fff;
        LckVecCross(&cross, &r, &v);
        if (cross.y < 0.0f) angle = -angle;
    }
    // Look receives the size of the angle in degrees, from 0 to just under 180, so the table's
    // thresholds are degrees and a turn to either side reads the same colour.
    Look(float(angle < 0 ? -angle : angle) * (360.0f / 65536.0f));
}

LckModMMDS230::LckModMMDS230(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MMDS")), m_block(CheckedBlock<LckModelSelectBlock>()) {}

int32_t LckModMMDS230::Pick() const {
    // A maximum below 0 picks 0.
    return m_block->index >= 0 ? LckRandInt(m_block->index + 1) : 0;
}

void LckModMMDS230::Show(int32_t index) {
    // An index outside the model list stops the module, which also applies to a random pick whose
    // maximum exceeds the list.
    if (index < 0 || index >= m_count) {
        Stop();
        return;
    }
    m_selected = index;
    LckElement* resource = GetModelTarget(uint32_t(index));
    LckNode* node = Slot() != nullptr ? Slot()->renderer : nullptr;
    // A resource already shown is not set again. m_shown changes only after a successful set, so a
    // call that found no node can be repeated later with the same index.
    if (resource == nullptr || resource == m_shown || node == nullptr) return;
    node->SetResource(resource);
    m_shown = resource;
}

void LckModMMDS230::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    m_count = int32_t(GetModelTargetCount());
    if (m_count <= 0) {
        Stop();
        return;
    }
    // Mode 0 takes the block's index, modes 1 and 2 pick at random, and any other mode keeps the
    // index already selected.
    int32_t index = m_selected;
    if (m_block->mode == 0) index = m_block->index;
    if (m_block->mode == 1 || m_block->mode == 2) index = Pick();
    Show(index);
}

void LckModMMDS230::OnUpdate(LckMatrix*, float step) {
    if (IsStopped() || m_block->mode != 2) return;
    // The update that finds the interval reached picks a model and adds no time. With interval 3
    // and step 1, three updates raise the timer to 3 and the fourth picks. An interval of 0 or
    // less picks on every update.
    if (m_timer < m_block->interval) {
        m_timer += step;
        return;
    }
    Show(Pick());
    m_timer = 0.0f;
}

void LckModMMDS230::OnEvent(int32_t index, uintptr_t) {
    if (IsStopped() || m_count <= 0) return;
    // Unlike a bad index in the block, one from an event falls back to model 0 and does not stop
    // the module.
    Show(index >= 0 && index < m_count ? index : 0);
}

LCK_MODULE_ENTRY_DEFINE(LckModMCCD206)
LCK_MODULE_ENTRY_DEFINE(LckModMCCD207)
LCK_MODULE_ENTRY_DEFINE(LckModMMDS230)
