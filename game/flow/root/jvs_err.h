// Mode 6, the I/O-board error screen: an animation of bank 162 chosen by the
// board's error kind and the screen's shape, shown until the program ends.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/sprite/player/spr_player.h"

class CSprTexList;
class HySprScene;

class CJvsErr : public ApTask {
public:
    explicit CJvsErr(MlTask* parent);
    ~CJvsErr() override;
    CJvsErr(const CJvsErr&) = delete;
    CJvsErr& operator=(const CJvsErr&) = delete;

    // Once bank 162 is loaded: scene, texture list and player set up.
    void Prepare() override;
    void Main() override;
    void Draw() override;

    // The animation of an error kind on a wide (screen mode 7 or 9) or
    // other screen.
    static int32_t AnimationFor(int32_t errorKind, bool wide);
    CSprPlayer* GetPlayer() { return &m_player; }
    float GetElapsed() const { return m_elapsed; }

private:
    float m_elapsed = 0.0f;
    CSprPlayer m_player;
    HySprScene* m_scene = nullptr;
    CSprTexList* m_texList = nullptr;
};

MlTask* CJvsErrCreate(MlTask* parent);
