/*
 * Implements blocking mutexes, gates and semaphores on POSIX primitives, behind a pair of virtual
 * calls that answer 1 on success and 0 on failure. A constructor whose native init fails sets the
 * failed status bit and leaves the object marked unusable; its calls then return 0 at once and its
 * destructor leaves the native part alone. The gate is a flag under a mutex with a condition
 * variable, and the lockable object passes its calls on to such a gate. The scoped lock waits in
 * its constructor and releases in its destructor if the wait succeeded.
 */
#include "framework/thread/sync.h"

#include <cerrno>
#include <ctime>

namespace {

void UnlockMutex(void* mutex) { pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex)); }

timespec MonotonicDeadline(uint32_t msec) {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_sec += msec / 1000;
    // Both nanosecond parts are below one second, so a single carry is enough: 2500 ms from
    // 700000000 ns adds 2 s, reaches 1200000000 ns and becomes a third second and 200000000 ns.
    t.tv_nsec += long(msec % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------

PlSyncObject::PlSyncObject(uint32_t kind) : m_kind(kind) {}

int PlSyncObject::Wait(int32_t) { return 0; }
int PlSyncObject::Release() { return 0; }
void* PlSyncObject::GetHandle() { return m_handleArea; }

// ---------------------------------------------------------------------------

PlMutex::PlMutex(const pthread_mutexattr_t* attributes) : PlSyncObject(PL_SYNC_KIND_MUTEX) {
    if (pthread_mutex_init(&m_mutex, attributes) == 0) {
        m_valid = true;
    } else {
        m_status |= PL_STATUS_FAILED;
    }
}

PlMutex::~PlMutex() {
    if (m_valid) pthread_mutex_destroy(&m_mutex);
}

int PlMutex::Wait(int32_t) {
    if (!m_valid) return 0;
    return pthread_mutex_lock(&m_mutex) == 0 ? 1 : 0;
}

int PlMutex::Release() {
    if (!m_valid) return 0;
    return pthread_mutex_unlock(&m_mutex) == 0 ? 1 : 0;
}

void* PlMutex::GetHandle() { return &m_mutex; }

// ---------------------------------------------------------------------------

PlEvent::PlEvent() : PlSyncObject(PL_SYNC_KIND_EVENT) {
    pthread_condattr_t attr;
    bool condOk = false;
    if (pthread_condattr_init(&attr) == 0) {
        // The clock must match MonotonicDeadline, as pthread_cond_timedwait reads the deadline on
        // the condition's own clock.
        pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
        condOk = pthread_cond_init(&m_cond, &attr) == 0;
        pthread_condattr_destroy(&attr);
    }
    if (!condOk) {
        m_status |= PL_STATUS_FAILED;
        return;
    }
    if (pthread_mutex_init(&m_mutex, nullptr) != 0) {
        // m_valid stays false, so the destructor will not destroy the condition; it has to go
        // here.
        pthread_cond_destroy(&m_cond);
        m_status |= PL_STATUS_FAILED;
        return;
    }
    m_valid = true;
}

PlEvent::~PlEvent() {
    if (!m_valid) return;
    pthread_cond_destroy(&m_cond);
    pthread_mutex_destroy(&m_mutex);
}

int PlEvent::Wait(int32_t) {
    if (!m_valid) return 0;
    pthread_mutex_lock(&m_mutex);
    // A thread cancelled while it waits here leaves the mutex unlocked.
    pthread_cleanup_push(UnlockMutex, &m_mutex);
    while (!m_open) pthread_cond_wait(&m_cond, &m_mutex);
    // Closed while the mutex is still held, so one opening lets a single waiter through.
    m_open = false;
    // The argument 1 runs UnlockMutex, so this is also the normal unlock. Push and pop must pair
    // in one scope, so no return may stand between them.
    pthread_cleanup_pop(1);
    return 1;
}

int PlEvent::WaitFor(uint32_t msec) {
    if (!m_valid) return 0;
    const timespec deadline = MonotonicDeadline(msec);
    int obtained = 0;
    pthread_mutex_lock(&m_mutex);
    pthread_cleanup_push(UnlockMutex, &m_mutex);
    // The deadline is absolute, so spurious wakeups do not lengthen the wait; with 0 ms an open
    // gate is still taken.
    while (!m_open) {
        if (pthread_cond_timedwait(&m_cond, &m_mutex, &deadline) == ETIMEDOUT) break;
    }
    // The flag decides, not the timeout: a gate opened just as time ran out still counts.
    if (m_open) {
        m_open = false;
        obtained = 1;
    }
    pthread_cleanup_pop(1);
    return obtained;
}

int PlEvent::Release() {
    if (!m_valid) return 0;
    pthread_mutex_lock(&m_mutex);
    // Openings do not add up: releasing an open gate changes nothing.
    m_open = true;
    pthread_cond_signal(&m_cond);
    pthread_mutex_unlock(&m_mutex);
    return 1;
}

void* PlEvent::GetHandle() { return &m_mutex; }

// ---------------------------------------------------------------------------

PlSemaphore::PlSemaphore(int shared, unsigned int value) : PlSyncObject(PL_SYNC_KIND_SEMAPHORE) {
    if (sem_init(&m_unnamed, shared, value) == -1) {
        m_status |= PL_STATUS_FAILED;
        return;
    }
    m_inUse = &m_unnamed;
}

PlSemaphore::PlSemaphore(const char* name, int openFlags, mode_t mode, unsigned int value)
    : PlSyncObject(PL_SYNC_KIND_SEMAPHORE) {
    sem_t* named = name != nullptr ? sem_open(name, openFlags, mode, value) : SEM_FAILED;
    if (named == nullptr || named == SEM_FAILED) {
        m_status |= PL_STATUS_FAILED;
        return;
    }
    m_named = named;
    m_inUse = named;
}

PlSemaphore::~PlSemaphore() {
    if (m_named != nullptr) {
        // Closing leaves the name in the system; nothing here unlinks it.
        sem_close(m_named);
    } else if (m_inUse != nullptr) {
        sem_destroy(&m_unnamed);
    }
}

int PlSemaphore::Wait(int32_t) {
    if (m_inUse == nullptr) return 0;
    // A signal handler interrupts sem_wait; the wait goes on until it succeeds.
    int r;
    do {
        r = sem_wait(m_inUse);
    } while (r == -1 && errno == EINTR);
    return r == 0 ? 1 : 0;
}

int PlSemaphore::Release() {
    if (m_inUse == nullptr) return 0;
    return sem_post(m_inUse) == 0 ? 1 : 0;
}

void* PlSemaphore::GetHandle() { return m_inUse; }

// ---------------------------------------------------------------------------

PlLockable::PlLockable() : PlSyncObject(PL_SYNC_KIND_LOCKABLE) {
    if (m_lock.IsFailed()) m_status |= PL_STATUS_FAILED;
}

int PlLockable::Wait(int32_t timeout) { return m_lock.Wait(timeout); }
int PlLockable::Release() { return m_lock.Release(); }

// ---------------------------------------------------------------------------

PlScopedLock::PlScopedLock(PlSyncObject* object, int32_t timeout) : m_object(object) {
    if (m_object != nullptr) m_result = m_object->Wait(timeout);
    if (m_result == 0) m_status |= PL_STATUS_FAILED;
}

PlScopedLock::~PlScopedLock() {
    if (m_object != nullptr && m_result != 0) m_object->Release();
}
