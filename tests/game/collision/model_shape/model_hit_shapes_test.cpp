// A character's hit shapes with the character stand-in, posed on an object
// instance as the motion player leaves its part object 0: posing on nodes,
// gun rays, body contacts and their events, attacks, the data checks.
#include <gtest/gtest.h>

#include <vector>

#include "framework/app/screen_mode.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/model_shape/model_hit_shapes.h"
#include "game/fighter/zp/zp.h"
#include "tests/support/bare_chara.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/screen/hy_screen.h"
#include "tests/support/debug_capture.h"
#include "tests/support/object_manager_scope.h"
#include "tests/support/posed_object.h"
#include "tools/formats/hit_shape_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Elements 12 to 14 hold the offset, so transforming a point by the matrix adds (x, y, z) to it.
QvMatrix Translation(float x, float y, float z) {
    QvMatrix m;
    qvMtxIdentity(&m);
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// Node 0 at the character's origin, node 1 five units behind it (-z), node 2
// two units up. The character stands at (100, 0, 0).
struct ShapesFixture : ::testing::Test {
    // Both managers are global and outlive a test, so they are emptied first; otherwise the exact
    // counts checked below would include colliders left by an earlier test.
    void SetUp() override {
        CHitMgr::Destroy();
        CBodyMgr::RemoveAll();
        owner->SetLocalPosition({100, 0, 0, 1});
        nodes[0] = Translation(0, 0, 0);
        nodes[1] = Translation(0, 0, -5);
        nodes[2] = Translation(0, 2, 0);
        // A failed assertion here keeps the test body from running, so no test goes on to use a
        // null posed object.
        ASSERT_TRUE(objects.Ok());
        posed = std::make_unique<PosedObject>(nodes, 3);
        ASSERT_EQ(posed->GetNodeCount(), 3);
        world = Translation(100, 0, 0);
    }
    // The posed object goes while the object manager scope still lives. The shapes follow with the
    // fixture's members, which are destroyed in reverse order of declaration: shapes before
    // blocks, and both before the owner.
    void TearDown() override {
        CHitMgr::Destroy();
        CBodyMgr::RemoveAll();
        posed.reset();
    }
    // Needs three entries, one per part; an empty one is passed as a null pointer with size 0. The
    // bytes are moved into blocks so that they live as long as the shapes. On a second call the
    // new object would be built before the assignment drops the old one, so a test resets shapes
    // first to keep a single collider registered.
    CModelHitShapes* Make(std::vector<Bytes> parts) {
        blocks = std::move(parts);
        const void* data[3];
        uint32_t size[3];
        for (int p = 0; p < 3; ++p) {
            data[p] = blocks[p].empty() ? nullptr : blocks[p].data();
            size[p] = uint32_t(blocks[p].size());
        }
        shapes = std::make_unique<CModelHitShapes>(owner.get(), data, size);
        // Places the shapes in the world: node 2 at (0, 2, 0) under the world offset of 100 ends
        // up at (100, 2, 0).
        shapes->UpdateMatrices(&world, posed->Get());
        return shapes.get();
    }
    BareChara owner{2};  // area 2
    ObjectManagerScope objects;
    std::unique_ptr<PosedObject> posed;
    QvMatrix nodes[3];
    QvMatrix world;
    std::vector<Bytes> blocks;
    std::unique_ptr<CModelHitShapes> shapes;
};

TEST_F(ShapesFixture, RayReportsTheLastShapeInDataOrder) {
    HitShapeWriterShape capsule;
    capsule.node = 2;
    capsule.kind = 1;
    capsule.dims[0] = 0.5f;
    capsule.dims[1] = 4.0f;
    // A sphere of 50 around node 0 would cover each ray below and, being last in the data, would
    // win them. Only a skipped kind lets the other answers come out.
    HitShapeWriterShape unknown = HitShapeSphere(0, 50.0f);
    unknown.kind = 7;
    CModelHitShapes* s = Make({WriteHitShapes({HitShapeSphere(1, 1.0f), HitShapeSphere(0, 1.0f),
                                               capsule, unknown}),
                               {}, {}});
    // The shape of unknown kind still counts, though no ray can hit it.
    ASSERT_EQ(4u, s->GetShapeCount(0));
    // The whole object registers once with each manager, however many shapes it holds.
    EXPECT_EQ(1u, CHitMgr::Count());
    EXPECT_EQ(1, CBodyMgr::Count());
    struct Case {
        const char* what;
        SHitRay ray;
        uint16_t mode;
        int answer;
        int32_t part;
    } cases[] = {
        {"through nodes 0 and 1: node 0 is later in the data", {{100, 0, 10, 1}, {0, 0, -1, 1}}, 0, 1, 0},
        {"node 1 alone", {{100, 0, -2, 1}, {0, 0, -1, 1}}, 0, 1, 1},
        {"the capsule along x on node 2", {{101.5f, 2.2f, 10, 1}, {0, 0, -1, 1}}, 0, 1, 2},
        {"query mode 1 never hits", {{100, 0, 10, 1}, {0, 0, -1, 1}}, 1, 0, -1},
        {"the unknown kind is skipped", {{130, 0, 10, 1}, {0, 0, -1, 1}}, 0, 0, -1},
    };
    // The part reported is the node of the shape hit, not its index in the data: the sphere on
    // node 1 is entry 0 and answers 1. The second ray starts at z -2, already past node 0's
    // sphere, which ends at z -1. The third passes 1.5 beside node 2, so it can only meet the
    // capsule along its length.
    for (const Case& c : cases) {
        SHitQuery query = {};
        query.mode = c.mode;
        SHitResult result{};
        EXPECT_EQ(c.answer, s->RayTest(&c.ray, &query, &result)) << c.what;
        // A miss reports no part, so the -1 in the table is only a filler.
        if (c.answer) {
            EXPECT_EQ(c.part, s->GetHitPart()) << c.what;
        }
    }
    EXPECT_EQ(1, s->PreTest(nullptr));
    EXPECT_EQ(1, s->BoundTest(nullptr, 0));
    EXPECT_EQ(0, s->TestMesh(nullptr, nullptr, nullptr));
}

TEST_F(ShapesFixture, ContactsBecomeHitEvents) {
    // The point c with radius 0.5 is 0.5 from node 0, within the 1.5 of both radii. Node 2 is
    // about 2.06 away, so only shape 0 is touched and the events carry part 0.
    CModelHitShapes* s = Make({{}, WriteHitShapes({HitShapeSphere(0, 1.0f), HitShapeSphere(2, 1.0f)}), {}});
    const QvVector4 c = {100.5f, 0, 0, 1};
    struct Case {
        const char* what;
        bool info;
        int32_t source, kind, area;
        QvVector4 position;
        int answer;
        int32_t eventType;
        QvVector4 eventAt;
    } cases[] = {
        {"no information", false, 0, 0, 0, {}, 1, 13, c},
        {"the owner's own handle", true, owner->GetHandle(), 3, 1, {}, 0, -1, {}},
        {"the owner's area", true, 50, 3, 2, {}, 0, -1, {}},
        {"kind 5", true, 50, 5, 1, {}, 0, -1, {}},
        {"horizontal length 0.1: the centre", true, 50, 6, 1, {0.1f, 9, 0, 1}, 1, 6, c},
        {"horizontal length 1: pushed back", true, 50, 6, 1, {0.6f, 0, 0.8f, 1}, 1, 6,
         {100.5f - 2 * 0.5f * 0.6f, 0, -2 * 0.5f * 0.8f, 1}},
    };
    for (const Case& k : cases) {
        owner->ClearHits();
        BodyHitInfo info;
        BodyHitInfo::Set(&info, k.source, 2.5f, k.kind, k.area, &k.position);
        EXPECT_EQ(k.answer, s->TestSphere(&c, 0.5f, k.info ? &info : nullptr)) << k.what;
        // The flag reads 1 for refused contacts too, so it tells of touching and not of an
        // accepted hit.
        EXPECT_EQ(1, s->GetHitFlag()) << k.what << ": touched";
        // A refused contact leaves no record, so record 0 must not be read.
        if (k.answer == 0) {
            EXPECT_EQ(owner->GetHitCount(), 0) << k.what;
            continue;
        }
        ASSERT_EQ(1, owner->GetHitCount()) << k.what;
        const CZpHitRecord& e = *owner->GetHitRecord(0);
        // Without information the event has type 13; with it the type is the contact's kind, here
        // 6.
        EXPECT_EQ(k.eventType, e.hitType) << k.what;
        EXPECT_EQ(0, e.part);
        // For the direction (0.6, 0, 0.8) the event lies one sphere diameter back from c: x 100.5
        // - 0.6 = 99.9 and z -0.8. The direction (0.1, 9, 0) stays at c, because the height of 9
        // does not count towards its length.
        EXPECT_NEAR(k.eventAt.x, e.origin[0], 1e-5f) << k.what;
        EXPECT_NEAR(k.eventAt.z, e.origin[2], 1e-5f) << k.what;
        if (k.info) {
            EXPECT_EQ(50, e.attackerHandle);
            EXPECT_FLOAT_EQ(2.5f, e.damage);
            EXPECT_FLOAT_EQ(100.0f, e.hitPoint[0]) << "the owner's world position";
        } else {
            EXPECT_FLOAT_EQ(0.0f, e.hitPoint[0]);
        }
    }
    const QvVector4 away = {90, 0, 0, 1};
    EXPECT_EQ(0, s->TestSphere(&away, 0.5f, nullptr));
    // The class is a hit collider and a body collider at once, and both faces have a Get, so the
    // calls name the face they mean.
    EXPECT_EQ(1, s->CBodyColliderFace::Set(0, nullptr));
    EXPECT_EQ(0, s->CBodyColliderFace::Set(1, &away));
    SCollExchange e{};
    EXPECT_EQ(1, s->CBodyColliderFace::Get(0, &e));
    EXPECT_EQ(1, e.value) << "body group 1";
    EXPECT_FALSE(CBodyMgr::TestAllGroup0(&c, 0.5f, nullptr)) << "never in group-0 tests";
    EXPECT_TRUE(CBodyMgr::TestAllGroup1(&c, 0.5f, nullptr));
}

TEST_F(ShapesFixture, AttacksTouchGroupZeroBodies) {
    CModelHitShapes* empty = Make({{}, {}, {}});
    BodyHitInfo info;
    BodyHitInfo::Set(&info, owner->GetHandle(), 1.0f, 3, 0);
    EXPECT_EQ(0, empty->TestAttack(&info)) << "an empty part 2";
    // Drops the empty collider before the next Make, so that two never stand registered together.
    shapes.reset();
    const QvVector4 crateAt = {100, 2, 1.5f, 1};
    CBodySphere* crate = CBodySphere::Create(1.0f, &crateAt);
    ASSERT_TRUE(CBodyMgr::Add(crate));
    // The first sphere sits at (100, 2, 1), 0.5 from the crate's centre and within 0.4 + 1. The
    // second, at the origin node, is 2.5 away and misses.
    const HitShapeWriterShape touching = HitShapeSphere(2, 0.4f, 0, 0, 1), clear = HitShapeSphere(0, 0.4f);
    CModelHitShapes* s = Make({{}, {}, WriteHitShapes({clear, touching})});
    EXPECT_EQ(1, s->TestAttack(&info));
    int32_t kind = 0;
    ASSERT_TRUE(crate->GetHitKind(&kind));
    EXPECT_EQ(3, kind);
    shapes.reset();
    // The same two spheres in the other order: the miss now comes last and overrides both the
    // answer and the crate's mark.
    s = Make({{}, {}, WriteHitShapes({touching, clear})});
    EXPECT_EQ(0, s->TestAttack(&info)) << "the last shape's answer";
    EXPECT_FALSE(crate->IsHit()) << "the later miss cleared the crate's mark";
    CBodyMgr::Remove(crate);
    crate->OnUnregister();
}

TEST_F(ShapesFixture, AShotThroughTheHitManagerReachesTheCharacter) {
    ScreenModeInit(0, nullptr, 1, 640);
    CModelHitShapes* s = Make({WriteHitShapes({HitShapeSphere(1, 1.0f), HitShapeSphere(2, 1.0f)}), {}, {}});
    HyCamera camera;
    const QvVector eye = {100, 2, 30}, target = {100, 2, 0};
    camera.SetPosition(&eye);
    camera.SetTarget(&target);
    HyScreen screen;
    screen.SetViewport(0, 0, 640, 480);
    screen.SetCenter(320, 240);
    const QvVector aim = {100, 2, 0};
    float x = 0, y = 0;
    // The pixel is computed by projecting the aim point, so the pick's ray runs back through it at
    // height 2. It meets node 2's sphere at z 1 and passes 2 above node 1's centre, outside its
    // radius of 1.
    ASSERT_EQ(1, camera.ProjectPoint(&aim, &x, &y, &screen));
    SHitQuery query = {};
    query.ownerId = 77;
    query.kind = 5;
    query.value = 0x40000000;  // 2.0f
    SHitResult result;
    CHitCollider* hit = nullptr;
    ASSERT_EQ(1, CHitMgr::PickScreen(x, y, &screen, &camera, &query, &result, &hit));
    EXPECT_EQ(static_cast<CHitCollider*>(s), hit);
    // PickScreen finds the collider and fills the result; Broadcast passes both on to it. After
    // the two calls the owner holds exactly one record.
    ASSERT_EQ(1, CHitMgr::Broadcast(hit, &query, &result));
    ASSERT_EQ(1, owner->GetHitCount());
    const CZpHitRecord& e = *owner->GetHitRecord(0);
    EXPECT_EQ(5, e.hitType);
    EXPECT_EQ(2, e.part) << "node 2's sphere";
    EXPECT_EQ(77, e.attackerHandle);
    EXPECT_FLOAT_EQ(2.0f, e.damage);
    EXPECT_NEAR(1.0f, e.hitPoint[2], 1e-3f);
    SCollExchange g{};
    // Slot 14 gives back the ownerId of the query that hit.
    ASSERT_EQ(1, s->CHitColliderFace::Get(14, &g));
    EXPECT_EQ(77, g.value);
    ASSERT_EQ(1, s->CHitColliderFace::Get(3, &g));
    EXPECT_EQ(1, g.value);
    // Clearing through the manager resets the collider's flag and empties the owner's records as
    // well.
    CHitMgr::ClearHits();
    EXPECT_EQ(0, s->GetHitFlag());
    EXPECT_EQ(owner->GetHitCount(), 0);
}

TEST_F(ShapesFixture, BadDataLeavesPartsEmptyAndFarNodesUnread) {
    Bytes shortOne = WriteHitShapes({HitShapeSphere(0, 1.0f), HitShapeSphere(0, 1.0f)});
    // The count still says two shapes, but the last one is now four bytes short, and the whole
    // part is dropped instead of keeping the first.
    shortOne.resize(shortOne.size() - 4);
    Bytes farNode = WriteHitShapes({HitShapeSphere(0, 1.0f), HitShapeSphere(3, 1.0f)});
    DebugCapture capture;
    CModelHitShapes* s = Make({shortOne, Bytes(8, 0), farNode});
    EXPECT_EQ(0u, s->GetShapeCount(0)) << "a count that does not fit";
    EXPECT_EQ(0u, s->GetShapeCount(1)) << "shorter than the header";
    EXPECT_TRUE(capture.Contains("HitShapeData: "));
    // A node out of range does not reject the part: both shapes stay, and only the one on node 0
    // gets a pose.
    ASSERT_EQ(2u, s->GetShapeCount(2));
    EXPECT_EQ(SShapeTransform::kCached, s->GetPose(2, 0)->m_Flags);
    EXPECT_FLOAT_EQ(100.0f, s->GetPose(2, 0)->m_Position.x);
    EXPECT_EQ(0u, s->GetPose(2, 1)->m_Flags) << "node 3 is past the model's three nodes";
    const SHitRay ray = {{100, 0, 10, 1}, {0, 0, -1, 1}};
    SHitQuery query = {};
    // Node 0's sphere in part 2 lies right on this ray, yet the answer is a miss, since the gun
    // ray looks at part 0 only and that is empty.
    EXPECT_EQ(0, s->RayTest(&ray, &query, nullptr));

    // Without this the count at the end would include the earlier collider.
    shapes.reset();
    const SHitShapeRef missing = {3999, {0, 1, 2}};
    CModelHitShapes fromBank(owner.get(), &missing);
    EXPECT_EQ(0u, fromBank.GetShapeCount(0) + fromBank.GetShapeCount(1) + fromBank.GetShapeCount(2));
    // A collider without a single shape is registered all the same.
    EXPECT_EQ(1u, CHitMgr::Count());
}

}  // namespace
