// Plays a short list of prepared motions one after another on track 0 of a
// motion player: each entry starts in the update after the previous one has
// come to rest (track 0's speed 0), so only limited entries hand over.
#pragma once

#include <cstdint>

#include "game/chara/motion/motion_types.h"

class CMotionPlayer;

// A list of requests for AppendList.
struct MotionRequestList {
    int32_t count;
    const MotionRequest* requests;
};

class CMotionStreamer {
public:
    static constexpr int32_t kCapacity = 8;

    explicit CMotionStreamer(CMotionPlayer* player);

    void Clear();
    // Prepares the request through the player; a ninth entry is refused.
    void Append(const MotionRequest* request);
    void AppendList(const MotionRequestList* list);
    // Entry 0 starts at the next update at speed 1.0.
    void Start();
    void Next();
    // Asks for the last entry when an earlier one plays; answers count - 1.
    int32_t SkipToLast();
    int32_t GetIndex() const { return m_Count; }
    const MotionPlayParam* GetEntry(int32_t index) const;
    int32_t GetEntryCount() const { return m_entryCount; }
    void SetSpeed(float speed) { m_speed = speed; }
    int IsFinished() const;
    void Update();
    // One line every 8 pixels down from y.
    void DebugPrint(int32_t& x, int32_t& y) const;

private:
    void StartEntry(int32_t index, float speed);

    CMotionPlayer* m_player;
    int32_t m_Count = 0;
    int32_t m_PlayFlag = 0;
    float m_speed = 0.0f;
    MotionPlayParam m_entries[kCapacity];
    int32_t m_entryCount = 0;
};
