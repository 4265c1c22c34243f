// The sorry screen: made by the game sequence when the link fails between
// games. It checks the link again (again whenever a fault turns the link Off
// while its timer runs), waits until both cabinets agree (each has the
// other's sorry-OK record), shows the message of its type for 121 frames
// and finishes. Its 600-frame timer runs only while it checks and waits; when
// it runs out, type 1 turns the link to Error (the link-error mode), the
// other types show their message and finish all the same.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/chara/sprite_obj/sprite_2d_obj.h"
#include "game/chara/sprite_obj/tex_anim.h"
#include "game/fighter/state_machine/zp_state_machine.h"
#include "game/link/net_check/net_check_text.h"

// 0: no message; 1 to 3: the message shown at the end.
enum ENetSorryType : int32_t {
    NET_SORRY_NONE = 0,
    NET_SORRY_1 = 1,
    NET_SORRY_2 = 2,
    NET_SORRY_3 = 3,
};

constexpr int32_t NET_SCREEN_BANK = 313;  // "neterror"

class CNetSorryTask : public ApTask {
public:
    using Rec = CZpStateRec<CNetSorryTask>;

    // Null when allocation fails.
    static CNetSorryTask* Create(MlTask* parent, int32_t type);
    CNetSorryTask(MlTask* parent, ENetSorryType type);
    ~CNetSorryTask() override;
    CNetSorryTask(const CNetSorryTask&) = delete;
    CNetSorryTask& operator=(const CNetSorryTask&) = delete;

    void Main() override;
    void Draw() override;

    int32_t GetKind() const { return m_type; }
    int32_t GetTimer() const { return m_timer; }
    int32_t GetOkFlag() const { return m_ok; }
    const char* GetStateName() const { return m_states.GetCurrent().name; }
    CSprite2DObj* GetSprite(int32_t n) { return n == 0 ? &m_spriteA : &m_spriteB; }
    // What the last Draw wrote.
    const CNetCheckText& GetText() const { return m_text; }
    // The message item of a type, -1 for none.
    static int32_t MessageItem(int32_t type);

    static const Rec kWait, kCheck, kWaitSorryOK, kFinish, kEnd;

private:
    void WaitExec();
    void CheckInit();
    void CheckExec();
    void WaitSorryOKInit();
    void WaitSorryOKExec();
    void FinishInit();
    void FinishExec();
    void EndInit();
    void Nothing() {}

    CZpStateMachine<CNetSorryTask> m_states{this};
    ENetSorryType m_type = NET_SORRY_NONE;
    int32_t m_ok = 0;
    CTexAnim m_holder;
    CSprite2DObj m_spriteA;
    CSprite2DObj m_spriteB;
    int32_t m_timer = 600;
    int32_t m_finishCounter = 0;
    int32_t m_textX = 430;
    int32_t m_textY = 680;
    CNetCheckText m_text;
};
