// The dummy hiding place: a block of bank 490 ("test_stage3") in one of
// three shapes that stands in for a rock wall or a drum, with its own life,
// an optional explosion when it breaks and an optional removal after it.
#pragma once

#include <cstdint>

#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/gimmick/hide/gim_hide_base.h"

// The parameter record (node 2): life, shape variant, life-from-hits,
// explodes, blast size (float), drum word, stays.
inline constexpr uint32_t GIM_DUMMY_PARAM_BYTES = 28;
inline constexpr int32_t GIM_DUMMY_MODEL_BANK = 490;
// The bank it reports as its own.
inline constexpr int32_t GIM_DUMMY_BANK = 475;
inline constexpr float GIM_DUMMY_REMOVE_FRAMES = 360.0f;

class CGimDummy : public CGimHideBase {
public:
    // Placed: placement, hide and parameter records; without all three it
    // stays inert (one message). Asks for bank 490 while it lives.
    CGimDummy(MlTask* loader, const uint8_t* root, const uint8_t* record);
    ~CGimDummy() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}
    void Finish() override {}
    // Its life lives in its own record.
    int32_t GetHp() const override { return 0; }
    // Inactive, without gun-hit and stage colliders, the manager's break
    // flag raised; the break request word stays as it is.
    void RequestBreak() override;

    int32_t GetLife() const { return m_life; }
    int32_t GetDummyState() const { return m_dummyState; }
    float GetRemoveTimer() const { return m_removeTimer; }
    int32_t GetVariant() const { return m_variant; }

private:
    void SetUp();
    void LoadColliders();
    void CheckHit();
    void Break();

    const uint8_t* m_param = nullptr;
    int32_t m_dummyState = 0;
    float m_removeTimer = GIM_DUMMY_REMOVE_FRAMES;
    GimEffectRequest m_request{};
    int32_t m_life = 0;
    int32_t m_lifeFromHits = 0;
    int32_t m_explodes = 0;
    float m_blastSize = 0.0f;
    int32_t m_stays = 0;
    int32_t m_variant = 0;
    bool m_inert = false;
    bool m_bankHeld = false;
};
