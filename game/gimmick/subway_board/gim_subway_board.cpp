// The placed subway board: its set-up and the parts of its area.
#include "game/gimmick/subway_board/gim_subway_board.h"

#include <cstring>

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/debug.h"
#include "game/gimmick/base/gim_placement.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

namespace {

// Reads a placed board's records and acts as the parent of the breakable parts. The constructor
// takes placement and hit points, and Main waits for the bank, creates the parts once and then
// idles in state 2. Each part copies angles, hit points and area from this object, so those must
// be set before MakeParts runs.
constexpr uint32_t kBoardParamBytes = 4;

}  // namespace

CGimSubwayBoard::CGimSubwayBoard(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimBase(parent, root, record) {
    m_type = GIM_TYPE_SUBWAY_BOARD;
    m_bank = kBank;
    m_placed = 1;
    const uint8_t* params = TakeRecord(1, kBoardParamBytes);
    if (TakePlacement() == 0) return;  // inert
    if (params == nullptr) {
        BecomeInert();
        return;
    }
    // The placed board is marked not alive both in the member and in its placement record; the
    // parts write 1 to that word in their own.
    m_alive = 0;
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ALIVE, 0);
    const float anchor[4] = {m_pos.x, m_pos.y, m_pos.z, m_pos.w};
    std::memcpy(m_placement + GIM_PLACEMENT_ANCHOR, anchor, sizeof anchor);
    m_maxHp = m_hp = GimRecordWord(params, 0);
}

void CGimSubwayBoard::Main() {
    if (m_placement == nullptr) return;
    switch (m_boardState) {
        case 0:
            if (CheckDataReady() != 2) return;
            MakeParts();
            m_ready = 1;
            m_boardState = 1;
            return;
        case 1:
            m_boardState = 2;
            return;
        default:
            return;
    }
}

void CGimSubwayBoard::MakeParts() {
    const int32_t area = GetAreaNo();
    int32_t first = -1;
    // Area 2 makes parts 0 to 3 and area 1 parts 4 to 7; in other areas first stays -1 and none
    // are made.
    if (area == 2)
        first = 0;
    else if (area == 1)
        first = 4;
    if (first < 0) return;
    for (int32_t i = first; i < first + kPartsPerArea; ++i) new CGimSubwayBoardPart(this, i);
}

// Submits no model; it just refreshes m_matrix from position and angles.
void CGimSubwayBoard::Draw() {
    HyDrawContext* game = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (game != nullptr) game->PushMatrix();
    qvMtxTranslateXYZ(&m_matrix, &kQvMtxIdentity, m_pos.x, m_pos.y, m_pos.z);
    qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
    if (game != nullptr) game->PopMatrix();
}
