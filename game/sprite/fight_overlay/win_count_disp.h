// The win count of linked versus play: W1 with the outcome wins as two
// digits after a won battle, otherwise W2 (W3 in a link battle), one after
// the other while the fight is on.
#pragma once

#include "game/sprite/fight_overlay/load_task.h"
#include "game/sprite/handle/spr_anim.h"

class TWinCountDisp : public TLoadTask {
public:
    TWinCountDisp(MlTask* parent, const SOverlayLayout* layout);
    ~TWinCountDisp() override;

    const CSprAnim& GetW(int32_t n) const { return m_w[n]; }
    const CSprAnim& GetDigit(int32_t n) const { return m_digits[n]; }

protected:
    int32_t IsDataReady() override;
    int32_t Build() override;
    int32_t Update() override;
    void DrawOverlay() override;

private:
    // Plays the handle; once it has ended it and the extra handles go back
    // to frame 0 and the display is done.
    void PlayOnce(CSprAnim* anim, int32_t shown);

    CSprAnim m_w[3];
    CSprAnim m_digits[10];
};
