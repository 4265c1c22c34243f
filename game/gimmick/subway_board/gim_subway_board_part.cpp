// A subway board part: loading, shots and contacts, the break.
#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/subway_board/gim_subway_board.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Carries one board part from loading to its break. Main takes the bank's model in state 0, loads
// colliders in state 1 and calls React in state 2, where contacts and shots are tested. When the
// hit points run out, Break builds a second object with the break motion, gives it to a debris
// task and moves to state 3, in which Main does nothing more. Draw shows the intact model until
// then and is also where the pose is refreshed.
constexpr int32_t kBoardLightSet = 3;

// Translates before turning, so the model turns about its own position. Break and Draw share it,
// which makes the debris start in the pose last drawn.
void BoardPlaceMatrix(QvMatrix* out, const QvVector4& at, int32_t x, int32_t y, int32_t z) {
    qvMtxTranslateXYZ(out, &kQvMtxIdentity, at.x, at.y, at.z);
    qvMtxRotateZYXSelf(out, x, y, z);
}

}  // namespace

// The index is used unchecked on GIM_SUBWAY_BOARD_ROW and must be 0 to 7.
CGimSubwayBoardPart::CGimSubwayBoardPart(CGimSubwayBoard* board, int32_t index)
    : CGimBase(board), m_board(board), m_index(index) {
    m_type = GIM_TYPE_SUBWAY_BOARD;
    m_visible = 1;
    // The part's pose sits at the origin; the row's point goes into the placement record as the
    // anchor instead.
    m_pos = {0.0f, 0.0f, 0.0f, 1.0f};
    m_rotX = board->GetRotX();
    m_rotY = board->GetRotY();
    m_rotZ = board->GetRotZ();
    m_bank = CGimSubwayBoard::kBank;
    m_maxHp = m_hp = board->GetHp();
    m_breakMotion = GIM_SUBWAY_BOARD_ROW[index].breakMotion;
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ACTIVE, 0);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ALIVE, 1);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_BLAST_DAMAGE, 0);
    const QvVector4& a = GIM_SUBWAY_BOARD_ROW[index].anchor;
    const float anchor[4] = {a.x, a.y, a.z, a.w};
    if (m_placement != nullptr)
        std::memcpy(m_placement + GIM_PLACEMENT_ANCHOR, anchor, sizeof anchor);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, board->GetAreaNo());
    // Registered last, when type, hit points and placement are already filled in.
    CGimmickMgr::Register(this);
}

CGimSubwayBoardPart::~CGimSubwayBoardPart() {
    // Deleted with its board's subtree: no list keeps it after that.
    if (CGimmickMgr* mgr = GimMgrGet()) {
        for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) mgr->GetList(k).Remove(this);
    }
    ReleaseAll();
    // The broken object was made for this part by DataBank_NewObject and is deleted here, while
    // m_drawObj came from the bank and is merely forgotten.
    delete m_brokenObj;
    m_brokenObj = nullptr;
    m_drawObj = nullptr;
}

void CGimSubwayBoardPart::Main() {
    const GimSubwayBoardRow& row = GIM_SUBWAY_BOARD_ROW[m_index];
    switch (m_partState) {
        case 0:
            if (CheckDataReady() != 2) return;
            m_drawObj = DataBank_GetObject(m_bank, row.model);
            m_ready = 1;
            m_partState = 1;
            return;
        case 1:
            LoadHitColl(row.collider);
            LoadBodyCollB(row.collider);
            LoadSightColl(row.collider, 0);
            m_partState = 2;
            return;
        case 2:
            React();
            return;
        default:
            return;
    }
}

// The hit points are looked at every frame, not just after a hit, so a part that starts with 0
// breaks on its first call here. While any are left, the state returns to 0 and the hit cue plays
// for a shot without a contact.
void CGimSubwayBoardPart::React() {
    const bool body = CheckBodyHits();
    const bool gun = CheckHits(m_hitColl);
    if (body || gun) m_state = 1;
    if (m_hp >= 1) {
        m_state = 0;
        if (gun && !body) SoundPlaySe(kCueHit);
        return;
    }
    Break();
}

void CGimSubwayBoardPart::Break() {
    const GimSubwayBoardRow& row = GIM_SUBWAY_BOARD_ROW[m_index];
    // A separate object takes the break motion, so the bank's own model is not altered.
    m_brokenObj = DataBank_NewObject(m_bank, row.model);
    if (m_brokenObj != nullptr) {
        if (auto* motion = dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, m_breakMotion)))
            m_brokenObj->SetMotion(motion);
    }
    BoardPlaceMatrix(&m_breakMatrix, m_pos, m_rotX, m_rotY, m_rotZ);
    // The request points at members rather than locals, so the matrix and object still exist after
    // Break returns.
    m_debrisRequest = {m_brokenObj, &m_breakMatrix, 0, 1.0f};
    SoundPlaySe(kCueBreak);
    m_debris = new TGimDebrisTask(this, &m_debrisRequest, -1);
    m_visible = 0;
    m_partState = 3;
    ReleaseAll();
}

void CGimSubwayBoardPart::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr)
        return;
    HyDrawContext* game = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (game == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kBoardLightSet, 0.0f, 0.0f, 0.0f);
    game->PushMatrix();
    BoardPlaceMatrix(&m_matrix, m_pos, m_rotX, m_rotY, m_rotZ);
    game->LoadMatrix(m_matrix.m);
    // Called from Draw alone in this class, so the parts are not updated on frames where a check
    // above returns early.
    UpdateParts();
    DrawModel();
    game->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
