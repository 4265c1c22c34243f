/*
 * Ties the character of one player slot to the camera of the same slot. The object listens on the
 * character from construction to destruction and turns a reported hit into a camera state request.
 */
#include "game/flow/judge/gun_damage_receiver.h"

#include "framework/core/debug.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_damage.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"

CGunDamageReceiver::CGunDamageReceiver(int32_t slot) : m_slot(slot) {
    if (CZp* chara = CCharaMgr::GetPlayerChara(slot)) chara->AddListener(this);
}

CGunDamageReceiver::~CGunDamageReceiver() {
    if (CZp* chara = CCharaMgr::GetPlayerChara(m_slot)) chara->RemoveListener(this);
}

void* CGunDamageReceiver::OnHitPart(CZp* chara, CZpDamageResult* damage) {
    if (damage == nullptr || !CZp::IsSideValid(damage->hitType)) return nullptr;
    const int32_t bodyPart = damage->zone;
    if (bodyPart != 0) {
        // The damage is passed on tenfold, so 3 becomes 30. A hit without a body part only prints
        // a debug message.
        if (TCamera* camera = GetCameraTask(m_slot)) camera->RequestState(kShakeState, damage->frameDamage * 10, bodyPart);
    } else {
        PlDebugPrintf("(%d)GUN DAMAGE ERROR:ZpBodyPart_Null", chara != nullptr ? chara->GetSide() : -1);
    }
    return nullptr;
}
