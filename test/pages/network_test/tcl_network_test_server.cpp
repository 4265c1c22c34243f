/*
 * Fetches a test page over HTTP on a worker thread and judges it good if the reply contains the
 * expected text. SetServerAddress has to come first; repeated Poll calls then start the worker and
 * report its status. The worker opens, connects, sends and receives in turn, and a failure in any
 * step ends the run as bad. It holds m_busyLock throughout, which is how Poll sees the end, while
 * m_statusLock covers the status and the start flag.
 */
#include "test/pages/network_test/tcl_network_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#include "framework/core/debug.h"
#include "test/pages/network_test/tcl_network_service.h"

namespace {

// Subtracts the time a wait took from its shared allowance (never below 0).
void UseAllowance(timeval* allowance, const timeval& before, const timeval& after) {
    // Worked in microseconds so that a fraction that wraps comes out right: from 10.9 s to 11.2 s
    // is 1000000 - 700000 = 300000. An allowance of 30 s less a wait of 1.25 s becomes 28 s and
    // 750000 us.
    int64_t left = int64_t(allowance->tv_sec) * 1000000 + allowance->tv_usec;
    left -= (int64_t(after.tv_sec) - before.tv_sec) * 1000000 + (after.tv_usec - before.tv_usec);
    if (left < 0) left = 0;
    allowance->tv_sec = time_t(left / 1000000);
    allowance->tv_usec = suseconds_t(left % 1000000);
}

}  // namespace

TCL_NETWORK_TEST_SERVER::TCL_NETWORK_TEST_SERVER() {
    PlPrintf("TCL_NETWORK_TEST_SERVER::TCL_NETWORK_TEST_SERVER()\n");
    const TCL_NETWORK_SERVICE& service = TclGetNetworkService();
    m_port = service.port;
    m_timeout = service.timeoutSec;
    // With HTTP/1.0 the server normally closes the connection after its reply, and ReceiveReply
    // takes that close as the end.
    std::strncpy(m_request, "GET /zelmotest.html HTTP/1.0\r\n\r\n", TEXT_SIZE - 1);
    std::strncpy(m_expectedText, service.expectedText.c_str(), TEXT_SIZE - 1);
}

// The worker uses this object's members and must be finished before they go.
TCL_NETWORK_TEST_SERVER::~TCL_NETWORK_TEST_SERVER() { m_thread.Join(); }

int TCL_NETWORK_TEST_SERVER::SetServerAddress(uint32_t address) {
    if (address == 0) return -1;
    m_serverAddress = sockaddr_in{};
    m_serverAddress.sin_family = AF_INET;
    m_serverAddress.sin_port = htons(uint16_t(m_port));
    // The address is already in network byte order, so only the port is converted. An address of 0
    // is refused and leaves the earlier one in place.
    m_serverAddress.sin_addr.s_addr = address;
    return 0;
}

int TCL_NETWORK_TEST_SERVER::GetStatus() {
    std::lock_guard<std::mutex> guard(m_statusLock);
    return m_status;
}

void TCL_NETWORK_TEST_SERVER::SetStatus(int status) {
    {
        std::lock_guard<std::mutex> guard(m_statusLock);
        m_status = status;
    }
    m_statusChanged.notify_all();
}

// The first call starts a run and later ones report on it. The call that finds the worker idle
// returns the result and rearms, so one more call after it starts a new run. A failed start reads
// as bad.
int TCL_NETWORK_TEST_SERVER::Poll() {
    if (m_pollStep == 0) {
        if (!StartThread()) SetStatus(NET_TEST_BAD);
        m_pollStep = 1;
    } else if (IsBusy() == 0) {
        m_pollStep = 0;
    }
    return GetStatus();
}

bool TCL_NETWORK_TEST_SERVER::StartThread() {
    // The settings may have changed since the last run.
    const TCL_NETWORK_SERVICE& service = TclGetNetworkService();
    m_timeout = service.timeoutSec;
    std::strncpy(m_expectedText, service.expectedText.c_str(), TEXT_SIZE - 1);
    m_thread.Join();
    {
        std::lock_guard<std::mutex> guard(m_statusLock);
        // Reset after the join and before the new start, so that the wait below cannot be
        // satisfied by the previous worker's flag.
        m_workerStarted = false;
    }
    if (!m_thread.Start([this] { ThreadRoutine(); })) return false;
    // The status never reads finished before the worker holds its busy lock.
    std::unique_lock<std::mutex> lock(m_statusLock);
    m_statusChanged.wait(lock, [this] { return m_workerStarted; });
    return true;
}

int TCL_NETWORK_TEST_SERVER::IsBusy() {
    if (!m_busyLock.try_lock()) return EBUSY;
    m_busyLock.unlock();
    return 0;
}

void TCL_NETWORK_TEST_SERVER::ThreadRoutine() {
    // Bad is the preset, so the failing paths below need no assignment of their own.
    int result = NET_TEST_BAD;
    {
        std::lock_guard<std::mutex> busy(m_busyLock);
        {
            // Status and start flag change under one lock, so StartThread returns only once the
            // status reads running.
            std::lock_guard<std::mutex> guard(m_statusLock);
            m_status = NET_TEST_RUNNING;
            m_workerStarted = true;
        }
        m_statusChanged.notify_all();
        m_replyLength = 0;
        std::memset(m_reply, 0, sizeof m_reply);
        // The steps stop at the first failure, and each relies on the one before it having
        // succeeded.
        if (OpenSocket() == 0 && ConnectWithTimeout(m_timeout) == 0 && SendRequest() == 0 &&
            ReceiveReply() == 0) {
            // Only the bytes received, as text up to the first zero byte.
            std::string_view reply(m_reply, strnlen(m_reply, size_t(m_replyLength)));
            // An empty expected text would be found in any reply, so it counts as bad.
            if (m_expectedText[0] != '\0' && reply.find(m_expectedText) != std::string_view::npos) {
                result = NET_TEST_GOOD;
            }
        }
        CloseSocket();
        // Set while the busy lock is still held, so an idle worker always has its result in place.
        SetStatus(result);
    }
    PlPrintf("TCL_NETWORK_TEST_SERVER::ThreadRoutine Exit\n");
}

int TCL_NETWORK_TEST_SERVER::OpenSocket() {
    // Close-on-exec keeps the socket out of programs the process launches.
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return m_socket < 0 ? -1 : 0;
}

int TCL_NETWORK_TEST_SERVER::ConnectWithTimeout(int seconds) {
    // Non-blocking mode makes connect return at once, so that select can limit the wait. The old
    // flags come back on success only; after a failure the socket is closed anyway.
    int flags = fcntl(m_socket, F_GETFL, 0);
    if (flags < 0 || fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) < 0) return -1;
    if (connect(m_socket, reinterpret_cast<const sockaddr*>(&m_serverAddress),
                sizeof m_serverAddress) != 0) {
        if (errno != EINPROGRESS) return -1;
        fd_set readable, writable;
        FD_ZERO(&readable);
        FD_SET(m_socket, &readable);
        writable = readable;
        timeval wait{seconds, 0};
        int ready = select(m_socket + 1, &readable, &writable, nullptr, &wait);
        if (ready == 0) {
            errno = ETIMEDOUT;
            return -1;
        }
        if (ready < 0) return -1;
        if (!FD_ISSET(m_socket, &readable) && !FD_ISSET(m_socket, &writable)) return -1;
        int error = 0;
        socklen_t length = sizeof error;
        // A socket also becomes writable when the connection fails, so the real outcome is fetched
        // here. A refused connection gives ECONNREFUSED, which is passed on in errno.
        if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) < 0) return -1;
        if (error != 0) {
            errno = error;
            return -1;
        }
    }
    if (fcntl(m_socket, F_SETFL, flags) < 0) return -1;
    return 0;
}

int TCL_NETWORK_TEST_SERVER::SendRequest() {
    size_t total = strnlen(m_request, sizeof m_request);
    if (m_socket < 0 || total == 0) return -1;
    const time_t start = time(nullptr);
    timeval allowance{m_timeout, 0};
    size_t sent = 0;
    while (sent < total) {
        // A second limit beside the allowance, in whole seconds: with a time-out of 30 it trips
        // once the difference reaches 32.
        if (time(nullptr) - start > time_t(m_timeout) + 1) {
            PlPrintf("Failed to send packet.(exceed timeout sec)\n");
            return -1;
        }
        fd_set readable, writable;
        FD_ZERO(&readable);
        FD_SET(m_socket, &readable);
        writable = readable;
        timeval before, after;
        gettimeofday(&before, nullptr);
        // select may modify its time-out, so it gets a copy and the allowance is reduced by the
        // measured time.
        timeval wait = allowance;
        int ready = select(m_socket + 1, &readable, &writable, nullptr, &wait);
        gettimeofday(&after, nullptr);
        UseAllowance(&allowance, before, after);
        if (ready <= 0) {
            PlPrintf("select() for nonblockWrite timeout.\n");
            return -1;
        }
        if (FD_ISSET(m_socket, &readable)) {
            char peek;
            // Looks for a close or reset by the peer without consuming anything, so early reply
            // bytes stay for ReceiveReply.
            ssize_t got = recv(m_socket, &peek, 1, MSG_PEEK | MSG_DONTWAIT);
            if (got == 0) {
                PlPrintf("Socket terminated by target side(FIN). \n");
                return -1;
            }
            if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                PlPrintf("Failed to recv for (FIN/RST)chk. %d \"%s\"\n", errno, strerror(errno));
                return -1;
            }
        }
        if (FD_ISSET(m_socket, &writable)) {
            // MSG_NOSIGNAL turns a broken connection into an error return instead of SIGPIPE. A
            // partial send just advances sent, and the loop sends the rest.
            ssize_t n = send(m_socket, m_request + sent, total - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) continue;
                PlPrintf("Failed to send packet. \n");
                return -1;
            }
            sent += size_t(n);
        }
    }
    return 0;
}

int TCL_NETWORK_TEST_SERVER::ReceiveReply() {
    if (m_socket < 0) return -1;
    const time_t start = time(nullptr);
    timeval allowance{m_timeout, 0};
    m_replyLength = 0;
    // A full buffer also ends the loop with success, so the expected text has to lie within the
    // first TEXT_SIZE bytes.
    while (m_replyLength < TEXT_SIZE) {
        if (time(nullptr) - start > allowance.tv_sec + 1) {
            PlPrintf("Failed to recv packet.(exceed timeout sec)\n");
            return -1;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_socket, &readable);
        timeval before, after;
        gettimeofday(&before, nullptr);
        timeval wait = allowance;
        int ready = select(m_socket + 1, &readable, nullptr, nullptr, &wait);
        gettimeofday(&after, nullptr);
        UseAllowance(&allowance, before, after);
        if (ready <= 0) {
            PlPrintf("select for nonblockRead timeout.\n");
            return -1;
        }
        ssize_t n = recv(m_socket, m_reply + m_replyLength, size_t(TEXT_SIZE - m_replyLength),
                         MSG_DONTWAIT);
        if (n == 0) {
            PlPrintf("Socket terminated by target side(FIN).\n");
            // The peer's close is the normal end, even with no bytes received; an empty reply then
            // fails the text search.
            return 0;
        }
        if (n < 0) {
            // Nothing was lost in these cases, so the loop waits again within what is left of the
            // allowance.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            PlPrintf("Failed to recv packet %d \"%s\"\n", errno, strerror(errno));
            return -1;
        }
        m_replyLength += int32_t(n);
    }
    return 0;
}

void TCL_NETWORK_TEST_SERVER::CloseSocket() {
    if (m_socket >= 0) close(m_socket);
    // The -1 makes a repeated call harmless and also covers a socket that never opened.
    m_socket = -1;
}
