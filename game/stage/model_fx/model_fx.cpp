// The falling item.
#include "game/stage/model_fx/model_fx.h"

#include <algorithm>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/collision/random/random64.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/stage/model_fx/model_fx_facing.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Drops an item onto the collision ground, where it bounces, rocks and slides until its lifetime
// runs out and it kills itself. A factory sets position, direction and matrix and then calls Start
// for the facing and the random values. Main moves the item and rebuilds the matrix, and Draw
// shows whatever matrix was built last.
constexpr uint32_t kFxGroundList = 1;
constexpr float kFxGravity = -980.0f;
constexpr float kFxBounce = 0.1f;
constexpr float kFxGroundLift = 0.05f;
constexpr int32_t kFxLightEnv = 3;

}  // namespace

TModelFx* TModelFx::Create(MlTask* parent, const TModelFxRecord& record) {
    if (parent == nullptr || record.matrix == nullptr) return nullptr;
    TModelFx* fx = new TModelFx(parent, record.bank, record.object);
    if (fx == nullptr) return nullptr;
    const QvMatrix& m = *record.matrix;
    // Elements 12 to 14 hold the matrix's translation.
    fx->m_position = {m.m[12], m.m[13], m.m[14], 1.0f};
    const QvVector4 z{0.0f, 0.0f, 1.0f, 0.0f};
    qvMtxTransformVector(&fx->m_direction, &m, &z);
    // Kept as the drawing matrix until Main first finds ground and builds its own.
    fx->m_matrix = m;
    fx->Start();
    return fx;
}

TModelFx* TModelFx::CreateFromVectors(MlTask* parent, const TModelFxVectorRecord& record) {
    if (parent == nullptr || record.position == nullptr || record.a == nullptr || record.b == nullptr) return nullptr;
    TModelFx* fx = new TModelFx(parent, record.bank, record.object);
    if (fx == nullptr) return nullptr;
    fx->m_position = *record.position;
    fx->m_direction = {record.a->x - record.b->x, record.a->y - record.b->y, record.a->z - record.b->z, 0.0f};
    fx->m_matrix = kQvMtxIdentity;
    fx->Start();
    return fx;
}

TModelFx::TModelFx(MlTask* parent, int32_t bank, int32_t object)
    : ApTask(parent), m_object(DataBank_GetObject(bank, object)) {}

void TModelFx::Start() {
    // The vector record's position is copied whole, so its w is forced to 1 here.
    m_position.w = 1.0f;
    m_facing = ModelFxFacing(m_direction);
    m_spinSpeed = Random64::Float(0.3f) + 0.1f;
    // The velocity starts positive, so the item hops up before it falls.
    m_velocity = m_velocityCopy = float(Random64::Below(10) + 5);
    m_randomYaw = QvAngle(Random64::Below(0x2000)) - 0x1000;
}

bool TModelFx::FindGround() {
    // From a little above the item: one lying on the floor still finds it.
    SCollSegment down{m_position, m_position};
    down.a.y += kFxGroundLift;
    down.b.y -= kGroundDepth;
    SHitResult result{};
    // A miss leaves m_ground untouched.
    if (CCollMgr::NearestSegment(kFxGroundList, &down, &result) == 0) return false;
    m_ground = result.point;
    m_ground.w = 1.0f;
    return true;
}

void TModelFx::Rock() {
    // Steps by 0x1000 and turns round at the limit. With the amplitude held at 0x1800 the angle
    // goes 0, 0x1000, 0x1800 (clamped from 0x2000), then 0x800. The amplitude must not be
    // negative, or the clamp bounds would be reversed.
    QvAngle a = std::clamp(m_wobbleDirA * 0x1000 + m_wobbleA, -m_wobbleAmpA, m_wobbleAmpA);
    if (a <= -m_wobbleAmpA || a >= m_wobbleAmpA) m_wobbleDirA = -m_wobbleDirA;
    QvAngle b = std::clamp(m_wobbleDirB * 0x500 + m_wobbleB, -m_wobbleAmpB, m_wobbleAmpB);
    m_wobbleA = a;
    m_wobbleB = b;
    if (b <= -m_wobbleAmpB || b >= m_wobbleAmpB) m_wobbleDirB = -m_wobbleDirB;
}

void TModelFx::Main() {
    if (m_ending != 0) return;
    const float step = CFrameTimer::GetScaledStep();
    m_lifetime -= step;
    if (m_lifetime <= 0.0f) {
        Kill();
        // Stops both Main and Draw from doing anything more once the item has been killed.
        m_ending = 1;
        return;
    }
    // Nothing below: it hangs where it is.
    if (!FindGround()) return;
    // Time since the last landing, counted in Main calls. At 6 frames t is 0.1 and this frame
    // takes 9.8 off the velocity, so the pull grows the longer the item is in the air.
    const float t = float(m_airFrames) / 60.0f;
    m_velocity += kFxGravity * t * t;
    m_velocityCopy = m_velocity;
    // Only a trial height: it is compared with the ground before it becomes the position.
    const float y = m_position.y + (step / 60.0f) * m_velocity;
    Rock();
    m_spin += m_spinSpeed;
    if (y > m_ground.y) {
        m_position.y = y;
        m_spinSpeed -= 0.0005f;
    } else {
        // Later bounces pass through here too, but only the first one plays the cue.
        if (m_firstBounce != 0) {
            SoundPlaySe(kLandCue);
            m_firstBounce = 0;
        }
        m_position.y = m_ground.y;
        // Restarts the gravity time, so the pull begins weakly again after each bounce.
        m_airFrames = 0;
        // Turns the velocity round and keeps a tenth: -50 becomes 5.
        m_velocity = m_velocityCopy = -m_velocity * kFxBounce;
        m_spinSpeed = std::max(m_spinSpeed - 0.01f, 0.0f);
    }
    // Near the ground the item lies flat. The test uses the trial height, so every frame that
    // lands passes it.
    if (y < m_ground.y + 0.05f) m_wobbleA = m_wobbleB = 0;
    // The floor of 0 keeps the bounds in Rock valid; at 0 the wobble has died out.
    m_wobbleAmpA = std::max(m_wobbleAmpA - 0x40, 0);
    m_wobbleAmpB = std::max(m_wobbleAmpB - 0x40, 0);
    ++m_airFrames;
    BuildMatrix();
}

void TModelFx::BuildMatrix() {
    QvMatrix m;
    qvMtxTranslateXYZ(&m, &kQvMtxIdentity, m_position.x, m_position.y, m_position.z);
    ModelFxRotate(&m, m_facing);
    qvMtxTranslateXYZ(&m, &m, 0.0f, 0.2f, 0.0f);
    qvMtxRotateY(&m, &m, m_randomYaw);
    // The accumulated spin is a shift along x here, not an angle. These steps do not commute, so
    // their order decides where the item ends up.
    qvMtxTranslateXYZ(&m, &m, -m_spin, 0.0f, 0.0f);
    qvMtxRotateY(&m, &m, m_wobbleA);
    qvMtxRotateZ(&m, &m, m_wobbleB);
    m_matrix = m;
}

void TModelFx::Draw() {
    if (m_ending != 0 || m_object == nullptr) return;
    HyDrawContext* pass = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kFxLightEnv, 0.0f, 0.0f, 0.0f);
    // When the push fails, the draw and the pop are both skipped, so pushes and pops stay paired.
    if (pass != nullptr && pass->PushMatrix() != nullptr) {
        pass->LoadMatrix(m_matrix.m);
        m_object->Draw();
        pass->PopMatrix();
    }
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
