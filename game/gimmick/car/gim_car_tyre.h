// A car tyre: sparks and a sound when shot (the car's life is not touched);
// in scene 32 it rolls and turns with the charge, in scenes 56 and 123 it
// rolls once and throws up dust; when the car explodes it shows its broken
// model.
#pragma once

#include <cstdint>

#include "game/chara/effect_task/effect_holder.h"
#include "game/chara/model_obj/model_obj.h"
#include "game/gimmick/car/gim_car_part.h"

class CGimCarTyre : public CGimCarPart {
public:
    CGimCarTyre(CGimCarPart* owner, int32_t hp, int32_t index);
    ~CGimCarTyre() override;

    void Main() override;
    void MainPost() override;
    void Draw() override;
    void Finish() override;

    int32_t IsCharging() const { return m_driveA; }
    int32_t IsDriving() const { return m_driveB; }
    int32_t GetIndex() const { return m_partIndex; }

private:
    // The dust follows the model holder's matrix.
    class HolderMatrix : public IMatrixSource {
    public:
        explicit HolderMatrix(const CModelObj* model) : m_model(model) {}
        const QvMatrix* GetMatrix() override { return m_model->GetMatrixPtr(); }

    private:
        const CModelObj* m_model;
    };

    void SetUp();
    void Live();
    void StartDust();

    CModelObj m_model;
    CEffectHolder m_dust;
    HolderMatrix m_dustSource{&m_model};
    int32_t m_dustBound = 0;
    int32_t m_driveB = 0;
    int32_t m_driveA = 0;
    QvMatrix m_driveFrame{};
};
