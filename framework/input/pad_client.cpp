// Pad clients: masks, analog filtering, combinations, keyboard keys and
// auto-repeat.
#include "framework/input/pad_client.h"

#include <cstdlib>

#include "framework/core/debug.h"
#include "framework/input/keyboard_server.h"

namespace {

// Turns one port into 64-bit button masks, frame by frame. Update collects the port's bits, the
// bits of analog channels beyond their thresholds and those of mapped keys, adds the combination
// results, and only then derives pressed, released and repeat from the finished mask. The low word
// holds the pad buttons and the high word the analog directions. The constructor registers with
// the server, takes the port's defaults and runs one Update, so a valid client has state at once.
constexpr uint64_t High(uint32_t bits) { return uint64_t(bits) << 32; }
constexpr uint64_t PadMask(uint32_t low, uint32_t high) { return uint64_t(low) | High(high); }

const PlPadCombination kDefaultCombinations[] = {
    {0x00A0, 0, 1u << 24, 0},       // B or X
    {0x0110, 0, 1u << 25, 0},       // A or Y
    {0x0400, 0x0500, 1u << 26, 0},  // L, or L2
    {0x0800, 0x0A00, 1u << 27, 0},  // R, or R2
    {0x0001, 0x1011, 1u << 28, 0},  // up on the pad or on either stick
    {0x0002, 0x2022, 1u << 29, 0},  // down
    {0x0004, 0x4044, 1u << 30, 0},  // left
    {0x0008, 0x8088, 1u << 31, 0},  // right
    {0, 0, 0, 0},
};

const PlPadKeyAssign kDefaultKeyTable[] = {
    {38, 0x0010},  {56, 0x0020},  {54, 0x0040}, {53, 0x0080}, {29, 0x0100},
    {52, 0x0200},  {46, 0x0400},  {27, 0x0800}, {98, 0x0001}, {104, 0x0002},
    {100, 0x0004}, {102, 0x0008}, {36, 0x1000}, {22, 0x2000}, {0, 0},
};

// Initial analog settings per channel: dead zone, threshold, positive and
// negative bits (high word); the hysteresis step is 2 everywhere.
struct AnalogDefault {
    int16_t deadZone;
    int16_t threshold;
    uint32_t positive;
    uint32_t negative;
};
// Channels 4 to 12 have no bits, so they never add to the held mask; they only deliver values.
constexpr AnalogDefault kAnalogDefaults[PL_PAD_CHANNELS] = {
    {16, 64, 0x0001, 0x0002},
    {16, 64, 0x0008, 0x0004},
    {16, 64, 0x0010, 0x0020},
    {16, 64, 0x0080, 0x0040},
    {0, 128, 0, 0},
    {0, 128, 0, 0},
    {0, 128, 0, 0},
    {0, 128, 0, 0},
    {0, 128, 0, 0},
    {0, 128, 0, 0},
    {0, 128, 0, 0},
    {0, 128, 0, 0},
    {0, 64, 0, 0},
    {16, 64, 0x1000, 0x2000},
    {16, 64, 0x8000, 0x4000},
};

// Channel 12 maps 0..127 to 0..1, the others -128..127 to -1..1; 0 stays 0.
float Normalise(int32_t channel, int16_t x) {
    // The middle of -128 to 127 is -0.5, so without this a centred stick would read about 0.004.
    if (x == 0) return 0.0f;
    const float inMin = channel == 12 ? 0.0f : -128.0f;
    const float inMax = 127.0f;
    const float outMin = channel == 12 ? 0.0f : -1.0f;
    const float outMax = 1.0f;
    return outMin + (outMax - outMin) * (float(x) - inMin) / (inMax - inMin);
}

// Dead zone, hysteresis and threshold on one record; answers its bits.
uint64_t Threshold(PlPadAnalog& a) {
    // Filtered is snapped along with raw, so a stick back in the dead zone drops its bits at once,
    // whatever the hysteresis.
    if (std::abs(int32_t(a.raw) - a.centre) <= a.deadZone) {
        a.raw = a.centre;
        a.filtered = a.centre;
    }
    // Small jitter is ignored: with a step of 2 and filtered at 70, a raw value of 72 changes
    // nothing, while 73 is taken over.
    if (std::abs(int32_t(a.raw) - a.filtered) > a.hysteresis) a.filtered = a.raw;
    const int32_t d = int32_t(a.filtered) - a.centre;
    // With a threshold of 64 and the centre at 0, filtered values from 64 up give the positive
    // bits and from -64 down the negative ones.
    if (d > 0 && d >= a.threshold) return a.positiveBits;
    if (d <= 0 && d <= -int32_t(a.threshold)) return a.negativeBits;
    return 0;
}

}  // namespace

const PlPadCombination* PlPadDefaultCombinations() { return kDefaultCombinations; }
const PlPadKeyAssign* PlPadDefaultKeyTable() { return kDefaultKeyTable; }

PlPad::PlPad(int32_t port) : m_port(port), m_combinations(kDefaultCombinations) {
    m_tag = PlMakeTag("PADC");
    // The analog settings are filled in before the checks below, so an invalid client has them as
    // well.
    for (int32_t ch = 0; ch < PL_PAD_CHANNELS; ++ch) {
        PlPadAnalog& a = m_analog[ch];
        a.deadZone = kAnalogDefaults[ch].deadZone;
        a.hysteresis = 2;
        a.threshold = kAnalogDefaults[ch].threshold;
        a.positiveBits = High(kAnalogDefaults[ch].positive);
        a.negativeBits = High(kAnalogDefaults[ch].negative);
    }
    if (port < 0 || port >= PL_PAD_PORT_MAX) {
        PlWarningPrintf("Illegal port number.");
        m_status |= PL_STATUS_FAILED;
        return;
    }
    PlPadServer* server = PlPadGetServer();
    if (server == nullptr) {
        PlWarningPrintf("Pad server does not exist.");
        m_status |= PL_STATUS_FAILED;
        return;
    }
    // m_server must be set before Port() is called, which answers null without it.
    m_server = server;
    server->Register(this);
    const PlPadPort* p = Port();
    m_requireLevel = p->requireLevel;
    m_repeatContinue = p->repeatContinue;
    for (int32_t ch = 0; ch < PL_PAD_CHANNELS; ++ch) {
        // The value at construction is remembered so that Update can ignore a channel until it
        // first changes.
        m_initial[ch] = p->analogSupported[ch] != 0 ? p->analog[ch] : 0;
    }
    // During construction this virtual call runs PlPad's own Update, not an override in a derived
    // class.
    Update();
}

PlPad::~PlPad() {
    if (m_server != nullptr) m_server->Unregister(this);
    m_server = nullptr;
    delete m_keyboard;
    m_keyboard = nullptr;
}

const PlPadPort* PlPad::Port() const {
    return m_server != nullptr ? m_server->GetPort(m_port) : nullptr;
}

uint64_t PlPad::ReadPortButtons() const {
    const PlPadPort* p = Port();
    return p != nullptr ? p->bits : 0;
}

int16_t PlPad::ReadPortAnalog(int32_t channel) const {
    const PlPadPort* p = Port();
    if (p == nullptr || channel < 0 || channel >= PL_PAD_CHANNELS) return 0;
    return p->analog[channel];
}

int PlPad::Update() {
    PlPadPort* port = m_server != nullptr ? m_server->GetPort(m_port) : nullptr;
    if (port == nullptr) return 0;
    // A non-zero m_forced reads the port whatever its support level and m_enabled say.
    const bool read = (port->supportLevel >= m_requireLevel && m_enabled != 0) || m_forced != 0;

    // Must come before m_held is rebuilt: pressed and released are the difference between the two
    // masks.
    m_previousHeld = m_held;
    m_held = read ? ReadPortButtons() : 0;

    uint64_t analogMask = 0;
    for (int32_t ch = 0; ch < PL_PAD_CHANNELS; ++ch) {
        PlPadAnalog& a = m_analog[ch];
        const int16_t value = ReadPortAnalog(ch);
        // A channel that stood at 5 at construction stays centred until it reads something else;
        // from then on it is active for good, even when it returns to 5.
        if (port->analogSupported[ch] != 0 && read &&
            (m_channelActive[ch] != 0 || value != m_initial[ch])) {
            m_channelActive[ch] = 1;
            a.raw = value;
            analogMask |= Threshold(a);
        } else {
            // An unread channel goes back to the centre, so its direction bits end up released
            // rather than stuck.
            a.raw = a.centre;
            a.filtered = a.centre;
        }
        a.rawNormalised = Normalise(ch, a.raw);
        a.filteredNormalised = Normalise(ch, a.filtered);
    }

    // The keyboard client is stepped later in the frame: this is the
    // keyboard of the previous frame.
    if (m_keyboard != nullptr && m_keyTable != nullptr) {
        for (int32_t i = 0; i < PL_PAD_KEY_ASSIGN_MAX; ++i) {
            const PlPadKeyAssign& entry = m_keyTable[i];
            // Both words must be zero to end the list; the loop bound stops a table of 256 entries
            // that has no end entry.
            if (entry.keycode == 0 && entry.bits == 0) break;
            if (m_keyboard->IsHeld(int32_t(entry.keycode)) != 0) m_held |= entry.bits;
        }
    }

    const uint64_t base = m_held | analogMask;
    uint64_t combined = 0;
    if (m_combinations != nullptr) {
        for (const PlPadCombination* c = m_combinations; c->triggerLow != 0 || c->triggerHigh != 0;
             ++c) {
            // One bit of the trigger is enough: 0x0020 or 0x0080 alone matches 0x00A0 and sets bit
            // 24. Triggers are tested against base, not against combined, so a result can't set
            // off another entry and the order of the list doesn't matter.
            if ((PadMask(c->triggerLow, c->triggerHigh) & base) != 0) {
                combined |= PadMask(c->resultLow, c->resultHigh);
            }
        }
    }
    m_held = base | combined;

    // After a port change, buttons already down must not count as new presses, nor vanished ones
    // as releases. Making the previous mask equal to the held one reports no edges for this frame.
    if ((port->flags & PL_PAD_PORT_CHANGED) != 0) {
        port->flags &= uint8_t(~PL_PAD_PORT_CHANGED);
        m_pressed = 0;
        m_released = 0;
        m_previousHeld = m_held;
    } else {
        m_pressed = m_held & ~m_previousHeld;
        m_released = m_previousHeld & ~m_held;
    }
    // Needs this frame's final m_pressed and m_held.
    UpdateRepeat();
    return 1;
}

void PlPad::UpdateRepeat() {
    // The new buttons are reported at once, and only they. With m_repeatContinue set, the timer
    // keeps its value, so another press during a hold doesn't restart the delay.
    if (m_pressed != 0) {
        m_repeat = m_pressed;
        if (m_repeatContinue == 0) {
            m_repeatTimer = 0.0f;
            m_repeatCount = -1.0f;
        }
    } else if (m_held != 0) {
        m_repeatTimer += m_repeatStep;
        if (m_repeatTimer > m_repeatDelay) {
            const float count = (m_repeatTimer - m_repeatDelay) / m_repeatInterval;
            // A repeat fires whenever the whole part of the count changes. With delay 26, interval
            // 4 and step 1, the timer at 27 gives 0.25, whose whole part 0 differs from the
            // initial -1; the next repeats come at 30 and 34.
            m_repeat = int64_t(count) != int64_t(m_repeatCount) ? m_held : 0;
            m_repeatCount = count;
        } else {
            m_repeat = 0;
        }
    } else {
        m_repeatTimer = 0.0f;
        m_repeatCount = -1.0f;
        m_repeat = 0;
    }
}

int PlPad::IsSupported(uint32_t low, uint32_t high) const {
    const PlPadPort* p = Port();
    if (p == nullptr) return 0;
    // One supported bit among those asked for is enough for 1.
    return (PadMask(low, high) & p->supported) != 0 ? 1 : 0;
}

int PlPad::IsAnalogSupported(int32_t channel) const {
    const PlPadPort* p = Port();
    if (p == nullptr || channel < 0 || channel >= PL_PAD_CHANNELS) return 0;
    return p->analogSupported[channel];
}

int PlPad::IsConnected() const {
    const PlPadPort* p = Port();
    if (p == nullptr) return 0;
    return p->supportLevel >= m_requireLevel ? (p->flags & PL_PAD_PORT_SETUP) : 0;
}

int32_t PlPad::GetSupportLevel() const {
    const PlPadPort* p = Port();
    return p != nullptr ? p->supportLevel : 0;
}

int PlPad::SetOption(int32_t value) {
    m_option = value | 0x80;
    return 1;
}

int PlPad::AttachKeyboard(const PlPadKeyAssign* table) {
    delete m_keyboard;
    // Only the pointer is kept, so the caller's table must outlive its use here.
    m_keyTable = table != nullptr ? table : kDefaultKeyTable;
    m_keyboard = new PlKeyboard;
    return 1;
}

int PlPad::DetachKeyboard() {
    delete m_keyboard;
    m_keyboard = nullptr;
    m_keyTable = nullptr;
    return 1;
}

PlPadAnalog* PlPad::GetAnalog(int32_t channel) {
    return channel >= 0 && channel < PL_PAD_CHANNELS ? &m_analog[channel] : nullptr;
}

const PlPadAnalog* PlPad::GetAnalog(int32_t channel) const {
    return channel >= 0 && channel < PL_PAD_CHANNELS ? &m_analog[channel] : nullptr;
}
