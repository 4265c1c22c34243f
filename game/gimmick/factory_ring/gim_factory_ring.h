// The factory's ring: a ring-shaped machine part riding the floor of its
// stage area that turns about its vertical axis when it is shot or kicked, a
// sixteenth of a turn to one side or the other by the quarter that was hit,
// never more than an eighth of a turn from where it was placed. Hiding
// places may lean on it; it takes no damage.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CGimFactoryRing : public CGimBase {
public:
    static constexpr int32_t kBank = 469;
    static constexpr int32_t kObject = 12;
    static constexpr int32_t kObject2 = 13;
    static constexpr int32_t kColl = 123;
    static constexpr int32_t kWallColl = 122;
    static constexpr uint32_t kCueHit = 0x80002777u;
    static constexpr int32_t kStep = 2048;       // a sixteenth of a turn
    static constexpr int32_t kLimit = 8192;      // an eighth of a turn
    static constexpr float kTurnPerFrame = 409.0f;

    // Nodes 0 and 1: the placement record and {hit points}. Without them
    // the ring stays inert.
    CGimFactoryRing(MlTask* loader, const uint8_t* root, const uint8_t* record);
    ~CGimFactoryRing() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    // A body contact of attack code 3, 5 or 13 not seen last frame: handed
    // to the (ignoring) damage and 1; anything else forgets the last one.
    bool CheckBodyHits();

    // +2048 or -2048 for a world hit point: its y taken as 0, in the
    // ring's frame, + when x and z have the same sign (0 counting as +).
    int32_t StepForHit(const QvVector4& world) const;

    int32_t GetRingState() const { return m_ringState; }
    int32_t GetTargetYaw() const { return m_targetYaw; }
    int32_t GetBaseYaw() const { return m_baseYaw; }
    float GetFloorOffset() const { return m_bgOffsetZ; }
    HyObject* GetDrawObject() const { return m_drawObj; }
    HyObject* GetSecondObject() const { return m_ringObj2; }

private:
    void Turn();
    void BuildMatrix();

    HyObject* m_ringObj2 = nullptr;
    int32_t m_ringState = 0;
    float m_bgOffsetZ = 0.0f;
    int32_t m_targetYaw = 0;
    int32_t m_baseYaw = 0;
};
