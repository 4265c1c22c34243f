// A movie row's drawing on the sprite pass: the black backdrop, and the
// frame composed from its three planes by the "YUVCompose" program.
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "sound/movie/player/ml_sfd_player.h"
#include "sound/movie/task/movie_task.h"

namespace {

constexpr uint32_t kMovieBackdrop = 0xFF000000u;
constexpr uint16_t kMovieSortValue = 0xFFFF;

void DrawMovieBackdrop() {
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    const float w = float(width);
    const float h = float(height);
    const HyPrimColorVertex v[4] = {{0.0f, 0.0f, -3.0f, kMovieBackdrop},
                                    {w, 0.0f, -3.0f, kMovieBackdrop},
                                    {0.0f, h, -3.0f, kMovieBackdrop},
                                    {w, h, -3.0f, kMovieBackdrop}};
    if (HyPrimBegin() != 1) return;
    HyPrimSetType(4, 1);
    HyPrimAddBatchColor(v, 4, 4, &kQvMtxIdentity);
    HyPrimEnd();
}

}  // namespace

void TMovieTask::DrawRow(const MovieRow& r) const {
    const MlSfdPlayer* p = r.player;
    if (p == nullptr) return;
    const bool playing = r.state == MOVIE_ROW_PLAYING;
    if (!playing && !(r.state == MOVIE_ROW_PREPARE && r.startRequested != 0)) return;
    // The caller's current draw context comes back at the end.
    HyDrawContext* saved = HyDrawContextGetCurrent();
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    if (context == nullptr) return;
    DrawMovieBackdrop();
    // Without the program only the backdrop shows (its load said so once).
    if (playing && (p->GetFlags() & MLSFD_CONTROL_SHOWN) != 0 && m_params.program > 0) {
        context->PushAttr();
        context->WritableAttr()->priority = kMovieSortValue;
        context->PushMatrix();
        context->LoadMatrix(kQvMtxIdentity.m);
        if (HyPrimBegin() == 1) {
            HyPrimSetModeB(3);
            HyPrimSetType(21, 0);
            HyPrimSetTexture(p->GetMainTexture());
            HyPrimSetParams(&m_params);
            HyPrimSetTexStage(2);
            HyPrimSetTextureN(p->GetCrTexture(), 0);
            HyPrimSetTextureN(p->GetCbTexture(), 1);
            HyPrimAddBatch(r.quad, 4, 4, &kQvMtxIdentity);
            HyPrimEnd();
        }
        context->PopMatrix();
        context->PopAttr();
    }
    HyDrawContextSetCurrent(saved);
}
