/*
 * Draws the rows whose points count up on the result pages. Main retries SetUp until the art is
 * there, waits for Start, then runs Update until the closing animation ends. The shown points come
 * from m_time over m_duration, which Skip shortens, while m_countStep records whether the row is
 * counting, counted or closing and is moved on by both Update and Close. The derived rows add only
 * their value digits and then call DrawCounterPoints for the label and points.
 */
#include "game/result/counter/result_counter.h"

#include <cstring>

#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/result/layout/result_info.h"
#include "game/result/resource/result_resource.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace Result {

TCounter::TCounter(MlTask* parent, const SCounterRow& row) : ApTask(parent), m_row(row) {
    m_label.Init();
    m_frame.Init();
}

TCounter::~TCounter() {
    m_label.Term();
    m_frame.Term();
}

void TCounter::Main() {
    switch (m_state) {
        case 0:
            if (IsReady()) m_state = 3;
            return;
        case 3:
            if (SetUp()) {
                // State 4 is set up but not started; Draw skips it, so the row stays hidden until
                // Start.
                m_state = 4;
            } else if (++m_setUpTries >= kSetUpTries) {
                // Missing art must not hold the page: the row counts as
                // closed and finishes.
                PlErrorPrintf("Result: counter row without its art (label item %d, frame item %d)",
                              int(m_row.labelItem), int(m_row.frameItem));
                // From this step IsCounted returns true and Close returns false, so a page polling
                // the row can move on.
                m_countStep = COUNT_CLOSING;
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 6;
            }
            return;
        case 4:
            // Start only raises a flag, so a call made before the art is ready is kept until this
            // state.
            if (m_started != 0) {
                if (m_row.points > 0) StartCountSound();
                m_state = 5;
            }
            return;
        case 5:
            if (Update()) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 6;
            }
            m_time += CFrameTimer::GetScaledStep();
            return;
        default:
            return;
    }
}

void TCounter::Draw() {
    // A row that gave up on its art draws nothing.
    if (m_state == 5 || (m_state == 6 && m_setUpTries < kSetUpTries)) DrawRow();
}

bool TCounter::SetUp() {
    const SInfo* info = GetInfo();
    CSprTexList* list = GetTexListA();
    if (info == nullptr || list == nullptr) return false;
    const int32_t bank = info->Int(INFO_BANK);
    return m_label.Create(bank, list, m_row.labelItem, kLayer) != 0 &&
           m_frame.Create(bank, list, m_row.frameItem, kLayer) != 0;
}

bool TCounter::Update() {
    m_label.Update();
    m_frame.Update();
    // Testing the step as well lets the sound be stopped just once, on the frame the count
    // completes.
    if (m_countStep == COUNT_COUNTING && m_time >= m_duration) {
        StopCountSound();
        m_countStep = COUNT_COUNTED;
    }
    // The step must be tested too, since IsEnd alone could report the end of an earlier label
    // animation.
    return m_countStep == COUNT_CLOSING && m_label.IsEnd() != 0;
}

void TCounter::DrawRow() { DrawCounterPoints(); }

void TCounter::SetMatrix(const float matrix[16]) {
    // The matrix is copied, so the caller's array need not outlive the call.
    std::memcpy(m_own.m, matrix, sizeof m_own.m);
    m_ownMatrix = 1;
}

void TCounter::ClearMatrix() { m_ownMatrix = 0; }

void TCounter::Start() { m_started = 1; }

// The elapsed time is kept. For 900 points at time 3, the shown value goes from 90 to 450; if 6
// has already passed, the next Update ends the count.
void TCounter::Skip() { m_duration = kSkipDuration; }

// Relies on the order of the enum: counted and closing both lie above counting.
bool TCounter::IsCounted() const { return m_countStep > COUNT_COUNTING; }

bool TCounter::Close() {
    if (m_countStep == COUNT_CLOSING) return false;
    m_label.Play(2);
    m_countStep = COUNT_CLOSING;
    return true;
}

int32_t TCounter::ShownPoints() const {
    // m_time runs on after the count, so the ratio below would pass 1; at time 45 of 30 it would
    // be 1.5.
    if (IsCounted()) return m_row.points;
    // The cast drops the fraction: 999 points at time 15 of 30 show 499.
    return int32_t(float(m_row.points) * (m_time / m_duration));
}

void TCounter::LabelColour(uint8_t out[4][4]) const {
    // Digits take the colours of the label's first part, or full white when there are none. The
    // size is written out because out is a pointer here, and sizeof would give the pointer's size.
    if (m_label.GetPartColors(0, out) == 0) std::memset(out, 0xFF, 16);
}

void TCounter::DrawCounterPoints() {
    const SInfo* info = GetInfo();
    if (info == nullptr) return;
    m_label.Draw(m_ownMatrix != 0 ? &m_own : nullptr);
    const int32_t p = ShownPoints();
    QvMatrix base;
    // The frame itself is not drawn; it only lends its first part's matrix to the digits.
    if (m_frame.GetPartMatrix(0, &base) == 0) qvMtxIdentity(&base);
    if (m_ownMatrix != 0) {
        // The product goes to a separate matrix because base is also one of its inputs.
        QvMatrix placed;
        qvMtxMultiply(&placed, &m_own, &base);
        base = placed;
    }
    uint8_t colour[4][4];
    LabelColour(colour);
    DrawNumber(p, base, INFO_COUNTER_DIGITS, false, colour);
}

void TCounter::DrawValueDigit(const SInfo* info, int32_t digit, int32_t word) {
    // A word and the next one hold x and y, which is why callers step by 2 from digit to digit.
    QvMatrix m;
    qvMtxTranslateXYZ(&m, m_ownMatrix != 0 ? &m_own : &kQvMtxIdentity, info->Float(word),
                      info->Float(word + 1), 0.0f);
    uint8_t colour[4][4];
    LabelColour(colour);
    DrawSmallDigit(digit, &m, colour);
}

void TCounter::DrawTwoDigits(const SInfo* info, int32_t value, int32_t tensWord, int32_t onesWord) {
    // 47 draws 4 and 7, and 5 draws only the ones digit. The second remainder keeps each place to
    // one digit, so 123 shows 23.
    if (value > 9) DrawValueDigit(info, value / 10 % 10, tensWord);
    DrawValueDigit(info, value % 10, onesWord);
}

void TCounter::DrawValuePair(const SInfo* info, int32_t word) {
    DrawTwoDigits(info, m_row.first, word, word + 2);
    DrawTwoDigits(info, m_row.second, word + 4, word + 6);
}

void TCounterAttempt::DrawRow() {
    if (const SInfo* info = GetInfo()) DrawValueDigit(info, GetRow().first % 10, INFO_ATTEMPT_DIGIT);
    DrawCounterPoints();
}

void TCounterAttemptSmall::DrawRow() {
    if (const SInfo* info = GetInfo()) DrawValueDigit(info, GetRow().first % 10, INFO_ATTEMPT_DIGIT_SMALL);
    DrawCounterPoints();
}

void TCounterKind1::DrawRow() {
    if (const SInfo* info = GetInfo()) DrawValuePair(info, INFO_KIND1_VALUES);
    DrawCounterPoints();
}

void TCounterKind2::DrawRow() {
    if (const SInfo* info = GetInfo()) DrawValuePair(info, INFO_KIND2_VALUES);
    DrawCounterPoints();
}

void TCounterKind3::DrawRow() {
    if (const SInfo* info = GetInfo()) {
        DrawValueDigit(info, GetRow().first % 10, INFO_KIND3_VALUES);
        DrawValueDigit(info, GetRow().second % 10, INFO_KIND3_VALUES + 2);
    }
    DrawCounterPoints();
}

void TCounterKind4::DrawRow() {
    if (const SInfo* info = GetInfo()) DrawValuePair(info, INFO_KIND4_VALUES);
    DrawCounterPoints();
}

void TCounterKind5::DrawRow() {
    if (const SInfo* info = GetInfo()) {
        const int32_t v = GetRow().first;
        // With 205 the hundreds give 2, and DrawTwoDigits still draws the middle 0 because it
        // tests the whole value against 9.
        if (v > 99) DrawValueDigit(info, v / 100 % 10, INFO_KIND5_VALUES);
        DrawTwoDigits(info, v, INFO_KIND5_VALUES + 2, INFO_KIND5_VALUES + 4);
    }
    DrawCounterPoints();
}

TCounter* NewKindCounter(MlTask* parent, int32_t kind, const SCounterRow& row) {
    switch (kind) {
        case 1: return new TCounterKind1(parent, row);
        case 2: return new TCounterKind2(parent, row);
        case 3: return new TCounterKind3(parent, row);
        case 4: return new TCounterKind4(parent, row);
        case 5: return new TCounterKind5(parent, row);
        // Kind 6 inherits the drawing of kind 5 unchanged.
        case 6: return new TCounterKind6(parent, row);
        default: return nullptr;
    }
}

}  // namespace Result
