// The battle call of a versus game: a first layer and, on a second player,
// the call of the battle number (variant 7 when both players need one more
// win, which shows no first layer), each with its cue. It finishes when a
// layer has played to its end. It waits for bank 487 before it builds.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

constexpr int32_t SPR_BANNER_LAST_WIN = 7;

class TCSprBattleBanner : public TCSpr {
public:
    TCSprBattleBanner(MlTask* parent, int32_t variant);
    ~TCSprBattleBanner() override;

    void Main() override;
    void Draw() override;

    int32_t GetVariant() const { return m_variant; }
    int32_t GetState() const { return m_state; }
    CSprPlayer* GetSecondPlayer() { return &m_second; }

    // The scene item and cue of a variant; false for a variant without them.
    static bool VariantCall(int32_t variant, int32_t* sceneItem, uint32_t* cue);

private:
    void Build();
    bool RunLayer(CSprPlayer* layer);

    float m_place[3] = {0.0f, 0.0f, 3000.0f};
    int32_t m_state = 0;
    int32_t m_variant;
    CSprPlayer m_second;
    HySprScene* m_secondScene = nullptr;
    CSprTexList* m_secondTexList = nullptr;
};

// Runs one layer of a banner: hidden with the task finished once its frame
// has reached its length, else advanced by frame step x speed; then evaluated.
// Nothing for a layer without a scene.
void SprBannerRunLayer(TCSpr* banner, CSprPlayer* layer);
