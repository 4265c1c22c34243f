// The factory's sliding arm.
#include "game/gimmick/factory_arm/gim_factory_slide_arm.h"

#include "game/collision/gun_hit/coll_query.h"
#include "game/gimmick/factory_arm/gim_factory_common.h"

// Adds a straight slide to the arm. The constructor divides the way to the target by the travel
// frames, which must not be 0: 60 units in 30 frames give 2 per frame. Main moves the arm first
// and runs the base Main afterwards, so the base's activation test measures from the moved
// position.
CGimFactorySlideArm::CGimFactorySlideArm(MlTask* parent, const GimSlideArmRecord& record)
    : CGimFactoryArm(parent, record.arm) {
    m_SlideTarget = record.target;
    m_SlideFramesLeft = record.frames;
    m_SlideRadiusSq = record.slideRadius * record.slideRadius;
    const float f = record.frames;
    m_SlideVel = {(m_SlideTarget.x - m_ArmPos.x) / f, (m_SlideTarget.y - m_ArmPos.y) / f,
                  (m_SlideTarget.z - m_ArmPos.z) / f, (m_SlideTarget.w - m_ArmPos.w) / f};
}

void CGimFactorySlideArm::Main() {
    float d = 0.0f;
    if (m_SlideState == 0 && GimFactory::PlayerDistanceSq(m_ArmPos, &d) && d < m_SlideRadiusSq) m_SlideState = 1;
    if (m_SlideState == 1) {
        const float s = GimFactory::Step();
        m_ArmPos.x += m_SlideVel.x * s;
        m_ArmPos.y += m_SlideVel.y * s;
        m_ArmPos.z += m_SlideVel.z * s;
        m_ArmPos.w += m_SlideVel.w * s;
        // The countdown uses the same scaled step as the movement, so a changed speed alters how
        // long the slide takes and not its length.
        m_SlideFramesLeft -= s;
        m_ArmModelObj.SetMatrix(GimFactory::TranslationTo(m_ArmPos));
        if (m_ArmColl != nullptr) CollQuery::SetPosition(m_ArmColl, &m_ArmPos);
        if (m_SlideFramesLeft <= 0.0f) m_SlideState = 2;
    }
    CGimFactoryArm::Main();
}
