/*
 * Carries a score page from waiting for the shared resource to its finished status, leaving art
 * and row order to the derived pages. Main calls SetUp and CreateRows, holds until Start, then
 * repeats Update and StepRows until the latter returns true. The derived pages advance m_rowStep
 * as rows count, CloseRowsWhenDue moves it to 6, and IsCounted and IsClosing only read it. The row
 * helpers accept null entries, which lets a page leave out an optional row.
 */
#include "game/result/score_page/result_score_page.h"

#include <cstring>

#include "framework/core/frame_timer.h"
#include "game/result/counter/result_counter.h"
#include "game/result/layout/result_info.h"
#include "game/result/resource/result_resource.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace Result {

TScorePage::TScorePage(MlTask* parent) : ApTask(parent) {}

void TScorePage::Main() {
    switch (m_state) {
        case 0:
            if (IsReady()) m_state = 3;
            return;
        case 3:
            if (SetUp() && CreateRows()) {
                m_state = 4;
            } else {
                // A page that fails to build still reports finished, so an owner waiting on the
                // status is not left hanging.
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 6;
            }
            return;
        case 4:
            if (m_started != 0) m_state = 5;
            return;
        case 5:
            Update();
            if (StepRows()) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 6;
            } else {
                m_previousTime = m_time;
                // Time advances only while the page runs, and after StepRows, so the first step
                // sees 0.
                m_time += CFrameTimer::GetScaledStep();
            }
            return;
        default:
            return;
    }
}

void TScorePage::Draw() {
    if (m_state == 5 || m_state == 6) DrawPage();
}

void TScorePage::SetMatrix(const float matrix[16]) {
    std::memcpy(m_own.m, matrix, sizeof m_own.m);
    m_ownMatrix = 1;
}

void TScorePage::ClearMatrix() { m_ownMatrix = 0; }
void TScorePage::Start() { m_started = 1; }
bool TScorePage::Skip() { return true; }
void TScorePage::Close() { m_closeRequest = 1; }
bool TScorePage::IsCounted() const { return m_rowStep > 4; }
bool TScorePage::IsClosing() const { return m_rowStep > 5; }
void TScorePage::EnableHudLink() { m_hudLink = 1; }
void TScorePage::DisableHudLink() { m_hudLink = 0; }

void TScorePage::PlaceSmall(int32_t positionWord) {
    const SInfo* info = GetInfo();
    if (info == nullptr) return;
    QvMatrix m;
    qvMtxTranslateXYZ(&m, &kQvMtxIdentity, info->Float(positionWord), info->Float(positionWord + 1), 0.0f);
    qvMtxScale(&m, &m, info->Float(INFO_SMALL_PAGE_SCALE), info->Float(INFO_SMALL_PAGE_SCALE + 1), 1.0f);
    SetMatrix(m.m);
    // Both calls only set flags: Main acts on the start in state 4, and the close request waits
    // until row step 5.
    Start();
    Close();
}

void TScorePage::PassMatrix(TCounter* const* rows, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (rows[i] == nullptr) continue;
        if (m_ownMatrix != 0) {
            rows[i]->SetMatrix(m_own.m);
        } else {
            // Repeated on every step, so a later ClearMatrix on the page reaches its rows too.
            rows[i]->ClearMatrix();
        }
    }
}

void TScorePage::CloseRowsWhenDue(TCounter* const* rows, int32_t count, CSprAnim& frame) {
    // With the mark at 100 the rows close once the time is past 160; a request that comes later
    // than that takes effect on the next step.
    if (m_closeRequest == 0 || m_time - m_closeMark <= kCloseDelay) return;
    for (int32_t i = 0; i < count; ++i) {
        if (rows[i] != nullptr) rows[i]->Close();
    }
    frame.Play(2);
    m_rowStep = 6;
}

bool TScorePage::AllFinished(TCounter* const* rows, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (rows[i] != nullptr && (rows[i]->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0) return false;
    }
    return true;
}

void TScorePage::SkipRows(TCounter* const* rows, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (rows[i] != nullptr) rows[i]->Skip();
    }
}

bool TScorePage::CreatePageAnim(CSprAnim& anim, int32_t word, int32_t layer) {
    const SInfo* info = GetInfo();
    CSprTexList* list = GetTexListA();
    if (info == nullptr || list == nullptr) return false;
    anim.Create(info->Int(INFO_BANK), list, info->Int(word), layer);
    return true;
}

}  // namespace Result
