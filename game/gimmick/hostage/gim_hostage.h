// The hostage group: seven kneeling figures to shoot down while a small
// life bar floats over the character in slot 2. All seven down clears the
// mission (clear condition 6); that character's death fails it (fail
// condition 5). Figures down stay down across a continue: the alive flags
// are program-wide and the number down is left in the scene's user word.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CMiniLifeBar;

inline constexpr int32_t GIM_HOSTAGES = 7;
// 1 alive, 0 down; kept across groups.
extern int32_t HostageAlive[GIM_HOSTAGES];

class CGimHostage : public CGimBase {
public:
    static constexpr int32_t kBank = 472;
    static constexpr int32_t kHp = 15;
    static constexpr float kBlinkFrames = 30.0f;
    static constexpr float kBarRaise = 20.0f;
    static constexpr float kBarScale = 0.7f;
    static constexpr int32_t kFailCondition = 5;
    static constexpr int32_t kClearCondition = 6;
    static constexpr int32_t kWatchedSlot = 2;

    enum : int32_t { kLoading = 0, kWaiting = 1, kFighting = 2, kOver = 3 };

    struct Items {
        int32_t model, altModel, deathMotion, collider;
    };
    static Items ItemsOf(int32_t i) { return {31 + i, 17 + i, 59 + i, 158 + i}; }

    // Node 0: the placement record; a record with another number of nodes
    // is refused (the group stays inert). The number down is read from the
    // scene's user word (0..7); 0 makes a fresh group.
    CGimHostage(MlTask* parent, const uint8_t* root, const uint8_t* record);
    // Leaves the number down in the scene's user word.
    ~CGimHostage() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetHostageState() const { return m_hostageState; }
    int32_t GetHostagesLeft() const { return m_hostagesLeft; }
    int32_t GetHostageHp(int32_t i) const { return m_hostageHp[i]; }
    HyObject* GetHostageModel(int32_t i) const { return m_hostageModel[i]; }
    HyObject* GetHostageAltModel(int32_t i) const { return m_hostageAltModel[i]; }
    CHitCollider* GetHostageColl(int32_t i) const { return m_hostageColl[i]; }
    CMiniLifeBar* GetLifeBar() const { return m_lifeBar; }
    int32_t GetBlinkPhase() const { return m_blinkPhase; }

private:
    bool Load();
    void StartFight();
    void Fight();
    void Die(int32_t i);
    void Blink();

    int32_t m_hostageState = kLoading;
    HyObject* m_hostageModel[GIM_HOSTAGES] = {};
    HyObject* m_hostageAltModel[GIM_HOSTAGES] = {};
    CHitCollider* m_hostageColl[GIM_HOSTAGES] = {};
    int32_t m_hostageHp[GIM_HOSTAGES] = {};
    int32_t m_hostagesLeft = GIM_HOSTAGES;
    CMiniLifeBar* m_lifeBar = nullptr;
    float m_blinkTimer = kBlinkFrames;
    int32_t m_blinkPhase = 0;
};
