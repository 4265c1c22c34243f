// The think selector: which think tables a computer player uses. Worked out
// by the controller factory for every controller from its type and the scene.
#pragma once

#include <cstdint>

struct ThinkSelector {
    int32_t sceneCode;  // the scene number, -1 outside story play
    int32_t thinkKind;  // 0 standard, 1 set by the game flow, 2 scene
};

// The selector for a controller type in the current scene.
ThinkSelector MakeThinkSelector(int32_t controllerType);
