/*
 * Shows one of three animated pictures at a time while the fight is on. Build makes the handles
 * from one bank and one texture list. Update picks a picture into m_display when that is 0 and on
 * later calls plays it through PlayOnce, which notes it in m_previous and sets m_display back to
 * 0. DrawOverlay goes by m_display alone and draws nothing while it is 0.
 */
#include "game/sprite/fight_overlay/win_count_disp.h"

#include <algorithm>

#include "engine/data_bank/data_bank.h"
#include "game/flow/lamp/lamp.h"

namespace {

constexpr int32_t kWinCountShowWins = 2, kWinCountShowW2 = 3, kWinCountShowW3 = 4;

}  // namespace

TWinCountDisp::TWinCountDisp(MlTask* parent, const SOverlayLayout* layout) : TLoadTask(parent, layout) {
    InitHandles(m_w, 3);
    InitHandles(m_digits, 10);
    m_display = 0;
    m_previous = 0;
}

TWinCountDisp::~TWinCountDisp() {
    TermHandles(m_w, 3);
    TermHandles(m_digits, 10);
}

int32_t TWinCountDisp::IsDataReady() {
    return m_layout != nullptr && DataBank_IsReady(Word(OVERLAY_WIN_BANK)) ? 1 : 0;
}

int32_t TWinCountDisp::Build() {
    const int32_t bank = Word(OVERLAY_WIN_BANK);
    BuildTexture(bank, Word(OVERLAY_WIN_TEXTURE), Word(OVERLAY_WIN_TEX_LIST));
    for (int32_t i = 0; i < 3; ++i) m_w[i].Create(bank, m_texList, Word(OVERLAY_WIN_W1 + i), OVERLAY_PRIORITY);
    for (int32_t i = 0; i < 10; ++i)
        m_digits[i].Create(bank, m_texList, Word(OVERLAY_WIN_DIGITS + i), OVERLAY_PRIORITY);
    return 1;
}

void TWinCountDisp::PlayOnce(CSprAnim* anim, int32_t shown) {
    anim->Update();
    // The digits step only while the main picture still runs; on the update that ends it they are
    // just rewound below.
    if (shown == kWinCountShowWins && anim->IsEnd() == 0) {
        for (CSprAnim& d : m_digits) d.Update();
    }
    if (anim->IsEnd() == 0) return;
    anim->SetFrame(0.0f);
    if (shown == kWinCountShowWins) {
        for (CSprAnim& d : m_digits) d.SetFrame(0.0f);
    }
    m_previous = shown;
    m_display = 0;
}

int32_t TWinCountDisp::Update() {
    if (!IsFighting()) {
        m_display = 0;
        return 0;
    }
    switch (m_display) {
    case 0: {
        int32_t d = IsLinkBattle() ? kWinCountShowW3 : kWinCountShowW2;
        // The win picture never follows itself: outside a link battle with 3 wins m_display runs
        // 2, 3, 2, 3, and with 0 wins 3 is replayed each time.
        if (m_previous != kWinCountShowWins && PlayCounterGetOutcomeWins() > 0) d = kWinCountShowWins;
        m_display = d;
        break;
    }
    case kWinCountShowWins:
        PlayOnce(&m_w[0], kWinCountShowWins);
        break;
    case kWinCountShowW2:
        PlayOnce(&m_w[1], kWinCountShowW2);
        break;
    case kWinCountShowW3:
        PlayOnce(&m_w[2], kWinCountShowW3);
        break;
    default:
        break;
    }
    return 0;
}

void TWinCountDisp::DrawOverlay() {
    const float* pos = m_layout->position;
    switch (m_display) {
    case kWinCountShowWins: {
        // Two digits are all there is room for, so 120 wins show as 99; 7 wins pick handles 0 and
        // 7.
        const int32_t n = std::clamp(PlayCounterGetOutcomeWins(), 0, 99);
        DrawAt(&m_digits[(n / 10) % 10], pos[0], pos[1]);
        DrawAt(&m_digits[n % 10], pos[2], pos[3]);
        m_w[0].Draw(nullptr);
        break;
    }
    case kWinCountShowW2:
        m_w[1].Draw(nullptr);
        break;
    case kWinCountShowW3:
        m_w[2].Draw(nullptr);
        break;
    default:
        break;
    }
}
