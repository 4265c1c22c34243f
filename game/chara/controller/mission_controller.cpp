// The aims of the special missions' controllers.
#include "game/chara/controller/mission_controller.h"

#include <new>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "game/sprite/mission/tc_spr_set.h"
#include "game/stage/scene/scene_table.h"

namespace {

constexpr float kConditionDelay = 120.0f;
constexpr int32_t kSceneRunning = 2;

QvVector4 Plus(const QvVector4& a, float x, float y, float z) { return {a.x + x, a.y + y, a.z + z, 1.0f}; }

}  // namespace

// Keep this list in step with the cases of UpdateAim. A type listed here without a case there aims
// at the rival, and listing a type also takes it away from the switch in CController::Create.
bool MissionControllers::IsMissionType(int32_t type) {
    switch (type) {
        case 5: case 6: case 7: case 8: case 10: case 13: case 14: case 17: case 20:
            return true;
        default:
            return false;
    }
}

CController* CController::CreateFurther(CZp* owner, int32_t type) {
    if (!MissionControllers::IsMissionType(type)) return nullptr;
    return new (std::nothrow) CMissionController(owner, type);
}

// The scene call gets the address of x, so it relies on the vector's members lying one after
// another. The w of the given point is dropped and set to 1.
void CMissionController::AimAndStore(const QvVector4& point) {
    m_aimPoint = {point.x, point.y, point.z, 1.0f};
    SceneSetTargetPos(&m_aimPoint.x);
}

void CMissionController::UpdateAim() {
    switch (m_type) {
        // The reverse of AimAndStore: the aim is read from the scene's position, and nothing is
        // written back.
        case 5: {
            float position[4];
            SceneGetTargetPos(position);
            m_aimPoint = {position[0], position[1], position[2], position[3]};
            return;
        }
        case 6:
            CController::UpdateAim();
            m_aimPoint = {-45.0f, 0.0f, -60.0f, 1.0f};
            return;
        case 7: {
            CController::UpdateAim();
            // The offset goes into the scene's position alone, while the character's own aim stays
            // on the rival. A rival at (10, 0, 5) stores (10, 18, 35).
            const QvVector4 result = Plus(m_aimPoint, 0.0f, 18.0f, 30.0f);
            SceneSetTargetPos(&result.x);
            return;
        }
        case 8:
            AimType8();
            return;
        case 10:
            // While no such gimmick exists, the aim point and the scene's position keep their last
            // values.
            if (const CGimBase* gimmick = GimMgrFindByType(28)) AimAndStore(*gimmick->GetPosition());
            return;
        case 13: {
            QvVector4 player{0, 0, 0, 1.0f};
            if (const CZp* chara = CCharaMgr::GetPlayerChara(0)) chara->GetWorldPosition(&player);
            const CGimBase* gimmick = GimMgrFindByType(40);
            // The gimmick's position serves as an offset from the player, not as a world point.
            // With the player at (5, 0, 20) and no gimmick, the default offset gives (40, 10,
            // -980).
            const QvVector4 offset = gimmick != nullptr ? *gimmick->GetPosition() : QvVector4{35.0f, 10.0f, -1000.0f, 1.0f};
            AimAndStore(Plus(player, offset.x, offset.y, offset.z));
            return;
        }
        case 14:
            if (const CGimBase* gimmick = GimMgrFindInArea(2, 1)) AimAndStore(*gimmick->GetHidePos());
            return;
        case 17: {
            const CZp* chara = CCharaMgr::GetPlayerChara(0);
            if (chara == nullptr) return;
            const CGimBase* base = chara->GetBaseGimmick();
            // The value is 2 just while the player's base gimmick has hide sequence 1; a missing
            // base gives 1, as does any other sequence.
            const int32_t value = base != nullptr && base->GetHideSeq() == 1 ? 2 : 1;
            if (const CGimBase* gimmick = GimMgrFindInArea(2, value)) AimAndStore(*gimmick->GetPosition());
            return;
        }
        case 20:
            m_aimPoint = {20.8f, 11.6f, 32.7f, 1.0f};
            return;
        default:
            CController::UpdateAim();
            return;
    }
}

void CMissionController::AimType8() {
    // The sprite call repeats on each frame on which these conditions hold. Both pointers are
    // tested because either may be null.
    if (GetSceneResultArg() > 0 && SceneGetResult() == kSceneRunning && g_CtrlGenerate != nullptr &&
        g_CtrlGenerate->missionSprites != nullptr) {
        g_CtrlGenerate->missionSprites->ShowChild();
    }
    CController::UpdateAim();
    if (m_owner == nullptr) return;
    const CGimBase* gimmick = m_owner->FindNearGimmick(2);
    if (gimmick == nullptr || gimmick->TestState(1) != 0) return;
    QvVector4 position;
    m_owner->GetWorldPosition(&position);
    const float dx = gimmick->GetPosition()->x - position.x;
    const float dz = gimmick->GetPosition()->z - position.z;
    // Squared lengths are compared, which saves a root. With the radius of 20 the limit is 400:
    // offsets of 12 and 15 give 369 and fail the mission, while 12 and 16 give exactly 400 and do
    // not.
    if (dx * dx + dz * dz < m_failRadius * m_failRadius) SceneCheckFail(8, kConditionDelay);
}
