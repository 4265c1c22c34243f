// A task that plays sprites of a list one after another: each step shows
// one entry's animation (through a display task) for a number of frames or
// until it ends, or pauses with nothing shown.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/list/spr_pair.h"

class TSprDisp;

struct SSprSeqStep {
    int32_t entry;  // negative: a pause with nothing shown
    int32_t animation;
    int32_t duration;  // frames; negative: until the animation ends
};

enum : int32_t {
    SPR_SEQ_NEW = 0,
    SPR_SEQ_PLAYING = 1,
    SPR_SEQ_FINISHED = 2,
};

// Flags bit 0: start again after the last step.
constexpr int32_t SPR_SEQ_REPEAT = 1;

class TSprSeq : public ApTask {
public:
    TSprSeq(MlTask* parent, SSprPair* entries, const SSprSeqStep* steps, int32_t stepCount,
            int32_t flags);
    // Null when memory runs out.
    static TSprSeq* Create(MlTask* parent, SSprPair* entries, const SSprSeqStep* steps,
                           int32_t stepCount, int32_t flags);

    void Main() override;

    int32_t GetState() const { return m_state; }
    int32_t GetStep() const { return m_step; }
    TSprDisp* GetDisplay() const { return m_display; }

private:
    void StartStep();
    bool StepEnded() const;
    void EndSequence();

    int32_t m_state = SPR_SEQ_NEW;
    SSprPair* m_entries;
    const SSprSeqStep* m_steps;
    int32_t m_step = 0;
    int32_t m_stepCount;
    float m_elapsed = 0.0f;
    int32_t m_duration = 0;
    TSprDisp* m_display = nullptr;
    int32_t m_flags;
};
