// The lines a normal run of the game prints (power-on, the attract cycle and
// a coined game on the sample data set): every line is one of the
// informational lines listed here; a warning or an error line of any kind is
// not.
#pragma once

#include <sstream>
#include <string>

// The lines of a normal run, each with why it is printed. A line of the
// debug output carries its 9-character channel prefix ("00000000/").
struct NormalRunLine {
    const char* start;  // the line, or its start where `prefix` is set
    bool prefix;
};
inline constexpr NormalRunLine kNormalRunLines[] = {
    // The traces the test asks for (GAME_TRACE_FLOW=1).
    {"flow: ", true},
    {"sound: ", true},
    // The application object's start and end.
    {"MyApp::Initialize()", false},
    {"MyApp::Finalize()", false},
    // The window's GL context released at the end.
    {"Release Context", false},
    // A display without video-mode switching (the test's X server): the
    // game opens a window of the mode's size instead.
    {"Change Resolution[", true},
    // The graphics buffers and the file devices made at start-up.
    {"Buffer::Create ", true},
    {"bufferini ", true},
    {"assigned: ", true},
    // Power-on prints the settings it runs with; the versus and the story
    // difficulty share the label DIFFICULTY.
    {"DIFFICULTY ........ ", true},
    {"MATCHCOUNT ........ ", true},
    {"MISSIONPOINT ...... ", true},
    {"MAXMISSIONPOINT ... ", true},
    {"ADVERSOUND ........ ", true},
    {"CABINETID  ........ ", true},
    // The sample set's pad assignment loaded.
    {"PAD ASSIGN SUCCESS", false},
    // The scene's load list names each companion bank it adds (a debug line
    // of the warning level by design): the demonstration's scene.
    {"Additional ", true},
    // The event scene names the bank and items of a mission's opening event
    // (a debug line of the warning level by design).
    {"EVENTABE BANK ", true},
};

inline bool NormalRunLineAllowed(std::string line) {
    if (line.size() > 9 && line[8] == '/') line.erase(0, 9);
    for (const NormalRunLine& a : kNormalRunLines) {
        if (a.prefix ? line.rfind(a.start, 0) == 0 : line == a.start) return true;
    }
    return false;
}

// The lines of the output beyond the informational ones, one a line.
inline std::string NormalRunUnexpectedLines(const std::string& output) {
    std::istringstream lines(output);
    std::string line, unexpected;
    while (std::getline(lines, line)) {
        if (!NormalRunLineAllowed(line)) unexpected += line + "\n";
    }
    return unexpected;
}
