/*
 * Runs one double door of the special mission as a state machine: it loads, waits closed, and on
 * Open counts down a delay, swings both leaves out, holds and swings them back. Main steps the
 * state, poses the two colliders and turns bullet hits on them into sparks; Draw shows the leaves
 * with the same pivots and angles. While open, the door also switches the think table of the
 * controller behind it. Models and colliders must all be present before the door leaves kLoading,
 * and until then it is neither drawn nor openable.
 */
#include "game/flow/special_mission/mission_door.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/special_mission/door_layout.h"
#include "game/flow/special_mission/door_spark.h"
#include "game/flow/special_mission/special_controller.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kDoorLightSet = 3;
constexpr int32_t kOpenPattern = 10;  // the door's character steps out

const QvMatrix& StageMatrix() {
    const QvMatrix* m = TBGCtrl::GetMatrix(1);
    return m != nullptr ? *m : kQvMtxIdentity;
}

CHitCollider* MakeCollider(int32_t item) {
    CHitCollider* c = CHitMeshNearestCollider::CreateFromBank(TMissionDoor::kBank, item);
    // A collider the hit manager does not take is deleted and reported as null, so Load tries
    // again on a later frame.
    if (c != nullptr && CHitMgr::Add(c) == 0) {
        delete c;
        c = nullptr;
    }
    return c;
}

void DropCollider(CHitCollider** c) {
    if (*c == nullptr) return;
    // Taken out of the hit manager before the delete, which would otherwise leave it with a
    // dangling pointer.
    CHitMgr::Remove(*c);
    delete *c;
    *c = nullptr;
}

void DrawLeaf(HyDrawContext* pass, HyObject* model, const QvVector4& pivot, const QvAngleVector& angles) {
    if (model == nullptr) return;
    QvMatrix m;
    // Translating to the pivot before rotating makes the leaf swing about its hinge and not about
    // the stage origin.
    qvMtxTranslateXYZ(&m, &StageMatrix(), pivot.x, pivot.y, pivot.z);
    qvMtxRotateZYX(&m, &m, angles.x, angles.y, angles.z);
    pass->LoadMatrix(m.m);
    model->Draw();
}

}  // namespace

TMissionDoor::TMissionDoor(MlTask* parent, int32_t index) : ApTask(parent), m_index(index) {
    const MissionDoorPlace place = MissionDoorLayout(index);
    m_pivotA = place.pivotA;
    m_pivotB = place.pivotB;
    m_centre = place.centre;
    m_itemA = place.itemA;
    m_itemB = place.itemB;
}

TMissionDoor::~TMissionDoor() {
    DropCollider(&m_colliderB);
    DropCollider(&m_colliderA);
}

int TMissionDoor::Open(const DoorRequest& request, CZp* character, CSpecialController* controller) {
    const bool acceptable =
        request.flag == 0 ? (m_state == kClosed || m_state == kWaiting) : m_state >= kClosed;
    if (!acceptable) return 0;
    m_state = kWaiting;
    m_speed = request.speed;
    m_delay = float(request.delay);
    m_hold = float(request.hold);
    m_controller = nullptr;
    m_notified = 0;
    // An earlier character is kept until the door has closed again, when Main clears it.
    if (m_character == nullptr) m_character = character;
    // Without a character the door still opens, but the controller stays null and is never told.
    if (m_character == nullptr) return 1;
    m_character->SetLookTarget(m_centre);
    m_controller = controller;
    if (m_controller != nullptr) m_controller->SetThink(CCpuController::GetThinkTable(kOpenPattern - 9));
    // With no delay left, the controller is told on the first frame the door stands open.
    m_notifyDelay = 0.0f;
    return 1;
}

// Called every frame while loading, and fetches only what is still absent. The models are this
// door's own items, while the two hit meshes are the same for every door and are put in place by
// PoseColliders.
void TMissionDoor::Load() {
    if (m_modelA == nullptr) m_modelA = DataBank_GetObject(kBank, m_itemA);
    if (m_modelB == nullptr) m_modelB = DataBank_GetObject(kBank, m_itemB);
    // Each collider is made once; a missing one is asked for again.
    if (m_colliderA == nullptr) m_colliderA = MakeCollider(kHitDataA);
    if (m_colliderB == nullptr) m_colliderB = MakeCollider(kHitDataB);
    if (m_modelA != nullptr && m_modelB != nullptr && m_colliderA != nullptr && m_colliderB != nullptr)
        m_state = kClosed;
}

void TMissionDoor::SparkHits(CHitCollider* collider) {
    int32_t count = 0;
    if (collider == nullptr || CollQuery::GetCount(collider, &count) == 0) return;
    for (int32_t i = 0; i < count; ++i) {
        QvVector4 position{0.0f, 0.0f, 0.0f, 1.0f}, direction{0.0f, 0.0f, 0.0f, 1.0f};
        // A hit that lacks its point or its normal gives neither spark nor sound, since the spark
        // needs both for its matrix.
        if (CollQuery::GetHitPoint(collider, i, &position) == 0) continue;
        if (CollQuery::GetHitNormal(collider, i, &direction) == 0) continue;
        TDoorSpark::Create(this, TDoorSpark::PlaceAt(position, direction));
        SoundPlaySe(kCueLeafHit);
    }
}

void TMissionDoor::TellController(int open) {
    if (m_controller == nullptr) return;
    const CZp* player = CCharaMgr::GetPlayerChara(0);
    const int32_t type = player != nullptr ? player->GetCharaType() : -1;
    // Only these two character types of player slot 0 have the controller switched; for the others
    // it keeps its think table.
    if (type != 5 && type != 3) return;
    m_controller->SetThink(CCpuController::GetUseThinkTable(type, open != 0 ? 1 : 0));
}

// Repeated every frame, also for a resting door, so that the colliders follow the stage matrix the
// leaves are drawn with.
void TMissionDoor::PoseColliders() {
    const QvMatrix& stage = StageMatrix();
    QvVector4 at;
    if (m_colliderB != nullptr) {
        qvMtxTransformPoint(&at, &stage, &m_pivotB);
        at.w = 1.0f;
        CollQuery::SetPosition(m_colliderB, &at);
    }
    if (m_colliderA != nullptr) {
        qvMtxTransformPoint(&at, &stage, &m_pivotA);
        at.w = 1.0f;
        CollQuery::SetPosition(m_colliderA, &at);
    }
}

void TMissionDoor::Main() {
    if (m_state >= kClosed) {
        SparkHits(m_colliderB);
        SparkHits(m_colliderA);
    }
    const float step = CFrameTimer::GetScaledStep();
    // The state at the start of the frame is kept because the switch may change it. The frame that
    // finishes a swing must still hand the final angles to the colliders below.
    const int32_t state = m_state;
    switch (state) {
        case kLoading:
            Load();
            break;
        case kWaiting:
            // Tested before the step is taken and strictly below 0: with a step of 1, a delay of 0
            // opens on the second waiting frame and a delay of 3 on the fifth.
            if (m_delay < 0.0f) {
                SoundPlaySe(kCueDoor);
                m_state = kOpening;
            }
            m_delay -= step;
            break;
        case kOpening: {
            // Whole angle units: speed 300 with a step of 0.5 turns 150, and any fraction is
            // dropped.
            const int32_t turn = int32_t(float(m_speed) * step);
            m_anglesB.y += turn;
            // Leaf B decides the end for both, with leaf A turning the opposite way. Both are then
            // set to their exact end angles, so an overshoot does not remain.
            if (m_anglesB.y < kOpenAngleB) {
                m_anglesA.y -= turn;
            } else {
                m_anglesB.y = kOpenAngleB;
                m_anglesA.y = kOpenAngleA;
                m_state = kOpen;
            }
            break;
        }
        case kOpen:
            if (m_hold >= 0.0f) {
                m_notifyDelay -= step;
                // The notified flag makes this happen once per opening, although the test runs on
                // every held frame.
                if (m_notifyDelay <= 0.0f && m_notified == 0 && m_controller != nullptr) {
                    m_notified = 1;
                    TellController(1);
                }
            } else {
                // The controller is switched back just before the leaves start to close.
                TellController(0);
                SoundPlaySe(kCueDoor);
                m_state = kClosing;
            }
            m_hold -= step;
            break;
        case kClosing: {
            const int32_t turn = int32_t(step * float(kCloseSpeed));
            m_anglesB.y -= turn;
            m_anglesA.y += turn;
            // Both leaves are set to exactly 0, so rounding cannot build up over many openings.
            // Dropping the character lets the next Open bring a new one.
            if (m_anglesB.y < 1) {
                m_anglesB.y = 0;
                m_anglesA.y = 0;
                m_character = nullptr;
                m_state = kClosed;
            }
            break;
        }
        default:
            break;
    }
    if (state == kOpening || state == kClosing) {
        if (m_colliderB != nullptr) CollQuery::SetAngles(m_colliderB, &m_anglesB);
        if (m_colliderA != nullptr) CollQuery::SetAngles(m_colliderA, &m_anglesA);
    }
    PoseColliders();
}

void TMissionDoor::Draw() {
    if (m_state < kClosed) return;
    HyDrawContext* pass = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    // Nothing may be drawn without a successful push, as the leaves overwrite the current matrix
    // and the pop at the end must have its match.
    if (pass == nullptr || pass->PushMatrix() == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kDoorLightSet, 0.0f, 0.0f, 0.0f);
    DrawLeaf(pass, m_modelB, m_pivotB, m_anglesB);
    DrawLeaf(pass, m_modelA, m_pivotA, m_anglesA);
    pass->PopMatrix();
}
