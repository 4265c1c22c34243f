// Placeholder: the game main task's stand-in.
#include "game/flow/game_main_placeholder.h"

#include "game/chara/player_sync/player_sync.h"

namespace {

constexpr int32_t kGameMainFrames = 120;
TGameMain* g_gameMain = nullptr;
int32_t g_placeholderState = 26;

}  // namespace

TGameMain* TGameMain::Create(MlTask* parent, int32_t mode, int32_t argument) {
    return new TGameMain(parent, mode, argument);
}

TGameMain::TGameMain(MlTask* parent, int32_t mode, int32_t argument)
    : ApTask(parent), m_mode(mode), m_argument(argument) {
    g_gameMain = this;
}

TGameMain::~TGameMain() {
    // Cleared only while it still points here: if a newer task has registered itself before this
    // one is destroyed, the newer one stays reachable.
    if (g_gameMain == this) g_gameMain = nullptr;
}

void TGameMain::Main() {
    // The ready and intro bits are raised even under hold, since the parent waits for them before
    // it lets the task go.
    uint32_t status = GetStatusWord() | ML_TASK_STATUS_READY | GAME_MAIN_INTRO_END;
    if ((status & GAME_MAIN_HOLD) == 0 && m_frames < kGameMainFrames) {
        // The count stops at 120, so this branch is entered once; the finished bit stays because
        // each call starts from the current status word.
        if (++m_frames == kGameMainFrames) status |= ML_TASK_STATUS_FINISHED;
    }
    SetStatusWord(status);
}

int32_t TGameMain::GetState() {
    return g_gameMain != nullptr ? g_gameMain->m_state : g_placeholderState;
}

int32_t TGameMain::GetMode() { return g_gameMain != nullptr ? g_gameMain->m_mode : -1; }

int32_t TGameMain::GetInputFrame(InputFrame* out) {
    if (g_gameMain == nullptr || out == nullptr) return 0;
    return PlayerSync::GetInput(out, 0);
}

TGameMain* TGameMain::Get() { return g_gameMain; }

void TGameMain::SetPlaceholderState(int32_t state) { g_placeholderState = state; }
