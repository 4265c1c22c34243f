/*
 * Keeps the process-wide list of framework threads and the one manager that holds its head, behind
 * a single mutex (the gate) and one condition variable. Functions ending in Locked expect the
 * caller to hold the gate already. Create publishes a manager, Attach links threads to it, and
 * shutdown closes the list to newcomers, asks its threads to stop, waits for them and deletes the
 * manager. Detach broadcasts, which is how a waiting shutdown learns that the thread it watches
 * has gone.
 */
#include "framework/thread/thread_manager.h"

#include <cerrno>
#include <ctime>

#include "framework/core/debug.h"
#include "framework/thread/thread.h"
#include "framework/thread/thread_list.h"

namespace {

constexpr uint32_t kHeapAlignment = 16;

pthread_mutex_t g_listMutex = PTHREAD_MUTEX_INITIALIZER;

pthread_cond_t* ListCond() {
    // The condition waits against the monotonic clock.
    static pthread_cond_t* cond = [] {
        static pthread_cond_t c;
        pthread_condattr_t attr;
        pthread_condattr_init(&attr);
        // Must stay the clock PlThreadDeadline reads: a timed wait compares its absolute deadline
        // with the condition's own clock.
        pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
        pthread_cond_init(&c, &attr);
        pthread_condattr_destroy(&attr);
        return &c;
    }();
    return cond;
}

PlThreadManager* g_manager = nullptr;
// No manager: nothing to lock.
int g_singleThreaded = 1;

void UnlockList(void*) { pthread_mutex_unlock(&g_listMutex); }

}  // namespace

// ---------------------------------------------------------------------------
// List gate

void PlThreadListLock() {
    ListCond();
    pthread_mutex_lock(&g_listMutex);
}

void PlThreadListUnlock() { pthread_mutex_unlock(&g_listMutex); }

// Wakes every waiter, since all share one condition while watching different threads; waking a
// single one could pick a waiter whose thread has not changed.
void PlThreadListNotifyLocked() { pthread_cond_broadcast(ListCond()); }

timespec PlThreadDeadline(uint32_t msec) {
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += msec / 1000;
    // 2500 ms at 0.7 s past a second adds 2 s and 500,000,000 ns; the sum of 1,200,000,000 ns then
    // carries 1 s and leaves 200,000,000. Both parts are below one second, so a single carry is
    // enough.
    deadline.tv_nsec += long(msec % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return deadline;
}

// True means only that the time has not run out. Wake-ups may be spurious or meant for another
// waiter, so callers test their own condition again in a loop.
bool PlThreadListWaitLocked(const timespec& deadline) {
    bool timedOut = false;
    // A waiter cancelled here gives the gate back through the cleanup
    // handler; on the normal path the wait returns with the gate held.
    pthread_cleanup_push(UnlockList, nullptr);
    timedOut = pthread_cond_timedwait(ListCond(), &g_listMutex, &deadline) == ETIMEDOUT;
    // Drops the handler without running it. Push and pop are macros that must pair in one block,
    // so the result lives in a variable declared before them.
    pthread_cleanup_pop(0);
    return !timedOut;
}

bool PlThreadListWaitFinishedLocked(const PlThread* thread, uint32_t msec) {
    // Fixed once before the loop, so repeated wake-ups cannot stretch the total wait beyond msec.
    const timespec deadline = PlThreadDeadline(msec);
    while (!thread->IsFinished()) {
        if (!PlThreadListWaitLocked(deadline)) break;
    }
    return thread->IsFinished();
}

// Returns 0 without a manager. The counter starts at 16 and goes back to 16 on overflow, so a
// manager never hands out 0.
uint64_t PlThreadTakeSerialLocked() {
    if (g_manager == nullptr) return 0;
    const uint64_t serial = g_manager->m_serial;
    g_manager->m_serial += 1;
    if (g_manager->m_serial == 0) g_manager->m_serial = 16;
    return serial;
}

// ---------------------------------------------------------------------------
// Thread list membership

int PlThread::Attach() {
    PlThreadListLock();
    int attached = 0;
    // A set m_manager marks a thread as listed; linking it a second time would corrupt the chain.
    // Refusing while shutting down lets the shutdown loop reach an empty list.
    if (m_manager == nullptr && g_manager != nullptr && !g_manager->m_shuttingDown) {
        m_manager = g_manager;
        m_next = g_manager->m_head;
        g_manager->m_head = this;
        attached = 1;
    }
    PlThreadListUnlock();
    return attached;
}

int PlThread::Detach() {
    PlThreadListLock();
    int detached = 0;
    if (m_manager != nullptr) {
        // Walks the links rather than the threads, so removing the head and removing a later
        // thread are the same assignment.
        for (PlThread** link = &m_manager->m_head; *link != nullptr; link = &(*link)->m_next) {
            if (*link == this) {
                *link = m_next;
                detached = 1;
                break;
            }
        }
        m_next = nullptr;
        m_manager = nullptr;
        // Shutdown may be waiting on this very thread at the head, and must see that the head has
        // changed.
        PlThreadListNotifyLocked();
    }
    PlThreadListUnlock();
    return detached;
}

// ---------------------------------------------------------------------------
// Manager

PlThreadManager::PlThreadManager(void* area, uint32_t size)
    : m_heap(area, area != nullptr ? size : 0, kHeapAlignment) {
    if (area == nullptr || m_heap.GetArea() == nullptr || m_heap.IsFailed()) {
        m_status |= PL_STATUS_FAILED;
    }
}

PlThreadManager::~PlThreadManager() = default;

int PlThreadSystemCreate(const PlThreadSystemArea* area) {
    PlThreadListLock();
    if (g_manager != nullptr) {
        g_singleThreaded = 0;
        PlThreadListUnlock();
        return 1;
    }
    PlThreadListUnlock();

    // Built with the gate released, which is why g_manager is tested again before publishing.
    auto* manager = new PlThreadManager(area != nullptr ? area->area : nullptr,
                                        area != nullptr ? area->size : 0);
    if (manager->IsFailed()) {
        delete manager;
        return 0;
    }
    PlThreadListLock();
    if (g_manager != nullptr) {
        // Another thread built one meanwhile.
        PlThreadListUnlock();
        delete manager;
        return 1;
    }
    g_manager = manager;
    g_singleThreaded = 0;
    PlThreadListUnlock();
    return 1;
}

int PlThreadSystemShutdown() {
    PlThreadListLock();
    PlThreadManager* manager = g_manager;
    if (manager == nullptr || manager->m_shuttingDown) {
        PlThreadListUnlock();
        return 0;
    }
    // Set before the gate opens: from here Attach refuses and a second shutdown returns 0.
    manager->m_shuttingDown = true;
    PlThreadListUnlock();

    manager->Wait(-1);
    PlThreadListLock();
    g_singleThreaded = 1;
    // Every thread gets its stop request before the next loop lets any unreleased one go.
    for (PlThread* t = manager->m_head; t != nullptr; t = t->m_next) t->RequestStop();
    for (PlThread* t = manager->m_head; t != nullptr; t = t->m_next) {
        if (!t->IsReleased()) t->Go();
    }
    // Each listed thread leaves the list once it has ended, or once the
    // limit has passed without its end; its owner still destroys it.
    const uint32_t limit = PlThreadGetEndWaitLimit();
    while (manager->m_head != nullptr) {
        PlThread* head = manager->m_head;
        // The limit starts afresh for each head, so three threads that never end can hold shutdown
        // for three times the limit.
        const timespec deadline = PlThreadDeadline(limit);
        bool inTime = true;
        // A thread still at the head is alive: its owner detaches it (under
        // the gate) before freeing it.
        while (inTime && manager->m_head == head && !head->IsFinished()) {
            inTime = PlThreadListWaitLocked(deadline);
        }
        // The wait opens the gate, so the old head may have been detached and freed; it must not
        // be touched once it is no longer the head.
        if (manager->m_head != head) continue;
        if (!head->IsFinished()) {
            PlErrorPrintf(
                "PlThreadSystemShutdown: thread %llu did not end within %u ms; left running.",
                static_cast<unsigned long long>(head->GetSerial()), limit);
        }
        manager->m_head = head->m_next;
        head->m_next = nullptr;
        // With m_manager null, the owner's later Detach does nothing and never reaches the deleted
        // manager.
        head->m_manager = nullptr;
    }
    g_manager = nullptr;
    PlThreadListUnlock();

    manager->Release();
    delete manager;
    return 1;
}

PlThreadManager* PlThreadSystemGet() {
    PlThreadListLock();
    PlThreadManager* manager = g_manager;
    PlThreadListUnlock();
    return manager;
}

int PlThreadSystemIsSingleThreaded() {
    PlThreadListLock();
    const int flag = g_singleThreaded;
    PlThreadListUnlock();
    return flag;
}
