// Counter rows of the result pages: a label, a frame whose first element
// places the digits, an optional value drawn with fixed digits, and points
// that count up from 0 while the counting sound plays. The page starts,
// skips and closes its rows and watches their finished bits.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/handle/spr_anim.h"
#include "graphics/lib/math/qv_matrix.h"

namespace Result {

struct SInfo;

// Label and frame items of the result bank, the two values and the points.
struct SCounterRow {
    int32_t labelItem;
    int32_t frameItem;
    int32_t first;
    int32_t second;
    int32_t points;
};

class TCounter : public ApTask {
public:
    enum : int32_t { COUNT_COUNTING = 0, COUNT_COUNTED = 1, COUNT_CLOSING = 2 };
    static constexpr float kDuration = 30.0f;
    static constexpr float kSkipDuration = 6.0f;
    static constexpr int32_t kLayer = 2500;
    // Frames a row waits for its art before it gives up.
    static constexpr int32_t kSetUpTries = 60;

    TCounter(MlTask* parent, const SCounterRow& row);
    ~TCounter() override;
    TCounter(const TCounter&) = delete;
    TCounter& operator=(const TCounter&) = delete;

    void Main() override;
    void Draw() override;

    // Label and frame animations; false without the layout record, texture
    // list A or either animation's item.
    virtual bool SetUp();
    // Advances the animations and the count; true once the closing
    // animation has ended.
    virtual bool Update();
    virtual void DrawRow();
    virtual void SetMatrix(const float matrix[16]);
    virtual void ClearMatrix();
    virtual void Start();
    virtual void Skip();
    virtual bool IsCounted() const;
    // Plays the label's closing animation once: false when already closing.
    virtual bool Close();

    int32_t GetState() const { return m_state; }
    int32_t GetCountStep() const { return m_countStep; }
    float GetTime() const { return m_time; }
    float GetDuration() const { return m_duration; }
    const SCounterRow& GetRow() const { return m_row; }
    const CSprAnim& GetLabel() const { return m_label; }
    // The points shown now.
    int32_t ShownPoints() const;

protected:
    // The points at the frame's first element (the base's drawing).
    void DrawCounterPoints();
    // A value digit at a position pair of the layout record, placed on the
    // own matrix or the screen.
    void DrawValueDigit(const SInfo* info, int32_t digit, int32_t word);
    // Tens (only above 9) and ones of a value at two position pairs.
    void DrawTwoDigits(const SInfo* info, int32_t value, int32_t tensWord, int32_t onesWord);
    // The first value at pairs word and word + 2, the second at word + 4
    // and word + 6.
    void DrawValuePair(const SInfo* info, int32_t word);

private:
    void LabelColour(uint8_t out[4][4]) const;

    int32_t m_countStep = COUNT_COUNTING;
    SCounterRow m_row{};
    int32_t m_state = 0;
    int32_t m_started = 0;
    int32_t m_ownMatrix = 0;
    float m_time = 0.0f;
    float m_duration = kDuration;
    QvMatrix m_own{};
    CSprAnim m_label{};
    CSprAnim m_frame{};
    int32_t m_setUpTries = 0;
};

// First value mod 10 at the stage tally's attempt digit.
class TCounterAttempt : public TCounter {
public:
    using TCounter::TCounter;
    void DrawRow() override;
};

// The same at the mission tally's attempt digit.
class TCounterAttemptSmall : public TCounter {
public:
    using TCounter::TCounter;
    void DrawRow() override;
};

// Final-page value rows by page kind: two two-digit values (kinds 1, 2, 4),
// two single digits (kind 3), or the first value up to three digits (5, 6).
class TCounterKind1 : public TCounter {
public:
    using TCounter::TCounter;
    void DrawRow() override;
};

class TCounterKind2 : public TCounter {
public:
    using TCounter::TCounter;
    void DrawRow() override;
};

class TCounterKind3 : public TCounter {
public:
    using TCounter::TCounter;
    void DrawRow() override;
};

class TCounterKind4 : public TCounter {
public:
    using TCounter::TCounter;
    void DrawRow() override;
};

class TCounterKind5 : public TCounter {
public:
    using TCounter::TCounter;
    void DrawRow() override;
};

class TCounterKind6 : public TCounterKind5 {
public:
    using TCounterKind5::TCounterKind5;
};

// The value row of page kind 1 to 6 under the parent; null for another kind
// or when memory runs out.
TCounter* NewKindCounter(MlTask* parent, int32_t kind, const SCounterRow& row);

}  // namespace Result
