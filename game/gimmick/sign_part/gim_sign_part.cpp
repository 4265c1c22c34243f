// The sign part base: set-up, load, hits, drop, fall and draw of the signs.
#include "game/gimmick/sign_part/gim_sign_part.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "framework/core/debug.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/sign_part/gim_sign_part_tables.h"
#include "game/gimmick/signboard/gim_signboard.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kSignCommonBank = 466;
constexpr int32_t kSignSparkEffect = 13;
constexpr int32_t kSignDropEffect = 3;
constexpr int32_t kSignSmokeEffect = 4;
constexpr int32_t kSignBurstEffect = 1;
constexpr float kSignDropEnd = 9.0f;
constexpr int32_t kSignBlastCode = 7;

bool SignIndexKnown(int32_t signClass, int32_t index) {
    // Class 4 is checked by its range alone. The other classes need a resource entry, because Main
    // and Break dereference the entry without a further test.
    if (signClass == 4) return index >= 0 && index < GIM_LAMP_BOXES;
    return GimSignResourceOf(signClass, index) != nullptr;
}

}  // namespace

CGimSignPart::CGimSignPart(CGimSignboard* owner, int32_t partIndex, int32_t signClass)
    : CGimBase(owner), m_owner(owner), m_signClass(signClass), m_partIndex(partIndex) {
    m_type = GIM_TYPE_SIGN_PART;
    // The own record: alive, inactive (in no area list), the signboard's
    // area and blast damage.
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ALIVE, 1);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ACTIVE, 0);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, owner != nullptr ? owner->GetAreaNo() : 0);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_BLAST_DAMAGE, owner != nullptr ? owner->GetBlastDamage() : 0);
    // Registration comes before the index check, so a refused part is in the manager as well and
    // the destructor has to take it out again.
    CGimmickMgr::Register(this);
    m_matrix = kQvMtxIdentity;
    if (owner != nullptr) {
        m_pos = m_partPos = *owner->GetPosition();
        m_ownerRot[0] = owner->GetRotX();
        m_ownerRot[1] = owner->GetRotY();
        m_ownerRot[2] = owner->GetRotZ();
        m_partHp = owner->GetHp();
    }
    m_rotX = m_rotY = m_rotZ = 0;
    m_bank = GIM_SIGNBOARD_BANK;
    // A refused part stays alive but hidden, and Main and Draw return at once for it. A null owner
    // is refused without a message.
    if (owner == nullptr || !SignIndexKnown(signClass, partIndex)) {
        if (owner != nullptr) PlErrorPrintf("CGimSignPart%d: no part %d", int(signClass), int(partIndex));
        m_refused = true;
        m_ready = 1;
        m_visible = 0;
        return;
    }
    if (signClass != 1 && signClass != 4) m_fxSchedule = GimSignScheduleOf(signClass, GetAreaNo(), partIndex);
}

CGimSignPart::~CGimSignPart() {
    ReleaseAll();
    DropDrawObjects();
    m_loopMotion = nullptr;
    m_smokeTask.Clear();
    if (CGimmickMgr* mgr = GimMgrGet()) {
        for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) mgr->GetList(k).Remove(this);
    }
}

// The draw object is released before the model it was built on. Both pointers are cleared, so a
// second call does nothing.
void CGimSignPart::DropDrawObjects() {
    if (m_drawObj != nullptr) m_drawObj->Release();
    if (m_animModel != nullptr) m_animModel->Release();
    m_drawObj = nullptr;
    m_animModel = nullptr;
}

// The lights show codes 4, 3 and 5 in turn, each for 45 frames with 15 dark frames after it. Frame
// 50 is dark, frame 70 gives 3, and everything from 165 on is dark.
int32_t CGimSignPart::LightCodeAt(float f) {
    if (f < 45.0f) return 4;
    if (f < 60.0f) return kLightDark;
    if (f < 105.0f) return 3;
    if (f < 120.0f) return kLightDark;
    if (f < 165.0f) return 5;
    return kLightDark;
}

int32_t CGimSignPart::GetLightCode() const { return m_animModel == nullptr ? kLightDark : LightCodeAt(m_loopFrame); }

float CGimSignPart::FrameStep() const { return CFrameTimer::GetScaledStep(); }

// Gives the place where the part was last drawn, since Draw is what updates m_matrix after
// construction.
QvVector4 CGimSignPart::MatrixOrigin() const {
    const QvVector4 zero{0.0f, 0.0f, 0.0f, 1.0f};
    QvVector4 out;
    qvMtxTransformPoint(&out, &m_matrix, &zero);
    return out;
}

TGimEffectTask* CGimSignPart::StartEffect(const QvVector4& at, int32_t bank, int32_t number) {
    // One request is reused for every effect, so it is cleared first to keep nothing from the
    // effect before.
    m_effectRequest = GimEffectRequest{};
    m_effectRequest.position = at;
    m_effectRequest.direction = nullptr;
    m_effectRequest.bank = bank;
    m_effectRequest.number = number;
    m_effectRequest.life = -1.0f;
    return GimSpawnEffect(this, &m_effectRequest);
}

void CGimSignPart::StartBlast(const QvVector4& at, float radius, float lifetime, float growth, int32_t damage) {
    const GimBlastRecord blast{at, radius, radius, lifetime, growth, 1, damage};
    new TGimBlastTask(this, &blast, kSignBlastCode, 0, 1);
}

// ---- Classes 0 to 3 ------------------------------------------------------------

void CGimSignPart::Main() {
    if (m_refused) return;
    const GimSignResource& r = *GimSignResourceOf(m_signClass, m_partIndex);
    if (m_mainState == 0) {
        Load(r);
        m_ready = 1;
        m_mainState = 1;
        return;
    }
    HitStep();
    if (m_loopMotion == nullptr) return;
    m_loopFrame += FrameStep();
    // The end is subtracted and the frame not set to zero, so the fraction carries over: with an
    // end of 180, 179.5 plus 1 becomes 0.5.
    if (m_loopFrame >= m_loopEnd) m_loopFrame -= m_loopEnd;
}

void CGimSignPart::Load(const GimSignResource& r) {
    // A part with a loop motion gets a model of its own, built from the bank's object. If the
    // object, its model or the motion cannot be found, m_drawObj is not created here and Draw
    // leaves early.
    if (r.loopMotion >= 0) {
        const HyObject* intact = DataBank_GetObject(m_bank, r.object);
        m_loopMotion = dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, r.loopMotion));
        if (intact != nullptr && intact->GetModel() != nullptr && m_loopMotion != nullptr) {
            m_animModel = new HyModel(intact->GetModel(), m_loopMotion);
            m_drawObj = new HyObject(m_animModel, intact->GetTexList());
        }
        m_loopEnd = m_loopMotion != nullptr ? m_loopMotion->GetEndFrame() : 0.0f;
        m_loopFrame = r.loopStart;
    } else {
        m_drawObj = DataBank_NewObject(m_bank, r.object);
    }
    LoadHitColl(r.collider);
    LoadBodyCollB(r.collider);
    LoadSightColl(r.collider, 0);
    SetAreaMotion(r);
}

void CGimSignPart::SetAreaMotion(const GimSignResource& r) {
    const int32_t area = GetAreaNo();
    // Only areas 1 and 2 have a motion, taken from entries 0 and 1 of the resource. Break calls
    // this again because it has put a new draw object in place.
    if (m_drawObj == nullptr || (area != 1 && area != 2)) return;
    m_drawObj->SetMotion(dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, r.motion[area - 1])));
}

// Runs one frame of damage: the collider is moved to the last drawn place, body contacts and shots
// are applied to m_partHp, and then the drop or fall is started and advanced.
void CGimSignPart::HitStep() {
    if (m_hitColl != nullptr) {
        const QvVector4 at = MatrixOrigin();
        const QvAngleVector turn{QvAngle(m_ownerRot[0] + m_rotX), QvAngle(m_ownerRot[1] + m_rotY),
                                 QvAngle(m_ownerRot[2] + m_rotZ)};
        CollQuery::SetPosition(m_hitColl, &at);
        CollQuery::SetAngles(m_hitColl, &turn);
    }
    // Kept from before both kinds of hit, so the smoke starts only in the frame that crosses half.
    // With a half of 50, going from 60 to 45 starts it, and a later hit from 45 does not.
    const int32_t before = m_partHp;
    const bool contact = CheckBodyHitsOf(m_bodyColl, &m_partHp);
    int32_t count = 0;
    const bool shot = m_hitColl != nullptr && CollQuery::GetCount(m_hitColl, &count) != 0 && count > 0;
    if (shot) {
        HitEach(m_hitColl, count, contact);
        const int32_t half = m_owner->GetMaxHp() / 2;
        if (m_fallStage == 0 && m_partHp <= half && half < before)
            m_smokeTask.Set(StartEffect(MatrixOrigin(), GIM_SIGNBOARD_BANK, kSignSmokeEffect));
    }
    if (m_partHp < 1 && (shot || contact)) {
        FallStart();
        // FallStart runs first and may move the stage on. The first defeat leaves it at 0 and
        // swaps in the broken model; a second one while still at 0 moves to stage 1, so the model
        // is not swapped twice.
        if (m_fallStage == 0) Break();
    }
    FallStep();
}

void CGimSignPart::HitEach(CHitCollider* c, int32_t count, bool contact) {
    for (int32_t i = 0; i < count; ++i) {
        CollQuery::GetHitPoint(c, i, &m_hitPos);
        uint32_t word = 0;
        int32_t attacker = 0;
        CollQuery::GetHitValue(c, i, &word);
        CollQuery::GetHitOwner(c, i, &attacker);
        float damage;
        // The hit value carries the bits of a float in an integer word, so the bits are copied and
        // not converted.
        std::memcpy(&damage, &word, sizeof damage);
        ApplyDamage(&m_partHp, damage, attacker);
        // Tested inside the loop, so with several hits in one frame the sparks stop at the one
        // that uses up the points.
        if (m_partHp >= 1) StartEffect(m_hitPos, kSignCommonBank, kSignSparkEffect);
        SHitRay first{};
        if (CollQuery::GetHitRay(c, &first, 0) != 0) m_hitShotDir = first.direction;
        if (m_partHp >= 0 && !contact) SoundPlaySe(kCueHit);
    }
}

// The part goes down in two steps. At stage 0 it drops: the motion is allowed to run to frame 9
// and the points are refilled. When they are used up again at stage 1, the motion may run on to
// one frame before its end. At stage 2 nothing more happens.
void CGimSignPart::FallStart() {
    if (m_fallStage == 1) {
        if (m_drawObj != nullptr && m_drawObj->GetMotion() != nullptr)
            m_animEnd = m_drawObj->GetEndFrameOfMotion() - 1.0f;
        return;
    }
    if (m_fallStage != 0) return;
    m_animEnd = kSignDropEnd;
    const int32_t refill = m_owner->GetHp();
    // At least one point is given back even if the signboard has none left, since the fall at
    // stage 1 needs the part to be defeated once more.
    m_partHp = refill < 1 ? 1 : refill;
    if (m_dropped != 0) {
        AdvanceFall();
        return;
    }
    m_partPos = MatrixOrigin();
    if (TGimEffectTask* smoke = m_smokeTask.Get()) smoke->StopEmitters();
    StartEffect(m_partPos, GIM_SIGNBOARD_BANK, kSignDropEffect);
    StartBlast(m_partPos, 20.0f, 15.0f, 10.0f, m_owner->GetBlastDamage());
    m_dropped = 1;
}

// Releasing the animated model also turns the light code dark and stops Draw from calculating the
// loop motion, although m_loopMotion itself stays set.
void CGimSignPart::Break() {
    DropDrawObjects();
    const GimSignResource& r = *GimSignResourceOf(m_signClass, m_partIndex);
    m_drawObj = DataBank_NewObject(m_bank, r.broken);
    SetAreaMotion(r);
    SoundPlaySe(kCueBreak);
    if (TGimEffectTask* smoke = m_smokeTask.Get()) smoke->StopEmitters();
    m_smokeTask.Clear();
}

void CGimSignPart::AdvanceFall() {
    if (m_fallStage < 2) ++m_fallStage;
}

void CGimSignPart::FallStep() {
    // Once the frame has reached its end the part rests here, so each stretch of the motion
    // advances the stage just once. FallStart sets it going again by raising m_animEnd.
    if (m_animFrame >= m_animEnd) return;
    m_animFrame += FrameStep();
    if (m_animFrame >= m_animEnd) {
        // Clamped so the part stops exactly at the end: from 8.6, a step of 1 would give 9.6 and
        // is cut to 9.
        m_animFrame = m_animEnd;
        AdvanceFall();
    }
    if (m_fxSchedule == nullptr) return;
    const float at = m_fxSchedule->frames[m_fxNext];
    // A negative frame ends the schedule, as m_fxNext then no longer moves. At most one burst
    // starts per frame; a second one that is due waits for the next call.
    if (at < 0.0f || at >= m_animFrame) return;
    StartEffect(m_fxSchedule->points[m_fxNext], GIM_SIGNBOARD_BANK, kSignBurstEffect);
    SoundPlaySe(kCueBurst);
    ++m_fxNext;
}

// Besides drawing, this computes m_matrix and m_partPos, which the hits, effects and blasts of the
// next frame use. It does so even without a draw context, but not when drawing is switched off,
// and then they keep their last values.
void CGimSignPart::Draw() {
    if (m_refused || !GimMgrIsDrawEnabled() || m_drawObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context != nullptr) LightEnv_ApplyToPass(RENDER_PASS_GAME, 3, 0.0f, 0.0f, 0.0f);
    if (m_loopMotion != nullptr && m_animModel != nullptr) m_animModel->CalcMotion(m_loopMotion, m_loopFrame);
    if (context != nullptr) context->PushMatrix();
    // Hung from the signboard's matrix (the last frame's), moved by the
    // drop-and-fall motion's node 0.
    m_drawObj->SetFrame(m_animFrame);
    QvMatrix node;
    m_drawObj->GetNodeMatrix(&node, 0);
    QvMatrix hang;
    qvMtxMultiply(&hang, &m_owner->GetSignMatrix(), &m_localMatrix);
    const QvVector offset = GimSignOffsetOf(m_signClass, m_partIndex);
    qvMtxTranslateSelf(&hang, &offset);
    // The motion of node 0 goes into m_matrix for hits and effects, while the context below is
    // loaded with the hanging matrix without it.
    qvMtxMultiply(&m_matrix, &hang, &node);
    m_partPos = MatrixOrigin();
    if (context == nullptr) return;
    context->LoadMatrix(hang.m);
    DrawModel();
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
