// The computer player: the controller of computer-driven fighters. Each
// frame a think object offers weighted act lists, a scheduler picks one by
// chance and runs its acts one after another; each act queues low actions
// in a ring, and the current low action writes the frame's input (aim and
// fire, pedals, waits, raw buttons). Interrupts answer damage after a
// reaction delay. Nothing of it is sent over the link.
#pragma once

#include <cstdint>
#include <memory>

#include "game/chara/controller/controller.h"
#include "game/chara/cpu/cpu_low_action.h"
#include "game/chara/think/think.h"
#include "game/chara/think/think_selector.h"
#include "game/chara/think/think_table.h"

class CGimBase;

// What the computer player reads of a fighter each frame.
struct CpuSense {
    CGimBase* target;     // the target gimmick, null without a base gimmick
    int32_t targetState;  // its state value, -1 without one
    CGimBase* base;
    bool nearKind0;  // a gimmick near of kind 0
    bool nearKind1;
    int32_t life;
    int32_t bullets;
};

class CCpuController : public CController {
public:
    static constexpr int32_t kThinkObjects = 16;
    static constexpr int32_t kActs = 20;

    CCpuController(CZp* owner, const ThinkSelector& selector);
    ~CCpuController() override;

    // First call: the think object and the rest of the first-frame build.
    // Later calls, while the owner is active: sensing and the scheduler;
    // slot 1's frame is also stored as its sent frame.
    void ReadInput() override;
    // Switches to stored think object index when it exists and is not the
    // current one, resetting acts and queue; 1 when it switched.
    int SelectThink(int32_t index);

    const ThinkSelector& GetThinkSelector() const { return m_selector; }
    // The think table of the game flow's own computer player n (0..11).
    static const ThinkTable* GetThinkTable(int32_t n);
    // The tables of two further game-flow uses (3 and 5); null otherwise.
    static const ThinkTable* GetUseThinkTable(int32_t use, int32_t n);

    // The target gimmick of a character: its base gimmick, or for a base of
    // kind 19 the first registered gimmick of kind 1, 2, 12, 20 or 24 whose
    // position lies within 30 of the base's; null without a base.
    static CGimBase* FindTargetGimmick(const CGimBase* base);
    // The weighted choice over the first eight of the sorted candidates; the
    // index in the list. The list's count is reset.
    static int32_t ChooseCandidate(ThinkCandidateList* list);

    // ---- State (debug display, tests) ---------------------------------------
    CThinkBase* GetThink() const {
        return m_thinkIndex >= 0 ? m_think[m_thinkIndex].get() : nullptr;
    }
    int32_t GetCurrentAct() const { return m_currentAct; }
    int32_t GetActExec() const { return m_actExec; }
    int32_t GetActMode() const { return m_actMode; }
    int32_t GetActFlag() const { return m_actFlag; }
    const ThinkActRecord& GetActRecord() const { return m_act; }
    int32_t GetActionUID() const { return m_actionUid; }
    int32_t GetFinishUID() const { return m_finishUid; }
    int32_t GetQueuedCount() const { return m_ring.GetCount(); }
    bool HasLowAction() const { return m_lowLoaded; }
    const CpuLowAction& GetLowAction() const { return m_low; }
    int32_t IsGiveUp() const { return m_giveUp; }
    int32_t IsFriendlyTarget() const { return m_friendly; }
    void GetCursor(int16_t* x, int16_t* y) const {
        *x = m_cursorX;
        *y = m_cursorY;
    }
    const CpuSense& GetOwnSense() const { return m_ownSense; }
    const CpuSense& GetRivalSense() const { return m_rivalSense; }
    bool IsBuilt() const { return m_built; }

protected:
    // Stores a further think object (game-flow units); index 1..15.
    void SetThinkObject(int32_t index, CThinkBase* think);
    // Acts and queue reset: act mode -1, counters 0, ring emptied, no act
    // running, no low action loaded.
    void ResetActs();
    // Pushes a low action of the type with its flags and parameters.
    void Push(int32_t type, int32_t flags, int32_t p0 = 0, int32_t p1 = 0, int32_t p2 = 0,
              int32_t p3 = 0, int32_t p4 = 0);
    void PushWait(float frames, int32_t flags);

private:
    using ActHandler = int (CCpuController::*)();
    using LowHandler = int (CCpuController::*)(CpuLowAction*);

    void Build();
    void Sense();
    void SenseOf(const CZp* chara, CpuSense* out) const;
    void Schedule();
    void Choose();
    void NextAct();
    void RunLowActions();
    bool TakeLowAction();
    void ApplyInputFlags(const CpuLowAction& low);
    void HoldMovePedal();
    CZp* Rival() const;

    // Acts (cpu_acts.cpp); 1 while running.
    int Completion();
    int32_t ModeFlags() const;
    int32_t TypeFlags() const;
    int ActWait();
    int ActAppear();
    int ActMoveDefense();
    int ActMoveAttackShotEnemy();
    int ActMoveAttackShotGimmick();
    int ActShotEnemy();
    int ActShotGimmick();
    int ActBreakGimmick();
    int ActJumpDefense();
    int ActJumpAttack();
    int ActNormalZoom();
    int ActQuickZoom();
    int ActStandUp();
    int ActRecover();
    int ActShotBeam();
    int ActFinish();
    int MoveAttack(int32_t shotType);
    void PushShot(int32_t shotType);

    // Low actions (cpu_low_actions.cpp); 1 when done.
    int LowWait(CpuLowAction* low);
    int LowShotEnemy(CpuLowAction* low);
    int LowShotGimmick(CpuLowAction* low);
    int LowJumpDefense(CpuLowAction* low);
    int LowJumpAttack(CpuLowAction* low);
    int LowNormalZoom(CpuLowAction* low);
    int LowQuickZoom(CpuLowAction* low);
    int LowRawInput(CpuLowAction* low);
    int LowMoveStart(CpuLowAction* low);
    int LowMoveEnd(CpuLowAction* low);
    int LowStateEnd(CpuLowAction* low);
    int LowStateWait(CpuLowAction* low);
    // Counts the low action's frames; true (and the give-up flag set) at
    // the limit.
    bool GiveUpAfter(CpuLowAction* low, float frames);
    void PressPedal(int32_t pedal);
    // The screen point of a world point through the slot's camera; false
    // when it lies behind the camera.
    bool Project(const QvVector4& point, int32_t* x, int32_t* y) const;
    // The rival's body part (plus an offset) on the screen; false when
    // behind the camera or without a rival.
    bool ProjectRivalPart(int32_t part, const float* offset, int32_t* x, int32_t* y) const;
    // The cursor at a screen point, held to the screen (a point far off it
    // would not fit the frame's 16-bit words).
    void SetCursor(int32_t x, int32_t y);
    void AimAndFire(int32_t x, int32_t y);
    void ShotJitter(int32_t* dx, int32_t* dy) const;

    static const ActHandler kActHandlers[ACT_FINISH + 1];
    static const LowHandler kLowHandlers[CPU_LOW_TYPES];

    ThinkSelector m_selector;
    bool m_built = false;
    std::unique_ptr<CThinkBase> m_think[kThinkObjects];
    int32_t m_thinkIndex = -1;

    int32_t m_currentAct = ACT_NONE;
    int32_t m_actExec = 0;
    int32_t m_actMode = -1;
    int32_t m_actFlag = 0;
    int32_t m_repeat = 0;
    int32_t m_actionUid = 0;
    int32_t m_finishUid = 0;
    ThinkActRecord m_act{};
    ThinkActRecord m_actList[kActs] = {};
    int32_t m_actRead = 0;
    int32_t m_actCount = 0;

    CpuLowAction m_low{};
    bool m_lowLoaded = false;
    int32_t m_giveUp = 0;
    int32_t m_friendly = 0;
    int32_t m_idle = 0;
    CpuLowActionRing m_ring;

    int16_t m_cursorX = 0;
    int16_t m_cursorY = 0;
    int32_t m_width = 640;
    int32_t m_height = 480;
    CpuSense m_ownSense{};
    CpuSense m_rivalSense{};
    std::unique_ptr<ThinkCandidateList> m_candidates;
};
