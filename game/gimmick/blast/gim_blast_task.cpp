// The blast sphere task.
#include "game/gimmick/blast/gim_blast_task.h"

#include <algorithm>

#include "framework/core/frame_timer.h"
#include "game/collision/body/body_collider.h"

TGimBlastTask::TGimBlastTask(MlTask* parent, const GimBlastRecord* record, int32_t attackCode,
                             int32_t secondCode, int32_t killWhenDone)
    : ApTask(parent) {
    m_centre = record->centre;
    m_radius = record->startRadius;
    m_endRadius = record->endRadius;
    m_lifetime = record->lifetime;
    m_growth = record->growth;
    m_queryKind = record->queryKind;
    // A negative placement damage would read as about 4.29e9: none instead.
    m_damage = record->damage < 0 ? 0u : uint32_t(record->damage);
    m_attackCode = attackCode;
    m_secondCode = secondCode;
    m_killWhenDone = killWhenDone;
}

void TGimBlastTask::Prepare() {
    m_tested = false;
    if (m_killWhenDone != 0 && m_lifetime <= 0.0f) return;
    // {0, damage, attack code, second code, 0, 0, 0, 1.0}
    BodyHitInfo info;
    BodyHitInfo::Clear(&info);
    info.power = float(m_damage);
    info.kind = m_attackCode;
    info.area = m_secondCode;
    m_tested = true;
    switch (m_queryKind) {
    case 1:
        CBodyMgr::TestAllGroup1(&m_centre, m_radius, &info);
        break;
    case 2:
        CBodyMgr::TestAllGroup0(&m_centre, m_radius, &info);
        break;
    default:
        CBodyMgr::TestAll(&m_centre, m_radius, &info);
        break;
    }
}

void TGimBlastTask::Main() {
    // Growth is per frame, whatever the step; the lifetime follows the step.
    if (m_lifetime > 0.0f && m_endRadius > m_radius) m_radius = std::min(m_endRadius, m_radius + m_growth);
    m_lifetime -= CFrameTimer::GetScaledStep();
    if (m_killWhenDone != 0 && m_lifetime < 0.0f) Kill();
}
