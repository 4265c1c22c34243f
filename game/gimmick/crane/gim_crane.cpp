// The crane: set-up, the frame's passes, the contact test and the HUD hint.
#include "game/gimmick/crane/gim_crane.h"

#include <cstdlib>

#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shadow/shadow_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "sound/manager/sound_manager.h"

namespace {

// Girder, trolley, seven rope segments, the last rope segment, left and
// right sling, beam.
constexpr int32_t kCranePartItems[CGimCrane::kParts] = {102, 103, 110, 110, 110, 110, 110,
                                                        110, 110, 111, 105, 106, 104};
// Contact damage by the character player 0 selected.
constexpr float kCraneContactDamage[6] = {70.0f, 70.0f, 70.0f, 70.0f, 70.0f, 70.0f};
constexpr int32_t kCraneEffectBank = 466, kCraneEffectItem = 13;
constexpr float kCraneHintTime = 60.0f;
// The probes sit 30 units out along the beam's x axis on either side. With a radius of 6, each
// covers 24 to 36 along that axis.
constexpr float kCraneProbeReach = 30.0f, kCraneProbeRadius = 6.0f;
constexpr int32_t kCraneContactKind = 6;
constexpr uint32_t kCraneDrawSwitchBytes = 4;
constexpr int32_t kCraneShadowPass = 1;
constexpr uint32_t kCraneShadowObjectFlag = 0x200000u;
constexpr int32_t kCraneLightSet = 3, kCraneLightSetAfter = 7;

}  // namespace

// Both records are taken before anything is built, and a lack of either ends the constructor
// early. The crane then simulates one step and builds its matrices, so the first Draw already has
// real positions; m_drawReady is raised only after that.
CGimCrane::CGimCrane(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimBase(parent, root, record) {
    m_links = nullptr;
    m_placed = 1;
    m_type = GIM_TYPE_CRANE;
    m_drawReady = 0;
    m_contactDamage = &kCraneContactDamage[0];
    m_drawSwitch = TakeRecord(1, kCraneDrawSwitchBytes);
    if (TakePlacement() == 0) return;  // inert
    if (m_drawSwitch == nullptr) {
        BecomeInert();
        return;
    }
    // LoadParts reads m_bank, so the bank is set before it is called.
    m_bank = kBank;
    BuildSimulation();
    for (QvVector4& p : m_probe) p = {0.0f, 0.0f, 0.0f, 1.0f};
    for (QvMatrix& m : m_partMatrix) m = kQvMtxIdentity;
    for (QvMatrix& m : m_riderMatrix) m = kQvMtxIdentity;
    m_phase = 0;
    // Negative speed is movement to the left, as IsMovingLeft reads it, so the crane starts out
    // leftwards.
    m_speed = -0.8f;
    m_leftLimit = -40.0f;
    m_wait = 0.0f;
    LoadParts();
    m_ready = 1;
    Step();
    UpdateMatrices();
    m_drawReady = 1;
    m_hintTimer = 0.0f;
    m_hintShown = 0;
    SelectContactDamage();
}

CGimCrane::~CGimCrane() {
    // The links are released with free, so whatever allocates them must use malloc or its kin, not
    // new. A null pointer, as after an early return from the constructor, does no harm.
    std::free(m_links);
    m_links = nullptr;
    for (HyObject*& object : m_partObject) {
        delete object;
        object = nullptr;
    }
    if (m_gunHit != nullptr) {
        // The collider is taken off the hit manager's list before it is deleted, or the list would
        // keep a dangling pointer.
        CHitMgr::Remove(m_gunHit);
        delete m_gunHit;
        m_gunHit = nullptr;
    }
    delete m_body;
    m_body = nullptr;
    // Keeps the hint from staying on screen after the crane is gone.
    THudMgr::SetPlayerSpritesVisible(0);
}

// Defined here and not in the header, because the header only forward-declares CHitMeshCollider
// and the conversion to its base needs the full type.
CHitCollider* CGimCrane::GetGunHit() const { return m_gunHit; }

// Called by the constructor and again by Main until the bank is ready; m_partsLoaded then turns
// later calls into no-ops. The crane owns the thirteen objects, seven of them made from the same
// item 110, and deletes them in its destructor.
void CGimCrane::LoadParts() {
    if (m_partsLoaded != 0 || !DataBank_IsReady(m_bank)) return;
    for (int32_t i = 0; i < kParts; ++i)
        m_partObject[i] = DataBank_NewObject(m_bank, kCranePartItems[i]);
    m_gunHit = CHitMeshNearestCollider::CreateFromBank(m_bank, kColliderItem);
    if (m_gunHit != nullptr) CHitMgr::Add(m_gunHit);
    m_body = CBodyMesh::CreateFromBank(m_bank, kColliderItem);
    // Set even if a collider could not be made; the users of m_gunHit and m_body check for null
    // instead.
    m_partsLoaded = 1;
}

void CGimCrane::SelectContactDamage() {
    // A selection outside the table reads its first row.
    const int32_t chara = GimMgrGetPlayerStatusByte(9);
    // Selections 0 to 5 pick their own entry, while 6 or -1 falls back to entry 0.
    m_contactDamage = &kCraneContactDamage[chara >= 0 && chara < 6 ? chara : 0];
}

// The order matters. Step moves the points, hits are shown before UpdateMatrices moves the
// colliders to the new pose, and Publish comes last so that the riders get the frames of this
// step.
void CGimCrane::Main() {
    if (m_placement == nullptr || m_breakRequest != 0) return;
    LoadParts();  // when the bank came after the placement
    SelectContactDamage();
    Step();
    ShowHitEffect();
    UpdateMatrices();
    Publish();
}

void CGimCrane::ShowHitEffect() {
    // Without a hit there is neither effect nor sound. With one, the sound plays even if the
    // effect scene is not in the cache.
    if (m_gunHit == nullptr || m_gunHit->HasHits() == 0) return;
    QvVector4 at{0.0f, 0.0f, 0.0f, 1.0f};
    m_gunHit->GetFirstHitPoint(&at);
    QvMatrix m;
    qvMtxTranslateXYZ(&m, &kQvMtxIdentity, at.x, at.y, at.z);
    CAvpDiamante* scene = ObjCache_Find(kCraneEffectBank, -1);
    if (scene != nullptr && scene->GetDataSet() != nullptr)
        TDrawTask::CreateLinked(this, scene->GetDataSet(), kCraneEffectItem, m);
    SoundPlaySe(kCueHit);
}

void CGimCrane::Publish() {
    CCharaMgr::SetCharaMatrix(1, m_riderMatrix[0]);
    CCharaMgr::SetCharaMatrix(2, m_riderMatrix[1]);
    QvMatrix between;
    // Slot 3 gets a pure translation from the first rider frame to the second: with x at 10 and 4
    // it holds -6.
    qvMtxTranslateXYZ(&between, &kQvMtxIdentity, m_riderMatrix[1].m[12] - m_riderMatrix[0].m[12],
                      m_riderMatrix[1].m[13] - m_riderMatrix[0].m[13],
                      m_riderMatrix[1].m[14] - m_riderMatrix[0].m[14]);
    CCharaMgr::SetCharaMatrix(3, between);
}

void CGimCrane::Prepare() {
    if (m_placement == nullptr) return;
    // The timer runs ahead of the early returns below, so a hint on screen still times out when
    // the contact test is skipped.
    m_hintTimer += CFrameTimer::GetScaledStep();
    if (m_hintTimer > kCraneHintTime) THudMgr::SetPlayerSpritesVisible(0);
    if (GetSceneResultArg() < 0 || m_body == nullptr) return;
    CBodyMgr::TestMeshAll(m_body, nullptr);
    const CZp* player = CCharaMgr::GetPlayerChara(0);
    if (player == nullptr) return;
    const int32_t action = player->GetActionState();
    // In these two action states of player 0 the beam's ends are not tested at all.
    if (action == 1 || action == 2) return;
    const QvMatrix& beam = m_partMatrix[kBeamPart];
    const QvVector4 ends[2] = {{kCraneProbeReach, 0.0f, 0.0f, 1.0f},
                               {-kCraneProbeReach, 0.0f, 0.0f, 1.0f}};
    BodyHitInfo info;
    // The cast drops any fraction of the damage, so 70.5 would be dealt as 70.
    BodyHitInfo::Set(&info, 0, float(int32_t(*m_contactDamage)), kCraneContactKind, 0);
    for (int i = 0; i < 2; ++i) {
        // Main rebuilds the beam's matrix, so the probes follow the pose of the last
        // UpdateMatrices call.
        qvMtxTransformPoint(&m_probe[i], &beam, &ends[i]);
        // The contact test must stay on the left of the &&. With the flag first, the ends would
        // stop being tested once the hint had been shown. The flag keeps later contacts from
        // restarting the timer.
        if (CBodyMgr::TestAllGroup1(&m_probe[i], kCraneProbeRadius, &info) && m_hintShown == 0) {
            m_hintTimer = 0.0f;
            m_hintShown = 1;
            THudMgr::SetPlayerSpritesVisible(1);
        }
    }
}

void CGimCrane::Draw() {
    // A draw switch word of 0 or less hides the crane but does not stop it: Main does not read the
    // word, so the simulation runs on.
    if (m_placement == nullptr || GetSceneResultArg() < 0 || m_visible == 0 ||
        m_breakRequest != 0 || !GimMgrIsDrawEnabled() || GimRecordWord(m_drawSwitch, 0) <= 0 ||
        m_drawReady <= 0)
        return;
    HyDrawContext* game = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (game == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kCraneLightSet, 0.0f, 0.0f, 0.0f);
    ShadowMgr_SetReceive(game, 2);
    game->PushMatrix();
    for (int32_t i = 0; i < kParts; ++i) {
        // A part whose object could not be made is skipped, and the others are still drawn.
        if (m_partObject[i] == nullptr) continue;
        game->LoadMatrix(m_partMatrix[i].m);
        m_partObject[i]->Draw();
    }
    game->PopMatrix();
    ShadowMgr_ClearReceive(game);
    // Only the beam is drawn into the shadow pass; girder, trolley, rope and slings are left out
    // of it.
    if (HyDrawContext* shadow = RenderPassMgr_SetCurrent(kCraneShadowPass)) {
        HyRenderAttr* attr = shadow->WritableAttr();
        if (attr != nullptr) attr->flags |= kCraneShadowObjectFlag;
        shadow->PushMatrix();
        shadow->LoadMatrix(m_partMatrix[kBeamPart].m);
        if (m_partObject[kBeamPart] != nullptr) m_partObject[kBeamPart]->Draw();
        shadow->PopMatrix();
        attr = shadow->WritableAttr();
        // The mask is the complement of kCraneShadowObjectFlag, so it clears that one bit and
        // keeps the rest.
        if (attr != nullptr) attr->flags &= 0xFFDFFFFFu;
    }
    // The shadow pass was made current above, so the game pass is selected again and given the
    // light set meant for what is drawn next.
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kCraneLightSetAfter, 0.0f, 0.0f, 0.0f);
}
