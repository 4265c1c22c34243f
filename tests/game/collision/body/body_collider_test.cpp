// Body colliders and the body list: registration, growth, the three kinds'
// sphere and mesh tests, hit records and codes, group tests.
#include <gtest/gtest.h>

#include <vector>

#include "game/collision/body/body_collider.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The body list is shared by the whole program, so it is emptied before and after each test;
// otherwise colliders left from one test would be counted and hit in the next.
struct BodyFixture : ::testing::Test {
    void SetUp() override { CBodyMgr::RemoveAll(); }
    void TearDown() override {
        CBodyMgr::RemoveAll();
        // The list is emptied first, so it no longer holds these pointers when OnUnregister runs
        // on them.
        for (CBodyCollider* c : owned) c->OnUnregister();
    }
    template <class T>
    T* Keep(T* collider) {
        // A null collider is handed back for the test to assert on but is not recorded, since
        // TearDown calls through each recorded pointer.
        if (collider != nullptr) owned.push_back(collider);
        return collider;
    }
    // A box body from (0,0,0) to (2,2,2) placed at `at`.
    Bytes box = WriteHitMesh({HitMeshBox({0, 0, 0, 1}, {2, 2, 2, 1}, 4)});
    std::vector<CBodyCollider*> owned;
};

TEST_F(BodyFixture, ListRefusesDuplicatesGrowsAndKeepsOrder) {
    CBodySphere* first = Keep(CBodySphere::Create(1.0f));
    ASSERT_TRUE(CBodyMgr::Add(first));
    // The refused second Add must leave the count at 1.
    EXPECT_FALSE(CBodyMgr::Add(first));
    EXPECT_EQ(1, CBodyMgr::Count());
    std::vector<CBodyCollider*> added = {first};
    for (int i = 1; i < 33; ++i) {
        added.push_back(Keep(CBodySphere::Create(1.0f)));
        ASSERT_TRUE(CBodyMgr::Add(added.back()));
    }
    EXPECT_EQ(33, CBodyMgr::Count());
    EXPECT_GE(CBodyMgr::Capacity(), 33);
    // Compares every entry with the order of adding, so entries lost or shuffled while the list
    // grew would show here.
    for (int i = 0; i < 33; ++i) EXPECT_EQ(added[i], CBodyMgr::At(i)) << i;
    ASSERT_TRUE(CBodyMgr::Remove(added[5]));
    EXPECT_FALSE(CBodyMgr::Remove(added[5]));
    EXPECT_EQ(added[6], CBodyMgr::At(5)) << "later entries move down";
    EXPECT_TRUE(CBodyMgr::RemoveAll());
    EXPECT_FALSE(CBodyMgr::Remove(first)) << "emptied: the owner's Remove answers false";
    // After RemoveAll, Create must leave an empty list that can be queried.
    CBodyMgr::Create();
    EXPECT_EQ(0, CBodyMgr::Count());
}

TEST_F(BodyFixture, SphereTestsStoreTheOutcomeEveryTime) {
    const QvVector4 at = {10, 0, 0, 1};
    CBodySphere* s = Keep(CBodySphere::Create(2.0f, &at));
    BodyHitInfo info;
    const QvVector4 from = {1, 2, 3, 1};
    // The arguments after the record are source, power and kind. The position (1, 2, 3) must not
    // turn up as the hit point: GetHitPoint below reports the centre and radius of the query
    // sphere instead.
    BodyHitInfo::Set(&info, 77, 2.5f, 5, 3, &from);
    const QvVector4 touching = {13, 0, 0, 1}, inside = {12.99f, 0, 0, 1}, far = {20, 0, 0, 1};
    // The centres are 3 apart and the radii add up to 2 + 1 = 3, which is still a miss; at 12.99
    // the distance is 2.99 and the spheres hit.
    EXPECT_EQ(0, s->TestSphere(&touching, 1.0f, &info)) << "exactly the sum of the radii";
    EXPECT_FALSE(s->IsHit());
    ASSERT_EQ(1, s->TestSphere(&inside, 1.0f, &info));
    int32_t kind = 0, source = 0;
    float power = 0, value = 0;
    QvVector4 point;
    ASSERT_TRUE(s->GetHitKind(&kind));
    ASSERT_TRUE(s->GetHitSource(&source));
    ASSERT_TRUE(s->GetHitPower(&power));
    ASSERT_TRUE(s->GetHitPoint(&point, &value));
    EXPECT_EQ(5, kind);
    EXPECT_EQ(77, source);
    EXPECT_FLOAT_EQ(2.5f, power);
    EXPECT_FLOAT_EQ(12.99f, point.x);
    EXPECT_FLOAT_EQ(1.0f, value);
    EXPECT_EQ(0, s->TestSphere(&far, 1.0f, &info));
    EXPECT_FALSE(s->IsHit()) << "a miss after a hit clears it";
    // With no hit stored the getter answers false and writes nothing, so kind keeps the 5 read
    // earlier.
    EXPECT_FALSE(s->GetHitKind(&kind));
    EXPECT_EQ(5, kind) << "output untouched";

    // A hit without a record still counts, but its kind and power read as zero and do not keep the
    // values of the earlier hit.
    ASSERT_EQ(1, s->TestSphere(&inside, 1.0f, nullptr));
    ASSERT_TRUE(s->GetHitKind(&kind));
    ASSERT_TRUE(s->GetHitPower(&power));
    EXPECT_EQ(0, kind);
    EXPECT_EQ(0.0f, power);
    SCollExchange e{};
    ASSERT_EQ(1, s->Get(CBodyCollider::kGetHit, &e));
    BodyHitInfo cleared;
    BodyHitInfo::Clear(&cleared);
    EXPECT_EQ(1.0f, cleared.position.w);
    EXPECT_EQ(0, cleared.source);
}

// A fresh state and a record made by Set without a position both have 1 in position.w. Recording a
// hit with no record zeroes that word too, so the result differs from a cleared record, whose w is
// 1.
TEST(BodyHitInfoTest, NoRecordZeroFillsWordSeven) {
    SBodyHitState state;
    EXPECT_EQ(1.0f, state.info.position.w);
    ASSERT_EQ(1, state.Record(1, {1, 1, 1, 1}, 2.0f, nullptr));
    EXPECT_EQ(0.0f, state.info.position.w);
    BodyHitInfo info;
    BodyHitInfo::Set(&info, 1, 1.0f, 3, 0);
    EXPECT_EQ(1.0f, info.position.w);
}

TEST_F(BodyFixture, CodesByClassAndHitState) {
    CBodySphere* sphere = Keep(CBodySphere::Create(1.0f, nullptr, 1));
    CBodyMesh* mesh = Keep(CBodyMesh::Create(box.data(), uint32_t(box.size())));
    CBodyBounds* bounds = Keep(CBodyBounds::Create(box.data(), uint32_t(box.size())));
    ASSERT_NE(nullptr, mesh);
    ASSERT_NE(nullptr, bounds);
    struct Case {
        const char* what;
        CBodyCollider* body;
        int group;
        // True for the mesh and the bounds, which answer codes 7 and 8 and accept a rotation; the
        // sphere does neither.
        bool meshCodes;
    } bodies[] = {{"sphere", sphere, 1, false}, {"mesh", mesh, 0, true},
                  {"bounds", bounds, 0, true}};
    const QvVector4 centre = {2, 1, 1, 1};  // straddles the box's face x = 2
    for (const Case& b : bodies) {
        // The state without a hit has to come first, because the TestSphere call stores a hit that
        // nothing in this loop clears.
        for (int hit : {0, 1}) {
            if (hit) {
                ASSERT_EQ(1, b.body->TestSphere(&centre, 2.0f, nullptr)) << b.what;
            }
            SCollExchange e{};
            ASSERT_EQ(1, b.body->Get(0, &e));
            EXPECT_EQ(b.group, e.value) << b.what;
            ASSERT_EQ(1, b.body->Get(1, &e));
            EXPECT_EQ(hit, e.value) << b.what;
            // Get returns whether the code was answered. Codes 0 and 1 are answered in both
            // states, these four only while a hit is stored, and 5 and 9 in neither.
            for (int code : {2, 3, 4, 6}) EXPECT_EQ(hit, b.body->Get(code, &e)) << b.what << code;
            EXPECT_EQ(0, b.body->Get(5, &e)) << b.what;
            EXPECT_EQ(b.meshCodes ? 1 : 0, b.body->Get(7, &e)) << b.what;
            EXPECT_EQ(b.meshCodes ? 1 : 0, b.body->Get(8, &e)) << b.what;
            EXPECT_EQ(0, b.body->Get(9, &e)) << b.what;
            int32_t v = 0;
            EXPECT_FALSE(b.body->GetHitCode5(&v)) << b.what;
        }
        const QvVector4 moved = {50, 0, 0, 1};
        const QvQuaternion none = {0, 0, 0, 1};
        EXPECT_TRUE(b.body->SetPosition(&moved)) << b.what;
        EXPECT_EQ(b.meshCodes, b.body->SetRotation(&none)) << b.what;
        EXPECT_EQ(0, b.body->Set(3, &moved)) << b.what;
        // The same query hit before the move, so this miss shows that the new position is used by
        // the test.
        EXPECT_EQ(0, b.body->TestSphere(&centre, 2.0f, nullptr)) << b.what << " moved away";
        EXPECT_EQ(1, b.body->Set(0, nullptr));
    }
}

TEST_F(BodyFixture, MeshAndBoundsAnswerTheirOwnWay) {
    const QvVector4 at = {10, 0, 0, 1};
    CBodyMesh* mesh = Keep(CBodyMesh::Create(box.data(), uint32_t(box.size()), &at));
    CBodyBounds* bounds = Keep(CBodyBounds::Create(box.data(), uint32_t(box.size()), &at));
    // Beyond a box corner, within the element's bounding sphere (radius ~1.73
    // about (11, 1, 1)).
    const QvVector4 corner = {12.2f, 2.2f, 1.0f, 1};
    // The nearest point of the box is (12, 2, 1), about 0.28 away and beyond the radius of 0.1.
    // From (11, 1, 1) the query is about 1.70 away, within 1.73 + 0.1, so the bounds report a hit.
    EXPECT_EQ(0, mesh->TestSphere(&corner, 0.1f, nullptr));
    EXPECT_EQ(1, bounds->TestSphere(&corner, 0.1f, nullptr));
    QvVector4 point;
    float value = 0;
    ASSERT_TRUE(bounds->GetHitPoint(&point, &value));
    EXPECT_FLOAT_EQ(12.2f, point.x) << "bounds report the query sphere";
    EXPECT_FLOAT_EQ(0.1f, value);
    // The point is 0.05 outside the face x = 12, within the query radius of 0.1.
    const QvVector4 face = {12.05f, 1, 1, 1};
    ASSERT_EQ(1, mesh->TestSphere(&face, 0.1f, nullptr));
    ASSERT_TRUE(mesh->GetHitPoint(&point, &value));
    EXPECT_NEAR(11.0f, point.x, 1e-4f) << "meshes report their own bounding sphere";
    // Half the diagonal of a box with sides of 2 is the square root of 3, about 1.73, so this is
    // the mesh's own radius and not the query's 0.1.
    EXPECT_GT(value, 1.7f);
}

TEST_F(BodyFixture, MeshSweepsAndGroupTests) {
    const QvVector4 far = {100, 0, 0, 1}, near = {12.2f, 1, 1, 1}, clear = {97, 0, 0, 1};
    // The last argument of Create is the group. Enemy and barrel share one place and size, so only
    // the group can make their results differ.
    CBodySphere* enemy = Keep(CBodySphere::Create(0.5f, &near, 1));
    CBodySphere* barrel = Keep(CBodySphere::Create(0.5f, &near, 0));
    CBodyMesh* wall = Keep(CBodyMesh::Create(box.data(), uint32_t(box.size()), &far));
    const QvVector4 at = {10, 0, 0, 1};
    // The crane is not added to the list; it is the mesh the listed bodies are tested against. Its
    // box ends at x = 12, which is 0.2 from the two spheres of radius 0.5.
    CBodyMesh* crane = Keep(CBodyMesh::Create(box.data(), uint32_t(box.size()), &at));
    for (CBodyCollider* c : {(CBodyCollider*)enemy, (CBodyCollider*)barrel, (CBodyCollider*)wall})
        ASSERT_TRUE(CBodyMgr::Add(c));

    EXPECT_TRUE(CBodyMgr::TestAllGroup1(&near, 1.0f, nullptr));
    EXPECT_TRUE(enemy->IsHit());
    EXPECT_FALSE(barrel->IsHit()) << "group 0 is not tested";
    // Update clears the stored hits, so the next group test starts from a clean state.
    CBodyMgr::Update();
    EXPECT_FALSE(enemy->IsHit());
    // The wall is in group 0 as well and is far away; one hit in the group is enough for a true
    // answer.
    EXPECT_TRUE(CBodyMgr::TestAllGroup0(&near, 1.0f, nullptr));
    EXPECT_FALSE(enemy->IsHit());
    EXPECT_TRUE(barrel->IsHit());
    EXPECT_FALSE(CBodyMgr::TestAllGroup0(&clear, 0.01f, nullptr)) << "near nothing";
    EXPECT_FALSE(barrel->IsHit()) << "the miss cleared it";
    CBodyMgr::Update();

    // Stores a hit beforehand so that the refused call can be seen to leave it alone.
    ASSERT_EQ(1, enemy->TestSphere(&near, 1.0f, nullptr));
    EXPECT_FALSE(CBodyMgr::TestMeshAll(enemy, nullptr)) << "a sphere has no hit data";
    EXPECT_TRUE(enemy->IsHit()) << "nothing was tested";

    BodyHitInfo info;
    BodyHitInfo::Set(&info, 9, 1.0f, 6, 0);
    EXPECT_TRUE(CBodyMgr::TestMeshGroup1(crane, &info));
    int32_t kind = 0;
    ASSERT_TRUE(enemy->GetHitKind(&kind));
    // The kind of 6 from this record replaces the zero stored by the earlier hit without a record.
    EXPECT_EQ(6, kind);
    EXPECT_FALSE(barrel->IsHit());
    // Without the group filter the barrel is hit too, while the wall, whose box starts at x = 100,
    // stays clear of the crane.
    EXPECT_TRUE(CBodyMgr::TestMeshAll(crane, &info));
    EXPECT_TRUE(barrel->IsHit());
    EXPECT_FALSE(wall->IsHit());
}

}  // namespace
