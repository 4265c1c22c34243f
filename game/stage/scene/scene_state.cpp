// The scene state: the current scene, its result with the delay after it,
// the mark, the result argument, the two points and the user word.
#include <cstring>

#include "framework/core/frame_timer.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/sprite/mission/tc_spr_set.h"
#include "game/stage/scene/scene_table.h"

namespace {

// Holds the progress of the current scene in one shared g_scene, which the functions below read
// and write directly. SetSceneNo starts a scene as running, and SceneCheckClear or SceneCheckFail
// then passes a condition to SceneCheckResult, which may settle the result. From then on
// SceneTickTimer counts down the delay given with the deciding check and raises delayOver.
// SetSceneNo must come before the checks, because they take their mask from the mission of the
// current scene.
struct SceneState {
    int32_t sceneNo = -1;
    int32_t result = SCENE_RESULT_RUNNING;
    int32_t clearCondition = 0;
    int32_t failCondition = 0;
    float delay = 0.0f;
    int32_t delayOver = 0;
    // Survives SetSceneNo, so it can carry over into the next scene; SceneReset puts it back to
    // -1.
    int32_t resultArg = -1;
    int32_t mark = -1;
    float target[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float look[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    intptr_t user = 0;
};

SceneState g_scene;

// The module's marker: only its existence matters.
struct SceneTableMarker {
    int32_t unused;
};
SceneTableMarker* g_sceneMarker = nullptr;

// The kind-17 mission sprite set hides both its arrows.
void SceneTellMissionSprites() {
    if (SceneGetKind() != 17 || g_CtrlGenerate == nullptr ||
        g_CtrlGenerate->missionSprites == nullptr)
        return;
    g_CtrlGenerate->missionSprites->HideChildren();
}

// Condition 1 decides whatever the mask holds; another condition decides when its bit is set. With
// mask 8, condition 3 decides, while condition 2 leaves the scene running but still stores its
// delay and condition.
void SceneCheckResult(int32_t condition, float delay, uint32_t mask, int32_t decided,
                      int32_t* lastCondition) {
    // Keeps the first decision, and also stops later checks from restarting a delay that is
    // already running down.
    if (g_scene.result != SCENE_RESULT_RUNNING) return;
    bool changed = false;
    if (condition == 1) {
        g_scene.result = decided;
        changed = true;
    }
    // The & 31 keeps the shift count below the mask's 32 bits, since a larger shift is undefined
    // in C++.
    if ((mask >> (uint32_t(condition) & 31u) & 1u) != 0) {
        g_scene.result = decided;
        changed = true;
    }
    if (changed) SceneTellMissionSprites();
    g_scene.delay = delay;
    *lastCondition = condition;
}

}  // namespace

void SceneTableCreate() {
    // A repeated create keeps the existing marker but still resets the state.
    if (g_sceneMarker == nullptr) g_sceneMarker = new SceneTableMarker{};
    SceneReset();
}

void SceneTableRelease() {
    delete g_sceneMarker;
    g_sceneMarker = nullptr;
}

void SceneReset() {
    g_scene.result = SCENE_RESULT_RUNNING;
    g_scene.sceneNo = -1;
    g_scene.delayOver = 0;
    g_scene.resultArg = -1;
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(g_scene.target, origin, sizeof origin);
    g_scene.mark = -1;
    g_scene.delay = 0.0f;
    g_scene.clearCondition = 0;
    g_scene.failCondition = 0;
}

void SceneTickTimer() {
    if (g_scene.result == SCENE_RESULT_RUNNING) return;
    // The test is strictly below 0: with a step of 1.0, a delay of 2.0 goes 1, 0, -1 and raises
    // the flag on the third tick.
    g_scene.delay -= CFrameTimer::GetScaledStep();
    if (g_scene.delay < 0.0f) g_scene.delayOver = 1;
}

int32_t SceneNoLookup(int32_t character, int32_t step) {
    // The limit is SCENE_STEPS (22), not the row width of 24, whose last two columns are -1
    // filler.
    if (character < 0 || character >= SCENE_ROWS || step < 0 || step >= SCENE_STEPS) return -1;
    return SceneNoTable[character][step];
}

void SetSceneNo(int32_t n) {
    g_scene.sceneNo = n;
    g_scene.result = SCENE_RESULT_RUNNING;
    g_scene.clearCondition = 0;
    g_scene.failCondition = 0;
    g_scene.delay = 0.0f;
    g_scene.delayOver = 0;
}

int32_t GetSceneNo() { return g_scene.sceneNo; }
void SceneMarkCurrent() { g_scene.mark = g_scene.sceneNo; }
// With no mark set, the mark is -1, so asking about -1 returns 1.
int32_t SceneIsMarked(int32_t n) { return n == g_scene.mark ? 1 : 0; }
void SceneClearMark() { g_scene.mark = -1; }

void SceneCheckClear(int32_t condition, float delay) {
    // Without a mission the mask is 0, so just condition 1 can decide.
    const MissionRecord* m = SceneGetMission(g_scene.sceneNo);
    SceneCheckResult(condition, delay, m != nullptr ? m->clearMask : 0u, SCENE_RESULT_CLEARED,
                     &g_scene.clearCondition);
}

void SceneCheckFail(int32_t condition, float delay) {
    const MissionRecord* m = SceneGetMission(g_scene.sceneNo);
    SceneCheckResult(condition, delay, m != nullptr ? m->failMask : 0u, SCENE_RESULT_FAILED,
                     &g_scene.failCondition);
}

int32_t SceneGetResult() { return g_scene.result; }
int32_t SceneGetClearCondition() { return g_scene.clearCondition; }
int32_t SceneGetFailCondition() { return g_scene.failCondition; }
int32_t SceneIsDelayOver() { return g_scene.delayOver; }
void SetSceneResultArg(int32_t v) { g_scene.resultArg = v; }
int32_t GetSceneResultArg() { return g_scene.resultArg; }

void SceneSetTargetPos(const float* v) {
    if (v != nullptr) std::memcpy(g_scene.target, v, sizeof g_scene.target);
}
void SceneGetTargetPos(float* v) {
    if (v != nullptr) std::memcpy(v, g_scene.target, sizeof g_scene.target);
}
void SceneSetLookPos(const float* v) {
    if (v != nullptr) std::memcpy(g_scene.look, v, sizeof g_scene.look);
}
void SceneGetLookPos(float* v) {
    if (v != nullptr) std::memcpy(v, g_scene.look, sizeof g_scene.look);
}

void SceneSetUserPtr(intptr_t p) { g_scene.user = p; }
intptr_t SceneGetUserPtr() { return g_scene.user; }
// Adds to the plain integer, with no scaling by an element size.
void SceneAddUserPtr(intptr_t d) { g_scene.user += d; }
