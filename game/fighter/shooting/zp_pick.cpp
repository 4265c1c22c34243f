// The gun-hit pick of a fighting character through its slot's camera and
// the attack record a shot carries.
#include <cstring>

#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/shooting/zp_weapon_table.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/camera/camera_access.h"

// Fills the record from scratch for a single shot. Damage is read through the member pointer of
// the weapon table, so a new weapon kind needs only a table row. Without a parameter record the
// damage is 0, yet the record stays usable for the pick.
void CZp::BuildAttackRecord(SHitQuery* record) const {
    const ZpWeaponKind& weapon = ZpWeaponOf(GetWeaponKind());
    const CsdRecord* csd = GetCsdRecord();
    const float damage = (csd != nullptr ? csd->*weapon.damage : 0.0f) * GetAttackScale();
    *record = SHitQuery{};
    record->flags = SHitQuery::kSkipOwner;
    record->ownerId = m_handle;
    record->kind = static_cast<uint16_t>(weapon.hitType);
    record->mode = 0;
    // The bytes of the float are copied unchanged, because a plain assignment could convert the
    // number instead of keeping its bits.
    std::memcpy(&record->value, &damage, sizeof damage);
}

int CZp::PickGun(float x, float y, SHitQuery* record, CHitCollider** collider, SHitResult* result) {
    const int32_t slot = m_param.charaSlot;
    HyScreen* screen = GetPlayerCameraView(slot);
    HyCamera* camera = GetPlayerCamera(slot);
    // Leaves the collider and result untouched, which is why callers preset the collider to null
    // and test it as well.
    if (screen == nullptr || camera == nullptr) return 0;
    return CHitMgr::PickScreen(x, y, screen, camera, record, result, collider);
}

int CZp::PickGunAt(float x, float y, QvVector4* point, int32_t* object) {
    SHitQuery record;
    BuildAttackRecord(&record);
    SHitResult result{};
    CHitCollider* collider = nullptr;
    // On a miss neither output is written, so the caller must test the return value first.
    if (PickGun(x, y, &record, &collider, &result) == 0 || collider == nullptr) return 0;
    *point = result.point;
    point->w = 1.0f;
    *object = collider->GetOwner();
    return 1;
}

// Both outputs get a default ray from the origin along +z before the camera check, so a slot
// without a camera still yields a usable ray.
void CZp::ProjectAim(QvVector4* origin, QvVector4* direction) {
    *origin = {0, 0, 0, 1.0f};
    *direction = {0, 0, 1.0f, 0.0f};
    const int32_t slot = m_param.charaSlot;
    HyScreen* screen = GetPlayerCameraView(slot);
    HyCamera* camera = GetPlayerCamera(slot);
    if (screen == nullptr || camera == nullptr) return;
    CCollMgr::ScreenRay(origin, direction, float(m_input.x), float(m_input.y), screen, camera);
}
