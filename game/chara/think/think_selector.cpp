// The think selector of a controller type.
#include "game/chara/think/think_selector.h"

#include "game/chara/player_sync/player_sync.h"
#include "game/stage/scene/scene_table.h"

namespace {

// Scenes whose computer players think in scene kind.
bool IsSceneKindScene(int32_t scene) {
    static constexpr int32_t kScenes[] = {15, 26, 36, 58, 72, 78, 81, 103, 117, 120, 125};
    for (int32_t s : kScenes) {
        if (s == scene) return true;
    }
    return false;
}

}  // namespace

ThinkSelector MakeThinkSelector(int32_t controllerType) {
    PlayerStatus status{};
    PlayerSync::GetStatus(&status, 0);
    ThinkSelector selector{};
    // The play type is read from player slot 0's status. The -1 matches no listed scene, so
    // outside story play the kind below is 0 or 1.
    selector.sceneCode = status.byte[PLAYER_STATUS_PLAY_TYPE] != 0 ? -1 : GetSceneNo();
    // Tested before the scene, so these types get kind 1 even in a listed scene; the scene code
    // stays filled in.
    if (controllerType == 11 || controllerType == 15 || controllerType == 16) {
        selector.thinkKind = 1;
    } else {
        selector.thinkKind = IsSceneKindScene(selector.sceneCode) ? 2 : 0;
    }
    return selector;
}
