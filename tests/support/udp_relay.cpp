/*
 * Carries datagrams between two cabinets on loopback and damages some on the way. Open binds two
 * non-blocking sockets, SetPlan restarts the generator, and nothing moves until a test calls Pump.
 * Pump drains one direction after the other, asks Draw for a datagram's fate and hands it to
 * Forward, which sends it from the opposite end. Both directions draw from one generator, so the
 * order in which datagrams are read also shapes the damage.
 */
#include "tests/support/udp_relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr uint32_t kRelayFirst = 0x7F000001u;   // 127.0.0.1
constexpr uint32_t kRelaySecond = 0x7F000002u;  // 127.0.0.2
constexpr int32_t kRelayMaxDatagram = 2048;

sockaddr_in RelayAddress(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    return a;
}

// A non-blocking datagram socket bound to the address on a port of the
// system's choice; -1 when it cannot be made.
int RelayBind(uint32_t address, uint16_t* port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a = RelayAddress(address, 0);
    socklen_t size = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return fd;
}

}  // namespace

uint16_t LinkFreePort() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        uint16_t port = 0;
        const int probe = RelayBind(kRelayFirst, &port);
        if (probe < 0) continue;
        // The probe has to go before the trial binds, or it would itself occupy the port for UDP
        // on the first address.
        close(probe);
        bool free = true;
        for (uint32_t address : {kRelayFirst, kRelaySecond}) {
            for (int type : {SOCK_DGRAM, SOCK_STREAM}) {
                const int fd = socket(AF_INET, type, 0);
                const sockaddr_in b = RelayAddress(address, port);
                free = free && bind(fd, reinterpret_cast<const sockaddr*>(&b), sizeof b) == 0;
                close(fd);
            }
        }
        // The trial sockets are closed by now, so the port is not reserved: the caller should bind
        // it soon.
        if (free) return port;
    }
    return 0;
}

UdpRelay::~UdpRelay() {
    for (int& fd : m_fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

bool UdpRelay::Open(uint16_t cabinet0Port, uint16_t cabinet1Port, std::string* error) {
    m_cabinetPort[0] = cabinet0Port;
    m_cabinetPort[1] = cabinet1Port;
    // Cabinet 0's peer lives on the second address, cabinet 1's on the first.
    m_fd[0] = RelayBind(kRelaySecond, &m_endPort[0]);
    m_fd[1] = RelayBind(kRelayFirst, &m_endPort[1]);
    if (m_fd[0] >= 0 && m_fd[1] >= 0) return true;
    if (error != nullptr) *error = "the relay's ends cannot be bound on 127.0.0.1 and 127.0.0.2";
    return false;
}

void UdpRelay::SetPlan(const UdpRelayPlan& plan) {
    m_plan = plan;
    // Xorshift never leaves a state of 0, so a seed of 0 is replaced by 1. Counts and a held
    // datagram carry over from the plan before.
    m_random = plan.seed != 0 ? plan.seed : 1;
    m_seen[0] = m_seen[1] = 0;
}

std::string UdpRelay::PeerSetting(int32_t cabinet) const {
    return std::string(cabinet == 0 ? "127.0.0.2:" : "127.0.0.1:") + std::to_string(EndPort(cabinet));
}

UdpRelay::Action UdpRelay::Draw(int32_t direction) {
    // Spared datagrams and directions outside `damaged` return before the generator moves, so they
    // use up no draws.
    if (m_seen[direction]++ < m_plan.spared || (m_plan.damaged & (1 << direction)) == 0) return PASS;
    m_random ^= m_random << 13;  // xorshift32
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    // The percentages come off the roll in turn. With drop 10, duplicate 20 and reorder 5, a roll
    // of 25 becomes 15, then -5: DUPLICATE. Rolls from 35 up pass.
    int32_t roll = int32_t(m_random % 100u);
    if ((roll -= m_plan.dropPercent) < 0) return DROP;
    if ((roll -= m_plan.duplicatePercent) < 0) return DUPLICATE;
    if ((roll -= m_plan.reorderPercent) < 0) return REORDER;
    return PASS;
}

// A datagram from cabinet `direction` goes out of the other end to the
// other cabinet.
void UdpRelay::Forward(int32_t direction, const std::vector<uint8_t>& datagram) {
    const int32_t to = 1 - direction;
    const uint32_t address = to == 0 ? kRelayFirst : kRelaySecond;
    const sockaddr_in a = RelayAddress(address, m_cabinetPort[to]);
    sendto(m_fd[to], datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
}

int32_t UdpRelay::Pump() {
    int32_t read = 0;
    for (int32_t direction = 0; direction < 2; ++direction) {
        if (m_fd[direction] < 0) continue;
        bool arrived = false;
        uint8_t buffer[kRelayMaxDatagram];
        for (;;) {
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t n = recvfrom(m_fd[direction], buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
            // With nothing waiting the non-blocking read gives -1 and ends the drain; an empty
            // datagram gives 0 and is handled like the others.
            if (n < 0) break;
            ++read;
            arrived = true;
            const std::vector<uint8_t> datagram(buffer, buffer + n);
            switch (Draw(direction)) {
                case DROP:
                    ++m_counts.dropped;
                    continue;
                case DUPLICATE:
                    // The first copy goes out here and the second below, so `passed` grows by one
                    // for the pair.
                    ++m_counts.duplicated;
                    Forward(direction, datagram);
                    break;
                case REORDER:
                    // A direction holds one datagram at most: a REORDER drawn while the slot is
                    // full is sent at once, and the held one follows it.
                    if (!m_holding[direction]) {
                        ++m_counts.reordered;
                        m_held[direction] = datagram;
                        m_holding[direction] = true;
                        continue;
                    }
                    break;
                case PASS:
                    break;
            }
            ++m_counts.passed;
            Forward(direction, datagram);
            if (m_holding[direction]) {
                Forward(direction, m_held[direction]);
                m_holding[direction] = false;
            }
        }
        // Without this a held datagram with no successor would never arrive. It takes a Pump that
        // reads nothing in this direction; a dropped arrival still counts as one.
        if (!arrived && m_holding[direction]) {
            Forward(direction, m_held[direction]);
            m_holding[direction] = false;
        }
    }
    return read;
}
