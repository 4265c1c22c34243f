// The mission title of story play: the title with its number or its
// picture from the title table by scene; in a link battle the versus title
// (T1, T3, X) and then S, in turn while the fight is on.
#pragma once

#include <initializer_list>

#include "game/sprite/fight_overlay/load_task.h"
#include "game/sprite/fight_overlay/title_table.h"
#include "game/sprite/handle/spr_anim.h"

class TMissionTitleDisp : public TLoadTask {
public:
    enum : int32_t { kT1, kT2, kT3, kPicture, kExtra, kSecond, kHandles };

    TMissionTitleDisp(MlTask* parent, const SOverlayLayout* layout);
    ~TMissionTitleDisp() override;

    // The link battle's record {0, 3, 0, 2}, else the current scene's title.
    bool GetResultInfo();

    const SMissionTitle& GetTitle() const { return m_title; }
    const CSprAnim& GetHandle(int32_t n) const { return m_handles[n]; }
    const CSprAnim& GetDigit(int32_t n) const { return m_digits[n]; }

protected:
    int32_t IsDataReady() override;
    int32_t Build() override;
    int32_t Update() override;
    void DrawOverlay() override;

private:
    // Updates the handles while `last` plays; once it has ended they go back
    // to frame 0 and the display is done. The digits go with kind 1.
    void Play(std::initializer_list<int32_t> handles, int32_t last, bool digits);

    SMissionTitle m_title = {};
    CSprAnim m_handles[kHandles];
    CSprAnim m_digits[10];
};
