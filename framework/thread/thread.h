// Framework threads: a POSIX thread with a start gate (the body runs only
// after Go) and an end gate (open once the thread has finished), registered
// with the thread manager (framework/thread/thread_manager.h).
//
// Waits for a thread's end are bounded (PlThreadSetEndWaitLimit): a thread
// that does not end in time is reported and no longer waited for.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "framework/thread/sync.h"

// State flags of a thread.
enum : uint32_t {
    PL_THREAD_FINISHED = 0x01,        // the body returned or the thread was cancelled
    PL_THREAD_STOP_REQUESTED = 0x02,  // the body is expected to poll it
    PL_THREAD_STARTED = 0x04,         // the POSIX thread exists
    PL_THREAD_END_HELD = 0x08,        // the end gate is closed for the thread
    PL_THREAD_RELEASED = 0x10,        // the start gate was opened
};

class PlThreadManager;

class PlThread : public PlLockable {
public:
    // Builds the gates and starts the thread, which then waits for Go.
    // Status bit 30 when the thread could not be created.
    explicit PlThread(size_t stackSize = 0);
    // Requests a stop and joins the thread (releasing it if needed), then
    // removes it from the manager's list.
    ~PlThread() override;

    // Opens the start gate once; the body hooks run only after this.
    void Go();
    // Go if needed, then waits until the thread has finished. 1 when it has;
    // 0 when it was never started or did not end within the limit (reported).
    int Join();
    // Waits for the end gate and lets it go again: 1 once the thread has
    // finished; 0 when it did not end within the limit (reported). The
    // timeout argument is not used.
    int WaitEnd(int32_t timeout = -1);

    void RequestStop() { m_flags.fetch_or(PL_THREAD_STOP_REQUESTED); }
    bool IsStopRequested() const { return (m_flags.load() & PL_THREAD_STOP_REQUESTED) != 0; }
    bool IsReleased() const { return (m_flags.load() & PL_THREAD_RELEASED) != 0; }
    bool IsFinished() const { return (m_flags.load() & PL_THREAD_FINISHED) != 0; }
    uint32_t GetFlags() const { return m_flags.load(); }

    // pthread_cancel; marks the thread stop-requested and finished and opens
    // its end gate. 1 when the cancel request was made.
    int Cancel();

    uint64_t GetSerial() const { return m_serial; }
    size_t GetStackSize() const { return m_stackSize; }
    pthread_t GetThreadHandle() const { return m_thread; }
    uint32_t GetUserValue() const { return m_userValue; }
    void SetUserValue(uint32_t value) { m_userValue = value; }
    // pthread_setschedparam / pthread_getschedparam on the thread; 0 on success.
    int SetSchedParam(int policy, const sched_param& param);
    int GetSchedParam(int* policy, sched_param* param) const;

    // Puts the thread at the head of the manager's list; 0 without a manager.
    virtual int Attach();
    // Removes the thread from the manager's list; 0 when it was not listed.
    virtual int Detach();

protected:
    // Body hooks, run in this order on the thread after Go; empty here.
    virtual void Enter() {}
    virtual void Body() {}

private:
    friend class PlThreadManager;
    friend int PlThreadSystemShutdown();

    void Start();
    // Opens the end gate when it is held for the thread (list gate held).
    void OpenEndGateLocked();
    static void* Entry(void* self);

    pthread_t m_thread{};
    pthread_attr_t m_attributes{};
    bool m_attributesValid = false;
    PlEvent m_startGate;
    size_t m_stackSize;
    uint32_t m_userValue = 0;
    std::atomic<uint32_t> m_flags{0};
    PlEvent m_endGate;
    uint64_t m_serial = 0;
    PlThread* m_next = nullptr;
    PlThreadManager* m_manager = nullptr;  // the manager whose list holds the thread
    bool m_reaped = false;                 // the POSIX thread was joined or detached
};

// The calling thread's POSIX handle.
pthread_t PlThreadCurrent();

// Bound, in milliseconds, of every wait for a thread's end (Join, WaitEnd,
// the destructor and the manager's shut-down); answers the previous bound.
// 2000 ms by default.
uint32_t PlThreadSetEndWaitLimit(uint32_t msec);
uint32_t PlThreadGetEndWaitLimit();
