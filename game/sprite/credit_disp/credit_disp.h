// The cabinet's credit overlay on render pass 15: the credit or free-play
// label, the credit count with its coin fraction, and in turn the messages
// that say how many credits each kind of play still needs. Its pictures
// come from bank 167; it only chooses which to show. Lives for the whole
// run under the root task.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/credit_disp/credit_slots.h"

class CSprAnimPlayer;
class CSprTexList;
class HySprScene;
class HyTexture;

constexpr int32_t CREDIT_BANK = 167;  // "credit"
constexpr int32_t CREDIT_TEXTURE = 81, CREDIT_TEX_LIST = 80;
constexpr int32_t CREDIT_RENDER_PASS = 15;  // "UIEnv"
constexpr float CREDIT_BLINK_FRAME = 40.0f;
constexpr float CREDIT_HALF_PERIOD = 30.0f;
constexpr float CREDIT_TICK_STEPS = 60.0f;

class TCreditDisp : public ApTask {
public:
    // Null when the allocation fails.
    static TCreditDisp* Create(MlTask* parent);
    explicit TCreditDisp(MlTask* parent);
    ~TCreditDisp() override;

    void Main() override;
    void Draw() override;

    int32_t GetStep() const { return m_step; }
    int32_t IsShown(int32_t slot) const { return m_slots[slot].shown; }
    int32_t GetNumberSlot(int32_t slot) const { return m_slots[slot].numberSlot; }
    CSprAnimPlayer* GetPlayer(int32_t slot) const { return m_slots[slot].player; }
    float GetClock() const { return m_clock; }
    float GetMinuteTimer() const { return m_minuteTimer; }
    int32_t GetTick() const { return m_tick; }
    int32_t GetMessageIndex() const { return m_messageIndex; }
    int32_t GetLastMessage() const { return m_lastMessage; }

private:
    struct Slot {
        int32_t shown;
        HySprScene* scene;
        CSprAnimPlayer* player;
        int32_t numberSlot;
    };
    // Whole credits c and fraction p/q of player 1; all 0 in free play.
    struct Count {
        int32_t c, p, q;
        bool freePlay, event, linked;
    };

    void Build();
    void Timers(float dt);
    void ReadCosts();
    static Count ReadCount();
    // Attract step 9 shows only the continue screen and the mode select.
    static bool IsShowing(int32_t attractStep);
    bool IsOddHalf() const;

    void Show(int32_t slot);
    // Both players to frame 0 when the message differs from the last one.
    void FrameReset(int32_t slot, int32_t numberSlot);
    // Record r's message for cost k; false when nothing was shown.
    bool Message(int32_t record, int32_t k, bool frameReset, const Count& n);
    void GeneralMessages(const Count& n);
    void TitleMessages(const Count& n);
    void ContinueMessages(const Count& n);
    void DrawSlot(Slot* slot);
    void DrawCount(const Count& n);

    int32_t m_step = 0;
    Slot m_slots[CREDIT_SLOT_COUNT];
    HyTexture* m_texture = nullptr;
    CSprTexList* m_texList = nullptr;
    float m_clock = 0.0f;
    int32_t m_lastMessage = -1;
    int32_t m_cost1 = 0, m_cost3 = 0, m_cost2 = 0, m_cost4 = 0;
    int32_t m_messageIndex = 0;
    float m_minuteTimer = 0.0f;
    int32_t m_tick = 0;
};
