// What an arm's loads share.
#include "game/gimmick/factory_arm/gim_arm_load.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "game/chara/model_obj/model_obj.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/gimmick/factory_arm/gim_factory_common.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

// Takes a load from hanging under its holder's node to exploding. The constructor copies the
// record and hangs the load at once, so that m_pos and m_areaPoint start from the real place. Main
// waits for the model and the collider, then on each frame checks hits, follows the node and tests
// distance and hit points. Explode hands the effects to the arm and kills the load; Draw uses the
// matrix that Hang left.
CGimArmLoad::CGimArmLoad(MlTask* arm, const GimArmLoadRecord& record) : CGimBase(arm) {
    m_type = GIM_TYPE_ARM_TRAP_SECOND;
    m_alive = 0;
    m_rotX = m_rotY = m_rotZ = 0;
    m_holder = dynamic_cast<CGimBase*>(arm);
    m_bank = GIM_FACTORY_MORPH_BANK;
    m_keepTask = 0;
    m_Attached = record.attached;
    m_Holder = record.holder;
    m_HolderNode = record.holderNode;
    m_HangOffset = record.hangOffset;
    m_hp = m_maxHp = record.hp;
    m_BlastDamage = record.blastDamage;
    GimRecordSetWord(m_placement, GIM_PLACEMENT_BLAST_DAMAGE, record.blastDamage);
    Hang();
    m_areaPoint = m_pos;
}

CGimArmLoad::~CGimArmLoad() {
    ReleaseAll();
    if (m_LoadModelObj != nullptr) m_LoadModelObj->Release();
    m_LoadModelObj = nullptr;
}

CGimBase* CGimArmLoad::Arm() const { return m_holder; }

void CGimArmLoad::Hang() {
    QvMatrix node = kQvMtxIdentity;
    // Without a holder the node stays the identity, and the load hangs at its offset from the
    // world origin.
    if (m_Holder != nullptr) m_Holder->GetNodeMatrix(&node, m_HolderNode);
    qvMtxTranslateXYZ(&m_matrix, &node, m_HangOffset.x, m_HangOffset.y, m_HangOffset.z);
    m_pos = {m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
}

void CGimArmLoad::Main() {
    if (m_LoadState == 0) {
        MakeModel();
        if (m_hitColl == nullptr) LoadHitColl(kColliderItem);
        // Whichever of the two is missing is tried again next frame; until both exist the load
        // neither checks hits nor explodes.
        if (m_hitColl == nullptr || m_LoadModelObj == nullptr) return;
        m_LoadState = 1;
    }
    CheckHits(m_hitColl);
    Hang();
    UpdateParts();
    float d = 0.0f;
    // Closeness empties the hit points, so it shares the path to Explode with gunfire. At 6 units
    // 36 is below 42.25 and the load goes off; at 7 units 49 is not.
    if (GimFactory::PlayerDistanceSq(m_pos, &d) && d < kNearSq) m_hp = 0;
    if (m_hp <= 0) Explode();
}

void CGimArmLoad::Explode() {
    MlTask* arm = GetParent();
    GimEffectRequest flash{};
    flash.position = m_pos;
    flash.bank = GIM_FACTORY_COMMON_BANK;
    flash.number = kFlashItem;
    flash.life = -1.0f;
    // The flash and the blast are children of the arm, since this load is killed below and they
    // have to outlast it.
    new TGimEffectTask(arm, &flash, 1);
    const GimBlastRecord blast{m_pos, kBlastRadius, kBlastRadius, kBlastLife, kBlastGrowth, 0, m_BlastDamage};
    new TGimBlastTask(arm, &blast, kAttackCode, 0, 1);
    SoundPlaySe(GimFactory::Cue(2, 30005));
    ReleaseAll();
    m_visible = 0;
    Kill();
}

void CGimArmLoad::Draw() {
    // Runs before the null test, so an override must cope with a model that does not exist yet.
    BeforeDraw();
    if (m_LoadModelObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    LightEnv_ApplyToPass(RENDER_PASS_GAME, 3, 0.0f, 0.0f, 0.0f);
    if (context == nullptr || context->PushMatrix() == nullptr) return;
    context->LoadMatrix(m_matrix.m);
    m_LoadModelObj->Draw();
    context->PopMatrix();
}
