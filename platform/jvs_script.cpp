/*
 * Turns script text into one JvsInputState per frame, and later adds frames from lines appended to
 * the file. JvsParseScript works line by line on a local list and hands it over only when the
 * whole text has passed. JvsLoadScript reads a file in one go and runs it through that parser; the
 * byte count it reports is the kind of offset a JvsScriptTail starts from. JvsScriptTail::Read
 * sends new whole lines through the same parser, with the last known frame supplying the gun
 * reading.
 */
#include "platform/jvs_script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Sets the named input in the frame; false for an unknown name.
bool Apply(const std::string& name, JvsInputState* frame) {
    // "-" is a known name that sets nothing, so "5 -" gives five idle frames.
    if (name == "-") return true;
    // Names only switch inputs on, so several on a line combine. Coins are set to 1 and not added
    // up: "coin1 coin1" still drops one coin.
    if (name == "test") frame->test = true;
    else if (name == "service") frame->service = true;
    else if (name == "start") frame->start = true;
    else if (name == "trigger") frame->trigger = true;
    else if (name == "offscreen") frame->offScreen = true;
    else if (name == "pedala") frame->pedalA = true;
    else if (name == "pedalb") frame->pedalB = true;
    else if (name == "coin1") frame->coins[0] = 1;
    else if (name == "coin2") frame->coins[1] = 1;
    else return false;
    return true;
}

// "aim=X,Y" with X and Y whole numbers 0..kJvsScriptMaxAim.
bool ParseAim(const std::string& word, int* x, int* y) {
    const size_t comma = word.find(',');
    // Once the prefix has matched, the first comma lies at index 4 or later, so comma - 4 below
    // cannot wrap.
    if (word.compare(0, 4, "aim=") != 0 || comma == std::string::npos) return false;
    const std::string xs = word.substr(4, comma - 4), ys = word.substr(comma + 1);
    for (const std::string* s : {&xs, &ys}) {
        // At most six digits keeps atoi well inside int. A sign or a second comma fails the digit
        // test.
        if (s->empty() || s->size() > 6) return false;
        for (char c : *s)
            if (c < '0' || c > '9') return false;
    }
    *x = std::atoi(xs.c_str());
    *y = std::atoi(ys.c_str());
    return *x <= kJvsScriptMaxAim && *y <= kJvsScriptMaxAim;
}

// Digits only, so "-" is no count and goes on to Apply as a name.
bool IsCount(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// On failure only error is written; frames and the two flags keep what they held.
bool JvsParseScript(const std::string& text, std::vector<JvsInputState>* frames,
                    std::string* error, int width, int height, bool* usesAim, bool* follows,
                    const JvsInputState* aimFrom) {
    std::vector<JvsInputState> out;
    JvsInputState aim;  // the gun reading kept from line to line
    if (aimFrom != nullptr) aim = *aimFrom;
    bool aimed = false, follow = false;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string word;
        // Extraction skips white space, including the '\r' of a CRLF line, so a line of blanks
        // yields no word. '#' starts a comment only as the line's first character after blanks.
        if (!(words >> word) || word[0] == '#') continue;
        std::string after;
        // Only a lone "follow" counts. With more words after it the line is parsed as inputs, and
        // Apply refuses the name.
        if (word == "follow" && !(words >> after)) {
            follow = true;
            continue;
        }
        // The look-ahead may have used up a word or reached the end of the line, so the state is
        // cleared and the line read again from its start.
        words.clear();
        words.str(line);
        words >> word;
        long count = 1;
        if (IsCount(word)) {
            // More than seven digits become limit + 1 without calling atol, so an overlong number
            // is refused and cannot overflow.
            count = word.size() > 7 ? kJvsScriptMaxFramesPerLine + 1 : std::atol(word.c_str());
            if (count < 1 || count > kJvsScriptMaxFramesPerLine) {
                *error = "line " + std::to_string(number) + ": frame count \"" + word +
                         "\" is not between 1 and " + std::to_string(kJvsScriptMaxFramesPerLine);
                return false;
            }
            // A bare count such as "3" holds nothing; without the "-" the number itself would
            // reach Apply.
            if (!(words >> word)) word = "-";
        }
        JvsInputState frame;
        do {
            if (word.compare(0, 4, "aim=") == 0) {
                int x = 0, y = 0;
                if (!ParseAim(word, &x, &y)) {
                    *error = "line " + std::to_string(number) + ": bad aim \"" + word +
                             "\" (aim=X,Y in window pixels)";
                    return false;
                }
                // The reading goes into aim, not into the frame, so later lines keep it.
                aim.gunX = JvsGunReading(x, width);
                aim.gunY = JvsGunReading(y, height);
                aimed = true;
                // In a do-while, continue jumps to the condition, which reads the next word.
                continue;
            }
            if (!Apply(word, &frame)) {
                *error = "line " + std::to_string(number) + ": unknown input \"" + word + "\"";
                return false;
            }
        } while (words >> word);
        // Checked before anything is appended, so one line cannot push the list past the limit.
        // Only frames of this call count.
        if (out.size() + size_t(count) > kJvsScriptMaxFrames) {
            *error = "line " + std::to_string(number) + ": more than " +
                     std::to_string(kJvsScriptMaxFrames) + " frames";
            return false;
        }
        // Copied after all words are read, so the last aim on a line holds for all of its frames,
        // even for inputs named before it.
        frame.gunX = aim.gunX;
        frame.gunY = aim.gunY;
        out.push_back(frame);
        // The first frame is already stored with its coins; the copies get none. "3 coin1" gives
        // coin counts 1, 0, 0.
        frame.coins[0] = frame.coins[1] = 0;
        out.insert(out.end(), size_t(count - 1), frame);
    }
    *frames = std::move(out);
    if (usesAim != nullptr) *usesAim = aimed;
    if (follows != nullptr) *follows = follow;
    return true;
}

bool JvsLoadScript(const char* path, std::vector<JvsInputState>* frames, std::string* error, int width,
                   int height, bool* usesAim, bool* follows, size_t* length) {
    // Binary mode keeps the byte count equal to the file offset.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = std::string("cannot read: ") + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    if (length != nullptr) *length = all.size();
    return JvsParseScript(all, frames, error, width, height, usesAim, follows);
}

void JvsScriptTail::Read(std::vector<JvsInputState>* frames) {
    // Opened anew on each call; a file that cannot be opened just adds no frames this time.
    std::ifstream in(m_path, std::ios::binary);
    if (!in || !in.seekg(std::streamoff(m_offset))) return;
    std::ostringstream text;
    text << in.rdbuf();
    std::string added = text.str();
    // A line still being written stays for a later call. Of "2 test\n1 st" the first 7 bytes are
    // taken and "1 st" is left.
    const size_t end = added.rfind('\n');
    if (end == std::string::npos) return;
    added.resize(end + 1);
    // Advanced before the parse, so a refused batch is reported once and not read again.
    m_offset += added.size();
    const JvsInputState last = frames->empty() ? JvsInputState() : frames->back();
    std::vector<JvsInputState> more;
    std::string error;
    if (!JvsParseScript(added, &more, &error, m_width, m_height, nullptr, nullptr, &last)) {
        std::fprintf(stderr, "game: appended input script lines refused: %s\n", error.c_str());
        return;
    }
    frames->insert(frames->end(), more.begin(), more.end());
}
