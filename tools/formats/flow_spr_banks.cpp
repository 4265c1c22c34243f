#include "tools/formats/flow_spr_banks.h"

#include <cstdio>
#include <map>

#include "engine/archive/bank_stems.h"
#include "platform/atomic_file.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/spr_art.h"

namespace {

using Labels = std::map<int, std::vector<SprArtPiece>>;

SprArtPiece Text(const char* text, float x, float y, float scale = 2.0f) { return SprArtText(text, x, y, scale); }

SprArtPiece Quad(float x, float y, float w, float h, SprColour c) { return SprArtQuad(x, y, w, h, c); }

// Scenes 0..last (a label or panel where given), then the texture list and
// the texture; animation 0 lasts openFrames.
std::vector<uint8_t> Bank(int last, const Labels& labels, bool wide, uint32_t openFrames = 30) {
    std::vector<SprArtItem> items;
    for (int n = 0; n <= last; ++n) {
        SprArtDesc d;
        d.openFrames = openFrames;
        d.openFrom = 255;  // the screens draw most items without playing them
        const auto it = labels.find(n);
        if (it != labels.end()) d.pieces = SprArtLayoutPieces(it->second, wide);
        items.push_back({n, "HCSA", SprWriteScene(SprArtScene(d))});
    }
    items.push_back({last + 1, "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({last + 2, "HTEX", SprArtTexture()});
    return SprArtBank(items);
}

// The mode select: both panels dim (item a + 1), the one under the cursor
// lit over it (4: versus, a: story), their captions above. An option that
// cannot be paid is dimmed and shows how many credits it lacks: the
// caption, the cover (translucent, drawn in front of the panel's word, which
// shows through it), and the frame whose first piece places the count's
// digit (items 9 to 18, drawn at the frame's place; the game lifts the
// digit 48 pixels on the narrow screen, so its art sits that much lower).
Labels ModeSelectLabels(int a, bool wide) {
    const bool english = a == 35;
    Labels l;
    l[7] = {Quad(0, 0, 640, 480, MODE_SELECT_BACKDROP_COLOUR)};
    l[0] = {Text("MODE SELECT", 208, 60, 3.0f)};
    l[2] = {Text("VERSUS", 100, 220, 3.0f)};
    l[3] = {Text("STORY", 420, 220, 3.0f)};
    l[a + 1] = {Quad(60, 200, 220, 80, MODE_SELECT_PANEL_COLOUR), Quad(380, 200, 220, 80, MODE_SELECT_PANEL_COLOUR)};
    l[4] = {Quad(60, 200, 220, 80, MODE_SELECT_VERSUS_COLOUR)};
    l[a] = {Quad(380, 200, 220, 80, MODE_SELECT_STORY_COLOUR)};
    for (int d = 0; d < 10; ++d) {
        static const char* kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        l[9 + d] = {Text(kDigits[d], 4, wide ? 4 : 52)};
    }
    // Per option: caption, cover, the frames of one and of more credits.
    const int versus[4] = {19, english ? 28 : 24, english ? 32 : 25, english ? 33 : 25};
    const int story[4] = {20, 21, english ? 26 : 23, english ? 27 : 23};
    for (int option = 0; option < 2; ++option) {
        const int* e = option == 0 ? versus : story;
        const float left = option == 0 ? 60.0f : 380.0f;
        l[e[0]] = {Text("CREDITS NEEDED", left - 2, 300)};
        l[e[1]] = {Quad(left, 200, 220, 80, MODE_SELECT_COVER_COLOUR)};
        l[e[2]] = {Quad(left + MODE_SELECT_COUNT_LEFT, MODE_SELECT_COUNT_TOP, 24, 40, MODE_SELECT_COUNT_COLOUR)};
        l[e[3]] = l[e[2]];
    }
    return l;
}

// The character select: a row of eight portraits in the slots the gun picks
// from (their rectangles differ between the wide and the narrow screen),
// the cursor's slot framed, its character large at the left with its name
// and its four ability bars (drawn at the game's places: the art stands at
// the origin).
Labels PlayerSelectLabels(bool wide) {
    Labels l;
    l[30] = {Quad(0, 0, 640, 480, PLAYER_SELECT_BACKDROP_COLOUR)};
    // The title and the name clear of the countdown's box (HUD places: x 480
    // to 560 on either screen) and of the ability bars (from x 900 of the
    // wide screen, halved on the narrow one).
    l[29] = {Text("SELECT PLAYER", PLAYER_SELECT_TITLE_X, PLAYER_SELECT_TITLE_Y)};
    static const char* kNames[8] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    const int rows[8] = {54, 56, 62, 60, 58, 64, 68, 70};
    const int large[8] = {53, 55, 61, 59, 57, 63, 67, 69};
    const int selected[8] = {71, 78, 94, 89, 84, 99, 104, 110};
    const int captions[8] = {122, 123, 126, 125, 124, 127, 128, 129};
    for (int s = 0; s < 8; ++s) {
        const PlayerSelectPlace r = PlayerSelectSlotPlace(s, wide);
        const SprColour c = PLAYER_SELECT_PORTRAIT_COLOURS[s];
        l[rows[s]] = {Quad(r.x, r.y, r.w, r.h, c)};
        l[selected[s]] = {Quad(r.x - 4, r.y - 4, r.w + 8, r.h + 8, PLAYER_SELECT_CURSOR_COLOUR)};
        l[large[s]] = {Quad(PLAYER_SELECT_LARGE.x, PLAYER_SELECT_LARGE.y, PLAYER_SELECT_LARGE.w, PLAYER_SELECT_LARGE.h, c)};
        l[captions[s]] = {Text((std::string("FIGHTER ") + kNames[s]).c_str(), PLAYER_SELECT_NAME_X, PLAYER_SELECT_NAME_Y)};
    }
    // The variants' pictures of slot 6 and the level bars 0 to 7.
    l[66] = l[68];
    l[65] = l[67];
    const int bars[8] = {27, 33, 34, 35, 36, 37, 38, 39};
    for (int level = 0; level < 8; ++level)
        l[bars[level]] = {Quad(0, 0, 8.0f + 10.0f * float(level), 10, PLAYER_SELECT_BAR_COLOUR)};
    return l;
}

// The practice select: the question over two halves, each a panel that
// says what it does (entries 0, 2 and 5 stand still); the cursor's half is
// framed (entry 4 left, 1 right, drawn over the others). Scene 3 is drawn
// twice (as itself and as the list's extra entry): a divider, no text.
Labels PracticeSelectLabels() {
    Labels l;
    const float top = 180, height = 140, left[2] = {40, 340}, width = 260;
    l[0] = {Quad(0, 0, 640, 480, PRACTICE_SELECT_BACKDROP_COLOUR),
            Quad(left[0], top, width, height, PRACTICE_SELECT_PANEL_COLOURS[0]),
            Quad(left[1], top, width, height, PRACTICE_SELECT_PANEL_COLOURS[1]),
            Text("PRACTICE FIRST", 208, 72)};
    l[2] = {Text("PRACTICE", 106, 206), Text("LEARN TO PLAY", 118, 262, 1.0f)};
    l[5] = {Text("NO PRACTICE", 382, 206), Text("START THE STORY", 410, 262, 1.0f)};
    l[3] = {Quad(318, top + 20, 4, height - 40, PRACTICE_SELECT_CURSOR_COLOUR)};
    const auto frame = [&](float x) {
        const SprColour c = PRACTICE_SELECT_CURSOR_COLOUR;
        return std::vector<SprArtPiece>{Quad(x - 6, top - 6, width + 12, 4, c), Quad(x - 6, top + height + 2, width + 12, 4, c),
                                        Quad(x - 6, top - 2, 4, height + 4, c), Quad(x + width + 2, top - 2, 4, height + 4, c)};
    };
    l[4] = frame(left[0]);
    l[1] = frame(left[1]);
    return l;
}

}  // namespace

PlayerSelectPlace PlayerSelectSlotPlace(int slot, bool wide) {
    // The slots' rectangles on the 1280 x 768 screen; the narrow screen
    // halves them and moves them 48 pixels down.
    static const float kLeft[8] = {144, 272, 400, 528, 656, 784, 920, 1040};
    static const float kRight[8] = {240, 368, 496, 624, 752, 880, 1016, 1144};
    const int s = slot < 0 || slot > 7 ? 0 : slot;
    const float top = 568.0f, bottom = 700.0f;
    if (wide) return {kLeft[s] / 2.0f, top / 1.6f, (kRight[s] - kLeft[s]) / 2.0f, (bottom - top) / 1.6f};
    return {kLeft[s] / 2.0f, top / 2.0f + 48.0f, (kRight[s] - kLeft[s]) / 2.0f, (bottom - top) / 2.0f};
}

std::vector<uint8_t> FlowSprBank(int32_t bank, bool wide) {
    switch (bank) {
        case 308: return Bank(29, ModeSelectLabels(27, wide), wide);
        case 309: return Bank(37, ModeSelectLabels(35, wide), wide);
        case 317: {
            Labels l;
            l[0] = {Quad(0, 0, 640, 480, {10, 10, 10, 255})};
            l[1] = {Text("STORY", 260, 220, 4.0f)};
            return Bank(1, l, wide, OUTLINE_SPR_FRAMES);
        }
        case 321: return Bank(132, PlayerSelectLabels(wide), wide);
        case 327: return Bank(5, PracticeSelectLabels(), wide);
        default: return {};
    }
}

bool FlowSprBanksWrite(const std::string& dataDir) {
    bool ok = true;
    // Each bank also under its overseas and 640x480 variants' names (the
    // game reads those in another region or screen mode): the same art, laid
    // out for 1280 x 768 but in the "_VGA" files.
    const struct {
        int32_t bank, variants[2];
    } banks[] = {{308, {-1, -1}}, {309, {310, -1}}, {317, {318, 319}}, {321, {322, 323}}, {327, {328, 329}}};
    for (const auto& b : banks) {
        for (int32_t file : {b.bank, b.variants[0], b.variants[1]}) {
            if (file < 0) continue;
            const std::string stem = DataBankStem(file);
            const bool vga = stem.size() > 4 && stem.compare(stem.size() - 4, 4, "_VGA") == 0;
            ok = SampleBankFileWrite(dataDir, stem, FlowSprBank(b.bank, !vga)) && ok;
        }
    }
    return ok;
}
