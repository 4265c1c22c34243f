// The pair of mission arrows at the screen's sides, made hidden by the
// set's first Main; controllers, gimmicks and the scene result show and hide
// them. Operations before the arrows exist do nothing.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TCSprMissionArrow;

class TCSprSet : public ApTask {
public:
    explicit TCSprSet(MlTask* parent);
    static TCSprSet* Create(MlTask* parent);

    void Main() override;

    void ShowChild();
    void ShowChild1();
    void HideChild();
    void HideChild1();
    void HideChildren();

    int32_t GetStep() const { return m_step; }
    TCSprMissionArrow* GetArrow(int32_t i) const { return m_arrows[i]; }

private:
    int32_t m_step = 0;
    float m_places[2][4] = {};
    TCSprMissionArrow* m_arrows[2] = {};
};
