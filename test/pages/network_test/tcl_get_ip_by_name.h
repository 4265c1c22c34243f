// Resolves the network service's host name on a worker thread; the menu
// thread polls without blocking. The worker holds the busy lock for its
// whole run, which is how the page learns that it has finished.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "test/pages/network_test/tcl_worker_thread.h"

// The resolver's answer, copied: the first IPv4 address (network byte order).
struct TCL_DNS_RESULT {
    int32_t addressType = 0;    // AF_INET when resolved, else 0
    int32_t addressLength = 0;  // 4 when resolved
    int32_t addressCount = 0;   // 0: the name did not resolve
    uint32_t address = 0;
};

class TCL_GET_IP_BY_NAME {
public:
    TCL_GET_IP_BY_NAME();
    ~TCL_GET_IP_BY_NAME();
    TCL_GET_IP_BY_NAME(const TCL_GET_IP_BY_NAME&) = delete;
    TCL_GET_IP_BY_NAME& operator=(const TCL_GET_IP_BY_NAME&) = delete;

    // 0 the worker was started (and holds its busy lock), 1 null name,
    // 2 the thread could not be created. A previous worker is joined first.
    int StartLookup(const char* name);
    // 0 finished, 1 running, 2 the lock query failed.
    int GetDnsStatus();
    void GetDnsResult(TCL_DNS_RESULT* out);

private:
    void GetDnsIpThreadRoutine();

    char m_name[256] = {};
    TCL_DNS_RESULT m_result;
    TCL_WORKER_THREAD m_thread;
    std::mutex m_busyLock;
    std::mutex m_resultLock;
    std::mutex m_nameLock;
    std::mutex m_startLock;
    std::condition_variable m_started;
    bool m_running = false;
};
