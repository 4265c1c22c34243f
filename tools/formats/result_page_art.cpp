#include "tools/formats/result_page_art.h"

#include <string>

#include "tools/formats/sample_stage_names.h"
#include "tools/formats/spr_art.h"

namespace {

constexpr uint32_t kOpen = 10, kHold = 60, kClose = 10;

SprTrackDesc Fade(uint32_t frames, uint8_t from, uint8_t to) {
    SprTrackDesc t;
    t.keys = {SprColourKey(0, {255, 255, 255, from}), SprColourKey(int32_t(frames), {255, 255, 255, to})};
    return t;
}

SprArtDesc Text(const std::string& text, float x, float y, float glyphScale, SprColour c = SPR_WHITE) {
    SprArtDesc d;
    d.pieces = {{text, x, y, 8.0f, 8.0f, glyphScale, c}};
    return d;
}

SprArtDesc Box(float x, float y, float w, float h, SprColour c) {
    SprArtDesc d;
    d.pieces = {{"", x, y, w, h, 1.0f, c}};
    return d;
}

// The art's scene (open, hold, close) with its root at the screen's place
// (x, y).
SprSceneDesc Scene(SprArtDesc d, float scale, float x = 0.0f, float y = 0.0f) {
    d.openFrames = kOpen;
    d.holdFrames = kHold;
    d.closeFrames = kClose;
    SprArtScalePieces(&d, scale);
    SprSceneDesc scene = SprArtScene(d);
    scene.parts[0].elements[0].x = x * scale;
    scene.parts[0].elements[0].y = ResultArtY(y, scale);
    return scene;
}
// A scene drawn at a slot's matrix: its root on the slot's place.
SprSceneDesc SlotScene(SprArtDesc d, float scale) {
    SprSceneDesc scene = Scene(std::move(d), scale);
    scene.parts[0].elements[0].y = 0.0f;
    return scene;
}

// Animations 1 to 3 opening, holding and closing (animation 0 a copy of
// the opening).
void FourAnimations(SprSceneDesc* scene) {
    scene->animations.insert(scene->animations.begin(), scene->animations[0]);
}

// The slots of a gauge of n points: n parts of one element each (a slot
// outline) at the slot places, read as the parts' matrices; animations 0 to
// 3 (1 opens, 2 holds, 3 closes).
SprSceneDesc Slots(int n, float scale) {
    SprSceneDesc scene;
    for (int i = 0; i < n; ++i) {
        SprPartDesc part;
        SprElementDesc e;
        e.id = uint32_t(i + 1);
        e.imageId = e.id;
        e.x = (RESULT_SLOT_X + RESULT_SLOT_STEP * float(i)) * scale;
        e.y = ResultArtY(RESULT_SLOT_Y, scale);
        e.flags = 0x1F;
        part.elements.push_back(e);
        SprImageDesc image;
        image.id = e.id;
        image.width = int32_t(56.0f * scale);
        image.height = int32_t(56.0f * scale);
        image.textureIndex = 0;
        image.cellIndex = 0;
        image.colour = {60, 60, 60, 255};
        image.cellRefs = {{uint16_t(SPR_ART_TEXTURE_ID), uint16_t(SPR_ART_BLOCK_CELL)}};
        part.images.push_back(image);
        scene.parts.push_back(part);
    }
    const uint32_t frames[4] = {kOpen, kOpen, kHold, kClose};
    for (uint32_t f : frames) {
        SprAnimationDesc a;
        a.frameCount = f;
        for (const SprPartDesc& part : scene.parts) {
            // Position tracks: the slot's place is read from them.
            const SprElementDesc& e = part.elements[0];
            SprElementAnimDesc ea;
            ea.elementId = e.id;
            ea.tracks[SPR_TRACK_X].keys = {SprFloatKey(0, e.x)};
            ea.tracks[SPR_TRACK_Y].keys = {SprFloatKey(0, e.y)};
            a.elements.push_back(ea);
        }
        scene.animations.push_back(a);
    }
    return scene;
}

// A mark on a slot (its top-left on the slot's place): animation 0 fades
// in over `open` frames (the gain), 1 and 2 hold.
SprSceneDesc Mark(SprColour c, float scale, uint32_t open) {
    SprSceneDesc scene = SlotScene(Box(4.0f, 4.0f, 48.0f, 48.0f, c), scale);
    scene.animations[0].frameCount = open;
    scene.animations[0].elements[0].tracks[SPR_TRACK_TINT] = Fade(open, 0, 255);
    scene.animations[2] = scene.animations[1];
    return scene;
}

// The stage whose name item 53 + n shows (the page picks the item by the
// stage number).
constexpr int kStageOfNameItem[8] = {6, 5, 0, 2, 1, 7, 3, 4};
const char* const kGrades[6] = {"S", "A", "B", "C", "D", "E"};
constexpr int kGradeItems[6] = {37, 32, 33, 34, 35, 36};
// Last digits 0 to 9 of the mission number.
constexpr int kMissionDigits[10] = {87, 89, 91, 93, 94, 95, 96, 97, 98, 99};

SprSceneDesc ItemScene(int item, float scale, uint32_t lostFrames, bool* made) {
    *made = true;
    if (item == 0) {
        // The wide window whole.
        SprArtDesc d = Box(0.0f, 0.0f, 1280.0f, 384.0f, RESULT_BACKGROUND_COLOUR);
        d.pieces.push_back(d.pieces[0]);
        d.pieces[1].y = d.pieces[0].y + 384.0f;
        return Scene(d, scale);
    }
    // TOTAL on its digits' row, left of them.
    if (item == 29) return Scene(Text("TOTAL", 60.0f, 2.0f, 3.0f), scale, RESULT_TOTAL_X, RESULT_TOTAL_Y);
    // The small mission page's panel: a dim backdrop behind its header and
    // rows (see-through, so the page's own art reads on it).
    if (item == 19) return Scene(Box(60.0f, 130.0f, 1040.0f, 600.0f, {10, 20, 50, 140}), scale);
    if (item == 43) return Scene(Text("STAGE", 100.0f, 100.0f, 4.0f), scale);
    if (item >= 44 && item <= 52) return Scene(Text(std::to_string(item - 43), 340.0f, 100.0f, 4.0f), scale);
    if (item >= 53 && item <= 60) return Scene(Text(SAMPLE_STAGE_NAMES[kStageOfNameItem[item - 53]], 420.0f, 100.0f, 4.0f), scale);
    if (item == 86) return Scene(Text("MISSION", 100.0f, 170.0f, 3.0f), scale);
    if (item == 88 || item == 90 || item == 92) {
        return Scene(Text(std::to_string((item - 88) / 2), 300.0f, 170.0f, 3.0f), scale);
    }
    for (int d = 0; d < 10; ++d) {
        if (item == kMissionDigits[d]) return Scene(Text(std::to_string(d), 324.0f, 170.0f, 3.0f), scale);
    }
    if (item == 85) return Scene(Text("FINAL", 100.0f, 170.0f, 3.0f), scale);
    for (int g = 0; g < 6; ++g) {
        if (item == kGradeItems[g]) return Scene(Text(kGrades[g], 1000.0f, 120.0f, 10.0f, {255, 80, 80, 255}), scale);
    }
    if (item == 103) return Scene(Text("STAGE CLEAR", 420.0f, 680.0f, 4.0f), scale);
    // The point notice: below the point gauge, which stays while it shows.
    // Its panel carries the words (notices A and B are drawn at one depth by
    // two sprites, which the render queue may draw in either order); B is
    // the panel's rim.
    if (item == 101) {
        SprArtDesc d = Box(320.0f, 500.0f, 640.0f, 120.0f, {120, 20, 20, 255});
        d.pieces.push_back(Text("POINT LOST", 480.0f, 528.0f, 4.0f).pieces.front());
        return Scene(d, scale);
    }
    if (item == 102) return Scene(Box(316.0f, 496.0f, 648.0f, 4.0f, {255, 120, 120, 255}), scale);
    if (item == 41 || item == 42) {
        SprSceneDesc s = item == 41 ? Scene(Text("BONUS", 40.0f, 120.0f, 4.0f), scale)
                                    : Scene(Box(0.0f, -20.0f, 420.0f, 8.0f, {255, 200, 40, 255}), scale,
                                            RESULT_BONUS_X, RESULT_BONUS_Y);
        FourAnimations(&s);
        return s;
    }
    if (item == 31) return Scene(Text("POINTS", RESULT_SLOT_X, RESULT_SLOT_Y - 60.0f, 3.0f), scale);
    if (item >= 2 && item <= 7) return Slots(item - 1, scale);
    if (item == 10) return Mark({255, 220, 40, 255}, scale, RESULT_GAIN_FRAMES);
    if (item == 9) return Mark({30, 30, 30, 255}, scale, kOpen);
    if (item == 8) {
        SprSceneDesc s = SlotScene(Box(4.0f, 4.0f, 48.0f, 48.0f, {255, 40, 40, 255}), scale);
        s.animations[0].frameCount = lostFrames;
        s.animations[0].elements[0].tracks[SPR_TRACK_TINT] = Fade(lostFrames, 255, 0);
        return s;
    }
    *made = false;
    return {};
}

}  // namespace

std::vector<uint8_t> ResultPageArtItem(int item, float scale, uint32_t lostFrames) {
    bool made = false;
    const SprSceneDesc scene = ItemScene(item, scale, lostFrames, &made);
    return made ? SprWriteScene(scene) : std::vector<uint8_t>{};
}
