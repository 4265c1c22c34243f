// The ship's bouncing bomb.
#include "game/gimmick/ship_bomb/gim_ship_bomb_body.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/random/random64.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/deck/gim_deck.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Moves, kicks and blows up one bomb. After a loading frame, Main moves it, rebuilds its matrix,
// and then lets the fuse, shots and nearby players each bring the hit points to 0, which is the
// one trigger for the explosion. The exploded bomb stays on as a hidden task until a countdown
// marks it finished, the sign its dispenser waits for.
constexpr int32_t kBombBlastDamage = 50;
constexpr int32_t kBombLightSet = 3;
constexpr float kBombGravity = -49.0f;
constexpr float kPushSlowing = 98.0f;
constexpr float kKickUp = 80.0f, kKickAside = 100.0f;
constexpr int32_t kRockStep = 1280, kRockDecay = 256;
constexpr float kBombSlideBias = 5.0f;  // 0.025 of the slope
constexpr float kBombRestHeight = 2.0f;
constexpr float kBombBounceKeep = -0.1f;
constexpr float kBombFade = 0.01f;

}  // namespace

CGimShipBombBody::CGimShipBombBody(CGimBase* owner, const QvVector4& start, float fuse) : CGimBase(owner) {
    m_Owner = owner;
    m_type = GIM_TYPE_SHIP_BOMB_SECOND;
    m_bank = kBank;
    m_pos = {start.x, start.y, start.z, 1.0f};
    // u and v from the stage's random block: alike for every bomb of the
    // stage and on both linked cabinets.
    RandomState random{};
    TBGCtrl::GetRandomBlock(&random);
    // This draw's result is dropped, but it moves the sequence on, so removing it would change
    // both u and v.
    Random64::Next(&random, 10);
    const int32_t u = int32_t(Random64::Next(&random, 10));
    const int32_t v = int32_t(Random64::Next(&random, 8192));
    // Centres the tilt on zero: v of 6144 gives 2048, or 11.25 degrees.
    m_rotX = v - 4096;
    m_rotY = m_rotZ = 0;
    // Positive speed is upward, so the bomb starts with a small toss: u of 3 gives 8.
    m_FallSpeed = float(u + 5);
    m_Fuse = fuse;
    // A bomb without an owner has no hit points and explodes in its first moving frame.
    m_hp = m_maxHp = owner != nullptr ? owner->GetHp() : 0;
    m_visible = 1;
    m_seeThroughAlpha = 1.0f;
    GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, owner != nullptr ? owner->GetAreaNo() : 0);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_BLAST_DAMAGE, kBombBlastDamage);
    const float one = 1.0f;
    // Sets the fourth float of the anchor, its w, to 1.
    if (m_placement != nullptr) std::memcpy(m_placement + GIM_PLACEMENT_ANCHOR + 12, &one, sizeof one);
}

CGimShipBombBody::~CGimShipBombBody() {
    ReleaseAll();
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = nullptr;
}

// The matrix has to be rebuilt after Move and before the checks, as the distance test and the
// explosion take the bomb's place from it.
void CGimShipBombBody::Main() {
    if (m_Phase == 0) {
        m_drawObj = DataBank_NewObject(m_bank, m_ModelItem);
        LoadHitColl(kColliderItem);
        LoadSightColl(kColliderItem, 0);
        LoadWallColl(kColliderItem, 0);
        m_ready = 1;
        m_Phase = 1;
        return;
    }
    const float dt = CFrameTimer::GetScaledStep();
    Move(dt);
    qvMtxTranslateXYZ(&m_matrix, &kQvMtxIdentity, m_pos.x, m_pos.y, m_pos.z);
    qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
    m_Fuse -= dt;
    if (!(m_Fuse > 0.0f)) m_hp = 0;
    UpdateParts();
    if (CheckHits(m_hitColl)) Kick();
    const QvVector4 at = {m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    for (int32_t player = 0; player <= 1; ++player) {
        const CZp* fighter = CCharaMgr::GetPlayerChara(player);
        if (fighter == nullptr) continue;
        QvVector4 p;
        fighter->GetWorldPosition(&p);
        const float dx = at.x - p.x, dy = at.y - p.y, dz = at.z - p.z;
        // Compares squared lengths, so the reach is about 14.1 units: offsets of 10, 8 and 5 give
        // 189 and set the bomb off.
        if (dx * dx + dy * dy + dz * dz < kNearSquared) m_hp = 0;
    }
    // Explode clears m_visible, so it runs once although the hit points stay at 0.
    if (m_hp <= 0 && m_visible != 0) Explode();
    // The fuse runs twice a frame: out after 1200 frames.
    if (m_Fuse > 0.0f) m_Fuse -= dt;
    // The alpha serves as a countdown here, since Draw skips an exploded bomb. It drops by a fixed
    // amount per frame, not scaled by dt.
    if (m_Exploded != 0) {
        m_seeThroughAlpha -= kBombFade;
        if (!(m_seeThroughAlpha > 0.0f)) SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
    }
}

// Without ground below, the whole step is skipped, counters included, and the bomb stays where it
// is.
void CGimShipBombBody::Move(float dt) {
    if (!FindGroundBelow(&m_Floor)) return;
    const float airborne = float(m_BounceFrames) / 60.0f;
    // The pull grows with the square of the time since the last bounce: after 30 frames it takes
    // 12.25 off the speed in that frame.
    m_FallSpeed += kBombGravity * airborne * airborne;
    if (m_PushSpeed > 0.0f) {
        const float pushed = float(m_PushFrames) / 60.0f;
        // The sideways push dies the same way, faster the longer it lasts, and is held at 0 so
        // that it can't turn round.
        const float slowed = m_PushSpeed - kPushSlowing * pushed * pushed;
        m_PushSpeed = slowed > 0.0f ? slowed : 0.0f;
    }
    m_pos.y += dt / 60.0f * m_FallSpeed;
    if (m_PushSpeed > 0.0f) {
        if (m_PushDir == 1) m_pos.x -= dt / 60.0f * m_PushSpeed;
        if (m_PushDir == 2) m_pos.x += dt / 60.0f * m_PushSpeed;
    }
    // The swing's amplitude starts at 36864 and loses 256 a frame, so the rocking ends after 144
    // frames.
    if (m_RollAmp != 0) m_rotZ = GimSwingAngle(m_rotZ, m_RollDir * kRockStep, &m_RollDir, m_RollAmp);
    // Set from the deck's z each frame, with the slide kept apart, so the bomb travels with the
    // deck.
    m_pos.z = GimDeckMatrix()->m[14] + m_Slide;
    QvAngle pitch = 0, roll = 0;
    GimDeckTilt(&pitch, &roll);
    const double slope = GimDeckSlopeExcess(pitch, kBombSlideBias);
    // A slope below the bias gives no slide. An excess of 0.4 at dt 1 moves the bomb 0.2 along z,
    // with the sign of the pitch.
    if (slope >= 0.0) m_Slide += float((pitch >= 0 ? slope : -slope) * 0.5 * double(dt));
    // With the floor at 10, a bomb at 11.5 is lifted to 12, and a fall speed of -40 becomes 4
    // upward.
    if (m_Floor.y >= m_pos.y - kBombRestHeight) {
        m_pos.y = m_Floor.y + kBombRestHeight;
        m_FallSpeed *= kBombBounceKeep;
        m_BounceFrames = 0;
    }
    if (m_RollAmp > 0) m_RollAmp = m_RollAmp - kRockDecay > 0 ? m_RollAmp - kRockDecay : 0;
    ++m_PushFrames;
    ++m_BounceFrames;
}

// A hit replaces the current speeds and restarts the push time, so the slowing begins from zero
// again. Move knows directions 1 (towards -x) and 2 (towards +x); others give no sideways motion.
void CGimShipBombBody::Kick() {
    m_PushFrames = 0;
    m_FallSpeed = kKickUp;
    m_PushSpeed = kKickAside;
    // Toward the area of the character of the side the collider's kind
    // names; a side without a character leaves the direction.
    int32_t kind = 0;
    if (CollQuery::GetKind(m_hitColl, &kind) != 0) {
        if (const CZp* chara = CCharaMgr::GetRivalChara(kind)) m_PushDir = chara->GetAreaNo();
    }
    // Comes last because the kind above is read from the collider released here.
    if (m_hp <= 0) ReleaseAll();
}

void CGimShipBombBody::Explode() {
    const QvVector4 at = {m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    m_Effect = GimEffectRequest{};
    m_Effect.position = at;
    m_Effect.bank = kCommonBank;
    m_Effect.number = 19;
    m_Effect.life = -1.0f;
    GimSpawnEffect(this, &m_Effect);
    // Off screen the bomb still shows its effect and plays its sound, but makes no blast.
    if (GimMgrIsPointOnScreen(&at)) {
        const GimBlastRecord blast{at, 21.0f, 21.0f, 25.0f, 1.5f, 1, kBombBlastDamage};
        new TGimBlastTask(this, &blast, 3, 0, 1);
    }
    SoundPlaySe(kCueExplode);
    ReleaseAll();
    m_visible = 0;
    m_Exploded = 1;
}

void CGimShipBombBody::Draw() {
    if (!(GameTimerGetElapsed() > 0.0f) || !GimMgrIsDrawEnabled() || m_visible == 0 || m_Phase == 0 ||
        m_Exploded != 0 || m_breakRequest != 0 || m_drawObj == nullptr)
        return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kBombLightSet, m_matrix.m[12], m_matrix.m[13], m_matrix.m[14]);
    context->PushMatrix();
    context->LoadMatrix(m_matrix.m);
    m_drawObj->Draw();
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
