// An effect of the time bomb (sparks of a hit, the explosion): effect
// `number` of the shared effect scene (bank 466) at a placement matrix. It
// ends itself when the effect has finished; without the scene it idles
// until its parent goes.
#pragma once

#include <cstdint>

#include "game/gimmick/factory_arm/gim_scene_fx.h"

class THongkongBombEffect : public TGimSceneFx {
public:
    static constexpr int32_t kEffectBank = 466;

    THongkongBombEffect(MlTask* parent, int32_t number, const QvMatrix& place)
        : TGimSceneFx(parent, number, kEffectBank, place) {}

    int32_t GetNumber() const { return GetItem(); }
    const QvMatrix& GetPlace() const { return GetFxMatrix(); }
};
