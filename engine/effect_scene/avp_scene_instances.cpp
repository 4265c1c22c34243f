// The scene's effect instances: one per effect of the data, made, advanced,
// executed, queued, placed and replaced here.
#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/effect/lck_draw_hook.h"
#include "effects/runtime/effect/lck_effect.h"
#include "engine/effect_scene/avp_scene.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

namespace {

constexpr uint32_t kInstanceArrayTag = PlMakeTag("AVPI");

}  // namespace

// Passing on the stored callback lets replacements keep it. During a load there is none yet, since
// Clear has just reset it.
LckEffect* CAvpDiamante::NewInstance(int32_t i) {
    LckEffect* instance = LckEffectNewBound(m_dataSet, uint32_t(i), m_registry);
    if (instance == nullptr) return nullptr;
    if (m_callback != nullptr) instance->SetCallback(m_callback);
    return instance;
}

void CAvpDiamante::CreateInstances() {
    const uint32_t count = m_dataSet->GetEffectCount();
    if (count == 0) return;
    LckHeapSetCurrent(LckRuntimeHeapGet());
    m_instances = static_cast<LckEffect**>(LckHeapAlloc(count * uint32_t(sizeof(LckEffect*)), kInstanceArrayTag));
    if (m_instances == nullptr) return;
    // The count is set only once the array exists, so after a failed allocation the loops over the
    // instances run zero times.
    m_instanceCount = int32_t(count);
    // MakeInstances may stop early, and the entries it never reaches must read as null.
    for (int32_t i = 0; i < m_instanceCount; ++i) m_instances[i] = nullptr;
    MakeInstances();
}

// A refusal (of an instance or of anything it makes) leaves the heap as it
// was, so every later instance would be refused as well: they stay empty,
// with the heap's one message.
void CAvpDiamante::MakeInstances() {
    // Compares against the count at entry, so refusals from earlier work do not matter. If effect
    // 2 of 5 is refused, entries 3 and 4 are never tried and stay null.
    const uint32_t refusals = LckHeapRefusalCount();
    for (int32_t i = 0; i < m_instanceCount && LckHeapRefusalCount() == refusals; ++i) {
        m_instances[i] = NewInstance(i);
    }
}

// Needs no check for empty entries, as deleting null does nothing. The pointer and count are reset
// so that a repeated call has no effect.
void CAvpDiamante::DeleteInstances() {
    LckHeapSetCurrent(LckRuntimeHeapGet());
    for (int32_t i = 0; i < m_instanceCount; ++i) delete m_instances[i];
    if (m_instances != nullptr) LckHeapFree(m_instances, kInstanceArrayTag);
    m_instances = nullptr;
    m_instanceCount = 0;
}

void CAvpDiamante::Advance() { AdvanceBy(1.0f); }

void CAvpDiamante::AdvanceBy(float step) {
    if (!Active()) return;
    // Set before any instance advances; without a current draw context the view is not changed
    // here.
    if (HyDrawContext* context = HyDrawContextGetCurrent()) LckSetCurrentView(context->GetView());
    for (int32_t i = 0; i < m_instanceCount; ++i) {
        // A replacement is advanced in the same pass, so it does not lose a step. If it cannot be
        // made, the entry stays null and later passes skip it.
        if (m_restart != 0 && m_instances[i] != nullptr && m_instances[i]->IsFinished() != 0) {
            LckHeapSetCurrent(LckRuntimeHeapGet());
            delete m_instances[i];
            m_instances[i] = NewInstance(i);
            // Counts single replacements: three instances finishing in one pass add 3, while
            // Restart adds 1 for the whole set.
            ++m_restartCount;
        }
        if (m_instances[i] != nullptr) m_instances[i]->Advance(step);
    }
}

void CAvpDiamante::Draw() {
    if (!Active()) return;
    for (int32_t i = 0; i < m_instanceCount; ++i) {
        if (m_instances[i] != nullptr) LckDrawHookQueue(m_instances[i]);
    }
}

void CAvpDiamante::Execute() {
    if (!Active()) return;
    for (int32_t i = 0; i < m_instanceCount; ++i) {
        if (m_instances[i] != nullptr) m_instances[i]->Execute();
    }
}

// Every instance deleted, then made again as a load makes them.
void CAvpDiamante::Restart() {
    if (!Active()) return;
    LckHeapSetCurrent(LckRuntimeHeapGet());
    // All old instances go before the first new one is made, so their memory is free again by
    // then. The array and its count are kept.
    for (int32_t i = 0; i < m_instanceCount; ++i) {
        delete m_instances[i];
        m_instances[i] = nullptr;
    }
    MakeInstances();
    ++m_restartCount;
}

// Reaches only the instances present now. NewInstance does not hand the placement on, so it has to
// be set again after a restart or a replacement.
void CAvpDiamante::SetMatrix(const LckMatrix* matrix) {
    if (!Active() || matrix == nullptr) return;
    for (int32_t i = 0; i < m_instanceCount; ++i) {
        if (m_instances[i] == nullptr) continue;
        LckMtxCopy(m_instances[i]->World(), matrix);
        m_instances[i]->SetUserValue(nullptr);
    }
}

// Ignored before a load, as the scene is not active yet. The stored copy serves instances made
// later.
void CAvpDiamante::SetCallback(AvpCallback callback) {
    if (!Active()) return;
    m_callback = callback;
    for (int32_t i = 0; i < m_instanceCount; ++i) {
        if (m_instances[i] != nullptr) m_instances[i]->SetCallback(callback);
    }
}

int32_t CAvpDiamante::IsFinished() {
    if (m_loaded == 0 || m_instanceCount == 0) return 1;
    if (m_createInstances == 0) return 1;
    for (int32_t i = 0; i < m_instanceCount; ++i) {
        // Empty entries count as finished, so a scene whose instances were all refused does not
        // keep a caller waiting.
        if (m_instances[i] != nullptr && m_instances[i]->IsFinished() == 0) return 0;
    }
    return 1;
}
