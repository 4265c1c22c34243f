/*
 * Runs one body at a time on a pthread; Start joins the earlier run before replacing m_body,
 * because the running thread executes that stored function through Entry.
 */
#include "test/pages/network_test/tcl_worker_thread.h"

#include <utility>

bool TCL_WORKER_THREAD::Start(std::function<void()> body) {
    Join();
    m_body = std::move(body);
    if (pthread_create(&m_thread, nullptr, &TCL_WORKER_THREAD::Entry, this) != 0) return false;
    m_joinable = true;
    return true;
}

void TCL_WORKER_THREAD::Join() {
    if (!m_joinable) return;
    pthread_join(m_thread, nullptr);
    m_joinable = false;
}

void* TCL_WORKER_THREAD::Entry(void* self) {
    static_cast<TCL_WORKER_THREAD*>(self)->m_body();
    return nullptr;
}
