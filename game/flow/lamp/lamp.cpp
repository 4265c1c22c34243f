// The lamp patterns: blinks, fixed masks and the bit-register sweeps.
#include "game/flow/lamp/lamp.h"

#include <cstdlib>

#include "board/io/board.h"

namespace {

// Turns one selected pattern number into an LED mask and a panel flag, worked out afresh on each
// update from a frame clock. Blinks and fixed masks depend on the clock and number alone, while
// the sweeps also carry a shift register and a direction from frame to frame. Selecting a pattern
// must therefore clear all of that state, or a sweep would start in the middle.
constexpr uint32_t kLedsAll = 63;
// Both start values miss bits 8 to 13, the ones SweepMask shows, so a restart frame is dark.
// Shifting 0xE0 up then shows 1, 3, 7, 14, 28, 56, 48, 32 and 0: three lit LEDs passing through
// six.
constexpr uint32_t kRisingStart = 0xE0;
constexpr uint32_t kFallingStart = 0x70000;

int32_t g_lampPattern = 0;
float g_lampClock = 0.0f;
uint32_t g_sweepRegister = 0;
int32_t g_sweepDirection = 1;
void* g_lampModule = nullptr;

int32_t BlinkPeriod(int32_t pattern) {
    switch (pattern) {
        case 5:
        case 18:
            return 15;
        case 6:
        case 19:
            return 5;
        default:
            return 30;
    }
}

void SweepRising(bool restart) { g_sweepRegister = restart ? kRisingStart : g_sweepRegister * 2; }
void SweepFalling(bool restart) {
    g_sweepRegister = restart ? kFallingStart : g_sweepRegister >> 1;
}

// Pattern 8: rising while the direction is +1, falling while it is -1; each
// restart frame starts the other sweep and turns the direction.
void SweepBackAndForth(bool restart) {
    // Restart lasts three frames, so the direction turns three times, which nets one turn per
    // cycle. An even number of restart frames would repeat the same sweep for ever.
    if (g_sweepDirection == 1) {
        if (restart) {
            g_sweepRegister = kFallingStart;
            g_sweepDirection = -1;
        } else {
            SweepRising(false);
        }
    } else {
        if (restart) {
            g_sweepRegister = kRisingStart;
            g_sweepDirection = 1;
        } else {
            SweepFalling(false);
        }
    }
}

uint32_t SweepMask() { return (g_sweepRegister >> 8) & kLedsAll; }

}  // namespace

void LampSetPattern(int32_t n) {
    g_lampPattern = n;
    g_lampClock = 0.0f;
    g_sweepRegister = 0;
    g_sweepDirection = 1;
}

void LampReset() {
    g_lampPattern = 0;
    g_lampClock = 0.0f;
    g_sweepDirection = 1;
}

void LampModuleCreate() {
    // The block is just a marker that the module exists; a second create keeps it but still resets
    // the pattern.
    if (g_lampModule == nullptr) g_lampModule = std::malloc(1);
    if (g_lampModule != nullptr) g_lampPattern = 0;
    LampReset();
}

void LampModuleDestroy() {
    std::free(g_lampModule);
    g_lampModule = nullptr;
}

int32_t LampGetPattern() { return g_lampPattern; }

void LampUpdate() {
    const int32_t pattern = g_lampPattern;
    const int32_t t = int32_t(g_lampClock);
    // The first period is dark: pattern 4 is off for frames 0 to 29 and on for 30 to 59.
    const bool blink = (t / BlinkPeriod(pattern)) % 2 == 1;
    // A cycle is 24 frames: 0 to 2 reload the register, 3 to 23 shift it 21 times.
    const bool restart = (t / 3) % 8 == 0;
    bool panel = false;
    uint32_t leds = 0;
    switch (pattern) {
        case 1:
            panel = true;
            leds = kLedsAll;
            break;
        case 2:
            SweepRising(restart);
            leds = SweepMask();
            break;
        case 3:
            SweepFalling(restart);
            leds = SweepMask();
            break;
        case 4:
        case 5:
        case 6:
            leds = blink ? kLedsAll : 0;
            break;
        case 7:
            leds = kLedsAll;
            break;
        case 8:
            SweepBackAndForth(restart);
            leds = SweepMask();
            break;
        case 9:
            panel = blink;
            break;
        case 10:
            panel = true;
            break;
        case 11:
            leds = 62;
            break;
        case 12:
            leds = 60;
            break;
        case 13:
            leds = 56;
            break;
        case 14:
            leds = 48;
            break;
        case 15:
            leds = 32;
            break;
        case 17:
        case 18:
        case 19:
            panel = !blink;
            leds = blink ? kLedsAll : 0;
            break;
        default:
            break;  // 0, 16 and numbers outside
    }
    // Patterns 0 and 16 write everything off, but a number out of range writes nothing, so the
    // outputs keep their last values.
    if (pattern >= 0 && pattern < LAMP_PATTERNS) {
        CBoard::SetCabinetPanel(panel ? 1 : 0);
        CBoard::SetCabinetLeds(leds);
    }
    g_lampClock += 1.0f;
}
