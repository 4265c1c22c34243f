// The rolling drum a dispenser sends: it rolls down its kind's motion,
// bounces with a sound, and explodes near player 0's character, at its
// kind's scripted frame or when shot away. One that reaches the end of its
// motion fades out and leaves; one that exploded stays, invisible.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/effect_task/gim_effect_task.h"

class HyMotion;

inline constexpr int32_t GIM_DRUM_ROLLER_KINDS = 21;

struct GimDrumRollerRequest {
    int32_t bank;
    int32_t kind;        // 0..20
    int32_t waitForEnd;  // fade out at the motion's end
    float speed;
    int32_t model;       // the roller model's object number
    int32_t collider;    // the gun-hit and sight mesh item
};

// A kind's motion item, scripted explosion frame (-1: none) and bounce
// frames (ending in -1); kinds outside 0..20 take kind 0.
struct GimDrumRollerKind {
    int32_t explodeFrame;
    int32_t bounces[6];
};
const GimDrumRollerKind& GimDrumRollerKindOf(int32_t kind);

class CGimDrumRoller : public CGimBase {
public:
    static constexpr int32_t kMotionBase = 82;
    static constexpr int32_t kCommonBank = 466, kFireEffect = 19;
    static constexpr float kNearPlayer = 10.0f;
    static constexpr float kFade = 0.01f;
    static constexpr int32_t kBlastDamage = 40, kBlastCode = 14;
    static constexpr uint32_t kCueBounce = 0x80000000u | (5u << 16) | 30304u;
    static constexpr uint32_t kCueBurst = 0x80000000u | (2u << 16) | 30005u;

    // Under the drum, with its life, position, blast damage and area.
    CGimDrumRoller(CGimBase* drum, const GimDrumRollerRequest* request, int32_t lifetime);
    ~CGimDrumRoller() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetKind() const { return m_kind; }
    int32_t GetRollerState() const { return m_rollerState; }
    float GetMotionFrame() const { return m_motionFrame; }
    float GetEndFrame() const { return m_endFrame; }
    bool IsFinished() const { return m_finished != 0; }
    bool HasExploded() const { return m_exploded; }

private:
    void Roll();
    void Explode();
    void Advance();
    void LifetimeAndEnd();

    int32_t m_kind = 0;
    int32_t m_model = 0;
    int32_t m_collider = 0;
    HyMotion* m_motion = nullptr;
    float m_motionFrame = 0.0f;
    float m_endFrame = 0.0f;
    float m_speed = 1.0f;
    int32_t m_finished = 0;
    int32_t m_bounceIndex = 0;
    float m_lifetime = 0.0f;
    int32_t m_waitForEnd = 0;
    int32_t m_rollerState = 0;
    bool m_exploded = false;
    GimEffectRequest m_effectRequest{};
};
