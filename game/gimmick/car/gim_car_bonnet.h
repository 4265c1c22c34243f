// The car's bonnet: passes its hits on to the body, flaps up and bounces
// down with each hit, smokes once when the car is down to half its life and
// blows off when the car explodes.
#pragma once

#include <cstdint>

#include "game/gimmick/car/gim_car_part.h"

namespace CCollMgr {
class Collider;
}

class CGimCarBonnet : public CGimCarPart {
public:
    static constexpr float kSmokeFrames = 120.0f;

    CGimCarBonnet(CGimCarPart* owner, int32_t hp, int32_t index);
    ~CGimCarBonnet() override;

    void Main() override;
    void Draw() override { DrawPart(); }

    float GetFlapVelocity() const { return m_flapVel; }
    float GetSmokeTime() const { return m_smokeTime; }

private:
    void Flap();
    void Smoke();
    void StopSmoke();

    float m_flapVel = 0.0f;
    float m_flapAccel = 20000.0f;
    float m_flapTime = 0.0f;
    GimEffectHandle m_fireTask;
    [[maybe_unused]] CCollMgr::Collider* m_wallPiece = nullptr;
    float m_smokeTime = 0.0f;
};
