// Scene resources: named effect data sets with their instances, kept in three
// lists by a suffix of the name (list 1 "_o", list 2 "_c" before a
// four-character extension, list 0 the rest), updated, drawn and steered
// together; the instances of list 2 follow the placement of list 1's first
// instance.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"

class LckDataSet;
class LckEffect;
class LckModuleRegistry;

// An entry (effect runtime heap): the name's copy, the instances (one per
// effect, null without the create flag), the data set and the two data
// blocks it was made from, which it owns (freed with free).
struct SceneResourceEntry {
    char* name;
    uint32_t reserved;
    LckEffect** instances;
    uint32_t count;
    LckDataSet* set;
    void* effectData;
    void* resourceList;
    SceneResourceEntry* next;
};

constexpr int32_t SCENE_RES_LIST_COUNT = 3;

struct SceneResources {
    SceneResourceEntry* lists[SCENE_RES_LIST_COUNT];
    LckModuleRegistry* registry;
};

void SceneRes_Init(SceneResources* manager, LckModuleRegistry* registry);
// The list a name joins: 1 for "…_o????", 2 for "…_c????", else 0 (also for
// a name shorter than six characters).
int32_t SceneRes_ListOf(const char* name);
// Adds the effect data ("LBDA", effectBytes) and resource list ("LBRS",
// resourceBytes), malloc'd blocks that the entry takes over, under the name
// to its list, or empties and refills the entry of the same name there. The
// data set has owner words 0, 0 and the resources bound; with the flag, one
// instance per effect, bound with user value 0 and the manager's registry.
// 1, or 0 (both blocks freed) when no entry could be had.
int32_t SceneRes_Add(SceneResources* manager, void* effectData, size_t effectBytes,
                     void* resourceList, size_t resourceBytes, const char* name,
                     int32_t createInstances);
int32_t SceneRes_AddToList(SceneResources* manager, int32_t list, void* effectData,
                           size_t effectBytes, void* resourceList, size_t resourceBytes,
                           const char* name, int32_t createInstances);
void SceneRes_ReleaseList(SceneResources* manager, int32_t list);
void SceneRes_ReleaseAll(SceneResources* manager);

// The current draw context's view made the runtime's current view; then, in
// lists 0 and 1, each instance (with restart, a finished one replaced by a
// new one for its effect) advanced by the step; in list 2 the same after
// taking the owner and placement of list 1's first instance.
void SceneRes_UpdateAll(SceneResources* manager, float step, int32_t restart);
// Every instance queued into the current draw context as an effect packet.
void SceneRes_DrawAll(SceneResources* manager);
void SceneRes_ExecuteAll(SceneResources* manager);
// Every instance restarted (LckEffect::Restart).
void SceneRes_ResetAll(SceneResources* manager);
void SceneRes_SetMatrixAll(SceneResources* manager, const LckMatrix* matrix);
// LckEffect::SendEvent on every instance of the list's entries.
void SceneRes_SendEvent(SceneResourceEntry* list, int32_t emitterId, uint32_t eventKey,
                        int32_t value1, uintptr_t value2);
// LckEffect::StartEmitter(id, 0) on every instance of the list's entries.
void SceneRes_EmitterOp(SceneResourceEntry* list, int32_t emitterId);
// 1 when every instance of the three lists is finished.
int32_t SceneRes_AllFinished(const SceneResources* manager);
// Instance n of the list's first entry; null for an empty list or n not
// below the count.
LckEffect* SceneRes_GetInstance(const SceneResources* manager, int32_t list, int32_t n);
