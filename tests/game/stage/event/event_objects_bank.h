// Bank 161 as the game's id table wants it, whose effect (items 90, 91)
// holds the event's sixteen posed objects: emitters 100 to 115, each with a
// model leaf of the bank's quad model (item 63).
#pragma once

#include <vector>

#include "effects/runtime/model_node/lck_object_node.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "game/stage/event/event_scene.h"
#include "tests/effects/runtime/effect/play_desc.h"
#include "tests/engine/effect_scene/effect_scene_fixture.h"

inline BankWriter EventObjectsBank() {
    std::vector<EffectEmitterDesc> emitters;
    for (int32_t i = 0; i < TEventScene::kObjects; ++i) {
        EffectLeafDesc leaf = PlayLeaf({});
        leaf.record.rendererKind = LCK_RENDERER_MODEL;
        leaf.resourceLists[0] = {1};  // kModelId
        EffectEmitterDesc emitter = PlayEmitter({leaf});
        emitter.record.id = uint32_t(TEventScene::kFirstObjectId + i);
        emitters.push_back(emitter);
    }
    return CommonBank(WriteEffectData({PlayEffect(emitters)}), SceneResourceList({kTexListId, kModelId}));
}
