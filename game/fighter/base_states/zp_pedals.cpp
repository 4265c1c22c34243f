// A character's input record and the pedal sides derived from it every
// frame: the side newly pressed, the side held and the repeat of a held
// side within the repeat window.
#include "framework/core/frame_timer.h"
#include "game/chara/controller/controller.h"
#include "game/fighter/zp/zp.h"

namespace {

// A pair of pedal bytes as a side: both 2, B 1, A 0, none 2.
int32_t PedalSide(uint8_t a, uint8_t b) {
    if (a != 0 && b != 0) return 2;
    if (b != 0) return 1;
    return a != 0 ? 0 : 2;
}

}  // namespace

void CZp::CopyInput() {
    if (m_controller != nullptr) m_input = *m_controller->GetInputFrame();
}

int32_t CZp::ResetPedals() {
    m_coverSide = m_pedalPressSide = m_pedalHoldSide = m_pedalRepeatSide = 2;
    m_pedalGap = m_pedalLastGap = 0.0f;
    return 2;
}

void CZp::StepPedals() {
    m_pedalPressSide = PedalSide(m_input.pedalAPressed, m_input.pedalBPressed);
    m_pedalHoldSide = PedalSide(m_input.pedalAHeld, m_input.pedalBHeld);
    m_pedalRepeatSide = 2;
    if (m_pedalHoldSide != 2) {
        const CsdRecord* csd = GetCsdRecord();
        const float window = csd != nullptr ? static_cast<float>(csd->doublePressWindow) : 0.0f;
        if (m_pedalHoldSide == m_lastHoldSide && m_pedalGap < window) {
            m_pedalLastGap = m_pedalGap;
            m_pedalRepeatSide = m_pedalHoldSide;
        }
        m_pedalGap = 0.0f;
        m_lastHoldSide = m_pedalHoldSide;
    }
    m_pedalGap += CFrameTimer::GetScaledStep();
}
