/*
 * Walks a time-ordered list and starts a child sprite task for each entry that is due, all
 * borrowing the spawner's one texture list.
 */
#include "game/chara/sprite_obj/model_task.h"

#include "framework/core/frame_timer.h"

void TModelTask::Setup(int32_t bank, int32_t textureItem, int32_t texListItem, int32_t count,
                       const SModelTaskEntry* entries) {
    m_bank = bank;
    m_texAnim.Set(bank, textureItem, texListItem);
    m_index = 0;
    m_time = 0.0f;
    m_count = count;
    m_entries = entries;
}

void TModelTask::Main() {
    if (m_entries == nullptr || m_index >= m_count) return;
    // A loop, not a single test, so entries sharing a time or skipped over by a long step all
    // spawn in this call.
    while (m_index < m_count && m_entries[m_index].time <= m_time) {
        new TModelSprite(this, &m_texAnim, m_bank,
                         m_entries[m_index].sceneItem);  // owned by the tree
        ++m_index;
    }
    m_time += CFrameTimer::GetScaledStep();
}

TModelSprite::TModelSprite(MlTask* parent, CTexAnim* holder, int32_t bank, int32_t sceneItem)
    : ApTask(parent) {
    // The holder must come first, because CreateTexSprite does nothing without one.
    m_sprite.SetTexAnim(holder);
    m_sprite.CreateTexSprite(bank, sceneItem);
}

void TModelSprite::Main() {
    if (m_sprite.IsEnd() != 0) {
        Kill();
        return;
    }
    m_sprite.Advance();
}
