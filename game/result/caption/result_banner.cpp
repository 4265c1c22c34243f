/*
 * Runs two banners of the result screen, each through an opening, a looped hold and a closing
 * animation. The closing banner reads its phase from the current animation number, the point
 * notice from m_step. Both end the hold through m_release and m_time, and Update returns true once
 * the last animation has ended.
 */
#include "game/result/caption/result_banner.h"

#include "game/chara/player_sync/player_sync.h"
#include "game/result/resource/result_resource.h"
#include "sound/manager/sound_manager.h"

namespace Result {
namespace {

enum : int32_t { WORD_CLOSING_BANNER = 84, WORD_NOTICE_A = 85, WORD_NOTICE_B = 86 };

}  // namespace

TClosingBanner::TClosingBanner(MlTask* parent) : TBanner(parent) { m_anim.Init(); }

TClosingBanner::~TClosingBanner() { m_anim.Term(); }

bool TClosingBanner::SetUp() { return CreateInfoAnim(m_anim, GetTexListA(), WORD_CLOSING_BANNER, kLayer); }

bool TClosingBanner::Update() {
    switch (m_anim.GetAnimation()) {
        case 0:
            if (m_anim.IsEnd() != 0) {
                m_anim.Play(1);
                m_anim.SetLoop(1);
                SoundPlaySe(kCue);
                // The hold counts from the start of the loop: if the opening ends at m_time 40,
                // the banner can close from 220 on.
                m_mark = m_time;
            }
            break;
        case 1:
            // An early release waits for the hold to run out, while a later one closes the banner
            // at the next update.
            if (m_release != 0 && m_time - m_mark >= kHold) {
                m_anim.Play(2);
                m_anim.SetLoop(0);
            }
            break;
        default:
            if (m_anim.IsEnd() != 0) return true;
            break;
    }
    m_anim.Update();
    return false;
}

void TClosingBanner::DrawPage() { m_anim.Draw(nullptr); }

TPointNotice::TPointNotice(MlTask* parent) : TBanner(parent) {
    m_a.Init();
    m_b.Init();
}

TPointNotice::~TPointNotice() {
    m_a.Term();
    m_b.Term();
}

bool TPointNotice::SetUp() {
    CSprTexList* list = GetTexListB();
    return CreateInfoAnim(m_a, list, WORD_NOTICE_A, kLayer) && CreateInfoAnim(m_b, list, WORD_NOTICE_B, kLayer);
}

bool TPointNotice::Update() {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    // The press is latched, so one made during the opening is still there when step 1 looks at it.
    // Without a block, only the creator or the time ends the hold.
    if (m_release == 0 && block != nullptr && block->slot[0].input.extra1Pressed != 0) m_release = 1;
    switch (m_step) {
        case 0:
            if (m_a.IsEnd() != 0) {
                PlayBoth(m_a, m_b, 1, 1);
                m_step = 1;
            }
            break;
        case 1:
            // No mark is taken here; kHold is compared with m_time itself, so the time spent in
            // the opening counts towards the hold.
            if (m_release != 0 || m_time >= kHold) {
                PlayBoth(m_a, m_b, 2, 0);
                m_step = 2;
            }
            break;
        default:
            if (m_a.IsEnd() != 0) return true;
            break;
    }
    m_a.Update();
    m_b.Update();
    return false;
}

void TPointNotice::DrawPage() {
    m_a.Draw(nullptr);
    m_b.Draw(nullptr);
}

TPointNotice* CreatePointNotice(MlTask* parent) { return new TPointNotice(parent); }

}  // namespace Result
