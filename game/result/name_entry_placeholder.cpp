// Placeholder: the name entry.
#include "game/result/name_entry_placeholder.h"

#include "game/flow/game_data/game_data.h"

namespace {
constexpr int32_t kNameEntryFrames = 60;
}  // namespace

TNameEntryFlow::TNameEntryFlow(MlTask* parent, int32_t timeFlow) : ApTask(parent), m_timeFlow(timeFlow) {}

void TNameEntryFlow::Main() {
    // The count is raised before the test, so the 60th call sets the flag. The OR keeps the other
    // status bits, and setting it again changes nothing.
    if (++m_frames >= kNameEntryFrames) SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
}

TNameEntryFlow* NameEntryCreateFlow(MlTask* parent) {
    return new TNameEntryFlow(parent, GameDataGetStatus(GAME_STATUS_VERSUS) == 1 ? 1 : 0);
}
