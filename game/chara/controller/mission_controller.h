// The controllers of special missions (types 5, 6, 7, 8, 10, 13, 14, 17 and
// 20): the cabinet's own player plays the character as with a link
// controller of player slot 0, but the mission fixes the aim point, and some
// types store it as the scene's result position or report mission
// conditions.
#pragma once

#include "game/chara/controller/link_controller.h"

class CMissionController : public CLinkController {
public:
    CMissionController(CZp* owner, int32_t type) : CLinkController(owner, 0), m_type(type) {}
    void UpdateAim() override;
    int32_t GetType() const { return m_type; }

    // Type 8 fails the mission when its character comes this close to the
    // kind-2 gimmick (height ignored).
    static constexpr float kFailRadius = 20.0f;

private:
    void AimType8();
    // Aim point and the scene's result position.
    void AimAndStore(const QvVector4& point);

    int32_t m_type;
    float m_failRadius = kFailRadius;
};

namespace MissionControllers {
// Whether the type is one of a special mission.
bool IsMissionType(int32_t type);
}  // namespace MissionControllers
