// The per-frame operations over every instance of the scene-resource lists.
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/effect/lck_draw_hook.h"
#include "effects/runtime/effect/lck_effect.h"
#include "engine/scene_resources/scene_resources.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

namespace {

// apply(instance slot, entry, index) for every slot of the list.
template <class Apply>
void ForEachSlot(SceneResourceEntry* list, Apply apply) {
    // A null list has no slots, so callers pass empty heads without a test. The slot goes to apply
    // as an lvalue, so a callback taking LckEffect*& can replace the instance in place.
    for (SceneResourceEntry* e = list; e != nullptr; e = e->next) {
        for (uint32_t i = 0; i < e->count; ++i) apply(e->instances[i], e, i);
    }
}

template <class Apply>
void ForEachInstance(const SceneResources* manager, Apply apply) {
    // Covers each list of the manager and skips empty slots, so the callbacks below need no null
    // test. They get the pointer alone and cannot change the slot.
    for (SceneResourceEntry* head : manager->lists) {
        ForEachSlot(head, [&](LckEffect* effect, SceneResourceEntry*, uint32_t) {
            if (effect != nullptr) apply(effect);
        });
    }
}

// With restart, a finished instance is replaced by a new one for its effect.
void RestartFinished(LckEffect*& slot, SceneResourceEntry* e, uint32_t i,
                     LckModuleRegistry* registry, int32_t restart) {
    // An empty slot stays empty: restart replaces finished instances and never fills gaps.
    if (!restart || slot == nullptr || slot->IsFinished() != 1) return;
    delete slot;
    // The slot's own index i is passed again, so the replacement is bound as instance i of the
    // same entry. Callers test the slot again afterwards, because it may hold null.
    slot = LckEffectNewBound(e->set, i, registry);
}

}  // namespace

void SceneRes_UpdateAll(SceneResources* manager, float step, int32_t restart) {
    if (manager == nullptr) return;
    HyDrawContext* context = HyDrawContextGetCurrent();
    if (context != nullptr && context->GetView() != nullptr) LckSetCurrentView(context->GetView());
    // Lists 0 and 1 go first because list 2 copies from an instance of list 1, which must already
    // be restarted and advanced for this frame.
    for (int32_t list = 0; list < 2; ++list) {
        ForEachSlot(manager->lists[list], [&](LckEffect*& slot, SceneResourceEntry* e, uint32_t i) {
            RestartFinished(slot, e, i, manager->registry, restart);
            if (slot != nullptr) slot->Advance(step);
        });
    }
    // List 2 follows the owner and placement of list 1's first instance.
    LckEffect* leader = SceneRes_GetInstance(manager, 1, 0);
    LckNode* owner = leader != nullptr ? leader->Context()->owner : nullptr;
    const LckMatrix* placement = leader != nullptr ? leader->World() : nullptr;
    ForEachSlot(manager->lists[2], [&](LckEffect*& slot, SceneResourceEntry* e, uint32_t i) {
        RestartFinished(slot, e, i, manager->registry, restart);
        if (slot == nullptr) return;
        if (placement != nullptr) {
            slot->SetUserValue(owner);
            LckMtxCopy(slot->World(), placement);
        } else if (owner == nullptr) {
            // Without a leader the user value is cleared, but the world matrix keeps its last
            // contents.
            slot->SetUserValue(nullptr);
        }
        // Advancing comes last so that this step already runs with the owner and matrix just
        // written.
        slot->Advance(step);
    });
}

void SceneRes_DrawAll(SceneResources* manager) {
    if (manager != nullptr) ForEachInstance(manager, [](LckEffect* e) { LckDrawHookQueue(e); });
}

void SceneRes_ExecuteAll(SceneResources* manager) {
    if (manager != nullptr) ForEachInstance(manager, [](LckEffect* e) { e->Execute(); });
}

void SceneRes_ResetAll(SceneResources* manager) {
    if (manager != nullptr) ForEachInstance(manager, [](LckEffect* e) { e->Restart(); });
}

void SceneRes_SetMatrixAll(SceneResources* manager, const LckMatrix* matrix) {
    if (manager == nullptr || matrix == nullptr) return;
    ForEachInstance(manager, [matrix](LckEffect* e) { LckMtxCopy(e->World(), matrix); });
}

void SceneRes_SendEvent(SceneResourceEntry* list, int32_t emitterId, uint32_t eventKey,
                        int32_t value1, uintptr_t value2) {
    ForEachSlot(list, [&](LckEffect* effect, SceneResourceEntry*, uint32_t) {
        if (effect != nullptr) effect->SendEvent(emitterId, eventKey, value1, value2);
    });
}

void SceneRes_EmitterOp(SceneResourceEntry* list, int32_t emitterId) {
    ForEachSlot(list, [&](LckEffect* effect, SceneResourceEntry*, uint32_t) {
        if (effect != nullptr) effect->StartEmitter(emitterId, 0);
    });
}

int32_t SceneRes_AllFinished(const SceneResources* manager) {
    // No manager counts as finished, and so does a manager without instances, since nothing clears
    // the flag below.
    if (manager == nullptr) return 1;
    int32_t all = 1;
    ForEachInstance(manager, [&all](LckEffect* e) {
        // The walk cannot stop early, so the flag only ever goes from 1 to 0: one instance whose
        // answer is not 1 decides the result.
        if (e->IsFinished() != 1) all = 0;
    });
    return all;
}
