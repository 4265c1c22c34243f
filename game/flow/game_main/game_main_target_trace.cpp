// With GAME_TRACE_FLOW=1, each frame of play: where on the window a shot
// would meet a rival still standing, so that a scripted test can aim.
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/maths/project_to_screen.h"
#include "game/bosses/tutorial/tutorial.h"
#include "framework/app/screen_mode.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/model_shape/model_hit_shapes.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/bomber/bomber_bomb.h"
#include "game/gimmick/car/gim_car.h"
#include "game/gimmick/car/gim_car_body.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/hongkong_bomb/gim_hongkong_bomb.h"
#include "game/gimmick/hostage/gim_hostage.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/rock_wall/gim_rock_wall.h"
#include "game/gimmick/rock_wall/gim_rock_wall_piece.h"
#include "game/gimmick/ship_case/gim_case_box.h"
#include "game/gimmick/ship_case/gim_case_item.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/root/system_root.h"
#include "game/flow/stage_start/stage_start.h"
#include "game/stage/camera/camera_access.h"

namespace {

bool TracePointOnWindow(HyCamera* camera, QvVector4 point, int32_t* x, int32_t* y) {
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    point.w = 1.0f;
    return ProjectToScreen(x, y, camera, &point) != 0 && *x >= 0 && *x < width && *y >= 0 && *y < height;
}

// True when a shot of player 0 at the pixel would strike `target` (a
// collider of that owner, or that very collider), not something before it.
// Without a fighter of player 0 every pixel counts.
bool ShotReaches(int32_t x, int32_t y, int32_t owner, const CHitCollider* target) {
    CZp* shooter = CCharaMgr::GetPlayerChara(0);
    if (shooter == nullptr) return true;
    SHitQuery query;
    shooter->BuildAttackRecord(&query);
    SHitResult result{};
    CHitCollider* struck = nullptr;
    if (shooter->PickGun(float(x), float(y), &query, &struck, &result) == 0 || struck == nullptr) return false;
    return target != nullptr ? struck == target : struck->GetOwner() == owner;
}

// The window pixel of the fighter's body that a shot reaches: of his gun-hit
// shapes that player 0's camera sees on the window, the one nearest their
// middle (a standing man's hips) that nothing hides; without shapes, his
// gun-hit colliders' positions. False when none shows.
bool TargetOnWindow(CZp* fighter, HyCamera* camera, int32_t* x, int32_t* y) {
    if (const CModelHitShapes* shapes = fighter->GetHitShapes(); shapes != nullptr) {
        const uint32_t count = shapes->GetShapeCount(0);
        QvVector4 middle = {0, 0, 0, 1.0f};
        for (uint32_t i = 0; i < count; ++i) {
            const QvVector4& p = shapes->GetPose(0, i)->m_Position;
            middle = {middle.x + p.x / float(count), middle.y + p.y / float(count), middle.z + p.z / float(count), 1.0f};
        }
        std::vector<std::pair<float, uint32_t>> order;
        for (uint32_t i = 0; i < count; ++i) {
            const QvVector4& p = shapes->GetPose(0, i)->m_Position;
            const float dx = p.x - middle.x, dy = p.y - middle.y, dz = p.z - middle.z;
            order.emplace_back(dx * dx + dy * dy + dz * dz, i);
        }
        std::sort(order.begin(), order.end());
        for (const auto& [distance, i] : order) {
            if (TracePointOnWindow(camera, shapes->GetPose(0, i)->m_Position, x, y) &&
                ShotReaches(*x, *y, fighter->GetHandle(), nullptr))
                return true;
        }
        return false;
    }
    for (uint32_t i = 0; i < CHitMgr::Count(); ++i) {
        CHitCollider* collider = CHitMgr::GetCollider(i);
        QvVector4 centre;
        if (collider == nullptr || collider->GetOwner() != fighter->GetHandle() ||
            CHitCollider::GetExtent(collider, &centre) == 0)
            continue;
        if (TracePointOnWindow(camera, centre, x, y) && ShotReaches(*x, *y, fighter->GetHandle(), nullptr)) return true;
    }
    return false;
}

// The window pixel of a gimmick collider's middle, when the camera sees it
// and a shot of player 0 reaches it.
bool ColliderOnWindow(HyCamera* camera, CHitCollider* collider, int32_t* x, int32_t* y) {
    QvVector4 centre;
    return collider != nullptr && CHitCollider::GetExtent(collider, &centre) != 0 &&
           TracePointOnWindow(camera, centre, x, y) && ShotReaches(*x, *y, -1, collider);
}

// The window pixel of the first bomb in flight that the camera sees and a
// shot reaches: a bomb that lands fails the mission, so it comes before the
// rivals.
bool BombOnWindow(HyCamera* camera, int32_t* x, int32_t* y) {
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        const CGimBase* gimmick = GimMgrGetAt(i);
        for (MlTask* child = gimmick != nullptr ? gimmick->GetFirstChild() : nullptr; child != nullptr;
             child = child->GetNext()) {
            const auto* bomb = dynamic_cast<const TBomberBomb*>(child);
            if (bomb != nullptr && !bomb->IsKilled() && TracePointOnWindow(camera, bomb->GetBombPos(), x, y) &&
                ShotReaches(*x, *y, -1, bomb->GetCollider()))
                return true;
        }
    }
    return false;
}

// The window pixel of the first standing hostage figure that the camera
// sees and a shot reaches (all down clears the mission); the group's
// watched character, whose death fails it, in *watched (-1 without a group).
bool HostageOnWindow(HyCamera* camera, int32_t* x, int32_t* y, int32_t* watched) {
    *watched = -1;
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        const auto* group = dynamic_cast<const CGimHostage*>(GimMgrGetAt(i));
        if (group == nullptr) continue;
        *watched = CGimHostage::kWatchedSlot;
        for (int32_t h = 0; h < GIM_HOSTAGES; ++h) {
            if (HostageAlive[h] != 0 && group->GetHostageHp(h) > 0 &&
                ColliderOnWindow(camera, group->GetHostageColl(h), x, y))
                return true;
        }
    }
    return false;
}

// The window pixel of the first crowd member still standing that the camera
// sees and a shot reaches (the crowd's kill count clears its mission).
bool CrowdOnWindow(HyCamera* camera, int32_t* x, int32_t* y) {
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        const auto* crowd = dynamic_cast<const CGimEnemys*>(GimMgrGetAt(i));
        for (int32_t n = 0; crowd != nullptr && n < CROWD_MEMBERS; ++n) {
            const SCrowdMember& member = crowd->GetMember(n);
            if (member.active != 0 && member.memberState != CGimEnemys::kDyingState &&
                ColliderOnWindow(camera, member.hit, x, y))
                return true;
        }
    }
    return false;
}

// The window pixel of the first target spilled from a case that the camera
// sees and a shot reaches (the tenth shot clears the ship's shooting
// mission), else of the first case still whole, whose break spills them;
// each once its colliders follow it (made, they stand a frame elsewhere).
bool CaseOnWindow(HyCamera* camera, int32_t* x, int32_t* y) {
    std::vector<CGimCaseBox*> cases;
    for (int32_t i = 0; i < GimMgrGetCount(); ++i)
        if (auto* box = dynamic_cast<CGimCaseBox*>(GimMgrGetAt(i)); box != nullptr && box->GetType() == GIM_TYPE_CASE)
            cases.push_back(box);
    for (CGimCaseBox* box : cases)
        for (MlTask* child = box->GetFirstChild(); child != nullptr; child = child->GetNext())
            if (const auto* target = dynamic_cast<const CGimCaseItem*>(child);
                target != nullptr && !target->IsKilled() && target->IsMatrixValid() != 0 &&
                ColliderOnWindow(camera, target->GetSphere(), x, y))
                return true;
    for (CGimCaseBox* box : cases)
        if (box->IsVisible() && box->IsMatrixValid() != 0 && ColliderOnWindow(camera, box->GetHitColl(), x, y))
            return true;
    return false;
}

// The window pixel of a part of the Hong Kong bomb that is to be cut now
// (the flashing ones), when the camera sees it and a shot reaches it.
bool BombPartOnWindow(HyCamera* camera, int32_t* x, int32_t* y) {
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        const auto* bomb = dynamic_cast<const CGimHongkongBomb*>(GimMgrGetAt(i));
        if (bomb == nullptr || bomb->GetBombState() != CGimHongkongBomb::kCounting) continue;
        for (int32_t p = 0; p < CGimHongkongBomb::kParts; ++p)
            if (bomb->PartLook(p) == CGimHongkongBomb::kLookFlashing &&
                ColliderOnWindow(camera, bomb->GetCollider(CGimHongkongBomb::PartCollider(p)), x, y))
                return true;
    }
    return false;
}

// Points of a car body's sides, in its frame: the middle, then before and
// behind the doors (which cover the middle seen from the side), above the
// wheels.
constexpr QvVector4 kCarBodyPoints[] = {
    {0.0f, 5.5f, 0.0f, 1.0f}, {0.0f, 7.5f, 10.0f, 1.0f}, {0.0f, 7.5f, -10.0f, 1.0f}};

// The window pixel of a driven car's body still whole (its blast clears
// the drive missions) that the camera sees and a shot reaches.
bool DrivenCarOnWindow(HyCamera* camera, int32_t* x, int32_t* y) {
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        const auto* car = dynamic_cast<const CGimCar*>(GimMgrGetAt(i));
        const CGimCarBody* body = car != nullptr ? car->GetBody() : nullptr;
        if (body == nullptr || body->IsDriving() == 0 || body->IsExploded() != 0 || body->GetHitColl() == nullptr)
            continue;
        for (const QvVector4& point : kCarBodyPoints) {
            QvVector4 at;
            qvMtxTransformPoint(&at, body->GetMatrix(), &point);
            if (TracePointOnWindow(camera, at, x, y) && ShotReaches(*x, *y, -1, body->GetHitColl())) return true;
        }
    }
    return false;
}

// The window pixel of the tutorial's background object while its lesson
// (Haikei) has made it take damage and it stands: of a rock wall, a block
// still in place (a block knocked out leaves a hole to shoot through).
bool TutorialObjectOnWindow(HyCamera* camera, int32_t* x, int32_t* y) {
    const CTutorial2* tutorial = CTutorial2::Get();
    const CZp* rival = tutorial != nullptr ? tutorial->GetRival() : nullptr;
    if (rival == nullptr || tutorial->GetCurrentLesson() != CTutorial2::kHaikei) return false;
    const CGimBase* object = GimMgrFindInArea(rival->GetAreaNo(), 1);
    if (object == nullptr || !object->IsDamageable() || object->GetHp() <= 0) return false;
    const auto* wall = dynamic_cast<const CGimRockWall*>(object);
    if (wall == nullptr) return ColliderOnWindow(camera, object->GetHitColl(), x, y);
    for (int32_t i = 0; i < wall->GetPieceCount(); ++i) {
        const CGimRockWallPiece* piece = wall->GetPiece(i);
        if (piece != nullptr && piece->IsBroken() == 0 && ColliderOnWindow(camera, piece->GetHitColl(), x, y))
            return true;
    }
    return false;
}

}  // namespace

// "flow: target X Y B": the pixel (X, Y) of a bomb in flight, else of a
// standing hostage figure, else of a standing crowd member, else of a
// driven car's body, else of a case target, else of a case still whole,
// else of a part of the Hong Kong bomb to cut now, else of the object the
// tutorial's lesson has the player shoot, else of the first standing
// rival (not the one the hostages' mission fails by, nor one the stage
// start parked), where a shot of player 0 would strike it, or -1 -1 when
// none shows, and B the bullets left in player 0's gun.
void GameMainTraceTarget() {
    if (AppGetTraceFlow() == 0) return;
    HyCamera* camera = GetPlayerCamera(0);
    if (camera == nullptr) return;
    int32_t x = -1, y = -1;
    int32_t watched = -1;
    bool found = BombOnWindow(camera, &x, &y) || HostageOnWindow(camera, &x, &y, &watched) ||
                 CrowdOnWindow(camera, &x, &y) || DrivenCarOnWindow(camera, &x, &y) ||
                 CaseOnWindow(camera, &x, &y) || BombPartOnWindow(camera, &x, &y) ||
                 TutorialObjectOnWindow(camera, &x, &y);
    for (int32_t slot = 1; slot < 3 && !found; ++slot) {
        if (slot == watched) continue;
        CZp* fighter = CCharaMgr::GetPlayerChara(slot);
        found = fighter != nullptr && LifeBullet::GetLife(slot) > 0 && !TStageStart::IsParked(fighter) &&
                TargetOnWindow(fighter, camera, &x, &y);
    }
    if (!found) x = y = -1;
    std::printf("flow: target %d %d %d\n", int(x), int(y), int(LifeBullet::GetBullets(0)));
    std::fflush(stdout);
}
