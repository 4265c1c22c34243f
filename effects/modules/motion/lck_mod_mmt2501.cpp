// 501: a key list of motions on a model node.
#include "effects/modules/motion/lck_motion_modules.h"

#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_number.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/node/lck_node.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "framework/core/object.h"

namespace {

// Which of x, y, z an end-transform kind takes from the key.
constexpr bool kFromKey[7][3] = {{false, false, false}, {true, false, false}, {false, true, false},
                                 {false, false, true},  {true, true, false},  {true, false, true},
                                 {false, true, true}};

// Guards the seven rows of kFromKey. In Capture a kind outside 0 to 6 skips the lookup and leaves
// that part of the transform at zero.
bool KnownKind(int32_t kind) { return kind >= 0 && kind < 7; }

}  // namespace

LckModMMT2501::LckModMMT2501(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckMotionSequence(effect, emitter, slot, PlMakeTag("MMT2")), m_block(CheckedBlock<LckMotionPlayBlock>()) {
    // With both matrices at identity, OnApply leaves the leaf's matrix unchanged until a capture
    // has been folded in.
    LckMtxIdentity(&m_accumulated);
    LckMtxIdentity(&m_captured);
    if (m_block == nullptr) return;
    Bind(&m_block->choice, m_block->keys, sizeof(LckMotionPlayKey), m_block->callback, m_block->callbackValue);
    m_param1 = m_block->speed;
}

// Picks the next key first, then checks the renderer and resource, so a failed check stops the
// module with the new index already selected. The new motion replaces the old one after the blend
// is set up.
bool LckModMMT2501::Load() {
    if (!NextKey()) return false;
    if (Slot() == nullptr || Slot()->kind != int32_t(LCK_RENDERER_MODEL)) {
        Stop();
        return false;
    }
    const LckMotionPlayKey* key = CurrentKey<LckMotionPlayKey>();
    bool inside = false;
    LckElement* motion = ListResource(1, key->resource, &inside);
    if (motion == nullptr) {
        Stop();
        return false;
    }
    if (m_block->blend != 0 && m_loads > 0) {
        // m_motion is still the outgoing motion here, so -1 takes the old motion's frame count.
        // Assigning m_motion earlier would blend from the wrong frame.
        const float source = m_block->blendSource == -1.0f ? LckModFrameCount(m_motion) : m_block->blendSource;
        // A negative duration would never end: no blend then.
        if (m_block->blendDuration >= 0.0f) StartBlend(source, 1.0f / m_block->blendDuration);
    }
    m_motion = motion;
    const float frames = LckModFrameCount(motion);
    LckNode* node = Node();
    if (node != nullptr) node->SetResource(motion);
    m_frame = m_param0 > 0.0f ? m_param0 : 0.0f;
    m_end = key->end < 0.0f ? frames : key->end;
    m_loops = key->loops;
    m_loopWait = key->loopWait;
    m_endWait = key->endWait;
    if (node != nullptr) node->SetFrame(m_frame);
    // Counts successful loads: NextKey starts its list at zero loads, and a blend needs an earlier
    // motion to come from.
    ++m_loads;
    return true;
}

void LckModMMT2501::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    if (!Load()) return;
    m_frame = m_param0;
    // A start at or past the end wraps: parameter 70 with end 60 begins at 10. The wrapped frame
    // reaches the node at the first OnUpdate.
    if (m_end != 0.0f && m_frame >= m_end) m_frame = LckFmod(m_frame, m_end);
    // OnApply does nothing until this is set, so a failed first load leaves the matrix alone.
    SetApplying(true);
}

// Shows the current frame, then works out the next one. With end 60 and speed x step 1, frame 59
// is shown and the same call goes on to the loop or end handling.
void LckModMMT2501::OnUpdate(LckMatrix*, float step) {
    if (IsStopped()) return;
    LckNode* node = Node();
    if (!IsFinished()) {
        if (node != nullptr) node->SetFrame(m_frame);
        const float next = m_param1 * step + m_frame;
        if (next < m_end) {
            m_frame = next;
        } else if (m_loops != 0) {
            if (m_loopWait > 0.0f) {
                m_loopWait -= step;
            } else {
                // The capture needs the node in its end pose, so it comes before the rewind to
                // frame 0.
                if (m_block->endTransform != 0) Capture();
                m_frame = 0.0f;
                if (node != nullptr) node->SetFrame(0.0f);
                if (m_loops > 0) --m_loops;
            }
        } else if (m_endWait > 0.0f) {
            m_endWait -= step;
        } else {
            // Capture reads the current key and the node's pose, and Load changes both, so this
            // order matters.
            if (m_block->endTransform != 0) Capture();
            m_frame = m_end;
            if (Mode() != 2) Load();
        }
    }
    // Runs for a finished sequence too, so a blend begun by the last load can complete.
    RunBlend(step);
    m_word |= kLoadedOnce;
}

// Stores the end pose in m_captured and marks it pending; OnApply folds it in later. With both
// kinds 0 the node's whole matrix is kept, otherwise it is rebuilt from angles and a position.
void LckModMMT2501::Capture() {
    LckMtxIdentity(&m_captured);
    if (LckNode* node = Node()) node->GetNodeMatrix(&m_captured, m_block->node);
    m_pending = true;
    const LckMotionPlayKey* key = CurrentKey<LckMotionPlayKey>();
    if (key->translationKind == 0 && key->rotationKind == 0) return;
    // The captured node's facing as angles: pitch and yaw of its +z axis.
    const LckVec3 ahead = {0.0f, 0.0f, 100.0f, 0.0f};
    LckVec3 d{};
    LckVecTransformNormal(&d, &m_captured, &ahead);
    // The third angle is 0, so a roll of the captured node is not carried over unless the key
    // gives one.
    const int32_t facing[3] = {-LckAtan2_16(d.y, LckSqrt(d.x * d.x + d.z * d.z)), LckAtan2_16(d.x, d.z), 0};
    int32_t angle[3] = {0, 0, 0};
    if (KnownKind(key->rotationKind)) {
        for (int32_t i = 0; i < 3; ++i) {
            // Whole degrees times 182 give the angle unit used here: 90 becomes 16380. The 64-bit
            // product keeps a large key value from overflowing a signed int.
            angle[i] = kFromKey[key->rotationKind][i] ? int32_t(uint32_t(int64_t(key->rotation[i]) * 182)) : facing[i];
        }
    }
    // Read before m_captured is reset to identity below, which would wipe the position.
    const float held[3] = {m_captured.m[12], m_captured.m[13], m_captured.m[14]};
    float move[3] = {0.0f, 0.0f, 0.0f};
    if (KnownKind(key->translationKind)) {
        for (int32_t i = 0; i < 3; ++i) move[i] = kFromKey[key->translationKind][i] ? key->translation[i] : held[i];
    }
    LckMtxIdentity(&m_captured);
    LckMtxTranslateXyz(&m_captured, move[0], move[1], move[2], nullptr);
    LckMtxRotateYxz(&m_captured, angle[0], angle[1], angle[2], nullptr);
}

void LckModMMT2501::OnApply(LckMatrix* matrix, float) {
    if (!IsApplying() || matrix == nullptr) return;
    // When a mode-0 list runs out, NextKey leaves the index equal to the count, so the last
    // capture is not folded in. The node keeps its last frame, which already shows that movement.
    if (m_pending && KeyIndex() < KeyCount()) {
        LckMatrix product;
        LckMtxMul(&product, &m_accumulated, &m_captured);
        m_accumulated = product;
        m_pending = false;
    }
    LckMatrix moved;
    LckMtxMul(&moved, matrix, &m_accumulated);
    *matrix = moved;
}

void LckModMMT2501::OnAfterEnd(LckMatrix*, float) {
    if (IsStopped() || IsFinished()) return;
    if (IsDataFlag2Set() == 0) Finish();
}

// The speed acts from the next OnUpdate; the start frame is read at the next load.
void LckModMMT2501::OnParam(int32_t index, float value) {
    if (index == 0) m_param0 = value;
    if (index == 1) m_param1 = value;
}

// Puts both parameters back to their defaults, so values given through OnParam last until the next
// OnStep.
void LckModMMT2501::OnStep() {
    m_param0 = 0.0f;
    if (m_block != nullptr) m_param1 = m_block->speed;
}

LCK_MODULE_ENTRY_DEFINE(LckModMMT2501)
