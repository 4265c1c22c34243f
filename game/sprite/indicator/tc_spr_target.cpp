/*
 * Runs one mark of the fight screen, whose kind picks a table row for its pictures and sounds and
 * a rule for its playback. Main waits for the sprite bank, lets Build make the scene and texture
 * list, and from then on runs the kind's rule once a frame. Damage notices reach OnHitPart through
 * the receiver between those frames; they show, hide or rewind the mark, and the rule carries on
 * from there. The visible word and the player's frame are the state that both paths share. Draw
 * then decides whether the mark gives way to the battle outcome, the hide-all switch or the
 * override mark.
 */
#include "game/sprite/indicator/tc_spr_target.h"

#include <initializer_list>

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_damage.h"
#include "game/flow/ending/screen_flash.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/guide/tc_spr_move.h"
#include "engine/helpers/spr_bank_items.h"
#include "game/sprite/hud/hud_mgr.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kTargetKinds = 28;
constexpr int32_t kTargetMissionBank = 211;  // "mission_commonspr"

// What Build needs for one kind, plus the side whose character it listens to.
struct TargetKind {
    bool used;
    int32_t side;  // -1: hears no character
    int32_t bank, sceneItem, texListItem, textureItem;
    bool loop;
    int32_t shown;  // visible word after the build
    uint32_t cue;   // 0: none
    int32_t voice;  // voice file; -1: none
};

// Fills the gaps in the table and answers for kinds out of range: with no side it registers no
// listener, and with used false Build gives up every time.
constexpr TargetKind kNoTarget = {false, -1, 0, 0, 0, 0, false, 1, 0, -1};

// The defaults cover the common row: no cue, no voice, HUD bank. Kind 13 passes cue 0 only to
// reach the voice behind it, 1086.
constexpr TargetKind TargetRow(int32_t side, int32_t scene, int32_t texList, int32_t texture,
                               bool loop, int32_t shown, uint32_t cue = 0, int32_t voice = -1,
                               int32_t bank = SPR_HUD_BANK) {
    return {true, side, bank, scene, texList, texture, loop, shown, cue, voice};
}

// Indexed by kind, so a row must keep its position and an unused kind still needs its kNoTarget.
// Kind 8 carries -1 as its items because Build leaves before it reads them.
constexpr TargetKind kTargetKindTable[kTargetKinds] = {
    TargetRow(1, 23, 111, 118, false, 0),               // 0 opponent hit
    TargetRow(-1, 9, 115, 122, true, 1),                // 1 out of ammunition
    TargetRow(1, 24, 111, 118, false, 0),               // 2
    kNoTarget,                                          // 3
    TargetRow(-1, 92, 116, 123, false, 1, 0x80002795),  // 4 match lost
    kNoTarget,
    kNoTarget,
    kNoTarget,                                  // 5..7
    {true, 0, 0, -1, -1, -1, false, 1, 0, -1},  // 8 screen flashes only
    kNoTarget,
    kNoTarget,
    kNoTarget,                                          // 9..11
    TargetRow(-1, 56, 111, 118, false, 1, 0x80002790),  // 12 stage start
    TargetRow(-1, 22, 111, 118, false, 1, 0, 1086),     // 13 game over
    TargetRow(-1, 28, 111, 118, false, 1, 0x80002792),  // 14 end of battle
    kNoTarget,
    kNoTarget,                                                     // 15, 16
    TargetRow(-1, 84, 111, 118, false, 1, 0x80002793),             // 17 time out
    TargetRow(-1, 93, 116, 123, false, 1, 0x80002794),             // 18 match won
    TargetRow(-1, 19, 116, 123, false, 1, 0x80002796),             // 19 no winner
    TargetRow(-1, 2, 28, 35, true, 0, 0, -1, kTargetMissionBank),  // 20
    kNoTarget,                                                     // 21
    TargetRow(1, 27, 111, 118, false, 0),                          // 22
    TargetRow(1, 16, 111, 118, false, 0),                          // 23
    TargetRow(-1, 21, 111, 118, false, 0),                         // 24 own character vanishing
    TargetRow(0, 18, 111, 118, false, 0),                          // 25 override
    TargetRow(1, 26, 111, 118, false, 0),                          // 26 special hits
    TargetRow(-1, 1, 110, 117, true, 0),                           // 27 ten seconds left
};

const TargetKind& TargetKindOf(int32_t kind) {
    return kind >= 0 && kind < kTargetKinds ? kTargetKindTable[kind] : kNoTarget;
}

bool TargetKindIn(int32_t kind, std::initializer_list<int32_t> kinds) {
    for (int32_t k : kinds) {
        if (k == kind) return true;
    }
    return false;
}

// No character counts as state -1, which is outside the range; 18 and 24 themselves are inside.
bool TargetActionInHitRange(const CZp* chara) {
    const int32_t state = chara != nullptr ? chara->GetActionState() : -1;
    return state >= 18 && state <= 24;
}

}  // namespace

void* TCSprTargetReceiver::OnHitPart(CZp* chara, CZpDamageResult* damage) {
    return m_owner->OnHitPart(chara, damage);
}

int32_t TCSprTarget::SideOf(int32_t kind) { return TargetKindOf(kind).side; }

bool TCSprTarget::RunsAfterOutcome(int32_t kind) {
    return TargetKindIn(kind, {4, 13, 14, 17, 18, 19});
}

TCSprTarget::TCSprTarget(MlTask* parent, const TCSprInfo* info, const int32_t* kind)
    : TCSpr(parent, info), m_kind(*kind) {
    m_bank = SPR_HUD_BANK;
    const int32_t side = SideOf(m_kind);
    if (side >= 0) {
        // The character holds a pointer into this object from here on, so the destructor has to
        // take it out again.
        if (CZp* chara = CCharaMgr::GetRivalChara(side)) chara->AddListener(&m_receiver);
    }
    m_promptTimer = 0.0f;
    m_player.SetTimerOn(0);
    m_hold = 0.0f;
}

TCSprTarget::~TCSprTarget() {
    const int32_t side = SideOf(m_kind);
    if (side >= 0) {
        if (CZp* chara = CCharaMgr::GetRivalChara(side)) chara->RemoveListener(&m_receiver);
    }
}

void TCSprTarget::SetVisible(int32_t visible) {
    // Before the build the call is dropped, not remembered: a mark made visible too early still
    // starts with its row's shown word.
    if (m_scene == nullptr || m_texList == nullptr) return;
    m_visible = visible;
    // Kind 20 keeps its place in the loop when it is switched off and on.
    if (m_kind != 20) {
        m_player.SetAnimation(0);
        m_player.SetFrame(0.0f);
    }
}

void TCSprTarget::AdvanceScaled() {
    m_player.Advance(CFrameTimer::GetScaledStep());
}

// Adds the finished bit to the status word and keeps the other bits; the frame is set first so
// that the mark rests on an exact picture.
void TCSprTarget::FinishAt(float frame) {
    m_player.SetFrame(frame);
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
}

void TCSprTarget::Main() {
    // The return comes before the steps, so such a kind neither builds nor moves while the outcome
    // is set, and goes on where it stopped if the outcome is cleared.
    if (!RunsAfterOutcome(m_kind) && SprBattleOutcome() != 0) return;
    if (m_step == 0) m_step = 1;
    // Each step takes its own frame: the bank is found ready in one, Build runs in the next, and
    // the rule starts in the one after.
    if (m_step == 1) {
        if (DataBank_IsReady(SPR_HUD_BANK)) m_step = 2;
        return;
    }
    if (m_step == 2) {
        Build();
        return;
    }
    RunRule();
    if (m_scene == nullptr || m_texList == nullptr) return;
    if ((m_kind == 8 || m_kind == 25) && m_player.GetFrame() >= float(m_player.GetAnimLength())) {
        Restart();
        AdvanceScaled();
    }
    m_player.Evaluate(false);
}

// May run over several frames. The step stays 2 until both scene and texture list exist, and what
// was already made is kept for the next try.
void TCSprTarget::Build() {
    if (m_kind == 8) {
        m_step = 3;
        return;
    }
    const TargetKind& k = TargetKindOf(m_kind);
    if (!k.used) return;  // never builds, never draws
    if (m_scene == nullptr) {
        m_scene = SprNewSceneFromBank(k.bank, k.sceneItem);
        if (m_scene == nullptr) return;  // retried next frame
        // Once, when the scene is first built.
        if (k.cue != 0) SoundPlaySe(k.cue);
        if (k.voice >= 0) SoundVoiceStreamPlay(k.voice);
        // Belongs in this block because it adds to the position: outside it, each retry for the
        // texture list would move the mark by another 48 or 50.
        if (m_kind == 14) m_position[1] += CBackupMgr::IsNarrowScreen() != 0 ? 48.0f : 50.0f;
    }
    if (m_texList == nullptr) m_texList = SprTaskNewTexList(k.bank, k.texListItem, k.textureItem);
    if (m_texList == nullptr) return;
    // A row with shown 1 writes nothing and leaves the word as it is.
    if (k.shown == 0) m_visible = 0;
    m_player.Setup(m_texList, m_scene, k.loop, 1.0f, GetPriority());
    m_player.SetAnimation(0);
    m_player.SetFrame(0.0f);
    m_step = 3;
}

// Length and frame are read before anything advances, so the cases compare against where the mark
// stood at the start of this frame.
void TCSprTarget::RunRule() {
    const float step = CFrameTimer::GetStep();
    const float length = float(m_player.GetAnimLength());
    const float frame = m_player.GetFrame();
    switch (m_kind) {
        case 0:
            // While hidden the mark is held at frame 0, ready for the next hit. Shown, it plays
            // once: with a length of 30 it advances while below 29 and then hides.
            if (m_visible == 0) {
                Restart();
            } else if (frame < length - 1.0f) {
                m_player.Advance(step);
            } else {
                Hide();
            }
            break;
        case 1:
            RunReloadPrompt();
            break;
        case 4:
        case 13:
        case 18:
        case 19:
            if (frame < length - 1.0f) {
                AdvanceScaled();
            } else {
                FinishAt(length - 1.0f);
            }
            break;
        case 14:
        case 17:
            if (frame < length) {
                m_player.Advance(step);
            } else {
                // Rests on the end and lets m_promptTimer, which serves here as a hold timer, pass
                // 120 before finishing; at a step of 1 that is the 121st frame of the hold.
                m_player.SetFrame(length);
                m_promptTimer += step;
                if (m_promptTimer > 120.0f) FinishAt(length);
            }
            break;
        case 12: {
            // Shown anew each frame, so hiding this kind from outside does not outlast its next
            // Main.
            Show();
            AdvanceScaled();
            const float after = m_player.GetFrame();
            // Tests for the frame passing 97, since a step need not land on it. From 96.5 to 97.5
            // the cue sounds; from 96 to 97 it waits, and sounds on the step from 97 to 98. Either
            // way it sounds once.
            if (frame <= 97.0f && 97.0f < after) SoundPlaySe(SPR_TARGET_START_CUE);
            if (after >= length) FinishAt(length);
            break;
        }
        case 22:
            // The hold set by OnHitPart delays the mark: at a step of 1 and normal speed, 8 keeps
            // it hidden for seven frames and shows it in the eighth. RunReactiveRule below holds
            // it at frame 0 meanwhile, so it starts from the beginning.
            if (m_hold > 0.0f) {
                m_hold -= step * CFrameTimer::GetSpeedScale();
                m_visible = m_hold > 0.0f ? 0 : 1;
            }
            RunReactiveRule();
            break;
        case 2:
        case 23:
        case 26:
            RunReactiveRule();
            break;
        case 25:
            RunShortRule();
            break;
        case 24:
            RunVanishRule();
            break;
        case 20:
        case 27:
            if (m_visible != 0) m_player.Advance(step);
            break;
        default:
            break;
    }
}

void TCSprTarget::RunReloadPrompt() {
    CZp* own = CCharaMgr::GetPlayerChara(0);
    const bool reloading = own != nullptr && own->IsReloading();
    // With a bullet left or a reload under way the prompt goes back to its start, so the next
    // empty magazine gets the cue and the full wait again.
    if (LifeBullet::GetBullets1P() >= 1 || reloading) {
        Hide();
        m_player.SetAnimation(0);
        m_promptTimer = 0.0f;
        return;
    }
    const float scaled = CFrameTimer::GetScaledStep();
    Show();
    m_player.Advance(scaled);
    // A timer at 0 marks a prompt that has just begun; once it has moved on, this cue stays quiet.
    if (m_promptTimer == 0.0f) SoundPlaySe(SPR_TARGET_RELOAD_CUE);
    m_promptTimer += scaled;
    // The test for animation 0 lets the change happen once; without it the frame would be set back
    // to 0 on every later frame.
    if (m_promptTimer > SPR_TARGET_PROMPT_WAIT && m_player.GetAnimation() == 0) {
        m_player.SetAnimation(1);
        m_player.SetFrame(0.0f);
    }
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    const int32_t slot = m_playerWord == 1 ? 1 : 0;
    // Pressing the trigger with nothing to fire repeats the cue.
    if (block != nullptr && block->slot[slot].input.triggerPressed != 0)
        SoundPlaySe(SPR_TARGET_RELOAD_CUE);
}

// While the own character is in action states 18 to 24 the mark is both rewound and hidden, so a
// later show starts at frame 0.
void TCSprTarget::RunReactiveRule() {
    if (TargetActionInHitRange(CCharaMgr::GetPlayerChara(0))) {
        Restart();
        Hide();
        return;
    }
    RunShortRule();
}

// Plays a shown mark once and hides it before the step that would reach the length: with length 30
// and step 1 it goes from 28 to 29, then hides. A hidden mark waits at frame 0.
void TCSprTarget::RunShortRule() {
    const float step = CFrameTimer::GetStep();
    if (m_visible == 0) {
        Restart();
    } else if (m_player.GetFrame() + step < float(m_player.GetAnimLength())) {
        m_player.Advance(step);
    } else {
        Hide();
    }
}

void TCSprTarget::RunVanishRule() {
    const CZp* own = CCharaMgr::GetPlayerChara(0);
    if (own == nullptr || !own->IsVanishing()) {
        Hide();
        return;
    }
    if (m_visible == 0) ShowRestart();
    // Unlike the short rule this does not hide at the end; the last picture stays for as long as
    // the character is vanishing.
    if (m_player.GetFrame() < float(m_player.GetAnimLength()) - 1.0f)
        m_player.Advance(CFrameTimer::GetStep());
}

void TCSprTarget::Draw() {
    if (!RunsAfterOutcome(m_kind) && SprBattleOutcome() != 0) return;
    // Kinds 25 and 12 are drawn in spite of the hide-all switch.
    if (IsAllHidden() != 0 && m_kind != 25 && m_kind != 12) return;
    if (m_scene == nullptr || m_visible == 0) return;
    // These marks give way to the override mark, but their rules go on running, so one may have
    // ended by the time the override is gone.
    if (TargetKindIn(m_kind, {0, 2, 22, 23, 26}) && THudMgr::IsOverrideIndicatorShown() != 0)
        return;
    if (m_kind == 1 && LifeBullet::GetLife1P() <= 0) return;
    if (m_kind == 8) return;
    DrawOnSpritePass(&m_player, PlaceMatrix(false));
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}

// Every listening kind gets the same notice and picks out its own: reaction 6 starts kind 0, 7
// starts kind 23, 8 starts kind 25, and other reactions feed the counter of kind 26. The tests
// that hide come first, so a character in the hit range starts nothing on 6 or 7. The result is
// null in every case.
void* TCSprTarget::OnHitPart(CZp* chara, CZpDamageResult* damage) {
    if (chara == nullptr || damage == nullptr) return nullptr;
    const bool inRange = TargetActionInHitRange(chara);
    // Taken before the switch, so its branches judge the mark as the notice found it.
    const bool shown = m_visible != 0;
    switch (damage->reaction) {
        case 6:
            if (inRange) {
                Hide();
            } else if (shown && TargetKindIn(m_kind, {26, 2, 23, 22})) {
                Hide();
            } else if (m_kind == 0) {
                if (!shown && THudMgr::IsOverrideIndicatorShown() == 0) ShowRestart();
            } else if (m_kind == 8) {
                ScreenFlashStart(this);
            }
            break;
        case 7:
            if (inRange) {
                Hide();
            } else if (shown && TargetKindIn(m_kind, {26, 2, 22})) {
                Hide();
            } else if (m_kind == 23) {
                if (!shown) ShowRestart();
            } else if (m_kind == 8) {
                ScreenFlashStart(this);
            }
            break;
        case 8:
            // An override mark already on screen is left to play on, not restarted.
            if (shown && m_kind != 25) {
                Hide();
            } else if (!shown && m_kind == 25) {
                ShowRestart();
            }
            break;
        default:
            if (shown && TargetKindIn(m_kind, {0, 2, 23})) Hide();
            if (chara->GetActionState() == 18) {
                Hide();
            } else if (m_kind == 26) {
                const int32_t count = chara->GetSpecialHitCount();
                if (count > 0 && m_scene != nullptr) {
                    // Animation 1 holds the digits by frame, so a count of 3 is posed with frame
                    // 3. It has to be evaluated before animation 0 is chosen again, or the count
                    // would never reach the scene.
                    Show();
                    m_player.SetAnimation(1);
                    m_player.SetFrame(float(count));
                    m_player.Evaluate(false);
                    m_player.SetAnimation(0);
                    m_player.SetFrame(5.0f);
                }
            } else if (m_kind == 25) {
                Hide();
            } else if (m_kind == 8 && TargetKindIn(damage->zone, {0, 2, 13, 14})) {
                // The flash grows with the stagger: a peak of 60 gives a level of 17. Hits on
                // other zones do not flash.
                ScreenFlashStartLevel(this, damage->staggerPeak * 0.28333333f);
            }
            break;
    }
    // Follows every reaction and reads the visible word afresh, so a kind 23 that reaction 7 has
    // just shown is hidden again at once. For kind 22 the hold set here is what later makes it
    // visible.
    if (damage->attackerSituation == 1) {
        if (m_visible != 0 && (m_kind == 2 || m_kind == 23)) {
            Hide();
        } else if (m_kind == 22) {
            m_hold = SPR_TARGET_HOLD;
            Restart();
        }
    }
    return nullptr;
}
