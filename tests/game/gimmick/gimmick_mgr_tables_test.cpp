// The gimmick manager's stage tables: side vectors by stage kind, mission
// kind, scene and versus flag; the side table by status byte 8; the
// placement-file names; and the on-screen test with pass 4's camera.
#include <memory>

#include "engine/post_effect/post_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "tests/game/gimmick/gimmick_fixture.h"
#include "tests/support/bg_ctrl_rig.h"
#include "tests/support/gl_graphics.h"

namespace {

constexpr int kAnyOther = -1;

// The first scene whose mission kind is `kind`; with kAnyOther, one whose
// kind changes no side; -1 when there is none.
int32_t SceneOfKind(int32_t kind) {
    // The scan returns the lowest matching scene number. For kAnyOther it passes over the five
    // mission kinds and the two scene numbers that the cases below treat as special, so the scene
    // it finds shows the stage's default sides.
    for (int32_t n = 0; n <= 131; ++n) {
        const int32_t k = SceneGetKindAny(n);
        if (kind != kAnyOther ? k == kind
                              : k != 2 && k != 8 && k != 10 && k != 12 && k != 17 && n != 55 && n != 122)
            return n;
    }
    return -1;
}

class SideTest : public GimmickMgrTest {
protected:
    void SetUp() override {
        // The player status has to exist before the base SetUp creates the manager, since creating
        // it works out the side vectors and these depend on the play type. TearDown runs in the
        // opposite order.
        ASSERT_EQ(PlayerSync::Create(), 1);
        GimmickMgrTest::SetUp();
    }
    void TearDown() override {
        GimmickMgrTest::TearDown();
        PlayerSync::Destroy();
        // The scene number is global, so it is put back to -1 lest the last case's scene reach a
        // later test.
        SetSceneNo(-1);
    }
    static void SetStatus(int32_t offset, uint8_t value) { PlayerSync::WriteStatus(&value, offset, 1, 0); }
    BGCtrlRig m_rig;
};

}  // namespace

TEST_F(SideTest, SideVectorsByStageMissionAndVersus) {
    struct Case {
        int32_t stage, missionKind, scene;
        bool linked;
        float side1x, side1z, side2x, side2z;
    };
    // In each row side 2 is side 1 negated. Stage 0, for example, gives (0, 1) and (0, -1) by
    // default, and mission kind 12 swaps them. On stage 2, scene 55 turns the sides onto the x
    // axis, but the linked flag brings back the default. The kind -2 is a filler that goes unread,
    // because those rows name their scene.
    const Case cases[] = {
        {0, kAnyOther, -1, false, 0, 1, 0, -1},   {8, kAnyOther, -1, false, 0, 1, 0, -1},
        {0, 12, -1, false, 0, -1, 0, 1},          {8, 2, -1, false, 0, -1, 0, 1},
        {0, 17, -1, true, 0, 1, 0, -1},           {1, kAnyOther, -1, false, -1, 0, 1, 0},
        {2, kAnyOther, -1, false, 0, 1, 0, -1},   {2, -2, 55, false, 1, 0, -1, 0},
        {2, -2, 122, false, 1, 0, -1, 0},         {2, -2, 55, true, 0, 1, 0, -1},
        {3, kAnyOther, -1, false, 1, 0, -1, 0},   {4, 12, -1, false, 1, 0, -1, 0},
        {10, kAnyOther, -1, true, 1, 0, -1, 0},   {5, kAnyOther, -1, false, 0, -1, 0, 1},
        {6, 8, -1, false, -1, 0, 1, 0},           {7, 10, -1, false, 1, 0, -1, 0},
        {7, 8, -1, true, 0, -1, 0, 1},            {9, kAnyOther, -1, false, 0, 1, 0, -1},
        {11, 12, -1, false, 0, 1, 0, -1},
    };
    for (const Case& c : cases) {
        const int32_t scene = c.scene >= 0 ? c.scene : SceneOfKind(c.missionKind);
        if (scene < 0) continue;  // no mission of that kind in the table
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << " scene " << scene << " linked " << c.linked);
        // Stage, scene and play type must all be set before the GimMgrCreate call below, which
        // reads them once; changing one later leaves the vectors as they were.
        m_rig.Create()->SetStage(c.stage);
        SetSceneNo(scene);
        SetStatus(PLAYER_STATUS_PLAY_TYPE, c.linked ? 1 : 0);
        GimMgrCreate(nullptr);  // recomputed on every call
        const QvVector4* s1 = GimMgrGetPlayer1Vector();
        const QvVector4* s2 = GimMgrGetPlayer2Vector();
        EXPECT_EQ(s1->x, c.side1x);
        EXPECT_EQ(s1->z, c.side1z);
        EXPECT_EQ(s2->x, c.side2x);
        EXPECT_EQ(s2->z, c.side2z);
        EXPECT_EQ(s1->y, 0.0f);
        EXPECT_EQ(s1->w, 1.0f);
        EXPECT_EQ(s2->w, 1.0f);
    }
}

TEST_F(SideTest, SideRecordsByStageByte) {
    struct Case {
        uint8_t row;
        int32_t side;
        int32_t words[5];
    };
    const Case cases[] = {
        {6, 1, {7, 2, 0, 1, 1}}, {6, 2, {7, 2, 0, 2, 2}}, {6, 0, {7, 2, 0, 2, 2}},
        {9, 1, {7, 1, 0, 0, 0}}, {1, 2, {7, 4, 0, 0, 0}}, {11, 2, {7, 3, 0, 0, 0}},  // outside: row 0
        {200, 1, {7, 3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetStatus(PLAYER_STATUS_STAGE, c.row);
        // The status byte is read at the time of this call, so unlike the side vectors the record
        // follows a new byte without another GimMgrCreate.
        const GimSideRecord* r = GimMgrGetSideRecord(c.side);
        ASSERT_NE(r, nullptr);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(r->word[i], c.words[i]) << int(c.row) << " side " << c.side;
    }
}

TEST_F(GimmickMgrTest, PlacementNames) {
    struct Case {
        int32_t row, slot;
        const char* name;
    };
    // The file number is the slot plus one in two digits: slot 0 gives _01 and slot 9 gives _10.
    // Slot 10, row -1 and rows 9 to 11 have no name.
    const Case cases[] = {
        {0, 0, "stage_souko_01.mxe"},    {0, 9, "stage_souko_10.mxe"},     {1, 4, "pos_test_05.mxe"},
        {2, 1, "stage_hongkong_02.mxe"}, {6, 9, "stage_factory_10.mxe"},   {8, 0, "stage_boss_01.mxe"},
        {9, 0, nullptr},                 {10, 9, nullptr},                 {11, 0, nullptr},
        {0, 10, nullptr},                {-1, 0, nullptr},
    };
    for (const Case& c : cases) {
        const char* name = GimMgrGetPlacementName(c.row, c.slot);
        if (c.name == nullptr)
            EXPECT_EQ(name, nullptr) << c.row << " " << c.slot;
        else
            EXPECT_STREQ(name, c.name) << c.row << " " << c.slot;
    }
    EXPECT_STREQ(GimMgrGetStageFirstName(), "stage_souko_01.mxe");
    EXPECT_EQ(GimMgrIsStageSelected(), 0);
    // Two calls must give the same address; whether it is null is not checked.
    EXPECT_EQ(GimMgrGetStageIndexPtr(), GimMgrGetStageIndexPtr());
}

// Pass 4's camera at the origin looking down -z, 60 degrees high, aspect 4:3.
TEST_F(GimmickMgrTest, PointOnScreen) {
    ScreenModeInit(0, nullptr, 1, 640);
    GlGraphics gl(640, 480);
    // The skip leaves the test before the render passes exist, so the clean-up at the end is not
    // needed on this path.
    if (!gl.Window().Skip().empty()) GTEST_SKIP() << gl.Window().Skip();
    ASSERT_TRUE(gl.Started());
    RenderPassMgr_Create();
    auto camera = std::make_unique<HyCamera>();
    const QvVector eye = {0, 0, 0}, target = {0, 0, -1.0f};
    camera->SetPositionTarget(&eye, &target);
    // A full turn is 65536 units, so 60 degrees is 65536 / 6 = 10922.7, rounded to 10923.
    camera->SetFovy(10923);  // 60 degrees
    camera->SetAspect(4.0f / 3.0f);
    RenderPassMgr_Get(4)->SetCamera(camera.get());
    // Half widths at depth 100: tan(30) x 100 = 57.7 high; the horizontal
    // angle is trunc(10923 x 4/3 / 2) = 7282 units (40 degrees): 83.9 wide.
    struct Case {
        QvVector4 p;
        int on;
    };
    // The points lie just inside and just outside each edge. The x of 83 also tells the two ways
    // of widening apart: scaling the tangent by 4/3 would end the view at 77.0 and reject it,
    // while scaling the angle ends it at 83.9. Points behind the eye or at depth 0 are off screen.
    const Case cases[] = {
        {{0, 0, -100.0f, 1.0f}, 1},   {{0, 57.0f, -100.0f, 1.0f}, 1},  {{0, 58.5f, -100.0f, 1.0f}, 0},
        {{83.0f, 0, -100.0f, 1.0f}, 1}, {{85.0f, 0, -100.0f, 1.0f}, 0}, {{0, 0, 100.0f, 1.0f}, 0},
        {{0, 0, 0, 1.0f}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GimMgrIsPointOnScreen(&c.p), c.on) << c.p.x << " " << c.p.y << " " << c.p.z;
    // The pass holds a bare pointer while the unique_ptr owns the camera, so the pass lets go of
    // it before the camera is destroyed.
    RenderPassMgr_Get(4)->SetCamera(nullptr);
    PostEffect_Destroy();
    RenderPassMgr_Destroy();
}
