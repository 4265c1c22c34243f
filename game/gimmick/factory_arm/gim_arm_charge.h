// The charge an arm carries: one hit point, model object 0 of the factory
// bank.
#pragma once

#include "game/gimmick/factory_arm/gim_arm_load.h"

class CGimArmCharge : public CGimArmLoad {
public:
    CGimArmCharge(MlTask* arm, const GimArmLoadRecord& record) : CGimArmLoad(arm, record) {}

protected:
    void MakeModel() override;
};
