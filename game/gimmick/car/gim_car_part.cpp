// The car part base.
#include "game/gimmick/car/gim_car_part.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/car/gim_car_common.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Holds what the hung parts have in common: construction, drawing, collider updates, effects and
// damage passing. DrawPart builds a placement from the owner's matrix, DrawAt multiplies the
// motion's node matrix onto it and stores the result in m_matrix, and UpdateParts then carries
// that matrix to the colliders, the ram sphere and the record's anchor. The pose that takes hits
// is therefore the one last drawn. m_partState decides whether a part follows its owner (1) or
// plays from the owner frame last kept (2).
constexpr float kRamAhead = 20.0f;

// The offset is in bytes, and the caller must keep offset plus four bytes per value inside the
// record. A null record is skipped.
void PutFloats(uint8_t* record, uint32_t offset, const float* values, int count) {
    if (record != nullptr) std::memcpy(record + offset, values, sizeof(float) * size_t(count));
}

}  // namespace

CGimCarPart::CGimCarPart(CGimBase* owner) : CGimBase(owner) {
    m_owner = owner;
    m_ownerArea = owner != nullptr ? owner->GetAreaNo() : 0;
    // Identity matrices give a part hung on this one a usable frame before the first draw.
    qvMtxIdentity(&m_localFrame);
    qvMtxIdentity(&m_matrix);
    qvMtxIdentity(&m_ownerFrame);
    m_pos = {0.0f, 0.0f, 0.0f, 1.0f};
    m_bank = GIM_CAR_BANK;
    // The own record: alive, inactive, area 0, no blast damage, anchored at
    // the owner's area point.
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ALIVE, 1);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ACTIVE, 0);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, 0);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_BLAST_DAMAGE, 0);
    const QvVector4* anchor = owner != nullptr ? owner->GetAreaPoint() : nullptr;
    if (anchor != nullptr) {
        const float words[4] = {anchor->x, anchor->y, anchor->z, anchor->w};
        PutFloats(m_placement, GIM_PLACEMENT_ANCHOR, words, 4);
    }
}

CGimCarPart::~CGimCarPart() {
    // The bank's shared object keeps no motion of ours (while the bank lives).
    if (m_drawObj != nullptr && DataBank_IsReady(m_bank)) m_drawObj->SetMotion(nullptr);
    if (m_partVoice > 0 && SoundVoiceRelease(m_partVoice) != 0) m_partVoice = -2;
    m_effectTask.Clear();
    if (CGimmickMgr* mgr = GimMgrGet()) {
        // The part is taken out of every manager list, or a list would keep a pointer to a dead
        // part.
        for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) mgr->GetList(k).Remove(this);
    }
}

// Answers a pointer to a member that the next call overwrites, so a caller that needs an old
// position must copy it.
const QvVector4* CGimCarPart::GetPosition() const {
    m_worldPos = {m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    return &m_worldPos;
}

// Rebuilds m_localFrame from position and angles, which discards any end pose folded into it.
const QvMatrix* CGimCarPart::BuildLocalFrame() {
    const QvVector v{m_pos.x, m_pos.y, m_pos.z};
    qvMtxTranslate(&m_localFrame, &kQvMtxIdentity, &v);
    qvMtxRotateZYXSelf(&m_localFrame, m_rotX, m_rotY, m_rotZ);
    return &m_localFrame;
}

void CGimCarPart::UpdateParts() {
    CGimBase::UpdateParts();
    const QvMatrix& w = m_matrix;
    // Only the first car part type has its wall turned here; the pitch and roll are dropped so
    // that the wall stays upright when the car tilts.
    if (m_wallColl != nullptr && m_type == GIM_TYPE_CAR_PART_FIRST) {
        // The body's wall turns by its yaw alone.
        QvQuaternion turn;
        QvAngleVector euler{};
        qvQuatFromMatrix(&turn, &w);
        qvQuatToEuler(&euler, &turn);
        const QvAngleVector yaw{0, euler.y, 0};
        qvQuatFromEuler(&turn, &yaw);
        m_wallColl->SetRotation(&turn);
    }
    if (m_ram != nullptr) {
        // The ram sphere sits 20 units ahead along the part's own z axis: an unturned car at (5,
        // 0, 10) has it at (5, 0, 30).
        const QvVector4 ahead{0.0f, 0.0f, kRamAhead, 1.0f};
        QvVector4 centre;
        qvMtxTransformPoint(&centre, &w, &ahead);
        m_ram->SetCentre(centre.x, centre.y, centre.z, 1.0f);
    }
    const float anchor[4] = {w.m[12], w.m[13], w.m[14], 1.0f};
    PutFloats(m_placement, GIM_PLACEMENT_ANCHOR, anchor, 4);
}

TGimEffectTask* CGimCarPart::StartEffect(const QvVector4& at, int32_t bank, int32_t item) {
    // The request is reset first, so nothing of the previous effect carries over. The task is not
    // kept here; a caller that must stop it later stores the answer, as the bonnet does with its
    // smoke.
    m_effectRequest = GimEffectRequest{};
    m_effectRequest.position = at;
    m_effectRequest.direction = nullptr;
    m_effectRequest.bank = bank;
    m_effectRequest.number = item;
    m_effectRequest.life = -1.0f;
    return new TGimEffectTask(this, &m_effectRequest, 1);
}

// Always writes the output, identity without a model or motion. The frame is set right before the
// node is read because the model belongs to the bank and is shared.
void CGimCarPart::MotionMatrix(QvMatrix* out) {
    *out = kQvMtxIdentity;
    if (m_drawObj == nullptr || m_drawObj->GetMotion() == nullptr) return;
    m_drawObj->SetFrame(m_motionFrame);
    m_drawObj->GetNodeMatrix(out, 0);
}

// The owner must not be null here, although the constructor allows it. Its position pointer is
// kept, so the owner must also outlive the part.
void CGimCarPart::SetUpPiece(CGimCarPart* owner, const GimCarPieceSpec& spec, int32_t hp, int32_t index) {
    m_owner = owner;
    m_partIndex = index;
    m_startHp = hp;
    // Without ownLife the hit points are only kept in m_startHp, and m_hp stays as the base left
    // it.
    if (spec.ownLife) m_hp = m_maxHp = hp;
    m_type = spec.type;
    m_ownerPos = owner->GetPosPtr();
    if (!spec.keepOrigin) m_pos = *owner->GetPosPtr();
    m_offset = {spec.offset[0], spec.offset[1], spec.offset[2], 1.0f};
    m_rotX = spec.rotation[0];
    m_rotY = spec.rotation[1];
    m_rotZ = spec.rotation[2];
    m_motionFrame = 0.0f;
    m_drawObj = nullptr;
    CGimmickMgr::Register(this);
}

// An owner that is not a car part counts as not exploded; in OwnerVisible such an owner counts as
// visible.
bool CGimCarPart::OwnerExploded() const {
    const auto* owner = dynamic_cast<const CGimCarPart*>(m_owner);
    return owner != nullptr && owner->IsExploded() != 0;
}

bool CGimCarPart::OwnerVisible() const {
    const auto* owner = dynamic_cast<const CGimCarPart*>(m_owner);
    return owner == nullptr || owner->IsPartVisible() != 0;
}

// Stops exactly on the last frame: 59 plus 2 with a last frame of 60 gives 60. A last frame of -1
// never moves.
void CGimCarPart::AdvanceMotion(float step) {
    if (m_motionFrame >= m_motionLast) return;
    m_motionFrame += step;
    if (m_motionFrame > m_motionLast) m_motionFrame = m_motionLast;
}

void CGimCarPart::DrawPart() {
    if (!GimMgrIsDrawEnabled() || m_partVisible == 0 || !OwnerVisible() || m_drawObj == nullptr) return;
    QvMatrix w = kQvMtxIdentity;
    if (m_partState == 1 && m_owner != nullptr) {
        // Keeps a copy of the owner's matrix on each draw; once the state changes to 2 the copy is
        // no longer renewed, so the blow-off plays from where the owner last was.
        m_ownerFrame = *m_owner->GetMatrix();
        const QvVector offset{m_offset.x, m_offset.y, m_offset.z};
        qvMtxTranslate(&w, &m_ownerFrame, &offset);
        qvMtxRotateZYXSelf(&w, m_rotX, m_rotY, m_rotZ);
        m_pos = {w.m[12], w.m[13], w.m[14], 1.0f};
        m_localFrame = w;
    } else if (m_partState == 2) {
        // The offset is left out here, so the blow-off motion starts from the owner's origin and
        // has to carry the part's place itself.
        qvMtxRotateZYX(&w, &m_ownerFrame, m_rotX, m_rotY, m_rotZ);
    }
    DrawAt(w);
}

HyDrawContext* CGimCarPart::DrawAt(const QvMatrix& w) {
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    // Without the pass m_matrix is not renewed, and the colliders stay at the last drawn pose.
    if (context == nullptr) return nullptr;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, 3, 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    QvMatrix n;
    MotionMatrix(&n);
    // The motion applies inside the placement, so the order of the factors matters.
    qvMtxMultiply(&m_matrix, &w, &n);
    context->LoadMatrix(m_matrix.m);
    // See-through is taken from the owner on each draw, so the parts fade together with what they
    // hang on.
    m_seeThrough = m_owner != nullptr && m_owner->IsSeeThrough() ? 1 : 0;
    m_seeThroughAlpha = m_seeThrough != 0 ? 0.3f : 1.0f;
    DrawModel();
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    return context;
}

bool CGimCarPart::HasHits(CHitCollider* c) {
    int32_t n = 0;
    return c != nullptr && CollQuery::GetCount(c, &n) != 0 && n > 0;
}

// Charges each hit to the body separately, so every one keeps its own damage and attacker. The
// count must come from the same collider's check in this frame.
void CGimCarPart::PassDamage(CGimBase* body, int32_t* bodyHp, CHitCollider* c, uint32_t count) {
    if (body == nullptr || bodyHp == nullptr || c == nullptr) return;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t word = 0;
        int32_t attacker = 0;
        CollQuery::GetHitValue(c, int32_t(i), &word);
        CollQuery::GetHitOwner(c, int32_t(i), &attacker);
        float damage;
        // The hit value is a float stored as a raw word, so its bits are copied, not converted:
        // 0x3F800000 becomes 1.0.
        std::memcpy(&damage, &word, sizeof damage);
        body->ApplyDamage(bodyHp, damage, attacker);
    }
}
