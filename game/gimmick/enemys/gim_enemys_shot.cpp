// The enemy crowd's shots: the aim of a member entering a firing state and
// the ray fired in the next Prepare.
#include <cstring>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/stage/model_fx/model_fx2.h"
#include "graphics/lib/math/qv_random.h"
#include "sound/manager/sound_manager.h"

namespace {

// Turns a member's entry into a firing state into one ray. PrepareShot picks a body part of player
// 0, scatters the aim point and stores both ends of the shot; the next Prepare clears the request
// and has Fire cast it. The squad shares a single request, so a second shot stored before that
// Prepare replaces the first.
constexpr int32_t kAimParts[3] = {2, 12, 11};
constexpr int32_t kTracerType = 2;
constexpr uint16_t kShotKind = 1;

}  // namespace

void CGimEnemys::PrepareShot(SCrowdMember& m) {
    const CZp* player = CCharaMgr::GetPlayerChara(0);
    if (player == nullptr) return;
    const float r = float(qvRandomInt(100));
    int32_t part = kAimParts[2];
    float bound = 0.0f;
    // The weights are summed as percentages, and the last part takes what remains. With 0.2 and
    // 0.2, a draw of 35 fails 20, passes 40 and picks part 12; from 40 up it is part 11.
    for (int32_t i = 0; i < 2; ++i) {
        bound += m_params->weights[i] * 100.0f;
        if (r < bound) {
            part = kAimParts[i];
            break;
        }
    }
    QvMatrix at;
    player->GetPartMatrix(&at, part);
    const float* spread = m.seen != 0 ? m_params->spreadSeen : m_params->spreadUnseen;
    float aim[3] = {at.m[12], at.m[13], at.m[14]};
    // Half the spread is subtracted to centre the scatter: a spread of 20 moves the aim by up to
    // 10 either way.
    for (int32_t i = 0; i < 3; ++i) aim[i] += qvRandomFloat(spread[i]) - spread[i] / 2.0f;
    m_shotFrom = {m.muzzleMatrix.m[12], m.muzzleMatrix.m[13], m.muzzleMatrix.m[14], 1.0f};
    m_shotTo = {aim[0], aim[1], aim[2], 1.0f};
    m_shotRequest = 1;
}

void CGimEnemys::Prepare() {
    if (m_shotRequest == 0) return;
    m_shotRequest = 0;
    Fire();
}

void CGimEnemys::Fire() {
    SHitRay ray{m_shotFrom, {m_shotTo.x - m_shotFrom.x, m_shotTo.y - m_shotFrom.y, m_shotTo.z - m_shotFrom.z, 0.0f}};
    QvVector direction{ray.direction.x, ray.direction.y, ray.direction.z};
    qvVecNormalizeSelf(&direction);
    ray.direction = {direction.x, direction.y, direction.z, 0.0f};
    SHitQuery query{};
    query.ownerId = m_crowdId;
    query.kind = kShotKind;
    query.mode = 0;
    const float damage = m_params->damage;
    std::memcpy(&query.value, &damage, sizeof damage);
    SHitResult result{};
    CHitCollider* struck = nullptr;
    if (CHitMgr::RayCast(&ray, &query, &result, &struck) != 0 && struck != nullptr) {
        // A ray that meets another member ends the shot here, without damage, tracer or sound.
        const int32_t owner = struck->GetOwner();
        for (const SCrowdMember& m : m_members)
            if (m.active != 0 && m.hitOwner == owner) return;  // a squad member took the shot
        CHitMgr::Broadcast(struck, &query, &result);
    }
    TModelFx2::CreateAt(this, {&m_shotTo, &m_shotFrom, kMotionBank, kTracerType});
    SoundPlaySe(kCueShot);
}
