// Timing helpers of the base-board command library, on the project clock.
#include "board/baseboard/base_board.h"
#include "board/baseboard/base_board_state.h"
#include "framework/core/clock.h"

namespace {

// One timer for each command slot number, so a slot valid for acks is valid here too.
constexpr int kTimerSlots = BC_SLOT_COUNT;
constexpr int64_t kPollsPerUsec = 100;  // bound on clock reads per microsecond waited
constexpr uint32_t kSleepFromUsec = 1000;
BcTime g_timers[kTimerSlots];

}  // namespace

BcTime bcGetTime() {
    int64_t now = PlClockNowUsec();
    int64_t sec = now / 1000000, usec = now % 1000000;
    // The remainder takes the sign of a negative clock value, so -1 becomes sec -1, usec 999999.
    if (usec < 0) {
        usec += 1000000;
        sec -= 1;
    }
    return BcTime{sec, usec};
}

int64_t bcTimeDiff(const BcTime& from, const BcTime& to) {
    // Returning early keeps the multiplication small. A clock that went backwards gives the same
    // huge value, so waits end instead of hanging.
    if (to.sec - from.sec >= 2000) return 2000000000;
    int64_t diff = (to.sec - from.sec) * 1000000 + (to.usec - from.usec);
    return diff < 0 ? 2000000000 : diff;
}

bool bcTimeOver10s(const BcTime& from, const BcTime& to) { return bcTimeDiff(from, to) > 10000000; }

void bcUsleep(uint32_t microseconds) {
    BcDeadline deadline(microseconds);
    // Pauses of a millisecond or more sleep; the spin ends whatever is left.
    if (microseconds >= kSleepFromUsec) PlClockSleepUntil(deadline.EndUsec());
    while (!deadline.Expired()) {
    }
}

void bcTimerStart(int slot) {
    if (slot >= 0 && slot < kTimerSlots) g_timers[slot] = bcGetTime();
}

int64_t bcTimerElapsed(int slot) {
    if (slot < 0 || slot >= kTimerSlots) return 0;
    return bcTimeDiff(g_timers[slot], bcGetTime());
}

// m_maxPolls is computed from m_timeout, so the members must stay declared in that order. A 5000
// microsecond wait allows 501000 polls.
BcDeadline::BcDeadline(int64_t timeoutUsec)
    : m_start(bcGetTime()),
      m_timeout(timeoutUsec > 0 ? timeoutUsec : 0),
      m_maxPolls(m_timeout * kPollsPerUsec + 1000) {}

int64_t BcDeadline::EndUsec() const { return m_start.sec * 1000000 + m_start.usec + m_timeout; }

// Zero timeouts end at the first poll, since a difference of 0 already meets the limit.
bool BcDeadline::Expired() {
    if (++m_polls > m_maxPolls) return true;
    return bcTimeDiff(m_start, bcGetTime()) >= m_timeout;
}
