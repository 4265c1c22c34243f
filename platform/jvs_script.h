// Per-frame cabinet inputs from a text file, for the scripted input source.
// One line gives one or more frames: an optional frame count, then the names
// of the inputs held in those frames ("test", "service", "start", "trigger",
// "offscreen", "pedala", "pedalb", "coin1", "coin2"); "-" or no name holds
// nothing. Blank lines and lines starting with '#' are skipped. Coins drop
// in the first frame of their line only. "aim=X,Y" points the gun at window
// pixel (X, Y) of a window of the given size (the gun reading of the live
// source) from that line on, until another aim changes it. A line "follow"
// asks that lines appended to the file while the program runs be played as
// they come (JvsScriptTail), so that a test can answer what the game shows.
//
//   # three frames of nothing, TEST held for two frames, then released
//   3
//   2 test
//   1 -
//   30 aim=100,240 trigger
#pragma once

#include <string>
#include <vector>

#include "platform/jvs_input_source.h"

// Limits that keep a script file reasonable.
inline constexpr long kJvsScriptMaxFramesPerLine = 100000;
inline constexpr size_t kJvsScriptMaxFrames = 1000000;

inline constexpr int kJvsScriptMaxAim = 100000;

// True with the frames; false with the first bad line's number and reason,
// and no frames. Aims are read for a window of width x height pixels;
// usesAim (when given) tells whether any line aims.
// `follows` (when given) tells whether a line says "follow"; `aimFrom` (when
// given) is the gun reading held before the first aim.
bool JvsParseScript(const std::string& text, std::vector<JvsInputState>* frames,
                    std::string* error, int width = 640, int height = 480, bool* usesAim = nullptr,
                    bool* follows = nullptr, const JvsInputState* aimFrom = nullptr);
// The same for a file; a file that cannot be read is an error too. `length`
// (when given) is the number of bytes read.
bool JvsLoadScript(const char* path, std::vector<JvsInputState>* frames, std::string* error,
                   int width = 640, int height = 480, bool* usesAim = nullptr,
                   bool* follows = nullptr, size_t* length = nullptr);

// The lines appended to a script file after its first `offset` bytes, read
// whole line by whole line as they arrive; the aim carries over from the
// frames played before.
class JvsScriptTail {
public:
    JvsScriptTail(std::string path, size_t offset, int width, int height)
        : m_path(std::move(path)), m_offset(offset), m_width(width), m_height(height) {}
    // Appends the frames of the whole lines added since the last call; a bad
    // line is reported on the debug output and skipped.
    void Read(std::vector<JvsInputState>* frames);

private:
    std::string m_path;
    size_t m_offset;
    int m_width, m_height;
};
