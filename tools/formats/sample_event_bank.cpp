#include "tools/formats/sample_event_bank.h"

#include <cstdio>

#include "platform/atomic_file.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/spr_art.h"

namespace {

// A caption on a band across a 640 x 480 layout.
std::vector<uint8_t> CutIn(const char* caption, float y, SprColour band, bool exit) {
    SprArtDesc d;
    d.pieces = {{"", 0.0f, y, 640.0f, 48.0f, 1.0f, band}, {caption, 40.0f, y + 8.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}};
    d.openFrames = 15;
    d.holdFrames = 90;
    d.closeFrames = 15;
    SprSceneDesc scene = SprArtScene(d);
    if (!exit) scene.animations.resize(2);
    return SprWriteScene(scene);
}

}  // namespace

std::vector<uint8_t> SampleEventBank() { return SampleMissionEventBank("MISSION 1", "WAREHOUSE"); }

std::vector<uint8_t> SampleMissionEventBank(const std::string& title, const std::string& place) {
    BankWriter w;
    // An event slot: effect data lasting the frames and its resource list.
    const auto slot = [&w](float frames) {
        w.AddChunk(0, SampleEventEffectData(frames));
        w.AddChunk(0, SampleEffectResources());
    };
    slot(SAMPLE_OPENING_EVENT_FRAMES);
    w.AddRaw(0, "HTEX", SprArtTexture());
    w.AddRaw(0, "HCSC", SprWriteTexList(SprArtTexList()));
    w.AddRaw(0, "HCSA", CutIn(title.c_str(), 64.0f, {0, 0, 160, 200}, true));
    w.AddRaw(0, "HCSA", CutIn(place.c_str(), 128.0f, {0, 80, 160, 200}, true));
    w.AddRaw(0, "HCSA", CutIn("DEFEAT THE RIVAL", 192.0f, {160, 0, 0, 200}, true));
    w.AddRaw(0, "HTEX", SprArtTexture());
    w.AddRaw(0, "HCSC", SprWriteTexList(SprArtTexList()));
    w.AddRaw(0, "HCSA", CutIn("READY", 320.0f, {0, 0, 0, 200}, false));
    w.AddRaw(0, "HCSA", CutIn("PRESS START TO SKIP", 384.0f, {0, 0, 0, 200}, false));
    // A boss event's cast: texture, list and its cut-ins.
    const auto bossCast = [&](const char* caption, bool ready) {
        w.AddRaw(0, "HTEX", SprArtTexture());
        w.AddRaw(0, "HCSC", SprWriteTexList(SprArtTexList()));
        w.AddRaw(0, "HCSA", CutIn(caption, 64.0f, {120, 0, 0, 200}, true));
        w.AddRaw(0, "HCSA", CutIn(title.c_str(), 128.0f, {120, 0, 0, 200}, true));
        if (ready) w.AddRaw(0, "HCSA", CutIn("READY", 320.0f, {0, 0, 0, 200}, false));
    };
    slot(SAMPLE_BOSS_EVENT_FRAMES);       // 11, 12: the boss event
    bossCast("BOSS", true);               // 13 to 17
    slot(SAMPLE_LAST_BOSS_EVENT_FRAMES);  // 18, 19: the last boss's event
    slot(SAMPLE_OPENING_EVENT_FRAMES);    // 20, 21: the opening event's 2-D variant
    bossCast("FINAL BOSS", false);  // 22 to 25
    return w.Write();
}

std::vector<uint8_t> SampleEvent2DBank() {
    BankWriter w;
    w.AddEmpty(0);
    static const char* const kCaptions[] = {"STAGE",  "MISSION", "START", "CLEAR", "FAILED", "TIME",
                                            "TARGET", "RIVAL",   "HIDE",  "SHOOT", "RELOAD", "GO"};
    for (int i = 0; i < 12; ++i) {
        w.AddRaw(0, "HCSA", CutIn(kCaptions[i], 96.0f + 24.0f * float(i % 4), {0, 60, 120, 200}, true));
    }
    while (w.ItemCount() < 20) w.AddEmpty(0);
    w.AddChunk(0, SampleEffectData());
    w.AddChunk(0, SampleEffectResources());
    while (w.ItemCount() < 109) w.AddEmpty(0);
    w.AddRaw(0, "HCSC", SprWriteTexList(SprArtTexList()));
    w.AddEmpty(0);
    w.AddRaw(0, "HTEX", SprArtTexture());
    return w.Write();
}

bool SampleEventBankWrite(const std::string& dataDir) {
    const std::vector<uint8_t> bank = SampleEventBank();
    if (bank.empty()) return false;
    bool ok = true;
    // The same bank under its narrow-screen and wide-screen names.
    for (const char* stem : {"ENG_mission_zp01_0", "mission_zp01_0"}) ok = SampleBankFileWrite(dataDir, stem, bank) && ok;
    return ok;
}
