// A small life gauge over a stage object, drawn as a billboard facing player
// 1's camera: a back plate, a drop gauge and the life gauge of bank 211. A
// falling life moves the life gauge at once; the drop gauge follows after a
// pause of 90 frame steps at 6.25 a step.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

constexpr int32_t SPR_LIFE_BAR_BANK = 211;  // "mission_commonspr"
constexpr float SPR_LIFE_BAR_DROP_DELAY = 90.0f;
constexpr float SPR_LIFE_BAR_DROP_RATE = 6.25f;

class CMiniLifeBar : public TCSpr {
public:
    enum : int32_t { kRequest = 0, kWait = 1, kBuild = 2, kIdle = 3, kDropping = 4 };

    explicit CMiniLifeBar(MlTask* parent);
    ~CMiniLifeBar() override;

    void Main() override;
    void Draw() override;

    // rate 0.0 to 1.0 of the life.
    void SetRate(float rate);
    // x, y, z and a fourth word.
    void SetTarget(const float record[4]);
    // The matrix's translation.
    void SetTargetFromMatrix(const QvMatrix* matrix);
    void SetScale(float x, float y, float z);
    void SetBarOffset(float x, float y, float z, float w);

    int32_t GetBarStep() const { return m_barStep; }
    float GetDropDelay() const { return m_dropDelay; }
    float GetShownValue() const { return m_shown; }
    float GetTargetValue() const { return m_target; }
    CSprPlayer* GetLifeGauge() { return &m_player; }
    CSprPlayer* GetDropGauge() { return &m_drop; }
    CSprPlayer* GetBackPlate() { return &m_back; }

private:
    void Build();
    void DropStep();
    static void ShowValue(CSprPlayer* gauge, float value);

    int32_t m_barStep = kRequest;
    float m_dropDelay = 0.0f;
    int32_t m_targetSet = 0;
    float m_world[3] = {};
    uint32_t m_worldWord = 0;
    float m_scale[3] = {1.0f, 1.0f, 1.0f};
    float m_barOffset[4] = {};
    int32_t m_textureItem = 36;
    int32_t m_texListItem = 29;
    int32_t m_backItem = 0, m_lifeItem = 17, m_dropItem = 18;
    float m_shown = 100.0f;
    float m_target = 100.0f;
    CSprPlayer m_back;
    HySprScene* m_backScene = nullptr;
    CSprPlayer m_drop;
    HySprScene* m_dropScene = nullptr;
};
