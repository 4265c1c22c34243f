// The camera handle's default eye and target, its wall and floor tests, the
// step toward a goal and the screen-distance rate.
#include "engine/maths/math_vec_helpers.h"
#include "engine/maths/project_to_screen.h"
#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_handle.h"
#include "game/stage/camera/camera_module.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/scene/scene_table.h"

namespace {

// Works out where a slot's camera stands and looks by default, and corrects eye points against
// walls and floors. A default point starts as a body part's world position, gets ground height and
// the shared offset in world space, and turns local as its last step. GetDefaultTarget also stores
// its result per slot and hands it back while the flag word asks for that. The sweeps and the
// floor test convert nothing, so ApplyEyeTarget and SnapToDefault bring their points to world
// first. ScreenRate yields the fraction by which StepToward may move a target.
constexpr uint32_t kMaskWalls = 4;
constexpr uint32_t kMaskFloors = 8;

// The result of GetStatus is tested first because the zeroed status has play type 0 and would pass
// for story play by itself.
bool IsStoryPlay() {
    PlayerStatus status{};
    return PlayerSync::GetStatus(&status, 0) != 0 && status.byte[PLAYER_STATUS_PLAY_TYPE] == 0;
}

// y := the ground below the point + 18.
void RaiseOnGround(QvVector4* p, const QvVector4& from) {
    QvVector4 ground{}, normal{};
    // Without ground under the probe the point keeps its height.
    if (CCollMgr::GroundProbe(&from, &ground, &normal, 0x11) != 0) p->y = ground.y + 18.0f;
}

}  // namespace

void TCameraHandle::GetPartPosition(const CZp* chara, int32_t part, QvVector4* out) {
    QvMatrix m;
    chara->GetPartMatrix(&m, part);
    *out = CamVec::Make(m.m[12], m.m[13], m.m[14]);
}

void TCameraHandle::GetDefaultEye(QvVector4* out, int32_t part) const {
    QvVector4 p = CamVec::Make(0, 0, 0);
    if (const CZp* chara = GetOwnChara()) {
        GetPartPosition(chara, part, &p);
        // The probe starts 10 above the part, so a part slightly below the ground surface still
        // finds it.
        if (part == 0) RaiseOnGround(&p, CamVec::Make(p.x, p.y + 10.0f, p.z));
    }
    // Added before the conversion, so the offset runs along the world axes however the area is
    // turned. Without a character it is added to the world origin.
    p = CamVec::Add(p, *CameraModuleValues::EyeOffset());
    PointToLocal(&p);
    *out = p;
}

bool TCameraHandle::TargetsTheScenePoint() const {
    return IsStoryPlay() && m_slot == 0 && SceneIsFlag2(GetSceneNo()) != 0;
}

void TCameraHandle::GetPlayerTarget(QvVector4* out, int32_t part, int32_t addOffset, int32_t player) const {
    QvVector4 p = CamVec::Make(0, 0, 0);
    if (player == 3) player = GetTargetPlayer();
    if (const CZp* chara = GetPlayerChara(player)) {
        GetPartPosition(chara, part, &p);
        const int32_t kind = SceneGetKind();
        // In these scenes any part is lifted by 18 without a probe. Elsewhere only part 0 takes
        // its height from the ground.
        if (IsStoryPlay() && kind >= 8 && kind <= 10) {
            p.y += 18.0f;
        } else if (part == 0) {
            RaiseOnGround(&p, p);
        }
    }
    if (addOffset != 0) p = CamVec::Add(p, *CameraModuleValues::TargetOffset());
    PointToLocal(&p);
    *out = p;
}

void TCameraHandle::GetDefaultTarget(QvVector4* out, int32_t part, int32_t addOffset,
                                     int32_t player) const {
    QvVector4* last = CameraModuleValues::LastTarget(m_slot);
    const uint32_t flags = GetCameraFlags();
    // Snap outranks both keep flags: 0x40 alone returns the stored target, 0x42 computes a new
    // one.
    if (!(flags & CAM_FLAG_SNAP) && (flags & (CAM_FLAG_KEEP_TARGET | CAM_FLAG_NOT_AIMABLE))) {
        *out = *last;
        return;
    }
    QvVector4 p;
    if (TargetsTheScenePoint()) {
        float target[4] = {0, 0, 0, 1.0f};
        SceneGetTargetPos(target);
        p = CamVec::Make(target[0], target[1], target[2]);
        if (addOffset != 0) p = CamVec::Add(p, *CameraModuleValues::TargetOffset());
        // The scene point is still in world terms, while GetPlayerTarget returns a local one;
        // after this both branches store a local point.
        PointToLocal(&p);
    } else {
        GetPlayerTarget(&p, part, addOffset, player);
    }
    *last = p;
    *out = p;
}

void TCameraHandle::GetDefaultEyeTarget(QvVector4* eyeOut, QvVector4* targetOut, int32_t eyePart,
                                        int32_t targetPart) const {
    if (eyeOut != nullptr) GetDefaultEye(eyeOut, eyePart);
    // A null target skips the call altogether, so the slot's stored last target stays as it was.
    if (targetOut != nullptr) GetDefaultTarget(targetOut, targetPart, 1, 3);
}

void TCameraHandle::FloorTest(QvVector4* p, float height) const {
    if (GetCameraFlags() & CAM_FLAG_NO_FLOOR) return;
    const SHitRay ray{CamVec::Make(p->x, p->y + 10.0f, p->z), {0, -1.0f, 0, 0}};
    SHitResult hit{};
    // A miss counts as ground 0: with height 1, a point at y 0.4 over nothing is raised to 1.
    const float ground = CCollMgr::NearestRay(kMaskFloors, &ray, &hit) != 0 ? hit.point.y : 0.0f;
    if (ground + height > p->y) p->y = ground + height;
}

void TCameraHandle::FloorSweep(const QvVector4* from, QvVector4* to) const {
    if (GetCameraFlags() & CAM_FLAG_NO_FLOOR) return;
    // Reaching 2 below the end catches points that hover too low: over a floor at 0, an end at y
    // 1.5 tests down to -0.5, hits, and is set to 2.
    const SCollSegment segment{*from, CamVec::Make(to->x, to->y - 2.0f, to->z)};
    SHitResult hit{};
    if (CCollMgr::NearestSegment(kMaskFloors, &segment, &hit) != 0) {
        *to = CamVec::Make(hit.point.x, hit.point.y + 2.0f, hit.point.z);
    }
}

void TCameraHandle::WallSweep(const QvVector4* from, QvVector4* to) const {
    if (GetCameraFlags() & CAM_FLAG_NO_WALL) return;
    QvVector4 d = CamVec::Sub(*to, *from);
    // Points this close give no usable direction to normalize.
    if (CamVec::Length(d) <= 0.001f) return;
    d = CamVec::Normalize(d);
    // Reaching 2 past the end also catches a wall just behind it. With a wall at x 10 and normal
    // (-1, 0, 0), the point is put at x 8.
    const SCollSegment segment{*from, CamVec::Add(*to, CamVec::Scale(d, 2.0f))};
    SHitResult hit{};
    if (CCollMgr::NearestSegment(kMaskWalls, &segment, &hit) != 0) {
        to->x = hit.point.x + 2.0f * hit.normal.x;
        to->z = hit.point.z + 2.0f * hit.normal.z;
    }
}

int TCameraHandle::StepToward(QvVector4* out, const QvVector4* current, const QvVector4* goal, float t) {
    // A zero vector has no direction: only the distance decides then.
    const bool directed = CamVec::Length(*current) > 0.0f && CamVec::Length(*goal) > 0.0f;
    const float angle = directed ? MathVecAngleDeg(current, goal) : 0.0f;
    // Both limits must hold. A step with t = 1 lands on the goal but still returns 1 if it began
    // outside them, so arrival is reported by a later call.
    if (angle < 2.0f && MathVecDistance(current, goal) < 1.0f) {
        *out = *goal;
        return 0;
    }
    *out = CamVec::Lerp(*current, *goal, t);
    return 1;
}

float TCameraHandle::ScreenRate(const QvVector4* goal, const QvVector4* current, float movingTime) const {
    QvVector4 a = *goal, b = *current;
    PointToWorld(&a);
    PointToWorld(&b);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // If either point cannot be projected there is no distance to rate, so the target may follow
    // at full speed.
    if (ProjectToScreen(&x1, &y1, m_camera, &a) == 0 || ProjectToScreen(&x2, &y2, m_camera, &b) == 0) {
        return 1.0f;
    }
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    const float dx = float(x1 - x2), dy = float(y1 - y2);
    float rate = movingTime / 2000.0f;
    // At width 1280, 640 pixels apart with a moving time of 200: 0.1 + 409600 / 1280 / 500 = 0.74.
    if (width > 0) rate += (dx * dx + dy * dy) / float(width) / 500.0f;
    return rate < 0.0f ? 0.0f : (rate > 1.0f ? 1.0f : rate);
}
