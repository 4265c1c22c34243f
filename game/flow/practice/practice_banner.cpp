/*
 * Creates three sprites at once and moves them together from animation 0 to 1 to 2. The first
 * sprite is the clock for all: its animation number is the banner's state, and its done flag ends
 * the entrance. Create is the entry that checks the type, as the constructor takes anything but 1
 * as type 2.
 */
#include "game/flow/practice/practice_banner.h"

#include "framework/core/frame_timer.h"
#include "game/flow/practice/practice_lessons.h"
#include "game/flow/practice/practice_sprite.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/sprite/task/tc_spr.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr uint32_t kCueType1 = 0x800027d8;
constexpr uint32_t kCueType2 = 0x800027d9;

// One-shot without killing: the sprite reports done at the end of its animation but neither
// switches nor removes itself, so the banner decides when to go on.
PracticeSpriteSpec BannerSprite(int32_t item, int32_t layer) { return {item, layer, false, false, true, false, -1.0f}; }

}  // namespace

TPracticeBanner::TPracticeBanner(MlTask* parent, int32_t type) : ApTask(parent), m_type(type) {
    m_texture = SprTextureFromBank(PRACTICE_BANK, PRACTICE_TEXTURE_ITEM);
    m_texList = SprTaskNewTexList(PRACTICE_BANK, PRACTICE_TEXLIST_ITEM, PRACTICE_TEXTURE_ITEM);
    const int32_t items[3] = {26, 25, type == 1 ? 27 : 28};
    const int32_t layers[3] = {1999, 1998, 1998};
    for (int32_t i = 0; i < 3; ++i)
        m_sprites[i] = TPracticeSprite::Create(this, PRACTICE_BANK, m_texture, m_texList, BannerSprite(items[i], layers[i]));
    SoundPlaySe(type == 1 ? kCueType1 : kCueType2);
}

// The banner owns the texture list it made; its sprites only borrow it and do not delete it.
TPracticeBanner::~TPracticeBanner() { delete m_texList; }

TPracticeBanner* TPracticeBanner::Create(MlTask* parent, int32_t type) {
    if (type != 1 && type != 2) return nullptr;
    return new TPracticeBanner(parent, type);
}

void TPracticeBanner::AllTo(int32_t anim) {
    for (TPracticeSprite* sprite : m_sprites)
        if (sprite != nullptr) sprite->SetAnim(anim);
}

void TPracticeBanner::Main() {
    TPracticeSprite* first = m_sprites[0];
    if (first == nullptr) return;
    if (first->GetAnim() == 2) {
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
        return;
    }
    if (first->IsDone() != 0 && first->GetAnim() == 0) AllTo(1);
    if (first->GetAnim() == 1) {
        m_timer += CFrameTimer::GetScaledStep();
        // The comparison is strict: with a step of 1.0 a sum of 180 still stays, and the 181st
        // step starts the leaving animation.
        if (m_timer > kStayFrames) AllTo(2);
    }
}
