/*
 * Draws two black bands, each 48 units high, across the top and bottom of a 640 by 480 area in the
 * sprite pass, then puts back the caller's draw context.
 */
#include "game/result/resource/result_bands.h"

#include <cstdint>

#include "engine/render_pass/render_pass_mgr.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"

namespace Result {

void DrawBlackBands() {
    constexpr uint32_t kBlack = 0xFF000000u;
    constexpr float kZ = -1.0f;
    constexpr HyPrimColorVertex kBands[2][4] = {
        {{0.0f, 0.0f, kZ, kBlack}, {640.0f, 0.0f, kZ, kBlack}, {0.0f, 48.0f, kZ, kBlack}, {640.0f, 48.0f, kZ, kBlack}},
        {{0.0f, 432.0f, kZ, kBlack},
         {640.0f, 432.0f, kZ, kBlack},
         {0.0f, 480.0f, kZ, kBlack},
         {640.0f, 480.0f, kZ, kBlack}}};
    HyDrawContext* saved = HyDrawContextGetCurrent();
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    HyDrawContext* pass = HyDrawContextGetCurrent();
    // The pass is tested first, so HyPrimBegin is not called without a context. When either test
    // fails nothing is drawn, but the saved context is still restored.
    if (pass != nullptr && HyPrimBegin() == 1) {
        pass->PushMatrix();
        pass->LoadMatrix(kQvMtxIdentity.m);
        HyPrimSetType(4, 1);
        for (const auto& band : kBands) HyPrimAddBatchColor(band, 4, 4, nullptr);
        pass->PopMatrix();
        HyPrimEnd();
    }
    HyDrawContextSetCurrent(saved);
}

}  // namespace Result
