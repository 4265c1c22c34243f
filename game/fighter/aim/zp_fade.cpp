// The fade of the types that turn translucent while they run.
#include <algorithm>

#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_frame_step.h"

void CZp::FadeStep() {
    if (UsesFade() == 0) return;
    const CsdRecord* csd = GetCsdRecord();
    if (csd == nullptr) return;
    const float step = ZpFrameAdvance();
    m_fadeTimer = std::max(m_fadeTimer - step, 0.0f);
    if (!IsMoving()) m_fadeTimer = csd->fadeFrames;
    if (IsMoving() && !IsHitReacting() && !IsDamaged() && !IsBlownOff() && m_fadeTimer > 0.0f) {
        m_fade -= csd->fadeLoss * step;
        RequestDefault(60);
    } else {
        // Standing still keeps the timer full for the next run.
        if (IsMoving()) m_fadeTimer = 0.0f;
        m_fade += csd->fadeGain * step;
        RequestDefault(61);
    }
    m_fade = std::min(std::max(m_fade, csd->fadeMinimum), 1.0f);
    m_player.SetAlpha(m_fade);
    m_player.SetTranslucent(m_fade < 1.0f ? 1 : 0);
}
