// An instance's frame: advance (start delay, culling, emitters), execute
// (emitter steps, clock, life, time keys, respawns) and draw.
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_view_cull.h"
#include "effects/runtime/context/lck_frame_callback.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/effect/lck_effect.h"
#include "effects/runtime/emitter/lck_emitter.h"

bool LckEffect::Usable() const {
    return (m_flags & LCK_EFFECT_BOUND) != 0 && (m_flags & (LCK_OBJECT_ENDED | LCK_OBJECT_FAILED)) == 0 &&
           m_record != nullptr;
}

void LckEffect::Advance(float step) {
    if (!Usable()) return;
    // Written as a negated test so that a NaN step becomes 0 as well as a negative one.
    if (!(step > 0.0f)) step = 0.0f;
    // Advance sets reAdvance at its end and Execute clears it. A further Advance in between parks
    // its step and runs the emitters with 0; Execute then takes up the parked step.
    if (m_context.reAdvance != 0) {
        m_context.pendingStep = step;
        m_context.pending = 1;
        step = 0.0f;
    } else if ((m_flags & LCK_EFFECT_STARTED) == 0) {
        // The call that completes the delay still returns. With a delay of 0.5 and steps of 0.25,
        // the first two calls bring the clock to 0.5 and the third starts the effect.
        if (m_delayClock < m_record->startDelay) {
            m_delayClock += step;
            return;
        }
        m_flags |= LCK_EFFECT_STARTED;
    }
    m_context.dataSet->SelectEffect(m_index);
    m_context.step = step;

    const uint32_t flags = m_record->flags;
    m_viewCulled = 0;
    if ((flags & (LCK_EFFECT_VIEW_STOP | LCK_EFFECT_VIEW_TEST)) != 0) {
        m_viewCulled = LckIsOutsideView(&m_context.world, m_record->radius);
    }
    // This return skips the emitters' Advance but does not hold back Execute, so the clock and
    // life run on while the effect is culled.
    if ((flags & LCK_EFFECT_VIEW_STOP) != 0 && m_viewCulled != 0) return;
    m_distanceCulled = 0;
    // Both sides are squared: a limit of 100 culls beyond a distance of 10.
    if ((flags & (LCK_EFFECT_DISTANCE_STOP | LCK_EFFECT_DISTANCE_TEST)) != 0 && m_record->distanceLimit > 0.0f &&
        LckCameraDistanceSq(&m_context.world) > m_record->distanceLimit) {
        m_distanceCulled = 1;
    }
    if ((flags & LCK_EFFECT_DISTANCE_STOP) != 0 && m_distanceCulled != 0) return;

    for (uint32_t i = 0; i < m_count; ++i) {
        if (m_slots[i] == nullptr) continue;
        // The callback runs before the selection, so whatever it leaves selected in the data set
        // is replaced before the emitter reads its record.
        LckRunFrameCallback(int32_t(i));
        if (SelectEmitter(i) != nullptr) m_slots[i]->Advance();
    }
    m_context.reAdvance = 1;
}

void LckEffect::Execute() {
    if (!Usable() || (m_flags & LCK_EFFECT_STARTED) == 0) return;
    if (m_context.reAdvance != 0 && m_context.pending != 0) {
        m_context.step = m_context.pendingStep;
        m_context.pendingStep = 0.0f;
        m_context.pending = 0;
    }
    for (uint32_t i = 0; i < m_count; ++i) {
        if (m_slots[i] != nullptr && SelectEmitter(i) != nullptr) m_slots[i]->Execute();
    }
    const float step = m_context.step;
    if (step != 0.0f) {
        m_time += step;
        // A negative life has no end, and a life of 0 ends on the first step that is not 0. Finish
        // frees the slots, so the call returns at once and keys reached in this step are not
        // fired.
        if (m_record->life >= 0.0f && m_time >= m_record->life) {
            Finish();
            return;
        }
    }
    if (m_context.callback != nullptr) {
        // Several keys can fire in one call: with keys at 0.1, 0.2 and 0.5 and the clock at 0.3,
        // the first two do. Stopping at the first later key relies on ascending times.
        while (m_nextKey < m_record->timeKeyCount) {
            const LckTimeKey* key = m_record->timeKeys.At<LckTimeKey>(m_nextKey);
            if (key != nullptr && key->time > m_time) break;
            ++m_nextKey;
            if (key != nullptr) m_context.callback(0, m_time, key->value1, key->value2);
        }
    }
    Respawn(true);
    m_context.reAdvance = 0;
}

void LckEffect::Draw() {
    if (!Usable() || (m_flags & LCK_EFFECT_STARTED) == 0) return;
    for (uint32_t i = 0; i < m_count; ++i) {
        if (m_slots[i] == nullptr) continue;
        LckRunFrameCallback(int32_t(i));
        if (SelectEmitter(i) != nullptr) m_slots[i]->Draw();
    }
}

// The first pass clears ended emitters, notes what their links ask for and applies repeat counts;
// the second makes the link targets. Keeping the requests until then means a target is remade once
// per call, however many links name it.
void LckEffect::Respawn(bool endless) {
    for (uint32_t i = 0; i < m_count; ++i) {
        LckEmitter* ended = m_slots[i];
        if (ended == nullptr || !ended->IsEnded()) continue;
        const LckEmitterRecord* record = SelectEmitter(i);
        for (uint32_t j = 0; record != nullptr && j < record->linkCount; ++j) {
            const LckEmitterLink* link = record->links.At<LckEmitterLink>(j);
            // A target outside the slot table is ignored.
            if (link == nullptr || link->target >= m_count) continue;
            SpawnState& target = m_spawn[link->target];
            if (m_slots[link->target] == nullptr || (link->flags & 0x01) != 0) target.pending = 1;
            // Reset for each link, so the last link naming a target decides whether it gets a
            // matrix.
            target.hasMatrix = 0;
            if (target.pending != 0 && (link->flags & 0x02) != 0) {
                LckMtxCopy(&target.matrix, ended->SpawnMatrix());
                target.hasMatrix = 1;
                if (link->keepRotation == 0) LckMtxResetRotation(&target.matrix, nullptr);
            }
        }
        int32_t repeat = ended->Repeat();
        delete ended;
        m_slots[i] = nullptr;
        if (repeat < 0) {
            if (endless) MakeEmitter(i, nullptr);
        } else if (--repeat > 0) {
            MakeEmitter(i, nullptr);
            if (m_slots[i] != nullptr) m_slots[i]->SetRepeat(repeat);
        }
    }
    for (uint32_t i = 0; i < m_count; ++i) {
        SpawnState& state = m_spawn[i];
        if (state.pending == 0) continue;
        // The slot may hold a running emitter, or one the first pass has just remade; either gives
        // way to the linked one.
        delete m_slots[i];
        m_slots[i] = nullptr;
        MakeEmitter(i, state.hasMatrix != 0 ? &state.matrix : nullptr);
        state.pending = 0;
    }
}
