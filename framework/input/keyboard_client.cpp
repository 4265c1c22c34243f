// Keyboard clients: two key snapshots per client and their queries.
#include "framework/core/debug.h"
#include "framework/input/keyboard_server.h"

// The server has to exist first. A client built without one is marked failed and does not join the
// list that Execute updates.
PlKeyboard::PlKeyboard() {
    m_tag = PlMakeTag("KBDC");
    PlKeyboardServer* server = PlKeyboardGetServer();
    if (server == nullptr) {
        PlWarningPrintf("Keyboard server does not exist.");
        m_status |= PL_STATUS_FAILED;
        return;
    }
    m_server = server;
    server->Register(this);
}

PlKeyboard::~PlKeyboard() {
    // The server's destructor clears this pointer in its clients, so either side may be destroyed
    // first.
    if (m_server != nullptr) m_server->Unregister(this);
    m_server = nullptr;
}

int PlKeyboard::Update() {
    if (m_server == nullptr) return 0;
    // Switches between snapshots 0 and 1, so the new table overwrites the older one and the last
    // remains for comparison.
    m_current ^= 1;
    uint8_t* current = m_snapshots[m_current];
    m_server->CopyKeyTable(current);
    for (int k = 0; k < PL_KEYBOARD_KEYS; ++k) {
        m_framesHeld[k] = (current[k] & PL_KEY_DOWN) != 0 ? m_framesHeld[k] + 1 : 0;
    }
    return 1;
}

int PlKeyboard::IsHeld(int32_t keycode) const {
    if (keycode < 0 || keycode >= PL_KEYBOARD_KEYS) return 0;
    return (Current()[keycode] & PL_KEY_DOWN) != 0 ? 1 : 0;
}

int PlKeyboard::IsPressed(int32_t keycode) const {
    if (keycode < 0 || keycode >= PL_KEYBOARD_KEYS) return 0;
    // Compares two snapshots, so a key that goes down and up between two updates is not noticed.
    return (Current()[keycode] & PL_KEY_DOWN) != 0 && (Previous()[keycode] & PL_KEY_DOWN) == 0 ? 1
                                                                                               : 0;
}

int PlKeyboard::IsReleased(int32_t keycode) const {
    if (keycode < 0 || keycode >= PL_KEYBOARD_KEYS) return 0;
    return (Current()[keycode] & PL_KEY_DOWN) == 0 && (Previous()[keycode] & PL_KEY_DOWN) != 0 ? 1
                                                                                               : 0;
}

int PlKeyboard::IsRepeat(int32_t keycode) const {
    if (keycode < 0 || keycode >= PL_KEYBOARD_KEYS) return 0;
    if (IsPressed(keycode) != 0) return 1;
    const int32_t frames = m_framesHeld[keycode];
    // Multiples count from the press, not from the end of the delay. With delay 20 and interval 6,
    // repeats come at frames 24, 30 and 36.
    return frames > m_repeatDelay && frames % m_repeatInterval == 0 ? 1 : 0;
}

void PlKeyboard::SetRepeat(int32_t delay, int32_t interval) {
    m_repeatDelay = delay;
    // Values below 2 become 1, which keeps the modulo in IsRepeat from dividing by zero.
    m_repeatInterval = interval < 2 ? 1 : interval;
}

int32_t PlKeyboard::GetRepeat(int32_t* delay, int32_t* interval) const {
    if (delay != nullptr) *delay = m_repeatDelay;
    if (interval != nullptr) *interval = m_repeatInterval;
    return m_repeatInterval;
}
