// The gauge every point page shows.
#include <cstring>

#include "game/result/layout/result_info.h"
#include "game/result/point_page/result_point_page.h"
#include "game/result/resource/result_resource.h"
#include "graphics/lib/math/qv_matrix.h"
#include "sound/manager/sound_manager.h"

namespace Result {
namespace {

// The words between 89 and 96 hold one slots animation per maximum: a gauge of 3 uses 89 + 3 = 92,
// and the largest, 6, uses 95.
enum : int32_t { WORD_GAUGE_FRAME = 89, WORD_FILLED = 96, WORD_EMPTY = 97 };

}  // namespace

TPointGauge::TPointGauge(MlTask* parent, const SGaugeRecord& record) : TCaption(parent), m_record(record) {
    m_frame.Init();
    m_slots.Init();
    m_filled.Init();
    m_empty.Init();
}

TPointGauge::~TPointGauge() {
    m_frame.Term();
    m_slots.Term();
    m_filled.Term();
    m_empty.Term();
}

bool TPointGauge::SetUp() {
    const int32_t max = m_record.maximum;
    // Checked before max is used as a word offset. A maximum of 7 would select word 96, which is
    // the filled mark.
    if (max < 1 || max > kMaxSlots) return false;
    CSprTexList* list = GetTexListB();
    if (!CreateInfoAnim(m_frame, list, WORD_GAUGE_FRAME, kLayer) ||
        !CreateInfoAnim(m_slots, list, WORD_GAUGE_FRAME + max, kLayer) ||
        !CreateInfoAnim(m_filled, list, WORD_FILLED, kLayer) || !CreateInfoAnim(m_empty, list, WORD_EMPTY, kLayer)) {
        return false;
    }
    m_frame.Play(0);
    m_slots.Play(1);
    m_filled.Play(2);
    m_empty.Play(1);
    SoundPlaySe(kOpenCue);
    return true;
}

// Step 0 opens, step 1 holds until m_close is set, and the last step closes. The derived pages do
// their own work first and then call this, so a close they request takes effect in the same
// update.
bool TPointGauge::Update() {
    switch (m_step) {
        case 0:
            if (m_slots.IsEnd() != 0) {
                m_frame.Play(1);
                m_slots.Play(2);
                // Marks the start of the held step, from which HeldStepBegins and CloseWhenDue
                // measure.
                m_mark = m_time;
                m_step = 1;
            }
            break;
        case 1:
            if (m_close != 0) {
                m_frame.Play(2);
                m_slots.Play(3);
                m_mark = m_time;
                m_step = 2;
            }
            break;
        default:
            // Both conditions must hold, so a very short closing animation still leaves the page
            // up for more than 10 time units.
            if (m_frame.IsEnd() != 0 && m_time - m_mark > 10.0f) return true;
            break;
    }
    m_frame.Update();
    m_slots.Update();
    return false;
}

void TPointGauge::SlotMatrix(int32_t i, QvMatrix* out) const {
    // Falls back to the identity so that callers can draw with the matrix in either case.
    if (m_slots.GetPartMatrix(i, out) == 0) qvMtxIdentity(out);
}

bool TPointGauge::FrameColours(uint8_t out[4][4]) const { return m_frame.GetPartColors(0, out) != 0; }

void TPointGauge::DrawOnSlot(CSprAnim& anim, int32_t slot) {
    uint8_t colour[4][4];
    if (FrameColours(colour)) anim.SetElementColor(colour);
    QvMatrix m;
    SlotMatrix(slot, &m);
    anim.Draw(&m);
}

void TPointGauge::DrawPage() {
    m_frame.Draw(nullptr);
    uint8_t colour[4][4];
    if (FrameColours(colour)) {
        m_filled.SetElementColor(colour);
        m_empty.SetElementColor(colour);
    }
    // With current 2 and maximum 5, slots 0 and 1 are filled and slots 2 to 4 are empty.
    for (int32_t i = 0; i < m_record.maximum; ++i) {
        QvMatrix m;
        SlotMatrix(i, &m);
        (i < m_record.current ? m_filled : m_empty).Draw(&m);
    }
}

// True on the one update where time passes the mark. With the mark at 100, going from 100 to 101
// gives true, and from 101 to 102 gives false.
bool TPointGauge::HeldStepBegins() const { return m_previousTime - m_mark <= 0.0f && m_time - m_mark > 0.0f; }

void TPointGauge::CloseWhenDue() {
    if (m_record.timed == 0 || m_time - m_mark >= m_record.duration) m_close = 1;
}

}  // namespace Result
