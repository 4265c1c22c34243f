// Stands in for the judge, stage result, continue and game over tasks.
#include "game/flow/judge_placeholder.h"

#include <algorithm>

#include "game/flow/game_data/game_data.h"
#include "game/flow/game_main/game_main.h"

// Lets the game flow run with tasks that end by themselves: a frame counter raises the finished
// bit on the 60th Main call, and the win, lose and stage tasks add their own copy of the record
// they were given. EndBattle packs the battle's facts into such a record, scores the battle, and
// hands the new task to the game main together with the matching state.
void TJudgePlaceholderTask::Main() {
    if (++m_frames >= kFrames) SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
}

TGameWin::TGameWin(MlTask* parent, const int32_t record[7]) : TJudgePlaceholderTask(parent) {
    std::copy(record, record + 7, m_record);
}

TGameLose::TGameLose(MlTask* parent, const int32_t record[7]) : TJudgePlaceholderTask(parent) {
    std::copy(record, record + 7, m_record);
}

TStagePrologue::TStagePrologue(MlTask* parent, const int32_t record[13]) : TJudgePlaceholderTask(parent) {
    std::copy(record, record + 13, m_record);
}

TStagePrologue* TStagePrologue::Create(MlTask* parent, const int32_t record[13]) {
    return new TStagePrologue(parent, record);
}

TGameContinue* TGameContinue::Create(MlTask* parent) { return new TGameContinue(parent); }

TGameOver* TGameOver::Create(MlTask* parent, int32_t) { return new TGameOver(parent); }

void TGameMain::EndBattle(int32_t kind) {
    const int32_t record[7] = {0, 0, 0, 0, GetTimeOut(), GameDataGetStatus(GAME_STATUS_BATTLE_INDEX),
                               GameDataGetStatus(GAME_STATUS_STAGE)};
    const int32_t wins0 = GameDataGetStatus(GAME_STATUS_WINS_0), wins1 = GameDataGetStatus(GAME_STATUS_WINS_1);
    // Kind 1 scores slot 0, kind 2 scores slot 1, and another value scores both: from 1-1, kind 0
    // gives 2-2 and takes the lose branch.
    if (kind != 2) GameDataSetStatus(GAME_STATUS_WINS_0, wins0 + 1);
    if (kind != 1) GameDataSetStatus(GAME_STATUS_WINS_1, wins1 + 1);
    if (kind == 1) {
        SetJudge(new TGameWin(this, record));
        SetState(13);
    } else {
        SetJudge(new TGameLose(this, record));
        SetState(15);
    }
}
