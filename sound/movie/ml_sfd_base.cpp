/*
 * Ties each object's life to the system's slot table: construction asks for a slot, Release stops
 * the object and marks it, PassTtl counts down from then on, and destruction gives the slot back.
 */
#include "sound/movie/ml_sfd_base.h"

#include "framework/core/debug.h"
#include "sound/movie/ml_sfd_system.h"

MlSfdBase::MlSfdBase() {
    m_tag = MLSFD_TAG_BASE;
    MlSfdSystem* system = MlSfdSystemGet();
    if (system == nullptr || system->Regist(this) == 0) SetError();
}

MlSfdBase::~MlSfdBase() {
    if (m_ttl >= 0) PlWarningPrintf("[mlsfd]war: TTL doesn't pass.<%d>\n", m_ttl);
    if (MlSfdSystem* system = MlSfdSystemGet()) system->Unregist(this);
}

void MlSfdBase::Release() {
    Stop();
    DestroyOutput();
    m_status |= MLSFD_FLAG_RELEASED;
}

int MlSfdBase::PassTtl() {
    // With a TTL of 2, the passes after Release leave 1, 0 and -1, so the third one answers 1.
    if (IsReleased()) --m_ttl;
    return m_ttl < 0 ? 1 : 0;
}

bool MlSfdBase::IsError() const { return (m_status & MLSFD_FLAG_ERROR) != 0; }
bool MlSfdBase::IsReleased() const { return (m_status & MLSFD_FLAG_RELEASED) != 0; }
void MlSfdBase::SetError() { m_status |= MLSFD_FLAG_ERROR; }

void MlSfdBase::Dump() const {
    PlDebugPrintf("\n[mlsfd]-- base.\n");
    PlDebugPrintf("\tID  ... %u", uint32_t(m_id));
    PlDebugPrintf("\tTTL ... %d", m_ttl);
    PlDebugPrintf("--");
}
