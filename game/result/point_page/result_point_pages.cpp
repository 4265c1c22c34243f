// The gain, full, bonus and lost pages and their creation.
#include <algorithm>
#include <cstring>

#include "game/result/layout/result_info.h"
#include "game/result/point_page/result_point_page.h"
#include "game/result/resource/result_resource.h"
#include "game/sprite/hud/hud_mgr.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

namespace Result {
namespace {

enum : int32_t {
    // The same word as the gauge's filled mark, built here as a separate sprite on the lower mark
    // layer and played from animation 0.
    WORD_GAIN = 96,
    WORD_BONUS_A = 87,
    WORD_BONUS_B = 88,
    WORD_LOST = 99,
    WORD_BONUS_PLACE = 162,
    WORD_BONUS_DIGITS = 166,  // pairs of the digits 3, 0, 0, 0
};

constexpr float kGainDuration = 60.0f;
constexpr float kBonusDuration = 120.0f;

}  // namespace

TPointGain::TPointGain(MlTask* parent, const SGaugeRecord& record) : TPointGauge(parent, record) { m_gain.Init(); }

TPointGain::~TPointGain() { m_gain.Term(); }

bool TPointGain::SetUp() {
    // Built before the base set-up, so a failure here returns before the opening sound is played.
    if (!CreateInfoAnim(m_gain, GetTexListB(), WORD_GAIN, kMarkLayer)) return false;
    m_gain.Play(0);
    return TPointGauge::SetUp();
}

// Works inside the held step in two parts: first the gain animation runs, then, once m_gained is
// set, the page waits out its duration. The base update comes last and handles opening and
// closing.
bool TPointGain::Update() {
    if (m_step == 1 && m_gained == 0) {
        if (m_gain.IsEnd() != 0) {
            // The bound keeps the count within the slots: 2 of 5 becomes 3, while 5 of 5 stays 5.
            if (m_record.current < m_record.maximum) ++m_record.current;
            m_gained = 1;
            // Moves the mark to the moment of the gain, so the hold of 60 is counted from there
            // and not from the start of the step.
            m_mark = m_time;
            THudMgr::SetPanelValue(m_record.current);
        }
        // The base entered step 1 at the end of an earlier update, so this matches on the first
        // pass here and the sound starts with the animation.
        if (HeldStepBegins()) SoundPlaySe(kGainCue);
        m_gain.Update();
    } else if (m_step == 1) {
        CloseWhenDue();
    }
    return TPointGauge::Update();
}

void TPointGain::DrawPage() {
    // The next free slot has the index of the current count. With 5 of 5 that would be slot 5, so
    // it is limited to slot 4, the last one.
    if (m_step == 1 && m_gained == 0) DrawOnSlot(m_gain, std::min(m_record.current, m_record.maximum - 1));
    TPointGauge::DrawPage();
}

bool TPointFull::Update() {
    if (m_step == 1) CloseWhenDue();
    return TPointGauge::Update();
}

bool TPointFullBonus::Update() {
    // Created as a child task of this page on the first held update; the null test keeps it to one
    // banner.
    if (m_step == 1 && HeldStepBegins() && m_banner == nullptr) m_banner = new TPointBonus(this);
    return TPointFull::Update();
}

TPointBonus::TPointBonus(MlTask* parent) : TCaption(parent) {
    m_a.Init();
    m_b.Init();
}

TPointBonus::~TPointBonus() {
    m_a.Term();
    m_b.Term();
}

bool TPointBonus::SetUp() {
    CSprTexList* list = GetTexListA();
    if (!CreateInfoAnim(m_a, list, WORD_BONUS_A, kLayer) || !CreateInfoAnim(m_b, list, WORD_BONUS_B, kLayer)) {
        return false;
    }
    m_a.Play(1);
    m_b.Play(1);
    return true;
}

bool TPointBonus::Update() {
    // The animation number of m_a serves as the state: 1 opens, 2 holds, 3 closes. m_b is switched
    // along with it, and its own end is not tested.
    switch (m_a.GetAnimation()) {
        case 1:
            if (m_a.IsEnd() != 0) PlayBoth(m_a, m_b, 2, 1);
            break;
        case 2:
            // Compared with m_time itself, not with the start of animation 2. If the opening ends
            // at 20, the hold lasts another 40.
            if (m_time >= kHold) PlayBoth(m_a, m_b, 3, 0);
            break;
        default:
            if (m_a.IsEnd() != 0) return true;
            break;
    }
    m_a.Update();
    m_b.Update();
    return false;
}

void TPointBonus::DrawPage() {
    const SInfo* info = GetInfo();
    if (info == nullptr) return;
    QvMatrix place;
    qvMtxTranslateXYZ(&place, &kQvMtxIdentity, info->Float(WORD_BONUS_PLACE), info->Float(WORD_BONUS_PLACE + 1),
                      0.0f);
    QvMatrix element;
    QvMatrix base = place;
    // Without an element to follow, base stays at the plain place and the digits are still drawn.
    if (m_b.GetPartChainMatrix(0, &element) != 0) qvMtxMultiply(&base, &place, &element);
    uint8_t colour[4][4];
    // Full white at full opacity leaves the digits in their own colours when the element supplies
    // none.
    if (m_b.GetPartChainColors(0, colour) == 0) std::memset(colour, 0xFF, sizeof colour);
    constexpr int32_t kDigits[4] = {3, 0, 0, 0};
    for (int32_t i = 0; i < 4; ++i) {
        QvMatrix m;
        // Two words per digit, x then y: the first digit uses 166 and 167, the last 172 and 173.
        const int32_t word = WORD_BONUS_DIGITS + 2 * i;
        qvMtxTranslateXYZ(&m, &base, info->Float(word), info->Float(word + 1), 0.0f);
        DrawBigDigit(kDigits[i], &m, colour);
    }
    // Only m_a is drawn. m_b is used above for the movement and colours of the digits.
    m_a.Draw(&place);
}

TPointLost::TPointLost(MlTask* parent, const SGaugeRecord& record) : TPointGauge(parent, record) { m_lost.Init(); }

TPointLost::~TPointLost() { m_lost.Term(); }

bool TPointLost::SetUp() {
    if (!CreateInfoAnim(m_lost, GetTexListB(), WORD_LOST, kMarkLayer)) return false;
    const int32_t max = m_record.maximum;
    const int32_t current = m_record.current;
    // Fixed here because Update lowers the count later. With a maximum of 5, a count of 3 gives
    // slot 2, while counts of 0 and 5 both give slot 4.
    m_slot = current < 1 ? max - 1 : current < max ? current - 1 : max - 1;
    return TPointGauge::SetUp();
}

bool TPointLost::Update() {
    if (m_step == 1) {
        // The point goes on the first held update, so the gauge already shows the slot empty while
        // the lost animation plays over it.
        if (m_taken == 0) {
            m_taken = 1;
            if (m_record.current > 0) --m_record.current;
            THudMgr::SetPanelValue(m_record.current);
        }
        if (m_ended == 0) {
            if (m_lost.IsEnd() != 0) {
                // Restarts the hold at the end of the animation. An untimed record then closes on
                // the next update.
                m_mark = m_time;
                m_ended = 1;
            } else {
                // Plays once, on the update that crosses the delay, such as from 29.5 to 30.5
                // after the mark. An animation that ends sooner leaves the sound unplayed.
                if (m_previousTime - m_mark <= kSoundDelay && m_time - m_mark > kSoundDelay) SoundPlaySe(kLostCue);
                m_lost.Update();
            }
        } else {
            CloseWhenDue();
        }
    }
    return TPointGauge::Update();
}

void TPointLost::DrawPage() {
    if (m_step == 1 && m_ended == 0) DrawOnSlot(m_lost, m_slot);
    TPointGauge::DrawPage();
}

}  // namespace Result

Result::TPointGauge* ResultCreatePage(MlTask* parent, int32_t maximum, int32_t current, int32_t flag) {
    if (current < maximum) return new Result::TPointGain(parent, {maximum, current, Result::kGainDuration, 1});
    if (flag != 0) return new Result::TPointFullBonus(parent, {maximum, current, Result::kBonusDuration, 1});
    return new Result::TPointFull(parent, {maximum, current, Result::kGainDuration, 1});
}

Result::TPointGauge* ResultCreateLostPage(MlTask* parent, int32_t maximum, int32_t current) {
    // With timed at 0 the duration is ignored, so CloseWhenDue closes the page the first time it
    // is called.
    return new Result::TPointLost(parent, {maximum, current, 0.0f, 0});
}
