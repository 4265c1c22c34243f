// 500: animations on a channel of a model, camera, light or 2-D node; 502:
// a plain frame advance.
#include <cmath>
#include <cstring>

#include "effects/base/maths/lck_number.h"
#include "effects/base/node/lck_node.h"
#include "effects/modules/motion/lck_motion_modules.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "framework/core/object.h"

// Plays a list of animation keys on one channel of the leaf's node, and below it a simpler module
// that pushes a node's frame forward. Load takes the key already chosen by NextKey or by an event,
// sets the resource for the renderer's kind and lets StartFrames work out the range, loops and
// waits. OnUpdate then shows the frame, advances it, wraps or holds it at the end and asks for the
// next key. A null m_key means nothing has been loaded, and OnUpdate does nothing until then.
LckModMMTS500::LckModMMTS500(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckMotionSequence(effect, emitter, slot, PlMakeTag("MMTS")), m_block(CheckedBlock<LckAnimSequenceBlock>()) {
    if (m_block != nullptr) {
        Bind(&m_block->choice, m_block->keys, sizeof(LckAnimSequenceKey), m_block->callback, m_block->callbackValue);
    }
}

// Does not choose a key itself: callers go through NextKey or SelectKey first. A missing resource
// or an unsupported renderer kind stops the module.
bool LckModMMTS500::Load() {
    const LckAnimSequenceKey* key = CurrentKey<LckAnimSequenceKey>();
    m_key = key;
    m_speed = key->speed;
    // The direction is taken from the key's speed at load; StartFrames and OnUpdate read this bit
    // and not the sign of m_speed.
    m_word = key->speed < 0.0f ? uint16_t(m_word | kBackward) : uint16_t(m_word & ~kBackward);
    LckNode* node = Node();
    const int32_t kind = Slot() != nullptr ? Slot()->kind : -1;
    float frames = 0.0f;
    bool inside = false;
    if (kind == int32_t(LCK_RENDERER_MODEL) || kind == int32_t(LCK_RENDERER_CAMERA)) {
        LckElement* resource = ListResource(1, key->resource, &inside);
        if (resource == nullptr) {
            Stop();
            return false;
        }
        frames = LckModFrameCount(resource);
        if (node != nullptr) node->SetResource(resource);
        const float value = m_block->blendValue;
        // Blends need a model, channel 0 and an earlier load to blend from.
        if (kind == int32_t(LCK_RENDERER_MODEL) && key->channel == 0 && m_block->blend != 0 && m_loads > 0) {
            // -1 lasts the new motion's frame count, as its source frame;
            // 0 and other negatives start no blend.
            if (value == -1.0f) StartBlend(frames, 1.0f / frames);
            // One value serves as source frame and duration: 40 blends from frame 40 at a rate of
            // 0.025 per frame.
            if (value > 0.0f) StartBlend(value, 1.0f / value);
        }
    } else if (kind == int32_t(LCK_RENDERER_SPRITE_SCENE)) {
        LckElement* resource = ListResource(0, key->resource, &inside);
        if (resource == nullptr) {
            Stop();
            return false;
        }
        if (node != nullptr) {
            node->SetResource(resource);
            frames = node->GetFrameCount();
            node->PlayAnimation(key->channel);
        }
    } else if (kind != int32_t(LCK_RENDERER_LIGHT)) {
        Stop();
        return false;
    }
    // Sets m_frame, which the node is given next.
    StartFrames(frames);
    if (node != nullptr) node->SetChannelFrame(key->channel, m_frame);
    ++m_loads;
    return true;
}

// Turns the key into a range. For 30 frames with default start and end, forward runs from 0 to a
// loop end of 30 with final frame 29; backward runs from 29 down to 0.
void LckModMMTS500::StartFrames(float frames) {
    const LckAnimSequenceKey& key = *m_key;
    const float last = frames - 1.0f;
    float final = 0.0f;
    if ((m_word & kBackward) == 0) {
        m_frame = key.start > 0.0f ? key.start : 0.0f;
        m_loopStart = key.loopFromStart != 0 ? 0.0f : m_frame;
        m_loopEnd = key.end < 0.0f ? frames : key.end;
        final = key.end < 0.0f ? last : key.end;
    } else {
        m_frame = key.start < 0.0f ? last : key.start;
        m_loopEnd = key.end > 0.0f ? key.end : 0.0f;
        m_loopStart = key.loopFromStart != 0 ? last : m_frame;
        final = m_loopEnd;
    }
    m_loops = key.loops;
    m_loopWait = key.loopWait;
    m_endWait = key.endWait;
    if (key.timeKind == 0) return;
    const float offset = m_speed * GetTime(int32_t(key.timeKind));
    const float span = LckFabs(m_loopEnd - m_loopStart);
    // Keeps a zero or NaN span out of the division and remainder below.
    if (!(span > 0.0f)) return;
    m_frame += LckFmod(offset, span);
    if (key.loopUse == 0 || m_loops < 0) return;  // endless loops have loops to spare
    // Whole loops already used by the offset: speed 2 at time 50 is 100 frames, which over a span
    // of 30 uses 3 loops and starts 10 frames in.
    const double used = std::trunc(std::fabs(double(offset) / double(span)));
    // With 5 loops those 3 leave 2; with 2 loops the key starts at its final frame. A NaN also
    // lands here, and the test guarantees that the cast below fits.
    if (!(used <= double(m_loops))) {
        m_frame = final;
        m_loops = 0;
    } else {
        m_loops -= int32_t(used);
    }
}

void LckModMMTS500::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    if (NextKey()) Load();
}

// The node gets the frame before it is advanced, so it shows the result of the previous update or
// load.
void LckModMMTS500::OnUpdate(LckMatrix*, float step) {
    if (IsStopped() || m_key == nullptr) return;
    m_word |= kLoadedOnce;
    LckNode* node = Node();
    if (node != nullptr) node->SetChannelFrame(m_key->channel, m_frame);
    if (!IsFinished()) {
        const float next = m_speed * step + m_frame;
        const float span = LckFabs(m_loopEnd - m_loopStart);
        const bool backward = (m_word & kBackward) != 0;
        if (m_loops != 0) {
            const bool passed = backward ? !(next > m_loopEnd) : next >= m_loopEnd;
            if (!passed) {
                m_frame = next;
            } else if (m_loopWait > 0.0f) {
                m_frame = backward ? m_loopEnd : m_loopEnd - 1.0f;
                m_loopWait -= step;
            } else {
                Callback();
                // Shifts by the span and so keeps the overshoot: with a range of 0 to 30, a next
                // frame of 31.5 becomes 1.5.
                m_frame = backward ? next + span : next - span;
                if (m_loops > 0) --m_loops;
                // Rearms the wait so that each wrap has its own.
                m_loopWait = m_key->loopWait;
            }
        } else {
            // The last pass holds one frame before the exclusive forward end, 29 for an end of 30;
            // backward the end itself is shown.
            const float hold = backward ? m_loopEnd : m_loopEnd - 1.0f;
            const bool ended = backward ? next < hold : next > hold;
            m_frame = ended ? hold : next;
            if (ended) {
                if (m_endWait > 0.0f) {
                    // m_frame stays on the hold frame while the end wait counts down, and in mode
                    // 2 it stays there for good.
                    m_endWait -= step;
                } else if (Mode() != 2) {
                    Callback();
                    if (NextKey()) Load();
                }
            }
        }
    }
    RunBlend(step);
}

// The low 32 bits of v are a key index for kind 0 and the raw bits of a float for kinds 1 and 2:
// 0x3F800000 means 1.0.
void LckModMMTS500::OnEvent(int32_t kind, uintptr_t v) {
    if (IsStopped()) return;
    const auto bits = uint32_t(v);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    switch (kind) {
        case 0:
            if (bits < KeyCount()) {
                SelectKey(bits);
                // Without clearing this, OnUpdate would not advance a key reloaded after the
                // sequence had finished. An index outside the list is ignored.
                m_flags &= uint16_t(~LCK_MOD_FINISHED);
                Load();
            }
            return;
        case 1: m_frame = value; return;
        case 2: m_speed = value; return;
        default: return;
    }
}

// Finishing freezes the frame; OnUpdate still passes it to the node and still runs a blend.
void LckModMMTS500::OnAfterEnd(LckMatrix*, float) {
    if (IsStopped() || IsFinished()) return;
    if (IsDataFlag2Set() == 0) Finish();
}

LckModMBMT502::LckModMBMT502(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MBMT")), m_block(CheckedBlock<LckFrameAdvanceBlock>()) {}

void LckModMBMT502::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    if (LckNode* node = Slot() != nullptr ? Slot()->renderer : nullptr) node->SetFrame(m_block->start);
    SetApplying(true);
}

void LckModMBMT502::OnUpdate(LckMatrix*, float step) {
    LckNode* node = Slot() != nullptr ? Slot()->renderer : nullptr;
    if (IsStopped() || node == nullptr) return;
    // The position is read back from the node, so this module stores no frame. The end is tested
    // before the step and may be passed: 9.5 with end 10 and an advance of 1 gives 10.5, then it
    // stops.
    const float frame = node->GetChannelFrame(0);
    if (m_block->end == -1.0f || frame < m_block->end) node->SetFrame(frame + m_block->speed * step);
}

LCK_MODULE_ENTRY_DEFINE(LckModMMTS500)
LCK_MODULE_ENTRY_DEFINE(LckModMBMT502)
