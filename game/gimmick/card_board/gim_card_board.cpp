// The cardboard stack: loading, its view mesh and the see-through test.
#include "game/gimmick/card_board/gim_card_board.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/see_through/gim_see_through_draw.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

// One 32-bit word, the variant that the constructor reads at index 0.
constexpr uint32_t kCardBoardParamBytes = 4;
constexpr int32_t kCardBoardLightSet = 3;

}  // namespace

CGimCardBoard::CGimCardBoard(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimBase(loader, root, record) {
    m_type = GIM_TYPE_CARD_BOARD;
    m_bank = kBank;
    m_seeThroughAlpha = 1.0f;
    m_drawObj = nullptr;
    m_state = 0;
    m_classWord1 = 0;
    m_paramNode = TakeRecord(1, kCardBoardParamBytes);
    // Without a placement the constructor stops here and m_variant keeps its default of 0.
    if (TakePlacement() == 0) return;
    if (m_paramNode == nullptr) {
        BecomeInert();
        return;
    }
    m_alive = 0;
    // A variant outside the two shapes takes the first.
    const int32_t variant = GimRecordWord(m_paramNode, 0);
    // Main uses m_variant unchecked as an index into kObjects and kViewMeshes, which have two
    // entries each, so it must be 0 or 1.
    m_variant = variant == 1 ? 1 : 0;
}

CGimCardBoard::~CGimCardBoard() {
    ReleaseAll();
    m_drawObj = nullptr;
}

void CGimCardBoard::Finish() {
    if (m_breakRequest != 0) ReleaseHitColl();
}

// m_boxState, not m_state, drives the loading. Each stage returns, so the object, the view mesh
// and the first view test come in three separate calls at the earliest.
void CGimCardBoard::Main() {
    if (m_placement == nullptr) return;
    switch (m_boxState) {
    case 0:
        // The stage is left unchanged until the data is ready, so the next call asks again.
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_GetObject(kBank, kObjects[m_variant]);
        m_ready = 1;
        m_boxState = 1;
        return;
    case 1:
        // The view mesh joins no collision list: it serves the view test only.
        m_wallColl = CCollMgr::NearestCollider::CreateFromBank(kBank, kViewMeshes[m_variant]);
        if (m_wallColl != nullptr) m_wallColl->SetPosition(&m_pos);
        // The stage advances even if no mesh was made. ViewTest then returns early, and the stack
        // stays at the full alpha the constructor gave it.
        m_boxState = 2;
        return;
    default:
        ViewTest();
        m_state = 0;
        return;
    }
}

// Casts a segment from the camera to the character against the stack's own view mesh and sets the
// alpha from the result.
void CGimCardBoard::ViewTest() {
    HyCamera* camera = GetPlayerCamera0();
    const CZp* chara = CCharaMgr::GetPlayerChara(0);
    // If one of the three is absent, the alpha of the last completed test stays.
    if (camera == nullptr || chara == nullptr || m_wallColl == nullptr) return;
    const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    SCollSegment segment{*camera->GetPositionPtr(), {}};
    // The character's local origin taken to world space gives the far end of the segment.
    chara->LocalToWorld(&segment.b, &origin);
    SHitResult result{};
    // Only the low byte of the attribute counts: 0x11F leaves 0x1F, which is 31 and matches, while
    // 0x120 leaves 32 and does not.
    const bool see = m_wallColl->HitSegment(&segment, &result) != 0 &&
                     int32_t(result.attribute & 0xFF) == kViewAttribute;
    // Set afresh by each completed test, so the stack turns solid again as soon as the line is
    // clear. There is no fade between the two values.
    m_seeThroughAlpha = see ? kSeeThroughAlpha : 1.0f;
}

void CGimCardBoard::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kCardBoardLightSet, 0.0f, 0.0f, 0.0f);
    // The push is matched by the pop below, so the stack's matrix does not carry over into later
    // draws. Both early returns come before it.
    context->PushMatrix();
    // Drawn at its position only: no rotation, no scale.
    QvMatrix world;
    qvMtxTranslateXYZ(&world, &kQvMtxIdentity, m_pos.x, m_pos.y, m_pos.z);
    context->LoadMatrix(world.m);
    // An alpha of exactly 1 takes the plain draw, so the see-through path is used only while the
    // view is blocked.
    if (m_seeThroughAlpha < 1.0f)
        GimDrawSeeThrough(context, m_drawObj, m_seeThroughAlpha, false);
    else
        m_drawObj->Draw();
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
