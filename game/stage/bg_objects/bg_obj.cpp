// The background-object base and its model classes.
#include "game/stage/bg_objects/bg_obj.h"

#include <cstdlib>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/object/lck_object.h"
#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/effect_scene/scene_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "framework/core/frame_timer.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/bg_objects/bg_draw_bytes.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

constexpr int32_t kObjMirrorSourcePass = 3;
// Added once per Main call and not scaled by the frame step, so 100 calls shift the offsets by
// 0.3.
constexpr float kObjScrollStep = 0.003f;

}  // namespace

// The caller owns the result and must delete it. The runtime heap is made current before the new,
// and is still current on return. Bind returning 0 means failure, so the half-made instance is
// deleted here.
CSceneEffect* BGObjBindEffect(int32_t bank, int32_t index) {
    CAvpDiamante* scene = ObjCache_Find(bank, -1);
    if (scene == nullptr || scene->GetDataSet() == nullptr) return nullptr;
    LckHeapSetCurrent(LckRuntimeHeapGet());
    CSceneEffect* effect = new CSceneEffect;
    if (effect != nullptr && effect->Bind(scene->GetDataSet(), uint32_t(index), nullptr, nullptr) == 0) {
        delete effect;
        effect = nullptr;
    }
    return effect;
}

// Returns a reference rather than a copy; TBGObjModelStage::Main copies it so that Draw works from
// the value taken in Main.
const QvMatrix& BGObjStageMatrix() {
    const QvMatrix* m = TBGCtrl::GetMatrix(1);
    return m != nullptr ? *m : kQvMtxIdentity;
}

// ---- TBGObj ------------------------------------------------------------------

TBGObj::TBGObj(MlTask* parent, int32_t modelCount, int32_t effectCount)
    : ApTask(parent), m_effectCount(effectCount), m_modelCount(modelCount) {
    // Positions and angles share one index space, models first and effects after them. With 2
    // models and 3 effects there are 5 slots, and effect 1 sits in slot 3.
    const int32_t n = modelCount + effectCount;
    // At least one element is requested, because calloc of zero may return null and would look
    // like a failed allocation below.
    m_positions = static_cast<QvVector4*>(std::calloc(size_t(n > 0 ? n : 1), sizeof(QvVector4)));
    m_angles = static_cast<QvAngleVector*>(std::calloc(size_t(n > 0 ? n : 1), sizeof(QvAngleVector)));
    m_models = static_cast<HyObject**>(std::calloc(size_t(modelCount > 0 ? modelCount : 1), sizeof(HyObject*)));
    m_effects =
        static_cast<CSceneEffect**>(std::calloc(size_t(effectCount > 0 ? effectCount : 1), sizeof(CSceneEffect*)));
    if (m_positions == nullptr || m_angles == nullptr || m_models == nullptr || m_effects == nullptr) {
        // Without its arrays the object holds nothing.
        m_modelCount = m_effectCount = 0;
        // With both counts at zero, the loops and index checks never touch the arrays, and the
        // destructor can still free those that were allocated.
        return;
    }
    // calloc left w at 0; a position needs w = 1. The angles stay zero.
    for (int32_t i = 0; i < n; ++i) m_positions[i] = {0.0f, 0.0f, 0.0f, 1.0f};
}

// Models are given up through Release while effects are deleted outright, and both must happen
// before the arrays that hold their pointers are freed.
TBGObj::~TBGObj() {
    for (int32_t i = 0; i < m_modelCount; ++i) {
        if (m_models[i] != nullptr) m_models[i]->Release();
    }
    for (int32_t i = 0; i < m_effectCount; ++i) delete m_effects[i];
    std::free(m_positions);
    std::free(m_angles);
    std::free(m_models);
    std::free(m_effects);
}

HyObject* TBGObj::GetModel(int32_t i) const { return i >= 0 && i < m_modelCount ? m_models[i] : nullptr; }

CSceneEffect* TBGObj::GetEffect(int32_t i) const { return i >= 0 && i < m_effectCount ? m_effects[i] : nullptr; }

void TBGObj::SetModelPos(int32_t i, float x, float y, float z) {
    if (i >= 0 && i < m_modelCount) m_positions[i] = {x, y, z, 1.0f};
}

// Only stores the value: the base Main and Draw do not read effect positions or angles. An effect
// is moved through PlaceEffect.
void TBGObj::SetEffectPos(int32_t i, float x, float y, float z) {
    if (i >= 0 && i < m_effectCount) m_positions[m_modelCount + i] = {x, y, z, 1.0f};
}

void TBGObj::SetModelAngles(int32_t i, int32_t x, int32_t y, int32_t z) {
    if (i >= 0 && i < m_modelCount) m_angles[i] = {x, y, z};
}

void TBGObj::SetEffectAngles(int32_t i, int32_t x, int32_t y, int32_t z) {
    if (i >= 0 && i < m_effectCount) m_angles[m_modelCount + i] = {x, y, z};
}

void TBGObj::PlaceEffect(int32_t i, const QvMatrix& m) {
    if (CSceneEffect* effect = GetEffect(i)) effect->SetMatrix(&m);
}

// The old instance goes first, so a failed bind leaves the slot null, which the loops over effects
// skip.
void TBGObj::BindEffect(int32_t i, int32_t bank, int32_t index) {
    if (i < 0 || i >= m_effectCount) return;
    delete m_effects[i];
    m_effects[i] = BGObjBindEffect(bank, index);
}

void TBGObj::Main() {
    const float step = CFrameTimer::GetScaledStep();
    for (int32_t i = 0; i < m_effectCount; ++i) {
        if (m_effects[i] == nullptr) continue;
        // Set again before each effect, so every Advance starts with this object's pass as the
        // current one.
        RenderPassMgr_SetCurrent(m_pass);
        m_effects[i]->Advance(step);
    }
}

void TBGObj::Draw() {
    HyDrawContext* pass = RenderPassMgr_SetCurrent(m_pass);
    // Returning on a failed push keeps push and pop balanced, since PopMatrix is reached only
    // after a successful push.
    if (pass == nullptr || pass->PushMatrix() == nullptr) return;
    LightEnv_ApplyToPass(m_pass, m_lightEnv, 0.0f, 0.0f, 0.0f);
    for (int32_t i = 0; i < m_modelCount; ++i) {
        const QvVector4& p = m_positions[i];
        const QvAngleVector& a = m_angles[i];
        QvMatrix m;
        // Each model starts from the identity, so none inherits the previous one's placement. The
        // rotation order is Y, X, Z; changing it alters the result once two or more angles are
        // non-zero.
        qvMtxTranslateXYZ(&m, &kQvMtxIdentity, p.x, p.y, p.z);
        qvMtxRotateY(&m, &m, a.y);
        qvMtxRotateX(&m, &m, a.x);
        qvMtxRotateZ(&m, &m, a.z);
        pass->LoadMatrix(m.m);
        if (m_models[i] != nullptr) m_models[i]->Draw();
    }
    for (int32_t i = 0; i < m_effectCount; ++i) {
        if (m_effects[i] != nullptr) m_effects[i]->Draw();
    }
    pass->PopMatrix();
}

void TBGObj::Finish() {
    for (int32_t i = 0; i < m_effectCount; ++i) {
        if (m_effects[i] != nullptr) m_effects[i]->Execute();
    }
}

// Uses whichever pass is current, so the caller selects it first, as TBGObjModelStage::Draw does.
// All models share the one matrix; their stored positions and angles are ignored and effects are
// not drawn.
void TBGObj::DrawModelsAt(const QvMatrix& m) {
    HyDrawContext* pass = RenderPassMgr_Get(-1);
    if (pass == nullptr || pass->PushMatrix() == nullptr) return;
    LightEnv_ApplyToPass(m_pass, m_lightEnv, 0.0f, 0.0f, 0.0f);
    pass->LoadMatrix(m.m);
    for (int32_t i = 0; i < m_modelCount; ++i) {
        if (m_models[i] != nullptr) m_models[i]->Draw();
    }
    pass->PopMatrix();
}

// ---- Models --------------------------------------------------------------------

TBGObjModel::TBGObjModel(MlTask* parent, int32_t bank, int32_t item, int32_t lightEnv, int32_t pass)
    : TBGObj(parent, 1, 0) {
    m_pass = pass;
    m_lightEnv = lightEnv;
    // The count is 0 when the base failed to allocate, and m_models may then be null. The new
    // instance is released by the base destructor.
    if (m_modelCount > 0) m_models[0] = DataBank_NewObject(bank, item);
}

TBGObjModelStage::TBGObjModelStage(MlTask* parent, int32_t bank, int32_t item, int32_t lightEnv, int32_t pass)
    : TBGObjModel(parent, bank, item, lightEnv, pass) {}

void TBGObjModelStage::Main() {
    // Refreshed on each Main call, so an override has to call this version or Draw keeps using the
    // last matrix, at first the identity.
    m_matrix = BGObjStageMatrix();
    TBGObj::Main();
}

void TBGObjModelStage::Draw() {
    // Must come before DrawModelsAt, which draws into the current pass.
    RenderPassMgr_SetCurrent(m_pass);
    if (ViewMgr_GetPassCamera(3) == nullptr || ViewMgr_GetPassCamera(4) == nullptr) return;
    DrawModelsAt(m_matrix);
}

TBGObjModelMirror::TBGObjModelMirror(MlTask* parent, int32_t bank, int32_t item, int32_t lightEnv, int32_t pass)
    : TBGObjModelStage(parent, bank, item, lightEnv, pass) {
    // Works on the bank's own object, not on the instance in m_models[0]. The surface is fetched
    // once, at construction; if either the list or the surface is absent, the list is left
    // unchanged.
    const HyObject* shown = DataBank_GetObject(bank, item);
    HyTexture* list = shown != nullptr ? shown->GetTexList() : nullptr;
    const HyTexSurface* rendered = RenderPassMgr_GetTexture(kObjMirrorSourcePass);
    if (list != nullptr && rendered != nullptr) list->SetUnit(rendered, 1);
}

TBGObjModelScroll::TBGObjModelScroll(MlTask* parent, int32_t bank, int32_t item, int32_t lightEnv, int32_t pass)
    : TBGObjModel(parent, bank, item, lightEnv, pass) {}

void TBGObjModelScroll::Main() {
    // The instance is checked because creating it from the bank may have given null.
    if (m_modelCount > 0 && m_models[0] != nullptr) m_models[0]->AddTexOffset01(kObjScrollStep, kObjScrollStep);
    TBGObj::Main();
}

void TBGObjModelScroll::Draw() {
    // The depth bytes are changed on pass 4 by number, whatever m_pass holds. The clear has to
    // precede the base draw and the end has to follow it.
    HyDrawContext* game = RenderPassMgr_Get(4);
    BGDrawBytesClear(game);
    TBGObj::Draw();
    BGDrawBytesEnd(game);
}
