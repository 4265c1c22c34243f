// The battle introduction of a battle between linked cabinets: runs the rival
// appearance, signals the partner cabinet that this one is ready, and lets
// the appearance proceed to its climax once the partner answers (or from the
// second frame of waiting). One instance at a time, held by a module pointer
// while it lives.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

namespace RivalAppear {
class TRoot;
}

// Status word bit set while the rival appearance shows its climax.
constexpr uint32_t GAME_DATA_TASK_CLIMAX = 0x4;

class TGameDataTask : public ApTask {
public:
    // Null when allocation fails.
    static TGameDataTask* Create(MlTask* parent);
    explicit TGameDataTask(MlTask* parent);
    ~TGameDataTask() override;

    void Main() override;
    void Draw() override {}

    int32_t GetState() const { return m_state; }
    void SetPartnerReady() { m_partnerReady = 1; }

private:
    // Kills the appearance, sets the finished bit; state 4.
    void End();

    int32_t m_frame = 0;
    int32_t m_state = 0;
    RivalAppear::TRoot* m_rival = nullptr;
    int32_t m_partnerReady = 0;
};

// The live task's partner-ready flag; called when the partner's signal arrives.
void GameDataTaskSetPartnerReady();
// The live task, or null.
TGameDataTask* GameDataTaskGet();
