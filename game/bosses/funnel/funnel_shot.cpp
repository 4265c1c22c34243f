/*
 * Flies a missile from the launcher node to its end. Prepare does the moving: by state it copies
 * the node's matrix, flies straight, homes or flies on, then places the collider and tests for a
 * hit on a body or the stage. Main reads damage the collider has taken, drops a free missile that
 * is far off and out of view, and kills one whose state is kExploded or kShotDown. Both endings go
 * through Blast, which frees the collider at once, while the task itself lives until a later Main.
 * The shared m_matrix drives model, collider and smoke alike.
 */
#include "game/bosses/funnel/funnel_shot.h"

#include <cmath>
#include <cstring>

#include "framework/core/frame_timer.h"
#include "game/bosses/funnel/funnel.h"
#include "game/bosses/funnel/unit_draw.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_shape_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/csd/csd_record.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/flow/app/app_main.h"
#include "game/stage/camera/camera_access.h"
#include "engine/maths/project_to_screen.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/screen/hy_screen.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kShotModel = 5, kSmokeItem = 9, kShotBlastBank = 466, kShotBlastItem = 20;
constexpr float kShotReleaseFrames = 10.0f;
// In 16-bit angle units, where 65536 is a full circle, so 4096 is 22.5 degrees per unit of scaled
// step.
constexpr float kShotMaxTurn = 4096.0f;
constexpr float kShotKeepNear = 50.0f;
constexpr float kShotBehind = 20.0f;
constexpr float kShotMargin = 20.0f;

uint32_t ShotCue(int32_t cue) { return uint32_t(ZpCueId(BossData::kVoiceSheet, cue)); }

}  // namespace

CFunnelShot* CFunnelShot::Create(CBoss* boss, CFunnel* unit, int32_t node) {
    if (boss == nullptr || unit == nullptr) return nullptr;
    return new CFunnelShot(boss, unit, node);
}

// The unit is kept as a task id, not a pointer, because it can end before the missile does;
// Prepare looks it up anew while held. The speed is read once here, so a later change of level
// leaves this missile's speed alone.
CFunnelShot::CFunnelShot(CBoss* boss, CFunnel* unit, int32_t node)
    : ApTask(boss), m_boss(boss), m_unitTask(unit->GetId()), m_node(node) {
    m_model.SetModel(CFunnel::kBank, kShotModel);
    m_objectId = AppNewObjectId();
    unit->GetNodeMatrix(&m_matrix, node);
    m_speed = boss->GetLevelParam().missileSpeed;
    m_prevPos = {m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
}

CFunnelShot::~CFunnelShot() {
    FreeCollider();
    m_model.ReleaseModel();
}

// Clearing the pointer lets Blast and later the destructor both call this without unregistering
// twice.
void CFunnelShot::FreeCollider() {
    if (m_collider == nullptr) return;
    CHitMgr::Remove(m_collider);
    m_collider->OnUnregister();
    m_collider = nullptr;
}

void CFunnelShot::Forward(float dt) {
    const float step = m_speed * dt;
    m_matrix.m[12] += m_matrix.m[8] * step;
    m_matrix.m[13] += m_matrix.m[9] * step;
    m_matrix.m[14] += m_matrix.m[10] * step;
}

// Returns the angle as it was before the turn. With 8192 between the axes and a step of 800 it
// turns by 800 and returns 8192. A zero direction returns 0 and leaves the matrix as it was.
QvAngle CFunnelShot::TurnTowards(QvMatrix* m, const QvVector4& direction, float step) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (!(length > 0.0f)) return 0;
    const QvVector4 f{m->m[8], m->m[9], m->m[10], 0.0f};
    // Only the direction's length is divided out, so the matrix's forward axis must have unit
    // length. The clamp below keeps rounding from taking the cosine outside the range of qvAcos.
    const float cosine = (f.x * direction.x + f.y * direction.y + f.z * direction.z) / length;
    const QvAngle a = qvAcos(std::fmax(-1.0f, std::fmin(1.0f, cosine)));
    if (a == 0) return 0;
    float ax = f.y * direction.z - f.z * direction.y;
    float ay = f.z * direction.x - f.x * direction.z;
    float az = f.x * direction.y - f.y * direction.x;
    if (ax * ax + ay * ay + az * az < 1e-12f * length * length) {
        // Straight away: no axis from the cross product, its own Y instead.
        ax = m->m[4], ay = m->m[5], az = m->m[6];
    }
    // The smaller of the two keeps the turn from overshooting. The cast drops fractions, so a step
    // below 1 gives no turn at all.
    const QvAngle turn = QvAngle(std::fmin(step, float(a)));
    if (turn <= 0) return a;
    QvMatrix rotation, turned;
    qvMtxRotationAxis(&rotation, ax, ay, az, turn);
    qvMtxMultiply(&turned, &rotation, m);
    // The product also swings the translation about the origin, so the old position is put back
    // and the missile turns on the spot.
    turned.m[12] = m->m[12];
    turned.m[13] = m->m[13];
    turned.m[14] = m->m[14];
    turned.m[15] = 1.0f;
    *m = turned;
    return a;
}

void CFunnelShot::Prepare() {
    const float dt = CFrameTimer::GetScaledStep();
    // Taken before any movement, so the stage test below covers the whole stretch flown in this
    // step.
    m_prevPos = {m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    QvVector4 rival{0, 0, 0, 1.0f};
    const CZp* chara = CCharaMgr::GetRivalChara(0);
    if (chara != nullptr) chara->GetWorldPosition(&rival);
    switch (m_state) {
        case kHeld: {
            auto* unit = dynamic_cast<CFunnel*>(FindLiveTask(m_unitTask, nullptr));
            // A missile still held goes with its unit: it is killed when the unit has ended or has
            // no life left.
            if (unit == nullptr || !(unit->GetLife() > 0.0f)) {
                Kill();
                return;
            }
            unit->GetNodeMatrix(&m_matrix, m_node);
            break;
        }
        case kReleased:
            // True on the first released step, before m_flight grows. Collider, smoke and launch
            // sound are therefore started together, and a failed collider is not tried again once
            // flight time has passed.
            if (m_collider == nullptr && m_flight == 0.0f) {
                CHitCapsuleCollider* collider = CHitCapsuleCollider::Create(2.0f, 1.0f);
                if (collider != nullptr && CHitMgr::Add(collider) != 0) {
                    m_collider = collider;
                } else if (collider != nullptr) {
                    collider->OnUnregister();
                }
                if (LckDataSet* set = CZp::CachedDataSet(CFunnel::kBank)) {
                    TDrawTask* smoke = TDrawTask::Create(m_boss, set, kSmokeItem, this);
                    m_smokeTask = smoke != nullptr ? smoke->GetId() : 0;
                }
                SoundPlaySe(ShotCue(21012));
            }
            Forward(dt);
            m_flight += dt;
            if (m_flight >= kShotReleaseFrames) {
                SoundPlaySe(ShotCue(21013));
                m_state = kHoming;
            }
            break;
        case kHoming: {
            const QvVector4 v{rival.x - m_matrix.m[12], rival.y - m_matrix.m[13], rival.z - m_matrix.m[14], 0.0f};
            // The turn uses the rate before it grows. At a step of 1 the first homing step turns
            // by 0, the next by up to 8, then 16, so the missile curves gently at first.
            TurnTowards(&m_matrix, v, m_turnRate * dt);
            m_turnRate = std::fmin(m_turnRate + m_turnGrowth * dt, kShotMaxTurn);
            Forward(dt);
            const float distance = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            if (distance < m_boss->GetLevelParam().missileHomingStop) m_state = kFree;
            break;
        }
        case kFree:
            Forward(dt);
            break;
        default:
            return;
    }
    m_model.SetMatrix(m_matrix);
    // Held missiles have no collider yet and stop here, so they cannot explode on the launcher.
    if (m_collider == nullptr) return;
    QvMatrix c;
    qvMtxRotateX(&c, &m_matrix, 0x4000);
    qvMtxTranslateXYZ(&c, &c, 0.0f, 1.5f, 0.0f);
    CollQuery::SetMatrix(m_collider, &c);
    const QvVector4 at{c.m[12], c.m[13], c.m[14], 1.0f};
    const CsdRecord* csd = m_boss->GetCsdRecord();
    BodyHitInfo info;
    BodyHitInfo::Set(&info, m_objectId, (csd != nullptr ? csd->bossDamage[0] : 0.0f) * m_boss->GetAttackScale(), 3,
                     m_boss->GetAreaNo());
    bool hit = CBodyMgr::TestAll(&at, 1.0f, &info);
    // The stage is tried only when no body was hit. The segment from the previous position catches
    // a thin wall that a test at the new position alone would miss.
    if (!hit) {
        const SCollSegment segment{m_prevPos, {m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f}};
        SHitResult result{};
        CCollMgr::Collider* stage = nullptr;
        hit = CCollMgr::NearestSegmentEx(3, &segment, &result, &stage) != 0;
    }
    if (!hit) return;
    m_state = kExploded;
    Blast(21014);
}

// The collider goes first, so an ended missile takes no more hits. Without the data set only the
// effect is left out; the sound still plays.
void CFunnelShot::Blast(int32_t cue) {
    FreeCollider();
    if (LckDataSet* set = CZp::CachedDataSet(kShotBlastBank)) {
        TDrawTask::CreateLinked(m_boss, set, kShotBlastItem, m_matrix);
    }
    SoundPlaySe(ShotCue(cue));
}

// With no camera it answers false, so Main keeps the missile. The margin is added on each side:
// with a right edge of 1280, x = 1300 still counts as seen and 1301 does not.
bool CFunnelShot::OffScreen() const {
    HyCamera* camera = GetPlayerCamera0();
    if (camera == nullptr) return false;
    const QvVector4 at{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    QvMatrix view;
    camera->GetViewMatrix(&view);
    QvVector4 seen;
    qvMtxTransformPoint(&seen, &view, &at);
    if (seen.z > kShotBehind) return true;
    int32_t x = 0, y = 0;
    if (ProjectToScreen(&x, &y, camera, &at) == 0) return true;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (const HyScreen* screen = GetPlayer0CameraView()) screen->GetViewport(&x0, &y0, &x1, &y1);
    return float(x) < x0 - kShotMargin || float(x) > x1 + kShotMargin || float(y) < y0 - kShotMargin ||
           float(y) > y1 + kShotMargin;
}

void CFunnelShot::Main() {
    if (m_state == kExploded || m_state == kShotDown) {
        Kill();
        return;
    }
    if (m_state == kHeld) return;
    if (m_state == kFree) {
        QvVector4 rival{0, 0, 0, 1.0f};
        if (const CZp* chara = CCharaMgr::GetRivalChara(0)) chara->GetWorldPosition(&rival);
        const float dx = rival.x - m_matrix.m[12], dy = rival.y - m_matrix.m[13], dz = rival.z - m_matrix.m[14];
        // Both conditions are needed: a missile within 50 of the rival stays even when out of
        // view.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > kShotKeepNear && OffScreen()) {
            Kill();
            return;
        }
    }
    if (m_collider == nullptr) return;
    SHitQuery query{};
    if (CollQuery::GetHitQuery(m_collider, &query, 0) == 0 || query.kind == 8) return;
    float damage = 0.0f;
    // The query's value carries the bits of a float, so they are copied rather than converted.
    std::memcpy(&damage, &query.value, sizeof damage);
    m_life -= damage;
    if (m_life > 0.0f) return;
    m_state = kShotDown;
    Blast(21015);
}

void CFunnelShot::Kill() {
    if (m_smokeTask != 0) {
        // The smoke was given this missile as its matrix source, so it must not outlive it. It is
        // looked up by id because it may have ended already.
        if (MlTask* smoke = FindLiveTask(m_smokeTask, nullptr)) smoke->Kill();
        m_smokeTask = 0;
    }
    ApTask::Kill();
}

void CFunnelShot::Draw() {
    // Relies on the order of the enum: both ended states come after kFree.
    if (m_state > kFree) return;
    m_model.SetMatrix(m_matrix);
    BossUnitDrawModel(&m_model, m_boss->GetAreaSubNo());
}
