// The opening event of the first story mission (scene 2) for the sample data
// set: bank 238, file "ENG_mission_zp01_0". Item 0 is the event's effect data
// and item 1 its resource list (the sample effect of "common": an emitter of
// textured quads at the event's placement, over after the opening event's
// frames, when the event ends by itself); actor 0 of the cast
// is the texture at item 2, its list at 3 and three cut-in scenes at 4 to 6
// (entry, hold, exit), actor 1 the texture at 7, its list at 8 and two
// scenes at 9 and 10.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int SAMPLE_EVENT_BANK = 238;
// How long the mission banks' event scenes last (frames): the opening event,
// the boss event after a boss mission's result and the last boss's.
constexpr float SAMPLE_OPENING_EVENT_FRAMES = 300.0f;
constexpr float SAMPLE_BOSS_EVENT_FRAMES = 240.0f;
constexpr float SAMPLE_LAST_BOSS_EVENT_FRAMES = 360.0f;

std::vector<uint8_t> SampleEventBank();
// The same layout with other captions on actor 0's first two cut-ins: the
// opening event of any mission bank.
// Items 11 to 25 add the boss event (effect data and resource list at 11 and
// 12, cast 13 to 17), the last boss's event (18 and 19, cast 22 to 25) and
// the opening event's 2-D variant, which the event scene reads from its own
// bank (20 and 21).
std::vector<uint8_t> SampleMissionEventBank(const std::string& title, const std::string& place);
// The mission events' 2-D bank ("mission00_spr"): captioned scenes at items 1
// to 12, the effect data and resource list at 20 and 21 (the items the scene
// table names for the 2-D variant), the third cast's
// texture list at 109 and texture at 111.
std::vector<uint8_t> SampleEvent2DBank();
// Writes the bank into dataDir; false with a message on standard error.
bool SampleEventBankWrite(const std::string& dataDir);
