// The simulated JVS bus: request framing, broadcasts, sense line and faults.
#include "platform/jvs_sim_bus.h"

#include <cstring>

namespace {

constexpr uint8_t kSync = 0xE0;
constexpr uint8_t kMark = 0xD0;
constexpr uint32_t kMaxBody = 252;  // status and reports: count byte up to 253

// The sum modulo 256.
uint8_t Sum(const uint8_t* p, uint32_t n) {
    uint32_t s = 0;
    for (uint32_t i = 0; i < n; ++i) s += p[i];
    return uint8_t(s);
}

}  // namespace

void JvsSimBus::Attach(JvsSimBoard* node) {
    // The bus keeps the bare pointer and does not own the node, which must live until DetachAll or
    // the end of the bus.
    if (node != nullptr) m_nodes.push_back(node);
}

void JvsSimBus::InjectFault(JvsSimFault fault, int answers) {
    // Replaces a fault still pending; a count of zero or less cancels it.
    m_fault = fault;
    m_faultCount = answers > 0 ? answers : 0;
}

int32_t JvsSimBus::Sense() {
    // 2 means an empty chain, 3 that some node still lacks an address, 1 that all have one.
    if (m_nodes.empty()) return 2;
    for (const JvsSimBoard* node : m_nodes) {
        if (node->Address() == 0) return 3;
    }
    return 1;
}

int32_t JvsSimBus::Frame(const uint8_t* body, uint32_t bodyLength, uint8_t* answer,
                         uint32_t capacity) {
    JvsSimFault fault = JvsSimFault::NoFault;
    // Used up per framed answer, so requests that no node answers leave the fault pending.
    if (m_faultCount > 0) {
        fault = m_fault;
        --m_faultCount;
    }
    if (fault == JvsSimFault::NoAnswer) return JVS_SIM_NO_ANSWER;
    uint8_t f[4 + kMaxBody];
    const uint32_t n = bodyLength + 4;
    f[0] = kSync;
    f[1] = 0x00;  // to the master
    // The count covers the body and the checksum: a 2-byte body gives 3.
    f[2] = uint8_t(bodyLength + 1);
    memcpy(f + 3, body, bodyLength);
    // Status and count are altered before the sum is taken, so those frames still carry a matching
    // checksum.
    if (fault == JvsSimFault::WrongStatus) f[3] = 2;
    if (fault == JvsSimFault::CountMismatch) ++f[2];
    f[n - 1] = Sum(f + 1, n - 2);
    if (fault == JvsSimFault::BadChecksum) ++f[n - 1];

    // Room for every byte escaped, plus the extra mark of TrailingEscape.
    uint8_t wire[2 * sizeof f + 1];
    uint32_t w = 0;
    wire[w++] = f[0];
    for (uint32_t i = 1; i < n; ++i) {
        // 0xE0 travels as 0xD0 0xDF and 0xD0 as 0xD0 0xCF. The leading sync is sent bare, so 0xE0
        // on the wire means only a frame start.
        if (f[i] == kSync || f[i] == kMark) {
            wire[w++] = kMark;
            wire[w++] = uint8_t(f[i] - 1);
        } else {
            wire[w++] = f[i];
        }
    }
    if (fault == JvsSimFault::Truncate) w = w > 2 ? w - 2 : 1;
    if (fault == JvsSimFault::TrailingEscape) wire[w++] = kMark;
    if (fault == JvsSimFault::NoSync) wire[0] = 0x00;
    if (w > capacity) return JVS_SIM_NO_ANSWER;  // the base board's buffer overflows
    memcpy(answer, wire, w);
    return int32_t(w);
}

int32_t JvsSimBus::Transfer(const uint8_t* request, uint32_t length, uint8_t* answer,
                            uint32_t capacity) {
    ++m_transfers;
    if (request == nullptr || answer == nullptr || length < 1 || request[0] != kSync)
        return JVS_SIM_NO_ANSWER;
    uint8_t f[256];
    uint32_t n = 0;
    f[n++] = kSync;
    for (uint32_t i = 1; i < length; ++i) {
        uint8_t b = request[i];
        if (b == kMark) {
            if (i + 1 >= length) return JVS_SIM_NO_ANSWER;
            b = uint8_t(request[++i] + 1);
        }
        if (n >= sizeof f) return JVS_SIM_NO_ANSWER;
        f[n++] = b;
    }
    // The smallest frame is sync, address, count and checksum. The count takes in the data and the
    // checksum: one data byte makes n 5 and the count 2.
    if (n < 4 || f[2] != n - 3) return JVS_SIM_NO_ANSWER;  // garbled: nobody answers
    const uint8_t address = f[1];
    const uint8_t* data = f + 3;
    const uint32_t dataLength = n - 4;
    // Only noted here, because a broadcast with a bad sum meets silence while an addressed node
    // answers with the checksum status.
    const bool sumOk = Sum(f + 1, n - 2) == f[n - 1];

    if (address == 0xFF) {
        if (!sumOk || dataLength < 2) return JVS_SIM_NO_ANSWER;
        if (data[0] == 0xF0 && data[1] == 0xD9) {
            for (JvsSimBoard* node : m_nodes) node->Reset();
            return 0;  // nodes do not answer a reset
        }
        if (data[0] == 0xF1) {
            // The farthest node without an address takes it.
            for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
                if ((*it)->Address() == 0) {
                    (*it)->SetAddress(data[1]);
                    const uint8_t body[2] = {JVS_SIM_STATUS_NORMAL, JVS_SIM_REPORT_NORMAL};
                    return Frame(body, 2, answer, capacity);
                }
            }
        }
        return JVS_SIM_NO_ANSWER;
    }
    JvsSimBoard* node = nullptr;
    for (JvsSimBoard* candidate : m_nodes) {
        // Address 0 marks a node without an address, so a request to 0 reaches nobody.
        if (candidate->Address() != 0 && candidate->Address() == address) node = candidate;
    }
    if (node == nullptr) return JVS_SIM_NO_ANSWER;
    uint8_t body[kMaxBody];
    uint32_t bodyLength = 1;
    body[0] = JVS_SIM_STATUS_CHECKSUM;
    // On a bad sum the node is not asked at all, so its coins, outputs and stored answer stay as
    // they were.
    if (sumOk) bodyLength = uint32_t(node->Answer(data, dataLength, body, kMaxBody));
    return Frame(body, bodyLength, answer, capacity);
}
