/*
 * Draws and advances one scene and player pair as a task. The pair's pointers and the matrix are
 * copied, so the caller's matrix may go away, but the player must outlive the task.
 */
#include "game/sprite/list/spr_disp.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "game/sprite/handle/spr_anim.h"
#include "graphics/sprite/player/spr_player.h"

TSprDisp::TSprDisp(MlTask* parent, const SSprPair* pair, const QvMatrix* matrix)
    : ApTask(parent), m_pair(*pair), m_matrix(matrix != nullptr ? *matrix : kQvMtxIdentity) {}

TSprDisp* TSprDisp::Create(MlTask* parent, const SSprPair* pair, const QvMatrix* matrix) {
    // The constructor dereferences pair, so null has to be caught here.
    return pair != nullptr ? new TSprDisp(parent, pair, matrix) : nullptr;
}

void TSprDisp::Draw() {
    if (m_pair.player == nullptr) return;
    RenderPassMgr_SetCurrent(SPR_RENDER_PASS);
    m_pair.player->Draw(&m_matrix);
}

void TSprDisp::Finish() {
    if (m_pair.player == nullptr) return;
    m_pair.player->TickLife(1.0f);
    m_pair.player->Evaluate(false);
}
