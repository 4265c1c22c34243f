// The name-entry screen's element tasks: each waits for the shared resource,
// builds its sprites once (SetUp), runs one frame at a time (Update, nonzero
// when finished) and draws in its running and finished states.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/handle/spr_anim.h"

struct QvMatrix;

class TNameEntryElement : public ApTask {
public:
    enum : int32_t { STATE_WAITING = 0, STATE_SETTING_UP = 2, STATE_RUNNING = 3, STATE_FINISHED = 4 };

    explicit TNameEntryElement(MlTask* parent);
    ~TNameEntryElement() override = default;
    TNameEntryElement(const TNameEntryElement&) = delete;
    TNameEntryElement& operator=(const TNameEntryElement&) = delete;

    void Main() override;
    void Draw() override;

    virtual int32_t SetUp() = 0;
    virtual int32_t Update() = 0;
    virtual int32_t DrawElement() = 0;

    int32_t GetState() const { return m_state; }
    float GetTimer() const { return m_timer; }
    bool IsFinished() const { return (GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }

protected:
    // The timer crossed `at` in the last step (previous at most, now above).
    bool Passed(float at) const { return m_prevTimer <= at && m_timer > at; }

    int32_t m_state = STATE_WAITING;
    bool m_built = false;  // SetUp succeeded
    float m_timer = 0.0f;
    float m_prevTimer = 0.0f;
};

// The sprite of the layout word's item from the resource's bank and texture
// list (its animation 0 once); 0 when the resource gives none.
int32_t NameEntryBuildSprite(CSprAnim* sprite, int32_t word, int32_t order);
// Animation n from frame 0, looping or once.
void NameEntryPlay(CSprAnim* sprite, int32_t n, bool loop);
// The frame step times the game speed scale.
float NameEntryFrameStep();
// The placement and colours of a sprite's first element: false (identity,
// colours unset) when it has none.
bool NameEntryFirstElement(const CSprAnim& sprite, QvMatrix* matrix, uint8_t colours[4][4]);
