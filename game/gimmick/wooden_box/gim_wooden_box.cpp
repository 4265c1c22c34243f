// The wooden crate on the ship's deck.
#include "game/gimmick/deck/gim_deck.h"
#include "game/gimmick/wooden_box/gim_wooden_box.h"

#include "engine/data_bank/data_bank.h"
#include "framework/core/frame_timer.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/wooden_box/gim_deck_load.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Two 32-bit words: SetUp reads the life at offset 0 and the weight at offset 4. Reading a further
// word there means raising this size too.
constexpr uint32_t kBoxParamBytes = 8;

}  // namespace

// Either record missing ends construction before SetUp runs, so the members then keep the values
// of their initialisers in the class.
CGimWoodenBox::CGimWoodenBox(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimBase(loader, root, record) {
    m_classWord1 = 0;
    const uint8_t* param = TakeRecord(1, kBoxParamBytes);
    if (TakePlacement() == 0) return;
    if (param == nullptr) {
        BecomeInert();
        return;
    }
    SetUp(param);
}

// m_ownParam already holds its initialiser values when this body runs, so SetUp reads it like a
// loaded record and gets life 10 and weight 20.
CGimWoodenBox::CGimWoodenBox(MlTask* parent) : CGimBase(parent) {
    m_classWord1 = 0;
    // The base drew the position and owns a record of area 0.
    SetUp(reinterpret_cast<const uint8_t*>(m_ownParam));
}

CGimWoodenBox::~CGimWoodenBox() {
    // The base destructor releases the colliders, the body collider with them.
    ReleaseAll();
    m_drawObj = nullptr;
}

// Both constructors end here. The box state starts at 0, so Main does the loading steps before
// anything can hit or move the crate.
void CGimWoodenBox::SetUp(const uint8_t* param) {
    if (int8_t(GimMgrGetPlayerStatusByte(2)) > 0) m_visible = 0;
    m_slideOffset = {0.0f, 0.0f, 0.0f, 1.0f};
    m_holdsHide = 1;
    m_alive = GimRecordWord(m_placement, GIM_PLACEMENT_ALIVE);
    m_type = GIM_TYPE_WOODEN_BOX;
    m_keepTask = 1;
    m_breakTimer = 360.0f;
    m_lightPass = 0;
    m_drawObj = nullptr;
    m_debrisObject = nullptr;
    m_debrisMotion = nullptr;
    m_bank = kBank;
    m_boxState = 0;
    m_state = 0;
    m_hp = m_maxHp = GimRecordWord(param, 0);
    m_weight = GimRecordWord(param, 4);
    // No deck matrix is read yet; the identity gives m_matrix a valid value until the first Slide
    // replaces it.
    GimDeckWorldMatrix(&m_matrix, &kQvMtxIdentity, m_pos, m_slideOffset, m_rotX, m_rotY, m_rotZ);
}

void CGimWoodenBox::AttachColliders(int32_t item) {
    LoadWallColl(item, 0);
    LoadHitColl(item);
    LoadBodyCollB(item);
    LoadSightColl(item, 0);
}

// One step a frame: with the data ready in frame N, the models are fetched in N, the colliders
// attached in N+1, and damage and sliding start in N+2.
void CGimWoodenBox::Main() {
    if (m_placement == nullptr) return;  // inert
    switch (m_boxState) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_GetObject(m_bank, kObjIntact);
        m_debrisObject = DataBank_GetObject(m_bank, kObjDebris);
        m_debrisMotion = DataBank_GetItem(m_bank, kDebrisMotion);
        // The bank may lack either one, and Break tests the model again before it starts the
        // debris.
        if (m_debrisObject != nullptr && m_debrisMotion != nullptr)
            m_debrisObject->SetMotion(dynamic_cast<HyMotion*>(m_debrisMotion));
        m_ready = 1;
        m_boxState = 1;
        return;
    case 1:
        AttachColliders(kCollIntact);
        m_boxState = 2;
        return;
    default:
        CheckDamage();
        Slide();
        return;
    }
}

void CGimWoodenBox::CheckDamage() {
    // Both tests run before either result is looked at; joined in one condition, a shot would skip
    // the body test for that frame.
    const bool shot = CheckHits(m_hitColl);
    const bool knocked = CheckBodyHits();
    if (!shot && !knocked) return;
    m_state = 1;
    if (m_hp < 1) Break();
}

void CGimWoodenBox::Break() {
    m_drawObj = DataBank_GetObject(m_bank, kObjBroken);
    // The intact shape's colliders must go before those of the broken shape are attached, or both
    // sets would stand at once.
    ReleaseAll();
    AttachColliders(kCollBroken);
    if (m_state == 1 && m_debrisObject != nullptr) {
        qvMtxTranslateXYZ(&m_debrisMatrix, &kQvMtxIdentity, m_pos.x, m_pos.y, m_pos.z);
        qvMtxRotateZYXSelf(&m_debrisMatrix, m_rotX, m_rotY, m_rotZ);
        qvMtxScale(&m_debrisMatrix, &m_debrisMatrix, m_scale.x, m_scale.y, m_scale.z);
        // The request is a member, not a local, because the task is handed its address and may
        // read it after this method has returned.
        m_debrisRequest = {m_debrisObject, &m_matrix, 1, kDebrisSpeed};
        new TGimDebrisTask(this, &m_debrisRequest, -1);
        // Only the wall collider of the broken shape stays.
        ReleaseHitColl();
        ReleaseSightColl();
        ReleaseBodyColl();
        SoundPlaySe(kCueBreak);
        // Clears what an earlier request left, so the fields not set below hold their defaults.
        m_effectRequest = GimEffectRequest{};
        m_effectRequest.position = m_pos;
        m_effectRequest.bank = kCommonBank;
        m_effectRequest.number = kBreakEffect;
        m_effectRequest.life = -1.0f;
        new TGimEffectTask(this, &m_effectRequest, 1);
    }
    m_state = 2;
    m_breakTimer -= CFrameTimer::GetScaledStep();
}

void CGimWoodenBox::Slide() {
    const QvMatrix* deck = GimDeckMatrix();
    // The new offset is worked out from the last one, so the slide builds up over the frames. Only
    // z changes here; x and y stay at the 0 given by SetUp.
    m_slideOffset.z =
        GimDeckSlide(m_slideOffset.z, GimDeckRoll(deck), m_weight, CFrameTimer::GetScaledStep(), kSlideLimit);
    GimDeckWorldMatrix(&m_matrix, deck, m_pos, m_slideOffset, m_rotX, m_rotY, m_rotZ);
    UpdateParts();
    // With a position z of 200 and an offset of 30 the anchor lies at 230. It and the hiding place
    // take this frame's offset, so both calls must follow the update above.
    GimDeckSetAnchor(m_placement, {m_pos.x + m_slideOffset.x, m_pos.y + m_slideOffset.y, m_pos.z + m_slideOffset.z});
    GimDeckCarryHide(m_attachedHide, m_slideOffset);
}

void CGimWoodenBox::Draw() {
    // The model is null until Main has fetched it, so a crate still loading draws nothing.
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    GimDeckDraw(this, m_drawObj, m_matrix);
}
