// One worker thread of the network test: started for each run, joined
// before the next run and at destruction.
#pragma once

#include <pthread.h>

#include <functional>

class TCL_WORKER_THREAD {
public:
    TCL_WORKER_THREAD() = default;
    ~TCL_WORKER_THREAD() { Join(); }
    TCL_WORKER_THREAD(const TCL_WORKER_THREAD&) = delete;
    TCL_WORKER_THREAD& operator=(const TCL_WORKER_THREAD&) = delete;

    // Joins the previous run, then starts the body; false when the thread
    // cannot be created.
    bool Start(std::function<void()> body);
    // Waits for the running body to end; nothing when none was started.
    void Join();

private:
    static void* Entry(void* self);
    pthread_t m_thread{};
    bool m_joinable = false;
    std::function<void()> m_body;
};
