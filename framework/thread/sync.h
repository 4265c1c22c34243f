// Waitable objects of the framework over POSIX mutexes, condition variables
// and semaphores, behind one virtual interface, and a scoped lock.
//
// The timeout argument of Wait is accepted and not used: every wait blocks
// until it succeeds. PlEvent additionally offers a bounded wait for the
// places that must not hang (thread ends at shut-down).
#pragma once

#include <pthread.h>
#include <semaphore.h>
#include <sys/types.h>

#include <cstdint>

#include "framework/core/object.h"

enum : uint32_t {
    PL_SYNC_KIND_SEMAPHORE = 0,
    PL_SYNC_KIND_EVENT = 1,
    PL_SYNC_KIND_LOCKABLE = 2,
    PL_SYNC_KIND_MUTEX = 255,
};

class PlSyncObject : public PlObject {
public:
    explicit PlSyncObject(uint32_t kind = PL_SYNC_KIND_SEMAPHORE);
    ~PlSyncObject() override = default;

    // 1 when the object was obtained; 0 in the base class.
    virtual int Wait(int32_t timeout);
    // 1 when the object was released; 0 in the base class.
    virtual int Release();
    // The native object; the handle area in the base class.
    virtual void* GetHandle();

    uint32_t GetKind() const { return m_kind; }

protected:
    uint32_t m_kind;
    alignas(8) unsigned char m_handleArea[24] = {};
};

// A plain (not recursive) POSIX mutex.
class PlMutex : public PlSyncObject {
public:
    explicit PlMutex(const pthread_mutexattr_t* attributes = nullptr);
    ~PlMutex() override;

    int Wait(int32_t timeout) override;
    int Release() override;
    void* GetHandle() override;

private:
    pthread_mutex_t m_mutex;
    bool m_valid = false;
};

// Two-state gate: open at construction; Wait closes it (blocking while it is
// closed), Release opens it, from any thread. A binary semaphore.
class PlEvent : public PlSyncObject {
public:
    PlEvent();
    ~PlEvent() override;

    int Wait(int32_t timeout) override;
    int Release() override;
    void* GetHandle() override;

    // Waits at most the given number of milliseconds for the gate to open and
    // closes it; 1 when obtained, 0 when the time ran out.
    int WaitFor(uint32_t msec);

private:
    pthread_mutex_t m_mutex;
    pthread_cond_t m_cond;
    bool m_open = true;
    bool m_valid = false;
};

// An unnamed POSIX semaphore, or a named one.
class PlSemaphore : public PlSyncObject {
public:
    PlSemaphore(int shared, unsigned int value);
    PlSemaphore(const char* name, int openFlags, mode_t mode, unsigned int value);
    ~PlSemaphore() override;

    int Wait(int32_t timeout) override;
    int Release() override;
    void* GetHandle() override;

private:
    sem_t m_unnamed;
    sem_t* m_named = nullptr;
    sem_t* m_inUse = nullptr;
};

// An object that can be locked through its gate.
class PlLockable : public PlSyncObject {
public:
    PlLockable();
    ~PlLockable() override = default;

    int Wait(int32_t timeout) override;
    int Release() override;

protected:
    PlEvent m_lock;
};

// Waits on an object for its own lifetime. Status bit 30 when there was no
// object or the wait failed; then nothing is released at the end.
class PlScopedLock : public PlObject {
public:
    explicit PlScopedLock(PlSyncObject* object, int32_t timeout = -1);
    ~PlScopedLock() override;

    int GetResult() const { return m_result; }

private:
    PlSyncObject* m_object;
    int m_result = 0;
};
