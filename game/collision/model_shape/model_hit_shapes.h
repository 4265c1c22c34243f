// A fighting character's hit shapes: spheres, capsules and open tubes hung
// on its skeleton's nodes in three parts (0 what gun shots hit, 1 what other
// bodies touch, 2 its own attack volumes). The object is both a gun-hit
// collider and a body collider, registered in both registries for its whole
// life, and turns every hit into a hit event of its character.
#pragma once

#include <cstdint>

#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mgr/hit_collider.h"

class CZp;
class HyObject;

// Hit-shape data of one part, little-endian; count shapes follow.
struct SHitShapeData {
    uint32_t unused0;
    uint32_t count;
    uint32_t unused8[2];
};
static_assert(sizeof(SHitShapeData) == 16);

struct SHitShapeEntry {
    static constexpr uint32_t kSphere = 0, kCapsuleX = 1, kTubeX = 2;

    uint32_t node;  // skeleton node; the hit part of a gun hit
    uint32_t kind;
    float dims[3];  // sphere radius | capsule radius, length | tube radius Y, Z, length
    uint32_t unused20[3];
    QvVector4 offset;      // from the node
    QvQuaternion rotation;  // relative to the node
};
static_assert(sizeof(SHitShapeEntry) == 64);

// Where the three parts' data lie: items of one data bank.
struct SHitShapeRef {
    int32_t bank;
    int32_t items[3];
};

namespace HitShapeData {

// The part's shapes in a block of `size` bytes, with their count; null (and
// a report) when the block is missing, misaligned or too small for its
// count.
const SHitShapeEntry* Shapes(const void* data, uint32_t size, uint32_t* count);

}  // namespace HitShapeData

// The gun-hit face: its Set and Get under names of their own, since the body
// face has a Get of the same form.
class CHitColliderFace : public CHitCollider {
public:
    int Set(int32_t code, SCollExchange* record) final { return GunSet(code, record); }
    int Get(int32_t code, SCollExchange* record) final { return GunGet(code, record); }

protected:
    virtual int GunSet(int32_t code, SCollExchange* record) = 0;
    virtual int GunGet(int32_t code, SCollExchange* record) = 0;
};

class CBodyColliderFace : public CBodyCollider {
public:
    int Set(int32_t code, const QvVector4* data) final { return BodySet(code, data); }
    int Get(int32_t code, SCollExchange* out) final { return BodyGet(code, out); }

protected:
    virtual int BodySet(int32_t code, const QvVector4* data) = 0;
    virtual int BodyGet(int32_t code, SCollExchange* out) = 0;
};

class CModelHitShapes : public CHitColliderFace, public CBodyColliderFace {
public:
    static constexpr int kParts = 3;

    // Takes each part's data from its bank item (a missing item, payload or
    // a count that does not fit leaves the part empty), allocates the poses
    // and registers with the hit manager and the body list.
    CModelHitShapes(CZp* owner, const SHitShapeRef* ref);
    // The same over blocks the caller holds (null for an empty part).
    CModelHitShapes(CZp* owner, const void* const data[kParts], const uint32_t size[kParts]);
    ~CModelHitShapes() override;
    CModelHitShapes(const CModelHitShapes&) = delete;
    CModelHitShapes& operator=(const CModelHitShapes&) = delete;

    int32_t GetOwner() override;
    int OnRegister() override;
    int OnUnregister() override;

    // Part 0's shapes; the last shape in data order that the ray hits wins.
    // Only query mode 0.
    int RayTest(const SHitRay* ray, const SHitQuery* query, SHitResult* result) override;
    int PreTest(const SHitRay*) override { return 1; }
    int BoundTest(const QvVector4*, float) override { return 1; }

    // Part 1's shapes: the first one touched becomes a hit event.
    int TestSphere(const QvVector4* point, float radius, const BodyHitInfo* info) override;
    int TestMesh(const SHitMesh*, SShapeTransform*, const BodyHitInfo*) override { return 0; }

    // Every part-2 shape against the group-0 bodies; the last call's answer.
    int TestAttack(const BodyHitInfo* info);
    // Poses every shape: world x node matrix x (shape rotation, offset).
    // The model is the motion player's part object 0 (CMotionPlayer::GetModel),
    // whose node matrices every update of the player sets; shapes whose node
    // it lacks keep their pose.
    void UpdateMatrices(const QvMatrix* world, const HyObject* model);

    // Any part: a ray test giving the hit node, and a sphere test.
    int RayTestPart(int32_t part, const SHitRay* ray, int32_t* node, SHitResult* result);
    int SphereTestPart(int32_t part, const QvVector4* centre, float radius);

    uint32_t GetShapeCount(int32_t part) const;
    const SShapeTransform* GetPose(int32_t part, uint32_t shape) const;
    int32_t GetHitPart() const { return m_HitPart; }
    int32_t GetHitFlag() const { return m_HitFlag; }

protected:
    int GunSet(int32_t code, SCollExchange* record) override;
    int GunGet(int32_t code, SCollExchange* record) override;
    int BodySet(int32_t code, const QvVector4* data) override;
    int BodyGet(int32_t code, SCollExchange* out) override;

private:
    void Build(const void* const data[kParts], const uint32_t size[kParts]);
    // The shape's ray test into the own result; kinds above 2 never hit.
    int RayShape(int32_t part, uint32_t i, const SHitRay* ray);
    int SphereShape(int32_t part, uint32_t i, const QvVector4* centre, float radius);

    CZp* m_Owner;
    const SHitShapeEntry* m_Shapes[kParts] = {};
    uint32_t m_Counts[kParts] = {};
    SShapeTransform* m_Poses[kParts] = {};
    int32_t m_HitPart = 0;
    int32_t m_HitFlag = 0;
    SHitResult m_Result{};
    SHitQuery m_Query{};
    BodyHitInfo m_Contact{};
};
