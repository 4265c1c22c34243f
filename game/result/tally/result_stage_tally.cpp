/*
 * Runs the stage-end score display as a task: score pages come up one after another while a
 * running total counts up, then a stage title, a grade and, if asked for, a closing banner follow.
 * Main goes through states 0, 4, 3 and 5 to 6, and in state 5 each call runs Step, which moves
 * m_phase on. Pages and captions are child tasks held by pointer, and the old one is killed before
 * its pointer is used again. Counting is measured from m_mark on the m_time clock, so the mark
 * must be set before a counting phase starts.
 */
#include <cstring>

#include "engine/fade/fade.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/score/score.h"
#include "game/result/caption/result_banner.h"
#include "game/result/caption/result_caption.h"
#include "game/result/layout/result_info.h"
#include "game/result/resource/result_bands.h"
#include "game/result/resource/result_resource.h"
#include "game/result/score_page/result_score_page.h"
#include "game/result/tally/result_tally.h"
#include "graphics/lib/math/qv_matrix.h"
#include "sound/manager/sound_manager.h"

namespace Result {
namespace {

enum : int32_t { WORD_TOTAL_FRAME = 24, WORD_TOTAL_DIGITS = 150 };
constexpr int32_t kBackgroundLayer = 3000;
constexpr int32_t kFrameLayer = 2500;
constexpr int32_t kLastOrdinal = 8;

bool IsFinished(const MlTask* t) { return (t->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }

// Without a sync block this answers true, so Step then goes straight to the grade instead of
// playing the pages.
bool StartPressed() {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    return block == nullptr || block->slot[0].input.extra1Pressed != 0;
}

SStagePair CurrentPair() { return ScoreGetPair(ScoreGetStageNumber()); }

}  // namespace

// A null start means banner on, the current stage and the ordinal from the player status. In a
// given record, stage -1 and a negative ordinal ask for those same defaults one by one.
TStageTally::TStageTally(MlTask* parent, const SStageTallyStart* start) : TTallyBase(parent) {
    m_background.Init();
    m_totalFrame.Init();
    m_banner = start != nullptr ? start->banner : 1;
    m_stage = start != nullptr && start->stage != -1 ? start->stage : ScoreGetStageNumber();
    m_ordinal = start != nullptr ? start->ordinal : -1;
    if (m_ordinal < 0) {
        PlayerStatus status{};
        PlayerSync::GetStatus(&status, 0);
        m_ordinal = status.byte[PLAYER_STATUS_STAGE];
    }
    ResetTotal();
}

TStageTally::~TStageTally() {
    StopCountSound();
    SoundStopAll();
    m_background.Term();
    m_totalFrame.Term();
}

// Only leaves a flag, so it may come before the banner exists; phase 7 hands it on at each step.
int32_t TStageTally::Release() {
    m_released = 1;
    return 1;
}

void TStageTally::Main() {
    switch (m_state) {
        case 0:
            SoundStopAll();
            SoundBgmPlay(kMusic);
            Fade_Reset();
            m_state = 4;
            return;
        case 4:
            // The resource is polled here, and the animations are made one call later, in state 3.
            if (IsReady()) m_state = 3;
            return;
        case 3: {
            const SInfo* info = GetInfo();
            CSprTexList* list = GetTexListA();
            if (info == nullptr || list == nullptr) {
                // Without the info or the texture list the task finishes without its ready bit, so
                // Step never runs and no page is made.
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 6;
                return;
            }
            m_background.Create(info->Int(INFO_BANK), list, info->Int(INFO_STAGE_BACKGROUND), kBackgroundLayer);
            m_totalFrame.Create(info->Int(INFO_BANK), list, info->Int(WORD_TOTAL_FRAME), kFrameLayer);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 5;
            return;
        }
        case 5:
            if (Step()) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 6;
            }
            // The clock moves after Step, so a mark taken during a step equals the time that step
            // saw and the next count starts from zero. It runs in state 5 only.
            m_previousTime = m_time;
            m_time += CFrameTimer::GetScaledStep();
            return;
        default:
            return;
    }
}

// Replaces whatever caption is up. An ordinal above 8 has no title, and the pointer is then left
// null.
void TStageTally::ShowStageTitle() {
    if (m_caption != nullptr) m_caption->Kill();
    m_caption = m_ordinal <= kLastOrdinal ? new TStageTitle(this, m_ordinal, m_stage) : nullptr;
}

// Puts up the pair's score at once, the same figure that phase 2 counts towards, and drops the
// open page without its closing animation.
void TStageTally::SkipToGrade() {
    SetTotal(CurrentPair().score);
    StopCountSound();
    if (m_score != nullptr) m_score->Kill();
    m_score = nullptr;
    ShowStageTitle();
    m_phase = 5;
}

// Opens the page for m_missionIndex and leaves the phase at 0, so that the next step starts
// polling it. When no page is left, it moves to phase 4 instead.
void TStageTally::ShowPage() {
    if (m_missionIndex < m_missionCount) {
        // A mission past the stage's records shows no page.
        if (m_missionIndex >= SCORE_STAGE_RECORDS) {
            m_phase = 4;
            return;
        }
        const SStageScore r = ScoreGetStageRecord(m_missionIndex);
        m_score = new TMissionScore(this, {{r.lifePoints, r.timePoints, r.bonusPoints, r.attemptPoints, r.attempt}});
        m_caption = new TMissionTitle(this, r.ordinal);
    } else if (m_missionIndex == m_finalIndex) {
        m_score = new TFinalScore(this, FinalPageRecord(ScoreGetTotalRecord()));
        m_caption = new TFinalTitle(this);
    } else {
        m_phase = 4;
        return;
    }
    if (m_score != nullptr) m_score->Start();
}

// Decides only whether the count is heard. The index is within the stage's records here, as
// ShowPage opens no page beyond them.
bool TStageTally::ShownHasPoints() const {
    if (m_missionIndex == m_finalIndex) {
        const SMissionTotal t = ScoreGetTotalRecord();
        return t.points != 0 || t.bonus != 0;
    }
    const SStageScore r = ScoreGetStageRecord(m_missionIndex);
    return r.lifePoints != 0 || r.timePoints != 0 || r.bonusPoints != 0 || r.attemptPoints != 0;
}

int32_t TStageTally::ShownTotal() const {
    return m_missionIndex == m_finalIndex ? ScoreGetTotalRecord().total : ScoreGetStageRecord(m_missionIndex).total;
}

// Gives a linear share of the value by elapsed time: 600 over 90 frames shows 300 pending after
// 45. The full value is committed at the end, so rounding in the shares never reaches the total.
bool TStageTally::Count(int32_t value, float frames) {
    const float d = m_time - m_mark;
    if (d < frames) {
        SetPending(int32_t(float(value) * (d / frames)));
        return false;
    }
    CommitTotal(value);
    StopCountSound();
    return true;
}

void TStageTally::ClosePages() {
    if (m_score != nullptr) m_score->Close();
    if (m_caption != nullptr) m_caption->m_close = 1;
}

bool TStageTally::Step() {
    m_background.Update();
    m_totalFrame.Update();
    // Tested before the switch, so the grade is made in this same step. From phase 5 on START no
    // longer skips anything here.
    if (m_phase < 5 && StartPressed()) SkipToGrade();
    if (ScoreGetTotalRecord().kind != -1) {
        // With a final record the mission pages are followed by the final page: a word of 2 gives
        // missions 0 and 1, then the final page at index 2. Without one, the same word gives
        // missions 0, 1 and 2, and -1 matches no index.
        m_missionCount = m_finalIndex = ScoreGetWord();
    } else {
        m_missionCount = ScoreGetWord() + 1;
        m_finalIndex = -1;
    }
    switch (m_phase) {
        case 0:
            if (m_score == nullptr) {
                ShowPage();
            } else if (m_score->IsCounted() || IsFinished(m_score)) {
                // A page that could not be set up counts as counted.
                if (ShownHasPoints()) StartCountSound();
                // Marked even when the page has no points, so an empty page still stays up for the
                // 90 frames, silently.
                m_mark = m_time;
                m_phase = 1;
            }
            return false;
        case 1:
            if (!Count(ShownTotal(), kCountFrames)) return false;
            if (m_missionIndex == m_finalIndex) {
                // The pages may not add up to the pair's score. With 4700 shown and a score of
                // 5000, the remaining 300 is counted in phase 2 while the final page stays open.
                m_difference = CurrentPair().score - GetShownTotal();
                if (m_difference != 0) {
                    m_differenceStarted = 0;
                    m_mark = m_time;
                    m_phase = 2;
                    return false;
                }
            }
            ClosePages();
            m_phase = 3;
            return false;
        case 2:
            if (m_differenceStarted == 0) {
                if (m_time - m_mark < kDifferenceDelay) return false;
                StartCountSound();
                m_differenceStarted = 1;
                // The mark is moved past the 30-frame delay, so the 75 frames of the count start
                // from here.
                m_mark = m_time;
            }
            if (Count(m_difference, kDifferenceFrames)) {
                ClosePages();
                m_phase = 3;
            }
            return false;
        // Page and caption may finish closing on different steps, so the index moves on only once
        // both are gone.
        case 3:
            if (m_score != nullptr && IsFinished(m_score)) {
                m_score->Kill();
                m_score = nullptr;
            }
            if (m_caption != nullptr && IsFinished(m_caption)) {
                m_caption->Kill();
                m_caption = nullptr;
            }
            if (m_score == nullptr && m_caption == nullptr) {
                ++m_missionIndex;
                m_phase = 0;
            }
            return false;
        case 4:
            ShowStageTitle();
            m_phase = 5;
            return false;
        case 5:
            // A null pointer means the grade is still to be made; after that the same phase waits
            // for it to finish.
            if (m_grade == nullptr) {
                m_grade = new TGrade(this, GradeOf(CurrentPair().rank));
            } else if (IsFinished(m_grade)) {
                m_grade->Kill();
                m_grade = nullptr;
                m_phase = m_banner != 0 ? 7 : 9;
            }
            return false;
        case 7:
            if (m_bannerPage == nullptr) {
                m_bannerPage = new TClosingBanner(this);
                return false;
            }
            // The banner page ends the tally only when it reports itself finished, not as soon as
            // the release is asked for.
            if (m_released != 0) m_bannerPage->m_release = 1;
            return IsFinished(m_bannerPage);
        case 9:
            return true;
        default:
            return false;
    }
}

void TStageTally::Draw() {
    // State 6 draws too, so the picture stays up after the finished bit is set until the task is
    // killed.
    if (m_state != 5 && m_state != 6) return;
    if (ScreenModeGet() == 1) DrawBlackBands();
    m_background.Draw(nullptr);
    m_totalFrame.Draw(nullptr);
    if (IsReady() != 0) DrawTotal();
}

// The digits take their place and colours from part 0 of the total frame, so they follow its
// animation. If the part gives none, they fall back to the identity matrix and full white.
void TStageTally::DrawTotal() {
    QvMatrix base;
    if (m_totalFrame.GetPartMatrix(0, &base) == 0) qvMtxIdentity(&base);
    uint8_t colour[4][4];
    if (m_totalFrame.GetPartColors(0, colour) == 0) std::memset(colour, 0xFF, sizeof colour);
    DrawNumber(GetShownTotal(), base, WORD_TOTAL_DIGITS, true, colour);
}

TStageTally* CreateStageTally(MlTask* parent, const SStageTallyStart* start) { return new TStageTally(parent, start); }

}  // namespace Result
