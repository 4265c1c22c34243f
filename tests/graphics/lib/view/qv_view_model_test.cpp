#include "graphics/lib/view/qv_view_model.h"

#include <gtest/gtest.h>

#include "framework/core/address_word.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/view/qv_view.h"

namespace {

// A model of one node in one block, as the model loader leaves it.
struct OneNodeModel {
    QvObject object{};
    QvNodeRecord node{};

    OneNodeModel() {
        object.nodeCount = 1;
        PlAddrWordSet(&object.nodes, &node);
        node.paletteSlot = node.parent = node.firstChild = node.nextSibling = -1;
        node.restScale = {1, 1, 1};
        node.inverseBind = kQvMtxIdentity;
    }
    void Sphere(float x, float y, float z, float r) {
        object.sphere[0] = x, object.sphere[1] = y, object.sphere[2] = z, object.sphere[3] = r;
    }
};

QvMatrix Translation(float x, float y, float z) {
    QvMatrix m;
    qvMtxTranslation(&m, x, y, z);
    return m;
}

// Perspective view of 90 degrees, near 1, far 10000, set for each test.
class QvViewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = *qvViewCurrent();
        qvViewSetScreenFactorValue(1.0f);
        qvViewSetNearFar(1.0f, 10000.0f);
        QvMatrix p;
        qvMtxPerspective(&p, 0x4000, 1.0f, 1.0f, 10000.0f);
        qvViewSetProjection(&p, 0);
    }
    void TearDown() override { *qvViewCurrent() = saved_; }
    QvView saved_;
};

TEST_F(QvViewModelTest, RestPlacementByNodeZero) {
    // Each step moves the sphere along z only (angle: a turn about Y carrying
    // +x onto -z); unless a step places it, it stays behind the eye.
    const struct {
        const char* what;
        uint32_t flags;
        float translateZ;
        QvAngle turnY;
        float bindZ, baseZ;
        QvVector centre;
        int32_t expect;
    } cases[] = {
        {"rest translation", 0, -110, 0, 0, 0, {0, 0, 10}, 2},
        {"translation skipped", QV_NODE_NO_TRANSLATION, -110, 0, 0, 0, {0, 0, 10}, 1},
        {"rest rotation", 0, 0, 0x4000, 0, 0, {100, 0, 0}, 2},
        {"rotation skipped", QV_NODE_NO_ROTATION, 0, 0x4000, 0, 0, {100, 0, 0}, 1},
        {"inverse bind", 0, 0, 0, -110, 0, {0, 0, 10}, 2},
        {"inverse bind skipped", QV_NODE_BIND_IS_MATRIX, 0, 0, -110, 0, {0, 0, 10}, 1},
        {"base", 0, 0, 0, 0, -110, {0, 0, 10}, 2},
        // T x R x bind: the bind offset (0, 0, -105) is turned onto -x, outside;
        // unturned it would lie in view.
        {"translation, rotation, bind", 0, -100, 0x4000, -105, 0, {0, 0, 0}, 1},
        {"straddles the right plane", 0, -100, 0, 0, 0, {100, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        OneNodeModel model;
        model.node.flags = c.flags;
        model.node.restTranslation = {0, 0, c.translateZ};
        model.node.restAngles = {0, c.turnY, 0};
        model.node.inverseBind = Translation(0, 0, c.bindZ);
        model.Sphere(c.centre.x, c.centre.y, c.centre.z, 1.0f);
        const QvMatrix base = Translation(0, 0, c.baseZ);
        EXPECT_EQ(qvModelTestVisible(&model.object, nullptr, 0.0f, &base), c.expect) << c.what;
    }
}

TEST_F(QvViewModelTest, RadiusZeroAndMissingNodeMotion) {
    OneNodeModel model;
    model.Sphere(0, 0, 50000, 0.0f);  // far behind the eye, but no radius
    EXPECT_EQ(qvModelTestVisible(&model.object, nullptr, 0.0f, &kQvMtxIdentity), 0);

    QvMotion motion{};
    motion.flags = QV_MOTION_PLAY_CLAMP;  // bit 0 clear
    model.Sphere(0, 0, -100, 1.0f);
    EXPECT_EQ(qvModelTestVisible(&model.object, &motion, 0.0f, &kQvMtxIdentity), -1);

    // Without nodes the base alone places the sphere.
    model.object.nodeCount = 0;
    EXPECT_EQ(qvModelTestVisible(&model.object, nullptr, 0.0f, nullptr), 2);
    EXPECT_EQ(qvModelTestVisible(&model.object, &motion, 0.0f, nullptr), -1);
}

TEST_F(QvViewModelTest, ActiveMotionPlacesByTheMotionTransform) {
    // The node's own transform puts the sphere in view; the inverse bind
    // matrix, used only on the rest path, would move it behind the eye.
    OneNodeModel model;
    model.node.restTranslation = {0, 0, -100};
    model.node.inverseBind = Translation(0, 0, 1000);
    model.Sphere(0, 0, 0, 1.0f);
    QvMotion motion{};  // no channels: the local transform is the rest one
    motion.flags = QV_MOTION_NODE | QV_MOTION_PLAY_ONCE;
    motion.start = 0.0f;
    motion.end = 10.0f;
    EXPECT_EQ(qvModelTestVisible(&model.object, &motion, 5.0f, &kQvMtxIdentity), 2);
    EXPECT_EQ(qvModelTestVisible(&model.object, &motion, 20.0f, &kQvMtxIdentity), 1);  // inactive
    EXPECT_EQ(qvModelTestVisible(&model.object, nullptr, 5.0f, &kQvMtxIdentity), 1);
    // The motion path keeps the node's scale: radius 1 x 200 crosses near.
    model.node.restScale = {200, 200, 200};
    EXPECT_EQ(qvModelTestVisible(&model.object, &motion, 5.0f, &kQvMtxIdentity), 0);
}

TEST_F(QvViewModelTest, NodeBoxFromTheRecord) {
    QvNodeRecord node{};
    node.boundCentre = {0, 0, -100};
    node.boxHalfExtents = {1, 1, 1};
    EXPECT_EQ(qvNodeTestBox(&node, &kQvMtxIdentity), kQvViewInside);
    node.boxHalfExtents = {1, 1, 99.5f};
    EXPECT_EQ(qvNodeTestBox(&node, &kQvMtxIdentity), kQvViewCrossNear);
    const QvMatrix behind = Translation(0, 0, 300);
    EXPECT_EQ(qvNodeTestBox(&node, &behind), kQvViewOutside);
}

}  // namespace
