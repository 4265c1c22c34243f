// Writer-made 2-D animation fixtures: a texture list of two textures and a
// scene of two parts and two animations, and the runtime heap that the data
// objects are allocated from.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/spr_scene_writer.h"

// Texture 7 "sheet" (cells 1 and 2), texture 9 "other" (cell 1).
inline std::vector<SprTextureDesc> SprTestTextures() {
    return {{7, "sheet", {{1, {0.0f, 0.0f, 0.5f, 0.5f}}, {2, {0.5f, 0.0f, 1.0f, 0.5f}}}},
            {9, "other", {{1, {0.0f, 0.5f, 1.0f, 1.0f}}}}};
}

inline SprImageDesc SprTestImage(uint32_t id, int32_t w, int32_t h, int32_t texture, int32_t cell) {
    SprImageDesc i;
    i.id = id;
    i.width = w;
    i.height = h;
    i.textureIndex = texture;
    i.cellIndex = cell;
    return i;
}

inline SprElementDesc SprTestElement(uint32_t id, uint32_t imageId, float x, float y, uint32_t flags = 0x1E) {
    SprElementDesc e;
    e.id = id;
    e.imageId = imageId;
    e.x = x;
    e.y = y;
    e.flags = flags;
    return e;
}

// Part 0: root 100 (image 1) with the relative child 101 (image 2); part 1:
// element 200 showing image 5 of kind 0. Animation 0 (stored 0 frames):
// element 100 moves x 0 -> 100 over frames 0..10, 101 steps its cell
// reference 0 -> 1 at frame 5; animation 1: 40 frames, no element tracks.
inline SprSceneDesc SprTestScene() {
    SprSceneDesc s;
    SprPartDesc p0;
    p0.elements = {SprTestElement(100, 1, 10.0f, 20.0f), SprTestElement(101, 2, 5.0f, 0.0f, 0x1F)};
    p0.elements[0].firstChild = 1;
    SprImageDesc root = SprTestImage(1, 16, 8, 0, 0);
    root.name = "root";
    root.secondName = "r";
    root.supersededDrawMode = 0x11;
    root.drawMode = 0x400;
    root.colour = {200, 100, 50, 255};
    root.cellRefs = {{7, 1}, {7, 2}, {9, 1}};
    SprImageDesc child = SprTestImage(2, 4, 4, 1, 0);
    child.cellRefs = {{7, 1}, {7, 2}};
    p0.images = {root, child};
    SprPartDesc p1;
    p1.elements = {SprTestElement(200, 5, 0.0f, 0.0f)};
    p1.images = {SprTestImage(5, 2, 2, -1, -1)};
    p1.images[0].kind = 0;
    s.parts = {p0, p1};

    SprAnimationDesc a0;
    SprElementAnimDesc move;
    move.elementId = 100;
    move.tracks[SPR_TRACK_X].keys = {SprFloatKey(0, 0.0f), SprFloatKey(10, 100.0f)};
    SprElementAnimDesc cells;
    cells.elementId = 101;
    cells.tracks[SPR_TRACK_CELL].keys = {SprIntKey(0, 0, 2), SprIntKey(5, 1, 2)};
    SprElementAnimDesc still;
    still.elementId = 200;
    a0.elements = {move, cells, still};
    SprAnimationDesc a1;
    a1.frameCount = 40;
    s.animations = {a0, a1};
    return s;
}
