// Random pedal presses.
#include "game/chara/controller/random_controller.h"

#include "graphics/lib/math/qv_random.h"

void CRandomController::ReadInput() {
    // The cast drops the fraction, so 79.9 becomes 79 and presses nothing, while 80.0 presses
    // pedal A.
    const auto r = static_cast<int32_t>(qvRandomFloat(100.0f));
    if (r >= 80 && r <= 89) {
        m_current.pedalAPressed = m_current.pedalAHeld = 1;
    } else if (r >= 90 && r <= 99) {
        m_current.pedalBPressed = m_current.pedalBHeld = 1;
    }
}
