// The rating screen of the attract cycle: fades in from black, shows one
// picture of bank 90 for four seconds (the monitor setting's bit 2 picks the
// second picture), fades out and reports itself finished; the parent kills it.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/handle/spr_anim.h"

class CSprTexList;

namespace Rating {

struct SInfo {
    int32_t bank;
    int32_t sceneItem;
    int32_t texListItem;
    int32_t animation;         // normal monitor
    int32_t animationBit2;     // bit 2 of the monitor-type byte set
};

// Bank 90: scene 19, texture list 15, pictures 4 and 5.
extern const SInfo kInfo;
// The texture the list binds: the item after the texture list.
constexpr int32_t kTextureAfterList = 1;

class TRoot : public ApTask {
public:
    static constexpr float kFadeFrames = 60.0f;
    static constexpr float kShowFrames = 240.0f;

    TRoot(MlTask* parent, const SInfo* info);
    ~TRoot() override;
    TRoot(const TRoot&) = delete;
    TRoot& operator=(const TRoot&) = delete;

    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    int32_t GetPhase() const { return m_phase; }
    float GetTimer() const { return m_timer; }
    const CSprAnim& GetSprite() const { return m_sprite; }

private:
    void Build();

    int32_t m_state = 0;
    int32_t m_phase = 0;
    const SInfo* m_info = nullptr;
    float m_timer = 0.0f;
    float m_mark = 0.0f;
    CSprTexList* m_texList = nullptr;
    CSprAnim m_sprite{};
};

}  // namespace Rating

// The screen under the parent, or null when memory runs out.
Rating::TRoot* RatingCreateScreen(MlTask* parent);
