// The HTTP connection test of the network service on a worker thread: opens
// a TCP connection with a time-out, sends "GET /zelmotest.html HTTP/1.0",
// and checks that the reply (at most 256 bytes) contains the expected text.
#pragma once

#include <netinet/in.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "test/pages/network_test/tcl_worker_thread.h"

enum NET_TEST_STATUS : int32_t {
    NET_TEST_IDLE = 0,
    NET_TEST_GOOD = 1,
    NET_TEST_RUNNING = 2,
    NET_TEST_BAD = 3,
};

class TCL_NETWORK_TEST_SERVER {
public:
    static constexpr int TEXT_SIZE = 256;

    // Port, time-out and expected text from the network service settings.
    TCL_NETWORK_TEST_SERVER();
    ~TCL_NETWORK_TEST_SERVER();
    TCL_NETWORK_TEST_SERVER(const TCL_NETWORK_TEST_SERVER&) = delete;
    TCL_NETWORK_TEST_SERVER& operator=(const TCL_NETWORK_TEST_SERVER&) = delete;

    // AF_INET, the port, the address (network byte order); -1 for address 0.
    int SetServerAddress(uint32_t address);
    // Step 0 starts a worker (status 3 when it cannot), step 1 returns to
    // step 0 once the worker has finished. The status after the step.
    int Poll();
    int GetStatus();
    void SetStatus(int status);

    // The reply bytes of the last run (for tests and messages).
    int GetReplyLength() const { return m_replyLength; }

private:
    bool StartThread();
    int IsBusy();
    int OpenSocket();
    int ConnectWithTimeout(int seconds);
    int SendRequest();
    int ReceiveReply();
    void CloseSocket();
    void ThreadRoutine();

    int32_t m_port;
    int32_t m_timeout;
    int32_t m_socket = -1;
    int32_t m_status = NET_TEST_IDLE;
    int32_t m_pollStep = 0;
    bool m_workerStarted = false;  // guarded by the status lock
    sockaddr_in m_serverAddress{};
    char m_request[TEXT_SIZE] = {};
    char m_reply[TEXT_SIZE] = {};
    int32_t m_replyLength = 0;
    char m_expectedText[TEXT_SIZE] = {};
    TCL_WORKER_THREAD m_thread;
    std::mutex m_busyLock;
    std::mutex m_statusLock;
    std::condition_variable m_statusChanged;
};
