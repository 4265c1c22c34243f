// A simulated JVS input/output node: the cabinet's gun I/O board. It answers
// the commands of one request frame the way a JVS node does: a status byte
// (1 normal, 2 unknown command, 3 checksum error, 4 answer overflow), then per
// command a report byte (1 normal, 2 wrong parameter count, 3 bad parameter)
// and its data.
//
// Announced features: 2 players with 16 switches each, 2 coin slots, 8 analog
// channels of 16 bits (0 gun horizontal, 1 gun vertical, the others 0), 24
// general-purpose outputs. The main-board identification (0x15) is answered
// with its report byte and a NUL, as the master reads it. Supported commands: 0x10-0x15, 0x20-0x22, 0x2F
// (retransmit), 0x30, 0x32, 0x35, 0x37, 0x38; any other command makes the
// whole answer "unknown command".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/jvs_input_source.h"

enum : uint8_t {
    JVS_SIM_STATUS_NORMAL = 1,
    JVS_SIM_STATUS_UNKNOWN = 2,
    JVS_SIM_STATUS_CHECKSUM = 3,
    JVS_SIM_STATUS_OVERFLOW = 4,
    JVS_SIM_REPORT_NORMAL = 1,
    JVS_SIM_REPORT_COUNT = 2,
    JVS_SIM_REPORT_PARAMETER = 3,
};

constexpr int JVS_SIM_PLAYERS = 2;
constexpr int JVS_SIM_SWITCH_BYTES = 2;  // per player
constexpr int JVS_SIM_COIN_SLOTS = 2;
constexpr int JVS_SIM_ANALOG_CHANNELS = 8;
constexpr int JVS_SIM_OUTPUT_BYTES = 3;
constexpr uint16_t JVS_SIM_COIN_MAX = 0x3FFF;  // 14-bit counters

class JvsSimBoard {
public:
    explicit JvsSimBoard(JvsInputSource* source = nullptr);

    void SetInputSource(JvsInputSource* source) { m_source = source; }
    void SetIdText(const std::string& text) { m_idText = text; }
    const std::string& IdText() const { return m_idText; }

    // Bus address, 0 while unaddressed.
    uint8_t Address() const { return m_address; }
    void SetAddress(uint8_t address) { m_address = address; }
    // Bus reset: forgets the address (counters and outputs are kept).
    void Reset() { m_address = 0; }

    // Answers the data bytes of one request (after the count byte, without the
    // checksum): the status and the reports into out; answers their size.
    size_t Answer(const uint8_t* data, size_t length, uint8_t* out, size_t capacity);

    // What the game drove and what the board counted.
    uint32_t OutputWord() const;  // output bytes 1-3 as bits 0-7, 8-15, 16-23
    uint16_t CoinCount(int slot) const;  // slot from 1; 0 out of range
    void SetCoinCount(int slot, uint16_t count);
    const JvsInputState& LastInputs() const { return m_inputs; }
    uint32_t Samples() const { return m_samples; }  // input samples taken
    const std::string& MainBoardId() const { return m_mainBoardId; }

private:
    void SampleInputs();

    JvsInputSource* m_source;
    std::string m_idText;
    std::string m_mainBoardId;
    uint8_t m_address = 0;
    JvsInputState m_inputs;
    uint32_t m_samples = 0;
    uint16_t m_coins[JVS_SIM_COIN_SLOTS] = {0, 0};
    uint8_t m_outputs[JVS_SIM_OUTPUT_BYTES] = {0, 0, 0};
    std::vector<uint8_t> m_last;  // the previous answer, for a retransmit
};
