/*
 * Builds the sprite banks of the attract screens in memory and writes them to a data folder. Each
 * bank function lists numbered, tagged entries: pictures placed in 640 x 480 coordinates go
 * through SprArtLayoutPieces with the `wide` choice and become scene bytes, with texture lists,
 * textures and sound-key tables beside them. SprArtBank packs such a list into one byte vector.
 * AdvertiseBanksWrite builds the bytes anew for each file and passes them to WriteBank; no state
 * is kept between calls, so the builders can run in any order.
 */
#include "tools/formats/advertise_banks.h"

#include <cstdio>
#include <cstring>

#include "engine/archive/bank_stems.h"
#include "platform/atomic_file.h"
#include "tools/formats/alphabet_spr_bank.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/spr_art.h"

namespace {

// A scene whose animation 0 shows the pieces at once (the art's hold).
std::vector<uint8_t> AdvertiseStillScene(const std::vector<SprArtPiece>& pieces, uint32_t frames = 60) {
    SprArtDesc d;
    d.pieces = pieces;
    d.holdFrames = frames;
    SprSceneDesc scene = SprArtScene(d);
    // Animation 1 is the hold, so this replaces whatever animation 0 held; it relies on
    // SprArtScene returning at least two animations.
    scene.animations[0] = scene.animations[1];
    return SprWriteScene(scene);
}

// A scene that fades in over its frames (played once by its owner).
std::vector<uint8_t> AdvertiseOpeningScene(const std::vector<SprArtPiece>& pieces, uint32_t frames) {
    SprArtDesc d;
    d.pieces = pieces;
    d.openFrames = frames;
    return SprWriteScene(SprArtScene(d));
}

// The number only sets the entry's place in the bank: neither helper passes it on to the content.
SprArtItem TexList(int number) { return {number, "HCSC", SprWriteTexList(SprArtTexList())}; }
SprArtItem Texture(int number) { return {number, "HTEX", SprArtTexture()}; }

// One-key table of 32 bytes: the count at 4, then the key from 16 on as time (a float, frame 30),
// kind and id. The remaining bytes stay zero, and memcpy stores the values in the host's byte
// order.
std::vector<uint8_t> SoundKeys(int32_t id) {
    std::vector<uint8_t> t(32, 0);
    const int32_t count = 1, kind = 0;
    const float time = 30.0f;
    std::memcpy(&t[4], &count, 4);
    std::memcpy(&t[16], &time, 4);
    std::memcpy(&t[20], &kind, 4);
    std::memcpy(&t[24], &id, 4);
    return t;
}

bool WriteBank(const std::string& dataDir, int32_t file, const std::vector<uint8_t>& bank) {
    return SampleBankFileWrite(dataDir, DataBankStem(file), bank);
}

}  // namespace

std::vector<uint8_t> AdvertiseBank(bool wide) {
    // Colour of the frame in entry 2. Its bars span 116 to 524 across and 116 to 284 down; the
    // side bars run only from 120 to 280, between the top and bottom ones, so no corner is drawn
    // twice.
    const SprColour grey = {150, 150, 170, 255};
    // Both helpers capture `wide`, so an entry below can't mix layouts. The glyph scene of entry 0
    // bypasses them and picks its own scale instead.
    const auto StillScene = [wide](const std::vector<SprArtPiece>& pieces) {
        return AdvertiseStillScene(SprArtLayoutPieces(pieces, wide));
    };
    const auto OpeningScene = [wide](const std::vector<SprArtPiece>& pieces, uint32_t frames) {
        return AdvertiseOpeningScene(SprArtLayoutPieces(pieces, wide), frames);
    };
    // Text pieces give an 8 x 8 cell and a scale: "DUEL" is 4 cells of 8 at scale 4, 128 wide, so
    // x = 256 centres it on 320. Recompute x when a text or its scale changes. Entry numbers have
    // gaps (1, 4, 5 and 8).
    return SprArtBank({
        // The board identifiers' characters: the lines stand 15 pixels apart
        // on the 640 x 480 screen (30 on the wide one), a glyph 14.4 high.
        {0, "HCSA", SprGlyphScene(ALPHABET_SPR_GLYPHS, wide ? 2.0f : 0.9f, 60)},
        // The narrow screen's frame picture: a thin frame around the title.
        {2, "HCSA", StillScene({{"", 116.0f, 116.0f, 408.0f, 4.0f, 1.0f, grey},
                                {"", 116.0f, 280.0f, 408.0f, 4.0f, 1.0f, grey},
                                {"", 116.0f, 120.0f, 4.0f, 160.0f, 1.0f, grey},
                                {"", 520.0f, 120.0f, 4.0f, 160.0f, 1.0f, grey}})},
        {3, "HCSA", StillScene({{"", 80.0f, 60.0f, 480.0f, 360.0f, 1.0f, ADVERTISE_PAGE_B_COLOUR},
                                {"INFORMATION 2", 200.0f, 100.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}})},
        {6, "HCSA", StillScene({{"", 80.0f, 60.0f, 480.0f, 360.0f, 1.0f, ADVERTISE_PAGE_A_COLOUR},
                                {"INFORMATION", 220.0f, 100.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}})},
        {7, "HCSA", StillScene({{"", 80.0f, 60.0f, 480.0f, 360.0f, 1.0f, ADVERTISE_PAGE_A_COLOUR},
                                {"INFORMATION EN", 190.0f, 100.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}})},
        {9, "HCSA", StillScene({{"", 80.0f, 60.0f, 480.0f, 360.0f, 1.0f, ADVERTISE_WARNING_COLOUR},
                                {"WARNING", 264.0f, 200.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}})},
        {10, "HCSA", StillScene({{"", 120.0f, 120.0f, 400.0f, 160.0f, 1.0f, ADVERTISE_TITLE_COLOUR},
                                 {"DUEL", 256.0f, 168.0f, 8.0f, 8.0f, 4.0f, SPR_WHITE}})},
        {11, "HCSA", OpeningScene({{"COIN", 200.0f, 320.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}}, ADVERTISE_COIN_FRAMES)},
        {12, "HCSA", OpeningScene({{"COIN", 376.0f, 320.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}}, ADVERTISE_COIN_FRAMES)},
        {13, "HCSA", OpeningScene({{"", 0.0f, 0.0f, 640.0f, 480.0f, 1.0f, {255, 255, 255, 96}}}, ADVERTISE_FLASH_FRAMES)},
        {14, "HCSA", StillScene({{"PRESS START", 232.0f, 400.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}})},
        TexList(15), TexList(16), TexList(17), TexList(18),
        Texture(19), Texture(20), Texture(21), Texture(22),
    });
}

// Film n finds its sound keys in entry 3 + n, with ids 1100, 1101 and 1102 for the three films.
std::vector<uint8_t> AdvertiseDemoBank(bool wide) {
    return SprArtBank({
        {0, "HCSA", AdvertiseStillScene(SprArtLayoutPieces({{"DEMO", 16.0f, 16.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}}, wide))},
        TexList(1),
        Texture(2),
        {3, "SKDB", SoundKeys(ADVERTISE_DEMO_KEY_ID + 0)},
        {4, "SKDB", SoundKeys(ADVERTISE_DEMO_KEY_ID + 1)},
        {5, "SKDB", SoundKeys(ADVERTISE_DEMO_KEY_ID + 2)},
    });
}

std::vector<uint8_t> AdvertiseNoticeBank(bool wide) {
    return SprArtBank({
        {0, "HCSA", AdvertiseStillScene(SprArtLayoutPieces({{"", 440.0f, 8.0f, 192.0f, 24.0f, 1.0f, {0, 0, 0, 200}},
                                                            {"SINGLE PLAY", 448.0f, 12.0f, 8.0f, 8.0f, 1.0f, SPR_WHITE}},
                                                           wide))},
        TexList(1),
        Texture(2),
    });
}

// Each write stands to the left of `&& ok`, so a failed file doesn't stop the later ones from
// being tried, yet the result stays false.
bool AdvertiseBanksWrite(const std::string& dataDir) {
    // The wide layout, and the 640 x 480 one for the "_VGA" twin (the last
    // of each run of files).
    bool ok = WriteBank(dataDir, ADVERTISE_BANK, AdvertiseBank(true));
    ok = WriteBank(dataDir, ADVERTISE_BANK + 1, AdvertiseBank(false)) && ok;
    // Twins 0 and 1 are wide and twin 2 is narrow: banks 92 and 93 against 94 here, 201 and 202
    // against 203 below.
    for (int32_t twin = 0; twin < 3; ++twin) ok = WriteBank(dataDir, ADVERTISE_DEMO_BANK + twin, AdvertiseDemoBank(twin < 2)) && ok;
    for (int32_t twin = 0; twin < 3; ++twin) ok = WriteBank(dataDir, ADVERTISE_NOTICE_BANK + twin, AdvertiseNoticeBank(twin < 2)) && ok;
    return ok;
}
