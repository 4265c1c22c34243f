// Mission point pages: a gauge with one slot per possible point, filled up
// to the page's count, animating the slot gained or lost with its sound and
// passing the new count to the HUD; the 3000 banner when the gauge is full.
// The pages change only their own count, never the player's status, and
// close by themselves.
#pragma once

#include <cstdint>

#include "game/result/caption/result_caption.h"

struct QvMatrix;

namespace Result {

struct SGaugeRecord {
    int32_t maximum;  // 1 to 6
    int32_t current;
    float duration;  // frames held after the held step began (the gain page: after the gain)
    int32_t timed;
};

class TPointGauge : public TCaption {
public:
    static constexpr uint32_t kOpenCue = 0x800027a6u;
    static constexpr int32_t kLayer = 2500;
    static constexpr int32_t kMarkLayer = 2100;
    static constexpr int32_t kMaxSlots = 6;

    TPointGauge(MlTask* parent, const SGaugeRecord& record);
    ~TPointGauge() override;

    bool SetUp() override;
    bool Update() override;
    void DrawPage() override;

    int32_t GetStep() const { return m_step; }
    int32_t GetCurrent() const { return m_record.current; }
    int32_t GetClose() const { return m_close; }

protected:
    // Slot i's matrix: element i of the slots animation, else the screen's.
    void SlotMatrix(int32_t i, QvMatrix* out) const;
    // The frame's first-element colours; false when it has none.
    bool FrameColours(uint8_t out[4][4]) const;
    // A mark animation drawn over slot i in the frame's colours.
    void DrawOnSlot(CSprAnim& anim, int32_t slot);
    // The first frame of the held step.
    bool HeldStepBegins() const;
    // Closes once the duration has passed since the step mark (at once when
    // not timed).
    void CloseWhenDue();

    int32_t m_step = 0;
    int32_t m_close = 0;
    float m_mark = 0.0f;
    SGaugeRecord m_record{};
    CSprAnim m_frame{};
    CSprAnim m_slots{};
    CSprAnim m_filled{};
    CSprAnim m_empty{};
};

// One point gained on the next free slot.
class TPointGain : public TPointGauge {
public:
    static constexpr uint32_t kGainCue = 0x800027b4u;

    TPointGain(MlTask* parent, const SGaugeRecord& record);
    ~TPointGain() override;
    bool SetUp() override;
    bool Update() override;
    void DrawPage() override;

    int32_t IsGained() const { return m_gained; }

private:
    int32_t m_gained = 0;
    CSprAnim m_gain{};
};

// The full gauge, held for its duration.
class TPointFull : public TPointGauge {
public:
    using TPointGauge::TPointGauge;
    bool Update() override;
};

// The 3000 banner over its two animations; the big digits on B's element.
class TPointBonus : public TCaption {
public:
    static constexpr float kHold = 60.0f;

    explicit TPointBonus(MlTask* parent);
    ~TPointBonus() override;
    bool SetUp() override;
    bool Update() override;
    void DrawPage() override;

private:
    CSprAnim m_a{};
    CSprAnim m_b{};
};

// The full gauge with the 3000 banner as its child.
class TPointFullBonus : public TPointFull {
public:
    using TPointFull::TPointFull;
    bool Update() override;

    TPointBonus* GetBanner() const { return m_banner; }

private:
    TPointBonus* m_banner = nullptr;
};

// One point taken from the last filled slot (the last slot when none is).
class TPointLost : public TPointGauge {
public:
    static constexpr uint32_t kLostCue = 0x800027a5u;
    static constexpr float kSoundDelay = 30.0f;

    TPointLost(MlTask* parent, const SGaugeRecord& record);
    ~TPointLost() override;
    bool SetUp() override;
    bool Update() override;
    void DrawPage() override;

    int32_t GetSlotIndex() const { return m_slot; }

private:
    int32_t m_taken = 0;
    int32_t m_ended = 0;
    int32_t m_slot = 0;
    CSprAnim m_lost{};
};

}  // namespace Result

// current < maximum: the gain page (closing 60 frames after the gain);
// otherwise with the flag the full page with the 3000 banner (120 frames),
// else the full page (60 frames). Null when memory runs out.
Result::TPointGauge* ResultCreatePage(MlTask* parent, int32_t maximum, int32_t current, int32_t flag);
// The lost page, closing when its animation ends.
Result::TPointGauge* ResultCreateLostPage(MlTask* parent, int32_t maximum, int32_t current);
