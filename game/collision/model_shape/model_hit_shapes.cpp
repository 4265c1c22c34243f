// A character's hit shapes: construction, posing, and the two registries.
#include "game/collision/model_shape/model_hit_shapes.h"

#include <cstring>

#include "framework/memory/heap.h"
#include "game/collision/hit_mesh/hit_mesh_bank.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/fighter/zp/zp.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/pose/hy_pose.h"

// Turns up to three blocks of shape data into posed collision shapes of one character. Build pairs
// each usable block with a pose array, one pose per shape, and then enters the object in both
// registries. UpdateMatrices refreshes those poses from the skeleton and has to run before tests
// can give meaningful positions. The shape data stay in the caller's or the bank's memory and must
// outlive this object, while the poses belong to it.
CModelHitShapes::CModelHitShapes(CZp* owner, const SHitShapeRef* ref) : m_Owner(owner) {
    const void* data[kParts] = {};
    uint32_t size[kParts] = {};
    for (int p = 0; p < kParts; ++p) {
        void* payload = nullptr;
        if (ref != nullptr && HitMesh::BankPayload(ref->bank, ref->items[p], &payload, &size[p]))
            data[p] = payload;
    }
    Build(data, size);
}

CModelHitShapes::CModelHitShapes(CZp* owner, const void* const data[kParts],
                                 const uint32_t size[kParts])
    : m_Owner(owner) {
    Build(data, size);
}

void CModelHitShapes::Build(const void* const data[kParts], const uint32_t size[kParts]) {
    BodyHitInfo::Clear(&m_Contact);
    for (int p = 0; p < kParts; ++p) {
        uint32_t count = 0;
        const SHitShapeEntry* shapes = HitShapeData::Shapes(data[p], size[p], &count);
        if (shapes == nullptr || count == 0) continue;
        const uint64_t bytes = uint64_t(count) * sizeof(SShapeTransform);
        // A pose is larger than its 64-byte data entry, so the total is checked in 64 bits before
        // it is narrowed for the allocator.
        void* poses = bytes <= UINT32_MAX ? PlHeapAlloc(uint32_t(bytes), 0) : nullptr;
        if (poses == nullptr) continue;
        // Zeroed flags mean local coordinates count as world coordinates until the first
        // UpdateMatrices.
        std::memset(poses, 0, size_t(bytes));
        // Set only once the poses exist, so a nonzero count always comes with both arrays.
        m_Shapes[p] = shapes;
        m_Counts[p] = count;
        m_Poses[p] = static_cast<SShapeTransform*>(poses);
    }
    CHitMgr::Add(this);
    CBodyMgr::Add(this);
}

CModelHitShapes::~CModelHitShapes() {
    // Leaves both registries before the poses go, so neither can reach freed ones.
    CBodyMgr::Remove(this);
    CHitMgr::Remove(this);
    for (SShapeTransform* poses : m_Poses) {
        if (poses != nullptr) PlHeapFree(poses, 0);
    }
}

int32_t CModelHitShapes::GetOwner() { return m_Owner->GetHandle(); }

int CModelHitShapes::OnRegister() { return m_Owner->HoldRef(); }

int CModelHitShapes::OnUnregister() { return m_Owner->DropRef(); }

uint32_t CModelHitShapes::GetShapeCount(int32_t part) const {
    return part >= 0 && part < kParts ? m_Counts[part] : 0;
}

const SShapeTransform* CModelHitShapes::GetPose(int32_t part, uint32_t shape) const {
    // A part out of range counts 0 shapes, so this one comparison rejects it too.
    return shape < GetShapeCount(part) ? &m_Poses[part][shape] : nullptr;
}

void CModelHitShapes::UpdateMatrices(const QvMatrix* world, const HyObject* model) {
    const HyNodeMatrices* nodes = model != nullptr ? model->GetOwnNodeMatrices() : nullptr;
    if (world == nullptr || nodes == nullptr) return;
    for (int p = 0; p < kParts; ++p) {
        for (uint32_t i = 0; i < m_Counts[p]; ++i) {
            const SHitShapeEntry& shape = m_Shapes[p][i];
            if (shape.node >= uint32_t(nodes->nodeCount)) continue;
            QvMatrix local, placed;
            qvQuatToMatrix(&local, &shape.rotation);
            local.m[12] = shape.offset.x;
            local.m[13] = shape.offset.y;
            local.m[14] = shape.offset.z;
            // The rightmost factor acts first: shape, then node, then world.
            qvMtxMultiply(&placed, world, &nodes->matrices[shape.node]);
            SShapeTransform& pose = m_Poses[p][i];
            qvMtxMultiply(&pose.m_LocalToWorld, &placed, &local);
            pose.m_Position = {pose.m_LocalToWorld.m[12], pose.m_LocalToWorld.m[13],
                               pose.m_LocalToWorld.m[14], 1.0f};
            qvQuatFromMatrix(&pose.m_Rotation, &pose.m_LocalToWorld);
            qvMtxInverse(&pose.m_WorldToLocal, &pose.m_LocalToWorld);
            // Both matrices were just written, so they are marked current instead of being rebuilt
            // from position and rotation.
            pose.m_Flags = SShapeTransform::kCached;
        }
    }
}
