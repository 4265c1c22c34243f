// The lose task: the end-of-battle marks and the win symbols; when the match
// is lost, the match-lost mark with its music and a lose voice of player 0's
// character, START ending the wait.
#pragma once

#include "game/flow/judge/game_judge.h"

// One lose voice: the voice file and its wait in frames in region 0 and in
// the other regions.
struct SLoseVoice {
    int32_t voice;
    int32_t waitRegion0;
    int32_t waitOther;
};

class TGameLose : public TGameJudge {
public:
    static constexpr int32_t kMatchMusic = 10;
    static constexpr int32_t kVoiceTypes = 9;

    TGameLose(MlTask* parent, const int32_t record[JUDGE_WORDS]);
    // Null when allocation fails.
    static TGameLose* Create(MlTask* parent, const int32_t record[JUDGE_WORDS]);

    void Main() override;

    // Entry (0..2) of the character type's row; null for a type outside 0..8.
    static const SLoseVoice* VoiceOf(int32_t charaType, int32_t entry);
    // Plays one of the type's three voices at random and answers its wait
    // for the board's region; a type outside 0..8 plays nothing and answers 0.
    static int32_t PlayVoice(int32_t charaType);

protected:
    void ShowSymbols() override;
};
