// Hit data from data-bank items.
#include "game/collision/hit_mesh/hit_mesh_bank.h"

#include "engine/data_bank/bank_data.h"
#include "engine/data_bank/data_bank.h"

namespace HitMesh {

// Hands out a raw item's payload in place; a missing item or one of another type fails the cast,
// leaving both outputs untouched.
bool BankPayload(int32_t bank, int32_t item, void** data, uint32_t* size) {
    auto* raw = dynamic_cast<CBankData*>(DataBank_GetItem(bank, item));
    if (raw == nullptr || raw->GetData() == nullptr) return false;
    *data = raw->GetData();
    *size = raw->GetDataSize();
    return true;
}

}  // namespace HitMesh
