// The story outline before the first mission: a two-part animation of bank
// 317 "outline" with its music, between a fade in and a fade out. Once the
// parent sets bit 0x20 the start button may end it early.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CSprAnimList;

constexpr uint32_t GAME_OUTLINE_MAY_END = 0x20;

class TGameOutline : public ApTask {
public:
    // Null when allocation fails.
    static TGameOutline* Create(MlTask* parent);
    explicit TGameOutline(MlTask* parent);
    ~TGameOutline() override;
    void Main() override;
    void Draw() override;
    void Finish() override;

    int32_t GetState() const { return m_state; }

private:
    float m_timer = 0.0f;
    CSprAnimList* m_list = nullptr;
    int32_t m_state = 0;
    int32_t m_requested = 0;
};
