// The overlay object: its build from bank 162, requests, frame advance,
// drawing and release.
#include "engine/screen_overlay/screen_overlay.h"

#include "effects/base/view/lck_view.h"
#include "engine/helpers/bank_sprite.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/debug.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/sprite/player/spr_player.h"

namespace {

// The player is set up with pointers into `sprites`, so the sprites must outlive the player's use
// of them.
struct ScreenOverlay {
    int32_t state = OVERLAY_CLOSED;
    CSprPlayer player;
    BankSpriteSet sprites = {};
    int32_t type = 0;
    bool built = false;
    // A build refused from the ready bank is not tried again until the
    // release; the bank not being ready is said once.
    bool refused = false;
    // Release leaves this set, so the message comes once in the life of the overlay object, not
    // once per build.
    bool notReadySaid = false;
};

ScreenOverlay* g_overlay = nullptr;

constexpr BankSpriteItems kItems = {OVERLAY_BANK, OVERLAY_TEXTURE_ITEM, OVERLAY_TEX_LIST_ITEM,
                                    {OVERLAY_SCENE_ITEM, 0}, 1};

// For example, open 1 with immediate 0 gives OVERLAY_REQ_OPEN, and open 0 with immediate 1 gives
// OVERLAY_REQ_CLOSED.
int32_t RequestOf(int32_t open, int32_t immediate) {
    if (open != 0) return immediate != 0 ? OVERLAY_REQ_HOLD : OVERLAY_REQ_OPEN;
    return immediate != 0 ? OVERLAY_REQ_CLOSED : OVERLAY_REQ_CLOSE;
}

// The step's state and type; its animation, when it names one, from frame 0
// or its last frame, then the evaluation.
void Apply(ScreenOverlay* o, const OverlayStep& step) {
    o->state = step.state;
    o->type = step.type;
    // A step without an animation leaves the player on its current animation and frame.
    if (step.animation < 0) return;
    CSprPlayer& p = o->player;
    p.SetAnimation(step.animation);
    // The length belongs to the animation selected on the line above, so that order matters. A
    // length of 30 gives last frame 29.
    p.SetFrame(step.fromLastFrame ? float(p.GetAnimLength() - 1) : 0.0f);
    p.SetLoop(step.loop);
    // Evaluated here so that a draw before the next advance already shows the new animation.
    p.Evaluate(false);
}

}  // namespace

void ScreenOverlay_Create() {
    if (g_overlay == nullptr) g_overlay = new ScreenOverlay;
}

int ScreenOverlay_Build() {
    ScreenOverlay* o = g_overlay;
    if (o == nullptr) return 0;
    // Set before the built test, so calling this on a built overlay hides it at once and still
    // answers 1.
    o->state = OVERLAY_CLOSED;
    if (o->built) return 1;
    if (o->refused) return 0;
    const BankSpriteResult result = BankSprite_Build(&o->sprites, kItems, "ScreenOverlay");
    if (result == BANK_SPRITE_NOT_READY && !o->notReadySaid) {
        PlErrorPrintf("ScreenOverlay: bank %d is not ready; not built", int(OVERLAY_BANK));
        o->notReadySaid = true;
    }
    // Only a refusal blocks later attempts; a bank that is not ready leaves this false, and the
    // next call tries again.
    o->refused = result == BANK_SPRITE_REFUSED;
    if (result != BANK_SPRITE_BUILT) return 0;
    CSprPlayer& p = o->player;
    p.Setup(o->sprites.texList, o->sprites.scenes[0], false, 1.0f, OVERLAY_LAYER);
    // Gives the player a valid pose from the start. The state is still closed, so nothing is drawn
    // until a request changes it.
    p.SetAnimation(ScreenOverlay_AnimationOf(0, OVERLAY_PHASE_OPEN, ScreenOverlay_IsWideLayout()));
    p.SetFrame(0.0f);
    p.Evaluate(false);
    o->built = true;
    return 1;
}

int ScreenOverlay_Play(int32_t open, int32_t alternative, int32_t immediate) {
    // Play(1, 0, 0) becomes OVERLAY_REQ_OPEN with type 1; a nonzero `alternative` selects type 0.
    return ScreenOverlay_Request(RequestOf(open, immediate), alternative == 0 ? 1 : 0);
}

int ScreenOverlay_PlayB(int32_t open, int32_t immediate) {
    if (g_overlay == nullptr) return open;
    return ScreenOverlay_Request(RequestOf(open, immediate), 2);
}

int ScreenOverlay_Request(int32_t request, int32_t type) {
    ScreenOverlay* o = g_overlay;
    if (o == nullptr) return 0;
    // An unbuilt overlay drops the request, and the answer is still 1.
    if (o->built) Apply(o, ScreenOverlay_StepOfRequest(o->state, o->type, request, type, ScreenOverlay_IsWideLayout()));
    return 1;
}

int ScreenOverlay_Advance() {
    ScreenOverlay* o = g_overlay;
    if (o == nullptr) return 0;
    if (!o->built) return 1;
    CSprPlayer& p = o->player;
    p.TickLife(1.0f);
    // Tested after the tick, so an opening that reaches its length switches to its hold animation
    // within the same call, and the evaluation below poses the new animation.
    if (p.GetFrame() >= float(p.GetAnimLength())) {
        Apply(o, ScreenOverlay_StepAtEnd(o->state, o->type, ScreenOverlay_IsWideLayout()));
    }
    p.Evaluate(false);
    return 1;
}

void ScreenOverlay_Draw() {
    ScreenOverlay* o = g_overlay;
    if (o == nullptr || !o->built) return;
    HyDrawContext* context = RenderPassMgr_Get(OVERLAY_PASS);
    if (context == nullptr) return;
    HyDrawContextSetCurrent(context);
    if (context->GetView() != nullptr) LckSetCurrentView(context->GetView());
    // The state is tested last, so a built but closed overlay still makes the pass's context and
    // view current.
    if (o->state != OVERLAY_CLOSED) o->player.Draw(nullptr);
}

void ScreenOverlay_Release() {
    ScreenOverlay* o = g_overlay;
    if (o == nullptr) return;
    // The player lets go of the scene and texture list before the sprites that hold them are
    // released.
    o->player.SetScene(nullptr);
    o->player.SetTexList(nullptr);
    BankSprite_Release(&o->sprites);
    // State and type keep their values here; the next build sets the state back to closed.
    o->built = false;
    o->refused = false;
}

int ScreenOverlay_Destroy() {
    if (g_overlay == nullptr) return 0;
    ScreenOverlay_Release();
    delete g_overlay;
    g_overlay = nullptr;
    return 1;
}

int32_t ScreenOverlay_GetState() { return g_overlay != nullptr ? g_overlay->state : -1; }
int32_t ScreenOverlay_GetType() { return g_overlay != nullptr ? g_overlay->type : -1; }
bool ScreenOverlay_IsBuilt() { return g_overlay != nullptr && g_overlay->built; }
const CSprPlayer* ScreenOverlay_GetPlayer() { return g_overlay != nullptr ? &g_overlay->player : nullptr; }
