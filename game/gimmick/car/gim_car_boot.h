// The car's boot lid: sparks and a sound when shot (the car's life is not
// touched), blown off when the car explodes.
#pragma once

#include <cstdint>

#include "game/gimmick/car/gim_car_part.h"

class CGimCarBoot : public CGimCarPart {
public:
    CGimCarBoot(CGimCarPart* owner, int32_t hp, int32_t index);
    ~CGimCarBoot() override { ReleaseAll(); }

    void Main() override;
    void Draw() override { DrawPart(); }
};
