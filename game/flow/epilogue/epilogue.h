// The ending story of the player's character after a finished story game:
// two animated 2-D layers from the character's epilogue bank, the ending
// music and timed sounds from the bank's sound-key table. A start press made
// while it plays skips to the end frame, once.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/handle/spr_anim.h"
#include "sound/manager/sound_key_track.h"

class CSprTexList;

struct EpilogueInfo {
    int32_t bank;
    int32_t music;
    int32_t soundKeys;
    int32_t texListItem;
    int32_t textureItem;
    int32_t layerCount;  // at most 2
    int32_t layerScenes[2];
    int32_t layerPriorities[2];
    float endFrame;
};

class TEpilogue : public ApTask {
public:
    static constexpr int32_t kLayers = 2;

    explicit TEpilogue(MlTask* parent);
    ~TEpilogue() override;
    TEpilogue(const TEpilogue&) = delete;
    TEpilogue& operator=(const TEpilogue&) = delete;
    // Null when allocation fails.
    static TEpilogue* Create(MlTask* parent);
    // The record of a screen mode (7 or 1) and character (0..5), or null.
    static const EpilogueInfo* InfoFor(int32_t screenMode, int32_t character);

    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    const EpilogueInfo* GetInfo() const { return m_info; }
    int32_t IsSkipDone() const { return m_skipDone; }
    const CSprAnim& GetLayer(int32_t i) const { return m_layers[i]; }
    float GetKeyTime() const { return m_keys.Time(); }

private:
    void Choose();
    void Build();
    void Play();
    void MarkFinished() {
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
        m_state = 4;
    }

    int32_t m_state = 0;
    const EpilogueInfo* m_info = nullptr;
    CSprTexList* m_texList = nullptr;
    CSprAnim m_layers[kLayers]{};
    CSoundData m_keys{};
    int32_t m_skipDone = 0;
    int32_t m_overlayOpened = 0;
};
