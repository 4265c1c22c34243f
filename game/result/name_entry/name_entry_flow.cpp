/*
 * Runs the name-entry screen as a state machine that Main steps once per frame: load the resource,
 * show stage list and headline, add the result panel, show the grade, take the name, fade out,
 * finish. The base class owns the order and timing, while the time and score flows supply the
 * values, the ranking test and the element tasks through virtual methods. PrepareValues puts the
 * total, character and position into the shared result, which the later steps read back, so it has
 * to run before them.
 */
#include "game/result/name_entry/name_entry_flow.h"

#include <algorithm>

#include "board/backup/backup_mgr.h"
#include "engine/fade/fade.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/score/score.h"
#include "game/result/name_entry/name_entry_elements.h"
#include "game/result/name_entry/name_entry_panel.h"
#include "game/result/name_entry/name_entry_resource.h"
#include "game/result/ranking/ranking_table.h"
#include "game/sprite/sight/spr_holder.h"
#include "sound/manager/sound_manager.h"

using namespace NameEntry;

namespace {

constexpr int32_t kStatusGameMode = 1;
constexpr int32_t kStatusCharacter = 9;
constexpr int32_t kStages = 9;

void SetSight(int32_t on) {
    SprHolderSetVisible(on);
    SprHolderSetTarget(on);
    SprHolderSetMode(on);
}

// A null task counts as done, so an element that a flow doesn't create can't hold up the states
// that wait for it.
bool Done(const MlTask* t) { return t == nullptr || (t->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }

}  // namespace

TNameEntryFlow::TNameEntryFlow(MlTask* parent) : ApTask(parent) {}

TNameEntryFlow::~TNameEntryFlow() {
    Fade_Reset();
    SoundStopAll();
}

bool TNameEntryFlow::ReadCharacter(int32_t* chara) {
    // The status byte is read as signed, so 0xFF gives -1. Without the block the output is left
    // untouched.
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    if (block == nullptr) return false;
    *chara = int8_t(block->slot[0].status.byte[kStatusCharacter]);
    return true;
}

// The base creators make nothing and leave the pointer null. A zero result means the flow has no
// such element: the time flow keeps this CreateGrade and so skips the grade wait.
int32_t TNameEntryFlow::CreateBackground(TNameEntryElement**) { return 0; }
int32_t TNameEntryFlow::CreateStageList(TNameEntryElement**) { return 0; }
int32_t TNameEntryFlow::CreateResultPanel(TNameEntryResultPanel**) { return 0; }
int32_t TNameEntryFlow::CreateGrade(TNameEntryElement**) { return 0; }
int32_t TNameEntryFlow::CreateEntryPanel(TNameEntryElement**) { return 0; }

int32_t TNameEntryFlow::CreateResultHeadline(TNameEntryHeadline** out) {
    *out = new TNameEntryHeadline(this, INFO_RESULT_HEADLINE);
    return 1;
}

int32_t TNameEntryFlow::CreateEntryHeadline(TNameEntryHeadline** out) {
    *out = new TNameEntryHeadline(this, INFO_ENTRY_HEADLINE);
    return 1;
}

void TNameEntryFlow::EndFlow() {
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
    // Main has no case for 11, so nothing more happens except that the timer runs on.
    m_state = 11;
}

void TNameEntryFlow::StartEntry() {
    // The result headline is removed here to free the pointer for the entry headline.
    if (m_headline != nullptr) {
        m_headline->Kill();
        m_headline = nullptr;
    }
    // The ranking test comes first, so no letter panel is created for a game that doesn't rank.
    // Either zero leads straight to the fade, without cursor or music.
    if (IsRanked() == 0 || CreateEntryPanel(&m_entryPanel) == 0) {
        m_state = 8;
        return;
    }
    CreateEntryHeadline(&m_headline);
    // The result panel can't be null here, because state 3 moves on only once it exists.
    m_resultPanel->ShowName();
    SetSight(1);
    SoundBgmPlay(kMusic);
    m_state = 7;
}

void TNameEntryFlow::Main() {
    switch (m_state) {
        case 0:
            SoundStopAll();
            Fade_Reset();
            if (GetResource() == nullptr) CreateResource(this, InfoForScreen());
            m_state = 1;
            break;
        case 1:
            if (NameEntryIsReady() != 0) {
                m_state = 2;
            } else if (GetResource() == nullptr ||
                       GetResource()->GetState() == TResource::STATE_FAILED) {
                EndFlow();  // no letters to show: the ranking stays as it was
            }
            break;
        case 2:
            // Must come before the result panel is created and before IsRanked, as both use the
            // shared values set here.
            PrepareValues();
            if (m_background == nullptr) CreateBackground(&m_background);
            if (m_stageList == nullptr) CreateStageList(&m_stageList);
            if (m_headline == nullptr) CreateResultHeadline(&m_headline);
            m_state = 3;
            break;
        case 3:
            // The timer has been running since state 0, so time spent loading counts towards the
            // 120 frames. After a long load the panel appears on the first pass through this
            // state.
            if (m_resultPanel == nullptr && m_timer >= kPanelFrame && CreateResultPanel(&m_resultPanel) == 0) {
                EndFlow();
                break;
            }
            // Both conditions are needed: the list may finish before the panel's time has come.
            if (Done(m_stageList) && m_resultPanel != nullptr) m_state = 4;
            break;
        case 4:
            CreateGrade(&m_grade);
            if (m_headline != nullptr) m_headline->Leave();
            // Without a grade element, state 5 is skipped.
            m_state = m_grade != nullptr ? 5 : 6;
            break;
        case 5:
            if (Done(m_grade)) m_state = 6;
            break;
        case 6:
            StartEntry();
            break;
        case 7:
            if (Done(m_entryPanel)) {
                SetSight(0);
                m_state = 8;
            }
            break;
        case 8:
            Fade_OutToBlack(kFadeFrames);
            // The fade's wait is measured from this mark: started at 900, the flow ends on the
            // first frame whose timer reaches 1020.
            m_mark = m_timer;
            m_state = 9;
            break;
        case 9:
            if (m_timer - m_mark >= float(kFadeFrames)) EndFlow();
            break;
        default:
            break;
    }
    m_prevTimer = m_timer;
    m_timer += NameEntryFrameStep();
}

// Time flow.

void TNameEntryTimeFlow::PrepareValues() {
    // Cleared first, so that if the character can't be read, the shared result is empty rather
    // than left from an earlier game.
    NameEntryClearResult();
    int32_t chara = 0;
    if (!ReadCharacter(&chara)) return;
    // Summed in 64 bits because nine 32-bit values could overflow, then clamped: nine stages of
    // 70000 give 630000, stored as 599999.
    int64_t sum = 0;
    for (int32_t s = 0; s < kStages; ++s) sum += ScoreGetStageValue(s);
    const int32_t value = int32_t(std::clamp<int64_t>(sum, 0, kTimeCap));
    int32_t position = 0;
    NameEntrySetChara(chara);
    NameEntrySetValue(value);
    NameEntrySetPosition(RankingFindTopPosition(value, &position) != 0 ? position : kNotRanked);
}

// Only the yes or no is wanted, so no position is asked for.
int32_t TNameEntryTimeFlow::IsRanked() { return RankingFindTopPosition(NameEntryGetValue(), nullptr); }

int32_t TNameEntryTimeFlow::CreateBackground(TNameEntryElement** out) {
    *out = new TNameEntryTimeBackground(this);
    return 1;
}

int32_t TNameEntryTimeFlow::CreateStageList(TNameEntryElement** out) {
    int32_t times[TNameEntryTimeList::kRows];
    // The list has eight rows, though the total covers nine stages. Each row is capped from above
    // only.
    for (int32_t s = 0; s < TNameEntryTimeList::kRows; ++s) times[s] = std::min(ScoreGetStageValue(s), kTimeCap);
    *out = new TNameEntryTimeList(this, times);
    return 1;
}

int32_t TNameEntryTimeFlow::CreateResultPanel(TNameEntryResultPanel** out) {
    *out = new TNameEntryTimeResult(this, NameEntryGetValue(), NameEntryGetChara(), NameEntryGetPosition(),
                                    NameEntryGetGrade());
    return 1;
}

int32_t TNameEntryTimeFlow::CreateEntryPanel(TNameEntryElement** out) {
    *out = new TNameEntryTimePanel(this);
    return 1;
}

// Score flow.

void TNameEntryScoreFlow::PrepareValues() {
    NameEntryClearResult();
    int32_t chara = 0;
    if (!ReadCharacter(&chara)) return;
    int64_t sum = 0;
    // Same summing as in the time flow, with the score cap: nine stages of 120000 give 1080000,
    // stored as 999999.
    for (int32_t s = 0; s < kStages; ++s) sum += ScoreGetPair(s).score;
    const int32_t value = int32_t(std::clamp<int64_t>(sum, 0, kScoreCap));
    int32_t position = 0;
    NameEntrySetChara(chara);
    NameEntrySetValue(value);
    // The position is looked up within the character's own group, so the same total can rank for
    // one character and not for another.
    NameEntrySetPosition(RankingFindGroupPosition(chara, value, &position) != 0 ? position : kNotRanked);
    NameEntrySetGrade(ScoreGetGrade());
}

int32_t TNameEntryScoreFlow::IsRanked() {
    // Uses the stored character and total, so the answer rests on the same values that
    // PrepareValues looked up.
    return RankingFindGroupPosition(NameEntryGetChara(), NameEntryGetValue(), nullptr);
}

int32_t TNameEntryScoreFlow::CreateBackground(TNameEntryElement** out) {
    *out = new TNameEntryScoreBackground(this);
    return 1;
}

int32_t TNameEntryScoreFlow::CreateStageList(TNameEntryElement** out) {
    int32_t scores[TNameEntryScoreList::kRows];
    int32_t grades[TNameEntryScoreList::kRows];
    for (int32_t s = 0; s < TNameEntryScoreList::kRows; ++s) {
        const SStagePair pair = ScoreGetPair(s);
        scores[s] = std::min(pair.score, kScoreCap);
        grades[s] = pair.rank;
    }
    *out = new TNameEntryScoreList(this, scores, grades);
    return 1;
}

int32_t TNameEntryScoreFlow::CreateResultPanel(TNameEntryResultPanel** out) {
    *out = new TNameEntryScoreResult(this, NameEntryGetValue(), NameEntryGetChara(), NameEntryGetPosition(),
                                     NameEntryGetGrade());
    return 1;
}

int32_t TNameEntryScoreFlow::CreateGrade(TNameEntryElement** out) {
    *out = new TNameEntryGrade(this, NameEntryGetGrade());
    return 1;
}

int32_t TNameEntryScoreFlow::CreateEntryPanel(TNameEntryElement** out) {
    *out = new TNameEntryScorePanel(this);
    return 1;
}

TNameEntryFlow* NameEntryCreateFlow(MlTask* parent) {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    if (block == nullptr) return nullptr;
    // Any mode other than 1 gets the score flow.
    if (block->slot[0].status.byte[kStatusGameMode] == 1) return new TNameEntryTimeFlow(parent);
    return new TNameEntryScoreFlow(parent);
}
