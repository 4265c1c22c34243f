// One player's input of one frame: the same 20 bytes in memory, in the
// synchronisation block and on the link.
#pragma once

#include <cstddef>
#include <cstdint>

struct InputFrame {
    int16_t x;               // screen X in pixels, 0 .. width
    int16_t y;               // screen Y in pixels, 0 .. height
    uint8_t onScreen;        // the gun points at the screen (pad: button 0x100 held)
    uint8_t triggerPressed;  // flags are 0 or 1; "pressed" is this frame's edge
    uint8_t triggerHeld;
    uint8_t unused;
    uint8_t pedalAPressed;
    uint8_t pedalAHeld;
    uint8_t pedalBPressed;
    uint8_t pedalBHeld;
    uint8_t extra1Pressed;   // gun: player switch 0x80; pad: button 0x1000
    uint8_t extra2Pressed;   // pad: button 0x2000
    uint8_t specialPressed;  // pad: button 0x80
    uint8_t specialHeld;
    float stamp;  // measured frame step when sampled (1.0 = one 60 Hz frame)
};
static_assert(sizeof(InputFrame) == 20);
static_assert(offsetof(InputFrame, onScreen) == 4);
static_assert(offsetof(InputFrame, pedalAPressed) == 8);
static_assert(offsetof(InputFrame, extra1Pressed) == 12);
static_assert(offsetof(InputFrame, stamp) == 16);

// Offsets of the flag bytes (4 .. 15).
constexpr int32_t INPUT_FRAME_FLAGS_BEGIN = 4;
constexpr int32_t INPUT_FRAME_FLAGS_END = 16;
