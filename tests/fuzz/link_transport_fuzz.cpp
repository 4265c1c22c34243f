// The link's transports on loopback, fed arbitrary bytes by a stand-in peer.
// First byte, bit 0 clear: UDP. Each operation byte picks the sender (the
// peer; 127.0.0.3; the peer's address on another port), the next byte the
// datagram's length (x 4, up to 1,020 bytes, taken from the input), and
// the reader's capacity; then the link reads. Every datagram of the peer is
// read as itself or as "did not fit", every other one dropped and counted.
// Bit 0 set: TCP. The master takes a stranger's connection (refused and
// counted; waited for, as loopback under load may queue it late), then the
// peer's, and the rest of the input arrives as the peer's
// stream in pieces, each followed by reads at a capacity from the input: a
// read answers nothing, one whole packet, or "did not fit".
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/core/debug.h"
#include "game/link/packet/link_record.h"
#include "game/link/transport/socket_util.h"
#include "game/link/transport/tcp_link.h"
#include "game/link/transport/udp_link.h"
#include "tests/fuzz/fuzz_byte_reader.h"

namespace {

constexpr uint32_t kOwn = 0x7F000001, kPeer = 0x7F000002, kStranger = 0x7F000003;

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

// A free port on both link addresses (UDP and TCP), 0 when none is found.
uint16_t FreePort() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        int probe = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in any = LinkSocketAddress(kOwn, 0);
        socklen_t size = sizeof any;
        const bool bound = bind(probe, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0 &&
                           getsockname(probe, reinterpret_cast<sockaddr*>(&any), &size) == 0;
        close(probe);
        if (!bound) continue;
        const uint16_t port = ntohs(any.sin_port);
        bool free = true;
        for (uint32_t address : {kOwn, kPeer}) {
            for (int type : {SOCK_DGRAM, SOCK_STREAM}) {
                int fd = socket(AF_INET, type, 0);
                const sockaddr_in a = LinkSocketAddress(address, port);
                free = free && bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
                close(fd);
            }
        }
        if (free) return port;
    }
    return 0;
}

uint16_t g_port = 0;
int g_senders[3] = {-1, -1, -1};  // the peer, a stranger, the peer's address on another port

int BoundSocket(int type, uint32_t address, uint16_t port) {
    int fd = socket(AF_INET, type, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // A stream's port is chosen at its connect, clear of connections still
    // in TIME_WAIT.
    if (type == SOCK_STREAM) setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
    const sockaddr_in a = LinkSocketAddress(address, port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) std::abort();
    return fd;
}

// Closes with a reset, so that no connection lingers in TIME_WAIT.
void Reset(int fd) {
    const linger now{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    close(fd);
}

using LoopbackClock = std::chrono::steady_clock;
constexpr std::chrono::seconds kLoopbackWait{10};

// A blocking connect on loopback; true once the connection is made. A
// signal (libFuzzer's own alarm) that interrupts it leaves the connection
// going on: it is waited for as one in progress, up to 10 s on the clock.
bool Connect(int fd, const sockaddr_in& to) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return true;
    if (errno != EINTR && errno != EINPROGRESS) return false;
    const auto deadline = LoopbackClock::now() + kLoopbackWait;
    pollfd p{fd, POLLOUT, 0};
    while (poll(&p, 1, 10) <= 0) Require(LoopbackClock::now() < deadline);
    int error = 0;
    socklen_t size = sizeof error;
    sockaddr_in peer{};
    socklen_t peerSize = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0 &&
           getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0;
}

// The master's accepts until `done`, waiting up to 10 s on the clock (a
// signal cuts a pause short, not the wait).
template <typename Done>
void AcceptUntil(CTcpLink& link, Done done) {
    const auto deadline = LoopbackClock::now() + kLoopbackWait;
    while ((link.Accept(), !done())) {
        Require(LoopbackClock::now() < deadline);
        usleep(1000);
    }
}

void CheckRead(int32_t got, int32_t capacity) {
    Require(got == 0 || got == capacity + 1 ||
            (got >= LINK_HEADER_BYTES + LINK_CHECK_BYTES && got <= LINK_PACKET_MAX_BYTES));
}

void Udp(FuzzByteReader in) {
    const LinkAddresses addresses{kOwn, g_port, kPeer, g_port};
    CUdpLink link;
    Require(link.Open(addresses));
    const sockaddr_in to = LinkSocketAddress(kOwn, g_port);
    std::vector<uint8_t> buffer(1100);
    int32_t strangers = 0;
    for (int count = 0; in.left > 0 && count < 64; ++count) {
        const uint8_t op = in.Byte();
        const int sender = op % 3;
        const size_t length = std::min<size_t>(in.Byte() * 4u, in.left);
        if (sendto(g_senders[sender], in.p, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
            ssize_t(length)) {
            continue;
        }
        in.p += length;
        in.left -= length;
        const int32_t capacity = 1 + (op >> 2) * 16;
        if (sender != 0) {
            ++strangers;
            continue;
        }
        const int32_t got = link.Read(buffer.data(), capacity);
        Require(got == (length == 0 || int32_t(length) > capacity ? capacity + 1 : int32_t(length)));
    }
    Require(link.Read(buffer.data(), int32_t(buffer.size())) == 0);
    Require(link.ForeignDropped() == strangers);
}

void Tcp(FuzzByteReader in) {
    const LinkAddresses addresses{kOwn, g_port, kPeer, g_port};
    CTcpLink link;
    Require(link.Open(0, addresses));
    const sockaddr_in to = LinkSocketAddress(kOwn, g_port);
    const int stranger = BoundSocket(SOCK_STREAM, kStranger, 0);
    const int peer = BoundSocket(SOCK_STREAM, kPeer, 0);
    // Loopback out of ports is the machine's trouble, not the link's: the
    // input is skipped.
    const bool strangerIn = Connect(stranger, to);
    // A connection reaches the listening queue when loopback has handled its
    // handshake, which under load may come after a later connect returns:
    // the stranger's is refused and counted before the peer connects.
    if (strangerIn) AcceptUntil(link, [&] { return link.ForeignDropped() == 1; });
    Require(link.ForeignDropped() == (strangerIn ? 1 : 0));
    if (!Connect(peer, to)) {
        Reset(stranger);
        Reset(peer);
        return;
    }
    AcceptUntil(link, [&] { return link.IsConnected(); });
    Require(link.IsConnected() && link.ForeignDropped() == (strangerIn ? 1 : 0));
    Reset(stranger);
    std::vector<uint8_t> buffer(1100);
    while (in.left > 0) {
        const size_t length = std::min<size_t>(1 + in.Byte() * 8u, in.left);
        if (send(peer, in.p, length, MSG_NOSIGNAL) != ssize_t(length)) break;
        in.p += length;
        in.left -= length;
        const int32_t capacity = 1 + in.Byte() * 4;
        for (int reads = 0; reads < 4; ++reads) {
            const int32_t got = link.Read(buffer.data(), capacity);
            CheckRead(got, capacity);
            if (got == 0) break;
        }
        if (!link.IsConnected()) break;
    }
    Reset(peer);
    link.Close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    g_port = FreePort();
    if (g_port == 0) std::abort();
    g_senders[0] = BoundSocket(SOCK_DGRAM, kPeer, g_port);
    g_senders[1] = BoundSocket(SOCK_DGRAM, kStranger, 0);
    g_senders[2] = BoundSocket(SOCK_DGRAM, kPeer, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 8192) return 0;
    FuzzByteReader in{data + 1, size - 1};
    if ((data[0] & 1) == 0) {
        Udp(in);
    } else {
        Tcp(in);
    }
    return 0;
}
