// Game backup manager: the play clocks that fill the bookkeeping, its
// summary, the per-play counters and small helpers of the game shell.
#include <algorithm>
#include <cstring>

#include "board/backup/backup_mgr.h"
#include "framework/app/app_instance.h"
#include "framework/core/clock.h"

namespace {

// Times a play in milliseconds and books it into the bookkeeping record in memory. A reset sets
// both time stamps, a begin notes the kind and leaves a game pending, a continue books the time so
// far, and the end turns the pending flags into counts and requests the write that Save carries
// out. The running stamp moves on at each continue and end, while the play's start moves only at a
// reset.
uint64_t PlayNowMs() { return uint64_t(PlClockNowUsec() / 1000); }

// Column of a play kind: 0 is story, any other value versus.
int Column(int32_t kind) { return kind == 0 ? BOOK_STORY : BOOK_VERSUS; }

uint32_t Seconds(uint64_t ms) { return uint32_t(ms / 1000); }

}  // namespace

void CBackupMgr::ResetPlayClock() {
    CBackupMgr* m = s_instance;
    if (m == nullptr) return;
    // One clock reading serves both stamps. BeginPlay leaves them alone, so a reset must come
    // before it or the first interval also takes in the time before the play.
    m->m_playStamp = m->m_playStart = PlayNowMs();
    m->m_triggerPulls = m->m_gunKnocks = m->m_pedalB = 0;
}

void CBackupMgr::BeginPlay(int32_t kind) {
    CBackupMgr* m = s_instance;
    if (m == nullptr) return;
    m->m_playKind = kind;
    m->m_playStarted = 1;
    // Only marked here. EndPlay does the counting, so a play dropped through ClearPlayState adds
    // no game.
    m->m_pendingGame = 1;
}

void CBackupMgr::AccumulatePlayTime() {
    CBackupMgr* m = s_instance;
    if (m == nullptr) return;
    // EndPlay leaves m_continued set and ClearPlayState clears it, so further continues of the
    // same play do not count another continued game.
    if (m->m_continued == 0) {
        m->m_continued = 1;
        m->m_pendingContinuedGame = 1;
    }
    m->m_pendingGame = 1;
    m->m_pendingContinue = 1;
    const uint64_t now = PlayNowMs();
    const uint64_t t = now - m->m_playStamp;
    BookkeepingRecord& b = m->m_bookkeeping;
    b.playTime[BOOK_TOTAL] += t;
    b.playTime[Column(m->m_playKind)] += t;
    // Moving the stamp keeps EndPlay from adding this time again: 40 s before a continue and 50 s
    // after it give 90 s of play time, but EndPlay's longest, shortest and histogram values see
    // only the 50 s.
    m->m_playStamp = now;
    m->m_triggerPulls = m->m_gunKnocks = m->m_pedalB = m->m_pedalA = 0;
}

void CBackupMgr::EndPlay() {
    CBackupMgr* m = s_instance;
    if (m == nullptr) return;
    const uint64_t now = PlayNowMs();
    const uint64_t t = now - m->m_playStamp;
    m->m_playStamp = now;
    BookkeepingRecord& b = m->m_bookkeeping;
    const int column = Column(m->m_playKind);
    // Each pending flag is cleared as it is counted, so a repeated call does not count the same
    // game twice.
    if (m->m_pendingGame != 0) {
        m->m_pendingGame = 0;
        ++b.games[BOOK_TOTAL];
        ++b.games[column];
    }
    if (m->m_pendingContinuedGame != 0) {
        m->m_pendingContinuedGame = 0;
        ++b.continuedGames[BOOK_TOTAL];
        ++b.continuedGames[column];
    }
    if (m->m_pendingContinue != 0) {
        m->m_pendingContinue = 0;
        ++b.continues[BOOK_TOTAL];
        ++b.continues[column];
    }
    // Column yields versus or story and never the total, so the two passes always update different
    // columns.
    for (int c : {int(BOOK_TOTAL), column}) {
        b.playTime[c] += t;
        if (t > b.longestPlay[c]) b.longestPlay[c] = t;
        // The shortest time is all ones while none is recorded, so the first play replaces it
        // without a special case.
        if (t < b.shortestPlay[c]) b.shortestPlay[c] = t;
    }
    // Classes are 30 s wide and the last one is open-ended: 95000 ms falls in class 3, while
    // 700000 ms would give 23 and is held at 20, inside the array.
    const uint64_t histogramClass = std::min<uint64_t>(t / 30000, BOOK_HISTOGRAM_CLASSES - 1);
    if (column == BOOK_STORY) {
        ++b.storyHistogram[histogramClass];
    } else {
        ++b.versusHistogram[histogramClass];
    }
    m->m_bookkeepingRequest = 1;
    m->m_triggerPulls = m->m_gunKnocks = m->m_pedalB = m->m_pedalA = 0;
}

void CBackupMgr::ClearPlayState() {
    CBackupMgr* m = s_instance;
    if (m == nullptr) return;
    m->m_continued = 0;
    m->m_playStarted = 0;
    m->m_pendingGame = m->m_pendingContinuedGame = m->m_pendingContinue = 0;
}

uint32_t CBackupMgr::GetPlaySeconds() {
    CBackupMgr* m = s_instance;
    if (m == nullptr) return 0;
    return Seconds(PlayNowMs() - m->m_playStart);
}

void CBackupMgr::GetBookkeepingSummary(BookkeepingSummary* out) {
    if (out == nullptr) return;
    std::memset(out, 0, sizeof *out);
    CBackupMgr* m = s_instance;
    if (m == nullptr) return;
    const BookkeepingRecord& b = m->m_bookkeeping;
    for (int c = 0; c < 3; ++c) {
        out->games[c] = b.games[c];
        out->unused[c] = b.unused[c];
        out->continues[c] = b.continues[c];
        out->playTime[c] = Seconds(b.playTime[c]);
        // Divided in milliseconds first, then cut to whole seconds: 100000 ms over 3 games gives
        // 33. The test avoids a division by zero.
        out->averagePlay[c] = b.games[c] != 0 ? uint32_t(b.playTime[c] / b.games[c] / 1000) : 0;
        out->longestPlay[c] = Seconds(b.longestPlay[c]);
        // All ones means no play yet and is shown as 0 rather than as a huge time.
        out->shortestPlay[c] = b.shortestPlay[c] == ~uint64_t(0) ? 0 : Seconds(b.shortestPlay[c]);
    }
    out->uptime = Seconds(b.uptime);
    std::memcpy(out->versusHistogram, b.versusHistogram, sizeof out->versusHistogram);
    std::memcpy(out->storyHistogram, b.storyHistogram, sizeof out->storyHistogram);
}

void CBackupMgr::CountTriggerPull() {
    if (s_instance != nullptr) ++s_instance->m_triggerPulls;
}

void CBackupMgr::CountGunKnock() {
    if (s_instance != nullptr) ++s_instance->m_gunKnocks;
}

void CBackupMgr::CountPedalPressB() {
    if (s_instance != nullptr) ++s_instance->m_pedalB;
}

void CBackupMgr::CountPedalPressA() {
    if (s_instance != nullptr) ++s_instance->m_pedalA;
}

void CBackupMgr::GetPlayCounts(uint32_t out[4]) {
    const CBackupMgr* m = s_instance;
    out[0] = m != nullptr ? m->m_triggerPulls : 0;
    out[1] = m != nullptr ? m->m_gunKnocks : 0;
    out[2] = m != nullptr ? m->m_pedalB : 0;
    out[3] = m != nullptr ? m->m_pedalA : 0;
}

void FormatDaysHours(uint32_t* days, uint32_t* hours, uint32_t* minutes, uint32_t* seconds,
                     uint32_t total) {
    // Each part is taken from the total on its own, so any pointer may be null: 100000 s gives 1
    // day, 3 hours, 46 minutes and 40 seconds.
    if (days != nullptr) *days = total / 86400;
    if (hours != nullptr) *hours = total % 86400 / 3600;
    if (minutes != nullptr) *minutes = total % 3600 / 60;
    if (seconds != nullptr) *seconds = total % 60;
}

void FormatMinutesSeconds(uint32_t* minutes, uint32_t* seconds, uint32_t total) {
    // Minutes do not wrap at 60: 3725 s gives 62 minutes and 5 seconds.
    if (minutes != nullptr) *minutes = total / 60;
    if (seconds != nullptr) *seconds = total % 60;
}

void RequestQuit() { PlRequestAppQuit(); }
