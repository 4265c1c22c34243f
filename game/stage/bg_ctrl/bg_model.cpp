/*
 * Draws the stage's parts and keeps the colliders on the moving ones. The first Main creates the
 * objects from the owner's part list, and Draw does nothing before that. On the ship, later Main
 * calls put the deck matrix on the colliders in slot 0; in the factory, Draw works out each part's
 * shifted position and hands the same matrix to the colliders. Object i and table entry i must
 * belong together, because Draw walks both lists with one index.
 */
#include "game/stage/bg_ctrl/bg_model.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shadow/shadow_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/hit_mgr/hit_collider.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/camera/camera_handle.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

constexpr int32_t kLightEnvStage = 3;
constexpr float kSkyScroll = 0.00055555557f;
constexpr float kFactoryPeriod = 2000.0f;
// The section counter that shifts each factory group.
constexpr int32_t kGroupCounter[7] = {0, 1, 2, 3, 0, 2, 1};

// A stage collider follows a matrix: its position and rotation.
void ColliderTakes(CCollMgr::Collider* c, const QvMatrix& m) {
    if (c == nullptr) return;
    c->SetPositionXYZ(m.m[12], m.m[13], m.m[14]);
    QvQuaternion q;
    qvQuatFromMatrix(&q, &m);
    c->SetRotation(&q);
}

}  // namespace

TBGModel* TBGModel::Create(MlTask* parent, TBGCtrl* owner) { return new TBGModel(parent, owner); }

TBGModel::TBGModel(MlTask* parent, TBGCtrl* owner) : ApTask(parent), m_owner(owner) {}

TBGModel::~TBGModel() {
    for (HyObject*& part : m_parts) {
        if (part != nullptr) part->Release();
        part = nullptr;
    }
}

// In story play, scenes 12 and 100 keep at most three parts; Draw loops up to m_count, so the
// dropped ones are neither created nor drawn.
void TBGModel::BuildParts() {
    const BGPartRecord* parts = m_owner->GetParts();
    int32_t count = BGTable::CountParts(parts);
    const int32_t scene = GetSceneNo();
    if (BGIsStoryPlay() != 0 && (scene == 12 || scene == 100) && count > 3) count = 3;
    for (int32_t i = 0; i < count; ++i) m_parts[i] = DataBank_NewObject(m_owner->GetBank(), parts[i].item);
    m_count = count;
    m_state = STATE_DRAW;
}

void TBGModel::FollowDeck() {
    const QvMatrix* deck = TBGCtrl::GetAreaMatrix(m_owner, 1);
    for (int32_t list : {BG_LIST_MASK1, BG_LIST_MASK4, BG_LIST_MASK8})
        ColliderTakes(m_owner->GetCollider(list, 0), *deck);
    if (CHitCollider* hit = m_owner->GetHitCollider(0)) CollQuery::SetMatrix(hit, deck);
}

void TBGModel::Main() {
    if (m_state == STATE_BUILD) {
        BuildParts();
        return;
    }
    if (m_owner->GetStage() == BG_STAGE_SHIP) FollowDeck();
}

const BGPartRecord* TBGModel::DrawList() const {
    // The alternative list has the same items in the same order and differs only in which parts
    // receive shadows, so the objects built from the normal list still fit.
    if (BGIsStoryPlay() != 0 && m_owner->GetStage() == 0 && SceneGetKind() == 2)
        return BGTable::GetWarehouseAltParts();
    return m_owner->GetParts();
}

void TBGModel::PartPosition(int32_t i, const BGPartRecord* parts, float out[4]) const {
    std::memcpy(out, parts[i].position, sizeof parts[i].position);
    if (m_owner->GetStage() != BG_STAGE_FACTORY) return;
    const int32_t group = GetFactoryGroup(parts[i].name);
    if (group < 0) return;
    // BG_FACTORY_B is in group 1 and uses counter 1: with that counter at 3 its z of 0 becomes
    // -6000.
    out[2] -= float(m_owner->GetSectionCounters()[kGroupCounter[group]]) * kFactoryPeriod;
}

bool TBGModel::Hidden(int32_t i, const BGPartRecord& part) const {
    const bool story = BGIsStoryPlay() != 0;
    const int32_t result = GetSceneResultArg();
    // Tied to the order of kBossKind9, whose first two entries are BG_TENJOU_GLASS and
    // BG_TENJOU_WAKU.
    if (story && SceneGetKind() == 9 && (i == 0 || i == 1) && result < 0) return true;
    const bool ship = m_owner->GetStage() == BG_STAGE_SHIP;
    if (!story && ship && part.name != nullptr && std::strcmp(part.name, "BG_SHIP_TOBIRA") == 0 &&
        result < 0)
        return true;
    return ship && i == 0 && TBGCtrl::GetTimer() <= 0.0f;
}

// The hold bit also stops the factory colliders from following, since that happens in the loop
// below. The current draw context is put back at the end, because drawing here switches it to the
// Game pass.
void TBGModel::Draw() {
    if (m_state != STATE_DRAW || (GetStatusWord() & kHoldBit) != 0) return;
    HyDrawContext* before = HyDrawContextGetCurrent();
    TCameraHandle::BindPassCamera(RENDER_PASS_GAME, 0);
    HyDrawContext* pass = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kLightEnvStage, 0.0f, 0.0f, 0.0f);
    const BGPartRecord* parts = DrawList();
    const int32_t stage = m_owner->GetStage();
    const float advance = CFrameTimer::GetScaledStep();
    // Factory parts hand their matrices to the colliders of these slots.
    static const int32_t kFactorySlots[BG_PARTS_MAX][2] = {{0, -1}, {-1, -1}, {1, 5},  {-1, -1},
                                                          {4, -1}, {2, -1},  {-1, -1}, {3, -1}};
    for (int32_t i = 0; i < m_count; ++i) {
        HyObject* object = m_parts[i];
        const BGPartRecord& part = parts[i];
        float position[4];
        PartPosition(i, parts, position);
        HyRenderAttr* attr = pass != nullptr ? pass->WritableAttr() : nullptr;
        if (attr != nullptr) attr->priority = uint16_t(part.layer);
        QvMatrix m = kQvMtxIdentity;
        m.m[12] = position[0];
        m.m[13] = position[1];
        m.m[14] = position[2];
        if (stage == BG_STAGE_SHIP) {
            // The two sky parts scroll instead of moving with the deck: the factor is 1/1800, so
            // the offset grows by 1 in 1800 scaled steps. Later parts take the deck matrix in
            // place of their table position.
            if (i < 2 && object != nullptr) object->AddTexOffset01(advance * kSkyScroll, 0.0f);
            if (i >= 2) m = *TBGCtrl::GetAreaMatrix(m_owner, 1);
        } else if (stage == BG_STAGE_FACTORY && i < 8) {
            // Part 2 moves slots 1 and 5, for example, while parts with -1 in both places move
            // none.
            for (int32_t slot : kFactorySlots[i]) {
                if (slot < 0) continue;
                for (int32_t list : {BG_LIST_MASK1, BG_LIST_MASK4, BG_LIST_MASK8})
                    ColliderTakes(m_owner->GetCollider(list, slot), m);
                if (CHitCollider* hit = m_owner->GetHitCollider(slot)) CollQuery::SetMatrix(hit, &m);
            }
        }
        // Tested after the collider update, so a hidden or missing part still moves its colliders.
        if (object == nullptr || Hidden(i, part)) continue;
        if (part.floor != 0) ShadowMgr_SetReceive(pass, 0);
        if (pass != nullptr && pass->PushMatrix() != nullptr) {
            pass->LoadMatrix(m.m);
            object->Draw();
            pass->PopMatrix();
        }
        if (part.floor != 0) ShadowMgr_ClearReceive(pass);
    }
    // Later drawing in this pass would otherwise inherit the last part's priority.
    if (pass != nullptr) pass->WritableAttr()->priority = HY_ATTR_DEFAULT_PRIORITY;
    HyDrawContextSetCurrent(before);
}
