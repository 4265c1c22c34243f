// The texture-list copy (shares the source's textures, owns its blocks) and
// the capture node: the sort modes, the projected square and the clip of the
// copied rectangle to the screen and to the texture.
#include <gtest/gtest.h>

#include <memory>

#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/capture/lck_capture_node.h"
#include "effects/modules/capture/lck_texture_list_copy.h"
#include "effects/runtime/table/lck_key_list.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "tests/effects/modules/node_module_rig.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// Checks the parts a screen capture is put together from. A copied texture list stands beside its
// source, and a node picks its sort key, alpha and render class from its mode. The rectangle to
// copy takes two steps: CaptureRect projects the node's point to a pixel square, then ClipRect
// cuts that square down in place. The last test finds a capture's target by its key in the
// resource table. Camera and view come from the runtime held by the fixture, while the tests
// delete the nodes and the copy themselves.
class LckCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_runtime.Ok()); }
    LckRuntimeScope m_runtime;
};

TEST_F(LckCaptureTest, ACopySharesTheSourcesTexturesAndLeavesThemWhenDestroyed) {
    // Three different names, so that an entry copied to the wrong index would show.
    TestTexList source({11, 12, 13}, 64, 32);
    LckTextureListCopy* copy = LckTextureListCopy::Create(&source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTag(), PlMakeTag("TEX "));
    EXPECT_EQ(copy->GetTypeId(), LckTypeKey("GBIX"));
    ASSERT_EQ(copy->Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->Entry(i)->name, source.Name(i));
        EXPECT_EQ(copy->GetWidth(i), 64);
        EXPECT_EQ(copy->GetHeight(i), 32);
    }
    // An index one past the end and a negative one both give null.
    EXPECT_EQ(copy->Entry(3), nullptr);
    EXPECT_EQ(copy->Entry(-1), nullptr);
    // The copy has entries of its own: renaming its entry 1 to 99 leaves the source's name at 12.
    copy->Entry(1)->name = 99;
    EXPECT_EQ(source.Name(1), 12u);
    delete copy;
    EXPECT_EQ(source.Name(0), 11u);
    EXPECT_EQ(source.GetWidth(2), 64);
    EXPECT_EQ(LckTextureListCopy::Create(nullptr), nullptr);
}

// Asking for the key also writes the node's alpha and render class. Modes 0 and 3 add 0.01 to the
// depth of 200, modes 1 and 2 take 0.01 off, 6 and 7 add the node's offset, 200 + 5 = 205, and 4
// and 5 ignore the depth. Translucent modes set alpha 0.99 and opaque ones 1. Mode 8 returns the
// plain depth and leaves both fields alone.
TEST_F(LckCaptureTest, SortModesGiveTheirKeysColoursAndClasses) {
    struct Case {
        int32_t mode;
        float key;
        float alpha;
        uint8_t renderClass;
    };
    // Depth 200 (the default camera looks from z 200 at the origin), offset 5.
    const Case cases[] = {
        {0, 200.01f, 0.99f, LCK_CLASS_TRANSLUCENT}, {1, 199.99f, 0.99f, LCK_CLASS_TRANSLUCENT},
        {2, 199.99f, 1.0f, LCK_CLASS_OPAQUE},       {3, 200.01f, 1.0f, LCK_CLASS_OPAQUE},
        {4, 0.01f, 0.99f, LCK_CLASS_TRANSLUCENT},   {5, 999999.0f, 1.0f, LCK_CLASS_OPAQUE},
        {6, 205.0f, 0.99f, LCK_CLASS_TRANSLUCENT},  {7, 205.0f, 1.0f, LCK_CLASS_OPAQUE},
        {8, 200.0f, 0.5f, LCK_CLASS_NONE},
    };
    LckCamera* camera = LckCurrentCamera();
    ASSERT_NE(camera, nullptr);
    for (const Case& c : cases) {
        auto* node = new LckCaptureNode;
        ASSERT_NE(node, nullptr);
        // A null resource gives 0, and the node is used without one from here on.
        EXPECT_EQ(node->SetResource(nullptr), 0);
        node->sortMode = c.mode;
        node->sortOffset = 5.0f;
        // Alpha 0.5 and the class none are what modes 0 to 7 do not produce, so a mode that failed
        // to write them would show.
        node->colour[3] = 0.5f;
        node->renderClass = LCK_CLASS_NONE;
        EXPECT_FLOAT_EQ(node->GetViewDepth(camera), c.key) << c.mode;
        EXPECT_FLOAT_EQ(node->GetCameraDistance(camera), c.key) << c.mode;
        EXPECT_FLOAT_EQ(node->colour[3], c.alpha) << c.mode;
        EXPECT_EQ(node->renderClass, c.renderClass) << c.mode;
        // Without a camera there is no depth to sort by, and the key is 0.
        EXPECT_EQ(node->GetViewDepth(nullptr), 0.0f);
        delete node;
    }
}

TEST_F(LckCaptureTest, ASquareAroundAPointNearTheCornerIsClippedToTheScreen) {
    LckView* view = LckGetCurrentView();
    LckCamera* camera = LckCurrentCamera();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(camera, nullptr);
    // View and node each hold a screen size; the worked numbers need the two to agree.
    view->screenWidth = 640;
    view->screenHeight = 480;
    // Identity projection: pixel (320 + 320 x, 240 + 240 y) of the view point.
    auto* node = new LckCaptureNode;
    ASSERT_NE(node, nullptr);
    node->captureKind = LCK_CAPTURE_SQUARE;
    node->captureSize = 64.0f;
    node->screenWidth = 640;
    node->screenHeight = 480;
    // The point lands at pixel 320 - 310 = 10 and 240 - 230 = 10. Half of 64 taken off gives -22,
    // so the square spans -22 to 42, and clipping at 0 leaves 42 pixels each way.
    node->matrix.m[12] = -310.0f / 320.0f;
    node->matrix.m[13] = -230.0f / 240.0f;
    LckCaptureRect r = {};
    ASSERT_TRUE(node->CaptureRect(&r));
    EXPECT_EQ(r.x, -22);
    EXPECT_EQ(r.y, -22);
    EXPECT_EQ(r.w, 64);
    // Returns whether anything is left to copy. The 256 x 256 texture is larger than the remainder
    // and cuts nothing.
    ASSERT_TRUE(node->ClipRect(&r, 256, 256));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, 42);
    EXPECT_EQ(r.h, 42);

    struct Clip {
        LckCaptureRect in;
        int32_t texW, texH;
        bool copies;
        LckCaptureRect out;
    };
    // The texture limits the rectangle at the same coordinates as the screen. From x 600 the
    // screen leaves 640 - 600 = 40 columns and a texture 620 wide leaves 20; from y 400 a texture
    // 450 high leaves 50 rows. A rectangle from -30 with width 20 ends at -10, so nothing remains.
    const Clip clips[] = {
        {{600, 400, 64, 64}, 1024, 1024, true, {600, 400, 40, 64}},  // the screen's right edge
        {{600, 400, 64, 64}, 620, 450, true, {600, 400, 20, 50}},    // the texture's own size
        {{700, 10, 10, 10}, 1024, 1024, false, {}},                  // right of the screen
        {{-30, 10, 20, 10}, 1024, 1024, false, {}},                  // left of it
    };
    for (const Clip& c : clips) {
        LckCaptureRect rect = c.in;
        ASSERT_EQ(node->ClipRect(&rect, c.texW, c.texH), c.copies) << c.in.x;
        // After a refusal the rectangle's contents are not part of what is checked.
        if (!c.copies) continue;
        EXPECT_EQ(rect.x, c.out.x);
        EXPECT_EQ(rect.y, c.out.y);
        EXPECT_EQ(rect.w, c.out.w);
        EXPECT_EQ(rect.h, c.out.h);
    }
    // Behind the eye the square is not captured.
    node->matrix.m[14] = 300.0f;
    EXPECT_FALSE(node->CaptureRect(&r));
    delete node;
}

TEST_F(LckCaptureTest, OnlyTextureListsOfTheResourceTableAreCaptureTargets) {
    QvTexList* list = nullptr;
    // The list is built inside this vector's memory, so the vector has to live as long as the list
    // is registered.
    std::vector<uint8_t> block(size_t(qvTexListSize(1)));
    qvTexListInit(&list, 1, block.data());
    qvTexListEntries(list)->name = 42;
    int32_t program = 5;
    ASSERT_EQ(LckAddResource(list, 7, 1), 1);
    ASSERT_EQ(LckAddResource(&program, 8, 4), 1);  // a program, not a texture
    ASSERT_NE(LckResourceTextureEntry(7), nullptr);
    EXPECT_EQ(LckResourceTextureEntry(7)->name, 42u);
    EXPECT_EQ(LckResourceTextureEntry(8), nullptr);
    // Key 9 was not added, so an unknown key and a resource of another kind both give null.
    EXPECT_EQ(LckResourceTextureEntry(9), nullptr);
    // The table was handed addresses of locals, so both keys leave it before those go out of
    // scope.
    LckRemoveResource(7);
    LckRemoveResource(8);
}

}  // namespace
