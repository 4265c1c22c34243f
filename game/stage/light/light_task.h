// The stage light task of a fight: owns the light manager's sets while it
// lives, loads a stage's light configuration into sets 0 to 5, flashes
// light 1 of a set for a few frames and has the manager apply every set
// each frame.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/stage/light/stage_light_data.h"

class TLight : public ApTask {
public:
    static constexpr int32_t kSets = 11;

    // Resets the light manager, creates every set's lights and loads stage
    // 0's configuration without patches.
    explicit TLight(MlTask* parent);
    // Resets the light manager (its lights are released).
    ~TLight() override;
    // The task under the parent; null when the allocation fails.
    static TLight* Create(MlTask* parent);

    // First frame: the ready bit. Every frame: flashes run down by frame
    // step x speed scale and light 1 is restored once a countdown falls
    // below 0; then the manager applies every set.
    void Main() override;

    // Stage 0..10's configuration with patch variant 0 (player 0's area
    // group and character specials), 1 or 2 (tables 1 and 2 on groups 0
    // and 1); any other variant patches nothing.
    static void LoadStageSet(TLight* task, int32_t stage, int32_t variant);
    // The configuration of the scene's mission kind: fixed ones for kind 0,
    // kinds 8 to 10 and kind 26, else the scene's stage; no patches.
    static void LoadStageDefault(TLight* task, int32_t scene);
    // Applies a configuration to light sets 0 to 5, saving every light.
    static void ApplyConfig(const StageLightConfig& config);

    // On the set-up's light task when both exist: light 1 of set n flashes
    // (mode 2: colour 5.0 along the set's stored direction; else colour 3.0
    // along the triple) and is restored after 2.0 frames.
    static void SetChannel(int32_t mode, int32_t set, const float* triple);
    // Applies light set `set` to the pass for a thing at (x, y, z).
    void SetLightParam(int32_t pass, int32_t set, float x, float y, float z);

    int32_t IsStarted() const { return m_started; }
    int32_t IsFlashing(int32_t set) const { return set >= 0 && set < kSets ? m_flashActive[set] : 0; }
    float GetFlashCountdown(int32_t set) const { return set >= 0 && set < kSets ? m_flashCountdown[set] : 0.0f; }

private:
    void Flash(int32_t mode, int32_t set, const float* triple);

    int32_t m_started = 0;
    int32_t m_flashActive[kSets] = {};
    float m_flashCountdown[kSets] = {};
};
