// A settable time source for tests: installs itself as the program's clock
// source for its lifetime and restores the previous source afterwards.
//
// Each read answers the current value, then advances it by the step (0 by
// default), so a busy-wait on the clock ends after a known number of reads.
// Sleeps on the clock (PlClockSleepUntil) never wait: they are counted, and
// with SetSleepAdvances(true) they move the time forward to their deadline
// (plus the lateness set by SetSleepLateness).
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/core/clock.h"

class PlFakeClock {
public:
    explicit PlFakeClock(int64_t startUsec = 1000000000, int64_t stepUsec = 0)
        : m_now(startUsec), m_step(stepUsec) {
        PlClockGetSource(&m_oldSource, &m_oldUser);
        m_oldSleep = PlClockGetSleep();
        PlClockSetSource(&PlFakeClock::Read, this);
        PlClockSetSleep(&PlFakeClock::Sleep);
    }
    ~PlFakeClock() {
        PlClockSetSource(m_oldSource, m_oldUser);
        PlClockSetSleep(m_oldSleep);
    }
    PlFakeClock(const PlFakeClock&) = delete;
    PlFakeClock& operator=(const PlFakeClock&) = delete;

    void Set(int64_t usec) { m_now.store(usec); }
    void Advance(int64_t usec) { m_now.fetch_add(usec); }
    // Amount added after every read.
    void SetStep(int64_t usec) { m_step.store(usec); }
    // The value the next read answers, without reading.
    int64_t Peek() const { return m_now.load(); }
    // Number of reads so far.
    uint64_t Reads() const { return m_reads.load(); }
    // Whether a sleep moves the time to its deadline (when that is later).
    void SetSleepAdvances(bool advances) { m_sleepAdvances.store(advances); }
    // How long after its deadline an advancing sleep wakes.
    void SetSleepLateness(int64_t usec) { m_sleepLateness.store(usec); }
    // Number of sleeps so far and the deadline of the last one.
    uint64_t Sleeps() const { return m_sleeps.load(); }
    int64_t LastSleepDeadline() const { return m_lastSleep.load(); }

private:
    static int64_t Read(void* user) {
        auto* self = static_cast<PlFakeClock*>(user);
        self->m_reads.fetch_add(1);
        return self->m_now.fetch_add(self->m_step.load());
    }
    static void Sleep(void* user, int64_t deadlineUsec) {
        auto* self = static_cast<PlFakeClock*>(user);
        self->m_sleeps.fetch_add(1);
        self->m_lastSleep.store(deadlineUsec);
        if (!self->m_sleepAdvances.load()) return;
        const int64_t wake = deadlineUsec + self->m_sleepLateness.load();
        int64_t now = self->m_now.load();
        while (now < wake && !self->m_now.compare_exchange_weak(now, wake)) {
        }
    }

    std::atomic<int64_t> m_now;
    std::atomic<int64_t> m_step;
    std::atomic<uint64_t> m_reads{0};
    std::atomic<bool> m_sleepAdvances{false};
    std::atomic<int64_t> m_sleepLateness{0};
    std::atomic<uint64_t> m_sleeps{0};
    std::atomic<int64_t> m_lastSleep{0};
    PlClockSourceFn m_oldSource = nullptr;
    void* m_oldUser = nullptr;
    PlClockSleepFn m_oldSleep = nullptr;
};
