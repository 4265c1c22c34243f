// The title of the attract cycle: the animated title for 960 frames and a
// 30-frame fade; every coin restarts the count with a coin animation (two
// alternating ones, each with a flash) and a sound. From frame 660 it
// signals the controller to prepare the game explanation. It hosts the
// hidden-command detector (commands 0 and 1).
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CSprAnimList;
class CSprList;

constexpr int32_t ADVTS_TITLE_VOICE = 1112;
constexpr uint32_t ADVTS_CUE_TITLE_COIN = 0x800027eb;

class TAdvtsTitle : public ApTask {
public:
    static constexpr float kSignalFrames = 660.0f;
    static constexpr float kShowFrames = 960.0f;
    static constexpr int32_t kFadeFrames = 30;
    // Entries by scene item: 10 to 14.
    static constexpr int32_t kFirstEntry = 10;

    explicit TAdvtsTitle(MlTask* parent) : ApTask(parent) {}
    ~TAdvtsTitle() override;
    TAdvtsTitle(const TAdvtsTitle&) = delete;
    TAdvtsTitle& operator=(const TAdvtsTitle&) = delete;

    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    float GetTimer() const { return m_timer; }
    // Whether entry 11, 12 or 13 plays.
    int32_t IsEntryPlaying(int32_t entry) const;
    CSprAnimList* GetParts() const { return m_parts; }

private:
    void SetUp();
    void OnCoin();
    void Animate();

    float m_timer = 0.0f;
    int32_t m_state = 0;
    CSprAnimList* m_parts = nullptr;
    CSprList* m_frame = nullptr;
    int32_t m_coinCount = 0;
    int32_t m_playing13 = 0;
    int32_t m_playing11 = 0;
    int32_t m_playing12 = 0;
};
