/*
 * Runs a POSIX thread between two gates. The constructor closes both, creates the thread and
 * attaches it to the manager's list; the thread blocks until Go or Join opens the start gate, runs
 * Enter and Body, and finally marks itself finished and opens the end gate under the list gate.
 * Joiners watch the finished flag through the list condition, while WaitEnd passes through the end
 * gate. The destructor asks for a stop, joins, cancels if that fails, and then joins or detaches
 * the POSIX thread before taking the object off the list.
 */
#include "framework/thread/thread.h"

#include <ctime>

#include "framework/core/debug.h"
#include "framework/thread/thread_list.h"

namespace {

std::atomic<uint32_t> g_endWaitLimitMsec{2000};

unsigned long long SerialOf(const PlThread* thread) {
    return static_cast<unsigned long long>(thread->GetSerial());
}

}  // namespace

uint32_t PlThreadSetEndWaitLimit(uint32_t msec) { return g_endWaitLimitMsec.exchange(msec); }
uint32_t PlThreadGetEndWaitLimit() { return g_endWaitLimitMsec.load(); }

pthread_t PlThreadCurrent() { return pthread_self(); }

PlThread::PlThread(size_t stackSize) : m_stackSize(stackSize) {
    if (m_startGate.IsFailed() || m_endGate.IsFailed() || IsFailed()) {
        m_status |= PL_STATUS_FAILED;
        return;
    }
    Start();
}

void PlThread::Start() {
    if (pthread_attr_init(&m_attributes) == 0) {
        m_attributesValid = true;
        // A size the system refuses leaves the default stack.
        if (m_stackSize != 0) pthread_attr_setstacksize(&m_attributes, m_stackSize);
    }
    // The start gate is open when built, so it is closed before the thread exists. Otherwise the
    // hooks could run before a derived constructor has finished and reach the empty ones of this
    // class.
    m_startGate.Wait(-1);
    if (pthread_create(&m_thread, m_attributesValid ? &m_attributes : nullptr, &PlThread::Entry,
                       this) != 0) {
        m_status |= PL_STATUS_FAILED;
        return;
    }
    m_flags.fetch_or(PL_THREAD_STARTED);
    PlThreadListLock();
    m_serial = PlThreadTakeSerialLocked();
    PlThreadListUnlock();
    m_flags.fetch_or(PL_THREAD_END_HELD);
    m_endGate.Wait(-1);
    Attach();
}

void* PlThread::Entry(void* self) {
    auto* thread = static_cast<PlThread*>(self);
    // Blocks until Go.
    thread->m_startGate.Wait(-1);
    thread->m_startGate.Release();
    thread->Enter();
    thread->Body();
    PlThreadListLock();
    thread->m_flags.fetch_or(PL_THREAD_FINISHED);
    thread->OpenEndGateLocked();
    PlThreadListNotifyLocked();
    PlThreadListUnlock();
    return nullptr;
}

void PlThread::OpenEndGateLocked() {
    // The old flags tell who comes first: Entry, Cancel and the destructor may all get here, and
    // only the one that clears the mark opens the gate.
    if ((m_flags.fetch_and(~uint32_t(PL_THREAD_END_HELD)) & PL_THREAD_END_HELD) != 0) {
        m_endGate.Release();
    }
}

PlThread::~PlThread() {
    if ((m_flags.load() & PL_THREAD_STARTED) != 0) {
        RequestStop();
        if (Join() == 0) Cancel();
        // Join and Cancel settle only the finished flag; the POSIX thread still has to be joined
        // or detached, and just once, which m_reaped records.
        if (!m_reaped) {
            m_reaped = true;
            const timespec deadline = PlThreadDeadline(PlThreadGetEndWaitLimit());
            if (pthread_clockjoin_np(m_thread, nullptr, CLOCK_MONOTONIC, &deadline) != 0) {
                PlErrorPrintf("PlThread: thread %llu is still running after cancel; left detached.",
                              SerialOf(this));
                pthread_detach(m_thread);
            }
        }
        PlThreadListLock();
        m_flags.fetch_or(PL_THREAD_FINISHED);
        OpenEndGateLocked();
        PlThreadListNotifyLocked();
        PlThreadListUnlock();
        Detach();
    }
    if (m_attributesValid) pthread_attr_destroy(&m_attributes);
}

void PlThread::Go() {
    if ((m_flags.fetch_or(PL_THREAD_RELEASED) & PL_THREAD_RELEASED) == 0) m_startGate.Release();
}

int PlThread::Join() {
    Go();
    if ((m_flags.load() & PL_THREAD_STARTED) == 0) return 0;
    const uint32_t limit = PlThreadGetEndWaitLimit();
    PlThreadListLock();
    const bool finished = PlThreadListWaitFinishedLocked(this, limit);
    PlThreadListUnlock();
    if (!finished) {
        PlErrorPrintf("PlThread: thread %llu did not end within %u ms.", SerialOf(this), limit);
        return 0;
    }
    return 1;
}

int PlThread::WaitEnd(int32_t) {
    const uint32_t limit = PlThreadGetEndWaitLimit();
    if (m_endGate.WaitFor(limit) == 0) {
        PlErrorPrintf("PlThread: thread %llu did not end within %u ms.", SerialOf(this), limit);
        return 0;
    }
    // WaitFor closed the gate by taking it; opening it again lets the next waiter pass.
    m_endGate.Release();
    return IsFinished() ? 1 : 0;
}

int PlThread::Cancel() {
    if ((m_flags.load() & PL_THREAD_STARTED) == 0) return 0;
    const int result = pthread_cancel(m_thread) == 0 ? 1 : 0;
    PlThreadListLock();
    // pthread_cancel only sends a request, and a body cancelled midway does not reach the end step
    // in Entry, so that step is done here. Finished may thus be set while the thread still runs.
    m_flags.fetch_or(PL_THREAD_STOP_REQUESTED | PL_THREAD_FINISHED);
    OpenEndGateLocked();
    PlThreadListNotifyLocked();
    PlThreadListUnlock();
    return result;
}

int PlThread::SetSchedParam(int policy, const sched_param& param) {
    if ((m_flags.load() & PL_THREAD_STARTED) == 0) return -1;
    return pthread_setschedparam(m_thread, policy, &param);
}

int PlThread::GetSchedParam(int* policy, sched_param* param) const {
    if ((m_flags.load() & PL_THREAD_STARTED) == 0 || policy == nullptr || param == nullptr) {
        return -1;
    }
    return pthread_getschedparam(m_thread, policy, param);
}
