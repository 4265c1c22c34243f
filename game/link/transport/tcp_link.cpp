/*
 * Carries packets over one non-blocking TCP connection and finds their boundaries again in the
 * byte stream. Open makes the socket for the role: the master's becomes m_listen, the slave's
 * m_data. Accept or Connect is then called repeatedly until it gives 1, and only after that do
 * Write and Read move data. A descriptor of 0 means none, and Close resets the whole state, so
 * Open must come before the next attempt.
 */
#include "game/link/transport/tcp_link.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "framework/core/debug.h"
#include "game/link/transport/socket_util.h"

CTcpLink::~CTcpLink() { Close(); }

void CTcpLink::Close() {
    LinkCloseSocket(&m_data);
    LinkCloseSocket(&m_listen);
    m_connecting = false;
    m_connected = false;
    // Bytes left from an old connection would put the first packet of the next one out of step.
    m_streamBytes = 0;
}

bool CTcpLink::Open(int32_t role, const LinkAddresses& addresses) {
    Close();
    m_addresses = addresses;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd <= 0) return false;
    if (!LinkMakeNonBlocking(fd)) {
        LinkCloseSocket(&fd);
        return false;
    }
    const int on = 1;
    // Lets the master bind its fixed port again while connections of an earlier run are still in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (role == 0) {
        const sockaddr_in own = LinkSocketAddress(addresses.own, addresses.ownPort);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0 ||
            listen(fd, 1) != 0) {
            PlDebugPrintf("BIND ERROR!!");
            LinkCloseSocket(&fd);
            return false;
        }
        m_listen = fd;
    } else {
        // Port 0 lets the system pick one, which is enough because Accept compares only the
        // address.
        const sockaddr_in own = LinkSocketAddress(addresses.own, 0);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0) {
            LinkCloseSocket(&fd);
            return false;
        }
        m_data = fd;
    }
    PlDebugPrintf("MAKE SOCKET SUCCESS");
    return true;
}

int32_t CTcpLink::Connect() {
    // A listening socket marks the master, which does not connect.
    if (m_data <= 0 || m_listen > 0) return 0;
    if (m_connected) return 1;
    int error = 0;
    if (!m_connecting) {
        const sockaddr_in peer = LinkSocketAddress(m_addresses.peer, m_addresses.peerPort);
        if (connect(m_data, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
            m_connected = true;
        } else if (errno == EINPROGRESS || errno == EINTR) {
            // In both cases the attempt goes on in the background, so later calls poll for its end
            // instead of calling connect again.
            m_connecting = true;
            return 0;
        } else {
            error = errno;
        }
    } else {
        pollfd p{m_data, POLLOUT, 0};
        if (poll(&p, 1, 0) <= 0) return 0;
        socklen_t size = sizeof error;
        // Being writable does not prove success, as a refused connection wakes poll too; SO_ERROR
        // tells them apart.
        if (getsockopt(m_data, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        m_connecting = false;
        m_connected = error == 0;
    }
    if (!m_connected) {
        PlDebugPrintf("CONNECT ERROR!!");
        Close();
        return 0;
    }
    PlDebugPrintf("CONNECT SUCCESS");
    return 1;
}

int32_t CTcpLink::Accept() {
    if (m_listen <= 0) return 0;
    if (m_connected) return 1;
    // Passes over connections that are turned away until the peer's is found or accept has none
    // left, which on a non-blocking socket ends the loop.
    for (;;) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        int fd = accept(m_listen, reinterpret_cast<sockaddr*>(&from), &size);
        if (fd <= 0) return 0;
        if (from.sin_addr.s_addr != LinkSocketAddress(m_addresses.peer, 0).sin_addr.s_addr ||
            !LinkMakeNonBlocking(fd)) {
            ++m_foreign;
            LinkCloseSocket(&fd);
            continue;
        }
        m_data = fd;
        m_connected = true;
        PlDebugPrintf("ACCEPT");
        return 1;
    }
}

int32_t CTcpLink::Write(const uint8_t* packet, int32_t length) {
    if (!m_connected) return 0;
    // MSG_NOSIGNAL makes sending on a closed connection return an error instead of raising
    // SIGPIPE.
    const ssize_t n = send(m_data, packet, size_t(length), MSG_NOSIGNAL);
    return n == length ? 1 : 0;
}

// Gives one packet a call. Bytes are gathered in m_stream until header, record and check are all
// there; anything beyond that stays for the next call, which looks there before it asks the
// socket.
int32_t CTcpLink::Read(uint8_t* buffer, int32_t capacity) {
    if (!m_connected) return 0;
    for (;;) {
        if (m_streamBytes >= LINK_HEADER_BYTES) {
            const uint32_t length = LinkReadWord(m_stream + 4);
            // Compared unsigned and before the cast, so a huge length cannot turn negative. It
            // also keeps a whole packet within LINK_PACKET_MAX_BYTES, half of m_stream.
            if (length > uint32_t(LINK_PACKET_MAX_BYTES - LINK_HEADER_BYTES - LINK_CHECK_BYTES)) {
                // No record is that long: the stream cannot be followed further.
                m_streamBytes = 0;
                return capacity + 1;
            }
            const int32_t whole = LINK_HEADER_BYTES + int32_t(length) + LINK_CHECK_BYTES;
            if (m_streamBytes >= whole) {
                // A packet longer than capacity is cut in the buffer but leaves the stream whole,
                // so the next header is found at the start of m_stream.
                const int32_t n = whole < capacity ? whole : capacity;
                std::memcpy(buffer, m_stream, size_t(n));
                std::memmove(m_stream, m_stream + whole, size_t(m_streamBytes - whole));
                m_streamBytes -= whole;
                return whole;
            }
        }
        // The buffered part is shorter than one packet here, so there is always room. A request
        // for zero bytes would return 0 and look like a closed stream.
        const ssize_t n = recv(m_data, m_stream + m_streamBytes,
                               sizeof m_stream - size_t(m_streamBytes), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            // The peer closed the stream.
            Close();
            return 0;
        }
        if (n < 0) return 0;
        m_streamBytes += int32_t(n);
    }
}
