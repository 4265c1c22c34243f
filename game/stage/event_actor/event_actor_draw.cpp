// The actors' per-frame advance and their drawing in the sprite pass.
#include "effects/base/view/lck_view.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/stage/event_actor/event_actor.h"
#include "game/stage/event_actor/event_actor_internal.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/sprite/player/spr_player.h"

namespace {

constexpr int32_t kHiddenEntryMissionKind = 5;

// Both the advance and the drawing go by this test, so an animation that was never started or has
// finished costs nothing and is not shown.
bool Live(const CSprPlayer* p, int32_t state) {
    return p != nullptr && state != TEventActor::kOff && state != TEventActor::kDone;
}

// Evaluation follows the advance so that the drawing finds the pose of the new frame.
void Step(CSprPlayer* p, float step) {
    p->Advance(step);
    p->Evaluate(true);
}

}  // namespace

void TEventActor::Advance() {
    TEventActor* a = s_instance;
    if (a == nullptr) return;
    const float step = CFrameTimer::GetScaledStep();
    if (a->m_advanceOn != 0) {
        for (int32_t i = 0; i < a->m_actorCount; ++i) {
            Actor& actor = a->m_actors[i];
            for (int32_t j = 0; j < kAnimations; ++j) {
                CSprPlayer* p = actor.players[j];
                // A reference, because the changes of state below have to be stored in the actor.
                int32_t& state = actor.states[j];
                if (!Live(p, state)) continue;
                // Tested before stepping, so an animation that reaches its end in one call changes
                // state in the next. When neither branch applies, as in kPlaying, it is simply
                // stepped on.
                if (float(p->GetAnimLength()) <= p->GetFrame()) {
                    if (state == kEntering && p->GetPendingAnim() >= 0) {
                        // The pending index has to be read before it is cleared. The new animation
                        // is then stepped in this same call.
                        p->SetAnimation(p->GetPendingAnim());
                        p->SetFrame(0.0f);
                        p->ClearPendingAnim();
                        state = kPlaying;
                    } else if (state == kLeaving) {
                        state = kDone;
                        // Skips the step, since the animation is now done and will not be drawn.
                        continue;
                    }
                }
                Step(p, step);
            }
        }
    }
    // A target that names no type shows nothing.
    if (a->m_typeShow != 0 && a->m_typePlayers != nullptr && a->m_target >= 0 && a->m_target < kTypes &&
        a->m_typePlayers[a->m_target] != nullptr) {
        // Only the target's sprite moves, and it does so even when the actors' advance is switched
        // off.
        Step(a->m_typePlayers[a->m_target], step);
    }
}

void TEventActor::Draw() {
    TEventActor* a = s_instance;
    if (a == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    if (context != nullptr && context->GetView() != nullptr) LckSetCurrentView(context->GetView());
    if (a->m_drawOn != 0) {
        // For this scene kind only actor 0's animation 0 is held back, and only while it is
        // entering; it appears once it reaches kPlaying.
        const bool hideEntry = SceneGetKind() == kHiddenEntryMissionKind;
        for (int32_t i = 0; i < a->m_actorCount; ++i) {
            Actor& actor = a->m_actors[i];
            for (int32_t j = 0; j < kAnimations; ++j) {
                CSprPlayer* p = actor.players[j];
                if (!Live(p, actor.states[j])) continue;
                // Exact comparison works because untouched offsets are the zeros from Setup. Such
                // sprites are drawn without a matrix.
                if (actor.offsetX[j] == 0.0f && actor.offsetY[j] == 0.0f) {
                    if (hideEntry && i == 0 && j == 0 && actor.states[j] == kEntering) continue;
                    p->Draw(nullptr);
                } else {
                    QvMatrix m = kQvMtxIdentity;
                    // Elements 12 and 13 are the x and y translation of the identity copy.
                    m.m[12] = actor.offsetX[j];
                    m.m[13] = actor.offsetY[j];
                    p->Draw(&m);
                }
            }
        }
    }
    if (a->m_typeDraw != 0 && a->m_typePlayers != nullptr && a->m_target >= 0 && a->m_target < kTypes &&
        a->m_typePlayers[a->m_target] != nullptr) {
        a->m_typePlayers[a->m_target]->Draw(nullptr);
    }
}
