// The parked car of the desert stage: a hiding place (hide type 0) that
// holds the car's frame of reference and makes the car body, which takes
// the damage, drives in the scripted scenes and explodes. The car itself is
// never damaged and draws nothing.
#pragma once

#include <cstdint>

#include "game/gimmick/hide/gim_hide_base.h"

class CGimCarBody;

// The parameter record (node 2): life, no-body flag.
inline constexpr uint32_t GIM_CAR_PARAM_BYTES = 8;

class CGimCar : public CGimHideBase {
public:
    CGimCar(MlTask* loader, const uint8_t* root, const uint8_t* record);
    ~CGimCar() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override {}
    void DrawPost() override {}
    // The body's, 0 without a body.
    int32_t GetHp() const override;
    int32_t GetMaxHp() const override;

    const QvMatrix& GetCarFrame() const { return m_carFrame; }
    CGimCarBody* GetBody() const { return m_body; }
    int32_t HasNoBody() const { return m_noBody; }
    int32_t GetCarState() const { return m_carState; }
    // Where the body ended its drive: position and angles.
    void MoveTo(const QvVector4& position, int32_t rotX, int32_t rotY, int32_t rotZ);

private:
    void SetUpCar();
    void BuildFrame();

    int32_t m_carState = 0;
    int32_t m_noBody = 0;
    CGimCarBody* m_body = nullptr;
    QvMatrix m_carFrame{};
};
