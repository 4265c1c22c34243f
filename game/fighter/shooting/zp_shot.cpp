// One shot: its set-up (bullet, sound, gun motion, flash, shell), the pick
// through the slot's camera, the hit delivered to what it struck, the
// counts; and the grenade that bursts on scenery.
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/fighter/parts/zp_part_task.h"
#include "game/fighter/shooting/zp_weapon_table.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/model_fx/model_fx.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kShotSoundKind = 2;
constexpr int32_t kShellBank = 161;  // "common"
// The same hit type the weapon table gives kind 4, so a direct grenade hit and its explosion are
// of one type.
constexpr int32_t kExplosionHitType = 5;

// Null when the attachment is absent or is not a gun part; callers must check.
CZpPartTask* ShotGunOf(const CZp& chara, int32_t gun) {
    return dynamic_cast<CZpPartTask*>(chara.GetAttachment(gun));
}

}  // namespace

void CZp::ShotSetup(int32_t gun) {
    SetShotNotified();
    // The bullet is spent before the pick, so a miss costs one too.
    SetBullets(GetBullets() - 1);
    const int32_t id = GetSoundId(kShotSoundKind);
    if (id != 0) SoundPlaySe(static_cast<uint32_t>(id));
    CZpPartTask* part = ShotGunOf(*this, gun);
    // Without a gun part the bullet and sound have still taken place; only motion, flash and shell
    // are left out.
    if (part == nullptr) return;
    // Reads the count after the decrement: the shot that empties the magazine plays motion 2, the
    // others motion 1.
    part->PlayGunMotion(GetBullets() < 1 ? 2 : 1);
    part->FireFlash(GetSituation() != 0 ? 1 : 0);
    const int32_t type = GetCharaType();
    if (type == 5 || (type == 7 && GetWeaponKind() == 2)) return;
    TModelFx::Create(this, {kShellBank, type == 2 ? 10 : 0, part->GetMuzzleFrame()});
}

bool CZp::FireShot(int32_t gun, bool impact) { return FireShot(gun, m_input.x, m_input.y, impact); }

// Shoot must come first, as it stores the m_hitPoint handed to OnShotFired. The impact flag does
// not affect the hit itself.
bool CZp::FireShot(int32_t gun, int32_t x, int32_t y, bool impact) {
    if (Shoot(float(x), float(y), gun) == 0) return false;
    if (impact) OnShotFired(gun, m_hitPoint);
    return true;
}

void CZp::TakeMuzzlePoint(int32_t gun) {
    const CZpPartTask* part = ShotGunOf(*this, gun);
    if (part == nullptr) return;
    const QvMatrix* muzzle = part->GetMuzzleFrame();
    // Elements 12 to 14 of the matrix hold its translation, which is the muzzle position.
    m_muzzlePoint = {muzzle->m[12], muzzle->m[13], muzzle->m[14], 1.0f};
}

// Returns 0 on a miss and then leaves the muzzle point, hit point and counts as they were. On a
// hit the muzzle point is refreshed before the broadcast, so receivers find it up to date.
int CZp::Shoot(float x, float y, int32_t gun) {
    SHitQuery record;
    BuildAttackRecord(&record);
    SHitResult result{};
    CHitCollider* collider = nullptr;
    if (PickGun(x, y, &record, &collider, &result) == 0 || collider == nullptr) return 0;
    TakeMuzzlePoint(gun);
    CHitMgr::Broadcast(collider, &record, &result);
    RecordHit(result.point, collider->GetOwner());
    return 1;
}

// A hit counts when what it struck is a character.
void CZp::RecordHit(const QvVector4& point, int32_t owner) {
    // Reached only after a pick that struck something, so misses are not counted, while each
    // striking pellet counts on its own.
    m_hitValid = 1;
    m_hitPoint = {point.x, point.y, point.z, 1.0f};
    ++m_shotCount;
    if (CCharaMgr::FindChara(owner) != nullptr) ++m_shotHits;
}

void CZp::ClearHitPoint() {
    m_hitValid = 0;
    m_hitPoint = {0, 0, 0, 0};
}

// The share of recorded hits that struck characters: 10 recorded with 4 on characters gives 0.4.
// The test for zero also guards the division.
float CZp::GetHitRatio() const {
    if (m_shotCount == 0 || m_shotHits == 0) return 0.0f;
    return float(m_shotHits) / float(m_shotCount);
}

// A character struck takes the hit; scenery makes an explosion around the
// hit point that the body colliders within word 92 take.
void CZp::FireGrenade(const CsdRecord& csd) {
    // Taken before the pick because the explosion direction below is measured from it.
    TakeMuzzlePoint(0);
    SHitQuery record;
    BuildAttackRecord(&record);
    SHitResult result{};
    CHitCollider* collider = nullptr;
    if (PickGun(float(m_input.x), float(m_input.y), &record, &collider, &result) == 0 || collider == nullptr) {
        return;
    }
    const int32_t owner = collider->GetOwner();
    RecordHit(result.point, owner);
    OnShotFired(0, m_hitPoint);
    NotifyListeners(1);
    // A character struck directly takes the ordinary attack record, and no explosion follows.
    if (CCharaMgr::FindChara(owner) != nullptr) {
        CHitMgr::Broadcast(collider, &record, &result);
        return;
    }
    // Points from the muzzle to the hit and is not normalised here; w is 0 because it is a
    // direction, not a position.
    const QvVector4 direction{m_hitPoint.x - m_muzzlePoint.x, m_hitPoint.y - m_muzzlePoint.y,
                              m_hitPoint.z - m_muzzlePoint.z, 0.0f};
    BodyHitInfo explosion;
    // The explosion does not use the attack record, so the attack scale has to be applied to the
    // damage again.
    BodyHitInfo::Set(&explosion, m_handle, csd.weapon4Damage * GetAttackScale(), kExplosionHitType,
                     m_param.areaNo, &direction);
    CBodyMgr::TestAll(&m_hitPoint, csd.weapon4Radius, &explosion);
}

// Clears the state of firing and aiming but keeps the bullets and the shot and hit counts, so
// GetHitRatio carries on across a reset.
void CZp::ResetShooting() {
    m_cooldown = 0.0f;
    m_burst = 0;
    m_aim = ZpAimState{};
    m_onScreenFrames = 0;
    m_muzzlePoint = {0, 0, 0, 1.0f};
    ClearHitPoint();
}
