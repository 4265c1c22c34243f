/*
 * Splits the credit overlay in two: Main decides which slots are shown and advances their players,
 * and Draw puts those slots on the screen. Until the bank is ready only the timers run. Each later
 * pass clears the shown flags, sets them again by attract step through the message methods, and
 * then moves the clock and tick that those methods read on the next pass. Draw reads the credits
 * afresh and adds the count after the messages, because the two can share number pictures.
 */
#include "game/sprite/credit_disp/credit_disp.h"

#include <cmath>
#include <new>

#include "board/backup/backup_mgr.h"
#include "game/flow/credit/credit_ctrl.h"
#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/sprite/credit_disp/credit_count.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "game/sprite/handle/spr_anim_player.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

constexpr int32_t kCreditAttractTitle = 2, kCreditAttractRating = 8, kCreditAttractNone = 9;
constexpr int32_t kCreditGameMainContinue = 17, kCreditSequenceModeSelect = 3;

}  // namespace

TCreditDisp* TCreditDisp::Create(MlTask* parent) { return new TCreditDisp(parent); }

TCreditDisp::TCreditDisp(MlTask* parent) : ApTask(parent) {
    // A number slot of -1 means the slot draws its own picture.
    for (Slot& s : m_slots) s = {0, nullptr, nullptr, -1};
    ReadCosts();
}

TCreditDisp::~TCreditDisp() {
    for (Slot& s : m_slots) {
        delete s.player;  // before the scene it plays
        delete s.scene;
    }
    // The players were given this list, so it goes after all of them.
    delete m_texList;
}

void TCreditDisp::ReadCosts() {
    m_cost1 = GetCost1();
    m_cost3 = GetCost3();
    m_cost2 = GetCost2();
    m_cost4 = GetCost4();
}

void TCreditDisp::Build() {
    ReadCosts();
    m_texture = SprTextureFromBank(CREDIT_BANK, CREDIT_TEXTURE);
    m_texList = SprNewTexListFromBank(CREDIT_BANK, CREDIT_TEX_LIST);
    if (m_texList != nullptr) m_texList->SetTexture(m_texture);
    const bool overseas = IsOverseasRegion() != 0;
    const SCreditSlot* table = CreditSlotTable();
    for (int32_t i = 0; i < CREDIT_SLOT_COUNT; ++i) {
        Slot& s = m_slots[i];
        s.scene = SprNewSceneFromBank(CREDIT_BANK, overseas ? table[i].overseasItem : table[i].item);
        if (s.scene == nullptr) continue;  // reported; the slot stays empty
        s.player = new (std::nothrow) CSprAnimPlayer;
        if (s.player == nullptr) continue;
        s.player->SetTexList(m_texList);
        s.player->SetScene(s.scene);
        s.player->Prepare();
        s.player->SetLoop(table[i].loop != 0);
        s.player->SetSpeed(1.0f);
        s.player->SetAnimation(0);
        s.player->SetFrame(0.0f);
        // Main evaluates shown slots only, and slots 44 to 63 are never flagged as shown, so the
        // digits and numbers rely on this evaluation.
        s.player->Evaluate(false);
    }
}

// With steps of 1 the 61st pass sets the tick, since 60 is not yet above the limit, and the next
// call clears it. The timer restarts at 0 and drops any excess.
void TCreditDisp::Timers(float dt) {
    m_minuteTimer += dt;
    if (m_minuteTimer > CREDIT_TICK_STEPS) {
        m_tick = 1;
        m_minuteTimer = 0.0f;
    } else {
        m_tick = 0;
    }
    m_clock += dt;
}

TCreditDisp::Count TCreditDisp::ReadCount() {
    Count n = {0, 0, 0, CCreditCtrl::IsFreePlay() != 0, CBackupMgr::GetOperationMode() == 1,
               CPrivateNetworkMgr::IsSynchronous() != 0};
    if (!n.freePlay) CCreditCtrl::GetCreditCount(&n.c, &n.p, &n.q);
    return n;
}

bool TCreditDisp::IsShowing(int32_t attractStep) {
    if (attractStep == kCreditAttractRating) return false;
    if (attractStep != kCreditAttractNone) return true;
    return TGameMain::GetState() == kCreditGameMainContinue || TGameSequence::GetState() == kCreditSequenceModeSelect;
}

// A clock of 45 gives 45 / 30 = 1.5, cut to 1, which is odd; a clock of 60 gives 2 and the answer
// is false.
bool TCreditDisp::IsOddHalf() const { return int64_t(std::trunc(m_clock / CREDIT_HALF_PERIOD)) % 2 != 0; }

void TCreditDisp::Main() {
    const float dt = CFrameTimer::GetScaledStep();
    if (m_step == 0) {
        if (DataBank_IsReady(CREDIT_BANK)) {
            Build();
            m_step = 1;
        }
        Timers(dt);
        return;
    }
    for (Slot& s : m_slots) s.shown = 0;
    const int32_t attract = TAdvtsCtrl::GetCurrentStep();
    // Leaving here, like the return further down, skips Timers: the clock and the message cycle
    // stand still while the display is hidden.
    if (attract == kCreditAttractRating) return;
    const Count n = ReadCount();
    Show(n.freePlay ? CREDIT_SLOT_FREE_PLAY : CREDIT_SLOT_LABEL);
    if (attract == kCreditAttractNone) {
        if (TGameMain::GetState() == kCreditGameMainContinue) {
            ContinueMessages(n);
        } else if (TGameSequence::GetState() != kCreditSequenceModeSelect) {
            return;
        }
    } else if (attract == kCreditAttractTitle) {
        TitleMessages(n);
    } else {
        GeneralMessages(n);
    }
    for (Slot& s : m_slots) {
        if (s.shown == 0 || s.player == nullptr) continue;
        s.player->Advance(dt);
        s.player->Evaluate(false);
    }
    Timers(dt);
}

void TCreditDisp::Draw() {
    // Main can return with the label already flagged, so this check is what hides it in attract
    // step 9 outside the continue screen and the mode select.
    if (m_step == 0 || !IsShowing(TAdvtsCtrl::GetCurrentStep())) return;
    RenderPassMgr_SetCurrent(CREDIT_RENDER_PASS);
    bool drawn = false;
    // Slots from 44 up are reached only through DrawSlot and DrawCount.
    for (int32_t i = 0; i < CREDIT_DRAWN_SLOTS; ++i) {
        Slot& s = m_slots[i];
        if (s.shown == 0 || s.player == nullptr) continue;
        DrawSlot(&s);
        drawn = true;
    }
    const Count n = ReadCount();
    if (drawn && !n.freePlay) DrawCount(n);
}

void TCreditDisp::DrawSlot(Slot* slot) {
    if (slot->numberSlot < 0) {
        slot->player->Draw(nullptr);
        return;
    }
    // The number follows the placeholder's first part; the placeholder
    // itself is not drawn.
    CSprAnimPlayer* number = m_slots[slot->numberSlot].player;
    if (number == nullptr) return;
    QvMatrix m;
    uint8_t colours[4][4];
    // An answer of 0 means no part matrix, so the number is drawn with identity instead.
    if (slot->player->GetPartChainMatrix(0, &m) == 0) qvMtxIdentity(&m);
    if (slot->player->GetPartChainColors(0, colours) != 0) number->SetElementColor(colours, 0);
    number->Draw(&m);
}

void TCreditDisp::DrawCount(const Count& n) {
    const SCreditCount count = CreditCountCodes(n.c, n.p, n.q);
    const bool narrow = CBackupMgr::IsNarrowScreen() != 0;
    for (int32_t i = 0; i < count.count; ++i) {
        const int32_t code = count.codes[i];
        if (code < 0 || code > CREDIT_CODE_BAR) continue;  // a fraction the text did not give
        CSprAnimPlayer* digit = m_slots[code == CREDIT_CODE_BAR ? CREDIT_SLOT_BAR : CREDIT_SLOT_DIGITS + code].player;
        if (digit == nullptr) continue;
        // Slots 54 to 62 serve both as digits 1 to 9 and as the number pictures of records A and
        // B, so a tint that DrawSlot gave one must be cleared before the count uses it.
        digit->ClearElementColor(0);
        QvMatrix m;
        qvMtxIdentity(&m);
        qvMtxTranslateXYZ(&m, &m, float(CreditCountX(count.row, i, narrow)), CreditCountY(narrow), 0.0f);
        digit->Draw(&m);
    }
}
