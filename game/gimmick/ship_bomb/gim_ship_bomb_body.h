// The ship's bouncing bomb: thrown up at its dispenser, it falls onto the
// rocking deck, bounces, slides with the roll and rocks about z; a shot
// kicks it away; it explodes when its fuse runs out, when a player's fighter
// comes close or when shot to nothing, lingers invisible for 100 frames and
// then tells its dispenser that it is done (the task's finished bit).
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/effect_task/gim_effect_task.h"

class CGimShipBombBody : public CGimBase {
public:
    static constexpr int32_t kBank = 474;
    static constexpr int32_t kCommonBank = 466;
    static constexpr int32_t kColliderItem = 205;
    static constexpr float kFuse = 2400.0f;
    static constexpr float kNearSquared = 200.0f;
    static constexpr uint32_t kCueExplode = 0x80000000u | (2u << 16) | 30005u;

    // A task child of the dispenser with its hit points and area, thrown
    // from the point; u and v from the stage's random block.
    CGimShipBombBody(CGimBase* owner, const QvVector4& start, float fuse);
    ~CGimShipBombBody() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetPhase() const { return m_Phase; }
    int32_t IsExploded() const { return m_Exploded; }
    float GetFuse() const { return m_Fuse; }
    float GetFallSpeed() const { return m_FallSpeed; }
    float GetPushSpeed() const { return m_PushSpeed; }
    int32_t GetPushDir() const { return m_PushDir; }
    int32_t GetRollAmp() const { return m_RollAmp; }
    float GetSlide() const { return m_Slide; }
    HyObject* GetDrawObject() const { return m_drawObj; }

private:
    void Move(float dt);
    void Kick();
    void Explode();

    CGimBase* m_Owner = nullptr;
    int32_t m_Phase = 0;
    int32_t m_ModelItem = 1;
    int32_t m_Exploded = 0;
    float m_Fuse = kFuse;
    GimEffectRequest m_Effect{};
    QvVector4 m_Floor{};
    int32_t m_PushDir = 0;
    float m_Slide = 0.0f;
    float m_FallSpeed = 0.0f;
    float m_PushSpeed = 0.0f;
    int32_t m_RollDir = 1;
    int32_t m_RollAmp = 36864;
    int32_t m_BounceFrames = 0;
    int32_t m_PushFrames = 0;
};
