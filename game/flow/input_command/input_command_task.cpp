/*
 * Recognises three hidden press sequences by walking a history of input records backwards from the
 * newest. Main adds one record, tries the commands in table order and, on the first match, asks
 * for the activation and empties the ring, so one call accepts at most one command. The sequences
 * are written in playing order between a start and an end marker and are compared from their end.
 */
#include "game/flow/input_command/input_command_task.h"

#include "game/chara/player_sync/player_sync.h"
#include "game/flow/input_command/input_command.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kCommand0[] = {INPUT_TOKEN_START, 2, 2, 1, 0, 2, 1, 1, 0, 2, 2, INPUT_TOKEN_END};
constexpr int32_t kCommand1[] = {INPUT_TOKEN_START, 0, 0, 2, 1, 2, 0, 1, 2, 2, 1, INPUT_TOKEN_END};
constexpr int32_t kCommand2[] = {INPUT_TOKEN_START, 1, 0, 2, 2, 0, 1, 2, 0, 1, INPUT_TOKEN_END};

enum class CommandPress { Match, Fail, Skip };

// The expected control wins when several are pressed in one record: trigger and pedal A together
// match token 2, while pedal A alone fails it. A record without a press is skipped, so pauses are
// allowed.
CommandPress CommandClassify(int32_t token, const InputFrame& r) {
    const bool b = r.pedalBPressed != 0, a = r.pedalAPressed != 0, t = r.triggerPressed != 0;
    switch (token) {
        case INPUT_TOKEN_PEDAL_B: return b ? CommandPress::Match : (a || t) ? CommandPress::Fail : CommandPress::Skip;
        case INPUT_TOKEN_PEDAL_A: return a ? CommandPress::Match : (b || t) ? CommandPress::Fail : CommandPress::Skip;
        case INPUT_TOKEN_TRIGGER: return t ? CommandPress::Match : (b || a) ? CommandPress::Fail : CommandPress::Skip;
        default: return CommandPress::Skip;
    }
}

}  // namespace

const SInputCommand g_InputCommands[3] = {
    {kCommand0, 480, 0, 0x800027bf},
    {kCommand1, 480, 1, 0x800027c0},
    {kCommand2, 360, 0, 0},
};

int32_t InputCommandMatch(const CInputHistoryRing& ring, const SInputCommand& command) {
    const int32_t* seq = command.sequence;
    if (seq[0] != INPUT_TOKEN_START) return 0;
    // p stops on the last token, index 10 for kCommand0, and steps down as older records match.
    int32_t p = 0;
    while (seq[p + 1] != INPUT_TOKEN_END) ++p;
    for (uint32_t i = 0; i < ring.Count(); ++i) {
        const InputFrame& r = ring.At(i);
        // Tested before the press, so an idle record off screen breaks the command too.
        if (command.onScreen != 0 && r.onScreen == 0) return 0;
        const CommandPress press = CommandClassify(seq[p], r);
        if (press == CommandPress::Fail) return 0;
        if (press == CommandPress::Skip) continue;
        // i is the age of the first token's press: with a window of 480, age 480 passes and 481
        // fails.
        if (seq[--p] == INPUT_TOKEN_START) return int32_t(i) <= command.window ? 1 : 0;
    }
    return 0;
}

TInputCommand* TInputCommand::Create(MlTask* parent) { return new TInputCommand(parent); }

void TInputCommand::Main() {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    if (block != nullptr) m_ring.Push(block->slot[0].input);
    for (int32_t n = 0; n < INPUT_COMMAND_COUNT; ++n) {
        if (InputCommandMatch(m_ring, g_InputCommands[n]) == 0) continue;
        // A disabled or already activated command still empties the history, only without its cue.
        if (InputCommandActivate(n) != 0 && g_InputCommands[n].cue != 0) {
            SoundPlayCueOnSub(g_InputCommands[n].cue);
        }
        m_ring.Clear();
        return;
    }
}
