// The opening event of the first story mission (scene 2) for the sample data
// set: bank 238, file "ENG_mission_zp01_0". Item 0 is the event's effect data
// and item 1 its resource list (the sample effect of "common": an endless
// emitter of textured quads at the event's placement); actor 0 of the cast
// is the texture at item 2, its list at 3 and three cut-in scenes at 4 to 6
// (entry, hold, exit), actor 1 the texture at 7, its list at 8 and two
// scenes at 9 and 10.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int SAMPLE_EVENT_BANK = 238;

std::vector<uint8_t> SampleEventBank();
// Writes the bank into dataDir; false with a message on standard error.
bool SampleEventBankWrite(const std::string& dataDir);
