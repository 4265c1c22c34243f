// The sample data set's placement files ("MxTestData/*.mxe"): every name the
// scene, mission and stage tables give, each placing a static model and a
// few gimmicks with their placement records (hiding places with their hide
// records).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

std::vector<std::pair<std::string, std::vector<uint8_t>>> SamplePlacementFiles();
