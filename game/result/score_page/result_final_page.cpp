// The final-mission pages: the kind's value row and the clear bonus.
#include "game/result/counter/result_counter.h"
#include "game/result/layout/result_info.h"
#include "game/result/resource/result_resource.h"
#include "game/result/score_page/result_score_page.h"

namespace Result {
namespace {

// Word positions in a final page's record, in the order FinalPageRecord fills them.
enum : int32_t { PAGE_KIND, VALUE, LIMIT, POINTS, CLEAR_BONUS };

}  // namespace

TFinalScoreBase::TFinalScoreBase(MlTask* parent, const SPageRecord& record)
    : TScorePage(parent), m_record(record) {
    m_frame.Init();
}

TFinalScoreBase::~TFinalScoreBase() { m_frame.Term(); }

bool TFinalScoreBase::SetUp() { return CreatePageAnim(m_frame, INFO_FINAL_FRAME, kPageLayer); }

void TFinalScoreBase::Update() { m_frame.Update(); }

void TFinalScoreBase::DrawPage() { m_frame.Draw(OwnMatrix()); }

bool TFinalScoreBase::CreateRows() {
    const SInfo* info = GetInfo();
    const int32_t* w = m_record.words;
    const int32_t kind = w[PAGE_KIND];
    // The kind is checked before it is used as an offset into the label words, where kind 1 reads
    // the word just after INFO_LABEL_FINAL_KIND. Returning false makes Main finish the page
    // without running it.
    if (info == nullptr || kind < 1 || kind > 6) return false;
    m_rows[0] = NewKindCounter(this, kind,
                               {info->Int(INFO_LABEL_FINAL_KIND + kind), info->Int(INFO_ROW_FRAME_1), w[VALUE],
                                w[LIMIT], w[POINTS]});
    m_rows[1] = new TCounter(
        this, {info->Int(INFO_LABEL_CLEAR_BONUS), info->Int(INFO_ROW_FRAME_2), 0, 0, w[CLEAR_BONUS]});
    return m_rows[0] != nullptr && m_rows[1] != nullptr;
}

// Each row starts only when the one before has counted. The steps go 0, 1, 2, then 5, leaving out
// 3 and 4, so that IsCounted and IsClosing can test the same step numbers as on the four-row
// pages.
bool TFinalScoreBase::StepRows() {
    PassMatrix(m_rows, 2);
    if (m_rows[0] == nullptr || m_rows[1] == nullptr) return false;
    switch (m_rowStep) {
        case 0:
            m_rows[0]->Start();
            m_rowStep = 1;
            break;
        case 1:
            if (m_rows[0]->IsCounted()) {
                m_rows[1]->Start();
                m_rowStep = 2;
            }
            break;
        case 2:
            if (m_rows[1]->IsCounted()) {
                // The close delay is measured from here, the moment the last row has counted.
                m_closeMark = m_time;
                m_rowStep = 5;
            }
            break;
        case 5:
            CloseRowsWhenDue(m_rows, 2, m_frame);
            break;
        default:
            break;
    }
    return AllFinished(m_rows, 2);
}

bool TFinalScoreBase::Skip() {
    SkipRows(m_rows, 2);
    return true;
}

bool TFinalScore::CreateRows() {
    if (!TFinalScoreBase::CreateRows()) return false;
    // The rows are skipped as soon as they exist, before StepRows has started either of them.
    Skip();
    return true;
}

TFinalScoreSmall::TFinalScoreSmall(MlTask* parent, const SPageRecord& record) : TFinalScoreBase(parent, record) {
    m_header.Init();
    // Placement also sets the start and close requests, but only if the layout record is
    // available; the mission tally creates this page after IsReady for that reason.
    PlaceSmall(INFO_FINAL_SMALL_PLACE);
}

TFinalScoreSmall::~TFinalScoreSmall() { m_header.Term(); }

bool TFinalScoreSmall::SetUp() {
    return CreatePageAnim(m_header, INFO_FINAL_SMALL_HEADER, kHeaderLayer) && TFinalScoreBase::SetUp();
}

void TFinalScoreSmall::Update() {
    m_header.Update();
    m_frame.Update();
}

void TFinalScoreSmall::DrawPage() {
    m_header.Draw(OwnMatrix());
    m_frame.Draw(OwnMatrix());
}

}  // namespace Result
