// Scripted and live input sources of the simulated JVS board.
#include "platform/jvs_input_source.h"

#include <cmath>
#include <utility>

JvsScriptedSource::JvsScriptedSource(std::vector<JvsInputState> frames)
    : m_frames(std::move(frames)) {}

void JvsScriptedSource::Append(const JvsInputState& frame) { m_frames.push_back(frame); }

void JvsScriptedSource::Sample(JvsInputState* state) {
    if (state == nullptr) return;
    // The refill is asked at every sample past the end and may add nothing. The held frame then
    // repeats; before any frame was played that is the default state, gun centred and nothing
    // pressed.
    if (m_next >= m_frames.size() && m_refill) m_refill(&m_frames);
    if (m_next < m_frames.size()) {
        m_hold = m_frames[m_next++];
        *state = m_hold;
        m_hold.coins[0] = m_hold.coins[1] = 0;  // coins drop once
        return;
    }
    *state = m_hold;
}

uint16_t JvsGunReading(int pixel, int extent) {
    constexpr double kCentre = 0x8000, kMark = 0x7000;  // centre, centre to either mark
    constexpr double kInset = 32;
    // At 64 pixels or fewer the two marks meet or cross and the divisor below would be zero or
    // negative, so the centre is answered.
    if (extent <= 2 * kInset) return uint16_t(kCentre);
    const double half = extent / 2.0;
    // For an extent of 640, half is 320 and the divisor 288: pixel 32 gives 0x8000 - 0x7000 =
    // 0x1000, and pixel 0 gives about 910.
    const double value = kCentre + (pixel - half) * kMark / (half - kInset);
    // Pointer positions outside the window can pass either end of the range; without the clamp the
    // conversion to 16 bits would wrap them to the opposite side.
    if (value <= 0) return 0;
    if (value >= 0xFFFF) return 0xFFFF;
    return uint16_t(std::lround(value));
}

JvsLiveSource::JvsLiveSource(const JvsKeyBinding* keys, size_t keyCount,
                             const JvsButtonBinding* buttons, size_t buttonCount) {
    // The bindings are copied, so the caller's tables need not outlive the source; a null table
    // leaves that kind of input unbound.
    if (keys != nullptr) m_keys.assign(keys, keys + keyCount);
    if (buttons != nullptr) m_buttons.assign(buttons, buttons + buttonCount);
}

void JvsLiveSource::SetWindowSize(int width, int height) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_width = width;
    m_height = height;
}

void JvsLiveSource::OnPointer(int x, int y, bool inside) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_x = x;
    m_y = y;
    m_inside = inside;
}

// The caller holds m_lock, which is not recursive. The coin counters stop at 255 instead of
// wrapping to 0.
void JvsLiveSource::Apply(JvsInputAction action, bool down) {
    const size_t i = size_t(action);
    if (i >= kJvsInputActionCount) return;
    if (down && !m_held[i]) {  // a coin drops on the press, not while held (key repeat)
        if (action == JvsInputAction::Coin1 && m_coins[0] < 255) ++m_coins[0];
        if (action == JvsInputAction::Coin2 && m_coins[1] < 255) ++m_coins[1];
    }
    if (down) m_pressed[i] = true;
    m_held[i] = down;
}

void JvsLiveSource::OnButton(unsigned button, bool down) {
    std::lock_guard<std::mutex> lock(m_lock);
    // The loop does not stop at the first match, so one button can drive several actions.
    for (const JvsButtonBinding& b : m_buttons) {
        if (b.button == button) Apply(b.action, down);
    }
}

void JvsLiveSource::OnKey(uint32_t keysym, bool down) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (const JvsKeyBinding& k : m_keys) {
        if (k.keysym == keysym) Apply(k.action, down);
    }
}

void JvsLiveSource::Sample(JvsInputState* state) {
    if (state == nullptr) return;
    std::lock_guard<std::mutex> lock(m_lock);
    // Either flag counts: m_held covers a control still down, m_pressed one already released since
    // the last sample.
    auto held = [this](JvsInputAction a) { return m_held[size_t(a)] || m_pressed[size_t(a)]; };
    JvsInputState s;
    s.gunX = JvsGunReading(m_x, m_width);
    s.gunY = JvsGunReading(m_y, m_height);
    s.offScreen = !m_inside || held(JvsInputAction::OffScreen);
    s.trigger = held(JvsInputAction::Trigger);
    s.pedalA = held(JvsInputAction::PedalA);
    s.pedalB = held(JvsInputAction::PedalB);
    s.service = held(JvsInputAction::Service);
    s.start = held(JvsInputAction::Start);
    s.test = held(JvsInputAction::Test);
    s.coins[0] = m_coins[0];
    s.coins[1] = m_coins[1];
    // Coins and latches are cleared under the same lock that read them, so a press from the
    // window's thread falls wholly into this sample or the next.
    m_coins[0] = m_coins[1] = 0;
    for (bool& pressed : m_pressed) pressed = false;
    *state = s;
}
