// Command handling of the simulated JVS node.
#include "platform/jvs_sim_board.h"

#include <algorithm>

namespace {

constexpr uint8_t kCommandRevision = 0x13;
constexpr uint8_t kJvsRevision = 0x30;
constexpr uint8_t kCommVersion = 0x10;
// Four-byte records of a function code and three parameters, closed by a zero byte. They use the
// same constants that Answer checks requests against, so what is announced and what is accepted
// stay in step.
constexpr uint8_t kFeatures[] = {
    0x01, JVS_SIM_PLAYERS, 16, 0,                      // switches
    0x02, JVS_SIM_COIN_SLOTS, 0, 0,                    // coins
    0x03, JVS_SIM_ANALOG_CHANNELS, 16, 0,              // analog inputs
    0x12, JVS_SIM_OUTPUT_BYTES * 8, 0, 0,              // general outputs
    0x00,
};

// Bytes a command takes in the request, or 0 when it is not supported.
size_t CommandLength(const uint8_t* data, size_t left) {
    // Needs at least one byte. The result may be larger than left, which tells Answer that the
    // command is cut short.
    switch (data[0]) {
    case 0x10: case 0x11: case 0x12: case 0x13: case 0x14: case 0x2F:
        return 1;
    case 0x15: {
        const uint8_t* end = std::find(data + 1, data + left, 0);
        // Text without a NUL gives left + 1, which can never fit and so is refused.
        return end == data + left ? left + 1 : size_t(end - data) + 1;  // text and its NUL
    }
    case 0x21: case 0x22:
        return 2;
    case 0x20: case 0x37: case 0x38:
        return 3;
    case 0x30: case 0x35:
        return 4;
    case 0x32:
        // Code, count, then that many output bytes. With only the code left the answer is 2, more
        // than is there, so the missing count byte is not read.
        return left >= 2 ? 2u + data[1] : 2u;
    default:
        return 0;
    }
}

}  // namespace

JvsSimBoard::JvsSimBoard(JvsInputSource* source)
    : m_source(source), m_idText("LIGHTGUN DUEL;SIMULATED JVS I/O;GUN CABINET;Ver1.00") {}

uint32_t JvsSimBoard::OutputWord() const {
    return uint32_t(m_outputs[0]) | uint32_t(m_outputs[1]) << 8 | uint32_t(m_outputs[2]) << 16;
}

uint16_t JvsSimBoard::CoinCount(int slot) const {
    return slot >= 1 && slot <= JVS_SIM_COIN_SLOTS ? m_coins[slot - 1] : 0;
}

void JvsSimBoard::SetCoinCount(int slot, uint16_t count) {
    // Capped so that the two top bits, which carry the coin status in a report, stay clear.
    if (slot >= 1 && slot <= JVS_SIM_COIN_SLOTS) m_coins[slot - 1] = std::min(count, JVS_SIM_COIN_MAX);
}

void JvsSimBoard::SampleInputs() {
    // Without a source the earlier inputs and coin counts stand, but the sample is still counted.
    if (m_source != nullptr) {
        JvsInputState s;
        m_source->Sample(&s);
        m_inputs = s;
        // A sample carries newly dropped coins, which are added to the running count. The sum is
        // made in int and stops at the maximum instead of running into the status bits.
        for (int i = 0; i < JVS_SIM_COIN_SLOTS; ++i)
            m_coins[i] = uint16_t(std::min<int>(m_coins[i] + s.coins[i], JVS_SIM_COIN_MAX));
    }
    ++m_samples;
}

// Walks the commands in order and appends each report to one answer that starts with the status
// byte. A bad parameter costs only that command its data; an unknown or cut-off command ends the
// walk.
size_t JvsSimBoard::Answer(const uint8_t* data, size_t length, uint8_t* out, size_t capacity) {
    if (out == nullptr || capacity == 0) return 0;
    // Repeats the stored bytes without running any command, so no new sample is taken and no coin
    // is counted twice. With nothing stored, or too little room, the request goes on to the loop
    // and gets the unknown-command status.
    if (length == 1 && data[0] == 0x2F && !m_last.empty() && m_last.size() <= capacity) {
        std::copy(m_last.begin(), m_last.end(), out);
        return m_last.size();
    }
    std::vector<uint8_t> a{JVS_SIM_STATUS_NORMAL};
    // One sample serves the whole request, so switches, coins and gun belong to the same moment,
    // and the coins of a sample are added once.
    bool sampled = false;
    auto fail = [&](uint8_t status) {
        // Drops the reports gathered so far; coin and output changes made by earlier commands of
        // the request stay.
        a.assign(1, status);
    };
    for (size_t p = 0; p < length;) {
        const uint8_t* c = data + p;
        const size_t left = length - p;
        const size_t n = CommandLength(c, left);
        if (n == 0 || n > left) {
            fail(JVS_SIM_STATUS_UNKNOWN);
            break;
        }
        // p already stands at the next command while c still points at this one, so each case may
        // break out early.
        p += n;
        const uint8_t code = c[0];
        if (code >= 0x20 && code <= 0x22 && !sampled) {
            SampleInputs();
            sampled = true;
        }
        switch (code) {
        case 0x10:
            a.push_back(JVS_SIM_REPORT_NORMAL);
            a.insert(a.end(), m_idText.begin(), m_idText.end());
            a.push_back(0);
            break;
        case 0x11: a.insert(a.end(), {JVS_SIM_REPORT_NORMAL, kCommandRevision}); break;
        case 0x12: a.insert(a.end(), {JVS_SIM_REPORT_NORMAL, kJvsRevision}); break;
        case 0x13: a.insert(a.end(), {JVS_SIM_REPORT_NORMAL, kCommVersion}); break;
        case 0x14:
            a.push_back(JVS_SIM_REPORT_NORMAL);
            a.insert(a.end(), std::begin(kFeatures), std::end(kFeatures));
            break;
        // n counts the code and the NUL, so the text is n - 2 bytes long and may be empty.
        case 0x15:
            // The master reads this report up to a NUL, as for the identification.
            m_mainBoardId.assign(reinterpret_cast<const char*>(c + 1), n - 2);
            a.insert(a.end(), {JVS_SIM_REPORT_NORMAL, 0});
            break;
        case 0x20: {
            const int players = c[1], bytes = c[2];
            if (players > JVS_SIM_PLAYERS || bytes > JVS_SIM_SWITCH_BYTES) {
                a.push_back(JVS_SIM_REPORT_PARAMETER);
                break;
            }
            const JvsInputState& s = m_inputs;
            a.push_back(JVS_SIM_REPORT_NORMAL);
            // One system byte goes ahead of the player bytes, whatever number of players is asked
            // for.
            a.push_back(s.test ? 0x80 : 0x00);
            // Trigger and start together give 0x82.
            const uint8_t p1 = uint8_t((s.offScreen ? 0x01 : 0) | (s.trigger ? 0x02 : 0) |
                                       (s.pedalA ? 0x04 : 0) | (s.pedalB ? 0x08 : 0) |
                                       (s.service ? 0x40 : 0) | (s.start ? 0x80 : 0));
            // Only the first byte of the first player carries switches. For two players with two
            // bytes each, the data after the system byte is p1, 0, 0, 0.
            for (int pl = 0; pl < players; ++pl) {
                for (int b = 0; b < bytes; ++b) a.push_back(pl == 0 && b == 0 ? p1 : 0);
            }
            break;
        }
        case 0x21:
            if (c[1] > JVS_SIM_COIN_SLOTS) {
                a.push_back(JVS_SIM_REPORT_PARAMETER);
                break;
            }
            a.push_back(JVS_SIM_REPORT_NORMAL);
            for (int i = 0; i < c[1]; ++i) {  // status 0 (normal) in bits 15-14
                // High byte first: a count of 0x0123 goes out as 0x01, 0x23.
                a.push_back(uint8_t(m_coins[i] >> 8 & 0x3F));
                a.push_back(uint8_t(m_coins[i]));
            }
            break;
        case 0x22:
            if (c[1] > JVS_SIM_ANALOG_CHANNELS) {
                a.push_back(JVS_SIM_REPORT_PARAMETER);
                break;
            }
            a.push_back(JVS_SIM_REPORT_NORMAL);
            for (int i = 0; i < c[1]; ++i) {
                const uint16_t v = i == 0 ? m_inputs.gunX : i == 1 ? m_inputs.gunY : 0;
                a.push_back(uint8_t(v >> 8));
                a.push_back(uint8_t(v));
            }
            break;
        case 0x2F:  // retransmit only as the whole request, handled above
            fail(JVS_SIM_STATUS_UNKNOWN);
            break;
        case 0x30:
        case 0x35: {
            const int slot = c[1];
            // High byte first: 0x01, 0x02 means 258.
            const int amount = c[2] << 8 | c[3];
            if (slot < 1 || slot > JVS_SIM_COIN_SLOTS) {
                a.push_back(JVS_SIM_REPORT_PARAMETER);
                break;
            }
            // Signed arithmetic lets the result drop below zero before it is clamped: 3 coins
            // minus 5 leaves 0.
            int v = m_coins[slot - 1] + (code == 0x30 ? -amount : amount);
            m_coins[slot - 1] = uint16_t(std::clamp(v, 0, int(JVS_SIM_COIN_MAX)));
            a.push_back(JVS_SIM_REPORT_NORMAL);
            break;
        }
        case 0x32:
            // Bytes past the last output byte are accepted and dropped; output bytes the request
            // does not reach keep their value.
            for (int i = 0; i < c[1] && i < JVS_SIM_OUTPUT_BYTES; ++i) m_outputs[i] = c[2 + i];
            a.push_back(JVS_SIM_REPORT_NORMAL);
            break;
        case 0x37:
            if (c[1] >= JVS_SIM_OUTPUT_BYTES) {
                a.push_back(JVS_SIM_REPORT_PARAMETER);
                break;
            }
            m_outputs[c[1]] = c[2];
            a.push_back(JVS_SIM_REPORT_NORMAL);
            break;
        case 0x38: {
            if (c[1] >= JVS_SIM_OUTPUT_BYTES * 8) {
                a.push_back(JVS_SIM_REPORT_PARAMETER);
                break;
            }
            // Outputs count from 0 with the lowest bit first: number 10 is bit 2 (0x04) of byte 1.
            const uint8_t bit = uint8_t(1u << (c[1] % 8));
            if (c[2] != 0)
                m_outputs[c[1] / 8] |= bit;
            else
                m_outputs[c[1] / 8] &= uint8_t(~bit);
            a.push_back(JVS_SIM_REPORT_NORMAL);
            break;
        }
        // Not reached by other codes, since CommandLength answers 0 for them.
        default:
            break;
        }
        // A break inside the switch leaves only the switch, so a failed status has to end the loop
        // here.
        if (a[0] != JVS_SIM_STATUS_NORMAL) break;
    }
    // The single status byte fits because a capacity of zero was turned away at the start. The
    // commands have run all the same.
    if (a.size() > capacity) a.assign(1, JVS_SIM_STATUS_OVERFLOW);
    m_last = a;
    std::copy(a.begin(), a.end(), out);
    return a.size();
}
