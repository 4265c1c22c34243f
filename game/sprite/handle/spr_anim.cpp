/*
 * Ties a sprite scene to the player that runs it, in a plain struct without a constructor. Init
 * has to come first, since Term and both Create calls delete whatever the two pointers hold.
 * Create fetches a scene from the bank and passes it to CreateFromScene, which sets up the player;
 * from then on Update, SetFrame and Play move the frame and evaluate it for Draw.
 */
#include "game/sprite/handle/spr_anim.h"

#include <new>

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "game/sprite/handle/spr_anim_player.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/lib/math/qv_matrix.h"

void CSprAnim::Init() {
    scene = nullptr;
    player = nullptr;
    animation = 0;
    paused = 0;
    visible = 1;
}

// May be repeated, as the pointers are cleared and deleting null does nothing. The player goes
// first because it was given the scene.
int32_t CSprAnim::Term() {
    delete player;
    delete scene;
    player = nullptr;
    scene = nullptr;
    return 1;
}

// Does not test player; each caller has done so before.
void CSprAnim::Evaluate() { player->Evaluate(false); }

int32_t CSprAnim::Create(int32_t bank, CSprTexList* texList, int32_t sceneItem, int32_t drawOrder) {
    Term();
    // Tested before the scene is fetched, so that none is made for nothing.
    if (texList == nullptr) return 0;
    return CreateFromScene(SprNewSceneFromBank(bank, sceneItem), texList, drawOrder);
}

int32_t CSprAnim::CreateFromScene(HySprScene* newScene, CSprTexList* texList, int32_t drawOrder) {
    // The old pair must go before scene is overwritten. The new scene must not be the one already
    // held, or it would be deleted here.
    Term();
    scene = newScene;
    if (scene == nullptr || texList == nullptr) {
        // The new scene is already stored, so Term deletes it too and the caller has nothing left
        // to free.
        Term();
        return 0;
    }
    player = new (std::nothrow) CSprAnimPlayer;
    if (player == nullptr) {
        Term();
        return 0;
    }
    player->SetLayer(drawOrder);
    player->SetTexList(texList);
    player->SetScene(scene);
    player->Prepare();
    player->SetLoop(false);
    player->SetSpeed(1.0f);
    player->SetAnimation(0);
    player->SetFrame(0.0f);
    Evaluate();
    // Only the animation number is reset; paused and visible keep their values through a rebuild.
    animation = 0;
    return 1;
}

int32_t CSprAnim::Play(int32_t n) {
    if (player == nullptr) return 0;
    player->SetAnimation(n);
    player->SetFrame(0.0f);
    Evaluate();
    animation = n;
    return 1;
}

int32_t CSprAnim::SetLoop(int32_t loop) {
    if (player == nullptr) return 0;
    player->SetLoop(loop != 0);
    Evaluate();
    return 1;
}

int32_t CSprAnim::Update() {
    if (player == nullptr) return 0;
    // The answer tells whether there is a player, not whether the frame moved, so a paused handle
    // gives 1.
    if (paused != 0) return 1;
    player->Advance(CFrameTimer::GetScaledStep());
    Evaluate();
    return 1;
}

int32_t CSprAnim::SetFrame(float frame) {
    if (player == nullptr) return 0;
    if (paused != 0) return 1;
    player->SetFrame(frame);
    Evaluate();
    return 1;
}

float CSprAnim::GetFrame() const { return player != nullptr ? player->GetFrame() : 0.0f; }

int32_t CSprAnim::IsEnd() const {
    if (player == nullptr) return 0;
    // At length 30, frame 29.5 gives 0 and frame 30 gives 1.
    return player->GetFrame() >= float(player->GetAnimLength()) ? 1 : 0;
}

int32_t CSprAnim::Draw(const QvMatrix* matrix) {
    if (player == nullptr || visible == 0) return 0;
    RenderPassMgr_SetCurrent(SPR_RENDER_PASS);
    player->Draw(matrix != nullptr ? matrix : &kQvMtxIdentity);
    return 1;
}

int32_t CSprAnim::SetLayerWord(int32_t drawOrder) {
    if (player == nullptr) return 0;
    player->SetLayer(drawOrder);
    return 1;
}

int32_t CSprAnim::GetPartMatrix(int32_t n, QvMatrix* out) const {
    return player != nullptr ? player->GetPartMatrix(n, out) : 0;
}

int32_t CSprAnim::GetPartChainMatrix(int32_t n, QvMatrix* out) const {
    return player != nullptr ? player->GetPartChainMatrix(n, out) : 0;
}

int32_t CSprAnim::GetPartColors(int32_t n, uint8_t out[4][4]) const {
    return player != nullptr ? player->GetPartColors(n, out) : 0;
}

int32_t CSprAnim::GetPartChainColors(int32_t n, uint8_t out[4][4]) const {
    return player != nullptr ? player->GetPartChainColors(n, out) : 0;
}

int32_t CSprAnim::SetElementColor(const uint8_t colors[4][4]) {
    // Must follow the frame's Update, which evaluates again unless paused and so ends the colours
    // set earlier.
    return player != nullptr ? player->SetElementColor(colors, 0) : 0;
}

int32_t CSprAnim::ClearElementColor() {
    return player != nullptr ? player->ClearElementColor(0) : 0;
}
