// The signboard: set-up from its records, the load steps that make its
// parts and the matrix they hang from.
#include "game/gimmick/signboard/gim_signboard.h"

#include <cstring>

#include "engine/render_pass/render_pass_mgr.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/sign_part/gim_sign_part0.h"
#include "game/gimmick/sign_part/gim_sign_part1.h"
#include "game/gimmick/sign_part/gim_sign_part2.h"
#include "game/gimmick/sign_part/gim_sign_part3.h"
#include "game/gimmick/sign_part/gim_sign_part4.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

namespace {

constexpr float kBoardBaseRise = 5.0f;
constexpr float kBoardHideSide = 10.0f;

// Copies the four floats as bytes, because the record is a plain byte buffer and offset need not
// suit a QvVector4 pointer. The caller must pass a record with room for the whole vector after
// offset.
void PutRecordPoint(uint8_t* record, uint32_t offset, const QvVector4& p) { std::memcpy(record + offset, &p, sizeof p); }

}  // namespace

CGimSignboard::CGimSignboard(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimHideBase(loader, root, record) {
    m_keepTask = 1;
    m_type = GIM_TYPE_SIGNBOARD;
    m_bank = GIM_SIGNBOARD_BANK;
    m_signParams = TakeHideRecords(GIM_SIGNBOARD_PARAM_BYTES);
    // Without the parameter record SetUp is skipped and m_signParams stays null; Main and
    // GetVariant test for that.
    if (m_signParams != nullptr) SetUp();
}

CGimSignboard::~CGimSignboard() {
    m_drawObj = nullptr;
    // The parts are child tasks: the task system deletes them with us.
    for (CGimSignPart*& part : m_parts) part = nullptr;
}

void CGimSignboard::SetUp() {
    m_alive = GimRecordWord(m_placement, GIM_PLACEMENT_ALIVE);
    m_lightPass = 0;
    m_drawObj = nullptr;
    m_hitColl = nullptr;
    m_bodyColl = nullptr;
    m_wallColl = nullptr;
    m_loadStep = 0;
    // Position, angles and scale came with the placement record.
    PutRecordPoint(m_placement, GIM_PLACEMENT_ANCHOR, m_pos);
    // For a board at (100, 0, 20) the base point becomes (100, 5, 20). The hide point becomes (90,
    // 0, 20) in area 1 and (110, 0, 20) in area 2; in another area it is the board's own position.
    QvVector4 base = m_pos;
    base.y += kBoardBaseRise;
    PutRecordPoint(m_hideRec, GIM_HIDE_BASE_POINT, base);
    QvVector4 hide = m_pos;
    if (GetAreaNo() == 1) hide.x -= kBoardHideSide;
    else if (GetAreaNo() == 2) hide.x += kBoardHideSide;
    PutRecordPoint(m_hideRec, GIM_HIDE_HIDE_POINT, hide);
    m_maxHp = GimRecordWord(m_signParams, 4);
}

// Read from the record at each call, so a lamp box that copies it in its constructor gets full hit
// points.
int32_t CGimSignboard::GetHp() const { return GimRecordWord(m_signParams, 4); }

int32_t CGimSignboard::GetVariant() const { return m_signParams != nullptr ? GimRecordWord(m_signParams, 0) : -1; }

int32_t CGimSignboard::PartCountOf(int32_t variant) {
    switch (variant) {
    case 0: case 1: return 1;
    case 2: case 3: return 3;
    case 4: return 6;
    default: return 0;
    }
}

CGimSignPart* CGimSignboard::GetPart(int32_t index) const {
    return index >= 0 && index < GIM_SIGNBOARD_MAX_PARTS ? m_parts[index] : nullptr;
}

// The count decides how many slots are filled; the rest stay null, which GetPart then returns. The
// default case makes lamp boxes only for variant 4, because an unknown variant has a count of 0
// and the loop never starts. A new variant needs an entry in both switches, and no more than
// GIM_SIGNBOARD_MAX_PARTS parts.
void CGimSignboard::MakeParts() {
    const int32_t variant = GetVariant();
    for (int32_t i = 0, n = PartCountOf(variant); i < n; ++i) {
        switch (variant) {
        case 0: m_parts[i] = new CGimSignPart0(this, i); break;
        case 1: m_parts[i] = new CGimSignPart1(this, i); break;
        case 2: m_parts[i] = new CGimSignPart2(this, i); break;
        case 3: m_parts[i] = new CGimSignPart3(this, i); break;
        default: m_parts[i] = new CGimSignPart4(this, i); break;
        }
    }
}

void CGimSignboard::Main() {
    if (m_signParams == nullptr) return;
    switch (m_loadStep) {
    case 0:
        // Asked again at each call until the data is ready. Moving m_loadStep on is what keeps
        // MakeParts from running twice and overwriting the part pointers.
        if (CheckDataReady() == 2) {
            MakeParts();
            m_ready = 1;
            m_loadStep = 1;
        }
        break;
    case 1: m_loadStep = 2; break;
    default: break;
    }
}

// The matrix is built outside the context tests, so the parts get a current one even when the pass
// gives no context. It is the identity until the first call. Translation comes before rotation, so
// the board turns about its own position and not about the stage origin.
void CGimSignboard::Draw() {
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context != nullptr) {
        LightEnv_ApplyToPass(RENDER_PASS_GAME, 3, 0.0f, 0.0f, 0.0f);
        context->PushMatrix();
    }
    const QvVector at{m_pos.x, m_pos.y, m_pos.z};
    qvMtxTranslate(&m_signMatrix, &kQvMtxIdentity, &at);
    qvMtxRotateZYXSelf(&m_signMatrix, m_rotX, m_rotY, m_rotZ);
    if (context != nullptr) {
        context->PopMatrix();
        RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    }
}
