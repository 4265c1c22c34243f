// The rolling drum: its kinds, the roll down its motion, the bounces, the
// explosion and the fade at the end of its motion.
#include "game/gimmick/drum/gim_drum_roller.h"

#include <cmath>
#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Frames in a row must rise, because Advance compares only the entry at m_bounceIndex. The fullest
// rows hold five bounces and the closing -1, which fills all six slots; in shorter rows the zeros
// after the -1 are not reached. Kinds 0 to 7 have a scripted explosion, the others roll to the end
// of their motion unless something else stops them.
constexpr GimDrumRollerKind kRollerKinds[GIM_DRUM_ROLLER_KINDS] = {
    {500, {43, 113, 179, 261, -1}},      {541, {50, 86, 161, -1}},       {348, {43, 136, 204, -1}},
    {346, {40, 131, 230, -1}},           {557, {51, 85, 161, 221, -1}},  {456, {43, 136, 204, -1}},
    {442, {50, 85, 161, 221, -1}},       {718, {43, 136, -1}},           {-1, {41, 131, 230, 303, 320, -1}},
    {-1, {44, 153, 235, 290, -1}},       {-1, {43, 136, 205, -1}},       {-1, {42, 136, 205, -1}},
    {-1, {40, 131, 230, -1}},            {-1, {50, 131, 179, 192, -1}},  {-1, {40, 131, 230, -1}},
    {-1, {49, 154, 206, -1}},            {-1, {50, 131, -1}},            {-1, {50, 131, 211, -1}},
    {-1, {42, 136, 206, 242, 266, -1}},  {-1, {50, 131, 196, -1}},       {-1, {170, -1}},
};
constexpr int32_t kRollerLightSet = 3;
constexpr float kRollerBlastRadius = 25.2f;

}  // namespace

const GimDrumRollerKind& GimDrumRollerKindOf(int32_t kind) {
    return kRollerKinds[kind >= 0 && kind < GIM_DRUM_ROLLER_KINDS ? kind : 0];
}

// The request's fields are copied one by one, so the caller need not keep it. Bank, kind, speed
// and the rest are fixed from here on; the resources themselves are fetched on the first Main.
CGimDrumRoller::CGimDrumRoller(CGimBase* drum, const GimDrumRollerRequest* request, int32_t lifetime)
    : CGimBase(drum) {
    m_type = GIM_TYPE_DRUM_SECOND;
    m_seeThroughAlpha = 1.0f;
    m_bank = request->bank;
    m_model = request->model;
    m_collider = request->collider;
    m_kind = request->kind >= 0 && request->kind < GIM_DRUM_ROLLER_KINDS ? request->kind : 0;
    m_speed = request->speed;
    m_waitForEnd = request->waitForEnd;
    m_lifetime = float(lifetime);
    m_hp = m_maxHp = drum->GetHp();
    m_pos = *drum->GetPosition();
    m_alive = 0;
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ACTIVE, 0);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ALIVE, 0);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_BLAST_DAMAGE, drum->GetBlastDamage());
    GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, drum->GetAreaNo());
    // The anchor is four floats, so byte 12 is its w; 1 marks it as a point. The copy goes
    // straight into the record's bytes, hence the null test.
    const float one = 1.0f;
    if (m_placement != nullptr) std::memcpy(m_placement + GIM_PLACEMENT_ANCHOR + 12, &one, sizeof one);
    m_matrix = kQvMtxIdentity;
}

CGimDrumRoller::~CGimDrumRoller() {
    ReleaseAll();
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = nullptr;
}

void CGimDrumRoller::Main() {
    // Without waitForEnd a roller at the end of its motion does nothing more from here on: no hit
    // check and no lifetime countdown.
    if (m_finished != 0 && m_waitForEnd == 0) return;
    switch (m_rollerState) {
    case 0:
        m_drawObj = DataBank_NewObject(m_bank, m_model);
        m_motion = dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, kMotionBase + m_kind));
        if (m_drawObj != nullptr && m_motion != nullptr) {
            // The last frame played is one short of the motion's end: an end of 301 stops the roll
            // at 300. Frame 0 is applied at once so that the matrix is set before the colliders
            // load.
            m_endFrame = m_motion->GetEndFrame() - 1.0f;
            m_motion->Apply(&m_matrix, m_drawObj->GetModel(), 0.0f, 0);
        } else {
            // Without a model or a motion the roller stands at the drum's position. m_endFrame
            // stays 0, so Advance never moves the frame and Draw, which skips frame 0, shows
            // nothing.
            qvMtxTranslateXYZ(&m_matrix, &kQvMtxIdentity, m_pos.x, m_pos.y, m_pos.z);
        }
        LoadHitColl(m_collider);
        LoadSightColl(m_collider, 0);
        m_ready = 1;
        m_rollerState = 1;
        return;
    case 1:
        // Until the game timer has started the roller waits whole: neither its motion nor its
        // lifetime moves.
        if (GameTimerGetElapsed() > 0.0f) Roll();
        return;
    default:
        LifetimeAndEnd();
        return;
    }
}

// Hits and distance are tested at the matrix the previous frame left, and life is checked before
// moving. Life set to 0 by Advance is therefore acted on in the next frame.
void CGimDrumRoller::Roll() {
    UpdateParts();
    CheckHitsAt(m_hitColl, &m_matrix);
    if (const CZp* player = CCharaMgr::GetPlayerChara(0)) {
        QvVector4 at;
        player->GetWorldPosition(&at);
        // The distance is taken in all three axes and must be below 10: offsets of 6, 0 and 8 give
        // exactly 10 and do not set it off.
        const float dx = m_matrix.m[12] - at.x, dy = m_matrix.m[13] - at.y, dz = m_matrix.m[14] - at.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < kNearPlayer) m_hp = 0;
    }
    if (m_hp <= 0) {
        Explode();
        return;
    }
    Advance();
}

void CGimDrumRoller::Explode() {
    // The centre comes from the current matrix, since m_pos was only taken from the drum at the
    // start.
    const QvVector4 at{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    m_effectRequest = GimEffectRequest{};
    m_effectRequest.position = at;
    m_effectRequest.bank = kCommonBank;
    m_effectRequest.number = kFireEffect;
    m_effectRequest.life = -1.0f;
    new TGimEffectTask(this, &m_effectRequest, 1);
    const GimBlastRecord blast{at, kRollerBlastRadius, kRollerBlastRadius, 25.0f, 1.5f, IsInFrontOfCamera(&at) ? 0 : 2,
                               kBlastDamage};
    new TGimBlastTask(this, &blast, kBlastCode, 0, 1);
    SoundPlaySe(kCueBurst);
    // The colliders go here, so Roll must not run again; state 2 sees to that. As Advance no
    // longer runs either, an m_finished of 0 stays 0 and the fade does not begin.
    ReleaseAll();
    m_visible = 0;
    m_exploded = true;
    m_rollerState = 2;
}

void CGimDrumRoller::Advance() {
    if (m_motionFrame < m_endFrame) {
        const float old = m_motionFrame;
        m_motionFrame += CFrameTimer::GetScaledStep() * m_speed;
        if (m_motionFrame >= m_endFrame) {
            m_motionFrame = m_endFrame;
            m_finished = 1;
        }
        const GimDrumRollerKind& kind = GimDrumRollerKindOf(m_kind);
        // Exploding at the scripted frame: the next frame.
        if (kind.explodeFrame >= 0 && m_motionFrame >= float(kind.explodeFrame)) m_hp = 0;
        const int32_t bounce = m_bounceIndex < 6 ? kind.bounces[m_bounceIndex] : -1;
        // A bounce sounds when the step crosses its frame: from 42.5 to 43.5 crosses 43, and the
        // next step starts beyond it. One bounce at most is handled per frame, so the frames of a
        // row must lie further apart than one step.
        if (bounce >= 0 && old < float(bounce) && float(bounce) <= m_motionFrame) {
            SoundPlaySe(kCueBounce);
            ++m_bounceIndex;
        }
    }
    LifetimeAndEnd();
}

void CGimDrumRoller::LifetimeAndEnd() {
    // A lifetime of 0 or less means no limit. The count also runs after an explosion, but its end
    // asks for removal only without waitForEnd.
    if (m_lifetime > 0.0f) {
        m_lifetime -= CFrameTimer::GetScaledStep();
        if (m_lifetime <= 0.0f && m_waitForEnd == 0) RequestBreak();
    }
    if (m_waitForEnd != 0 && m_finished != 0 && m_breakRequest == 0) {
        // Not scaled by the frame step: about 100 frames.
        m_seeThroughAlpha = float(double(m_seeThroughAlpha) - double(kFade));
        if (!(m_seeThroughAlpha > 0.0f)) RequestBreak();
    }
    if (m_motion != nullptr && m_drawObj != nullptr)
        m_motion->Apply(&m_matrix, m_drawObj->GetModel(), m_motionFrame, 0);
}

void CGimDrumRoller::Draw() {
    // Frame 0 covers both a roller still waiting for the timer and one whose motion was not found.
    if (GameTimerGetElapsed() <= 0.0f || !GimMgrIsDrawEnabled() || m_visible == 0 || m_motionFrame == 0.0f ||
        m_finished != 0 || m_drawObj == nullptr)
        return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kRollerLightSet, 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    context->LoadMatrix(m_matrix.m);
    m_drawObj->Draw();
    context->PopMatrix();
}
