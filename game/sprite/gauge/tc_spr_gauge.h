// The life bars of the HUD and their companions, kinds 2 to 9 and 11: the own
// (even kinds) and the opponent's or second rival's (odd kinds) bar, static
// frame, damage trail and danger mark, and a plain bar. Frame 0 of a bar is
// full, frame 100 empty.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

constexpr float SPR_GAUGE_SIDE_OFFSET = -612.0f;  // halved on the narrow screen
constexpr float SPR_GAUGE_TRAIL_DELAY = 60.0f;
constexpr int32_t SPR_GAUGE_DANGER_MUSIC = 13;

class TCSprGauge : public TCSpr {
public:
    // record[0] is the kind; charaSlot above 1 reads life record 2, else 1
    // (odd kinds).
    TCSprGauge(MlTask* parent, const TCSprInfo* info, const int32_t record[5], int32_t charaSlot);

    void Main() override;
    void Draw() override;

    // Shown value = own life x rate, truncated.
    void SetValueRate(float rate);

    int32_t GetKind() const { return m_record[0]; }
    int32_t GetShownValue() const { return m_shown; }
    int32_t GetMaximum() const { return m_maximum; }
    float GetDelay() const { return m_delay; }
    float GetSideOffset() const { return m_sideOffset; }
    // 100 - shown / maximum x 100; 100 (empty) without a maximum.
    float GetTarget() const;

private:
    bool IsOwn() const { return (GetKind() & 1) == 0; }
    int32_t LifeRecord() const { return m_charaSlot > 1 ? 2 : 1; }
    int32_t ReadLife() const;
    void RunRule();
    void RunOpponentBar(int32_t old);
    void RunTrail(int32_t old);
    void RunDanger(int32_t life);
    // The frame moved up by the frame step, not past the target.
    void FollowTarget();

    int32_t m_record[5] = {};
    int32_t m_shown = 0;
    int32_t m_maximum = 0;
    int32_t m_charaSlot;
    float m_delay = 0.0f;
    float m_sideOffset = SPR_GAUGE_SIDE_OFFSET;
};
