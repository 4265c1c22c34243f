#include "tools/formats/overlay_spr_banks.h"

#include <cstdio>

#include "platform/atomic_file.h"
#include "tools/formats/hud_spr_banks.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/spr_art.h"

namespace {

SprArtPiece OvText(const std::string& text, float x, float y, float scale, SprColour colour = SPR_WHITE) {
    return {text, x * scale, y * scale, 8.0f, 8.0f, scale, colour};
}

SprArtPiece OvQuad(float x, float y, float w, float h, float scale, SprColour colour) {
    return {"", x * scale, y * scale, w * scale, h * scale, 1.0f, colour};
}

SprArtItem OvScene(int item, const std::vector<SprArtPiece>& pieces, uint32_t frames) {
    return {item, "HCSA", SprWriteScene(HudStillScene(pieces, {frames}))};
}

void OvAddTexture(std::vector<SprArtItem>* items, int texList, int texture) {
    items->push_back({texList, "HCSC", SprWriteTexList(SprArtTexList())});
    items->push_back({texture, "HTEX", SprArtTexture()});
}

// A frame's four edges round the box (x, y, w, h), in scene pixels: the
// play time's digits, drawn at the frame's own depth by other sprites, show
// inside it whichever the render queue draws last.
std::vector<SprArtPiece> OvFrame(float x, float y, float w, float h) {
    const SprColour c = {120, 120, 170, 255};
    const float e = 2.0f;
    return {OvQuad(x, y, w, e, 1.0f, c), OvQuad(x, y + h - e, w, e, 1.0f, c), OvQuad(x, y + e, e, h - 2 * e, 1.0f, c),
            OvQuad(x + w - e, y + e, e, h - 2 * e, 1.0f, c)};
}

// A digit glyph from the scene's origin.
SprArtItem OvDigit(int item, int digit, float scale, SprColour colour = SPR_WHITE) {
    return OvScene(item, {OvText(std::to_string(digit), 0.0f, 0.0f, scale, colour)}, OVERLAY_ART_FRAMES);
}

// The credit scenes' roles by item.
enum class OvRole { Label, Free, Number, Bar, Place, Covered, Needed, More, TitleNone, TitleSome, Insert, InsertMore, Blink };

OvRole OvCreditItemRole(int item) {
    if (item == 1) return OvRole::Free;
    if (item <= 2) return OvRole::Label;
    if (item <= 21) return OvRole::Number;
    if (item == 22) return OvRole::Bar;
    static const int kPlaces[] = {24, 25, 26, 27, 38, 39, 40, 41, 49, 50, 51, 52, 53, 54, 66, 67, 68, 69, 70, 71};
    for (int p : kPlaces) {
        if (p == item) return OvRole::Place;
    }
    static const int kCoveredItems[] = {28, 29, 42, 43, 55, 56, 72, 79};
    for (int c : kCoveredItems) {
        if (c == item) return OvRole::Covered;
    }
    if (item == 36) return OvRole::TitleNone;
    if (item == 37) return OvRole::TitleSome;
    if (item == 63) return OvRole::Insert;
    if (item == 64) return OvRole::InsertMore;
    if (item == 65) return OvRole::Blink;
    static const int kMoreItems[] = {33, 34, 35, 46, 47, 48, 60, 61, 62, 76, 77, 78};
    for (int m : kMoreItems) {
        if (m == item) return OvRole::More;
    }
    return OvRole::Needed;
}

// The title's two lines: the items of the versus price's messages (cost 1)
// and of the story price's (cost 3), of either region.
enum class TitleLine { None, Versus, Story };

TitleLine OvCreditTitleLine(int item) {
    static const int kVersus[] = {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
    static const int kStory[] = {23, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48};
    for (int v : kVersus)
        if (v == item) return TitleLine::Versus;
    for (int v : kStory)
        if (v == item) return TitleLine::Story;
    return TitleLine::None;
}

}  // namespace

SprColour CreditArtDigitColour(int code) {
    return {uint8_t(250 - 20 * code), uint8_t(40 + 20 * code), uint8_t(code % 2 == 0 ? 60 : 200), 255};
}

SprColour BattleArtDigitColour(int digit) { return {255, uint8_t(120 + 12 * digit), 40, 255}; }

std::vector<uint8_t> BattleCommonSprBank(float scale, int missingItem) {
    const uint32_t f = OVERLAY_ART_FRAMES;
    std::vector<SprArtItem> items = {
        OvScene(0, {OvText("WINS", 250.0f, 33.0f, scale, {255, 220, 0, 255})}, f),
        OvScene(1, {OvText("VERSUS", 250.0f, 33.0f, scale)}, f),
        OvScene(4, {OvText("LINK BATTLE", 250.0f, 33.0f, scale)}, f),
    };
    // The play-time frame (its edges) round the six digits, its TIME label
    // left of it (on the 640 x 480 screen over its left end). The 640 x 480 layout sets the digits 413 below the
    // frame's place (48 lower), 7.5 pixels apart: there the digits keep
    // their full size (at half size they drew under a texel a pixel and
    // lost their strokes, the label shrank to a speck at the window's edge),
    // the frame reaches the window's foot, the label stands clear of the
    // cover guide's LEFT.
    const bool narrow = scale < 1.0f;
    const float digitScale = narrow ? 1.0f : scale;
    std::vector<SprArtPiece> time = OvFrame(44.0f * scale, 722.0f * scale, 132.0f * scale, 32.0f * scale);
    time.push_back(OvText("TIME", 4.0f, 730.0f, scale));
    if (narrow) {
        time = OvFrame(22.0f, 409.0f, 68.0f, 23.0f);
        time.push_back(OvText("TIME", 22.0f, 391.0f, 1.0f));
    }
    items.push_back(OvScene(6, time, f));
    for (int d = 0; d < 10; ++d) items.push_back(OvDigit(7 + d, d, scale, {255, 220, 0, 255}));
    for (int d = 0; d < 10; ++d) items.push_back(OvDigit(17 + d, d, digitScale, BattleArtDigitColour(d)));
    // The win count's texture list and texture, then the play time's.
    for (int item : {27, 28}) items.push_back({item, "HCSC", SprWriteTexList(SprArtTexList())});
    for (int item : {29, 30}) items.push_back({item, "HTEX", SprArtTexture()});
    return SprArtBank(items, missingItem);
}

std::vector<uint8_t> StateMissionBank(float scale, int missingItem) {
    const uint32_t f = OVERLAY_ART_FRAMES;
    std::vector<SprArtItem> items = {
        OvScene(0, {OvText("FIGHT", 150.0f, 33.0f, scale)}, f),
        OvScene(1, {OvText("SPECIAL MISSION", 100.0f, 33.0f, scale)}, f),
        OvScene(2, {OvText("MISSION", 150.0f, 33.0f, scale)}, f),
        OvScene(3, {OvText("VS", 320.0f, 33.0f, scale)}, f),
    };
    for (int picture = 0; picture < 35; ++picture) {
        const uint8_t shade = uint8_t(60 + 5 * picture);
        items.push_back(OvScene(4 + picture,
                              {OvQuad(320.0f, 20.0f, 48.0f, 40.0f, scale, {shade, 120, uint8_t(255 - shade), 255}),
                               OvText(std::to_string(picture), 326.0f, 30.0f, scale)},
                              f));
    }
    for (int d = 0; d < 10; ++d) items.push_back(OvDigit(39 + d, d, scale));
    OvAddTexture(&items, 51, 52);
    return SprArtBank(items, missingItem);
}

std::vector<uint8_t> CreditBank(bool narrow, int missingItem) {
    // Wide places; the narrow screen's are x / 2 and 276 higher (glyphs keep
    // their size).
    const float sx = narrow ? 0.5f : 1.0f, dy = narrow ? -276.0f : 0.0f;
    auto at = [&](const std::string& text, float x, float y, SprColour c = SPR_WHITE) {
        return SprArtPiece{text, x * sx, y + dy, 8.0f, 8.0f, 1.0f, c};
    };
    // A message's text from x 700; the number it needs follows it, a
    // glyph's gap after the longest text.
    constexpr float kTextX = 700.0f, kNumberGap = 16.0f * 8.0f;
    auto number = [&](float y) {
        SprArtPiece p = at("", kTextX, y);
        p.x += kNumberGap;
        return p;
    };
    const SprColour yellow = {255, 230, 0, 255};
    std::vector<SprArtItem> items;
    for (int item = 0; item < 80; ++item) {
        // The title shows the messages of versus (its price, cost 1) and of
        // story (cost 3) at once: each on its own line under the title's
        // PRESS START, named; the others take turns on the message line.
        const TitleLine line = OvCreditTitleLine(item);
        const float y = line == TitleLine::Versus ? 716.0f : line == TitleLine::Story ? 734.0f : 690.0f;
        std::vector<SprArtPiece> pieces;
        switch (OvCreditItemRole(item)) {
        case OvRole::Label: pieces = {at("CREDIT", 1000.0f, 730.0f)}; break;
        case OvRole::Free: pieces = {at("FREE PLAY", 1100.0f, 730.0f, yellow)}; break;
        case OvRole::Number: {
            const int code = (item - 2) % 10;  // items 3 to 11 are 1 to 9, 12 to 21 are 0 to 9
            pieces = {{std::to_string(code), 0.0f, 0.0f, 8.0f, 8.0f, 1.0f, CreditArtDigitColour(code)}};
            break;
        }
        case OvRole::Bar: pieces = {{"", 3.0f, 1.0f, 2.0f, 14.0f, 1.0f, CreditArtDigitColour(10)}}; break;
        case OvRole::Place: pieces = {number(y)}; break;
        case OvRole::Covered: pieces = {at("PRESS START", kTextX, y)}; break;
        case OvRole::Needed: pieces = {at("CREDITS TO PLAY", kTextX, y)}; break;
        case OvRole::More: pieces = {at("CREDITS MORE", kTextX, y)}; break;
        case OvRole::TitleNone: pieces = {at("INSERT COIN", 560.0f, 560.0f, yellow)}; break;
        case OvRole::TitleSome: pieces = {at("INSERT MORE COIN", 540.0f, 560.0f, yellow)}; break;
        case OvRole::Insert: pieces = {at("INSERT COIN", kTextX, y)}; break;
        case OvRole::InsertMore: pieces = {at("INSERT MORE COIN", kTextX, y)}; break;
        case OvRole::Blink: pieces = {at("PRESS START", kTextX, y, yellow)}; break;
        }
        if (line != TitleLine::None && OvCreditItemRole(item) != OvRole::Place) {
            SprArtPiece name = at(line == TitleLine::Versus ? "VERSUS" : "STORY", kTextX, y);
            name.x -= 7.0f * 8.0f;
            pieces.push_back(name);
        }
        // Each text on a black plate of its own, drawn first: the overlay
        // stands over every screen (the ranking movie's white bar, ...).
        std::vector<SprArtPiece> plated;
        for (const SprArtPiece& p : pieces)
            if (!p.text.empty()) plated.push_back(SprArtPlate(p, 2.0f, {0, 0, 0, 255}));
        plated.insert(plated.end(), pieces.begin(), pieces.end());
        items.push_back(OvScene(item, plated, CREDIT_ART_FRAMES));
    }
    OvAddTexture(&items, 80, 81);
    return SprArtBank(items, missingItem);
}

bool OverlaySprBanksWrite(const std::string& dataDir) {
    const std::vector<uint8_t> battle = BattleCommonSprBank(1.0f), battleVga = BattleCommonSprBank(0.5f);
    const std::vector<uint8_t> mission = StateMissionBank(1.0f), missionVga = StateMissionBank(0.5f);
    const std::vector<uint8_t> credit = CreditBank(false), creditVga = CreditBank(true);
    const struct {
        const char* stem;
        const std::vector<uint8_t>* bytes;
    } files[] = {{"battle_commonspr", &battle}, {"battle_commonspr_ENG", &battle},
                 {"battle_commonspr_VGA", &battleVga}, {"state_mission", &mission},
                 {"state_mission_ENG", &mission}, {"state_mission_VGA", &missionVga},
                 {"credit", &credit}, {"credit_VGA", &creditVga}};
    bool ok = true;
    for (const auto& f : files) ok = SampleBankFileWrite(dataDir, f.stem, *f.bytes) && ok;
    return ok;
}
