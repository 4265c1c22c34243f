#include "tools/formats/name_entry_banks.h"

#include <map>

#include "game/flow/chara_select/player_select_slots.h"
#include "game/result/name_entry/name_entry_info.h"
#include "tools/formats/area_set_writer.h"
#include "tools/formats/result_spr_banks.h"
#include "tools/formats/spr_art.h"

using namespace NameEntry;

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ._?!";
constexpr char kStageGrades[] = "SABCDE";
constexpr char kEntryGrades[] = "SABCDEFG";

struct SArt {
    float x = 0.0f, y = 0.0f;  // the first element's place
    std::vector<SprArtPiece> pieces;
    uint32_t openFrames = NAME_ENTRY_OPEN_FRAMES;
    bool button = false;
    bool still = false;  // drawn at frame 0 of animation 0: shown at once
    bool stays = false;  // its closing animation keeps it shown
};

SprArtPiece EntryText(std::string s, float x, float y, float scale, SprColour c = SPR_WHITE) {
    return {std::move(s), x, y, 8.0f, 8.0f, scale, c};
}
SprArtPiece Quad(float x, float y, float w, float h, SprColour c) { return {"", x, y, w, h, 1.0f, c}; }

SArt Glyph(char c, float scale) {
    SArt a;
    a.still = true;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        a.pieces = {EntryText(std::string(1, c), 0.0f, 0.0f, scale)};
    } else {  // the art has no glyph for the marks: a small block
        a.pieces = {Quad(2.0f * scale, 12.0f * scale, 4.0f * scale, 4.0f * scale, {255, 220, 0, 255})};
    }
    return a;
}

SArt Placed(float x, float y, std::vector<SprArtPiece> pieces) {
    SArt a;
    a.x = x;
    a.y = y;
    a.pieces = std::move(pieces);
    return a;
}

// The art of every item the home, overseas and small records name.
std::map<int, SArt> Items(float scale) {
    const SInfoSpr& in = kInfoHome;
    std::map<int, SArt> m;
    for (int i = 0; i < 30; ++i) m[in.Int(INFO_LETTER + i)] = Glyph(kAlphabet[i], 4.0f);
    for (int i = 0; i < 10; ++i) m[in.Int(INFO_DIGIT + i)] = Glyph(char('0' + i), 2.0f);
    // A comma at the digits' foot, reaching below them (a score's thousands);
    // raised to their top it is a time's stroke.
    m[in.Int(INFO_SEPARATOR)] = Placed(0, 0, {Quad(5, 22, 5, 14, SPR_WHITE)});
    m[in.Int(INFO_SEPARATOR)].still = true;
    for (int i = 0; i < STAGE_GRADES; ++i) m[in.Int(INFO_STAGE_GRADE + i)] = Glyph(kStageGrades[i], 2.0f);
    m[in.Int(INFO_BACKGROUND)] = Placed(0, 0, {Quad(0, 0, 1280, 720, {20, 30, 70, 255})});
    m[in.Int(INFO_TIME_BACKGROUND)] = Placed(40, 10, {EntryText("TIME ATTACK", 0, 0, 3)});
    m[in.Int(INFO_SCORE_BACKGROUND)] = Placed(40, 10, {EntryText("SCORE ATTACK", 0, 0, 3)});
    m[in.Int(INFO_RESULT_HEADLINE)] = Placed(700, 60, {EntryText("RESULT", 0, 0, 3)});
    m[in.Int(INFO_ENTRY_HEADLINE)] = Placed(700, 60, {EntryText("ENTER YOUR NAME", 0, 0, 3)});
    // The small screen's record draws the name 48 pixels lower than the
    // wide one's halved (at y 355.5 rather than 307.5): there the panel
    // reaches further down and the cursor marks stand under that name.
    const bool small = scale < 0.75f;
    // The panel carries its TOTAL: the overlay is drawn at the panel's own
    // depth by another sprite, which the render queue may draw under it.
    m[in.Int(INFO_PANEL)] = Placed(660, 380, {Quad(0, 0, 580, small ? 420.0f : 320.0f, {60, 60, 90, 255}),
                                              EntryText("TOTAL", 20, 90, 2, {255, 200, 40, 255})});
    for (int i = 0; i < CHARA_IMAGES; ++i) {
        // The character's name as the select names it.
        const char letter = char('A' + (i < SELECT_SLOTS ? SelectSlotOfCharacter(i) : i));
        m[in.Int(INFO_CHARA + i)] = Placed(680, 390, {EntryText(std::string("FIGHTER ") + letter, 0, 0, 2)});
    }
    for (int i = 0; i < POSITION_LABELS; ++i) {
        m[in.Int(INFO_POSITION + i)] = Placed(1000, 390, {EntryText("RANK " + std::to_string(i + 1), 0, 0, 2)});
    }
    // The overlay: a rule along the panel's top edge.
    m[in.Int(INFO_OVERLAY)] = Placed(660, 380, {Quad(0, 0, 580, 4, {255, 200, 40, 255})});
    // The cursor marks under the name's places: the panel draws the mark of
    // the next place and never advances it, so it shows at frame 0.
    for (int i = 0; i < 3; ++i) {
        m[in.Int(INFO_CURSOR + i)] =
            Placed(755.0f + 155.0f * float(i), small ? 779.0f : 683.0f, {Quad(0, 0, 32, 6, {255, 230, 0, 255})});
        m[in.Int(INFO_CURSOR + i)].still = true;
    }
    // The tables' frames: edges, and the stages' names down the left (the
    // game draws each stage's value on its row, right of its name; the
    // small screen's letter keys stand right of the frame).
    constexpr float kFrameW = 400.0f;
    const auto frame = [](SprColour c, int rows, float pitch) {
        std::vector<SprArtPiece> f{Quad(0, 0, kFrameW, 6, c), Quad(0, 514, kFrameW, 6, c), Quad(0, 6, 6, 508, c),
                                   Quad(kFrameW - 6, 6, 6, 508, c)};
        for (int i = 0; i < rows; ++i)
            f.push_back(EntryText("STAGE " + std::to_string(i + 1), 30, 70 + pitch * float(i), 2));
        return f;
    };
    // The stages' names stay while the game keeps drawing the values (a
    // finished list stays on the screen).
    m[in.Int(INFO_TIME_FRAME)] = Placed(30, 100, frame({90, 110, 190, 255}, 8, 48));
    m[in.Int(INFO_TIME_FRAME)].stays = true;
    m[in.Int(INFO_TIME_TITLE)] = Placed(50, 110, {EntryText("STAGE TIME", 0, 0, 2)});
    m[in.Int(INFO_SCORE_FRAME)] = Placed(30, 100, frame({90, 110, 190, 255}, 9, 44));
    m[in.Int(INFO_SCORE_FRAME)].stays = true;
    m[in.Int(INFO_SCORE_TITLE)] = Placed(50, 110, {EntryText("STAGE SCORE", 0, 0, 2)});
    m[in.Int(INFO_GRADE_FRAME)] = Placed(30, 100, frame({110, 90, 190, 255}, 0, 0));
    m[in.Int(INFO_GRADE_TITLE)] = Placed(50, 110, {EntryText("STAGE GRADE", 0, 0, 2)});
    for (int i = 0; i < OVERALL_GRADES; ++i) {
        m[in.Int(INFO_GRADE + i)] = Placed(1100, 200, {EntryText(std::string(1, kEntryGrades[i]), 0, 0, 6)});
    }
    const char* texts[2][2] = {{"SHOOT THE LETTERS", "PEDALS MOVE AND DELETE"},
                               {"SHOOT END TO CONFIRM", "ENTER YOUR NAME"}};
    const int textItems[4] = {kInfoHome.Int(INFO_TEXT_A), kInfoHome.Int(INFO_TEXT_B), kInfoOverseas.Int(INFO_TEXT_A),
                              kInfoOverseas.Int(INFO_TEXT_B)};
    for (int i = 0; i < 4; ++i) {
        SArt a = Placed(100, 650, {EntryText(texts[i / 2][i % 2], 0, 0, 2)});
        a.openFrames = NAME_ENTRY_TEXT_FRAMES;
        m[textItems[i]] = a;
    }
    for (int i = 0; i < BUTTONS; ++i) {
        // The button's place and size at the bank's scale, in full-size units.
        const NameEntryRect r = NameEntryButtonRect(i, scale);
        const float size = (r.x1 - r.x0) / scale, glyph = size / 16.0f;
        SArt a = Placed(r.x0 / scale, r.y0 / scale, {Quad(0, 0, size, size, SPR_WHITE)});
        if (i == END_BUTTON) {
            a.pieces.push_back(EntryText("END", size / 8.0f, size * 0.375f, 2.0f * glyph / 4.0f, {0, 0, 0, 255}));
        } else if (i < 26) {
            a.pieces.push_back(EntryText(std::string(1, kAlphabet[i]), size / 4.0f, 0, glyph, {0, 0, 0, 255}));
        }
        a.button = true;
        m[in.Int(INFO_BUTTON + i)] = a;
    }
    m[kInfoHome.Int(INFO_REFUSAL)] = Placed(700, 300, {EntryText("NAME NOT ALLOWED", 0, 0, 2, {255, 80, 80, 255})});
    m[kInfoOverseas.Int(INFO_REFUSAL)] = m[kInfoHome.Int(INFO_REFUSAL)];
    return m;
}

SprTrackDesc Constant(uint32_t frames, SprColour c) {
    SprTrackDesc t;
    t.keys = {SprColourKey(0, c), SprColourKey(int32_t(frames), c)};
    return t;
}

std::vector<uint8_t> Scene(const SArt& art, float scale) {
    SprArtDesc d;
    d.pieces = art.pieces;
    d.openFrames = art.openFrames;
    d.holdFrames = NAME_ENTRY_HOLD_FRAMES;
    d.closeFrames = NAME_ENTRY_OPEN_FRAMES;
    SprArtScalePieces(&d, scale);
    SprSceneDesc scene = SprArtScene(d);
    scene.parts[0].elements[0].x = art.x * scale;
    scene.parts[0].elements[0].y = art.y * scale;
    if (art.stays) {
        SprAnimationDesc& close = scene.animations[2];
        close.elements[0].tracks[SPR_TRACK_TINT] = Constant(close.frameCount, SPR_WHITE);
    }
    if (art.still) {
        SprAnimationDesc& open = scene.animations[0];
        open.elements[0].tracks[SPR_TRACK_TINT] = Constant(open.frameCount, SPR_WHITE);
    }
    if (art.button) {
        scene.animations.push_back(scene.animations[1]);
        for (int a = 0; a < 4; ++a) {
            SprAnimationDesc& anim = scene.animations[size_t(a)];
            anim.frameCount = NAME_ENTRY_OPEN_FRAMES;
            const uint8_t* s = NAME_ENTRY_BUTTON_SHADE[a];
            anim.elements[0].tracks[SPR_TRACK_TINT] = Constant(anim.frameCount, {s[0], s[1], s[2], 255});
        }
    }
    return SprWriteScene(scene);
}

std::vector<uint8_t> Areas(float scale) {
    std::vector<AreaWriterPolygon> polygons;
    for (int i = 0; i < BUTTONS; ++i) {
        const NameEntryRect r = NameEntryButtonRect(i, scale);
        polygons.push_back(AreaRectangle(i + 1, 0, r.x0, r.y0, r.x1, r.y1));
    }
    return WriteAreaSet(polygons);
}

}  // namespace

NameEntryRect NameEntryButtonRect(int button, float scale) {
    const int column = button % 8, row = button / 8;
    if (scale < 0.75f) {
        // The 640 x 480 screen: eight 28-pixel columns from x 224, between
        // the stage list and the countdown's box (x 480 to 560, y 99 to 175
        // with its last seconds' digit, at the small record's place).
        const float x = 224.0f + 30.0f * float(column), y = 55.0f + 30.0f * float(row);
        return {x * scale / 0.5f, y * scale / 0.5f, (x + 28.0f) * scale / 0.5f, (y + 28.0f) * scale / 0.5f};
    }
    // The wide screens: 60-pixel buttons between the headline (to y 108)
    // and the name panel (from y 380), the countdown's box left of them.
    const float x = 660.0f + 72.0f * float(column), y = 110.0f + 68.0f * float(row);
    return {x * scale, y * scale, (x + 60.0f) * scale, (y + 60.0f) * scale};
}

std::vector<uint8_t> NameEntryBank(float scale, int missingItem) {
    std::vector<SprArtItem> items;
    for (const auto& [number, art] : Items(scale)) items.push_back({number, "HCSA", Scene(art, scale)});
    items.push_back({kInfoHome.Int(INFO_TEX_LIST_ITEM), "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({kInfoHome.Int(INFO_TEXTURE_ITEM), "HTEX", SprArtTexture()});
    items.push_back({kInfoHome.Int(INFO_AREA_ITEM), "CCDB", Areas(scale)});
    return SprArtBank(items, missingItem);
}

bool NameEntryBanksWrite(const std::string& dataDir) {
    const bool ok = ResultBankFileWrite(dataDir, NAME_ENTRY_BANK, NameEntryBank(1.0f));
    return ResultBankFileWrite(dataDir, NAME_ENTRY_BANK_SMALL, NameEntryBank(0.5f)) && ok;
}
