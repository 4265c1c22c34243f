// The car body: the car's life, its models (intact and wreck) and shadow,
// the drives of the scripted scenes (the charge of scene 32 with its ram
// sphere and HUD warning, the one-time drive of scenes 56 and 123 with its
// small life bar), the explosion and the parts hung on it.
#pragma once

#include <cstdint>

#include "game/gimmick/car/gim_car_part.h"

class CGimCar;
class CGimCarDoor;
class CGimCarWindow;
class CMiniLifeBar;

class CGimCarBody : public CGimCarPart {
public:
    static constexpr int32_t kWindows = 6;
    static constexpr int32_t kDoors = 2;

    CGimCarBody(CGimCar* car, int32_t life, int32_t index);
    ~CGimCarBody() override;

    void Main() override;
    void Draw() override;
    int32_t GetAreaNo() const override;
    const QvMatrix* GetMatrix() const override { return &m_matrix; }

    // The car's life word (the bonnet and the doors pass damage on to it).
    int32_t* HpWord() { return &m_hp; }
    CGimCar* GetCar() const { return m_car; }
    int32_t IsAlwaysShown() const { return m_alwaysShown; }
    int32_t IsExplosionDone() const { return m_explosionDone; }
    int32_t GetWarnCount() const { return m_warnCount; }
    int32_t IsCharging() const { return m_driveA; }
    int32_t IsDriving() const { return m_driveB; }
    CMiniLifeBar* GetLifeBar() const { return m_lifeBar; }
    CGimCarDoor* GetDoor(int32_t n) const { return n >= 0 && n < kDoors ? m_doors[n] : nullptr; }
    CGimCarWindow* GetWindow(int32_t n) const { return n >= 0 && n < kWindows ? m_windows[n] : nullptr; }
    const QvMatrix& GetDrawMatrix() const { return m_drawMatrix; }
    HyObject* GetShadowObject() const { return m_shadowObj; }
    int32_t GetPartVoice() const { return m_partVoice; }

private:
    void SetUp();
    void WaitForScene();
    void Live();
    void Charge();
    void Warn();
    void Drive();
    void Explode();
    void ExplosionMotion();
    void EveryFrame();
    void MakeParts();
    void StopVoice();

    int32_t m_alwaysShown = 1;
    int32_t m_driveB = 0;
    int32_t m_driveA = 0;
    HyObject* m_shadowObj = nullptr;
    CGimCar* m_car = nullptr;
    QvMatrix m_frozenMatrix{};
    QvMatrix m_drawMatrix{};
    int32_t m_explosionDone = 0;
    CGimCarWindow* m_windows[kWindows] = {};
    CGimCarDoor* m_doors[kDoors] = {};
    int32_t m_warnShown = 0;
    int32_t m_warnCount = 0;
    CMiniLifeBar* m_lifeBar = nullptr;
};
