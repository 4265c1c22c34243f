/*
 * Resolves a host name on a worker thread so that the menu can keep drawing. A caller starts the
 * lookup, polls GetDnsStatus until it gives 0, then fetches the copy with GetDnsResult. Separate
 * locks cover the name, the result, the start handshake and the worker's run.
 */
#include "test/pages/network_test/tcl_get_ip_by_name.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "framework/core/debug.h"

TCL_GET_IP_BY_NAME::TCL_GET_IP_BY_NAME() = default;

// The worker uses this object's members, so destruction waits until the resolver call returns.
TCL_GET_IP_BY_NAME::~TCL_GET_IP_BY_NAME() { m_thread.Join(); }

int TCL_GET_IP_BY_NAME::StartLookup(const char* name) {
    if (name == nullptr) return 1;
    // Blocks while an earlier lookup is still running.
    m_thread.Join();
    {
        std::lock_guard<std::mutex> guard(m_nameLock);
        // A longer name is cut to 255 characters plus the terminator.
        std::strncpy(m_name, name, sizeof m_name - 1);
        m_name[sizeof m_name - 1] = '\0';
    }
    // Held from the reset of m_running until the wait releases it, so the worker cannot report its
    // start too early.
    std::unique_lock<std::mutex> start(m_startLock);
    m_running = false;
    if (!m_thread.Start([this] { GetDnsIpThreadRoutine(); })) return 2;
    // Until the worker holds its busy lock, GetDnsStatus could read "finished".
    m_started.wait(start, [this] { return m_running; });
    return 0;
}

void TCL_GET_IP_BY_NAME::GetDnsIpThreadRoutine() {
    std::lock_guard<std::mutex> busy(m_busyLock);
    {
        std::lock_guard<std::mutex> start(m_startLock);
        m_running = true;
    }
    m_started.notify_all();
    char name[256];
    {
        std::lock_guard<std::mutex> guard(m_nameLock);
        std::memcpy(name, m_name, sizeof name);
    }
    {
        std::lock_guard<std::mutex> guard(m_resultLock);
        // The result lock stays held through the resolver call, so GetDnsResult blocks if called
        // before the lookup ends.
        m_result = TCL_DNS_RESULT{};
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        if (getaddrinfo(name, nullptr, &hints, &list) == 0 && list != nullptr) {
            for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
                if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) continue;
                const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
                // The first address is kept and the rest only counted: two addresses give a count
                // of 2.
                if (m_result.addressCount == 0) m_result.address = in->sin_addr.s_addr;
                ++m_result.addressCount;
            }
            if (m_result.addressCount > 0) {
                m_result.addressType = AF_INET;
                m_result.addressLength = 4;
            }
        }
        if (list != nullptr) freeaddrinfo(list);
    }
    PlPrintf("TCL_GET_IP_BY_NAME::GetDnsIpThreadRoutine Exit\n");
}

int TCL_GET_IP_BY_NAME::GetDnsStatus() {
    // try_lock may fail even on a free lock, which merely reads as running for one more poll.
    if (!m_busyLock.try_lock()) return 1;
    m_busyLock.unlock();
    return 0;
}

void TCL_GET_IP_BY_NAME::GetDnsResult(TCL_DNS_RESULT* out) {
    PlPrintf("TCL_GET_IP_BY_NAME::GetDnsResult Enter\n");
    {
        std::lock_guard<std::mutex> guard(m_resultLock);
        if (out != nullptr) *out = m_result;
    }
    PlPrintf("TCL_GET_IP_BY_NAME::GetDnsResult Exit\n");
}
