// The charge an arm carries.
#include "game/gimmick/factory_arm/gim_arm_charge.h"

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/factory_arm/gim_factory_common.h"

// Creates the charge's model once; the base class's Main calls this again each frame while the
// model is still null.
void CGimArmCharge::MakeModel() {
    if (m_LoadModelObj == nullptr) m_LoadModelObj = DataBank_NewObject(GIM_FACTORY_BANK, 0);
}
