// The fight overlays' common task: checks its bank once, builds its sprite
// handles, then animates and draws them while the game main is in play;
// it finishes itself (the finished status bit, step 3) when it cannot run.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/fight_overlay/overlay_layout.h"

class CSprTexList;
class HyTexture;
struct CSprAnim;

constexpr int32_t OVERLAY_PRIORITY = 6000;

class TLoadTask : public ApTask {
public:
    enum : int32_t { kCheckData = 0, kBuild = 1, kRun = 2, kEnded = 3 };

    // The win count of linked versus play under the parent; null when the
    // allocation fails.
    static TLoadTask* CreateHudSprites(MlTask* parent);
    // The mission title of story play under the parent; null likewise.
    static TLoadTask* CreateHudSprites2(MlTask* parent);

    TLoadTask(MlTask* parent, const SOverlayLayout* layout);
    ~TLoadTask() override;

    void Main() override;
    void Draw() override;

    // The game main is in its play state.
    static bool IsFighting();
    // Both slots in versus play (status byte 2 is 1 or 2) and slot 1's stage
    // ready (status byte 25).
    static bool IsLinkBattle();

    int32_t GetStep() const { return m_step; }
    int32_t GetDisplay() const { return m_display; }
    int32_t GetPreviousDisplay() const { return m_previous; }
    const SOverlayLayout* GetLayout() const { return m_layout; }

protected:
    virtual int32_t IsDataReady() = 0;
    // Non-zero when the handles are built.
    virtual int32_t Build() = 0;
    // Non-zero ends the task.
    virtual int32_t Update() = 0;
    virtual void DrawOverlay() = 0;

    // Texture and texture list from the bank's items; the list is owned.
    void BuildTexture(int32_t bank, int32_t textureItem, int32_t texListItem);
    // Handles of the subclasses: made empty, released, drawn at identity x
    // translation (x, y, 0).
    static void InitHandles(CSprAnim* handles, int32_t count);
    static void TermHandles(CSprAnim* handles, int32_t count);
    static void DrawAt(CSprAnim* handle, float x, float y);
    // Word n of the layout's integer part.
    int32_t Word(int32_t n) const { return m_layout->word[n]; }

    int32_t m_step = kCheckData;
    const SOverlayLayout* m_layout;
    HyTexture* m_texture = nullptr;
    CSprTexList* m_texList = nullptr;
    int32_t m_display = 0;
    int32_t m_previous = 0;

private:
    void End();
};
