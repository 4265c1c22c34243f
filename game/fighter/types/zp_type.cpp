// The character of a type: built on its variant's set-up row and its
// constant table, answering from the type's data.
#include "game/fighter/types/zp_type_info.h"
#include "game/fighter/types/zp_types.h"

namespace {

// Variant 1 is b; any other word is a.
const MotionSetupRecord& ZpTypeSetup(int32_t type, int32_t variant) {
    return ZpTypeGetInfo(type)->setups[variant == 1 ? 1 : 0];
}

}  // namespace

CZpType::CZpType(MlTask* parent, const CreateParam& param, int32_t type)
    : CZp(parent, param, ZpTypeSetup(type, param.variant), &ZpTypeGetInfo(type)->table),
      m_info(ZpTypeGetInfo(type)) {}

int32_t CZpType::GetVariantNode(int32_t index) const {
    return m_info->variantNodes[index >= 0 && index <= 14 ? index : 0];
}
