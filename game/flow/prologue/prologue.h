// The story prologue of the player's character before the first mission: a
// background and up to eight animated 2-D layers from the common and the
// character's prologue banks, timed sounds and voices from the character's
// sound-key table, and the prologue music. The parent allows one skip.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/handle/spr_anim.h"
#include "sound/manager/sound_key_track.h"

class CSprTexList;

namespace Prologue {

struct PrologueInfo {
    int32_t bankA;
    int32_t texListA;
    int32_t textureA;
    int32_t backgroundScene;
    int32_t bankB;
    int32_t soundKeys;
    int32_t texListB;
    int32_t layerCount;  // at most 8
    int32_t textureB;
    int32_t layerScenes[8];
    int32_t layerPriorities[8];
    float endFrame;
};

class TRoot : public ApTask {
public:
    static constexpr int32_t kMaxLayers = 8;
    static constexpr int32_t kMusic = 14;
    static constexpr float kMusicFrame = 200.0f;
    static constexpr float kFadeFrame = 640.0f;
    static constexpr float kMusicFadeFrames = 60.0f;
    static constexpr int32_t kBackgroundPriority = 2000;

    explicit TRoot(MlTask* parent);
    ~TRoot() override;
    TRoot(const TRoot&) = delete;
    TRoot& operator=(const TRoot&) = delete;
    // Null when allocation fails.
    static TRoot* Create(MlTask* parent);
    // The record for a screen mode (7 or 1) and character (0..5), or null.
    static const PrologueInfo* InfoFor(int32_t screenMode, int32_t character);

    void Main() override;
    void Draw() override;
    // From now on the start button may skip once.
    void AllowSkip() { m_skipAllowed = 1; }

    int32_t GetState() const { return m_state; }
    const PrologueInfo* GetInfo() const { return m_info; }
    int32_t IsSkipDone() const { return m_skipDone; }
    float GetTimer() const { return m_timer; }
    int32_t IsMusicFadeStarted() const { return m_musicFade; }
    const CSprAnim& GetLayer(int32_t i) const { return m_layers[i]; }
    const CSprAnim& GetBackground() const { return m_background; }
    float GetKeyTime() const { return m_keys.Time(); }

private:
    bool Build();
    void Play();
    void MarkFinished() {
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
        m_state = 5;
    }

    int32_t m_state = 0;
    const PrologueInfo* m_info = nullptr;
    int32_t m_skipAllowed = 0;
    int32_t m_skipDone = 0;
    CSprTexList* m_texListA = nullptr;
    CSprAnim m_background{};
    CSprTexList* m_texListB = nullptr;
    CSprAnim m_layers[kMaxLayers]{};
    CSoundData m_keys{};
    float m_timer = 0.0f;
    float m_previousTimer = 0.0f;
    int32_t m_musicFade = 0;
};

}  // namespace Prologue
