/*
 * Plays out a battle that slot 0 did not win. Main takes the shared marks through states 0 to 2
 * and then either finishes or, for a lost match, goes on to the mark with music, a random voice of
 * the character and a wait that START can cut short. m_timer carries the wait from one state to
 * the next.
 */
#include "game/flow/judge/game_lose.h"

#include "board/backup/backup_mgr.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_data/game_data.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/sight/spr_holder.h"
#include "graphics/lib/math/qv_random.h"
#include "sound/manager/sound_manager.h"

namespace {

// One row for each character type. Row 1, entry 0 is voice 969 with a wait of 168 frames in region
// 0 and 96 elsewhere.
constexpr SLoseVoice kLoseVoices[TGameLose::kVoiceTypes][3] = {
    {{959, 192, 192}, {961, 264, 264}, {962, 264, 264}},
    {{969, 168, 96}, {971, 258, 108}, {972, 132, 156}},
    {{979, 264, 264}, {980, 264, 264}, {981, 264, 264}},
    {{989, 264, 264}, {991, 432, 432}, {992, 252, 252}},
    {{1001, 78, 78}, {1002, 132, 132}, {1003, 108, 108}},
    {{1009, 252, 252}, {1010, 192, 192}, {1011, 228, 228}},
    {{1019, 174, 174}, {1021, 246, 246}, {1022, 132, 132}},
    {{1031, 144, 144}, {1032, 126, 126}, {1033, 330, 330}},
    {{1044, 186, 168}, {1045, 228, 168}, {1046, 156, 150}},
};

}  // namespace

TGameLose* TGameLose::Create(MlTask* parent, const int32_t record[JUDGE_WORDS]) {
    return new TGameLose(parent, record);
}

TGameLose::TGameLose(MlTask* parent, const int32_t record[JUDGE_WORDS]) : TGameJudge(parent, record) {
    for (int32_t slot : {0, 1}) {
        if (CZp* chara = CCharaMgr::GetPlayerChara(slot)) chara->SetDisp(1);
    }
    SprHolderSetTarget(0);
}

const SLoseVoice* TGameLose::VoiceOf(int32_t charaType, int32_t entry) {
    if (charaType < 0 || charaType >= kVoiceTypes || entry < 0 || entry > 2) return nullptr;
    return &kLoseVoices[charaType][entry];
}

int32_t TGameLose::PlayVoice(int32_t charaType) {
    // The table has rows for the nine player types only: another type (a
    // boss) has no lose voice.
    if (charaType < 0 || charaType >= kVoiceTypes) return 0;
    const SLoseVoice* voice = VoiceOf(charaType, int32_t(qvRandomInt(3)));
    if (voice == nullptr) return 0;
    SoundVoiceStreamPlay(voice->voice);
    return GetRegion() == 0 ? voice->waitRegion0 : voice->waitOther;
}

void TGameLose::ShowSymbols() {
    THudMgr::ShowWinSymbol(GameDataGetStatus(GAME_STATUS_WINS_1), 1);
    // Without a winner both sides get their symbol.
    if (m_record[JUDGE_NO_WINNER] != 0) THudMgr::ShowWinSymbol(GameDataGetStatus(GAME_STATUS_WINS_0), 0);
}

void TGameLose::Main() {
    switch (m_state) {
        case 0: {
            const int32_t cameras[1] = {0};
            FirstMark(cameras, 1);
            break;
        }
        case 1:
            RunMarks(0, "LOSE TIMEOUT ERROR!!");
            break;
        case 2:
            if (!MarkDone()) break;
            // Slot 1's live win count decides here, where the win task reads a word of its record.
            if (GameDataGetStatus(GAME_STATUS_WINS_1) == GameDataGetWinsNeeded()) {
                StartMatchMark(kMatchMusic, JUDGE_MARK_MATCH_LOST);
            } else {
                SetDone();
            }
            break;
        case 3:
            if (!(m_timer > 0.0f)) {
                const CZp* own = CCharaMgr::GetPlayerChara(0);
                // A missing character gives type -1, for which PlayVoice answers 0, and state 4
                // then ends on its first frame.
                m_timer = float(PlayVoice(own != nullptr ? own->GetCharaType() : -1));
                m_state = 4;
            }
            m_timer -= JudgeScaledStep();
            break;
        case 4:
            if (JudgeStartPressed() || !(m_timer > 0.0f)) {
                KillMark();
                Signal();
                // The step taken off below leaves the timer negative, so state 6 spends one frame
                // bringing it back and finishes on the next: with a step of 1 it goes from -1 to 0
                // and is then done. Bit 0x4 is therefore up before the finished bit.
                m_timer = 0.0f;
                m_state = 6;
            }
            m_timer -= JudgeScaledStep();
            break;
        case 6:
            if (m_timer >= 0.0f) SetDone();
            m_timer += JudgeScaledStep();
            break;
        default:
            break;
    }
    // State 7 has no case, so Main does nothing more once the task is finished.
    if (IsDone()) m_state = 7;
}
