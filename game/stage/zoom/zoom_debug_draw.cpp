// The zoom controller's debug drawing: the fix-time bars over the aim and the
// movement window (debug-frame switch), and its values as debug text.
#include "engine/render_pass/render_pass_mgr.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/input_frame.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_data/game_data.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "game/stage/zoom/zoom_ctrl.h"

namespace {

// Draws the zoom controller's state on screen behind two separate switches. One shows player 0's
// countdown as two bars by the aim while a target is held and the zoom is still off. The other
// prints the values as text and, for player 0, fills the movement window around the lock point.
// Draw changes no controller member, and it selects the sprite pass before each batch of quads.
constexpr float kZoomDebugDepth = -5000.0f;

void ZoomDebugQuad(float x0, float y0, float x1, float y1, uint32_t colour) {
    const HyPrimColorVertex v[4] = {{x0, y0, kZoomDebugDepth, colour},
                                    {x1, y0, kZoomDebugDepth, colour},
                                    {x0, y1, kZoomDebugDepth, colour},
                                    {x1, y1, kZoomDebugDepth, colour}};
    HyPrimAddBatchColor(v, 4, 4, nullptr);
}

}  // namespace

void TZoomCtrl::Draw() {
    if ((GetStatusWord() & ML_TASK_STATUS_READY) == 0 || m_input == nullptr) return;
    const float x = m_input->x, y = m_input->y;
    if (GameDataGetZoomDrawB() != 0 && m_player == 0 && m_status == 1 && m_input->onScreen != 0 &&
        m_zoomOn == 0) {
        RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
        if (HyPrimBegin() != 0) {
            HyPrimSetType(4, 0);
            // Both bars take two pixels per unit of time. With a fix time of 30 and 12 left, this
            // one spans 61 pixels and the next 24; the second is drawn on top, one pixel in at top
            // and bottom, so the first shows as a frame.
            ZoomDebugQuad(x - 24, y - 40, x - 23 + 2 * m_fixTimes[m_rangeLevel], y - 24, 0xFFFF0000u);
            ZoomDebugQuad(x - 24, y - 39, x - 24 + 2 * m_fixCountdown, y - 25, 0xFF00FF00u);
            HyPrimEnd();
        }
    }
    if (GameDataGetZoomDrawA() == 0) return;
    float words[12] = {};
    if (const CZp* chara = CCharaMgr::GetPlayerChara(m_player)) chara->CopyZoomParams(words);
    // Gives the players separate text columns at 320, 560 and 800.
    const int32_t tx = 320 + 240 * m_player;
    // Columns in the order of the words 66-69, 74-77 and 70-73.
    auto column = [&words](int32_t row, int32_t group) { return int32_t(words[group * 4 + row]); };
    qvDebugPrintAt(tx, 120, "onzoom:%d range:%d", m_zoomOn, m_rangeLevel);
    // The groups print in the order 0, 2, 1, so the middle number belongs to range level 2:
    // column(0, 2) is words[8]. Without a character the zero-filled words print as 0.
    qvDebugPrintAt(tx, 128, "fixtime:%d %d %d", column(0, 0), column(0, 2), column(0, 1));
    qvDebugPrintAt(tx, 136, "speed:%d %d %d", column(1, 0), column(1, 2), column(1, 1));
    qvDebugPrintAt(tx, 144, "speed:%d %d %d", column(2, 0), column(2, 2), column(2, 1));
    qvDebugPrintAt(tx, 152, "convergetime:%d %d %d", column(3, 0), column(3, 2), column(3, 1));
    qvDebugPrintAt(tx, 160, "zoomtarget:%d", m_targetType);
    qvDebugPrintAt(tx, 168, "zoomgimid:%d", m_zoomGimmickId);
    qvDebugPrintAt(tx, 176, "hidegimid:%d", m_hideGimmickId);
    qvDebugPrintAt(tx, 184, "status:%d", m_status);
    if (m_player != 0) return;
    if (m_debugPass != 0) RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (m_status == 1) {
        RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
        if (HyPrimBegin() != 0) {
            HyPrimSetType(4, 1);
            // Spans the limit RunFrame tests on either side of the lock point: a window of 120
            // gives a 240-pixel square.
            ZoomDebugQuad(m_lockX - m_windowX, m_lockY - m_windowY, m_lockX + m_windowX, m_lockY + m_windowY,
                          0x70FFFFFFu);
            HyPrimEnd();
        }
    }
}
