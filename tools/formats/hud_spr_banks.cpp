#include "tools/formats/hud_spr_banks.h"

#include <cstdio>

#include "platform/atomic_file.h"
#include "tools/formats/spr_art.h"

namespace {

// A scene of the pieces whose animations are still, of the given lengths.
SprSceneDesc HudStillScene(const std::vector<SprArtPiece>& pieces, const std::vector<uint32_t>& frames) {
    SprArtDesc d;
    d.pieces = pieces;
    SprSceneDesc scene = SprArtScene(d);
    SprAnimationDesc still = scene.animations[1];
    still.elements[0].tracks[SPR_TRACK_TINT] = SprTrackDesc{};
    scene.animations.clear();
    for (uint32_t f : frames) {
        still.frameCount = f;
        scene.animations.push_back(still);
    }
    return scene;
}

SprArtPiece HudQuad(float x, float y, float w, float h, SprColour colour) {
    return {"", x, y, w, h, 1.0f, colour};
}

SprArtPiece HudText(const char* text, float x, float y) { return {text, x, y, 8.0f, 8.0f, 1.0f, SPR_WHITE}; }

// A bar centred on the origin whose width runs from full at frame 0 to none
// at the last frame (scaled from its left edge).
SprSceneDesc HudGaugeScene(SprColour colour, bool shrinking) {
    SprSceneDesc scene = HudStillScene(
        {HudQuad(-HUD_GAUGE_WIDTH / 2, -HUD_GAUGE_HEIGHT / 2, HUD_GAUGE_WIDTH, HUD_GAUGE_HEIGHT, colour)},
        {HUD_GAUGE_FRAMES});
    if (shrinking) {
        scene.animations[0].elements[1].tracks[SPR_TRACK_SCALE_X].keys = {
            SprFloatKey(0, 1.0f), SprFloatKey(int32_t(HUD_GAUGE_FRAMES), 0.0f)};
    }
    return scene;
}

std::vector<uint8_t> Scene(const SprSceneDesc& scene) { return SprWriteScene(scene); }

std::vector<uint8_t> TexList() { return SprWriteTexList(SprArtTexList()); }

}  // namespace

std::vector<uint8_t> HudSprBank(int missingItem) {
    const float c = HUD_SIGHT_CROSS_HALF, m = HUD_SIGHT_MARK_HALF;
    const SprSceneDesc cross = HudStillScene({HudQuad(-c, -1.0f, 2 * c, 2.0f, HUD_SIGHT_CROSS_COLOUR),
                                              HudQuad(-1.0f, -c, 2.0f, 2 * c, HUD_SIGHT_CROSS_COLOUR)},
                                             {60});
    const SprSceneDesc markE = HudStillScene({HudQuad(-m, -m, 2 * m, 2 * m, HUD_SIGHT_MARK_COLOUR)},
                                             {HUD_SIGHT_MARK_FRAMES});
    const SprSceneDesc markC = HudStillScene({HudQuad(-c - 8.0f, -c - 8.0f, 6.0f, 6.0f, SPR_WHITE)},
                                             {HUD_SIGHT_MARK_FRAMES});
    const SprSceneDesc markD = HudStillScene({HudQuad(c + 2.0f, c + 2.0f, 6.0f, 6.0f, SPR_WHITE)},
                                             {HUD_SIGHT_MARK_FRAMES});
    const SprSceneDesc arc = HudStillScene({HudQuad(c + 4.0f, -2.0f, 12.0f, 4.0f, {255, 255, 0, 255})},
                                           {HUD_SIGHT_ARC_FRAMES[0], HUD_SIGHT_ARC_FRAMES[1]});
    auto bullet = [](float w, float h) { return Scene(HudStillScene({HudQuad(0, 0, w, h, {255, 200, 0, 255})}, {30})); };
    auto guide = [](const char* text, uint32_t animations) {
        return Scene(HudStillScene({HudText(text, 0, 0)}, std::vector<uint32_t>(animations, 30)));
    };
    return SprArtBank({
                          {11, "HCSA", Scene(markD)},
                          {12, "HCSA", Scene(markE)},
                          {15, "HCSA", bullet(8, 16)},
                          {29, "HCSA", guide("LEFT", 1)},
                          {38, "HCSA", guide("STEP", 2)},
                          {57, "HCSA", guide("RIGHT", 1)},
                          {74, "HCSA", Scene(cross)},
                          {76, "HCSA", guide("HIT", 1)},
                          {77, "HCSA", guide("MOVE", 1)},
                          {79, "HCSA", bullet(6, 12)},
                          {80, "HCSA", bullet(12, 24)},
                          {81, "HCSA", bullet(12, 24)},
                          {82, "HCSA", bullet(10, 20)},
                          {85, "HCSA", Scene(markC)},
                          {87, "HCSA", Scene(arc)},
                          {112, "HCSC", TexList()},
                          {114, "HCSC", TexList()},
                          {115, "HCSC", TexList()},
                          {119, "HTEX", SprArtTexture()},
                          {121, "HTEX", SprArtTexture()},
                          {122, "HTEX", SprArtTexture()},
                      },
                      missingItem);
}

std::vector<uint8_t> HudMissionSprBank(int missingItem) {
    return SprArtBank({
                          {0, "HCSA", Scene(HudGaugeScene(HUD_BACK_COLOUR, false))},
                          {6, "HCSA", Scene(HudStillScene({HudText("GO", 0, 0)}, {30}))},
                          {17, "HCSA", Scene(HudGaugeScene(HUD_LIFE_COLOUR, true))},
                          {18, "HCSA", Scene(HudGaugeScene(HUD_DROP_COLOUR, true))},
                          {28, "HCSC", TexList()},
                          {29, "HCSC", TexList()},
                          {35, "HTEX", SprArtTexture()},
                          {36, "HTEX", SprArtTexture()},
                      },
                      missingItem);
}

bool HudSprBanksWrite(const std::string& dataDir) {
    const std::vector<uint8_t> hud = HudSprBank(), mission = HudMissionSprBank();
    const struct {
        const char* stem;
        const std::vector<uint8_t>* bytes;
    } files[] = {{"test_spr", &hud},
                 {"test_spr_ENG", &hud},
                 {"test_spr_VGA", &hud},
                 {"mission_commonspr", &mission},
                 {"mission_commonspr_VGA", &mission}};
    bool ok = true;
    for (const auto& f : files) {
        const std::string path = dataDir + "/" + f.stem + ".bnk";
        if (!PlatformWriteFileAtomic(path, f.bytes->data(), f.bytes->size())) {
            std::fprintf(stderr, "make_sample_data: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}
