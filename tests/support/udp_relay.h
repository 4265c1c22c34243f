// A UDP relay between two cabinets on loopback, for tests of a damaged link.
// Cabinet 0 (127.0.0.1) names the relay's end on 127.0.0.2 as its peer and
// cabinet 1 (127.0.0.2) the end on 127.0.0.1 (GAME_LINK_PEER), so each sees
// its datagrams come from the peer it expects. Every datagram is passed on,
// dropped, sent twice or held back to go after the next one in its
// direction, by a plan drawn from a seed: the same seed, the same damage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Chances in percent of each kind of damage to the datagrams of the
// cabinets in `damaged` (bit n: those cabinet n sends); the first `spared`
// datagrams of each direction pass untouched.
struct UdpRelayPlan {
    uint32_t seed = 1;
    int32_t damaged = 3;
    int32_t dropPercent = 0;
    int32_t duplicatePercent = 0;
    int32_t reorderPercent = 0;
    int32_t spared = 0;
};

struct UdpRelayCounts {
    int32_t passed = 0;
    int32_t dropped = 0;
    int32_t duplicated = 0;
    int32_t reordered = 0;
};

// A port free for UDP and TCP on 127.0.0.1 and 127.0.0.2 just now; 0 when
// none was found.
uint16_t LinkFreePort();

class UdpRelay {
public:
    UdpRelay() = default;
    ~UdpRelay();
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    // Binds the two ends on free ports; the cabinets listen on their own
    // ports. False with a message when an end cannot be made.
    bool Open(uint16_t cabinet0Port, uint16_t cabinet1Port, std::string* error);
    void SetPlan(const UdpRelayPlan& plan);
    // The port of the end cabinet n talks to.
    uint16_t EndPort(int32_t cabinet) const { return m_endPort[cabinet & 1]; }
    // "address:port" for cabinet n's GAME_LINK_PEER.
    std::string PeerSetting(int32_t cabinet) const;
    // Forwards every waiting datagram by the plan, then, for a direction in
    // which nothing new came, a datagram held back; the datagrams read.
    int32_t Pump();
    const UdpRelayCounts& Counts() const { return m_counts; }

private:
    enum Action { PASS, DROP, DUPLICATE, REORDER };
    Action Draw(int32_t direction);
    void Forward(int32_t direction, const std::vector<uint8_t>& datagram);

    int m_fd[2] = {-1, -1};  // end of cabinet 0, end of cabinet 1
    uint16_t m_endPort[2] = {};
    uint16_t m_cabinetPort[2] = {};
    UdpRelayPlan m_plan;
    uint32_t m_random = 1;
    int32_t m_seen[2] = {};
    std::vector<uint8_t> m_held[2];
    bool m_holding[2] = {};
    UdpRelayCounts m_counts;
};
