// Where texts collide: the check every screen-text test applies to the
// texts it recorded (each text a string with the ink boxes of its glyphs,
// window pixels): two texts whose glyph ink overlaps, and a text with ink
// outside the window, are faults, named with the texts and their boxes.
#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

struct InkBox {
    float x0, y0, x1, y1;
};
struct InkText {
    std::string text;
    std::vector<InkBox> glyphs;
};

// The box around a text's glyphs, as "(x0, y0)-(x1, y1)".
inline InkBox TextBounds(const InkText& t) {
    InkBox b = t.glyphs.empty() ? InkBox{0, 0, 0, 0} : t.glyphs.front();
    for (const InkBox& g : t.glyphs)
        b = {std::min(b.x0, g.x0), std::min(b.y0, g.y0), std::max(b.x1, g.x1), std::max(b.y1, g.y1)};
    return b;
}
inline std::string BoxText(const InkBox& b) {
    std::ostringstream s;
    s << "(" << std::lround(b.x0) << ", " << std::lround(b.y0) << ")-(" << std::lround(b.x1) << ", "
      << std::lround(b.y1) << ")";
    return s.str();
}
// Whether two boxes share more than `slack` pixels each way.
inline bool InkOverlaps(const InkBox& a, const InkBox& b, float slack = 0.5f) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > slack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > slack;
}
// A text named with its box.
inline std::string Named(const InkText& t) { return "\"" + t.text + "\" at " + BoxText(TextBounds(t)); }

// Texts overlapping texts (each pair once) and texts leaving the window.
inline std::vector<std::string> TextOverlapFaults(const std::vector<InkText>& texts, int width, int height) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            bool overlap = false;
            for (const InkBox& a : texts[i].glyphs)
                for (const InkBox& b : texts[j].glyphs) overlap = overlap || InkOverlaps(a, b);
            if (overlap) faults.push_back(Named(texts[i]) + " overlaps " + Named(texts[j]));
        }
        const InkBox b = TextBounds(texts[i]);
        if (!texts[i].glyphs.empty() &&
            (b.x0 < -0.5f || b.y0 < -0.5f || b.x1 > float(width) + 0.5f || b.y1 > float(height) + 0.5f))
            faults.push_back(Named(texts[i]) + " leaves the " + std::to_string(width) + "x" + std::to_string(height) +
                             " window");
    }
    return faults;
}

// The text with every digit as '#': texts that differ only in a count.
inline std::string MaskedDigits(std::string s) {
    for (char& c : s)
        if (c >= '0' && c <= '9') c = '#';
    return s;
}

// The faults of a run of frames, each kept once, at its first frame: faults
// that differ only in a count's digits are one.
class FrameFaults {
public:
    void Add(const std::string& screen, int frame, const std::vector<std::string>& faults) {
        for (const std::string& f : faults) {
            const std::string line = screen + ": " + f;
            const std::string key = MaskedDigits(line);
            if (std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end()) continue;
            m_keys.push_back(key);
            m_lines.push_back("frame " + std::to_string(frame) + ": " + line);
        }
    }
    // The faults kept so far (then forgotten).
    std::vector<std::string> Take() {
        std::vector<std::string> lines;
        lines.swap(m_lines);
        m_keys.clear();
        return lines;
    }

private:
    std::vector<std::string> m_keys, m_lines;
};
