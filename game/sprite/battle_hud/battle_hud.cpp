/*
 * Draws the running battle time as six digits on a frame sprite. Main builds the sprites once the
 * bank is loaded and reads the game timer on every call, and Draw splits the capped time into
 * digits. There is one player for each digit value, not for each position, so a player may be
 * drawn several times in a frame with different matrices.
 */
#include "game/sprite/battle_hud/battle_hud.h"

#include <algorithm>
#include <new>

#include "engine/data_bank/data_bank.h"
#include "framework/app/screen_mode.h"
#include "game/flow/game_timer/game_timer.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_player.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

// Digit places are relative to the frame, so the first digit here lands at y 461, 413 plus 48. The
// wider gaps after the second and fourth digits part minutes, seconds and hundredths.
constexpr SBattleHudLayout kBattleHudLayoutA = {
    {0.0f, 48.0f},
    {{28.0f, 413.0f}, {35.5f, 413.0f}, {48.5f, 413.0f}, {56.0f, 413.0f}, {71.0f, 413.0f}, {78.5f, 413.0f}}};
constexpr SBattleHudLayout kBattleHudLayoutB = {
    {0.0f, 0.0f},
    {{56.0f, 730.0f}, {71.0f, 730.0f}, {97.0f, 730.0f}, {112.0f, 730.0f}, {142.0f, 730.0f}, {157.0f, 730.0f}}};

}  // namespace

const SBattleHudLayout* TBattleHud::LayoutFor(int32_t screenMode) {
    return screenMode == 1 ? &kBattleHudLayoutA : &kBattleHudLayoutB;
}

// The layout is picked once, here; a later change of screen mode does not move the display.
TBattleHud* TBattleHud::Create(MlTask* parent) { return new TBattleHud(parent, LayoutFor(ScreenModeGet())); }

TBattleHud::TBattleHud(MlTask* parent, const SBattleHudLayout* layout) : ApTask(parent), m_layout(layout) {
    ReadTime();
}

TBattleHud::~TBattleHud() {
    for (int32_t i = 0; i < 11; ++i) {
        delete m_players[i];  // before the scene it plays
        delete m_scenes[i];
    }
    delete m_texList;
}

void TBattleHud::ReadTime() {
    // In single precision, as the time is scored.
    m_time = int32_t(GameTimerGetTotal() * 100.0f / 60.0f);
    // The cap applies to the shown value only; m_time keeps the full time.
    m_shownTime = std::min(m_time, BATTLE_HUD_TIME_CAP);
}

// Returns 0 only while the bank is not loaded, which makes Main try again. A missing scene or
// player leaves a null slot and still counts as built.
int32_t TBattleHud::Build() {
    if (!DataBank_IsLoaded(BATTLE_HUD_BANK)) return 0;
    m_texture = SprTextureFromBank(BATTLE_HUD_BANK, BATTLE_HUD_TEXTURE);
    m_texList = SprNewTexListFromBank(BATTLE_HUD_BANK, BATTLE_HUD_TEX_LIST);
    if (m_texList != nullptr) m_texList->SetTexture(m_texture);
    for (int32_t i = 0; i < 11; ++i) {
        // Slot 0 is the frame and slots 1 to 10 hold digits 0 to 9, which is why Draw looks up 1
        // plus the digit.
        const int32_t item = i == 0 ? BATTLE_HUD_FRAME : BATTLE_HUD_DIGITS + i - 1;
        m_scenes[i] = SprNewSceneFromBank(BATTLE_HUD_BANK, item);
        if (m_scenes[i] == nullptr) continue;  // reported; that sprite stays undrawn
        auto* player = new (std::nothrow) CSprPlayer;
        m_players[i] = player;
        if (player == nullptr) continue;
        player->SetLayer(BATTLE_HUD_LAYER);
        player->SetTexList(m_texList);
        player->SetScene(m_scenes[i]);
        player->Prepare();
        player->SetLoop(false);
        player->SetSpeed(1.0f);
        player->SetAnimation(0);
        player->SetFrame(0.0f);
        // Evaluated once at frame 0 and not advanced afterwards, as these sprites are still
        // pictures.
        player->Evaluate(false);
    }
    return 1;
}

void TBattleHud::Main() {
    if (m_built == 0 && Build() == 1) m_built = 1;
    ReadTime();
}

// Takes hundredths of a second: 12345 gives 0 2 0 3 4 5, read as 02:03.45. The tens of seconds
// wrap at 6, the other digits at 10.
void TBattleHud::Digits(int32_t t, int32_t out[6]) {
    out[0] = (t / 60000) % 10;
    out[1] = (t / 6000) % 10;
    out[2] = (t / 1000) % 6;
    out[3] = (t / 100) % 10;
    out[4] = (t / 10) % 10;
    out[5] = t % 10;
}

void TBattleHud::Draw() {
    if (m_built == 0 || m_shown == 0) return;
    QvMatrix frame;
    qvMtxIdentity(&frame);
    qvMtxTranslateXYZ(&frame, &frame, m_layout->frame[0], m_layout->frame[1], 0.0f);
    if (m_players[0] != nullptr) m_players[0]->Draw(&frame);
    int32_t digits[6];
    // A negative time would give negative remainders and so a wrong player index, hence the floor
    // at 0.
    Digits(std::max(m_shownTime, 0), digits);
    for (int32_t i = 0; i < 6; ++i) {
        CSprPlayer* player = m_players[1 + digits[i]];
        if (player == nullptr) continue;
        QvMatrix m;
        qvMtxTranslateXYZ(&m, &frame, m_layout->digit[i][0], m_layout->digit[i][1], 0.0f);
        player->Draw(&m);
    }
}
