// Shadows: the manager's slots and targets, the light set-up by kind, the
// per-frame texture matrices in the "Game" pass's shadow records, and the
// receive bits and casters over slots, classes and the first player code.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/maths/math_mtx4.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shadow/shadow_mgr.h"
#include "engine/view/pass_view_table.h"
#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_sync.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/screen/hy_screen.h"
#include "graphics/objects/texture/hy_texture.h"
#include "tests/support/gl_graphics.h"

namespace {

// Builds one record whose kind alone varies. Zeroing it first leaves direction[3] at 0, and the
// three params differ from each other so that a mixed-up component shows.
ShadowParam Param(int32_t kind) {
    ShadowParam r = {};
    r.kind = kind;
    r.params[0] = 0.25f;
    r.params[1] = 0.5f;
    r.params[2] = 0.75f;
    r.position[0] = 100.0f;
    r.position[1] = 300.0f;
    r.position[2] = 50.0f;
    r.position[3] = 1.0f;
    r.direction[0] = -0.3f;
    r.direction[1] = -0.9f;
    r.direction[2] = -0.1f;
    r.fov = 8000;
    r.nearZ = 10.0f;
    r.farZ = 900.0f;
    r.offsetFactor = 2.5f;
    return r;
}

// Compares with gtest's float tolerance of 4 units in the last place, so results computed along
// different routes may differ by rounding.
void ExpectMatrixEq(const QvMatrix& a, const QvMatrix& b) {
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a.m[i], b.m[i]) << "element " << i;
}

// Matrices are column-major: row r of column c is m[4 * c + r], so the translation sits in m[12]
// to m[14]. The result is not divided by w.
QvVector4 Transform(const QvMatrix& m, const QvVector4& p) {
    const float v[4] = {p.x, p.y, p.z, p.w};
    float o[4];
    for (int r = 0; r < 4; ++r) o[r] = m.m[r] * v[0] + m.m[4 + r] * v[1] + m.m[8 + r] * v[2] + m.m[12 + r] * v[3];
    return {o[0], o[1], o[2], o[3]};
}

// Builds the GL window, screen mode, render passes and view table before the shadow manager, which
// is tested on top of them, and takes them down in reverse. Without a usable window the test is
// skipped, but gtest still runs TearDown, so the destroy calls there also run when nothing was
// created.
class ShadowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_gl = std::make_unique<GlGraphics>(64, 64);
        if (!m_gl->Window().Skip().empty()) GTEST_SKIP() << m_gl->Window().Skip();
        ASSERT_TRUE(m_gl->Started());
        ScreenModeInit(0, nullptr, 1, 640);
        RenderPassMgr_Create();
        ViewMgr_CreatePassTable();
        ASSERT_EQ(ShadowMgr_Create(), 1);
        // Each test starts without a synchronisation block, since one left by an earlier test
        // would change which classes receive shadows.
        PlayerSync::Destroy();
    }
    void TearDown() override {
        PlayerSync::Destroy();
        ShadowMgr_Destroy();
        ViewMgr_DestroyPassTable();
        RenderPassMgr_Destroy();
        m_gl.reset();
    }
    // Call this only while the manager exists: ShadowMgr_Get returns null after ShadowMgr_Destroy,
    // and the pointer is used unchecked.
    static ShadowSlot& Slot(int32_t s) { return ShadowMgr_Get()->slots[s]; }
    static const HyRenderAttr* PassAttr(int32_t pass) { return RenderPassMgr_Get(pass)->CurrentAttr(); }

    std::unique_ptr<GlGraphics> m_gl;
};

// Slot s belongs to render pass s + 1, hence the offset by one wherever a slot's texture, camera
// or attributes are read.
TEST_F(ShadowTest, CreateGivesBothPassesADepthMapAndTheSlotsTheirStart) {
    for (int32_t s = 0; s < SHADOW_SLOTS; ++s) {
        const HyTexSurface* map = RenderPassMgr_GetTexture2(s + 1);
        ASSERT_NE(map, nullptr);
        EXPECT_NE(map->GetGLName(), 0u);
        EXPECT_EQ(Slot(s).glTexture, map->GetGLName());
        EXPECT_EQ(Slot(s).active, 0);
        EXPECT_EQ(Slot(s).params[1], 1.0f);
        ExpectMatrixEq(Slot(s).textureMatrix, kQvMtxIdentity);
        EXPECT_EQ(PassAttr(s + 1)->polygonOffsetFactor, 4.0f);
        EXPECT_EQ(PassAttr(s + 1)->polygonOffsetUnits, 0.0f);
    }
    EXPECT_EQ(ShadowMgr_Create(), 1);  // a created manager stays
    EXPECT_EQ(ShadowMgr_Destroy(), 1);
    EXPECT_EQ(RenderPassMgr_GetTexture2(1), nullptr);
    EXPECT_EQ(ShadowMgr_Get(), nullptr);
    // From here on there is no manager: the calls must return 0 rather than touch slots. TearDown
    // later destroys once more, which this line shows to be harmless.
    EXPECT_EQ(ShadowMgr_Destroy(), 0);
    EXPECT_EQ(ShadowMgr_Enable(0), 0);
    EXPECT_EQ(ShadowMgr_IsActive(0), 0);
    EXPECT_EQ(ShadowMgr_IsCaster(4, 0), 0);
    const ShadowParam r = Param(SHADOW_KIND_PERSPECTIVE);
    EXPECT_EQ(ShadowMgr_SetupProjection(0, &r), 0);
    ShadowMgr_Update();  // nothing to do
}

// The arguments run maxY, minY, minX, maxX, maxZ, minZ. Passing 1 to 6 gives every bound its own
// value, so any swap shows.
TEST_F(ShadowTest, SetDefaultsMapsItsSixValuesOntoTheBounds) {
    ShadowMgr_SetDefaults(1, 2, 3, 4, 5, 6);
    // Being a reference, b also shows the values of the second call.
    const ShadowSceneBox& b = ShadowMgr_Get()->bounds;
    EXPECT_EQ(b.minX, 3.0f);
    EXPECT_EQ(b.minY, 2.0f);
    EXPECT_EQ(b.minZ, 6.0f);
    EXPECT_EQ(b.maxX, 4.0f);
    EXPECT_EQ(b.maxY, 1.0f);
    EXPECT_EQ(b.maxZ, 5.0f);
    ShadowMgr_SetDefaults(200, -50, -450, 500, 900, -150);  // the defaults of creation
    EXPECT_EQ(b.minX, -450.0f);
    EXPECT_EQ(b.minY, -50.0f);
    EXPECT_EQ(b.minZ, -150.0f);
    EXPECT_EQ(b.maxX, 500.0f);
    EXPECT_EQ(b.maxY, 200.0f);
    EXPECT_EQ(b.maxZ, 900.0f);
}

TEST_F(ShadowTest, EnablingCountsSlotsAndRefusesOthers) {
    EXPECT_EQ(ShadowMgr_Enable(1), 1);
    EXPECT_EQ(ShadowMgr_GetActiveCount(), 1);
    // Slot 1 alone gives the lowest bit of the field: the value follows the number of active
    // slots, not their index.
    EXPECT_EQ(ShadowMgr_GetReceiveBits(), 0x20000u);
    EXPECT_EQ(ShadowMgr_Enable(0), 1);
    EXPECT_EQ(ShadowMgr_GetActiveCount(), 2);
    // This is the active count times 0x20000, so two slots give 0x40000. ShadowMgr_SetReceive
    // encodes differently and writes 0x60000 for two.
    EXPECT_EQ(ShadowMgr_GetReceiveBits(), 0x40000u);
    EXPECT_EQ(ShadowMgr_Disable(1), 1);
    EXPECT_EQ(ShadowMgr_IsActive(1), 0);
    EXPECT_EQ(ShadowMgr_GetActiveCount(), 1);
    // The indices just outside 0 and 1 must be refused by all four calls without changing the
    // active count.
    for (int32_t s : {-1, 2}) {
        EXPECT_EQ(ShadowMgr_Enable(s), 0);
        EXPECT_EQ(ShadowMgr_Disable(s), 0);
        EXPECT_EQ(ShadowMgr_IsActive(s), 0);
        EXPECT_EQ(ShadowMgr_IsCaster(4, s), 0);
    }
    EXPECT_EQ(ShadowMgr_GetActiveCount(), 1);
}

// Receive bits and casting over active slots, classes 0 to 5 and the first
// player's code; -1 stands for no synchronisation block.
TEST_F(ShadowTest, ReceiveBitsAndCastersFollowTheTables) {
    // Receiving per slot and class: near = code 0 or 8, other = other codes
    // or no block.
    const int near[2][6] = {{1, 0, 1, 0, 1, 1}, {0, 0, 1, 0, 0, 0}};
    // Rows are slots and columns classes. This table differs from near only in class 2, which
    // receives from both slots at code 0 or 8 and from neither otherwise.
    const int other[2][6] = {{1, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0}};
    // Casting does not depend on the player's code: only classes 4 and 5 cast, and only into slot
    // 0.
    const int casting[2][6] = {{0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0}};
    HyDrawContext* context = RenderPassMgr_Get(RENDER_PASS_GAME);
    for (int code : {0, 8, 3, -1}) {
        if (code < 0) {
            PlayerSync::Destroy();
        } else {
            PlayerSync::Create();
            const uint8_t stage = uint8_t(code);
            ASSERT_EQ(PlayerSync::WriteStatus(&stage, PLAYER_STATUS_STAGE, 1, 0), 1);
        }
        const auto& table = (code == 0 || code == 8) ? near : other;
        for (int mask = 0; mask < 4; ++mask) {
            // Bit s of mask switches slot s, so the four masks cover none, slot 0, slot 1 and
            // both.
            for (int32_t s = 0; s < 2; ++s) (mask >> s & 1) ? ShadowMgr_Enable(s) : ShadowMgr_Disable(s);
            for (int32_t c = 0; c < 6; ++c) {
                // n counts the active slots this class receives from. With code 0 and both slots
                // on, class 2 gets 1 + 1 = 2 and wants 0x60000, while class 0 gets 1 + 0 = 1 and
                // wants 0x20000. Class 2 with slot 1 alone also wants 0x20000, so the bits do not
                // name the slot.
                const int n = (mask & 1 ? table[0][c] : 0) + (mask & 2 ? table[1][c] : 0);
                const uint32_t want = n == 1 ? 0x20000u : n == 2 ? 0x60000u : 0u;
                // Fills the whole receive field and sets two bits outside it. SetReceive must
                // therefore clear stale receive bits, not just add new ones, and keep the rest.
                context->WritableAttr()->flags = 0x80000001u | 0x1E0000u;
                ShadowMgr_SetReceive(context, c);
                EXPECT_EQ(context->CurrentAttr()->flags, 0x80000001u | want)
                    << "code " << code << " slots " << mask << " class " << c;
                for (int32_t s = 0; s < 2; ++s) {
                    EXPECT_EQ(ShadowMgr_IsCaster(c, s), (mask >> s & 1) ? casting[s][c] : 0);
                }
            }
        }
    }
    // The last round, class 5 with both slots on, left 0x20000 set, so there is a bit here to
    // clear.
    ShadowMgr_ClearReceive(context);
    EXPECT_EQ(context->CurrentAttr()->flags, 0x80000001u);
    // A null context must be accepted; returning without a crash is the whole check.
    ShadowMgr_SetReceive(nullptr, 0);
    ShadowMgr_ClearReceive(nullptr);
}

// A queued packet points at the attribute record that was current when it was made. Changing the
// receive bits must move the context to another record, or packets already queued would be drawn
// with the new flags.
TEST_F(ShadowTest, ReceiveNeverWritesARecordAQueuedPacketShares) {
    ShadowMgr_Enable(0);
    HyDrawContext* context = RenderPassMgr_Get(RENDER_PASS_GAME);
    ASSERT_NE(context->NewObjectPacket(), nullptr);
    const HyRenderAttr* queued = context->Packet(0)->attr;
    const uint32_t before = queued->flags;
    ShadowMgr_SetReceive(context, 0);
    EXPECT_EQ(queued->flags, before);
    EXPECT_EQ(context->CurrentAttr()->flags & SHADOW_RECEIVE_FIELD, 0x20000u);
}

TEST_F(ShadowTest, PerspectiveSetUpAimsTheLightCamera) {
    const ShadowParam r = Param(SHADOW_KIND_PERSPECTIVE);
    ASSERT_EQ(ShadowMgr_SetParam(&r, 0), 1);
    HyCamera* light = ViewMgr_GetPassCamera(1);
    EXPECT_EQ(light->GetAspect(), 1.0f);
    EXPECT_EQ(light->GetFovy(), 8000);
    EXPECT_EQ(light->GetNear(), 10.0f);
    QvVector4 target;
    light->GetTarget(&target);
    // The target is the position plus the direction: 300 - 0.9 = 299.1 in y.
    EXPECT_FLOAT_EQ(target.y, 299.1f);
    float x0, y0, x1, y1;
    ViewMgr_GetPassScreen(1)->GetViewport(&x0, &y0, &x1, &y1);
    EXPECT_EQ(x1, 1024.0f);
    EXPECT_EQ(y1, 1024.0f);
    QvMatrix view;
    light->GetViewMatrix(&view);
    ExpectMatrixEq(Slot(0).lightView, view);
    QvMatrix projection;
    // Rebuilt from the record's fov and depth range with aspect 1, matching the square 1024 by
    // 1024 viewport.
    MathMtxPerspective(&projection, 8000, 1.0f, 10.0f, 900.0f);
    ExpectMatrixEq(Slot(0).lightProjection, projection);
    EXPECT_EQ(Slot(0).params[2], 0.75f);
    EXPECT_EQ(PassAttr(1)->polygonOffsetFactor, 2.5f);
    EXPECT_EQ(ShadowMgr_SetParam(&r, 2), 0);
    EXPECT_EQ(ShadowMgr_SetupProjection(2, &r), 0);
}

// With position and direction parallel, their cross product gives no up vector, and normalising
// zero would put NaN into the view matrix. The set-up must then choose another up of unit length
// at right angles to the direction.
TEST_F(ShadowTest, ALightPositionAlongItsDirectionGetsAPerpendicularUp) {
    ShadowParam r = Param(SHADOW_KIND_PERSPECTIVE);
    // Binary fractions: the cross product is exactly zero.
    const float direction[3] = {-0.25f, -0.5f, -0.125f};
    for (int k = 0; k < 3; ++k) {
        r.direction[k] = direction[k];
        r.position[k] = -400.0f * direction[k];
    }
    ASSERT_EQ(ShadowMgr_SetupProjection(1, &r), 1);
    QvVector4 up;
    ViewMgr_GetPassCamera(2)->GetUpVector(&up);
    EXPECT_NEAR(up.x * up.x + up.y * up.y + up.z * up.z, 1.0f, 1e-5f);
    EXPECT_NEAR(up.x * r.direction[0] + up.y * r.direction[1] + up.z * r.direction[2], 0.0f, 1e-5f);
    for (float v : Slot(1).lightView.m) EXPECT_TRUE(std::isfinite(v));
}

// The perspective set-up comes first so that the slot holds matrices worth keeping. The second
// record moves the light and changes its depth range: the slot's fields and the polygon offset
// follow, the matrices must not.
TEST_F(ShadowTest, ADirectionalRecordKeepsTheMatrices) {
    const ShadowParam first = Param(SHADOW_KIND_PERSPECTIVE);
    ASSERT_EQ(ShadowMgr_SetupProjection(0, &first), 1);
    const QvMatrix view = Slot(0).lightView;
    const QvMatrix projection = Slot(0).lightProjection;
    ShadowParam r = Param(7);
    r.position[0] = -40.0f;
    r.nearZ = 3.0f;
    r.farZ = 77.0f;
    r.direction[3] = 0.5f;
    r.offsetFactor = 6.0f;
    ASSERT_EQ(ShadowMgr_SetupProjection(0, &r), 1);
    ExpectMatrixEq(Slot(0).lightView, view);
    ExpectMatrixEq(Slot(0).lightProjection, projection);
    EXPECT_EQ(Slot(0).kind, 7);
    EXPECT_EQ(Slot(0).nearZ, 3.0f);
    EXPECT_EQ(Slot(0).farZ, 77.0f);
    EXPECT_EQ(Slot(0).direction[3], 0.5f);
    EXPECT_EQ(PassAttr(1)->polygonOffsetFactor, 6.0f);
}

TEST_F(ShadowTest, AFittedSlotDrawsThroughItsProjectionOnlyWhenTheFitSucceeds) {
    HyDrawContext* pass = RenderPassMgr_Get(1);
    // An arbitrary flag value: it must survive a failed fit and be replaced as a whole by 0x10000
    // after a successful one.
    pass->WritableAttr()->flags = 0x5;
    ShadowMgr_SetDefaults(50, 40, 30, 60, 90, 80);  // a box the game camera does not see
    const ShadowParam r = Param(SHADOW_KIND_FITTED);
    // A failed fit still returns 1, so the return value does not tell whether the slot got a
    // projection; the pass flags and the identity matrix do.
    ASSERT_EQ(ShadowMgr_SetupProjection(0, &r), 1);
    EXPECT_EQ(PassAttr(1)->flags, 0x5u);
    ExpectMatrixEq(Slot(0).lightProjection, kQvMtxIdentity);
    EXPECT_EQ(ViewMgr_GetPassCamera(1)->GetFovy(), 0);

    // Back to the bounds of creation, for which the fit succeeds with the same light record.
    ShadowMgr_SetDefaults(200, -50, -450, 500, 900, -150);
    ASSERT_EQ(ShadowMgr_SetupProjection(0, &r), 1);
    EXPECT_EQ(PassAttr(1)->flags, 0x10000u);
    EXPECT_EQ(ViewMgr_GetPassCamera(1)->GetFovy(), 0);
    QvMatrix view;
    ViewMgr_GetPassCamera(1)->GetViewMatrix(&view);
    ExpectMatrixEq(Slot(0).lightView, view);
    for (float v : Slot(0).lightProjection.m) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(ShadowTest, UpdateMapsGameViewSpaceIntoTheShadowMap) {
    const ShadowParam r = Param(SHADOW_KIND_PERSPECTIVE);
    ASSERT_EQ(ShadowMgr_SetupProjection(0, &r), 1);
    // Slot 1 is set up but left disabled, so its identity texture matrix below shows that Update
    // goes by the active state and not by whether a light was set.
    ASSERT_EQ(ShadowMgr_SetupProjection(1, &r), 1);
    ShadowMgr_Enable(0);
    ShadowMgr_Update();

    // A world point seen from the game camera lands where the light sees it.
    HyCamera* game = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
    const QvVector4 world = {30.0f, 5.0f, -20.0f, 1.0f};
    // The texture matrix starts from game view space, so the point goes through the game camera
    // first. The light's own view and projection, applied straight to the world point, give the
    // value to compare with.
    const QvVector4 inView = Transform(*game->GetViewMatrixPtr(), world);
    const QvVector4 clip = Transform(Slot(0).lightProjection, Transform(Slot(0).lightView, world));
    const QvVector4 mapped = Transform(Slot(0).textureMatrix, inView);
    // Halving and adding half of w moves clip x from -w..w to 0..w, which is 0..1 after the
    // divide; y goes the same way.
    EXPECT_NEAR(mapped.x, 0.5f * clip.x + 0.5f * clip.w, 1e-3f);
    EXPECT_NEAR(mapped.y, 0.5f * clip.y + 0.5f * clip.w, 1e-3f);
    // Depth is shifted by w but not halved, so -w..w becomes 0..2w.
    EXPECT_NEAR(mapped.z, clip.z + clip.w, 1e-3f);
    EXPECT_NEAR(mapped.w, clip.w, 1e-3f);
    ExpectMatrixEq(Slot(1).textureMatrix, kQvMtxIdentity);  // inactive

    HyDrawContext* context = RenderPassMgr_Get(RENDER_PASS_GAME);
    // Both units are filled whatever the slot's state: the inactive one still names its own depth
    // map, with an identity matrix and a first parameter of 1 instead of the record's 0.25.
    for (int32_t s = 0; s < 2; ++s) {
        const HyProjUnit* unit = context->GetProjUnit(s);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->texture, RenderPassMgr_GetTexture2(s + 1)->GetGLName());
        ExpectMatrixEq(unit->matrix, Slot(s).textureMatrix);
    }
    EXPECT_EQ(context->GetProjUnit(0)->params[0], 0.25f);
    EXPECT_EQ(context->GetProjUnit(1)->params[0], 1.0f);  // inactive slot
}

TEST_F(ShadowTest, AGameViewWithoutInverseKeepsTheLastTextureMatrix) {
    const ShadowParam r = Param(SHADOW_KIND_PERSPECTIVE);
    ASSERT_EQ(ShadowMgr_SetupProjection(0, &r), 1);
    ShadowMgr_Enable(0);
    ShadowMgr_Update();
    // A copy, because Slot returns a reference that the second update could write through.
    const QvMatrix last = Slot(0).textureMatrix;
    HyCamera* game = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
    // Position and target in the same point leave the camera no viewing direction. The assertion
    // below confirms that this view matrix really has no inverse, without which the test would
    // prove nothing.
    game->SetPositionXYZ(0.0f, 0.0f, 0.0f);
    game->SetTargetXYZ(0.0f, 0.0f, 0.0f);
    QvMatrix inverse;
    ASSERT_EQ(MathMtxInverse4(&inverse, game->GetViewMatrixPtr()), 0) << "view matrix has an inverse";
    ShadowMgr_Update();
    ExpectMatrixEq(Slot(0).textureMatrix, last);
    // The shadow record handed to the draw context must stay finite too, not only the slot's own
    // matrix.
    for (float v : RenderPassMgr_Get(RENDER_PASS_GAME)->GetProjUnit(0)->matrix.m) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
