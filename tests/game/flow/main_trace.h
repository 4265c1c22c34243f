// The game main's states in the order its trace lines ("flow: main N") name
// them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<int32_t> MainTraceStates(const std::string& trace) {
    std::vector<int32_t> states;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        int n = 0;
        if (std::sscanf(line.c_str(), "flow: main %d", &n) == 1) states.push_back(n);
    }
    return states;
}
