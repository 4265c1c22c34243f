#include "tools/formats/result_spr_banks.h"

#include <cstdio>

#include "engine/archive/bank_stems.h"
#include "game/flow/chara_select/player_select_slots.h"
#include "platform/atomic_file.h"
#include "tools/formats/result_page_art.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/spr_art.h"

std::vector<uint8_t> RatingSprBank() {
    SprArtDesc d;
    d.pieces = {{"", 160.0f, 120.0f, 320.0f, 240.0f, 1.0f, RATING_PICTURE_COLOUR},
                {"RATING", 272.0f, 232.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}};
    SprSceneDesc scene = SprArtScene(d);
    SprAnimationDesc still = scene.animations[1];
    still.elements[0].tracks[SPR_TRACK_TINT] = SprTrackDesc{};
    scene.animations.clear();
    for (int n = 0; n < 6; ++n) {
        still.frameCount = RatingSprFrames(n);
        scene.animations.push_back(still);
    }
    return SprArtBank({{15, "HCSC", SprWriteTexList(SprArtTexList())},
                       {16, "HTEX", SprArtTexture()},
                       {19, "HCSA", SprWriteScene(scene)}});
}

bool ResultBankFileWrite(const std::string& dataDir, int32_t file, const std::vector<uint8_t>& bank) {
    return SampleBankFileWrite(dataDir, DataBankStem(file), bank);
}

namespace {

// What the sprite of a ranking item shows, where (scene pixels, full size)
// and for how many frames.
SprArtDesc RankingItemArt(int item, uint32_t* frames) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ._?!";
    SprArtDesc d;
    *frames = RANKING_OTHER_FRAMES;
    const auto glyph = [&d](std::string text, float scale) {
        d.pieces.push_back({std::move(text), 0.0f, 0.0f, 8.0f, 8.0f, scale, SPR_WHITE});
    };
    const auto quad = [&d](float w, float h, SprColour c) { d.pieces.push_back({"", 0.0f, 0.0f, w, h, 1.0f, c}); };
    // What a line draws at its anchors (letters, digits, the separator,
    // character and grade icons) is centred on the anchor, as the time's and
    // the score's offsets expect (the time's marks above the digits' middle,
    // the score's separator below it).
    const auto centred = [&d] {
        SprArtPiece& p = d.pieces.back();
        const float w = p.text.empty() ? p.width : SPR_ART_GLYPH_WIDTH * p.glyphScale * float(p.text.size());
        const float h = p.text.empty() ? p.height : SPR_ART_GLYPH_HEIGHT * p.glyphScale;
        p.x = -w / 2.0f;
        p.y = -h / 2.0f;
    };
    if (item >= 3 && item < 33) {
        const char c = kLetters[item - 3];
        if (c >= 'A' && c <= 'Z') {
            glyph(std::string(1, c), 2.0f);
        } else {  // the art has no glyph for the marks: a small block
            quad(6.0f, 6.0f, {255, 220, 0, 255});
        }
        centred();
    } else if (item >= 33 && item < 43) {
        glyph(std::string(1, char('0' + item - 33)), 2.0f);
        centred();
    } else if (item >= 43 && item < 52) {
        quad(24.0f, 24.0f, {uint8_t(40 + 20 * (item - 43)), 120, 200, 255});
        centred();
    } else if (item >= 52 && item < 58) {
        // The row's character as the select names it, on a plate of its own
        // over the movie.
        glyph(std::string("FIGHTER ") + char('A' + SelectSlotOfCharacter(item - 52)), 3.0f);
        d.pieces.insert(d.pieces.begin(), SprArtPlate(d.pieces.back(), 6.0f, RANKING_TITLE_PLATE));
    } else if (item >= 58 && item < 64) {
        quad(160.0f, 240.0f, {uint8_t(60 + 30 * (item - 58)), 60, 90, 255});
    } else if (item >= 64 && item < 72) {
        glyph(std::string(1, char('A' + item - 64)), 2.0f);
        centred();
    } else if (item >= 72 && item < 82) {
        // A line's place number on a plate of its own, left of its row.
        quad(RANKING_PLACE_PLATE, 48.0f, RANKING_PLACE_COLOUR);
        glyph(std::to_string(item - 71), 3.0f);
        d.pieces.back().x = 4.0f;
    } else if (item == 82) {
        *frames = RANKING_BACKGROUND_FRAMES;
        glyph("RANKING", 4.0f);
        d.pieces.insert(d.pieces.begin(), SprArtPlate(d.pieces.back(), 6.0f, RANKING_TITLE_PLATE));
    } else if (item >= 85 && item < 89) {
        *frames = item == 85 ? RANKING_FIRST_LINE_FRAMES : RANKING_LINE_FRAMES;
        quad(540.0f, 48.0f, RANKING_LINE_COLOUR);
    } else if (item == 112) {
        // A comma from just above the anchor: under the score's digits it
        // reaches below them, over the time's it is a stroke.
        quad(4.0f, 10.0f, SPR_WHITE);
        d.pieces.back().x = -2.0f;
        d.pieces.back().y = -3.0f;
    }
    return d;
}

}  // namespace

// Placement of a ranking item (full size): lines from the first place down;
// the character page's title and picture at the placements of its
// decorations 114 and 115, right of the lines and below the title.
void RankingItemPlace(int item, float* x, float* y) {
    *x = 40.0f;
    *y = 40.0f;
    // Drawn at a line's anchors: the anchor's place is theirs.
    if ((item >= 3 && item < 52) || (item >= 64 && item < 72) || item == 112) {
        *x = *y = 0.0f;
        return;
    }
    if (item >= 52 && item < 64) {
        *x = *y = 0.0f;
        return;
    }
    // A line's place number stands left of its row, level with it (drawn
    // at the row's frame, in the frame's draw order: not on the row, which
    // would hide it).
    if (item >= 72 && item < 82) {
        *x = -RANKING_PLACE_PLATE - 4.0f;
        *y = 0.0f;
        return;
    }
    if (item == 114 || item == 115) {
        *x = RANKING_CHARA_COLUMN_X;
        *y = item == 114 ? RANKING_CHARA_TITLE_Y : RANKING_CHARA_PICTURE_Y;
        return;
    }
    int line = -1;
    float column = 0.0f;
    if (item >= 85 && item < 89) line = item - 85, column = 40.0f + RANKING_PLACE_PLATE + 4.0f;
    if (item >= 89 && item < 93) line = item - 89, column = 130.0f;
    if (item >= 93 && item < 97) line = item - 93, column = 300.0f;
    if (item >= 97 && item < 100) line = item - 97 + 1, column = 520.0f;
    if (item >= 100 && item < 112) line = (item - 100) / 3, column = 420.0f + 20.0f * float((item - 100) % 3);
    // Lines from y 150, 70 apart; a line's anchors on its row's middle
    // (the frame is 48 high).
    if (line >= 0) *x = column, *y = 150.0f + 70.0f * float(line) + (item >= 89 ? 24.0f : 0.0f);
}

bool RatingSprBankWrite(const std::string& dataDir) {
    const std::vector<uint8_t> bank = RatingSprBank();
    // And the 4:3 screens' name.
    const bool ok = ResultBankFileWrite(dataDir, RATING_SPR_BANK, bank);
    return ResultBankFileWrite(dataDir, RATING_SPR_BANK + 1, bank) && ok;
}

std::vector<uint8_t> RankingSprBank(float scale) {
    std::vector<SprArtItem> items;
    for (int item = 3; item < 118; ++item) {
        uint32_t frames = 0;
        SprArtDesc d = RankingItemArt(item, &frames);
        for (SprArtPiece& p : d.pieces) {
            p.x *= scale;
            p.y *= scale;
            p.width *= scale;
            p.height *= scale;
            p.glyphScale *= scale;
        }
        SprSceneDesc scene = SprArtScene(d);
        float x = 0.0f, y = 0.0f;
        RankingItemPlace(item, &x, &y);
        scene.parts[0].elements[0].x = x * scale;
        scene.parts[0].elements[0].y = y * scale;
        SprAnimationDesc still = scene.animations[1];
        still.elements[0].tracks[SPR_TRACK_TINT] = SprTrackDesc{};
        still.frameCount = frames;
        scene.animations = {still};
        items.push_back({item, "HCSA", SprWriteScene(scene)});
    }
    items.push_back({122, "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({123, "HTEX", SprArtTexture(RANKING_DIGIT_INKS)});
    return SprArtBank(items);
}

bool RankingSprBanksWrite(const std::string& dataDir) {
    const bool ok = ResultBankFileWrite(dataDir, RANKING_SPR_BANK, RankingSprBank(1.0f));
    return ResultBankFileWrite(dataDir, RANKING_SPR_BANK_SMALL, RankingSprBank(0.5f)) && ok;
}

namespace {

// A glyph or block quad as the first and only element (so that a colour
// override of element 0 tints it); cells are the art texture list's.
SprSceneDesc ResultQuadScene(float w, float h, float y, int32_t cellIndex,
                             const std::vector<std::pair<uint16_t, uint16_t>>& refs, SprTrackDesc cellTrack) {
    SprPartDesc part;
    SprElementDesc e;
    e.id = 1;
    e.imageId = 1;
    e.y = y;
    part.elements = {e};
    SprImageDesc image;
    image.id = 1;
    image.width = int32_t(w);
    image.height = int32_t(h);
    image.textureIndex = 0;
    image.cellIndex = cellIndex;
    image.cellRefs = refs;
    part.images = {image};
    SprAnimationDesc still;
    still.frameCount = 10;
    SprElementAnimDesc a;
    a.elementId = 1;
    a.tracks[SPR_TRACK_CELL] = std::move(cellTrack);
    still.elements = {a};
    SprSceneDesc scene;
    scene.parts = {part};
    scene.animations = {still};
    return scene;
}

// Digit glyphs: cell 1 + digit of the art's list, glyph character codes.
std::vector<uint8_t> ResultDigitItem(int digit, float scale) {
    const float w = SPR_ART_GLYPH_WIDTH * RESULT_DIGIT_SCALE * scale;
    const float h = SPR_ART_GLYPH_HEIGHT * RESULT_DIGIT_SCALE * scale;
    if (digit >= 0) {
        return SprWriteScene(ResultQuadScene(w, h, 0.0f, digit + 1,
                                             {{uint16_t(SPR_ART_TEXTURE_ID), uint16_t('0' + digit)}}, {}));
    }
    // The big digit: frame n shows digit n.
    std::vector<std::pair<uint16_t, uint16_t>> refs;
    SprTrackDesc cells;
    for (int n = 0; n < 10; ++n) {
        refs.push_back({uint16_t(SPR_ART_TEXTURE_ID), uint16_t('0' + n)});
        cells.keys.push_back(SprIntKey(n, n, 2));
    }
    return SprWriteScene(ResultQuadScene(w, h, 0.0f, 1, refs, cells));
}

std::vector<uint8_t> ResultCommaItem(float scale) {
    return SprWriteScene(ResultQuadScene(6.0f * scale, 12.0f * scale, 30.0f * scale, 0,
                                         {{uint16_t(SPR_ART_TEXTURE_ID), uint16_t(SPR_ART_BLOCK_CELL)}}, {}));
}

// Art scene of the pieces, scaled; the root element at the screen's place
// (rootX, rootY) and the pieces relative to it; the root's corners in
// `rootColour`.
std::vector<uint8_t> ResultArtItem(SprArtDesc d, float scale, float rootX = 0.0f, float rootY = 0.0f,
                                   const SprColour* rootColour = nullptr) {
    d.openFrames = RESULT_OPEN_FRAMES;
    d.closeFrames = RESULT_CLOSE_FRAMES;
    SprArtScalePieces(&d, scale);
    SprSceneDesc scene = SprArtScene(d);
    scene.parts[0].elements[0].x = rootX * scale;
    scene.parts[0].elements[0].y = ResultArtY(rootY, scale);
    if (rootColour != nullptr) {
        for (SprAnimationDesc& a : scene.animations) {
            for (int k = 0; k < 4; ++k) a.elements[0].tracks[SPR_TRACK_CORNER0 + k].keys = {SprColourKey(0, *rootColour)};
        }
    }
    return SprWriteScene(scene);
}

// Texts of the pages: glyphs 24 pixels wide on the wide screen, so that the
// 640 x 480 screen's small pages (a third of that) draw a texel a pixel.
SprArtDesc ResultText(const std::string& text, float x, float y, float glyphScale = 3.0f) {
    SprArtDesc d;
    d.pieces = {{text, x, y, 8.0f, 8.0f, glyphScale, SPR_WHITE}};
    return d;
}

struct ResultLabel {
    int item;
    const char* text;
    int frameItem;  // the row it stands in
};
// The final page's value row says what its numbers count: page kind 1 the
// enemy crowd's kills (item 16), kind 2 the seconds a mission was lasted out
// of its reference (15), 3 the time bomb's cuts (11), 4 the case targets
// shot (12), 5 and 6 the car's and the rival's damage in per cent (14, 17).
constexpr ResultLabel kResultLabels[] = {
    {25, "LIFE", 74}, {28, "TIME", 75}, {26, "BONUS", 78}, {20, "TRY", 79}, {27, "BONUS", 80},
    {21, "TRY", 81},  {16, "KILLS", 74}, {15, "SECONDS", 74}, {11, "CUTS", 74}, {12, "TARGETS", 74},
    {14, "RATE", 74}, {17, "RATE", 74}, {13, "CLEAR", 75},
};
constexpr int kResultRowFrames[] = {74, 75, 78, 79, 80, 81};

}  // namespace

float ResultRowY(int frameItem) {
    switch (frameItem) {
        case 74: return 300.0f;
        case 75: return 380.0f;
        case 78: return 460.0f;
        case 79: return 540.0f;
        case 80: return 557.0f;
        case 81: return 637.0f;
        default: return 0.0f;
    }
}

std::vector<uint8_t> ResultSprBank(float scale, int missingItem, uint32_t lostFrames) {
    std::vector<SprArtItem> items;
    for (int item = 0; item < 104; ++item) {
        std::vector<uint8_t> payload;
        if (item >= 61 && item <= 70) {
            payload = ResultDigitItem(item - 61, scale);
        } else if (item == 72) {
            payload = ResultDigitItem(-1, scale);
        } else if (item == 71 || item == 73) {
            payload = ResultCommaItem(scale);
        } else if (item == 1 || item == 22 || item == 23 || item == 30 || item == 76 || item == 77 ||
                   item == 82 || item == 83 || item == 84 || item == 100) {
            continue;  // no role
        }
        for (const ResultLabel& l : kResultLabels) {
            if (l.item == item) {
                payload = ResultArtItem(ResultText(l.text, 100.0f, 0.0f), scale, 0.0f, ResultRowY(l.frameItem),
                                        &RESULT_DIGIT_COLOUR);
            }
        }
        for (int frame : kResultRowFrames) {
            if (frame == item) {
                // A rule under the row; the root places the points.
                SprArtDesc d;
                d.pieces = {{"", 80.0f - RESULT_POINTS_X, 52.0f, 980.0f, 3.0f, 1.0f, {90, 90, 140, 255}}};
                payload = ResultArtItem(d, scale, RESULT_POINTS_X, ResultRowY(frame));
            }
        }
        if (payload.empty()) payload = ResultPageArtItem(item, scale, lostFrames);
        if (payload.empty() && (item == 24 || item == 18)) {
            // A page's frame: a rule over its rows.
            SprArtDesc d;
            d.pieces = {{"", 80.0f, 270.0f, 980.0f, 3.0f, 1.0f, {90, 90, 140, 255}}};
            payload = ResultArtItem(d, scale);
        }
        if (payload.empty()) {
            payload = item == 40 || item == 39 ? ResultArtItem(ResultText("RESULT", 100.0f, 150.0f), scale)
                                               : ResultArtItem(ResultText("R" + std::to_string(item), 40.0f, 40.0f), scale);
        }
        items.push_back({item, "HCSA", std::move(payload)});
    }
    items.push_back({104, "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({105, "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({106, "HTEX", SprArtTexture()});
    items.push_back({107, "HTEX", SprArtTexture()});
    return SprArtBank(items, missingItem);
}

bool ResultSprBanksWrite(const std::string& dataDir) {
    const std::vector<uint8_t> wide = ResultSprBank(1.0f);
    bool ok = ResultBankFileWrite(dataDir, RESULT_SPR_BANK, wide);
    ok = ResultBankFileWrite(dataDir, RESULT_SPR_BANK + 1, wide) && ok;
    return ResultBankFileWrite(dataDir, RESULT_SPR_BANK + 2, ResultSprBank(0.5f)) && ok;
}
