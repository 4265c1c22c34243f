// The tableware's shared construction, colliders, fall and draw.
#include "game/gimmick/tableware/gim_tableware.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/debug.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/table/gim_table.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"

namespace {

constexpr uint32_t kTablewareParamBytes = 8;  // hit points, variant

}  // namespace

// Both references are taken before either is judged. A bad variant logs a message and makes the
// object inert; with 3 rows, 0 to 2 pass and 3 does not. A null param goes inert without that
// message.
CGimTableware::CGimTableware(MlTask* loader, const uint8_t* root, const uint8_t* record, int32_t type,
                             const GimTablewareRow* rows, int32_t rowCount)
    : CGimBase(loader, root, record), m_rows(rows) {
    m_type = type;
    m_bank = GIM_JAPAN_BANK;
    m_keepTask = 1;
    const uint8_t* param = TakeRecord(1, kTablewareParamBytes);
    if (TakePlacement() == 0) return;
    const int32_t variant = GimRecordWord(param, 4);
    if (param == nullptr || variant < 0 || variant >= rowCount) {
        if (param != nullptr) PlErrorPrintf("%s: variant %d has no row", GetClassName(), variant);
        BecomeInert();
        return;
    }
    // Stored only after the range check, because Row() indexes m_rows with it unchecked.
    m_variant = variant;
    m_hp = m_maxHp = GimRecordWord(param, 0);
    Place();
}

// Unlike the placed form, a variant outside the rows does not make the object inert but falls back
// to variant 0, so Row() stays within the table.
CGimTableware::CGimTableware(CGimTable* table, const GimTablewareRecord& record, int32_t type,
                             const GimTablewareRow* rows, int32_t rowCount)
    : CGimBase(table), m_owner(table), m_rows(rows) {
    m_type = type;
    m_bank = GIM_JAPAN_BANK;
    m_keepTask = 1;
    m_pos = {record.x, record.y, record.z, record.w};
    m_rotX = record.angleX;
    m_rotY = record.angleY;
    m_rotZ = record.angleZ;
    m_variant = record.variant >= 0 && record.variant < rowCount ? record.variant : 0;
    m_fallChoice = record.fallChoice;
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ACTIVE, 0);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ALIVE, 0);
    if (m_placement != nullptr) std::memcpy(m_placement + GIM_PLACEMENT_ANCHOR, &m_pos, sizeof m_pos);
    // The hit points go through m_param and are read back from it, so the block and m_hp agree at
    // 1.
    GimRecordSetWord(m_param, 0, 1);
    m_hp = m_maxHp = GimRecordWord(m_param, 0);
    m_alive = GimRecordWord(m_placement, GIM_PLACEMENT_ALIVE);
    Place();
}

// The children are deleted in this body, while m_debris and m_matrix, whose addresses the debris
// was given, still exist. The loop ends because a deleted child leaves the list.
CGimTableware::~CGimTableware() {
    ReleaseAll();
    // The debris below goes first: it may draw the falling model.
    while (MlTask* child = GetFirstChild()) delete child;
    // This object came from DataBank_NewObject and is released here. The falling model and motion
    // are the bank's own items and are left alone.
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = nullptr;
}

void CGimTableware::NewModel(int32_t item) {
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = DataBank_NewObject(m_bank, item);
}

// If the item is not a HyMotion, m_fallMotion keeps its earlier value, and that motion is what
// gets set on the new model. On a first load that means no motion at all.
void CGimTableware::LoadFall(int32_t model, int32_t motion) {
    m_fallModel = DataBank_GetObject(m_bank, model);
    if (auto* m = dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, motion))) m_fallMotion = m;
    if (m_fallModel != nullptr && m_fallMotion != nullptr) m_fallModel->SetMotion(m_fallMotion);
}

void CGimTableware::LoadColliders(int32_t item) {
    LoadHitColl(item);
    LoadSightColl(item, 0);
    LoadBodyCollB(item);
}

// The m_visible test makes the fall a single event: callers clear the flag once they have started
// the debris, so a table that stays down does not trigger it again.
bool CGimTableware::TableFell() const { return m_owner != nullptr && m_visible != 0 && m_owner->HasFallen(); }

// The task is given the address of the one m_debris member, which in turn points at m_matrix. A
// second call overwrites the request that an earlier task was given.
void CGimTableware::StartDebris(HyObject* object) {
    if (object == nullptr) return;
    m_debris = {object, &m_matrix, 1, 1.0f};
    new TGimDebrisTask(this, &m_debris, -1);
}

void CGimTableware::ShowEffect(int32_t number) {
    // Starts from a blank request so that no field of an earlier effect carries over.
    m_effect = GimEffectRequest{};
    m_effect.position = m_pos;
    m_effect.bank = GIM_JAPAN_BANK;
    m_effect.number = number;
    m_effect.life = -1.0f;
    GimSpawnEffect(this, &m_effect);
}

// The matrix is rebuilt first because UpdateParts moves the colliders to it. Call this after
// changing the position or angles.
void CGimTableware::Place() {
    GimPoseMatrix(&m_matrix, m_pos, m_rotX, m_rotY, m_rotZ);
    UpdateParts();
}

void CGimTableware::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    // Elements 12 to 14 are the translation of the world matrix, so the light is chosen for where
    // the model stands.
    const QvVector4 at{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    GimDrawLitModel(this, m_drawObj, m_matrix, at, m_plainDraw);
}

void GimDrawLitModel(CGimBase* gimmick, HyObject* object, const QvMatrix& matrix, const QvVector4& lightAt,
                     bool plain) {
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    // Leaves before PushMatrix, so there is nothing to pop on this path.
    if (context == nullptr || object == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, TBGCtrl::ClassifyPoint(&lightAt), 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    context->LoadMatrix(matrix.m);
    // In the other branch the gimmick draws its own model, and `object` has served only for the
    // null test.
    if (plain)
        object->Draw();
    else
        gimmick->DrawModel();
    context->PopMatrix();
    // Selected again so that the game pass is current on return, whatever the draw selected.
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}

// The turn is applied after the translation, in the translated frame, so the model turns about
// `at` and not about the origin of the base. The w of `at` is ignored.
void GimPoseMatrixOn(QvMatrix* out, const QvMatrix* base, const QvVector4& at, int32_t x, int32_t y, int32_t z) {
    const QvVector v{at.x, at.y, at.z};
    qvMtxTranslate(out, base != nullptr ? base : &kQvMtxIdentity, &v);
    qvMtxRotateZYXSelf(out, QvAngle(x), QvAngle(y), QvAngle(z));
}
