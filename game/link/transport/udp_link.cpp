/*
 * Carries one packet per UDP datagram to and from a single peer. Open binds the own address and
 * keeps the peer's; Write sends to that address, and Read compares each sender with it because the
 * socket is not connected. While m_fd is 0 both return 0 at once.
 */
#include "game/link/transport/udp_link.h"

#include <sys/socket.h>

#include <cerrno>

#include "game/link/transport/socket_util.h"

CUdpLink::~CUdpLink() { Close(); }

bool CUdpLink::Open(const LinkAddresses& addresses) {
    Close();
    m_addresses = addresses;
    m_fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_fd <= 0) {
        m_fd = 0;
        return false;
    }
    // The bound port is also the source port of what is sent, and the other side's Read checks it.
    const sockaddr_in own = LinkSocketAddress(addresses.own, addresses.ownPort);
    if (!LinkMakeNonBlocking(m_fd) ||
        bind(m_fd, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0) {
        Close();
        return false;
    }
    return true;
}

void CUdpLink::Close() { LinkCloseSocket(&m_fd); }

int32_t CUdpLink::Write(const uint8_t* packet, int32_t length) {
    if (m_fd <= 0) return 0;
    const sockaddr_in peer = LinkSocketAddress(m_addresses.peer, m_addresses.peerPort);
    const ssize_t n = sendto(m_fd, packet, size_t(length), 0,
                             reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    return n == length ? 1 : 0;
}

int32_t CUdpLink::Read(uint8_t* buffer, int32_t capacity) {
    if (m_fd <= 0) return 0;
    const sockaddr_in peer = LinkSocketAddress(m_addresses.peer, m_addresses.peerPort);
    for (;;) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        // MSG_TRUNC returns the datagram's real length even when the buffer is shorter. With a
        // capacity of 100, a datagram of 150 bytes gives n = 150 and the call returns 101.
        const ssize_t n = recvfrom(m_fd, buffer, size_t(capacity), MSG_TRUNC,
                                   reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (fromSize < sizeof from || from.sin_family != AF_INET ||
            from.sin_addr.s_addr != peer.sin_addr.s_addr || from.sin_port != peer.sin_port) {
            // The loop goes on to the next datagram, so one from a stranger does not hide the
            // peer's packet queued behind it.
            ++m_foreign;
            continue;
        }
        // An empty datagram reads as "nothing more"; report it as too short.
        return n == 0 ? capacity + 1 : int32_t(n > capacity ? capacity + 1 : n);
    }
}
