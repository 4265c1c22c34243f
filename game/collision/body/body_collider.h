// Body colliders: the volumes of solid things that attackers bump, hit or
// sweep with a sphere or a hit mesh. A touched body remembers, until the
// frame's end, that it was hit, where, and the attacker's record.
#pragma once

#include <cstdint>

#include "game/collision/collider/coll_obj.h"
#include "game/collision/hit_mesh/hit_mesh.h"
#include "game/collision/hit_mgr/hit_collider.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_quaternion.h"

// The attacker's record, copied into the body that was hit.
struct BodyHitInfo {
    int32_t source;  // the attacker's serial handle
    float power;
    int32_t kind;  // 3 boss attack, 5 character's shot, 6 crane or train, 8 and 10 boss units
    int32_t area;  // the attacker's area number 0 to 3, or 0
    QvVector4 position;

    // Words 0 to 6 zero, word 7 1.0.
    static void Clear(BodyHitInfo* info);
    // The four words; position (0, 0, 0, 1), or a copy of the one given.
    static void Set(BodyHitInfo* info, int32_t source, float power, int32_t kind, int32_t area);
    static void Set(BodyHitInfo* info, int32_t source, float power, int32_t kind, int32_t area,
                    const QvVector4* position);
};
static_assert(sizeof(BodyHitInfo) == 8 * 4);

class CBodyCollider : public virtual CCollObj {
public:
    // Set codes: 0 clear the hit flag; 1 position; 2 rotation quaternion.
    static constexpr int32_t kSetClear = 0, kSetPosition = 1, kSetRotation = 2;
    // Get codes: 0 group; 1 hit flag; while hit: 2 hit point (vector) and
    // hit value (value), 3 kind, 4 source, 6 power; mesh bodies: 7 hit data
    // (pointer), 8 pose (pointer).
    static constexpr int32_t kGetGroup = 0, kGetHit = 1, kGetHitPoint = 2, kGetKind = 3,
                             kGetSource = 4, kGetPower = 6, kGetHitData = 7, kGetPose = 8;

    // A query sphere against the body; records the outcome; 1 on a hit.
    virtual int TestSphere(const QvVector4* point, float radius, const BodyHitInfo* info) = 0;
    // Another body's hit mesh under its pose against the body; likewise.
    virtual int TestMesh(const SHitMesh* mesh, SShapeTransform* pose, const BodyHitInfo* info) = 0;
    virtual int Set(int32_t code, const QvVector4* data) = 0;
    virtual int Get(int32_t code, SCollExchange* out) = 0;

    // Accessors over Get and Set: false when the code answers false, the
    // outputs then untouched.
    bool IsHit();
    bool GetHitPoint(QvVector4* point, float* value);
    bool GetHitKind(int32_t* kind);
    bool GetHitSource(int32_t* source);
    bool GetHitPower(float* power);
    // Code 5, which no body answers.
    bool GetHitCode5(int32_t* value);
    bool SetPosition(const QvVector4* position);
    bool SetRotation(const QvQuaternion* rotation);
    bool SetRotationAngles(const QvAngleVector* angles);
};

// What every body keeps about the frame's last test.
struct SBodyHitState {
    int32_t hit = 0;
    QvVector4 point = {0, 0, 0, 0};
    float value = 0.0f;
    BodyHitInfo info;

    SBodyHitState() { BodyHitInfo::Clear(&info); }
    // Stores the outcome; on a hit the point, value and a copy of the
    // record (all zero without one). Answers the outcome.
    int Record(int outcome, const QvVector4& at, float radius, const BodyHitInfo* record);
    // Get codes 1 to 6; -1 for codes it does not answer.
    int Get(int32_t code, SCollExchange* out) const;
};

// A sphere at the collider's position; group 1 or 0.
class CBodySphere : public CBodyCollider {
public:
    static CBodySphere* Create(float radius, const QvVector4* position = nullptr,
                               int32_t group = 0);

    int32_t GetOwner() override { return m_Handle; }
    int OnRegister() override { return 0; }
    int OnUnregister() override;
    int TestSphere(const QvVector4* point, float radius, const BodyHitInfo* info) override;
    int TestMesh(const SHitMesh* mesh, SShapeTransform* pose, const BodyHitInfo* info) override;
    int Set(int32_t code, const QvVector4* data) override;
    int Get(int32_t code, SCollExchange* out) override;

private:
    CBodySphere(float radius, const QvVector4* position, int32_t group);

    int32_t m_Handle;
    float m_Radius;
    SShapeTransform m_Pose;
    int32_t m_Group;
    SBodyHitState m_State;
};

// Bodies over hit data used in place in a data bank; no group.
class CBodyMeshBase : public CBodyCollider {
public:
    int32_t GetOwner() override { return m_Handle; }
    int OnRegister() override { return 0; }
    int OnUnregister() override;
    int Set(int32_t code, const QvVector4* data) override;
    int Get(int32_t code, SCollExchange* out) override;

    // mesh: a block that passed HitMesh::Prepare.
    CBodyMeshBase(SHitMesh* mesh, const QvVector4* position, const QvAngleVector* angles);

protected:
    // The block's bounding sphere under the pose.
    void OwnBounds(QvVector4* centre, float* radius);

    int32_t m_Handle;
    SHitMesh* m_Mesh;
    SShapeTransform m_Pose;
    SBodyHitState m_State;
};

// The hit mesh itself.
class CBodyMesh : public CBodyMeshBase {
public:
    // The block (`size` bytes) is checked and relocated once; null when it
    // is refused or allocation fails. The posed forms take a position and
    // three angles.
    static CBodyMesh* Create(void* data, uint32_t size, const QvVector4* position = nullptr,
                             const QvAngleVector* angles = nullptr);
    static CBodyMesh* CreateFromBank(int32_t bank, int32_t item,
                                     const QvVector4* position = nullptr,
                                     const QvAngleVector* angles = nullptr);

    int TestSphere(const QvVector4* point, float radius, const BodyHitInfo* info) override;
    int TestMesh(const SHitMesh* mesh, SShapeTransform* pose, const BodyHitInfo* info) override;

    using CBodyMeshBase::CBodyMeshBase;
};

// The same hit data, tested only by its elements' bounding spheres.
class CBodyBounds : public CBodyMeshBase {
public:
    static CBodyBounds* Create(void* data, uint32_t size, const QvVector4* position = nullptr,
                               const QvAngleVector* angles = nullptr);
    static CBodyBounds* CreateFromBank(int32_t bank, int32_t item,
                                       const QvVector4* position = nullptr,
                                       const QvAngleVector* angles = nullptr);

    int TestSphere(const QvVector4* point, float radius, const BodyHitInfo* info) override;
    int TestMesh(const SHitMesh* mesh, SShapeTransform* pose, const BodyHitInfo* info) override;

    using CBodyMeshBase::CBodyMeshBase;
};

// The program-wide body list. It owns nothing it lists: owners Remove, then
// call OnUnregister to delete.
namespace CBodyMgr {

// False when a listed collider has the same owner value.
bool Add(CBodyCollider* collider);
// Removes the first listed collider with the same owner value (order kept).
bool Remove(CBodyCollider* collider);
bool RemoveAll();
int32_t Count();
// Room in the list's present block.
int32_t Capacity();
// TestSphere on every listed collider (all of them, or those whose group is
// 0 / 1); true when any reported a hit.
bool TestAll(const QvVector4* point, float radius, const BodyHitInfo* info);
bool TestAllGroup0(const QvVector4* point, float radius, const BodyHitInfo* info);
bool TestAllGroup1(const QvVector4* point, float radius, const BodyHitInfo* info);
// The collider's hit data and pose (Get 7 and 8; false without) tested with
// TestMesh on every listed collider, or on those of group 0 / 1.
bool TestMeshAll(CBodyCollider* collider, const BodyHitInfo* info);
bool TestMeshGroup0(CBodyCollider* collider, const BodyHitInfo* info);
bool TestMeshGroup1(CBodyCollider* collider, const BodyHitInfo* info);
// Clears every hit flag (Set 0).
void Update();
// Both empty the list.
void Create();
void Destroy();
// Listed collider i, for tests and tools (null outside the list).
CBodyCollider* At(int32_t i);

}  // namespace CBodyMgr
