// The single-shot and reactive marks of the fight screen, kinds 0 to 27: the
// marks of a hit on either side, the out-of-ammunition prompt, the special-hit
// counter, the vanishing mark, the marks of the win, lose, time-out and
// game-over screens and the stage start's mark. A kind with a side hears the
// damage notices of that side's character through its receiver.
#pragma once

#include <cstdint>

#include "game/collision/collider/hit_receiver.h"
#include "game/sprite/task/tc_spr.h"

class TCSprTarget;

// Cues of the out-of-ammunition prompt and of the start mark at frame 97.
constexpr uint32_t SPR_TARGET_RELOAD_CUE = 0x80002783;
constexpr uint32_t SPR_TARGET_START_CUE = 0x80002791;
// The hold of kind 22 after a notice whose word 16 is 1.
constexpr float SPR_TARGET_HOLD = 8.0f;
// Prompt frames before the out-of-ammunition prompt turns to animation 1.
constexpr float SPR_TARGET_PROMPT_WAIT = 240.0f;

class TCSprTargetReceiver : public CHitReceiver {
public:
    explicit TCSprTargetReceiver(TCSprTarget* owner) : m_owner(owner) {}
    void* OnHitPart(CZp* chara, CZpDamageResult* damage) override;
    void* OnHitChara(CZp*) override { return nullptr; }

private:
    TCSprTarget* m_owner;
};

class TCSprTarget : public TCSpr {
public:
    // Enters the receiver in the listener table of its side's character.
    TCSprTarget(MlTask* parent, const TCSprInfo* info, const int32_t* kind);
    // Leaves the table, then frees scene and texture list.
    ~TCSprTarget() override;

    void Main() override;
    void Draw() override;
    // With scene and texture list only: visible, and (but kind 20) animation 0
    // at frame 0.
    void SetVisible(int32_t visible) override;
    void* OnHitPart(CZp* chara, CZpDamageResult* damage);

    int32_t GetKind() const { return m_kind; }
    float GetPromptTimer() const { return m_promptTimer; }
    float GetHoldCountdown() const { return m_hold; }
    const TCSprTargetReceiver* GetReceiver() const { return &m_receiver; }

    // The character whose notices the kind hears (0 own, 1 opponent), or -1.
    static int32_t SideOf(int32_t kind);
    // Kinds that go on while the battle outcome is set.
    static bool RunsAfterOutcome(int32_t kind);

private:
    void Build();
    void RunRule();
    void AdvanceScaled();
    void Restart() { m_player.SetFrame(0.0f); }
    void ShowRestart() {
        Show();
        Restart();
    }
    void FinishAt(float frame);
    void RunReloadPrompt();
    void RunReactiveRule();
    void RunShortRule();
    void RunVanishRule();

    TCSprTargetReceiver m_receiver{this};
    int32_t m_kind;
    float m_promptTimer = 0.0f;
    float m_hold = 0.0f;
};
