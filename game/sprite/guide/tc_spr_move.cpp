/*
 * Runs guide animations that react to the player's character and the first rival. Main builds the
 * scene listed in kMoveKinds at step 2 and then, in the play state only, lets a rule chosen by
 * kind move the frame and set m_side or m_visible. Draw asks for the rival's hiding place and
 * state code again and decides from them whether and where the guide appears. Both return at once
 * while SprBattleOutcome is not 0, which holds back the loading steps too.
 */
#include "game/sprite/guide/tc_spr_move.h"

#include "board/backup/backup_mgr.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_main/game_main.h"
#include "game/gimmick/base/gim_base.h"
#include "game/sprite/guide/rival_state.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/hud/hud_mgr.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kMissionSprBank = 211;  // "mission_commonspr"
constexpr int32_t kPlayState = 12;
constexpr int32_t kOutcomeByte = 26;

struct MoveKind {
    int32_t bank, sceneItem, texListItem, textureItem;
    bool loop;
    bool hidden;  // visible word 0 after the build
};
constexpr MoveKind kMoveKinds[SPR_MOVE_KINDS] = {
    {SPR_HUD_BANK, 29, 115, 122, true, false},  {SPR_HUD_BANK, 57, 115, 122, true, false},
    {SPR_HUD_BANK, 38, 115, 122, false, false}, {SPR_HUD_BANK, 38, 115, 122, false, false},
    {SPR_HUD_BANK, 76, 112, 119, true, true},   {SPR_HUD_BANK, 77, 112, 119, true, true},
    {kMissionSprBank, 6, 28, 35, true, true},
};

// Callers use the result only as a yes or no: at a hiding place the move prompts need a neighbour,
// while the step guides need there to be none.
CGimBase* HideNeighbour(const CGimBase* g, bool upper) {
    return upper ? g->GetNextHide(1) : g->GetPrevHide(1);
}

}  // namespace

int32_t SprBattleOutcome() {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    return block != nullptr ? block->slot[0].status.byte[kOutcomeByte] : 0;
}

TCSprMove::TCSprMove(MlTask* parent, const TCSprInfo* info, int32_t kind)
    : TCSpr(parent, info), m_kind(kind) {
    m_bank = SPR_HUD_BANK;
}

void TCSprMove::AdvanceScaled() { m_player.Advance(CFrameTimer::GetScaledStep()); }

void TCSprMove::Main() {
    if (SprBattleOutcome() != 0) return;
    if (m_step < 2) {
        LoadBankStep("void TCSprMove::Main()", false);
        return;
    }
    if (m_step == 2) {
        if (m_kind < 0 || m_kind >= SPR_MOVE_KINDS) return;  // builds nothing, never draws
        const MoveKind& k = kMoveKinds[m_kind];
        if (!BuildBase(k.bank, k.sceneItem, k.texListItem, k.textureItem)) return;
        // Kinds 4 to 6 start hidden. RunHitRule turns kind 4 on, but no rule here does so for 5
        // and 6.
        if (k.hidden) m_visible = 0;
        m_player.Setup(m_texList, m_scene, k.loop, 1.0f, GetPriority());
        m_player.SetFrame(0.0f);
        m_step = 3;
        return;
    }
    // Outside the play state both the rule and the evaluation are skipped, so the animation stands
    // still.
    if (TGameMain::GetState() != kPlayState) return;
    switch (m_kind) {
        case 0:
        case 1:
            RunCoverRule();
            break;
        case 2:
        case 3:
            RunStepRule(m_kind == 2);
            break;
        case 4:
            RunHitRule();
            break;
        default:
            if (m_visible != 0) {
                AdvanceScaled();
            } else {
                // Held at 0 while hidden, so that a panel starts from its beginning each time it
                // is shown.
                m_player.SetFrame(0.0f);
            }
            break;
    }
    m_player.Evaluate(false);
}

// A character that is not moving parks the animation on its last frame and clears the side. A
// moving one advances it only for cover side 1 or 0, stored as 1 and 2 so that 0 stays free to
// mean none.
void TCSprMove::RunCoverRule() {
    const CZp* ch = CCharaMgr::GetPlayerChara(0);
    if (ch == nullptr) return;
    if (!ch->IsMoving()) {
        m_player.SetFrame(float(m_player.GetAnimLength() - 1));
        m_side = 0;
        return;
    }
    const int32_t s = ch->GetCoverSide();
    if (s == 1 || s == 0) {
        m_side = s == 1 ? 1 : 2;
        AdvanceScaled();
    } else {
        m_side = 0;
    }
}

void TCSprMove::RunStepRule(bool upper) {
    const CGimBase* g = FindRivalHidePlace();
    if (g != nullptr) {
        m_input = PlayerSync::GetBlock();
        const CZp* ch = CCharaMgr::GetPlayerChara(0);
        const InputFrame* in = m_input != nullptr ? &m_input->slot[0].input : nullptr;
        const bool pressed = in != nullptr && (upper ? in->pedalAPressed : in->pedalBPressed) != 0;
        // The pedal counts only when the rival's hiding place has no neighbour on this side and
        // the player's character is not moving, sliding, down or hit-reacting.
        if (ch != nullptr && !ch->IsMoving() && !ch->IsSliding() && HideNeighbour(g, upper) == nullptr &&
            pressed && !ch->IsDown() && !ch->IsHitReacting()) {
            m_player.SetFrame(0.0f);
            // This step off frame 0 is what starts the guide: the block below runs only for frames
            // above 0.
            AdvanceScaled();
            // The cue and animation 1 depend on the guide being on show; the start above does not.
            if (THudMgr::IsDrawEnabled() != 0 && m_visible != 0 && IsAllHidden() == 0) {
                SoundPlaySe(SPR_MOVE_STEP_CUE);
                m_player.SetAnimation(1);
            }
        }
    }
    const float len = float(m_player.GetAnimLength());
    // Once started, the animation runs on without the pedal or a hiding place, then rests at 0
    // until the next press.
    if (m_player.GetFrame() > 0.0f && m_player.GetFrame() < len) {
        AdvanceScaled();
        if (m_player.GetFrame() >= len) m_player.SetFrame(0.0f);
    }
}

void TCSprMove::RunHitRule() {
    const CZp* ch = CCharaMgr::GetPlayerChara(0);
    if (ch == nullptr) return;
    const int32_t a = ch->GetActionState();
    const bool hit = ch->IsDamaged() || a == 20 || ch->IsVanishing();
    // State 18 hides the guide even when the character also counts as damaged or vanishing.
    if (a == 18) {
        m_visible = 0;
        return;
    }
    m_visible = hit ? 1 : 0;
    if (hit) AdvanceScaled();
}

void TCSprMove::Draw() {
    if (SprBattleOutcome() != 0 || THudMgr::IsDrawEnabled() == 0 || m_visible == 0 || IsAllHidden() != 0 ||
        LifeBullet::GetLife1P() < 1 || m_scene == nullptr) {
        return;
    }
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    const CGimBase* g = FindRivalHidePlace();
    const int32_t code = GetRivalStateCode();
    const bool narrow = CBackupMgr::IsNarrowScreen() != 0;
    switch (m_kind) {
        case 0:
        case 1: {
            const int32_t own = m_kind == 0 ? 1 : 2;  // drawn at the position alone
            const int32_t other = m_kind == 0 ? 2 : 1;
            // With no hiding place, or with the rival sliding (code 8), the prompt needs m_side to
            // be its own. Otherwise it needs a neighbour and only the other side holds it back, so
            // m_side 0 shows it as well.
            if (g == nullptr || code == 8) {
                if (m_side == own) DrawOnSpritePass(&m_player, PlaceMatrix(false));
            } else if (HideNeighbour(g, m_kind == 1) != nullptr && m_side != other) {
                DrawOnSpritePass(&m_player, PlaceMatrix(true));
            }
            break;
        }
        case 2:
        case 3:
            if (g != nullptr) DrawStepGuide(g, m_kind == 2, narrow, code);
            break;
        case 4:
        case 5:
        case 6:
            DrawOnSpritePass(&m_player, kQvMtxIdentity);
            break;
        default:
            break;
    }
}

void TCSprMove::DrawStepGuide(const CGimBase* g, bool upper, bool narrow, int32_t code) {
    if (code == 4 || code == 5 || code == 6 || code == 8 || HideNeighbour(g, upper) != nullptr) return;
    const CZp* rival = CCharaMgr::GetRivalChara(0);
    // Asked of the rival itself, since one that is moving and vanishing has code 7 rather than 3
    // and would pass a test of the code.
    if (rival != nullptr && rival->IsMoving()) return;
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    // Worked out from the screen size on each draw: at 1280 x 720 and not narrow, the upper guide
    // goes to 1180, 602 and the lower one to 80, 602.
    if (upper) {
        m_position[0] = float(narrow ? w - 50 : w - 100);
    } else {
        m_position[0] = narrow ? 40.0f : 80.0f;
    }
    m_position[1] = float(narrow ? h - 59 : h - 118);
    DrawOnSpritePass(&m_player, PlaceMatrix(true));
}
