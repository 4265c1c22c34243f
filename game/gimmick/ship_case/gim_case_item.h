// A target spilled from a broken case: it tumbles like its case, counts
// towards the ship's shooting mission when shot (the tenth clears it) and
// fades away when left alone.
#pragma once

#include <cstdint>

#include "game/gimmick/ship_case/gim_case_box.h"

class CHitCollider;

class CGimCaseItem : public CGimCaseBox {
public:
    static constexpr int32_t kHitPoints = 5;
    static constexpr float kSphereRadius = 3.0f;
    static constexpr uint32_t kCueShot = 0x80000000u | 10200u;
    static constexpr int32_t kClearCondition = 6;
    static constexpr int32_t kClearCount = 10;
    static constexpr int32_t kTargetStatistic = 26;

    // A task child of its case, not registered.
    CGimCaseItem(CGimCaseBox* owner, const GimCaseRecord& record, float life);
    ~CGimCaseItem() override;

    void Main() override;
    void Draw() override;

    CHitCollider* GetSphere() const { return m_Sphere; }

private:
    void Shot();

    CHitCollider* m_Sphere = nullptr;
};
