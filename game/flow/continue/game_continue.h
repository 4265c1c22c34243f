// The continue screen: a countdown from 9 to 0 with a voice for every
// number. START pays for a continue (status byte 22 = 1); from 6 on the
// trigger and the pedals hurry the count; a coin puts it back to 9.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CSprAnimList;

class TGameContinue : public ApTask {
public:
    static constexpr int32_t kBank = 165;
    static constexpr int32_t kOpenVoice = 1075;
    static constexpr int32_t kLastVoice = 1085;  // the voice of number n is 1085 - n
    static constexpr uint32_t kPaidCue = 0x80002785u;
    static constexpr uint32_t kNumberCue = 0x8000278Bu;
    static constexpr int32_t kHurryFrom = 6;
    static constexpr int32_t kExtraFrom = 5;
    static constexpr float kOpenFrames = 60.0f;

    // Lamp pattern 0; bank 165 requested.
    explicit TGameContinue(MlTask* parent);
    // The sprite list deleted, bank 165 released.
    ~TGameContinue() override;
    // Null when allocation fails.
    static TGameContinue* Create(MlTask* parent);

    void Main() override;
    void Draw() override;

    int32_t GetCount() const { return m_count; }
    int32_t GetState() const { return m_state; }
    float GetTimer() const { return m_timer; }
    CSprAnimList* GetList() const { return m_list; }
    // The voice file last played (0 before any).
    int32_t GetLastVoice() const { return m_lastVoice; }
    // The entry of number n.
    static int32_t EntryOf(int32_t n) { return 10 - n; }

private:
    void Countdown();
    void CountDown();
    void MarkFinished();
    void PlayVoice(int32_t file);

    float m_timer = 0.0f;
    CSprAnimList* m_list = nullptr;
    int32_t m_count = 9;
    int32_t m_voiceDue = 1;
    int32_t m_state = 0;
    int32_t m_lastVoice = 0;
};
