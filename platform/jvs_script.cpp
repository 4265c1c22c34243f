#include "platform/jvs_script.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Sets the named input in the frame; false for an unknown name.
bool Apply(const std::string& name, JvsInputState* frame) {
    if (name == "-") return true;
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

bool IsCount(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool JvsParseScript(const std::string& text, std::vector<JvsInputState>* frames,
                    std::string* error) {
    std::vector<JvsInputState> out;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        long count = 1;
        if (IsCount(word)) {
            count = word.size() > 7 ? kJvsScriptMaxFramesPerLine + 1 : std::atol(word.c_str());
            if (count < 1 || count > kJvsScriptMaxFramesPerLine) {
                *error = "line " + std::to_string(number) + ": frame count \"" + word +
                         "\" is not between 1 and " + std::to_string(kJvsScriptMaxFramesPerLine);
                return false;
            }
            if (!(words >> word)) word = "-";
        }
        JvsInputState frame;
        do {
            if (!Apply(word, &frame)) {
                *error = "line " + std::to_string(number) + ": unknown input \"" + word + "\"";
                return false;
            }
        } while (words >> word);
        if (out.size() + size_t(count) > kJvsScriptMaxFrames) {
            *error = "line " + std::to_string(number) + ": more than " +
                     std::to_string(kJvsScriptMaxFrames) + " frames";
            return false;
        }
        out.push_back(frame);
        frame.coins[0] = frame.coins[1] = 0;
        out.insert(out.end(), size_t(count - 1), frame);
    }
    *frames = std::move(out);
    return true;
}

bool JvsLoadScript(const char* path, std::vector<JvsInputState>* frames, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = std::string("cannot read: ") + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return JvsParseScript(text.str(), frames, error);
}
