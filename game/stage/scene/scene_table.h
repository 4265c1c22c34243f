// The scene and mission tables' module: the current scene, its result, and
// the questions the game asks about a scene, its mission and its stage.
//
// Scene numbers outside 0..131, stages outside 0..10, character types outside
// 0..10 and rival indices outside 0..1 get the neutral answer (-1 for
// numbers, 0 for counts and flags, null for addresses) instead of a read past
// a table.
#pragma once

#include <cstdint>

#include "game/stage/scene/scene_records.h"

// ---- Module hooks ------------------------------------------------------------
// Allocates the module's marker and resets the state.
void SceneTableCreate();
// While a result is decided: the delay counter runs down by frame step x
// speed scale and raises the expiry flag once below 0.
void SceneTickTimer();
void SceneTableRelease();
// Result 2, no scene, expiry 0, result argument -1, target point at the
// origin, no mark, delay 0, both conditions 0 (look point and user word
// kept).
void SceneReset();

// ---- Scene numbers -------------------------------------------------------------
// The scene of story character 0..5 at step 0..21; -1 outside.
int32_t SceneNoLookup(int32_t character, int32_t step);
// Makes n current: running, both conditions, the delay and its flag cleared.
void SetSceneNo(int32_t n);
int32_t GetSceneNo();
void SceneMarkCurrent();
int32_t SceneIsMarked(int32_t n);
void SceneClearMark();

// ---- Scene, mission and stage records --------------------------------------------
const SceneRecord* SceneGetRecord(int32_t n);
const MissionRecord* SceneGetMission(int32_t n);
const StageRecord* StageGetRecord(int32_t stage);
int32_t SceneGetKindAny(int32_t n);
int32_t SceneGetKind();
int32_t SceneGetFlags(int32_t n);
int32_t SceneGetTimeLimit(int32_t n);
int32_t SceneGetStageNo(int32_t n);
int32_t SceneGetCurrentStageNo();  // -1 without a scene
int32_t SceneGetRivalCount(int32_t n);
int32_t SceneIsFlag0Clear();
int32_t SceneIsFlag1(int32_t n);
int32_t SceneIsFlag2(int32_t n);
// Kind 10 with flag bit 1: the final mission.
int32_t SceneIsSpecialKind(int32_t n);
const MissionCharaEntry* SceneGetCharaEntry(int32_t isPlayer, int32_t i);
const MissionCharaEntry* SceneGetCharaEntryAny(int32_t isPlayer, int32_t n, int32_t i);
// The i-th 16-byte record from the current mission's camera target offset
// (only 0, the offset, exists); null otherwise.
const float* SceneGetMissionEntry(int32_t i);
int32_t SceneGetResultDelay(int32_t n);
int32_t SceneGetLifeRestorePercent(int32_t n);
struct SceneBonusPair {
    int32_t condition;
    int32_t points;
};
SceneBonusPair SceneGetBonusPair(int32_t n, int32_t i);  // {0, 0} outside
void SceneRunStartHook(TCtrlGenerate* setup, int32_t n);
void SceneRunLateHook(TCtrlGenerate* setup, int32_t n);
// Clears list[0..capacity-1], then stores the mission's placement files
// (first, then second when present) that fit, and their count.
void SceneGetPlacementFiles(int32_t n, int32_t capacity, int32_t* count, const char** list);
// The stage's own placement file (count 1), or count 0.
void StageGetPlacementFiles(int32_t stage, int32_t capacity, int32_t* count, const char** list);

// ---- Events ------------------------------------------------------------------
// The event slot of kind 7, kind 8 or otherwise the default has an "ABD" item.
int32_t SceneHasEvent(int32_t n, int32_t kind);
// Kinds 7 and 8 read their slots with frames -1.0, others the default slot
// with its length. An "ABD" of -1 gives bank, abd, abr and on 0.
void SceneGetEventSlot(int32_t n, int32_t kind, int32_t* bank, int32_t* abd, int32_t* abr,
                       float* frames, int32_t* on);
void SceneGetEvent2D(int32_t n, int32_t* bank, int32_t* abd, int32_t* abr);
// Fills up to three 15-word cast rows into out[45]; the number of rows.
int32_t SceneGetEventCast(int32_t* out, int32_t n, int32_t kind);

// ---- Stage records ---------------------------------------------------------------
const StageLightSet* StageGetLightSet(int32_t stage);
const StageShadowColours* StageGetShadowColours(int32_t stage);
const StageSceneColour* StageGetSceneColour(int32_t stage, int32_t i);
const StageLightEntry* StageGetLightEntry(int32_t stage);
const SharedEffectScene* StageGetEffectScene(int32_t stage);
const SharedEffectScene* CharaGetEffectScene(int32_t type);

// ---- Load lists ----------------------------------------------------------------
// The banks of a story scene, then their companions (one per occurrence);
// at most `capacity` entries, the rest dropped with a message.
void SceneBuildLoadList(int32_t playerType, int32_t n, int32_t* count, int32_t* list,
                        int32_t playerVariant, int32_t capacity);
// The banks of a versus game on a stage, then their companions.
void StageBuildLoadList(int32_t typeA, int32_t typeB, int32_t stage, int32_t* count, int32_t* list,
                        int32_t variantA, int32_t variantB, int32_t capacity);

// ---- Scene result ----------------------------------------------------------------
// The first decision stands; condition 1 or a condition in the mission's mask
// decides (0 cleared, 1 failed); while running, the delay and condition are
// stored whatever the masks say. The kind-17 mission sprite set is told when
// the result changes.
void SceneCheckClear(int32_t condition, float delay);
void SceneCheckFail(int32_t condition, float delay);
int32_t SceneGetResult();
int32_t SceneGetClearCondition();
int32_t SceneGetFailCondition();
int32_t SceneIsDelayOver();
void SetSceneResultArg(int32_t v);
int32_t GetSceneResultArg();
void SceneSetTargetPos(const float* v);
void SceneGetTargetPos(float* v);
void SceneSetLookPos(const float* v);
void SceneGetLookPos(float* v);
void SceneSetUserPtr(intptr_t p);
intptr_t SceneGetUserPtr();
void SceneAddUserPtr(intptr_t d);
