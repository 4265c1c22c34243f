// The practice banner of the stage prologue: three sprites of bank 324 that
// enter, stay for 180 frames and leave; the banner then raises its finished
// bit for the prologue, which deletes it. Type 1 and type 2 differ in the
// third sprite and the cue.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CSprTexList;
class HyTexture;
class TPracticeSprite;

class TPracticeBanner : public ApTask {
public:
    static constexpr float kStayFrames = 180.0f;

    TPracticeBanner(MlTask* parent, int32_t type);
    ~TPracticeBanner() override;
    TPracticeBanner(const TPracticeBanner&) = delete;
    TPracticeBanner& operator=(const TPracticeBanner&) = delete;
    // Null for types other than 1 and 2, or when allocation fails.
    static TPracticeBanner* Create(MlTask* parent, int32_t type);

    void Prepare() override {}
    void Main() override;
    void Draw() override {}

    int32_t GetType() const { return m_type; }
    TPracticeSprite* GetSprite(int32_t i) const { return i >= 0 && i < 3 ? m_sprites[i] : nullptr; }
    float GetTimer() const { return m_timer; }

private:
    void AllTo(int32_t anim);

    int32_t m_type;
    TPracticeSprite* m_sprites[3] = {};
    HyTexture* m_texture = nullptr;
    CSprTexList* m_texList = nullptr;
    float m_timer = 0.0f;
};
