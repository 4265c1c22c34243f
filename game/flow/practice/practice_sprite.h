// One 2-D animation of practice (bank 324): animation 0 enters, 1 stays,
// 2 leaves. A one-shot sprite is done at the end of its animation and may
// linger before it goes; the others step from 0 to 1 at the end of 0 (and
// with auto-out on to 2), keeping the frame reached, and are done at the end
// of 2. Closing a sprite is SetAnim(2).
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/sprite/player/spr_player.h"

class CSprTexList;
class HySprScene;
class HyTexture;

struct PracticeSpriteSpec {
    int32_t item;
    int32_t layer;
    bool looping;
    bool killWhenDone;
    bool oneShot;
    bool autoOut;
    float linger;  // frames; negative: none
};

class TPracticeSprite : public ApTask {
public:
    // The scene from the bank item's payload, bound with the texture list;
    // animation 0 from frame 0 at speed 1.
    TPracticeSprite(MlTask* parent, int32_t bank, HyTexture* texture, CSprTexList* texList,
                    const PracticeSpriteSpec& spec);
    ~TPracticeSprite() override;
    TPracticeSprite(const TPracticeSprite&) = delete;
    TPracticeSprite& operator=(const TPracticeSprite&) = delete;
    static TPracticeSprite* Create(MlTask* parent, int32_t bank, HyTexture* texture, CSprTexList* texList,
                                   const PracticeSpriteSpec& spec);

    // Animation n from frame 0; not done.
    void SetAnim(int32_t n);
    void Close() { SetAnim(2); }

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t IsDone() const { return m_done; }
    int32_t GetAnim() const { return m_player.GetAnimation(); }
    bool IsLingering() const { return m_phase != 0; }
    CSprPlayer& GetPlayer() { return m_player; }

private:
    void Finished();

    [[maybe_unused]] HyTexture* m_texture;
    [[maybe_unused]] CSprTexList* m_texList;
    HySprScene* m_scene = nullptr;
    CSprPlayer m_player;
    int32_t m_done = 0;
    PracticeSpriteSpec m_spec;
    int32_t m_phase = 0;
    float m_lingerLeft = 0.0f;
};
