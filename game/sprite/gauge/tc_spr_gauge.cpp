/*
 * Turns a life value into a frame of a bar animation, the frame being the percentage lost. Main
 * waits for the bank at step 1, builds scene and player at step 2 and from step 3 on calls
 * RunRule, which reads the life into m_shown and lets a rule chosen by kind move the frame. The
 * maximum is read once, in the constructor, so later changes to it are not seen. Draw adds the
 * sideways shift of the kind.
 */
#include "game/sprite/gauge/tc_spr_gauge.h"

#include <algorithm>
#include <cstring>

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "framework/core/frame_timer.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "game/sprite/hud/hud_mgr.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

namespace {

struct GaugeKind {
    int32_t sceneItem;  // -1: not a gauge kind
    bool loop;
    float shift;  // times the side offset
};

// A kind not listed gets scene item -1, which keeps Main at step 2 without building a scene.
GaugeKind GaugeKindOf(int32_t kind) {
    switch (kind) {
        case 2:
            return {33, false, 1.0f};
        case 3:
            return {30, false, -1.0f};
        case 4:
            return {36, false, 0.0f};
        case 5:
            return {37, false, 0.0f};
        case 6:
            return {35, false, 1.0f};
        case 7:
            return {32, false, -1.0f};
        case 8:
            return {2, true, 0.0f};
        case 9:
            return {4, true, 0.0f};
        case 11:
            return {31, false, -1.0f};
        default:
            return {-1, false, 0.0f};
    }
}

}  // namespace

TCSprGauge::TCSprGauge(MlTask* parent, const TCSprInfo* info, const int32_t record[5],
                       int32_t charaSlot)
    : TCSpr(parent, info), m_charaSlot(charaSlot) {
    m_bank = SPR_HUD_BANK;
    // Copied before m_maximum is read, because IsOwn takes the kind from m_record and would
    // otherwise see kind 0, an even one.
    std::memcpy(m_record, record, sizeof m_record);
    m_visible = 1;
    m_delay = 0.0f;
    m_maximum = IsOwn() ? LifeBullet::GetMaxLife1P() : LifeBullet::GetMaxLife(LifeRecord());
    if (CBackupMgr::IsNarrowScreen() != 0) m_sideOffset = SPR_GAUGE_SIDE_OFFSET / 2.0f;
}

// With 80 shown of a maximum of 200, 100 - 0.4 x 100 gives frame 60.
float TCSprGauge::GetTarget() const {
    if (m_maximum == 0) return 100.0f;  // no life record: an empty bar
    return 100.0f - float(m_shown) / float(m_maximum) * 100.0f;
}

int32_t TCSprGauge::ReadLife() const {
    return IsOwn() ? LifeBullet::GetLife1P() : LifeBullet::GetLife(LifeRecord());
}

// The value lasts only where RunRule leaves m_shown alone: for kind 2 that is while the life hold
// is on, after which the real life replaces it.
void TCSprGauge::SetValueRate(float rate) {
    m_shown = int32_t(float(LifeBullet::GetLife1P()) * rate);
}

void TCSprGauge::Main() {
    if (m_step == 0) m_step = 1;
    if (m_step == 1) {
        if (DataBank_IsReady(m_bank)) m_step = 2;
        return;
    }
    if (m_step == 2) {
        const GaugeKind k = GaugeKindOf(GetKind());
        if (k.sceneItem < 0 || !BuildBase(m_bank, k.sceneItem, 115, 122)) return;
        m_player.Setup(m_texList, m_scene, k.loop, 1.0f, GetPriority());
        m_player.SetFrame(0.0f);
        m_step = 3;
        return;
    }
    RunRule();
}

// Moves only upward, towards empty; a target below the frame leaves the bar where it is.
void TCSprGauge::FollowTarget() {
    const float target = GetTarget();
    const float frame = m_player.GetFrame();
    if (frame < target) m_player.SetFrame(std::min(frame + CFrameTimer::GetStep(), target));
}

void TCSprGauge::RunRule() {
    const int32_t life = ReadLife();
    // Kept from the previous call so that the rules can tell a fall from a rise.
    const int32_t old = m_shown;
    switch (GetKind()) {
        case 2:
            if (THudMgr::GetLifeHold() == 0) m_shown = std::max(life, 0);
            m_player.SetFrame(GetTarget());
            break;
        case 11:
            m_shown = std::max(life, 0);
            m_player.SetFrame(GetTarget());
            break;
        case 3:
            m_shown = std::max(life, 0);
            RunOpponentBar(old);
            break;
        case 6:
        case 7:
            m_shown = std::max(life, 0);
            RunTrail(old);
            break;
        case 8:
        case 9:
            RunDanger(life);
            return;  // evaluated only while shown
        default:
            break;
    }
    m_player.Evaluate(false);
}

// A rise in life, such as 50 to 80, starts the wait unless one is running, and while it counts
// down the frame is held even against a fall. After it the frame slides down to the target at half
// the scaled step. With no wait running, a fall that puts the target at or past the frame is taken
// at once.
void TCSprGauge::RunOpponentBar(int32_t old) {
    if (m_shown > old && m_delay <= 0.0f) m_delay = SPR_GAUGE_TRAIL_DELAY;
    if (m_delay > 0.0f) {
        m_delay -= CFrameTimer::GetStep();
        return;
    }
    const float target = GetTarget();
    const float frame = m_player.GetFrame();
    if (frame <= target) {
        m_player.SetFrame(target);
    } else {
        const float step = CFrameTimer::GetScaledStep() * 0.5f;
        m_player.SetFrame(std::max(frame - step, target));
    }
}

void TCSprGauge::RunTrail(int32_t old) {
    // The own trail waits on any change; the opponent's only on a fall and
    // jumps on a rise.
    const bool waits = GetKind() == 6 ? m_shown != old : m_shown < old;
    if (waits) {
        // A second change during the wait does not restart it: at 25 left it goes on down from 25.
        if (m_delay <= 0.0f) m_delay = SPR_GAUGE_TRAIL_DELAY;
        m_delay -= CFrameTimer::GetStep();
        return;
    }
    // Comes before the delay test, so a rise moves the opponent's trail even while a wait is
    // running.
    if (GetKind() == 7 && m_shown > old) m_player.SetFrame(GetTarget());
    if (m_delay > 0.0f) {
        m_delay -= CFrameTimer::GetStep();
    } else {
        FollowTarget();
    }
}

void TCSprGauge::RunDanger(int32_t life) {
    const int32_t old = m_shown;
    if (life < 1) {
        m_shown = 0;
        Hide();
        return;
    }
    m_shown = life;
    const float rate = THudMgr::GetDangerRate();
    if (float(m_shown) > float(m_maximum) * rate) {
        Hide();
        return;
    }
    m_player.Advance(CFrameTimer::GetScaledStep());
    Show();
    m_player.Evaluate(false);
    // The music starts only on crossing the limit. With a maximum of 100 and a rate of 0.25, going
    // from 30 to 20 starts it, while 20 to 10 does not, as the old value was already below.
    if (GetKind() == 8 && float(old) > float(LifeBullet::GetMaxLife1P()) * rate) {
        SoundBgmStop();
        SoundBgmPlay(SPR_GAUGE_DANGER_MUSIC);
    }
}

void TCSprGauge::Draw() {
    if (m_visible == 0 || THudMgr::IsDrawEnabled() == 0 || IsAllHidden() != 0 || m_scene == nullptr)
        return;
    QvMatrix m = PlaceMatrix(true);
    const float shift = GaugeKindOf(GetKind()).shift;
    // At the full offset of -612, kind 2 is shifted by -612 in x and kind 3 by 612; on the narrow
    // screen both shifts are 306 in size.
    if (shift != 0.0f) qvMtxTranslateXYZ(&m, &m, shift * m_sideOffset, 0.0f, 0.0f);
    DrawOnSpritePass(&m_player, m);
}
