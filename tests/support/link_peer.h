// The other cabinet for tests of the link manager and its users: a transport
// in memory that the test fills with the peer's packets and that keeps what
// the manager sent, and a way to put the manager straight into a state.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "game/link/manager/private_network_mgr.h"
#include "game/link/packet/link_record.h"
#include "game/link/transport/link_transport.h"

class CFakeLinkTransport : public CLinkTransport {
public:
    int32_t Write(const uint8_t* packet, int32_t length) override {
        sent.emplace_back(packet, packet + length);
        return 1;
    }
    int32_t Read(uint8_t* buffer, int32_t capacity) override {
        while (!incoming.empty()) {
            Datagram d = incoming.front();
            incoming.pop_front();
            if (d.foreign) {
                ++m_foreign;
                continue;
            }
            const int32_t n = int32_t(d.bytes.size());
            if (n == 0) return capacity + 1;
            std::memcpy(buffer, d.bytes.data(), size_t(n < capacity ? n : capacity));
            return n > capacity ? capacity + 1 : n;
        }
        return 0;
    }
    int32_t WaitDescriptor() const override { return -1; }

    // A packet of the peer (or, `foreign`, of someone else).
    void Push(const std::vector<uint8_t>& bytes, bool foreign = false) {
        incoming.push_back({bytes, foreign});
    }
    // Sent records of the type (record bytes without the header).
    std::vector<std::vector<uint8_t>> SentOf(int32_t type) const {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& p : sent)
            if (p.size() >= 16 && LinkReadWord(p.data() + LINK_HEADER_BYTES) == uint32_t(type))
                out.emplace_back(p.begin() + LINK_HEADER_BYTES, p.end() - LINK_CHECK_BYTES);
        return out;
    }

    struct Datagram {
        std::vector<uint8_t> bytes;
        bool foreign;
    };
    std::deque<Datagram> incoming;
    std::vector<std::vector<uint8_t>> sent;
};

// Reaches into the manager for tests.
struct LinkTestAccess {
    using Mgr = CPrivateNetworkMgr;
    static Mgr* Instance() { return Mgr::s_instance; }
    // Makes another instance current (two cabinets in one process).
    static Mgr* Swap(Mgr* other) {
        Mgr* old = Mgr::s_instance;
        Mgr::s_instance = other;
        return old;
    }
    // The current instance on the transport, open, with the role, in the state.
    static void Force(CLinkTransport* transport, int32_t state, int32_t role) {
        Mgr* m = Mgr::s_instance;
        m->m_open = 1;
        m->m_role = role;
        m->m_link = transport;
        m->ChangeState(Mgr::State(state));
    }
    static int32_t SynchValue() { return Mgr::s_instance != nullptr ? Mgr::s_instance->m_synchValue : 0; }
    static int32_t LastSequence() { return Mgr::s_instance->m_lastSequence; }
    static int32_t SendSequence() { return Mgr::s_instance->m_sendSequence; }
    static int32_t Countdown() { return Mgr::s_instance->m_countdown; }
    static int32_t Frame() { return Mgr::s_instance->m_frame; }
    static void SetAiReadEnabled(int32_t on) { Mgr::s_instance->m_aiReadEnabled = on; }
    static int32_t AiCount() { return Mgr::s_instance->m_aiQueue.Count(); }
    static int32_t ProbeCounter() { return Mgr::s_probeCounter; }
    static void SetProbeCounter(int32_t value) { Mgr::s_probeCounter = value; }
    static int32_t* SorryOkFlag() { return Mgr::s_sorryOk; }
    static void SetSorryOkFlag(int32_t* flag) { Mgr::s_sorryOk = flag; }
};

// A packet {sequence, length, record, CRC}.
inline std::vector<uint8_t> LinkPacket(int32_t sequence, const void* record, int32_t length) {
    std::vector<uint8_t> p(size_t(LINK_HEADER_BYTES + length + LINK_CHECK_BYTES));
    LinkMakePacket(p.data(), sequence, record, length);
    return p;
}

// A record {type, words..., payload} of the type's size.
inline std::vector<uint8_t> LinkRecord(int32_t type, std::vector<int32_t> words = {},
                                       const void* payload = nullptr, int32_t bytes = 0) {
    uint8_t r[LINK_RECORD_MAX_BYTES];
    const int32_t n =
        LinkBuildRecord(r, type, words.data(), int32_t(words.size()), payload, bytes);
    return std::vector<uint8_t>(r, r + n);
}

// The manager with a peer in memory. State 0 removes the manager.
class LinkPeer {
public:
    static LinkPeer& Get() {
        static LinkPeer peer;
        return peer;
    }
    void SetState(int32_t state, int32_t role = 0) {
        CPrivateNetworkMgr::Destroy();
        transport = CFakeLinkTransport{};
        m_sequence = 0;
        for (size_t& t : m_taken) t = 0;
        if (state == 0) return;
        CPrivateNetworkMgr::Create(LINK_TRANSPORT_UDP);
        LinkTestAccess::Force(&transport, state, role);
    }
    // Plays one record of the peer, in sequence; 1 when it is a well-formed
    // record of its type (it is played all the same), 0 without a manager.
    int32_t Receive(const void* record, int32_t size) {
        if (LinkTestAccess::Instance() == nullptr || record == nullptr || size < 0) return 0;
        transport.Push(LinkPacket(m_sequence++, record, size));
        CPrivateNetworkMgr::Receive();
        const int32_t type = size >= 4 ? int32_t(LinkReadWord(static_cast<const uint8_t*>(record)))
                                       : -1;
        return LinkRecordSize(type) != 0 && LinkRecordSize(type) == size ? 1 : 0;
    }
    // The last record of the type the manager sent since the last take.
    int32_t TakeSent(int32_t type, void* out, int32_t size) {
        const auto records = transport.SentOf(type);
        if (records.size() <= m_taken[type]) return 0;
        m_taken[type] = records.size();
        if (out != nullptr && size > 0)
            std::memcpy(out, records.back().data(),
                        size_t(size < int32_t(records.back().size()) ? size
                                                                      : records.back().size()));
        return 1;
    }
    int32_t SentCount(int32_t type) const { return int32_t(transport.SentOf(type).size()); }

    CFakeLinkTransport transport;

private:
    int32_t m_sequence = 0;
    size_t m_taken[LINK_RECORD_TYPES] = {};
};
