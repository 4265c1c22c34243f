// The sprite spawner: a task that, on a timed list, starts one short-lived
// sprite task per entry, each playing a scene item of a common bank from its
// animation 0 with a common texture list, and ending itself at the end.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/chara/sprite_obj/sprite_2d_obj.h"
#include "game/chara/sprite_obj/tex_anim.h"

// One entry of the list: when (60 Hz frames) and which scene item.
struct SModelTaskEntry {
    float time;
    int32_t sceneItem;
};
static_assert(sizeof(SModelTaskEntry) == 8);

class TModelTask : public ApTask {
public:
    explicit TModelTask(MlTask* parent) : ApTask(parent) {}
    ~TModelTask() override { m_texAnim.Release(); }
    TModelTask(const TModelTask&) = delete;
    TModelTask& operator=(const TModelTask&) = delete;

    // The texture list of the bank's items; the list (ordered by time, owned
    // by the caller) from its first entry at time 0.
    void Setup(int32_t bank, int32_t textureItem, int32_t texListItem, int32_t count,
               const SModelTaskEntry* entries);
    // Every entry whose time has come spawns, in list order; then the time
    // advances by the scaled frame step until every entry has spawned.
    void Main() override;

    CTexAnim* GetTexAnim() { return &m_texAnim; }
    int32_t GetNextIndex() const { return m_index; }
    float GetTime() const { return m_time; }

private:
    CTexAnim m_texAnim;
    int32_t m_bank = 0;
    int32_t m_index = 0;
    float m_time = 0.0f;
    int32_t m_count = 0;
    const SModelTaskEntry* m_entries = nullptr;
};

// A spawned sprite: advances until its sprite ends, then kills itself.
class TModelSprite : public ApTask {
public:
    TModelSprite(MlTask* parent, CTexAnim* holder, int32_t bank, int32_t sceneItem);
    ~TModelSprite() override { m_sprite.ReleaseAnim(); }
    TModelSprite(const TModelSprite&) = delete;
    TModelSprite& operator=(const TModelSprite&) = delete;

    void Main() override;
    void Draw() override { m_sprite.Draw(); }
    CSprite2DObj* GetSprite() { return &m_sprite; }

private:
    CSprite2DObj m_sprite;
};
