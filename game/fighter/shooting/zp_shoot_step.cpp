// The shooting step of a character's Prepare: the exposure flag, the aim
// third, the aim pressure and the weapon routine of its weapon kind.
#include <algorithm>
#include <cstring>

#include "board/backup/backup_mgr.h"
#include "framework/core/debug.h"
#include "game/collision/random/random64.h"
#include "game/fighter/shooting/zp_weapon_table.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_frame_step.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/objects/system/hy_system.h"

namespace {

constexpr float kPressureFall = 0.1f;
// Kind 3's burst counter after its decrement picks the gun.
constexpr int32_t kTwoGunOrder[2] = {1, 0};
// A ring of more pellets or wider radii than these is bad table data: it is
// cut to them.
constexpr int32_t kPelletsMax = 256;
constexpr int32_t kPelletRadiusMax = 65535;

}  // namespace

// Returns 1 for the left third, 2 for the middle and 0 for the rest. With a width of 640 a third
// is 213: x up to 212 gives 1, 213 to 425 gives 2, and 426 upward gives 0.
int32_t CZp::AimThirdOf(int32_t x, int32_t width) {
    const int32_t third = width / 3;
    return x < third ? 1 : x < 2 * third ? 2 : 0;
}

bool CZp::CanShoot() const {
    if (!(GetAttributes() & ZpAction::kAttrShoot) || GetBullets() < 1 || m_exposure == 0) return false;
    if (IsReloading() || IsBlocked()) return false;
    // Actions in this id range allow shooting only in their phases 1 and 2; the test relies on the
    // order of the action ids.
    const int32_t id = GetActionState();
    if (id >= ZpAction::SideStep && id <= ZpAction::CounterAttack) return m_phase == 1 || m_phase == 2;
    return true;
}

// Exposure is settled first because the pressure, CanShoot and thus the weapon routine read it in
// the same frame.
void CZp::ShootStep() {
    const bool onScreen = m_input.onScreen != 0;
    if (m_exposure == 0) {
        m_onScreenFrames = onScreen ? m_onScreenFrames + 1 : 0;
        // Counted from zero, the third on-screen frame exposes the character. With no bullets the
        // count still runs on, so exposure follows as soon as there is one.
        if (m_onScreenFrames > 2 && GetBullets() >= 1) m_exposure = 1;
    } else if (!onScreen) {
        m_exposure = 0;
    }
    // Placed after the update above so that the attribute overrides an exposure just gained.
    if (GetAttributes() & ZpAction::kAttrExposureDropped) m_exposure = 0;

    m_aimThird = AimThirdOf(m_input.x, static_cast<int32_t>(HyGetScreenWidth()));

    if (IsExposed() || IsReloading()) {
        const CsdRecord* csd = GetCsdRecord();
        // An aimRise of 30 adds 1/30 per unit of frame advance, filling the pressure in 30 units.
        // Values of 1 or less, or no record, fill it in one unit. The fall of 0.1 empties it in
        // 10.
        const float rise = csd != nullptr && csd->aimRise > 1.0f ? 1.0f / csd->aimRise : 1.0f;
        m_aimPressure += ZpFrameAdvance() * (m_exposure != 0 ? rise : -kPressureFall);
        m_aimPressure = std::min(std::max(m_aimPressure, 0.0f), 1.0f);
    } else {
        m_aimPressure = 0.0f;
    }

    // Losing the right to shoot also ends a burst midway and clears the cooldown, so the next shot
    // need not wait.
    if (!CanShoot()) {
        m_cooldown = 0.0f;
        m_burst = 0;
        m_shotFired = 0;
        return;
    }
    m_shotFired = FireWeapon() ? 1 : 0;
}

// The result says that the weapon went off, not that it struck something: apart from the missing
// record, false means no trigger or a running cooldown.
bool CZp::FireWeapon() {
    const CsdRecord* csd = GetCsdRecord();
    if (csd == nullptr) return false;
    const bool pressed = m_input.triggerPressed != 0;
    switch (GetWeaponKind()) {
        case 1:
            // The cooldown is reduced before it is tested. With an interval of 4 and an advance of
            // 1 per frame, a held trigger fires on every fourth frame.
            if (m_cooldown > 0.0f) m_cooldown -= ZpFrameAdvance();
            if (m_cooldown > 0.0f || m_input.triggerHeld == 0) return false;
            m_cooldown = float(csd->weapon1Interval);
            NotifyListeners(1);
            ShotSetup(0);
            FireShot(0, true);
            return true;
        case 2:
            if (!pressed) return false;
            ShotSetup(0);
            // The centre shot passes false, so it delivers its hit without calling OnShotFired.
            // The one ShotSetup above pays a single bullet for this shot and the whole ring.
            FireShot(0, false);
            FirePellets(*csd);
            return true;
        case 3:
            return FireBurst(2, float(csd->weapon3Interval), true);
        case 4:
            if (!pressed) return false;
            ShotSetup(0);
            FireGrenade(*csd);
            return true;
        case 5:
            return FireBurst(3, float(csd->weapon5Interval), false);
        default:
            if (!pressed) return false;
            ShotSetup(0);
            if (FireShot(0, true)) NotifyListeners(1);
            return true;
    }
}

// One press loads m_burst with the number of shots; the rest follow at the interval without the
// trigger, and presses in between are ignored. The interval set by the last shot also delays the
// next burst.
bool CZp::FireBurst(int32_t shots, float interval, bool twoGuns) {
    if (m_cooldown > 0.0f) m_cooldown -= ZpFrameAdvance();
    if (m_burst < 1) {
        if (m_cooldown > 0.0f || m_input.triggerPressed == 0) return false;
        m_burst = shots;
        m_cooldown = 0.0f;
    }
    if (m_cooldown > 0.0f) return false;
    --m_burst;
    m_cooldown = interval;
    // For a burst of two, m_burst is 1 after the first decrement and picks gun 0, then 0 and picks
    // gun 1.
    const int32_t gun = twoGuns ? kTwoGunOrder[m_burst & 1] : 0;
    NotifyListeners(1);
    ShotSetup(gun);
    FireShot(gun, true);
    return true;
}

// The ring: n pellets at angle steps of 65536 / n, each at a random radius
// between words 85 and 86 (halved on a narrow screen).
void CZp::FirePellets(const CsdRecord& csd) {
    int32_t n = csd.weapon2Pellets;
    if (n < 1) return;
    const int32_t lo = std::clamp(csd.weapon2SpreadMin, -kPelletRadiusMax, kPelletRadiusMax);
    const int32_t hi = std::clamp(csd.weapon2SpreadMax, -kPelletRadiusMax, kPelletRadiusMax);
    // Comparing the clamped radii with the table values detects a cut; the static flag limits the
    // message to one per run.
    if (n > kPelletsMax || lo != csd.weapon2SpreadMin || hi != csd.weapon2SpreadMax) {
        static bool told = false;
        if (!told) {
            PlErrorPrintf("[CZp] the ring of %d pellets at %d to %d is cut to %d pellets at %d to %d", n,
                          csd.weapon2SpreadMin, csd.weapon2SpreadMax, std::min(n, kPelletsMax), lo, hi);
            told = true;
        }
        n = std::min(n, kPelletsMax);
    }
    // Eight pellets give steps of 8192, or 45 degrees. The early return for n below 1 keeps the
    // division valid, and the limit of 256 keeps the step at 256 or more.
    const int32_t step = 65536 / n;
    const int32_t span = hi - lo;
    RandomState random;
    static_assert(sizeof random == sizeof m_random);
    // Works on a copy of the character's random state; the assertion guards the raw copy against a
    // size change. The copy back after the loop is what makes the next ring differ from this one.
    std::memcpy(&random, m_random, sizeof random);
    bool any = false;
    for (int32_t i = 0; i < n; ++i) {
        // Word 86 not above word 85: radius word 85.
        int32_t r = lo + (span > 0 ? int32_t(Random64::Next(&random, uint32_t(span))) : 0);
        if (CBackupMgr::IsNarrowScreen() != 0) r >>= 1;
        const QvAngle angle = i * step;
        const int32_t x = m_input.x + int32_t(qvCos(angle) * float(r));
        const int32_t y = m_input.y - int32_t(qvSin(angle) * float(r));
        if (FireShot(0, x, y, true)) any = true;
    }
    std::memcpy(m_random, &random, sizeof random);
    // Listeners are told once for the ring, however many pellets struck.
    if (any) NotifyListeners(1);
}
