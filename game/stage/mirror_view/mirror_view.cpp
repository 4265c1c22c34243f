// The mirror view.
#include "game/stage/mirror_view/mirror_view.h"

#include <cstdint>

#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/screen/hy_screen.h"

namespace {

// Keeps the camera of one render pass a mirror image of the game camera. Creation makes a marker
// and the pass's targets, each update copies the game camera and reflects its eye, target and up
// vector in the current plane, and destruction releases both. The marker pointer is the only
// state: while it is null, updates do nothing.
constexpr int32_t kMirrorPass = 3;
constexpr int32_t kGamePass = 4;
constexpr float kWidth = 800.0f;
constexpr float kHeight = 480.0f;
// Stage number (player 0's status byte 8) of the ship, whose deck is the mirror.
constexpr uint8_t kShipStage = 7;

// Carries no data; that an instance exists is what counts.
struct MirrorMarker {
    uint8_t unused = 0;
};
MirrorMarker* g_marker = nullptr;

void SetUpScreen() {
    HyDrawContext* context = RenderPassMgr_Get(kMirrorPass);
    HyScreen* screen = context != nullptr ? context->GetScreen() : nullptr;
    if (screen == nullptr) return;
    screen->SetViewport(0.0f, 0.0f, kWidth, kHeight);
    screen->SetCenter(kWidth / 2, kHeight / 2);
}

QvVector Xyz(const QvVector4& v) { return QvVector{v.x, v.y, v.z}; }

// The mirror plane: point A and normal N; the floor (origin, +Y) unless the
// ship stage's deck (background matrix 1) carries it.
void MirrorPlane(QvVector* a, QvVector* n) {
    *a = QvVector{0.0f, 0.0f, 0.0f};
    *n = QvVector{0.0f, 1.0f, 0.0f};
    PlayerStatus status;
    // The status is read only when GetStatus succeeds; otherwise the floor set above stands.
    if (PlayerSync::GetStatus(&status, 0) == 0 || status.byte[PLAYER_STATUS_STAGE] != kShipStage) {
        return;
    }
    const QvMatrix* m = TBGCtrl::GetMatrix(1);
    // Without the deck's matrix the ship stage also mirrors in the floor.
    if (m == nullptr) return;
    const QvVector origin = {0.0f, 0.0f, 0.0f};
    const QvVector up = {0.0f, 1.0f, 0.0f};
    QvVector4 point, normal;
    qvMtxTransformPoint(&point, m, &origin);
    qvMtxTransformVector(&normal, m, &up);
    *a = Xyz(point);
    *n = Xyz(normal);
}

// v - 2 (v . n) n
QvVector ReflectDirection(const QvVector& v, const QvVector& n) {
    // Needs n of unit length. With n (0, 1, 0) and v (1, -2, 0) the dot product is -2, scaled is
    // (0, -4, 0) and the result (1, 2, 0).
    QvVector scaled, out;
    qvVecScale(&scaled, 2.0f * qvVecDot(&v, &n), &n);
    qvVecSub(&out, &v, &scaled);
    return out;
}

// p - 2 ((p - a) . n) n
QvVector ReflectPoint(const QvVector& p, const QvVector& a, const QvVector& n) {
    // Measured from the plane point: with a (0, 1, 0), n (0, 1, 0) and p (3, 5, 0) the height is
    // 4, scaled is (0, 8, 0) and the result (3, -3, 0).
    QvVector relative, scaled, out;
    qvVecSub(&relative, &p, &a);
    qvVecScale(&scaled, 2.0f * qvVecDot(&relative, &n), &n);
    qvVecSub(&out, &p, &scaled);
    return out;
}

}  // namespace

int MirrorViewCreate() {
    if (g_marker == nullptr) g_marker = new MirrorMarker;
    SetUpScreen();
    RenderPassMgr_CreateTargets(kMirrorPass, int32_t(kWidth), int32_t(kHeight), 0);
    return 1;
}

void MirrorViewUpdate() {
    if (g_marker == nullptr) return;
    HyCamera* mirror = ViewMgr_GetPassCamera(kMirrorPass);
    HyCamera* game = ViewMgr_GetPassCamera(kGamePass);
    if (mirror == nullptr || game == nullptr) return;
    // The copy comes first, since it would otherwise overwrite the reflected vectors set at the
    // end.
    mirror->Copy(game);
    SetUpScreen();

    QvVector4 eye, target, up;
    game->GetPosition(&eye);
    game->GetTarget(&target);
    game->GetUpVector(&up);

    QvVector a, n;
    MirrorPlane(&a, &n);
    const QvVector mirroredEye = ReflectPoint(Xyz(eye), a, n);
    const QvVector mirroredTarget = ReflectPoint(Xyz(target), a, n);
    // The up vector is a direction, so the plane point plays no part; reflecting it as a point
    // would add the plane's offset.
    const QvVector mirroredUp = ReflectDirection(Xyz(up), n);
    mirror->SetPosition(&mirroredEye);
    mirror->SetTarget(&mirroredTarget);
    mirror->SetUpVector(&mirroredUp);
}

int MirrorViewDestroy() {
    // The targets are released only along with a marker, so a repeated call does nothing and still
    // returns 1.
    if (g_marker != nullptr) {
        RenderPassMgr_ReleaseTargets(kMirrorPass);
        delete g_marker;
    }
    g_marker = nullptr;
    return 1;
}

int MirrorViewExists() { return g_marker != nullptr ? 1 : 0; }
