// The factory's robot arm.
#include "game/gimmick/factory_arm/gim_factory_arm.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_shape_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/factory_arm/gim_arm_charge.h"
#include "game/gimmick/factory_arm/gim_arm_drum.h"
#include "game/gimmick/factory_arm/gim_factory_common.h"

// Sets up an arm with whatever it carries and starts its motion when the player comes near. The
// constructor gives the model its matrix before it places the collider and creates the load,
// because both read node matrices from the model. Main strikes sparks, tests for activation,
// advances the motion and then moves the collider to the new pose. The load is a separate task
// that follows the hand through the model object.
CGimFactoryArm::CGimFactoryArm(MlTask* parent, const GimArmRecord& record) : CGimBase(parent) {
    m_type = GIM_TYPE_ARM_TRAP;
    m_alive = 0;
    m_rotX = m_rotY = m_rotZ = 0;
    m_pos = {};
    m_ArmPos = record.pos;
    m_areaPoint = record.pos;
    m_ArmBank = m_bank = record.bank;
    m_ArmModel = record.model;
    m_ArmMotion = record.motion;
    GimRecordSetWord(m_placement, GIM_PLACEMENT_BLAST_DAMAGE, kBlastDamage);
    m_ArmModelObj.SetModel(record.bank, record.model);
    if (record.motion >= 0) {
        m_ArmModelObj.ChangeMotion(record.bank, record.motion);
        m_ArmModelObj.SetSpeed(1.0f);
    }
    m_ArmModelObj.SetMatrix(GimFactory::TranslationTo(m_ArmPos));
    if (GimFactory::IsStory()) {
        CHitCylinderCollider* c = CHitCylinderCollider::Create(kCollLength, kCollRadius, kCollRadius);
        // The arm keeps only a collider that the hit manager accepted; otherwise it is deleted
        // here and m_ArmColl stays null, which PlaceCollider and StrikeSparks both allow.
        if (c != nullptr && CHitMgr::Add(c) != 0) m_ArmColl = c;
        else delete c;
        PlaceCollider();
    }
    // Kept squared to match PlayerDistanceSq: a radius of 20 is stored as 400, and no square root
    // is needed.
    m_ArmRadiusSq = record.radius * record.radius;
    m_LoadKind = record.loadKind;
    // The load receives a pointer to this arm's own model object, so it must not use it once the
    // arm is gone.
    GimArmLoadRecord load{1, &m_ArmModelObj, kHandNode, {0.0f, kHang, 0.0f, 0.0f}, record.loadHp, record.blastDamage};
    if (record.loadKind == GIM_ARM_LOAD_DRUM) {
        m_Load = new CGimArmDrum(this, load);
    } else if (record.loadKind == GIM_ARM_LOAD_CHARGE) {
        // A charge ignores the record's loadHp.
        load.hp = 1;
        m_Load = new CGimArmCharge(this, load);
    }
}

CGimFactoryArm::~CGimFactoryArm() { ReleaseHitCollAt(&m_ArmColl); }

void CGimFactoryArm::PlaceCollider() {
    if (m_ArmColl == nullptr) return;
    QvMatrix node;
    m_ArmModelObj.GetNodeMatrix(&node, kCollNode);
    const QvVector4 at{node.m[12], node.m[13] + kCollRaise, node.m[14], 1.0f};
    CollQuery::SetPosition(m_ArmColl, &at);
}

void CGimFactoryArm::Main() {
    GimFactory::StrikeSparks(this, m_ArmColl);
    float d = 0.0f;
    // State 1 is never left, so the motion goes on even if the player walks away again.
    if (m_ArmState == 0 && GimFactory::PlayerDistanceSq(m_ArmPos, &d) && d < m_ArmRadiusSq) m_ArmState = 1;
    // The motion runs once: the loop flag is never set.
    if (m_ArmState == 1) m_ArmModelObj.Update();
    PlaceCollider();
}

void CGimFactoryArm::Draw() {
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    LightEnv_ApplyToPass(RENDER_PASS_GAME, 3, 0.0f, 0.0f, 0.0f);
    // Rebuilt from m_ArmPos on each draw because the sliding arm changes that position.
    m_ArmModelObj.SetMatrix(GimFactory::TranslationTo(m_ArmPos));
    m_ArmModelObj.Draw();
}
