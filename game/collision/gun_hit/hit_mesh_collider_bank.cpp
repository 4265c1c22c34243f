// Mesh gun-hit colliders made from the hit data of a data-bank item.
#include "engine/data_bank/bank_data.h"
#include "engine/data_bank/data_bank.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"

namespace {

// The item's payload and its size; false when the item or payload is missing.
bool BankPayload(int32_t bank, int32_t item, void** data, uint32_t* size) {
    auto* raw = dynamic_cast<CBankData*>(DataBank_GetItem(bank, item));
    if (raw == nullptr || raw->GetData() == nullptr) return false;
    *data = raw->GetData();
    *size = raw->GetDataSize();
    return true;
}

}  // namespace

CHitMeshCollider* CHitMeshCollider::CreateFromBank(int32_t bank, int32_t item) {
    void* data = nullptr;
    uint32_t size = 0;
    return BankPayload(bank, item, &data, &size) ? Create(data, size) : nullptr;
}

CHitMeshNearestCollider* CHitMeshNearestCollider::CreateFromBank(int32_t bank, int32_t item) {
    void* data = nullptr;
    uint32_t size = 0;
    return BankPayload(bank, item, &data, &size) ? Create(data, size) : nullptr;
}
