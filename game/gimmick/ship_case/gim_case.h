// The invisible case thrower of the ship's shooting mission: once the
// mission runs it throws a case up from its place whenever the remaining
// time passes a mark of its schedule, and keeps the mission's count of
// targets shot.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CGimCase : public CGimBase {
public:
    static constexpr int32_t kBank = 474;
    static constexpr int32_t kMarks = 10;
    static constexpr int32_t kMissionTarget = 10;

    // Nodes 0 and 1: the placement and parameter records (word 0: the hit
    // points every case gets). Sets the targets' count back to 0.
    CGimCase(MlTask* parent, const uint8_t* root, const uint8_t* record);
    ~CGimCase() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override {}

    int32_t GetPhase() const { return m_Phase; }
    int32_t GetNextMark() const { return m_Next; }
    int32_t GetSchedule() const { return m_Set; }
    float GetPrevRemain() const { return m_PrevRemain; }
    // Mark i of schedule s in seconds of remaining time; -1 past the end.
    static float GetMark(int32_t s, int32_t i);

private:
    void ThrowAtMarks();
    void Throw();

    const uint8_t* m_Param = nullptr;
    int32_t m_Phase = 0;
    float m_PrevRemain = 0.0f;
    int32_t m_Next = 0;
    int32_t m_Set = 1;
};

// The mission's count of targets shot (one for the whole program): +1 and
// the new count; the count.
int32_t GimCaseCountTarget();
int32_t GimCaseGetTargetCount();
