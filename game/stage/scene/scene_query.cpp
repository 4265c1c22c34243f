// Readers of the scene, mission and stage records, by scene number or for
// the current scene.
#include "game/stage/scene/scene_table.h"

// The range check that the scene readers rely on: numbers below 0 or from SCENE_COUNT up give null
// instead of an address outside the table.
const SceneRecord* SceneGetRecord(int32_t n) {
    return n >= 0 && n < SCENE_COUNT ? &SceneTable[n] : nullptr;
}

const MissionRecord* SceneGetMission(int32_t n) {
    const SceneRecord* r = SceneGetRecord(n);
    return r != nullptr ? r->mission : nullptr;
}

const StageRecord* StageGetRecord(int32_t stage) {
    return stage >= 0 && stage < STAGE_COUNT ? &StageTable[stage] : nullptr;
}

namespace {

// A field of scene n's mission, or the neutral answer.
template <typename T>
T MissionField(int32_t n, T MissionRecord::*field, T neutral) {
    // T is deduced from both the field and the neutral value, so the two must have the same type;
    // hence the int32_t casts at the calls.
    const MissionRecord* m = SceneGetMission(n);
    return m != nullptr ? m->*field : neutral;
}

// A field of the stage's record, or null.
template <typename T>
T StageField(int32_t stage, T StageRecord::*field) {
    // The null answer means this only compiles for fields that are pointers.
    const StageRecord* s = StageGetRecord(stage);
    return s != nullptr ? s->*field : nullptr;
}

}  // namespace

// -1 stands for no mission, which keeps it apart from a kind of 0.
int32_t SceneGetKindAny(int32_t n) { return MissionField(n, &MissionRecord::kind, int32_t(-1)); }

int32_t SceneGetKind() { return SceneGetKindAny(GetSceneNo()); }

int32_t SceneGetFlags(int32_t n) { return MissionField(n, &MissionRecord::flags, int32_t(0)); }

int32_t SceneGetTimeLimit(int32_t n) {
    return MissionField(n, &MissionRecord::timeLimit, int32_t(0));
}

int32_t SceneGetStageNo(int32_t n) { return MissionField(n, &MissionRecord::stage, int32_t(-1)); }

int32_t SceneGetCurrentStageNo() { return SceneGetStageNo(GetSceneNo()); }

// Counts filled slots, not the last one used: types (-1, 4) give 1 although the rival sits in slot
// 1. Check each slot's type instead of looping up to this count.
int32_t SceneGetRivalCount(int32_t n) {
    const MissionRecord* m = SceneGetMission(n);
    if (m == nullptr) return 0;
    return (m->rival[0].type != -1 ? 1 : 0) + (m->rival[1].type != -1 ? 1 : 0);
}

// Without a mission the flags read as 0, so this test answers 1 while the flag 1 and flag 2 tests
// answer 0. Flags of 6 give 1 in all three.
int32_t SceneIsFlag0Clear() { return (SceneGetFlags(GetSceneNo()) & 1) == 0 ? 1 : 0; }
int32_t SceneIsFlag1(int32_t n) { return (SceneGetFlags(n) & 2) != 0 ? 1 : 0; }
int32_t SceneIsFlag2(int32_t n) { return (SceneGetFlags(n) & 4) != 0 ? 1 : 0; }
int32_t SceneIsSpecialKind(int32_t n) {
    return SceneGetKindAny(n) == 10 && SceneIsFlag1(n) != 0 ? 1 : 0;
}

// The index is ignored for the player. A rival slot is returned even when its type is -1, so a
// non-null result does not prove that a rival is there.
const MissionCharaEntry* SceneGetCharaEntryAny(int32_t isPlayer, int32_t n, int32_t i) {
    const MissionRecord* m = SceneGetMission(n);
    if (m == nullptr) return nullptr;
    if (isPlayer != 0) return &m->player;
    return i >= 0 && i < 2 ? &m->rival[i] : nullptr;
}

const MissionCharaEntry* SceneGetCharaEntry(int32_t isPlayer, int32_t i) {
    return SceneGetCharaEntryAny(isPlayer, GetSceneNo(), i);
}

// Only index 0 has an entry; any other gives null, as does a current scene without a mission.
const float* SceneGetMissionEntry(int32_t i) {
    const MissionRecord* m = SceneGetMission(GetSceneNo());
    return m != nullptr && i == 0 ? m->targetOffset : nullptr;
}

int32_t SceneGetResultDelay(int32_t n) {
    return MissionField(n, &MissionRecord::resultWait, int32_t(0));
}

int32_t SceneGetLifeRestorePercent(int32_t n) {
    return MissionField(n, &MissionRecord::lifeRestorePercent, int32_t(0));
}

// Pairs lie one after the other in a flat array: i = 2 reads elements 4 and 5. A bad scene or
// index gives {0, 0}, which looks the same as a stored pair of zeros.
SceneBonusPair SceneGetBonusPair(int32_t n, int32_t i) {
    const SceneRecord* r = SceneGetRecord(n);
    if (r == nullptr || i < 0 || i > 2) return {0, 0};
    return {r->bonus[i * 2], r->bonus[i * 2 + 1]};
}

// A mission may have no hook, in which case nothing runs and setup is left alone.
void SceneRunStartHook(TCtrlGenerate* setup, int32_t n) {
    const MissionRecord* m = SceneGetMission(n);
    if (m != nullptr && m->startHook != nullptr) m->startHook(setup);
}

void SceneRunLateHook(TCtrlGenerate* setup, int32_t n) {
    const MissionRecord* m = SceneGetMission(n);
    if (m != nullptr && m->lateHook != nullptr) m->lateHook(setup);
}

namespace {

// Packs the non-null names to the front and leaves the rest null: files {null, "b"} with a
// capacity of 4 give "b" and three nulls, count 1. Names beyond the capacity are dropped without
// notice, and count tells how many were stored, not how many exist. A null list gives a count of
// 0.
void PlacementListStore(const char* const* files, int32_t fileCount, int32_t capacity,
                        int32_t* count, const char** list) {
    int32_t stored = 0;
    if (list != nullptr) {
        for (int32_t i = 0; i < capacity; ++i) list[i] = nullptr;
        for (int32_t i = 0; i < fileCount; ++i) {
            if (files[i] != nullptr && stored < capacity) list[stored++] = files[i];
        }
    }
    if (count != nullptr) *count = stored;
}

}  // namespace

void SceneGetPlacementFiles(int32_t n, int32_t capacity, int32_t* count, const char** list) {
    const MissionRecord* m = SceneGetMission(n);
    // Without a mission the file count is 0, so the null file array is never read.
    PlacementListStore(m != nullptr ? m->placement : nullptr, m != nullptr ? 2 : 0, capacity, count,
                       list);
}

void StageGetPlacementFiles(int32_t stage, int32_t capacity, int32_t* count, const char** list) {
    const StageRecord* s = StageGetRecord(stage);
    // The stage has a single name, so its address is passed as an array of one.
    PlacementListStore(s != nullptr ? &s->placement : nullptr, s != nullptr ? 1 : 0, capacity,
                       count, list);
}

const StageLightSet* StageGetLightSet(int32_t stage) {
    return StageField(stage, &StageRecord::lightSet);
}

const StageShadowColours* StageGetShadowColours(int32_t stage) {
    return StageField(stage, &StageRecord::shadowColours);
}

// A stage has two scene colours, so i must be 0 or 1.
const StageSceneColour* StageGetSceneColour(int32_t stage, int32_t i) {
    const StageRecord* s = StageGetRecord(stage);
    return s != nullptr && i >= 0 && i < 2 ? s->sceneColour[i] : nullptr;
}

const StageLightEntry* StageGetLightEntry(int32_t stage) {
    return StageField(stage, &StageRecord::lightEntry);
}

// Indexes a table of its own rather than the stage record, so it repeats the range check. A valid
// stage always gives a non-null address.
const SharedEffectScene* StageGetEffectScene(int32_t stage) {
    return stage >= 0 && stage < STAGE_COUNT ? &StageEffectSceneTable[stage] : nullptr;
}

const SharedEffectScene* CharaGetEffectScene(int32_t type) {
    return type >= 0 && type < CHARA_TYPE_COUNT ? &CharaEffectSceneTable[type] : nullptr;
}
