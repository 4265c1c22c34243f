/*
 * Runs the mission tally by showing one small score page filled from the score records. Main waits
 * for the shared resource, creates the final or the ordinary mission page, passes skip input to
 * it, and kills it once it has finished. The tally then raises its own finished status, which it
 * also does at once if no page could be made.
 */
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/score/score.h"
#include "game/result/resource/result_resource.h"
#include "game/result/score_page/result_score_page.h"
#include "game/result/tally/result_tally.h"
#include "game/stage/scene/scene_table.h"

namespace Result {

// Turns the score's kind into the final page's 1 to 6. Kinds 1 and 6 share page 2, so kind 5 gives
// 6; an unknown kind gives 0, which CreateFinalPage refuses.
int32_t FinalPageKind(int32_t kind) {
    switch (kind) {
        case 0: return 1;
        case 1:
        case 6: return 2;
        case 2: return 3;
        case 3: return 4;
        case 4: return 5;
        case 5: return 6;
        default: return 0;
    }
}

SPageRecord FinalPageRecord(const SMissionTotal& total) {
    return {{FinalPageKind(total.kind), total.measured, total.reference, total.points, total.bonus}};
}

// The tally can be destroyed while a row is still counting, so the sound is stopped here as well.
TMissionTally::~TMissionTally() { StopCountSound(); }

bool TMissionTally::IsFinalMission() const { return SceneIsFlag0Clear() == 0; }

bool TMissionTally::CreateMissionPage() {
    if (m_page != nullptr) return true;
    const SStageScore r = ScoreGetStageRecord(ScoreGetWord());
    m_page = new TMissionScoreSmall(this, {{r.lifePoints, r.timePoints, r.bonusPoints, r.attemptPoints, r.attempt}});
    return m_page != nullptr;
}

bool TMissionTally::CreateFinalPage() {
    if (m_page != nullptr) return true;
    const SMissionTotal total = ScoreGetTotalRecord();
    if (FinalPageKind(total.kind) == 0) return false;
    m_page = new TFinalScoreSmall(this, FinalPageRecord(total));
    return m_page != nullptr;
}

bool TMissionTally::CreatePage() { return IsFinalMission() ? CreateFinalPage() : CreateMissionPage(); }

void TMissionTally::Main() {
    switch (m_state) {
        case 0:
            if (IsReady() == 0) return;
            if (CreatePage()) {
                m_state = 5;
            } else {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 6;
            }
            return;
        case 5: {
            const PlayerSyncBlock* block = PlayerSync::GetBlock();
            // With no sync block there is no input to read, so the page is skipped as if the
            // button were pressed.
            if (block == nullptr || block->slot[0].input.extra1Pressed != 0) m_page->Skip();
            if ((m_page->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) {
                m_page->Kill();
                m_page = nullptr;
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 6;
            }
            return;
        }
        default:
            return;
    }
}

TMissionTally* CreateMissionTally(MlTask* parent) { return new TMissionTally(parent); }

}  // namespace Result
