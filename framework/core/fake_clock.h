// A settable time source for tests: installs itself as the program's clock
// source for its lifetime and restores the previous source afterwards.
//
// Each read answers the current value, then advances it by the step (0 by
// default), so a busy-wait on the clock ends after a known number of reads.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/core/clock.h"

class PlFakeClock {
public:
    explicit PlFakeClock(int64_t startUsec = 1000000000, int64_t stepUsec = 0)
        : m_now(startUsec), m_step(stepUsec) {
        PlClockGetSource(&m_oldSource, &m_oldUser);
        PlClockSetSource(&PlFakeClock::Read, this);
    }
    ~PlFakeClock() { PlClockSetSource(m_oldSource, m_oldUser); }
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

private:
    static int64_t Read(void* user) {
        auto* self = static_cast<PlFakeClock*>(user);
        self->m_reads.fetch_add(1);
        return self->m_now.fetch_add(self->m_step.load());
    }

    std::atomic<int64_t> m_now;
    std::atomic<int64_t> m_step;
    std::atomic<uint64_t> m_reads{0};
    PlClockSourceFn m_oldSource = nullptr;
    void* m_oldUser = nullptr;
};
