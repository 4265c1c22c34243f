// The oil drum: cover that dents as it is shot and bursts with debris, fire
// and a blast; in the rolling-drum scenes it shows no model and dispenses
// rolling drums on the game timer instead.
#pragma once

#include <cstdint>

#include "game/gimmick/debris_task/gim_debris_task.h"
#include "game/gimmick/drum/gim_drum_dispenser.h"
#include "game/gimmick/drum/gim_drum_stage.h"
#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/gimmick/hide/gim_hide_base.h"

class HyMorph;

class CGimDrum : public CGimHideBase {
public:
    static constexpr int32_t kMorphBank = 476;
    static constexpr int32_t kMorphObject = 0, kMorphTargets = 1, kMorphData = 2;
    static constexpr int32_t kPlainObject = 6, kMissionObject = 8;
    static constexpr int32_t kDebrisObject = 7, kDebrisMotion = 127;
    static constexpr int32_t kCommonBank = 466, kFireDebris = 18, kFirePlain = 19;
    static constexpr int32_t kHideType = 1;
    static constexpr int32_t kMorphlessMission = 12;
    static constexpr float kFireFrames = 360.0f;
    static constexpr float kRadius = 3.4675f;
    static constexpr int32_t kOwnLife = 10;
    static constexpr uint32_t kCueShot = 0x80000000u | (2u << 16) | 30014u;
    static constexpr uint32_t kCueBurst = 0x80000000u | (2u << 16) | 30005u;

    // Nodes 0, 1 and 2: the placement record, the hide record and the life.
    CGimDrum(MlTask* loader, const uint8_t* root, const uint8_t* record);
    // Code-created: a random position and a life of 10.
    explicit CGimDrum(MlTask* parent);
    ~CGimDrum() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}

    bool IsHitCounted() const override { return true; }
    float GetRadius() const override { return kRadius; }
    bool IsActive() const override;

    int32_t GetDrumState() const { return m_drumState; }
    bool UsesMorph() const { return m_useMorph != 0; }
    HyMorph* GetMorph() const { return m_morph; }
    HyObject* GetDrawObject() const { return m_drawObj; }
    float GetFireTimer() const { return m_fireTimer; }
    const GimDrumStage* GetStage() const { return m_stage; }
    GimDrumDispenser& GetDispenser() { return m_dispenser; }

private:
    void SetUp();
    void Load();
    void DamageCheck();
    void Burst();

    const uint8_t* m_lifeNode = nullptr;
    int32_t m_ownLife = kOwnLife;
    int32_t m_drumState = 0;
    float m_fireTimer = kFireFrames;
    int32_t m_useMorph = 1;
    HyMorph* m_morph = nullptr;
    float m_morphEndFrame = 0.0f;
    HyObject* m_debrisObject = nullptr;
    HyResource* m_debrisMotion = nullptr;
    GimDebrisRequest m_debrisRequest{};
    QvMatrix m_debrisMatrix{};
    GimEffectRequest m_effectRequest{};
    const GimDrumStage* m_stage = nullptr;
    GimDrumDispenser m_dispenser;
    bool m_ownsModel = false;
};
