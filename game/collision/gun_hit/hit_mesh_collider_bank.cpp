// Mesh gun-hit colliders made from the hit data of a data-bank item.
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/hit_mesh/hit_mesh_bank.h"

CHitMeshCollider* CHitMeshCollider::CreateFromBank(int32_t bank, int32_t item) {
    void* data = nullptr;
    uint32_t size = 0;
    return HitMesh::BankPayload(bank, item, &data, &size) ? Create(data, size) : nullptr;
}

CHitMeshNearestCollider* CHitMeshNearestCollider::CreateFromBank(int32_t bank, int32_t item) {
    void* data = nullptr;
    uint32_t size = 0;
    return HitMesh::BankPayload(bank, item, &data, &size) ? Create(data, size) : nullptr;
}
