// A scene of one part whose n elements are siblings, each showing its own
// 8 x 8 image of texture 0, in four still animations: a player set up on it
// has n image states, evaluated or filled by hand.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/player/spr_player.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "tests/game/sprite/spr_test_scene.h"

inline SprSceneDesc SprFlatScene(int32_t n, uint32_t frameCount = 60) {
    SprPartDesc part;
    for (int32_t i = 0; i < n; ++i) {
        SprElementDesc e = SprTestElement(uint32_t(100 + i), uint32_t(1 + i), 0.0f, 0.0f);
        e.nextSibling = i + 1 < n ? i + 1 : -1;
        part.elements.push_back(e);
        part.images.push_back(SprTestImage(uint32_t(1 + i), 8, 8, 0, 0));
    }
    SprSceneDesc s;
    s.parts = {part};
    SprAnimationDesc a;
    a.frameCount = frameCount;
    for (int32_t i = 0; i < n; ++i) {
        SprElementAnimDesc still;
        still.elementId = uint32_t(100 + i);
        a.elements.push_back(still);
    }
    s.animations = {a, a, a, a};
    return s;
}

// Scene and texture list kept alive beside the player.
struct SprFlatPlayer {
    explicit SprFlatPlayer(int32_t n, uint32_t frameCount = 60)
        : sceneBytes(SprWriteScene(SprFlatScene(n, frameCount))),
          listBytes(SprWriteTexList(SprTestTextures())),
          scene(sceneBytes.data(), uint32_t(sceneBytes.size())),
          list(listBytes.data(), uint32_t(listBytes.size())) {
        player.Setup(&list, &scene, false, 1.0f, SPR_DEFAULT_DRAW_ORDER);
    }
    // State i as a drawn quad at (x, y) of size 10 with white corners.
    HySprImageState* Quad(int32_t i, int32_t texture, uint32_t drawMode, float x = 0.0f,
                          float y = 0.0f) {
        HySprImageState* s = player.GetImageState(i);
        *s = {};
        s->used = 1;
        s->drawn = 1;
        const float c[4][2] = {{x, y}, {x + 10, y}, {x, y + 10}, {x + 10, y + 10}};
        for (int k = 0; k < 4; ++k) {
            s->corners[k][0] = c[k][0];
            s->corners[k][1] = c[k][1];
            for (int b = 0; b < 4; ++b) s->cornerColours[k][b] = 255;
        }
        s->textureIndex = texture;
        s->rect[0] = 0.25f;
        s->rect[1] = 0.5f;
        s->rect[2] = 0.75f;
        s->rect[3] = 1.0f;
        s->drawMode = drawMode;
        return s;
    }

    std::vector<uint8_t> sceneBytes, listBytes;
    HySprScene scene;
    CSprTexList list;
    CSprPlayer player;
};
