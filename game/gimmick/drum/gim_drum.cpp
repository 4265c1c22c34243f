// The oil drum: set-up by stage, loading with its denting morph, damage,
// the burst and the draw.
#include "game/gimmick/drum/gim_drum.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/flow/rank/rank.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/valve/gim_valve_draw.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/bg_objects/bg_obj_set.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Runs a piece of cover from loading to its burst. Both constructors end in SetUp; Main then loads
// the models in state 0, makes the colliders in state 1 and checks damage in state 2. In the
// dispenser scenes outside versus, Load goes to state 10 instead, where only the dispenser is
// stepped. Once the life is gone DamageCheck calls Burst every time, and m_state decides whether
// that starts the effects or just runs down the fire timer.
constexpr uint32_t kDrumLifeBytes = 4;
constexpr int32_t kDispenserScenes[] = {34, 49};
constexpr int32_t kVersusBlastStageKind = 6;
constexpr float kDrumDebrisSpeed = 0.5f;
constexpr int32_t kStageStatusByte = 8;

bool DrumIsVersus() { return GimMgrGetPlayerStatusByte(2) != 0; }

int32_t DrumStageKind() {
    const TBGCtrl* control = TBGCtrl::GetInstance();
    return control != nullptr && control->GetObjSet() != nullptr ? control->GetObjSet()->GetStageKind() : -1;
}

}  // namespace

CGimDrum::CGimDrum(MlTask* loader, const uint8_t* root, const uint8_t* record) : CGimHideBase(loader, root, record) {
    m_classWord1 = 0;
    m_lifeNode = TakeHideRecords(kDrumLifeBytes);
    SetUp();
}

CGimDrum::CGimDrum(MlTask* parent) : CGimHideBase(parent) {
    m_classWord1 = 0;
    OwnHideRecord();
    // Pointing the node at the drum's own member lets SetUp read the life the same way for both
    // constructors.
    m_lifeNode = reinterpret_cast<const uint8_t*>(&m_ownLife);
    SetUp();
}

void CGimDrum::SetUp() {
    m_holdsHide = 1;
    m_useMorph = 1;
    m_type = GIM_TYPE_DRUM;
    m_fireTimer = kFireFrames;
    m_hideType = kHideType;
    m_keepTask = 1;
    m_lightPass = 0;
    m_drawObj = nullptr;
    // The request points at m_debrisMatrix, which Burst fills together with the object before it
    // makes the task.
    m_debrisRequest = {nullptr, &m_debrisMatrix, 1, kDrumDebrisSpeed};
    if (m_lifeNode == nullptr || m_placement == nullptr) return;  // inert: reported
    const int32_t stage = GimMgrGetPlayerStatusByte(kStageStatusByte);
    m_stage = GimDrumStageOf(stage);
    if (m_stage == nullptr) {
        PlErrorPrintf("CGimDrum: no drum resources for stage %d", stage);
        BecomeInert();
        // A null life node is what makes Main return early, so a drum without stage resources
        // never loads.
        m_lifeNode = nullptr;
        return;
    }
    m_bank = m_stage->bank;
    GimPosedMatrix(&m_matrix, m_pos, m_rotX, m_rotY, m_rotZ, m_scale);
    // The starting life is kept as the maximum for the dent in Draw: 3 left of 10 gives a weight
    // of 0.7.
    m_hp = m_maxHp = GimRecordWord(m_lifeNode, 0);
    if (!DrumIsVersus()) m_dispenser.Choose(RankGetLevel());
}

CGimDrum::~CGimDrum() {
    ReleaseAll();
    // Only a model made by DataBank_NewObject belongs to the drum; one from DataBank_GetObject
    // must not be released here. The morph is detached before the drum gives up its own hold on
    // it.
    if (m_drawObj != nullptr && m_ownsModel) {
        m_drawObj->SetMorph(nullptr);
        m_drawObj->Release();
    }
    m_drawObj = nullptr;
    if (m_morph != nullptr) m_morph->Release();
    m_morph = nullptr;
}

bool CGimDrum::IsActive() const { return m_hp > 0 && CGimHideBase::IsActive(); }

void CGimDrum::Main() {
    // This stands ahead of the state switch so that a break request drops the hit collider in any
    // state.
    if (m_breakRequest != 0) ReleaseHitColl();
    if (m_lifeNode == nullptr) return;
    switch (m_drumState) {
    case 0:
        if (CheckDataReady() == 2) Load();
        return;
    case 1:
        LoadHitColl(m_stage->firstCollider);
        LoadBodyCollB(m_stage->firstCollider);
        LoadWallColl(m_stage->secondCollider, 0);
        LoadSightColl(m_stage->firstCollider, 0);
        m_drumState = 2;
        return;
    case 2:
        GetNeighbourHideDir(0);
        DamageCheck();
        return;
    case 10:
        m_dispenser.Step(this, m_stage->rollerModel, m_stage->firstCollider);
        return;
    default:
        return;
    }
}

void CGimDrum::Load() {
    if (!DrumIsVersus()) {
        const int32_t scene = GetSceneNo();
        for (int32_t s : kDispenserScenes) {
            if (scene != s) continue;
            m_ready = 1;
            // m_drawObj is still null here, so Draw returns early and the dispenser itself stays
            // unseen.
            m_drumState = 10;
            return;
        }
        if (SceneGetKind() == kMorphlessMission) {
            m_useMorph = 0;
            m_drawObj = DataBank_GetObject(m_bank, kMissionObject);
        }
    }
    if (m_useMorph != 0) {
        m_drawObj = DataBank_NewObject(kMorphBank, kMorphObject);
        m_ownsModel = m_drawObj != nullptr;
        if (m_drawObj != nullptr) {
            // The target set is whichever of the two items holds one.
            const HyMorphTarget* target = dynamic_cast<HyMorphTarget*>(DataBank_GetItem(kMorphBank, kMorphData));
            if (target == nullptr) target = dynamic_cast<HyMorphTarget*>(DataBank_GetItem(kMorphBank, kMorphTargets));
            m_morph = new HyMorph;
            m_drawObj->SetMorph(m_morph);
            m_morph->Bind(target);
            m_morphEndFrame = m_drawObj->GetEndFrameOfMorphMotion();
        }
    }
    // This is the fallback for a drum without the morph whose mission object was not found.
    if (m_useMorph == 0 && m_drawObj == nullptr) m_drawObj = DataBank_GetObject(m_bank, kPlainObject);
    // Only this bank supplies debris. Elsewhere m_debrisObject stays null, and Burst makes just
    // the plain fire and the blast.
    if (m_bank == 475) {
        m_debrisObject = DataBank_GetObject(m_bank, kDebrisObject);
        m_debrisMotion = DataBank_GetItem(m_bank, kDebrisMotion);
    }
    m_ready = 1;
    m_drumState = 1;
}

void CGimDrum::DamageCheck() {
    const bool shot = CheckHits(m_hitColl);
    // Body hits are not checked in a frame with a shot, so a single frame counts one or the other.
    const bool contact = !shot && CheckBodyHits();
    if (shot || contact) m_state = 1;
    if (m_hp >= 1) {
        // A contact never bursts a drum that still has life.
        if (shot) SoundPlaySe(kCueShot);
        return;
    }
    Burst();
}

void CGimDrum::Burst() {
    ReleaseAll();
    if (m_attachedHide != nullptr) m_attachedHide->SetActive(0);
    // The value 1 comes from a hit in DamageCheck. It is replaced by 2 below, so calls without a
    // new hit skip the effects and only count the timer.
    if (m_state == 1) {
        if (m_debrisObject != nullptr) {
            // This has to come before the debris, effect and blast tasks, which are created under
            // this drum and would otherwise be among its children.
            KillChildren();
            GimPosedMatrix(&m_debrisMatrix, m_pos, m_rotX, m_rotY, m_rotZ, m_scale);
            m_debrisObject->SetMotion(dynamic_cast<HyMotion*>(m_debrisMotion));
            m_debrisRequest.object = m_debrisObject;
            // A life of -1 sets no limit, so the debris begins to fade when its motion ends.
            new TGimDebrisTask(this, &m_debrisRequest, -1);
            SoundPlaySe(kCueBurst);
            ReleaseHitColl();
            ReleaseSightColl();
        }
        m_effectRequest = GimEffectRequest{};
        m_effectRequest.position = m_pos;
        m_effectRequest.bank = kCommonBank;
        m_effectRequest.number = m_debrisObject != nullptr ? kFireDebris : kFirePlain;
        m_effectRequest.life = -1.0f;
        new TGimEffectTask(this, &m_effectRequest, 1);
        GimBlastRecord blast{m_hitPos, 21.0f, 21.0f, 25.0f, 1.5f, 1, GetBlastDamage()};
        // Both conditions are needed for the larger blast. DrumStageKind gives -1 without a
        // background control or object set, which keeps the normal values.
        if (DrumStageKind() == kVersusBlastStageKind && DrumIsVersus()) {
            blast.startRadius = 30.0f;
            blast.endRadius = 45.0f;
            blast.lifetime = 30.0f;
            blast.growth = 2.0f;
        }
        new TGimBlastTask(this, &blast, 3, 0, 1);
    }
    m_state = 2;
    m_fireTimer -= CFrameTimer::GetScaledStep();
    // With a scaled step of 1 the 360 frames of fire end on the 360th call.
    if (m_fireTimer <= 0.0f) m_state = 3;
}

void CGimDrum::Draw() {
    // The model vanishes as soon as the life is gone, leaving the picture to the tasks made by
    // Burst.
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr || m_hp <= 0)
        return;
    // The dent: every weight 1 - life / maximum life.
    if (m_useMorph != 0 && m_morph != nullptr && m_maxHp > 0)
        m_morph->SetAllWeights(1.0f - float(m_hp) / float(m_maxHp));
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, TBGCtrl::ClassifyPoint(&m_pos), 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    QvMatrix world;
    GimPosedMatrix(&world, m_pos, m_rotX, m_rotY, m_rotZ, m_scale);
    context->LoadMatrix(world.m);
    DrawModel();
    context->PopMatrix();
}
