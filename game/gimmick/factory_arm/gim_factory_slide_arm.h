// The factory's sliding arm: the arm, which in addition slides in a straight
// line to its target over its travel frames once player 0's fighter comes
// strictly within its slide radius (x-z).
#pragma once

#include <cstdint>

#include "game/gimmick/factory_arm/gim_factory_arm.h"

class CGimFactorySlideArm : public CGimFactoryArm {
public:
    CGimFactorySlideArm(MlTask* parent, const GimSlideArmRecord& record);
    ~CGimFactorySlideArm() override = default;

    void Main() override;

    int32_t GetSlideState() const { return m_SlideState; }
    const QvVector4& GetSlideTarget() const { return m_SlideTarget; }
    const QvVector4& GetSlideVel() const { return m_SlideVel; }
    float GetSlideFramesLeft() const { return m_SlideFramesLeft; }
    float GetSlideRadiusSq() const { return m_SlideRadiusSq; }

private:
    int32_t m_SlideState = 0;  // 0 waiting, 1 sliding, 2 done
    QvVector4 m_SlideTarget{};
    float m_SlideFramesLeft = 0.0f;
    float m_SlideRadiusSq = 0.0f;
    QvVector4 m_SlideVel{};
};
