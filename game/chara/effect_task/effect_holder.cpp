/*
 * Keeps one effect instance alive and tells it each frame where it is, how far to step and in
 * which render pass to work. Bind makes the instance; Advance then places it and steps it, and
 * Draw lights and draws it. The holder owns the effect and the user object, while the matrix
 * source, anchor and node source are borrowed and must outlive their use here. Without an effect,
 * queries answer as if it had ended and the other calls do nothing.
 */
#include "game/chara/effect_task/effect_holder.h"

#include "effects/base/heap/lck_heap.h"
#include "effects/base/object/lck_object.h"
#include "effects/runtime/model_node/lck_object_node.h"
#include "engine/effect_scene/scene_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"

namespace {
constexpr int32_t kEffectLightSet = 3;  // the stage's light environment for effects
}  // namespace

CEffectHolder::CEffectHolder() { Construct(); }

CEffectHolder::~CEffectHolder() { Release(); }

void CEffectHolder::Construct() {
    // Overwrites the pointers without deleting anything, so running this on a holder that owns an
    // effect or user object would leak them.
    m_effect = nullptr;
    m_number = 0;
    m_pass = RENDER_PASS_GAME;
    m_speed = 1.0f;
    m_userObject = nullptr;
    m_matrixSource = nullptr;
    m_offset = kQvMtxIdentity;
    m_anchor = nullptr;
    m_nodeSource = nullptr;
    m_nodeIndex = 0;
}

void CEffectHolder::Reset() { Construct(); }

void CEffectHolder::Release() {
    // The effect goes before the user object it was bound with, so it never holds a dangling
    // pointer. Nulling both afterwards makes a second Release harmless.
    delete m_effect;
    delete m_userObject;
    m_effect = nullptr;
    m_userObject = nullptr;
    m_matrixSource = nullptr;
}

void CEffectHolder::MakeUserObject() {
    if (m_userObject != nullptr) return;
    LckHeapSetCurrent(LckRuntimeHeapGet());
    m_userObject = new LckCachedObjectNode;
}

void CEffectHolder::Bind(LckDataSet* set, int32_t number) {
    // Bind resets the offset and, through Release, the matrix source, so both have to be set after
    // it. Pass, speed, anchor and node source carry over.
    m_offset = kQvMtxIdentity;
    // The user object outlives the rebinding; the effect and the matrix
    // source do not.
    LckCachedObjectNode* user = m_userObject;
    // Hides the user object from the delete in Release; otherwise the new effect would be bound to
    // freed memory.
    m_userObject = nullptr;
    Release();
    m_userObject = user;
    m_number = number;
    LckHeapSetCurrent(LckRuntimeHeapGet());
    m_effect = new CSceneEffect;
    // An effect that cannot be bound is no effect: the holder counts as
    // finished rather than waiting for leaves that never come.
    if (m_effect != nullptr && m_effect->Bind(set, uint32_t(number), m_userObject, nullptr) == 0) {
        delete m_effect;
        m_effect = nullptr;
    }
}

// The first placement set wins: matrix source, anchor, node source, then the bare offset. The
// anchor's matrix is used without the offset. Advance has already checked that the effect exists.
void CEffectHolder::Place() {
    QvMatrix placed;
    if (m_matrixSource != nullptr) {
        const QvMatrix* source = m_matrixSource->GetMatrix();
        qvMtxMultiply(&placed, source != nullptr ? source : &kQvMtxIdentity, &m_offset);
    } else if (m_anchor != nullptr) {
        const QvMatrix* source = m_anchor->GetMatrix();
        placed = source != nullptr ? *source : kQvMtxIdentity;
        if (m_userObject != nullptr) {
            m_userObject->matrixCache = m_anchor->GetUserValue();
            m_effect->SetUserValue(m_userObject);
        }
    } else if (m_nodeSource != nullptr) {
        // Starts as the identity so that a source that writes nothing still leaves a usable
        // matrix.
        QvMatrix node = kQvMtxIdentity;
        m_nodeSource->GetNodeMatrix(&node, m_nodeIndex);
        qvMtxMultiply(&placed, &node, &m_offset);
    } else {
        placed = m_offset;
    }
    m_effect->SetMatrix(&placed);
}

void CEffectHolder::Advance() {
    if (m_effect == nullptr) return;
    RenderPassMgr_SetCurrent(m_pass);
    // Placing comes first so the step runs with this frame's matrix.
    Place();
    m_effect->Advance(CFrameTimer::GetScaledStep() * m_speed);
}

void CEffectHolder::Draw() {
    if (m_effect == nullptr) return;
    RenderPassMgr_SetCurrent(m_pass);
    const QvMatrix* world = m_effect->World();
    // Elements 12 to 14 are the translation, so the lighting is chosen for the effect's own
    // position.
    LightEnv_ApplyToPass(m_pass, kEffectLightSet, world->m[12], world->m[13], world->m[14]);
    m_effect->Draw();
}

void CEffectHolder::Execute() {
    if (m_effect != nullptr) m_effect->Execute();
}

// Answering 1 without an effect lets a task whose Bind failed end instead of waiting.
int32_t CEffectHolder::IsFinished() { return m_effect != nullptr ? m_effect->IsFinished() : 1; }

int32_t CEffectHolder::IsEmitterAlive(int32_t id) {
    return m_effect != nullptr ? m_effect->IsEmitterAlive(id) : 0;
}

void CEffectHolder::StartEmitter(int32_t id, int32_t restart) {
    if (m_effect != nullptr) m_effect->StartEmitter(id, restart);
}

int32_t CEffectHolder::PauseEmitter(int32_t id) {
    return m_effect != nullptr ? m_effect->PauseEmitter(id) : 0;
}

void CEffectHolder::ResumeEmitter(int32_t id) {
    if (m_effect != nullptr) m_effect->ResumeEmitter(id);
}

void CEffectHolder::KillEmitter(int32_t id) {
    if (m_effect != nullptr) m_effect->StopEmitter(id, 0);
}

void CEffectHolder::SendEvent(int32_t id, uint32_t key, int32_t value1, uintptr_t value2) {
    if (m_effect != nullptr) m_effect->SendEvent(id, key, value1, value2);
}

void CEffectHolder::SetColor(float r, float g, float b, float a) {
    if (m_effect == nullptr) return;
    LckEffectContext* context = m_effect->Context();
    // The colour lives in the effect's context and not in the holder, so it must be set again
    // after each Bind.
    context->word1 = 1;
    context->colour[0] = r;
    context->colour[1] = g;
    context->colour[2] = b;
    context->colour[3] = a;
}
