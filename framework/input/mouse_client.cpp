// Mouse clients: per-frame button snapshots and their queries.
#include "framework/core/debug.h"
#include "framework/input/mouse_server.h"

// Takes a copy of the server's pointer position and button bytes once per step and answers the
// button and position queries from that copy. The server calls Update after it has computed the
// movement; comparing the new button state with the one before gives pressed and released, and a
// frame counter drives the repeat. Movement is not copied but read straight from the server's
// block, which a client holds only while it is registered.
PlMouse::PlMouse() {
    m_tag = PlMakeTag("MUSC");
    PlMouseServer* server = PlMouseGetServer();
    if (server == nullptr) {
        PlWarningPrintf("Mouse server does not exist.");
        m_status |= PL_STATUS_FAILED;
        return;
    }
    m_window = PlMouseGetWindow();
    m_block = server->GetPositionBlock();
    m_server = server;
    server->Register(this);
}

PlMouse::~PlMouse() {
    if (m_server != nullptr) m_server->Unregister(this);
    m_server = nullptr;
}

int PlMouse::Update() {
    if (m_block == nullptr) return 0;
    m_position[0] = m_block->position[0];
    m_position[1] = m_block->position[1];
    m_position[2] = 0;
    for (int i = 0; i < PL_MOUSE_BUTTONS; ++i) {
        Button& b = m_buttons[i];
        // The old state must be saved before the new one is written, since IsPressed and
        // IsReleased compare the two.
        b.previousHeld = b.held;
        if ((m_block->buttons[i] & PL_MOUSE_DOWN) != 0) {
            b.held = 1;
            ++b.framesHeld;
        } else {
            b.held = 0;
            b.framesHeld = 0;
        }
    }
    return 1;
}

void PlMouse::GetPosition(int32_t point[3]) const {
    point[0] = m_position[0];
    point[1] = m_position[1];
    point[2] = m_position[2];
}

void PlMouse::SetPosition(int32_t x, int32_t y, int32_t z) {
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = z;
}

int32_t PlMouse::GetMoveX() const { return m_block != nullptr ? m_block->move[0] : 0; }
int32_t PlMouse::GetMoveY() const { return m_block != nullptr ? m_block->move[1] : 0; }
int32_t PlMouse::GetMoveZ() const { return m_block != nullptr ? m_block->move[2] : 0; }

int PlMouse::IsHeld(int32_t button) const {
    if (button < 0 || button >= PL_MOUSE_BUTTONS) return 0;
    return m_buttons[button].held != 0 ? 1 : 0;
}

int PlMouse::IsPressed(int32_t button) const {
    if (button < 0 || button >= PL_MOUSE_BUTTONS) return 0;
    const Button& b = m_buttons[button];
    return b.held != 0 && b.previousHeld == 0 ? 1 : 0;
}

int PlMouse::IsReleased(int32_t button) const {
    if (button < 0 || button >= PL_MOUSE_BUTTONS) return 0;
    const Button& b = m_buttons[button];
    return b.previousHeld != 0 && b.held == 0 ? 1 : 0;
}

int PlMouse::IsRepeat(int32_t button) const {
    if (button < 0 || button >= PL_MOUSE_BUTTONS) return 0;
    const int32_t frames = m_buttons[button].framesHeld;
    // With delay 26 and interval 4 the first repeat comes at 28 frames held, the next at 32: 27 is
    // above the delay but not a multiple of 4.
    return frames > m_repeatDelay && frames % m_repeatInterval == 0 ? 1 : 0;
}

void PlMouse::SetRepeat(int32_t delay, int32_t interval) {
    m_repeatDelay = delay;
    // IsRepeat takes a remainder by the interval, so it must never be zero.
    m_repeatInterval = interval < 1 ? 1 : interval;
}

int32_t PlMouse::GetRepeat(int32_t* delay, int32_t* interval) const {
    if (delay != nullptr) *delay = m_repeatDelay;
    if (interval != nullptr) *interval = m_repeatInterval;
    return m_repeatInterval;
}
