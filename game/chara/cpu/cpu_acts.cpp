// The computer player's acts: on their first run each pushes its low
// actions; then the completion step tells when they have all finished.
#include <bit>
#include <cstring>

#include "game/chara/cpu/cpu_controller.h"
#include "game/chara/player_sync/input_frame.h"
#include "game/fighter/zp/zp.h"
#include "graphics/lib/math/qv_random.h"

using namespace ZpAction;

namespace {

constexpr int32_t kShotGiveUpState = 120;

int32_t FloatWord(float value) { return std::bit_cast<int32_t>(value); }

// Five words of a raw input frame with the given bytes set.
struct RawFrame {
    int32_t words[5] = {};
    // Takes one to three members of InputFrame and sets each to 1; the rest of the frame stays
    // zero.
    explicit RawFrame(uint8_t InputFrame::*a, uint8_t InputFrame::*b = nullptr,
                      uint8_t InputFrame::*c = nullptr) {
        InputFrame frame{};
        frame.*a = 1;
        if (b != nullptr) frame.*b = 1;
        if (c != nullptr) frame.*c = 1;
        // The frame must fill exactly the five words that Push takes as p0 to p4. If InputFrame
        // grows, the build stops here instead of cutting off input.
        static_assert(sizeof frame == sizeof words);
        std::memcpy(words, &frame, sizeof words);
    }
};

}  // namespace

// Indexed by act number, so the order of the entries must follow the ACT_ values. Entry 0 has no
// handler and must not be called.
const CCpuController::ActHandler CCpuController::kActHandlers[ACT_FINISH + 1] = {
    nullptr,
    &CCpuController::ActWait,
    &CCpuController::ActAppear,
    &CCpuController::ActMoveDefense,
    &CCpuController::ActMoveAttackShotEnemy,
    &CCpuController::ActMoveAttackShotGimmick,
    &CCpuController::ActShotEnemy,
    &CCpuController::ActShotGimmick,
    &CCpuController::ActBreakGimmick,
    &CCpuController::ActJumpDefense,
    &CCpuController::ActJumpAttack,
    &CCpuController::ActNormalZoom,
    &CCpuController::ActQuickZoom,
    &CCpuController::ActStandUp,
    &CCpuController::ActRecover,
    &CCpuController::ActShotBeam,
    &CCpuController::ActFinish,
};

// The common end of each act's step: 1 while low actions are outstanding, 0 when the act is over.
// It compares the two UIDs, so an act must push its work before calling it. An act that pushes
// nothing while they match ends in the same call.
int CCpuController::Completion() {
    if (m_finishUid == m_actionUid) {
        m_actMode = -1;
        return 0;
    }
    if (m_giveUp == 0) return 1;
    // Giving up throws away the low actions still queued, so that none of them runs under the next
    // act. The flag is lowered afterwards, or the next act would be given up as well.
    ResetActs();
    m_giveUp = 0;
    return 0;
}

// All three results share bit 0; mode 1 adds 4, mode 0 adds 8, and any other mode adds nothing.
int32_t CCpuController::ModeFlags() const {
    return m_act.mode == 1 ? 0x05 : m_act.mode == 0 ? 0x09 : 0x01;
}

int32_t CCpuController::TypeFlags() const {
    return m_owner != nullptr && m_owner->GetCharaType() == 3 ? 0x03 : 0x01;
}

// The first parameter is the rival's body part for an enemy shot and the gimmick for the other
// kind; the three offset words follow in both. Each shot brings its own interval wait, the last
// one too: three repeats with interval 20 and a final wait of 30 queue 90 frames of waiting.
void CCpuController::PushShot(int32_t shotType) {
    if (shotType == CPU_LOW_SHOT_ENEMY) {
        Push(CPU_LOW_SHOT_ENEMY, 0, m_act.part, FloatWord(m_act.aimOffset[0]),
             FloatWord(m_act.aimOffset[1]), FloatWord(m_act.aimOffset[2]));
    } else {
        Push(CPU_LOW_SHOT_GIMMICK, 0, m_act.gimmick, FloatWord(m_act.aimOffset[0]),
             FloatWord(m_act.aimOffset[1]), FloatWord(m_act.aimOffset[2]));
    }
    PushWait(float(m_act.interval), 0);
}

int CCpuController::ActWait() {
    // Mode 0 marks an act's first run. Setting it to 1 after the pushes keeps later frames from
    // queueing the same work again, so they just poll Completion. The other acts follow the same
    // pattern.
    if (m_actMode == 0) {
        if (m_act.finalWait > 0) PushWait(float(m_act.finalWait), 0);
        m_actMode = 1;
    }
    return Completion();
}

int CCpuController::ActAppear() {
    if (m_actMode == 0) {
        // The wait is split so that the mode's flags hold for the first ten frames only. A final
        // wait of 30 becomes 10 and 20; one of 9 stays whole, which also keeps the second part
        // from going negative.
        if (m_act.finalWait > 9) {
            PushWait(10.0f, ModeFlags());
            PushWait(float(m_act.finalWait - 10), CPU_IN_KEEP_CURSOR | CPU_IN_RIVAL_PART7);
        } else {
            PushWait(float(m_act.finalWait), ModeFlags());
        }
        m_actMode = 1;
    }
    return Completion();
}

int CCpuController::ActMoveDefense() {
    if (m_actMode == 0) {
        // Mode 2 queues no move: the act ends at once, without its final wait.
        if (m_act.mode == 2) {
            m_actMode = -1;
            return 0;
        }
        Push(CPU_LOW_MOVE_START, 0, m_act.mode);
        Push(CPU_LOW_MOVE_END, CPU_IN_KEEP_CURSOR);
        PushWait(float(m_act.finalWait), 0);
        m_actMode = 1;
    }
    return Completion();
}

int CCpuController::MoveAttack(int32_t shotType) {
    if (m_actMode == 0) {
        if (m_act.mode == 2) {
            m_actMode = -1;
            return 0;
        }
        Push(CPU_LOW_MOVE_START, 0, m_act.mode);
        PushWait(20.0f, TypeFlags());
        // The shots are queued between the start and the end of the move, so they are fired before
        // the move is ended.
        for (int32_t i = 0; i < m_act.repeat; ++i) PushShot(shotType);
        Push(CPU_LOW_MOVE_END, CPU_IN_KEEP_CURSOR);
        PushWait(float(m_act.finalWait), 0);
        m_actMode = 1;
    }
    return Completion();
}

int CCpuController::ActMoveAttackShotEnemy() { return MoveAttack(CPU_LOW_SHOT_ENEMY); }
int CCpuController::ActMoveAttackShotGimmick() { return MoveAttack(CPU_LOW_SHOT_GIMMICK); }

int CCpuController::ActShotEnemy() {
    if (m_actMode == 0) {
        PushWait(1.0f, ModeFlags());
        for (int32_t i = 0; i < m_act.repeat; ++i) PushShot(CPU_LOW_SHOT_ENEMY);
        // With this flag the final wait keeps the type's input flags, and one frame without flags
        // follows it.
        if (m_act.flags & THINK_KEEP_AIMING) {
            PushWait(float(m_act.finalWait), TypeFlags());
            PushWait(1.0f, 0);
        } else {
            PushWait(float(m_act.finalWait), 0);
        }
        m_actMode = 1;
    }
    // A friendly target is turned into giving up, so Completion drops the shots still outstanding
    // in this same call. The mark is cleared here, so that it does not stop a later act.
    if (m_friendly != 0) {
        m_friendly = 0;
        m_giveUp = 1;
    }
    return Completion();
}

int CCpuController::ActShotGimmick() {
    if (m_actMode == 0) {
        PushWait(1.0f, ModeFlags());
        for (int32_t i = 0; i < m_act.repeat; ++i) PushShot(CPU_LOW_SHOT_GIMMICK);
        PushWait(float(m_act.finalWait), 0);
        m_actMode = 1;
    }
    return Completion();
}

int CCpuController::ActBreakGimmick() {
    // Shots are queued one at a time, because whether another is worthwhile depends on what is
    // sensed after the last one.
    if (m_actMode == 0) {
        PushWait(1.0f, ModeFlags());
        PushShot(CPU_LOW_SHOT_GIMMICK);
        m_actMode = 1;
    } else if (m_actMode == 1 && m_finishUid == m_actionUid && m_giveUp == 0) {
        // With m_repeat counting from 0, at most ten shots follow the first. They stop earlier
        // when the bullets run out or the state of the rival's target gimmick reaches 0.
        if (m_repeat < 10 && m_ownSense.bullets > 0 && m_rivalSense.targetState != 0) {
            PushShot(CPU_LOW_SHOT_GIMMICK);
            ++m_repeat;
        } else {
            PushWait(float(m_act.finalWait), 0);
            // Mode 2 closes this branch, so the final wait is queued once. The push has to precede
            // Completion, which would otherwise find matching UIDs and end the act without the
            // wait.
            m_actMode = 2;
        }
    }
    return Completion();
}

int CCpuController::ActJumpDefense() {
    if (m_actMode == 0) {
        Push(CPU_LOW_JUMP_DEFENSE, 0, m_act.mode == 0 ? 0 : 1);
        Push(CPU_LOW_STATE_END, 0, JumpDefense, kShotGiveUpState);
        PushWait(float(m_act.finalWait), 0);
        m_actMode = 1;
    }
    return Completion();
}

int CCpuController::ActJumpAttack() {
    if (m_actMode == 0) {
        Push(CPU_LOW_JUMP_ATTACK, m_act.mode == 1 ? CPU_IN_LEFT_EDGE : CPU_IN_RIGHT_EDGE,
             m_act.mode == 0 ? 0 : 1);
        // Queued between the jump and the state end, so the shots belong to the jump.
        for (int32_t i = 0; i < m_act.repeat; ++i) PushShot(CPU_LOW_SHOT_ENEMY);
        Push(CPU_LOW_STATE_END, 0, JumpAttack, kShotGiveUpState);
        PushWait(float(m_act.finalWait), 0);
        m_actMode = 1;
    }
    return Completion();
}

int CCpuController::ActNormalZoom() {
    if (m_actMode == 0) {
        PushWait(10.0f, ModeFlags());
        // The zoom is not queued along with the wait but once the wait has finished. If the
        // give-up flag is up by then, the zoom is left out and the act just ends.
        m_actMode = 1;
    } else if (m_actMode == 1 && m_finishUid == m_actionUid && m_giveUp == 0) {
        Push(CPU_LOW_NORMAL_ZOOM, 0);
        PushWait(float(m_act.finalWait), 0);
        m_actMode = 2;
    }
    return Completion();
}

int CCpuController::ActQuickZoom() {
    if (m_actMode == 0) {
        // The state wait is queued ahead of the zoom, which therefore comes after it. This act has
        // no final wait.
        Push(CPU_LOW_STATE_WAIT, CPU_IN_LIMIT_OK, BaseWait, kShotGiveUpState);
        Push(CPU_LOW_QUICK_ZOOM, 0, m_act.mode == 0 ? 0 : 1);
        m_actMode = 1;
    }
    return Completion();
}

int CCpuController::ActStandUp() {
    if (m_actMode == 0) {
        // An even draw between two buttons; the frame goes out as raw words.
        const RawFrame raw(qvRandomInt(2) == 0 ? &InputFrame::specialPressed
                                               : &InputFrame::extra1Pressed);
        Push(CPU_LOW_RAWINPUT, 0, raw.words[0], raw.words[1], raw.words[2], raw.words[3],
             raw.words[4]);
        m_actMode = 1;
    }
    return Completion();
}

int CCpuController::ActRecover() {
    if (m_actMode == 0) {
        const RawFrame raw(m_act.mode == 0 ? &InputFrame::extra1Pressed
                                           : &InputFrame::specialPressed);
        Push(CPU_LOW_RAWINPUT, 0, raw.words[0], raw.words[1], raw.words[2], raw.words[3],
             raw.words[4]);
        m_actMode = 1;
        return 1;
    }
    // After the press the act checks whether the owner is still vanishing or damaged. If so, it
    // waits ten frames and returns to mode 0, which presses the button again on the next call.
    // This repeats until the check finds neither, and then Completion ends the act.
    if (m_finishUid == m_actionUid && m_giveUp == 0) {
        if (m_actMode == 2) {
            m_actMode = 0;  // the act starts over
            return 1;
        }
        if (m_owner != nullptr && (m_owner->IsVanishing() || m_owner->IsDamaged())) {
            PushWait(10.0f, 0);
            m_actMode = 2;
            return 1;
        }
    }
    return Completion();
}

int CCpuController::ActShotBeam() {
    if (m_actMode == 0) {
        const RawFrame special(&InputFrame::specialPressed);
        Push(CPU_LOW_RAWINPUT, 0, special.words[0], special.words[1], special.words[2],
             special.words[3], special.words[4]);
        Push(CPU_LOW_STATE_END, CPU_IN_SPECIAL, KibakuLoop, kShotGiveUpState);
        // Each shot frame holds the special button along with the trigger press. The waits in
        // between carry CPU_IN_SPECIAL, as does the state end before them.
        const RawFrame shot(&InputFrame::triggerPressed, &InputFrame::specialHeld);
        for (int32_t i = 0; i < m_act.repeat; ++i) {
            Push(CPU_LOW_RAWINPUT, 0, shot.words[0], shot.words[1], shot.words[2], shot.words[3],
                 shot.words[4]);
            PushWait(float(m_act.interval), CPU_IN_SPECIAL);
        }
        PushWait(float(m_act.finalWait), CPU_IN_SPECIAL);
        m_actMode = 1;
    }
    return Completion();
}

// Queues nothing, so it ends as soon as the UIDs match.
int CCpuController::ActFinish() { return Completion(); }
