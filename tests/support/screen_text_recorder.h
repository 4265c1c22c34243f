// Where texts are drawn: a sprite sink that passes every call on to the
// primitive lists and keeps, per frame, each glyph of the sample art's
// glyph texture drawn on the screen (its character, its ink box in window
// pixels, its alpha). The art's glyph cells are 8 x 16 texels of a
// 128 x 128 texture (digits, then letters); a glyph's ink stands in texels
// 1 to 6 across and 1 to 15 down of its cell. Glyphs that are adjacent on
// one row form a text; two glyphs whose ink overlaps, or ink outside the
// window, is a fault, named with the texts it belongs to; so is a text that
// an opaque panel of the art (a quad of its white block) covers, a tenth of
// a glyph's ink or more: one nearer in depth, or as near and drawn later in
// the same draw, or as near from another draw (the render queue orders the
// draws of one depth as it likes).
// Also faults where a test asks: the sample art's stand-in texts, rows (a
// label with a value before its points) that read another value, texts
// off the plates they stand on, and texts whose ink does not stand out from
// their plate as seen through the see-through quads that may lie over them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/sprite/player/spr_prim_sink.h"
#include "tests/support/text_overlap.h"

struct DrawnGlyph {
    char c;
    float x0, y0, x1, y1;  // ink box, window pixels
    int list;               // the sprite list (one player's draw) it came in
    float z;                // depth (the draw order's)
    int sequence;           // order of drawing in the frame
    uint32_t colour;        // 0xAARRGGBB: the white glyph's ink as drawn
};
// A quad of the art's white block: opaque (a panel, a bar, a box), or
// see-through (a veil: alpha under 200).
struct DrawnPanel {
    float x0, y0, x1, y1;
    float z;
    int sequence;
    int list;
    uint32_t colour = 0xFFFFFFFFu;
};

class ScreenTextRecorder {
public:
    ScreenTextRecorder(int width, int height) : m_width(width), m_height(height) {
        s_current = this;
        m_next = SprPrimSinkGet();
        SprPrimSinkSet(&kSink);
    }
    ~ScreenTextRecorder() {
        SprPrimSinkSet(m_next);
        s_current = nullptr;
    }
    ScreenTextRecorder(const ScreenTextRecorder&) = delete;
    ScreenTextRecorder& operator=(const ScreenTextRecorder&) = delete;

    // Forgets the glyphs kept so far (call before each frame).
    void NewFrame() {
        m_glyphs.clear();
        m_panels.clear();
        m_veils.clear();
        m_sequence = 0;
    }
    const std::vector<DrawnGlyph>& Glyphs() const { return m_glyphs; }
    // The frame's opaque panels (quads of the art's white block).
    const std::vector<DrawnPanel>& Panels() const { return m_panels; }

    // The texts of the frame (glyphs adjacent on one row), left to right,
    // top to bottom, with their boxes.
    struct Text {
        std::string text;
        float x0, y0, x1, y1;
    };
    std::vector<Text> Texts() const {
        std::vector<Text> out;
        for (const Group& g : Groups()) out.push_back({g.text, g.x0, g.y0, g.x1, g.y1});
        return out;
    }
    // The frame's texts joined by " / ".
    std::string Reading() const {
        std::string s;
        for (const Text& t : Texts()) s += (s.empty() ? "" : " / ") + t.text;
        return s;
    }

    // The frame's faults: texts whose ink overlaps, ink outside the window
    // (TextOverlapFaults); texts that an opaque panel in front covers.
    std::vector<std::string> Faults() const {
        const std::vector<Group> groups = Groups();
        std::vector<InkText> texts;
        for (const Group& g : groups) {
            InkText t{g.text, {}};
            for (size_t i : g.members) t.glyphs.push_back(Ink(m_glyphs[i]));
            texts.push_back(std::move(t));
        }
        std::vector<std::string> faults = TextOverlapFaults(texts, m_width, m_height);
        for (size_t k = 0; k < groups.size(); ++k) {
            for (const DrawnPanel& p : m_panels) {
                bool covered = false;
                for (size_t i : groups[k].members) {
                    const DrawnGlyph& a = m_glyphs[i];
                    const float w = std::min(a.x1, p.x1) - std::max(a.x0, p.x0);
                    const float h = std::min(a.y1, p.y1) - std::max(a.y0, p.y0);
                    // At one depth the render queue keeps the order of drawing
                    // within a list only: a panel of another list may go last.
                    const bool front =
                        p.z > a.z + 1e-6f ||
                        (std::fabs(p.z - a.z) <= 1e-6f && (p.list != a.list || p.sequence > a.sequence));
                    if (front && w > 0.5f && h > 0.5f && w * h > 0.1f * (a.x1 - a.x0) * (a.y1 - a.y0)) covered = true;
                }
                if (!covered) continue;
                faults.push_back(Named(texts[k]) + " is covered by the panel at " +
                                 BoxText({p.x0, p.y0, p.x1, p.y1}));
                break;
            }
            if (const DrawnPanel* edge = CutByPanel(groups[k]))
                faults.push_back(Named(texts[k]) + " stands partly on the panel at " +
                                 BoxText({edge->x0, edge->y0, edge->x1, edge->y1}));
        }
        return faults;
    }

    // A text of the sample art's stand-in for an item it has no art for
    // ("R" and the item's number) is a fault.
    std::vector<std::string> StandInFaults() const {
        std::vector<std::string> faults;
        for (const Text& t : Texts()) {
            if (t.text.size() >= 2 && t.text[0] == 'R' && t.text.find_first_not_of("0123456789", 1) == std::string::npos)
                faults.push_back("\"" + t.text + "\" is an item without art");
        }
        return faults;
    }
    // What a row reads right of its label: the texts level with the label
    // (their middle within its height) that start right of it, left to
    // right, one space apart; empty when the label is not drawn.
    std::string RowReading(const std::string& label) const {
        const std::vector<Text> texts = Texts();
        for (const Text& l : texts) {
            if (l.text != label) continue;
            std::string reading;
            for (const Text& t : texts) {
                const float middle = (t.y0 + t.y1) / 2.0f;
                if (t.x0 > l.x1 && middle > l.y0 && middle < l.y1) reading += (reading.empty() ? "" : " ") + t.text;
            }
            return reading;
        }
        return {};
    }
    // A row's value (a label and the value drawn before its points): where
    // the label is drawn, its row reads the value first.
    struct RowValue {
        std::string label, value;
    };
    std::vector<std::string> RowValueFaults(const std::vector<RowValue>& rows) const {
        std::vector<std::string> faults;
        for (const RowValue& r : rows) {
            const std::string reading = RowReading(r.label);
            if (reading.empty() && Drawn(r.label)) {
                faults.push_back("the " + r.label + " row reads nothing, not \"" + r.value + "\"");
            } else if (!reading.empty() && reading.rfind(r.value + " ", 0) != 0) {
                faults.push_back("the " + r.label + " row reads \"" + reading + "\", not \"" + r.value + "\" first");
            }
        }
        return faults;
    }
    // Texts (other than those starting with one of `free`) with a glyph
    // not on a panel: where every text stands on a plate of its own.
    std::vector<std::string> OffPanelFaults(const std::vector<std::string>& free) const {
        std::vector<std::string> faults;
        for (const Group& g : Groups()) {
            bool exempt = false;
            for (const std::string& f : free) exempt = exempt || g.text.rfind(f, 0) == 0;
            if (exempt) continue;
            for (size_t i : g.members) {
                const DrawnGlyph& a = m_glyphs[i];
                float on = 0.0f;
                for (const DrawnPanel& p : m_panels) on += Shared(a, p);
                if (on >= 0.9f * (a.x1 - a.x0) * (a.y1 - a.y0)) continue;
                faults.push_back("\"" + g.text + "\" at " + BoxText({g.x0, g.y0, g.x1, g.y1}) + " stands off its plate");
                break;
            }
        }
        return faults;
    }
    // Texts drawn smaller than a texel a pixel (a glyph cell under 8
    // pixels wide): their strokes drop rows and columns.
    std::vector<std::string> SmallTextFaults() const {
        std::vector<std::string> faults;
        for (const Group& g : Groups()) {
            const DrawnGlyph& a = m_glyphs[g.members.front()];
            if ((a.x1 - a.x0) * 8.0f / 5.0f < 7.5f)
                faults.push_back("\"" + g.text + "\" at " + BoxText({g.x0, g.y0, g.x1, g.y1}) +
                                 " is drawn below a texel a pixel");
        }
        return faults;
    }
    // Texts (starting with one of `texts`; every text when empty) that do not
    // read at a glance: a glyph drawn whole (alpha 250 or more) that stands on
    // no plate of its own (an opaque quad behind it: farther, or of its own
    // draw and drawn before it), or whose ink and plate, each seen through
    // the veils that may lie over the glyph (nearer, or at its depth from
    // another draw or later in its own), differ in contrast by less than
    // `ratio` (relative luminance, (lighter + 0.05) / (darker + 0.05)).
    std::vector<std::string> ContrastFaults(double ratio, const std::vector<std::string>& texts = {}) const {
        std::vector<std::string> faults;
        for (const Group& g : Groups()) {
            bool asked = texts.empty();
            for (const std::string& t : texts) asked = asked || g.text.rfind(t, 0) == 0;
            if (!asked) continue;
            for (size_t i : g.members) {
                const DrawnGlyph& a = m_glyphs[i];
                if ((a.colour >> 24) < 250) continue;
                const float area = (a.x1 - a.x0) * (a.y1 - a.y0);
                const DrawnPanel* plate = nullptr;
                for (const DrawnPanel& p : m_panels) {
                    const bool behind = p.z < a.z - 1e-6f ||
                                        (std::fabs(p.z - a.z) <= 1e-6f && p.list == a.list && p.sequence < a.sequence);
                    if (behind && Shared(a, p) >= 0.9f * area && (plate == nullptr || Nearer(p, *plate))) plate = &p;
                }
                const std::string named = "\"" + g.text + "\" at " + BoxText({g.x0, g.y0, g.x1, g.y1});
                if (plate == nullptr) {
                    faults.push_back(named + " stands on no plate of its own");
                    break;
                }
                double ink[3], ground[3];
                Channels(a.colour, ink);
                Channels(plate->colour, ground);
                for (const DrawnPanel& v : m_veils) {
                    const bool front = v.z > a.z + 1e-6f ||
                                       (std::fabs(v.z - a.z) <= 1e-6f && (v.list != a.list || v.sequence > a.sequence));
                    if (!front || Shared(a, v) < 0.1f * area) continue;
                    double veil[3];
                    Channels(v.colour, veil);
                    const double alpha = double(v.colour >> 24) / 255.0;
                    for (int c = 0; c < 3; ++c) {
                        ink[c] = ink[c] * (1.0 - alpha) + veil[c] * alpha;
                        ground[c] = ground[c] * (1.0 - alpha) + veil[c] * alpha;
                    }
                }
                const double la = Luminance(ink), lb = Luminance(ground);
                const double contrast = (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
                if (contrast < ratio) {
                    faults.push_back(named + " reads at a contrast of " + std::to_string(contrast).substr(0, 4) +
                                     " on its plate at " + BoxText({plate->x0, plate->y0, plate->x1, plate->y1}));
                    break;
                }
            }
        }
        return faults;
    }
    // Whether the text is drawn with every glyph whole (alpha 250 or more).
    bool DrawnWhole(const std::string& text) const {
        for (const Group& g : Groups()) {
            if (g.text != text) continue;
            bool whole = true;
            for (size_t i : g.members) whole = whole && (m_glyphs[i].colour >> 24) >= 250;
            if (whole) return true;
        }
        return false;
    }
    // The frame's see-through quads of the art's white block.
    const std::vector<DrawnPanel>& Veils() const { return m_veils; }
    bool Drawn(const std::string& text) const {
        for (const Text& t : Texts())
            if (t.text == text) return true;
        return false;
    }

private:
    struct Group {
        std::string text;
        float x0, y0, x1, y1;
        std::vector<size_t> members;
    };
    static InkBox Ink(const DrawnGlyph& g) { return {g.x0, g.y0, g.x1, g.y1}; }
    static void Channels(uint32_t colour, double out[3]) {
        for (int c = 0; c < 3; ++c) out[c] = double((colour >> (16 - 8 * c)) & 0xFFu) / 255.0;
    }
    // Relative luminance of sRGB channels 0..1.
    static double Luminance(const double c[3]) {
        const double weights[3] = {0.2126, 0.7152, 0.0722};
        double sum = 0.0;
        for (int i = 0; i < 3; ++i)
            sum += weights[i] * (c[i] <= 0.03928 ? c[i] / 12.92 : std::pow((c[i] + 0.055) / 1.055, 2.4));
        return sum;
    }
    // Whether panel p lies over q (nearer, or as near and drawn later).
    static bool Nearer(const DrawnPanel& p, const DrawnPanel& q) {
        return p.z > q.z + 1e-6f || (std::fabs(p.z - q.z) <= 1e-6f && p.sequence > q.sequence);
    }
    static float Shared(const DrawnGlyph& a, const DrawnPanel& p) {
        const float w = std::min(a.x1, p.x1) - std::max(a.x0, p.x0);
        const float h = std::min(a.y1, p.y1) - std::max(a.y0, p.y0);
        return w > 0.5f && h > 0.5f ? w * h : 0.0f;
    }
    // A glyph of the text that stands partly on panels and partly off them
    // (a twentieth to nine tenths of its ink on them): the text is cut by a
    // panel's edge (marks drawn over it, or its plate beside it). Answers
    // the panel it shares the most ink with, or null.
    const DrawnPanel* CutByPanel(const Group& g) const {
        for (size_t i : g.members) {
            const DrawnGlyph& a = m_glyphs[i];
            const float area = (a.x1 - a.x0) * (a.y1 - a.y0);
            float on = 0.0f, most = 0.0f;
            const DrawnPanel* edge = nullptr;
            for (const DrawnPanel& p : m_panels) {
                // A speck (the gun sight's dot, which follows the aim) cuts nothing.
                if (p.x1 - p.x0 < 5.0f && p.y1 - p.y0 < 5.0f) continue;
                const float shared = Shared(a, p);
                on += shared;
                if (shared > most) most = shared, edge = &p;
            }
            if (on > 0.05f * area && on < 0.9f * area) return edge;
        }
        return nullptr;
    }
    // Glyphs of one draw on one row and size, each starting within two cells'
    // width after the one before ends, form a text; texts of other draws
    // that continue one on its row the same way join it (a line drawn a
    // character at a time).
    std::vector<Group> Groups() const {
        std::vector<size_t> order(m_glyphs.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            const DrawnGlyph &p = m_glyphs[a], &q = m_glyphs[b];
            if (p.list != q.list) return p.list < q.list;
            if (std::fabs(p.y0 - q.y0) > 0.5f) return p.y0 < q.y0;
            return p.x0 < q.x0;
        });
        std::vector<Group> lists;
        for (size_t i : order) {
            const DrawnGlyph& g = m_glyphs[i];
            if (!lists.empty() && m_glyphs[lists.back().members.back()].list == g.list &&
                Continues(lists.back(), g.x0, g.y0, g.y1, g.c)) {
                lists.back().x1 = std::max(lists.back().x1, g.x1);
                lists.back().members.push_back(i);
                continue;
            }
            lists.push_back({std::string(1, g.c), g.x0, g.y0, g.x1, g.y1, {i}});
        }
        std::stable_sort(lists.begin(), lists.end(), [](const Group& a, const Group& b) {
            if (std::fabs(a.y0 - b.y0) > 0.5f) return a.y0 < b.y0;
            return a.x0 < b.x0;
        });
        std::vector<Group> groups;
        for (Group& l : lists) {
            if (!groups.empty() && Joins(groups.back(), l)) continue;
            groups.push_back(l);
        }
        return groups;
    }
    // Whether a glyph at (x0, y0..y1) continues the text (and then adds it).
    bool Continues(Group& text, float x0, float y0, float y1, char c) const {
        const DrawnGlyph& prev = m_glyphs[text.members.back()];
        const float cell = (prev.x1 - prev.x0) * 8.0f / 5.0f;
        if (std::fabs(prev.y0 - y0) > 0.5f || std::fabs(prev.y1 - y1) > 0.5f) return false;
        if (x0 < prev.x1 - 0.5f || x0 > prev.x1 + 2.5f * cell) return false;
        if (x0 - prev.x1 > 0.75f * cell) text.text += ' ';  // a gap of a cell or more
        text.text += c;
        return true;
    }
    bool Joins(Group& text, const Group& next) const {
        const DrawnGlyph& first = m_glyphs[next.members.front()];
        if (!Continues(text, first.x0, first.y0, first.y1, first.c)) return false;
        text.text += next.text.substr(1);
        text.x1 = std::max(text.x1, next.x1);
        text.members.insert(text.members.end(), next.members.begin(), next.members.end());
        return true;
    }

    static int Begin() {
        ++s_current->m_list;
        s_current->m_screen = false;
        return s_current->m_next->begin();
    }
    static int End() { return s_current->m_next->end(); }
    static int SetType(int32_t type, int32_t translucent) {
        s_current->m_screen = type == 3;
        return s_current->m_next->setType(type, translucent);
    }
    static int SetTexture(HyTexture* texture, int32_t n) { return s_current->m_next->setTexture(texture, n); }
    static int SetModeA(int32_t v) { return s_current->m_next->setModeA(v); }
    static int SetModeB(int32_t v) { return s_current->m_next->setModeB(v); }
    static int SetModeC(int32_t v) { return s_current->m_next->setModeC(v); }
    static int AddBatch(const HyPrimVertex* v, int32_t count, int32_t perPrimitive, const QvMatrix* matrix) {
        if (s_current->m_screen && perPrimitive == 4) {
            for (int32_t q = 0; q + 4 <= count; q += 4) s_current->Keep(v + q);
        }
        return s_current->m_next->addBatch(v, count, perPrimitive, matrix);
    }
    void Keep(const HyPrimVertex* v) {
        static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        float u0 = v[0].u, u1 = v[0].u, t0 = v[0].v, t1 = v[0].v, x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
        uint32_t alpha = 0, colour = v[0].colour;
        for (int k = 0; k < 4; ++k) {
            if ((v[k].colour >> 24) > alpha) colour = v[k].colour;
            u0 = std::min(u0, v[k].u), u1 = std::max(u1, v[k].u);
            t0 = std::min(t0, v[k].v), t1 = std::max(t1, v[k].v);
            x0 = std::min(x0, v[k].x), x1 = std::max(x1, v[k].x);
            y0 = std::min(y0, v[k].y), y1 = std::max(y1, v[k].y);
            alpha = std::max(alpha, v[k].colour >> 24);
        }
        if (alpha > 0 && u0 >= 1.0f / 128 - 1e-4f && u1 <= 7.0f / 128 + 1e-4f && t0 >= 65.0f / 128 - 1e-4f &&
            t1 <= 71.0f / 128 + 1e-4f) {
            (alpha >= 200 ? m_panels : m_veils).push_back({x0, y0, x1, y1, v[0].z, m_sequence++, m_list, colour});
            return;
        }
        // A glyph cell: 1/16 of the texture across, 1/8 down, on the cell grid.
        if (alpha == 0 || std::fabs(u1 - u0 - 1.0f / 16) > 1e-4f || std::fabs(t1 - t0 - 1.0f / 8) > 1e-4f) return;
        const float col = u0 * 16.0f, row = t0 * 8.0f;
        if (std::fabs(col - std::round(col)) > 1e-3f || std::fabs(row - std::round(row)) > 1e-3f) return;
        const int cell = int(std::lround(row)) * 16 + int(std::lround(col));
        if (cell < 0 || cell >= int(sizeof kChars) - 1) return;
        const float w = (x1 - x0) / 8.0f, h = (y1 - y0) / 16.0f;
        m_glyphs.push_back(
            {kChars[cell], x0 + w, y0 + h, x0 + 6.0f * w, y0 + 15.0f * h, m_list, v[0].z, m_sequence++, colour});
    }

    static inline const SprPrimSink kSink = {Begin,    End,      SetType,  SetTexture,
                                             SetModeA, SetModeB, SetModeC, AddBatch};
    static inline ScreenTextRecorder* s_current = nullptr;
    const SprPrimSink* m_next = nullptr;
    int m_width, m_height;
    int m_list = 0;
    bool m_screen = false;
    int m_sequence = 0;
    std::vector<DrawnGlyph> m_glyphs;
    std::vector<DrawnPanel> m_panels;
    std::vector<DrawnPanel> m_veils;
};
