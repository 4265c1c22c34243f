// What the simulated JVS board reads its inputs from: one sample per request
// frame that reads inputs (the game polls once per frame).
//
// JvsScriptedSource plays a per-frame list (tests); JvsLiveSource is fed by
// the game window's pointer, buttons and keys through a key map
// (platform/jvs_key_map.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/jvs_key_map.h"

struct JvsInputState {
    uint16_t gunX = 0x8000;     // analog channel 0, gun horizontal reading
    uint16_t gunY = 0x8000;     // analog channel 1, gun vertical reading
    bool offScreen = false;     // player-1 switch bit 0: the gun sees no screen
    bool trigger = false;       // bit 1
    bool pedalA = false;        // bit 2, right pedal
    bool pedalB = false;        // bit 3, left pedal
    bool service = false;       // bit 6
    bool start = false;         // bit 7
    bool test = false;          // system switch bit 7
    uint8_t coins[2] = {0, 0};  // coins dropped into slots 1 and 2 since the previous sample
};

class JvsInputSource {
public:
    virtual ~JvsInputSource() = default;
    virtual void Sample(JvsInputState* state) = 0;
};

// Answers the frames of a list in order; past its end the refill (when set)
// may append more, else the last frame's levels are held with no further
// coins.
class JvsScriptedSource : public JvsInputSource {
public:
    using Refill = std::function<void(std::vector<JvsInputState>*)>;
    explicit JvsScriptedSource(std::vector<JvsInputState> frames = {});
    void Append(const JvsInputState& frame);
    void SetRefill(Refill refill) { m_refill = std::move(refill); }
    void Sample(JvsInputState* state) override;
    size_t Position() const { return m_next; }  // frames handed out so far

private:
    std::vector<JvsInputState> m_frames;
    Refill m_refill;
    size_t m_next = 0;
    JvsInputState m_hold;
};

// The gun reading for a pointer coordinate along an axis of `extent` pixels:
// piecewise linear through the default gun calibration (0x1000 at 32 pixels
// inside the near edge, 0x8000 at the centre, 0xF000 at 32 pixels inside the
// far edge), clamped to 16 bits.
uint16_t JvsGunReading(int pixel, int extent);

// Inputs from the game window. Every call may come from the window's thread;
// Sample takes the current levels and the coins counted since the last sample.
// A press is latched until the next sample: a button or key pressed and
// released between two samples reads as held in the next one.
class JvsLiveSource : public JvsInputSource {
public:
    JvsLiveSource(const JvsKeyBinding* keys = kJvsDefaultKeyMap,
                  size_t keyCount = kJvsDefaultKeyMapSize,
                  const JvsButtonBinding* buttons = kJvsDefaultButtonMap,
                  size_t buttonCount = kJvsDefaultButtonMapSize);

    void SetWindowSize(int width, int height);
    // Pointer position in window pixels; inside false when it left the window
    // (the gun then sees no screen).
    void OnPointer(int x, int y, bool inside);
    void OnButton(unsigned button, bool down);  // X button numbers
    void OnKey(uint32_t keysym, bool down);     // unshifted keysyms
    void Sample(JvsInputState* state) override;

private:
    void Apply(JvsInputAction action, bool down);

    std::mutex m_lock;
    std::vector<JvsKeyBinding> m_keys;
    std::vector<JvsButtonBinding> m_buttons;
    int m_width = 640, m_height = 480;
    int m_x = 320, m_y = 240;
    bool m_inside = true;
    bool m_held[kJvsInputActionCount] = {};
    bool m_pressed[kJvsInputActionCount] = {};  // pressed since the last sample
    uint8_t m_coins[2] = {0, 0};
};
