// The play-time overlay: the game timer's total as mm:ss.cc in a frame,
// eleven sprites of bank 98 (the frame and the ten digit shapes, each drawn
// wherever its digit is needed). It keeps counting while hidden.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CSprPlayer;
class CSprTexList;
class HySprScene;
class HyTexture;

constexpr int32_t BATTLE_HUD_BANK = 98;  // "battle_commonspr"
constexpr int32_t BATTLE_HUD_TEXTURE = 30, BATTLE_HUD_TEX_LIST = 28;
constexpr int32_t BATTLE_HUD_FRAME = 6, BATTLE_HUD_DIGITS = 17;
constexpr int32_t BATTLE_HUD_LAYER = 4000;
constexpr int32_t BATTLE_HUD_TIME_CAP = 599999;  // 99:59.99

// The frame's place, then the six digits' offsets from it.
struct SBattleHudLayout {
    float frame[2];
    float digit[6][2];
};

class TBattleHud : public ApTask {
public:
    static TBattleHud* Create(MlTask* parent);
    TBattleHud(MlTask* parent, const SBattleHudLayout* layout);
    ~TBattleHud() override;

    void Main() override;
    // Into the render pass current when it runs.
    void Draw() override;

    void Show() { m_shown = 1; }
    void Hide() { m_shown = 0; }
    int32_t IsShown() const { return m_shown; }
    // Hundredths of a second, uncapped.
    int32_t GetTime() const { return m_time; }
    int32_t GetShownTime() const { return m_shownTime; }
    int32_t IsBuilt() const { return m_built; }
    const SBattleHudLayout* GetLayout() const { return m_layout; }

    // The six digit values of a shown time: tens of minutes, minutes, tens
    // of seconds, seconds, tenths, hundredths.
    static void Digits(int32_t t, int32_t out[6]);
    // The layout of the screen mode (A for mode 1, B otherwise).
    static const SBattleHudLayout* LayoutFor(int32_t screenMode);

private:
    int32_t Build();
    void ReadTime();

    HyTexture* m_texture = nullptr;
    CSprTexList* m_texList = nullptr;
    HySprScene* m_scenes[11] = {};
    CSprPlayer* m_players[11] = {};
    int32_t m_built = 0;
    int32_t m_shown = 0;
    int32_t m_time = 0;
    int32_t m_shownTime = 0;
    const SBattleHudLayout* m_layout;
};
