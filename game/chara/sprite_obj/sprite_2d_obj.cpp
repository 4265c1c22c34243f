/*
 * Plays one bank scene through a sprite player that lives inside the object. SetTexAnim must come
 * before CreateTexSprite, which makes the scene; Advance then moves the player and Draw shows it.
 * The scene is owned and the texture holder only borrowed, so the holder's list has to outlive its
 * use by the player.
 */
#include "game/chara/sprite_obj/sprite_2d_obj.h"

#include <new>

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/sprite_obj/tex_anim.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "engine/helpers/spr_bank_items.h"

namespace {

// Destroys the player and builds a fresh one in its place.
void Sprite2DNewPlayer(CSprPlayer* player) {
    // Rebuilding in place resets all player state while its address, as given out by GetPlayer,
    // stays the same.
    player->~CSprPlayer();
    new (player) CSprPlayer();
}

}  // namespace

void CSprite2DObj::Init() {
    ReleaseScene();
    m_matrix = kQvMtxIdentity;
    m_unscaled = 0;
    m_speed = 1.0f;
    Sprite2DNewPlayer(&m_player);
    m_renderPass = SPRITE_2D_DEFAULT_PASS;
    m_sequence = 0;
}

void CSprite2DObj::ReleaseAnim() {
    ReleaseScene();
    Sprite2DNewPlayer(&m_player);
}

void CSprite2DObj::ReleaseScene() {
    if (m_scene == nullptr) return;
    m_player.SetScene(nullptr);  // the player must not keep a freed scene
    delete m_scene;
    m_scene = nullptr;
}

void CSprite2DObj::SetTexAnim(CTexAnim* holder) {
    m_texAnim = holder;
    // The player was set up with the previous holder's list, so the old scene cannot go on
    // playing.
    ReleaseScene();
}

void CSprite2DObj::CreateTexSprite(int32_t bank, int32_t item) {
    if (m_texAnim == nullptr) return;
    ReleaseScene();
    m_scene = SprNewSceneFromBank(bank, item);
    m_player.Setup(m_texAnim->GetTexList(), m_scene, false, 1.0f, SPR_DEFAULT_DRAW_ORDER);
    m_player.SetAnimation(0);
    m_player.SetLoop(false);
    m_player.SetFrame(0.0f);
    m_player.Evaluate(false);
    m_player.SetLayer(SPR_DEFAULT_DRAW_ORDER);
    m_player.SetVisible(1);
    // Speed and sequence are reset here, so SetSpeed and SetSequential must follow this call;
    // matrix, render pass and the unscaled switch are kept.
    m_speed = 1.0f;
    m_sequence = 0;
}

void CSprite2DObj::SetSequential() {
    if (m_scene != nullptr) m_sequence = 1;
}

void CSprite2DObj::Advance() {
    if (m_scene == nullptr) return;
    float step = CFrameTimer::GetStep() * m_speed;
    // With step 1, speed 2 and scale 0.5 the player moves 1 frame, or 2 when unscaled.
    if (m_unscaled == 0) step *= CFrameTimer::GetSpeedScale();
    m_player.Advance(step);
    if (m_sequence != 0 && m_player.GetFrame() >= float(m_player.GetAnimLength())) {
        const int32_t index = m_player.GetAnimation();
        if (index < m_scene->GetAnimationCount() - 1) {
            m_player.SetAnimation(index + 1);
            // The next animation starts at exactly 0; any overshoot past the old end is dropped.
            m_player.SetFrame(0.0f);
        }
    }
    m_player.Evaluate(false);
}

int32_t CSprite2DObj::IsEnd() const {
    // With three animations in sequence, 0 and 1 always answer 0; only animation 2 is tested
    // against its length.
    if (m_sequence != 0 && m_scene != nullptr &&
        m_player.GetAnimation() < m_scene->GetAnimationCount() - 1) {
        return 0;
    }
    return m_player.GetFrame() >= float(m_player.GetAnimLength()) ? 1 : 0;
}

void CSprite2DObj::Draw() {
    if (m_scene == nullptr || m_texAnim == nullptr) return;
    RenderPassMgr_SetCurrent(m_renderPass);
    m_player.Draw(&m_matrix);
}

void Matrix44::Copy(QvMatrix* destination, const QvMatrix* source) { *destination = *source; }
