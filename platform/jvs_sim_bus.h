// A simulated JVS bus for the "/dev/lbb" stand-in: the daisy chain of
// simulated nodes behind the base board (plug it in with LbbSetJvsBus). It
// reads the escaped request frames the base board forwards, performs the
// broadcast reset and address setting, and returns each node's answer as an
// escaped JVS frame (0xE0, address 0 of the master, count, status, reports,
// checksum). Faults can be injected into the next answers for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/jvs_sim_board.h"
#include "platform/lbb_device.h"

// Base-board transfer code when no node answers (time-out on the line).
constexpr int32_t JVS_SIM_NO_ANSWER = -1;

enum class JvsSimFault : uint8_t {
    NoFault,
    NoAnswer,        // the node stays silent
    Truncate,        // the last two bytes of the frame are lost
    BadChecksum,     // checksum off by one
    TrailingEscape,  // the frame ends in an escape byte without its partner
    WrongStatus,     // status 2 (unknown command) with the reports kept
    NoSync,          // first byte is not 0xE0
    CountMismatch,   // the count byte claims one byte more than sent
};

class JvsSimBus : public LbbJvsBus {
public:
    // Appends a node to the chain, farther from the master than those before
    // (the nearest node ends up with the highest address).
    void Attach(JvsSimBoard* node);
    void DetachAll() { m_nodes.clear(); }
    // Applies the fault to the next `answers` node answers.
    void InjectFault(JvsSimFault fault, int answers = 1);
    uint32_t Transfers() const { return m_transfers; }

    int32_t Sense() override;
    int32_t Transfer(const uint8_t* request, uint32_t length, uint8_t* answer,
                     uint32_t capacity) override;

private:
    // Frames a node's answer (status and reports), with the pending fault.
    int32_t Frame(const uint8_t* body, uint32_t bodyLength, uint8_t* answer, uint32_t capacity);

    std::vector<JvsSimBoard*> m_nodes;
    JvsSimFault m_fault = JvsSimFault::NoFault;
    int m_faultCount = 0;
    uint32_t m_transfers = 0;
};
