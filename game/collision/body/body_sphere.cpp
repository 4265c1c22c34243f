// Sphere bodies.
#include <new>

#include "game/collision/body/body_collider.h"
#include "game/collision/hit_shape/hit_test.h"
#include "game/flow/app/app_main.h"

// Tests a sphere body against other spheres and hit meshes and keeps the outcome in its hit state.
// The constructor and Set both call Update straight after changing the pose, so the tests find it
// current. Only a group of exactly 1 is kept; a value such as 2 or -1 becomes 0. Bodies come from
// Create on the heap and delete themselves when unregistered.
CBodySphere::CBodySphere(float radius, const QvVector4* position, int32_t group)
    : m_Handle(AppNewObjectId()), m_Radius(radius), m_Group(group == 1 ? 1 : 0) {
    const QvVector4 origin = {0, 0, 0, 1.0f};
    const QvQuaternion none = {0, 0, 0, 1.0f};
    SShapeTransform::Init(&m_Pose, position != nullptr ? position : &origin, &none);
    SShapeTransform::Update(&m_Pose);
}

CBodySphere* CBodySphere::Create(float radius, const QvVector4* position, int32_t group) {
    return new (std::nothrow) CBodySphere(radius, position, group);
}

int CBodySphere::OnUnregister() {
    delete this;
    return 0;
}

int CBodySphere::TestSphere(const QvVector4* point, float radius, const BodyHitInfo* info) {
    const int hit = HitTest::SphereBound(point, radius, m_Radius, &m_Pose);
    return m_State.Record(hit, *point, radius, info);
}

int CBodySphere::TestMesh(const SHitMesh* mesh, SShapeTransform* pose, const BodyHitInfo* info) {
    const int hit = HitMesh::SphereTest(&m_Pose.m_Position, m_Radius, mesh, pose);
    QvVector4 centre = {0, 0, 0, 1.0f};
    float radius = 0.0f;
    // The contact is the other mesh's bounds, whereas TestSphere records the incoming sphere.
    if (hit != 0) HitMesh::GetBounds(&centre, &radius, mesh, pose);
    return m_State.Record(hit, centre, radius, info);
}

int CBodySphere::Set(int32_t code, const QvVector4* data) {
    if (code == kSetClear) {
        m_State.hit = 0;
        return 1;
    }
    if (code == kSetPosition && data != nullptr) {
        m_Pose.m_Position = *data;
        m_Pose.m_Flags = SShapeTransform::kBuild;
        SShapeTransform::Update(&m_Pose);
        return 1;
    }
    // A rotation ends here too, as does a position without data; neither changes the body.
    return 0;
}

int CBodySphere::Get(int32_t code, SCollExchange* out) {
    if (code == kGetGroup) {
        out->value = m_Group;
        return 1;
    }
    const int answer = m_State.Get(code, out);
    return answer < 0 ? 0 : answer;
}
