// The stages' names in the sample art (the versus screen's and the result
// page's captions), by stage number 0 to 8.
#pragma once

inline constexpr const char* SAMPLE_STAGE_NAMES[9] = {"WAREHOUSE", "HONG KONG", "DESERT", "SUBWAY", "JAPAN",
                                                      "MANSION",   "FACTORY",   "SHIP",   "WAREHOUSE"};
