// Gun-hit colliders: hit entries kept in delivery order, the Get and Set
// code tables of both families, the pose setters and the query functions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/collision/angle/game_angle.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/gun_hit/hit_shape_collider.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

// A one-sided square z = 0, x, y in [-1, 1], facing +z; attributes 0x8ab, 0x8ac.
std::vector<uint8_t> Square() {
    return WriteHitMesh({HitMeshQuad({-1, -1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}, {-1, 1, 0, 1},
                                     0x8ab)});
}

class GunHitTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_bytes = Square();
        m_mesh = CHitMeshCollider::Create(m_bytes.data(), uint32_t(m_bytes.size()));
        ASSERT_NE(nullptr, m_mesh);
        m_sphere = CHitSphereCollider::Create(2.0f);
        ASSERT_NE(nullptr, m_sphere);
    }
    void TearDown() override {
        m_mesh->OnUnregister();
        m_sphere->OnUnregister();
    }
    // A shot from above at (x, y), delivered as the manager would.
    void Shoot(CHitCollider* c, float x, float y, int32_t shooter, uint32_t value) {
        const SHitRay ray = {{x, y, 10, 1}, {0, 0, -1, 1}};
        SHitQuery query = {};
        query.ownerId = shooter;
        query.value = value;
        SHitResult result;
        ASSERT_EQ(1, c->RayTest(&ray, &query, &result));
        query.flags |= SHitQuery::kHasRay;
        query.origin = ray.origin;
        query.direction = ray.direction;
        SCollExchange record = {};
        record.pointer = &query;
        record.pointer2 = &result;
        ASSERT_EQ(1, c->Set(0, &record));
    }
    std::vector<uint8_t> m_bytes;
    CHitMeshCollider* m_mesh = nullptr;
    CHitSphereCollider* m_sphere = nullptr;
};

TEST_F(GunHitTest, TwoDeliveriesAreKeptInOrderInWorldSpace) {
    const QvVector4 at = {5, 0, 0, 1};
    m_mesh->SetPosition(&at);
    Shoot(m_mesh, 5.5f, 0.2f, 11, 0x40a00000);
    Shoot(m_mesh, 4.5f, 0.5f, 12, 7);
    int32_t count = 0, owner = 0;
    ASSERT_EQ(1, CollQuery::GetCount(m_mesh, &count));
    EXPECT_EQ(2, count);
    QvVector4 p;
    ASSERT_EQ(1, CollQuery::GetHitPoint(m_mesh, 1, &p));
    EXPECT_FLOAT_EQ(4.5f, p.x);  // the second delivery, in the world
    EXPECT_FLOAT_EQ(0.5f, p.y);
    ASSERT_EQ(1, CollQuery::GetHitOwner(m_mesh, 0, &owner));
    EXPECT_EQ(11, owner);
    uint32_t value = 0;
    ASSERT_EQ(1, CollQuery::GetHitValue(m_mesh, 0, &value));
    EXPECT_EQ(0x40a00000u, value);
    ASSERT_EQ(1, m_mesh->GetFirstHitPoint(&p));
    EXPECT_FLOAT_EQ(5.5f, p.x);

    // Corner 2 of the hit triangle (0, 1, 2) is read mesh-local.
    QvVector4 c0, c2;
    ASSERT_EQ(1, CollQuery::GetHitCorners(m_mesh, 0, &c0, nullptr, &c2));
    EXPECT_EQ(-1, c0.x);
    EXPECT_EQ(1, c2.x);
    EXPECT_EQ(1, c2.y);

    SHitRay ray;
    ASSERT_EQ(1, CollQuery::GetHitRay(m_mesh, &ray, 1));
    EXPECT_EQ(4.5f, ray.origin.x);
    EXPECT_EQ(0, CollQuery::GetHitRay(m_mesh, nullptr, 1));
    EXPECT_EQ(0, CollQuery::GetHitPoint(m_mesh, 2, &p));

    SCollExchange clear = {};
    EXPECT_EQ(1, m_mesh->Set(2, &clear));
    EXPECT_EQ(0, m_mesh->HasHits());
    EXPECT_EQ(0, m_mesh->GetFirstHitPoint(&p));
}

TEST_F(GunHitTest, HitEntryCodes) {
    // Entry 0: query only, no ray flag; entry 1: result only.
    SHitQuery query = {};
    query.ownerId = 21;
    SHitResult result = {};
    result.hit = 1;
    result.attribute = 0x8ab;
    result.element = 0;
    result.triangle = 1;
    result.boundingRadius = 2.5f;
    SCollExchange x = {};
    x.pointer = &query;
    ASSERT_EQ(1, m_mesh->Set(0, &x));
    x = {};
    x.pointer2 = &result;
    ASSERT_EQ(1, m_mesh->Set(0, &x));
    SHitResult outside = result;
    outside.element = 3;  // beyond the hit data
    x.pointer2 = &outside;
    ASSERT_EQ(1, m_mesh->Set(0, &x));

    struct Case {
        int32_t code, hit, corner;
        int answer;
        int32_t value;
    };
    const Case cases[] = {
        {4, 1, 0, 1, 1},      {4, 0, 0, 0, -9},  // entry 0 has no result
        {7, 1, 0, 1, 0},      {8, 1, 0, 1, 1},     {10, 1, 0, 1, 0xab}, {11, 1, 0, 1, 0x800},
        {13, 0, 0, 1, 0},     {14, 0, 0, 1, 21},   {14, 1, 0, 0, -9},  // entry 1 has no query
        {16, 0, 0, 0, -9},    // the query's ray flag is clear
        {9, 1, 2, 1, -9},     {9, 1, 3, 0, -9},    {9, 1, -1, 0, -9},  {9, 2, 0, 0, -9},
        {5, 3, 0, 0, -9},     {5, -1, 0, 0, -9},   {23, 0, 0, 0, -9},
    };
    for (const Case& c : cases) {
        SCollExchange r = {};
        r.value = c.hit;
        r.value2 = c.corner;
        SHitRay buffer;
        r.pointer2 = &buffer;
        const int answer = m_mesh->Get(c.code, &r);
        EXPECT_EQ(c.answer, answer) << c.code << " hit " << c.hit << " corner " << c.corner;
        if (answer == 1 && c.value != -9) {
            EXPECT_EQ(c.value, r.value) << c.code;
        }
        if (answer == 0) {
            EXPECT_EQ(c.hit, r.value) << "record unchanged " << c.code;
        }
    }
    QvVector4 centre;
    float radius = 0;
    ASSERT_EQ(1, CollQuery::GetHitBounds(m_mesh, 1, &centre, &radius));
    EXPECT_EQ(2.5f, radius);
}

TEST_F(GunHitTest, CodesWithoutHitsForBothFamilies) {
    struct Case {
        int32_t code;
        int meshAnswer;
        int32_t meshValue;
        int shapeAnswer;
        int32_t shapeValue;
    };
    // -9: the value is not compared.
    const Case cases[] = {
        {0, 1, 0, 1, 0},   {2, 1, 0, 1, 0},   {3, 1, 0, 1, 0},   {4, 0, -9, 0, -9},
        {7, 0, -9, 0, -9}, {9, 0, -9, 0, -9}, {13, 0, -9, 1, 0}, {14, 0, -9, 0, -9},
        {19, 1, 0, 1, 1},  {20, 1, 1, 0, -9}, {21, 1, 2, 0, -9}, {22, 0, -9, 1, 1},
        {23, 0, -9, 0, -9},
    };
    for (const Case& c : cases) {
        SCollExchange m = {}, s = {};
        EXPECT_EQ(c.meshAnswer, m_mesh->Get(c.code, &m)) << "mesh " << c.code;
        if (c.meshValue != -9) {
            EXPECT_EQ(c.meshValue, m.value) << "mesh " << c.code;
        }
        EXPECT_EQ(c.shapeAnswer, m_sphere->Get(c.code, &s)) << "shape " << c.code;
        if (c.shapeValue != -9) {
            EXPECT_EQ(c.shapeValue, s.value) << "shape " << c.code;
        }
    }
    const int32_t setCodes[] = {1, 2, 5, 6};
    const int meshSet[] = {1, 1, 0, 0}, shapeSet[] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        SCollExchange m = {}, s = {};
        EXPECT_EQ(meshSet[i], m_mesh->Set(setCodes[i], &m)) << setCodes[i];
        EXPECT_EQ(shapeSet[i], m_sphere->Set(setCodes[i], &s)) << setCodes[i];
    }
    const SHitRay ray = {{0.5f, 0.2f, 10, 1}, {0, 0, -1, 1}};
    uint32_t elements = 0, triangles = 0;
    ASSERT_EQ(1, CollQuery::CountRayWork(m_mesh, &ray, &elements, &triangles));
    EXPECT_EQ(1u, elements);
    EXPECT_EQ(1u, triangles);
    EXPECT_EQ(0, CollQuery::CountRayWork(m_sphere, &ray, &elements, &triangles));
}

TEST_F(GunHitTest, AShapeKeepsItsLastRayTestPointAfterSet2) {
    const SHitRay ray = {{0, 0, 10, 1}, {0, 0, -1, 1}};
    SHitQuery query = {};
    SHitResult result;
    ASSERT_EQ(1, m_sphere->RayTest(&ray, &query, &result));
    query.mode = 1;
    EXPECT_EQ(0, m_sphere->RayTest(&ray, &query, &result));
    EXPECT_EQ(0, m_sphere->RayTest(&ray, nullptr, &result));
    SCollExchange x = {};
    x.pointer = &query;
    ASSERT_EQ(1, m_sphere->Set(0, &x));
    int32_t flag = 0;
    ASSERT_EQ(1, CollQuery::GetFlag(m_sphere, &flag));
    EXPECT_EQ(1, flag);
    ASSERT_EQ(1, m_sphere->Set(2, nullptr));
    QvVector4 p;
    ASSERT_EQ(1, CollQuery::GetHitPoint(m_sphere, 0, &p));
    EXPECT_FLOAT_EQ(2.0f, p.z);
    ASSERT_EQ(1, CollQuery::GetFlag(m_sphere, &flag));
    EXPECT_EQ(0, flag);
    int32_t owner;
    EXPECT_EQ(0, CollQuery::GetHitOwner(m_sphere, 0, &owner));
}

TEST_F(GunHitTest, ShapeRayOnlyWhenItsQueryHadAHit) {
    SHitQuery query = {};
    query.ownerId = 5;
    SCollExchange x = {};
    x.pointer = &query;
    m_sphere->Set(0, &x);
    SHitRay ray;
    EXPECT_EQ(0, CollQuery::GetHitRay(m_sphere, &ray, 0));
    query.flags = SHitQuery::kHasRay;
    query.origin = {1, 2, 3, 1};
    m_sphere->Set(0, &x);
    ASSERT_EQ(1, CollQuery::GetHitRay(m_sphere, &ray, 0));
    EXPECT_EQ(2, ray.origin.y);
    SHitQuery copy;
    ASSERT_EQ(1, CollQuery::GetHitQuery(m_sphere, &copy, 0));
    EXPECT_EQ(5, copy.ownerId);
}

TEST_F(GunHitTest, AnglesAreReducedWithTheirSign) {
    QvQuaternion expected;
    Math::AnglesToRotation(&expected, -4464, 0, 0);
    const QvAngleVector angles = {-70000, 0, 0};
    for (CHitCollider* c : {static_cast<CHitCollider*>(m_mesh), static_cast<CHitCollider*>(m_sphere)}) {
        ASSERT_EQ(1, CollQuery::SetAngles(c, &angles));
        QvQuaternion q;
        ASSERT_EQ(1, CollQuery::GetRotation(c, &q));
        EXPECT_FLOAT_EQ(expected.x, q.x);
        EXPECT_FLOAT_EQ(expected.w, q.w);
    }
    EXPECT_EQ(0, CollQuery::SetAngles(m_mesh, nullptr));
    const QvQuaternion identity = {0, 0, 0, 1};
    m_mesh->SetRotation(&identity);
    m_mesh->SetAngles(&angles);
    EXPECT_FLOAT_EQ(expected.x, m_mesh->GetRotationPtr()->x);
}

TEST_F(GunHitTest, Set3And4WriteFlags2EvenInRebuildMode) {
    SShapeTransform* pose = m_mesh->GetPose();
    const QvVector4 at = {3, 0, 0, 1};
    pose->m_Flags = SShapeTransform::kRebuildAlways;
    m_mesh->SetPosition(&at);
    EXPECT_EQ(SShapeTransform::kRebuildAlways, pose->m_Flags);
    for (int32_t code : {3, 4}) {
        pose->m_Flags = SShapeTransform::kRebuildAlways;
        SCollExchange x = {};
        x.vector = code == 3 ? at : QvVector4{0, 0, 0, 1};
        ASSERT_EQ(1, m_mesh->Set(code, &x));
        // Flags 2 (then cached by the bound update): the rebuild mode is gone.
        EXPECT_EQ(0u, pose->m_Flags & SShapeTransform::kRebuildAlways) << code;
    }
    // The world bounding sphere follows the pose.
    SCollExchange x = {};
    ASSERT_EQ(1, m_mesh->Get(1, &x));
    EXPECT_FLOAT_EQ(3.0f, x.vector.x);
    QvMatrix m = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}};
    ASSERT_EQ(1, CollQuery::SetMatrix(m_sphere, &m));
    QvVector4 p;
    ASSERT_EQ(1, CollQuery::GetPosition(m_sphere, &p));
    EXPECT_EQ(8, p.y);
}

TEST(GunHitCreateTest, ARefusedBlockCreatesNothing) {
    std::vector<uint8_t> bytes = Square();
    bytes[6] = 0xff;  // element count past the block
    EXPECT_EQ(nullptr, CHitMeshCollider::Create(bytes.data(), uint32_t(bytes.size())));
    EXPECT_EQ(nullptr, CHitMeshNearestCollider::Create(bytes.data(), 16));
    std::vector<uint8_t> good = Square();
    CHitMeshNearestCollider* a = CHitMeshNearestCollider::Create(good.data(), uint32_t(good.size()));
    CHitMeshCollider* b = CHitMeshCollider::Create(good.data(), uint32_t(good.size()));
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);  // the shared block is relocated once
    EXPECT_NE(a->GetOwner(), b->GetOwner());
    a->OnUnregister();
    b->OnUnregister();
}

}  // namespace
