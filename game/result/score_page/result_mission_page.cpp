// The mission pages: four-row stepping with the HUD gauges' drain.
#include <algorithm>

#include "game/result/counter/result_counter.h"
#include "game/result/layout/result_info.h"
#include "game/result/resource/result_resource.h"
#include "game/result/score_page/result_score_page.h"
#include "game/sprite/hud/hud_mgr.h"

namespace Result {
namespace {

// Attempt rows exist up to this attempt value.
constexpr int32_t kLastAttemptShown = 3;

// Word positions in a mission page's record, matching the order in which the mission tally fills
// it.
enum : int32_t { LIFE_POINTS, TIME_POINTS, BONUS_POINTS, ATTEMPT_POINTS, ATTEMPT_VALUE };

}  // namespace

TScorePageRows::TScorePageRows(MlTask* parent, const SPageRecord& record)
    : TScorePage(parent), m_record(record) {
    m_frame.Init();
}

TScorePageRows::~TScorePageRows() { m_frame.Term(); }

bool TScorePageRows::SetUp() { return CreatePageAnim(m_frame, INFO_MISSION_FRAME, kPageLayer); }

void TScorePageRows::Update() { m_frame.Update(); }

void TScorePageRows::DrawPage() { m_frame.Draw(OwnMatrix()); }

// Falls in a line from 1 to 0 over m_drain and then stays at 0: with a drain of 30, a time of 15
// past the mark gives 0.5.
float TScorePageRows::DrainRate() const { return 1.0f - std::min((m_time - m_stepMark) / m_drain, 1.0f); }

// Starts the rows in turn through steps 0 to 4, waits in 5 for the close and rests in 6 until the
// rows finish. The fourth row is optional, so the null check leaves it out.
bool TScorePageRows::StepRows() {
    PassMatrix(m_rows, 4);
    if (m_rows[0] == nullptr || m_rows[1] == nullptr || m_rows[2] == nullptr) return false;
    switch (m_rowStep) {
        case 0:
            m_rows[0]->Start();
            m_rowStep = 1;
            if (m_hudLink != 0) {
                THudMgr::SetLifeHold(1);
                // The life drain is measured from this mark, so the gauge begins at its full rate
                // of 1.
                m_stepMark = m_time;
            }
            break;
        case 1:
            if (m_rows[0]->IsCounted()) {
                m_rows[1]->Start();
                // A fresh mark makes the timer gauge drain from 1 again instead of carrying on
                // from the life row's time.
                m_stepMark = m_time;
                m_rowStep = 2;
            } else if (m_hudLink != 0) {
                THudMgr::SetLifeGaugeRate(DrainRate());
            }
            break;
        case 2:
            if (m_rows[1]->IsCounted()) {
                m_rows[2]->Start();
                m_rowStep = 3;
            } else if (m_hudLink != 0) {
                THudMgr::SetTimerRate(DrainRate());
            }
            break;
        case 3:
            if (m_rows[2]->IsCounted()) {
                // Without an attempt row the page goes straight to step 5. Step 4 is entered only
                // when the row exists, so it can use m_rows[3] without a check.
                if (m_rows[3] != nullptr) {
                    m_rows[3]->Start();
                    m_rowStep = 4;
                } else {
                    m_closeMark = m_time;
                    m_rowStep = 5;
                }
            }
            break;
        case 4:
            if (m_rows[3]->IsCounted()) {
                m_closeMark = m_time;
                m_rowStep = 5;
            }
            break;
        case 5:
            CloseRowsWhenDue(m_rows, 4, m_frame);
            break;
        default:
            break;
    }
    return AllFinished(m_rows, 4);
}

bool TScorePageRows::Skip() {
    SkipRows(m_rows, 4);
    // The shorter drain lets the gauges keep up with the skipped rows. At a time of 3 past the
    // mark the rate drops from 0.9 to 0.5, and it reaches 0 at 6.
    m_drain = 6.0f;
    return true;
}

// Rows 1 to 3 must all be created for success; row 4 may stay null, and the helpers pass over it.
bool TScorePageRows::MakeRows(int32_t label3, int32_t frame3, int32_t label4, int32_t frame4, bool small) {
    const SInfo* info = GetInfo();
    if (info == nullptr) return false;
    const int32_t* w = m_record.words;
    const auto row = [info](int32_t label, int32_t frame, int32_t first, int32_t points) {
        return SCounterRow{info->Int(label), info->Int(frame), first, 0, points};
    };
    m_rows[0] = new TCounter(this, row(INFO_LABEL_LIFE, INFO_ROW_FRAME_1, 0, w[LIFE_POINTS]));
    m_rows[1] = new TCounter(this, row(INFO_LABEL_TIME, INFO_ROW_FRAME_2, 0, w[TIME_POINTS]));
    m_rows[2] = new TCounter(this, row(label3, frame3, 0, w[BONUS_POINTS]));
    // An attempt value of 3 still gets a row; 4 leaves the slot null and the page runs with three
    // rows.
    if (w[ATTEMPT_VALUE] <= kLastAttemptShown) {
        const SCounterRow attempt = row(label4, frame4, w[ATTEMPT_VALUE], w[ATTEMPT_POINTS]);
        // The cast gives both arms of the conditional the common type TCounter*.
        m_rows[3] = small ? static_cast<TCounter*>(new TCounterAttemptSmall(this, attempt))
                          : new TCounterAttempt(this, attempt);
    }
    return m_rows[0] != nullptr && m_rows[1] != nullptr && m_rows[2] != nullptr;
}

bool TMissionScore::CreateRows() {
    if (!MakeRows(INFO_LABEL_BONUS, INFO_ROW_FRAME_3, INFO_LABEL_ATTEMPT, INFO_ROW_FRAME_4, false)) return false;
    // SkipRows is called directly instead of Skip, so m_drain keeps its normal length.
    SkipRows(m_rows, 4);
    return true;
}

TMissionScoreSmall::TMissionScoreSmall(MlTask* parent, const SPageRecord& record)
    : TScorePageRows(parent, record) {
    m_panel.Init();
    m_header.Init();
    PlaceSmall(INFO_MISSION_SMALL_PLACE);
    // Step 0 tests the link once to set the life hold, so it has to be enabled before the first
    // StepRows call.
    if (GetInfo() != nullptr) EnableHudLink();
}

TMissionScoreSmall::~TMissionScoreSmall() {
    m_panel.Term();
    m_header.Term();
}

bool TMissionScoreSmall::SetUp() {
    return CreatePageAnim(m_panel, INFO_MISSION_SMALL_PANEL, kPageLayer) &&
           CreatePageAnim(m_header, INFO_MISSION_SMALL_HEADER, kHeaderLayer) && TScorePageRows::SetUp();
}

void TMissionScoreSmall::Update() {
    // The panel stands still through the life and time rows and begins to move after the third row
    // has started.
    if (m_rowStep > 2) m_panel.Update();
    // CloseRowsWhenDue plays the closing animation on the frame alone, so the panel follows here.
    // Testing its current animation keeps Play from restarting it on every call.
    if (m_rowStep == 6 && m_panel.GetAnimation() != 2) m_panel.Play(2);
    m_header.Update();
    m_frame.Update();
}

void TMissionScoreSmall::DrawPage() {
    m_panel.Draw(OwnMatrix());
    m_header.Draw(OwnMatrix());
    m_frame.Draw(OwnMatrix());
}

bool TMissionScoreSmall::CreateRows() {
    return MakeRows(INFO_LABEL_BONUS_SMALL, INFO_ROW_FRAME_3_SMALL, INFO_LABEL_ATTEMPT_SMALL,
                    INFO_ROW_FRAME_4_SMALL, true);
}

}  // namespace Result
