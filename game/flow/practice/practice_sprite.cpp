/*
 * Plays one sprite scene as a task: Main advances the player by the scaled frame step, acts on the
 * end of the animation according to the spec, then evaluates the pose that Draw shows. Owners
 * steer it through SetAnim and watch IsDone.
 */
#include "game/flow/practice/practice_sprite.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "engine/helpers/spr_bank_items.h"

TPracticeSprite::TPracticeSprite(MlTask* parent, int32_t bank, HyTexture* texture, CSprTexList* texList,
                                 const PracticeSpriteSpec& spec)
    : ApTask(parent), m_texture(texture), m_texList(texList), m_spec(spec) {
    m_scene = SprNewSceneFromBank(bank, spec.item);
    m_player.SetLayer(spec.layer);
    m_player.Setup(texture, texList, m_scene, spec.looping, 1.0f, spec.layer);
    m_player.SetAnimation(0);
    m_player.SetFrame(0.0f);
}

TPracticeSprite::~TPracticeSprite() {
    // The player is a member and outlives this body, so it must let go of the scene before the
    // scene is deleted.
    m_player.SetScene(nullptr);
    delete m_scene;
}

TPracticeSprite* TPracticeSprite::Create(MlTask* parent, int32_t bank, HyTexture* texture, CSprTexList* texList,
                                         const PracticeSpriteSpec& spec) {
    return new TPracticeSprite(parent, bank, texture, texList, spec);
}

void TPracticeSprite::SetAnim(int32_t n) {
    m_player.SetAnimation(n);
    m_player.SetFrame(0.0f);
    // Cleared so that the end of the new animation can be told from the end of the last one.
    m_done = 0;
}

void TPracticeSprite::Finished() {
    m_done = 1;
    if (m_spec.killWhenDone) Kill();
}

void TPracticeSprite::Main() {
    const float step = CFrameTimer::GetScaledStep();
    if (m_phase != 0) {
        // The test comes before the subtraction: a linger of 60 at step 1.0 runs down to -1 and
        // kills on the 62nd lingering call. The player is not advanced meanwhile, so the picture
        // holds still.
        if (m_lingerLeft < 0.0f && m_spec.killWhenDone) Kill();
        m_lingerLeft -= step;
        return;
    }
    m_player.Advance(step);
    if (!m_spec.looping && m_player.GetFrame() >= float(m_player.GetAnimLength())) {
        // A one-shot never changes animation by itself, so autoOut has no effect on it. A linger
        // of 0 still enters the lingering phase; only a negative one skips it.
        if (m_spec.oneShot) {
            m_done = 1;
            if (m_spec.linger >= 0.0f) {
                m_phase = 1;
                m_lingerLeft = m_spec.linger;
                return;
            }
            if (m_spec.killWhenDone) Kill();
        } else {
            // The switches keep the frame reached.
            if (m_player.GetAnimation() == 0) m_player.SetAnimation(1);
            // Without autoOut the sprite rests in animation 1 until its owner calls SetAnim(2).
            if (m_spec.autoOut && m_player.GetAnimation() == 1) m_player.SetAnimation(2);
            if (m_player.GetAnimation() == 2) Finished();
        }
    }
    m_player.Evaluate(false);
}

void TPracticeSprite::Draw() {
    if (RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE) == nullptr) return;
    m_player.Draw(nullptr);
}
