/*
 * Reads eight switch lines and drives two LED lines through chipset ports whose bases come from
 * the amLib state. amDipswInit saves three registers and sets the bits needed; amDipswExit puts
 * just those bits back. Reading and LED calls return -1 outside that span.
 */
#include "board/device/am_dipsw.h"

#include "board/device/am_lib.h"
#include "platform/chipset_io.h"

int32_t amDipswDebugLevel = 0;

namespace {

struct DipState {
    int32_t started;
    uint32_t savedSelect;  // general-purpose base + 0x00
    uint32_t savedInput;   // general-purpose base + 0x30
    uint32_t savedSecond;  // second base + 0x34
} g_dip;

constexpr uint32_t kSelectBits = 0x00180000;
constexpr uint32_t kDipBits = 0x00000F9C;

// Port access followed by the one-byte I/O delay write to port 0x80.
uint32_t In(uint16_t port) {
    uint32_t v = PlatformInl(port);
    PlatformOutb(0, 0x80);
    return v;
}

void Out(uint32_t value, uint16_t port) {
    PlatformOutl(value, port);
    PlatformOutb(0, 0x80);
}

uint16_t Gpio() { return amLibGetState()->gpioBase; }
uint16_t Second() { return amLibGetState()->secondBase; }

void Restore(uint16_t port, uint32_t saved, uint32_t bits) {
    // Writes back only the given bits, so changes made to the others since the start survive.
    Out((In(port) & ~bits) | (saved & bits), port);
}

}  // namespace

uint8_t amDipswFromLevel(uint32_t level) {
    static constexpr int kLines[8] = {2, 3, 4, 7, 8, 9, 10, 11};
    uint32_t inverted = ~level;
    uint8_t value = 0;
    for (int i = 0; i < 8; ++i) {
        if (inverted & (1u << kLines[i])) value |= uint8_t(1u << i);
    }
    return value;
}

int amDipswInit() {
    const AmLibState* lib = amLibGetState();
    // Without a started library and its chipset the port bases cannot be relied on, so no port is
    // touched.
    if (!lib->started || !lib->chipsetPresent) return -1;
    g_dip.savedSelect = In(Gpio());
    Out(g_dip.savedSelect | kSelectBits, Gpio());
    g_dip.savedInput = In(uint16_t(Gpio() + 0x30));
    Out(g_dip.savedInput | kDipBits, uint16_t(Gpio() + 0x30));
    g_dip.savedSecond = In(uint16_t(Second() + 0x34));
    Out(g_dip.savedSecond | kDipBits, uint16_t(Second() + 0x34));
    g_dip.started = 1;
    return 0;
}

int amDipswExit() {
    if (!g_dip.started) return -1;
    Restore(Gpio(), g_dip.savedSelect, kSelectBits);
    Restore(uint16_t(Gpio() + 0x30), g_dip.savedInput, kDipBits);
    Restore(uint16_t(Second() + 0x34), g_dip.savedSecond, kDipBits);
    g_dip = DipState{};
    return 0;
}

int amDipswRead(uint8_t* value) {
    if (value == nullptr) return -2;
    if (!g_dip.started) return -1;
    *value = amDipswFromLevel(In(uint16_t(Gpio() + 0x38)));
    return 0;
}

int amDipswSetLed(uint32_t value) {
    if (!g_dip.started) return -1;
    uint16_t port = uint16_t(Gpio() + 0x0C);
    uint32_t level = In(port);
    // The LEDs are active low too: value 1 clears bit 19 and sets bit 20, and the register's other
    // bits are kept.
    level = (value & 1) ? level & ~(1u << 19) : level | (1u << 19);
    level = (value & 2) ? level & ~(1u << 20) : level | (1u << 20);
    Out(level, port);
    return 0;
}
