// The game-play set-up task as the game main and the stage start reach it.
#include "game/flow/game_main/set_up_access.h"

#include <algorithm>

#include "game/flow/ctrlgenerate/ctrl_generate.h"

MlTask* SetUpCreate(MlTask* parent) { return TCtrlGenerate::Create(parent); }

MlTask* SetUpTask() { return g_CtrlGenerate; }

void SetUpGetStartRecords(int32_t out[15]) {
    // Zeroing first means a caller without a set-up task still reads fifteen defined words.
    std::fill(out, out + 15, 0);
    if (g_CtrlGenerate == nullptr) return;
    CZp::StartRecord records[3];
    g_CtrlGenerate->GetStartRecords(records);
    for (int32_t i = 0; i < 3; ++i) {
        const CZp::StartRecord& r = records[i];
        const int32_t words[5] = {r.request, r.baseId, r.coverSide, r.frameIndex, r.baseFrameIndex};
        // Record i fills words i * 5 to i * 5 + 4, so record 2 takes words 10 to 14 and ends
        // exactly at the end of the caller's array.
        std::copy(words, words + 5, out + i * 5);
    }
}

int32_t SetUpGetUnreadableBank() {
    return g_CtrlGenerate != nullptr ? g_CtrlGenerate->GetUnreadableBank() : -1;
}

int SetUpIsReady() {
    return g_CtrlGenerate != nullptr && (g_CtrlGenerate->GetStatusWord() & ML_TASK_STATUS_READY) != 0 ? 1 : 0;
}
