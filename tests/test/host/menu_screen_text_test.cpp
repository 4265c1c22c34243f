// Where the test menu's texts are drawn: every page of the game's test (the
// root page, each page its links open, the pages of the continuous pages)
// opened in process through the host under Xvfb at the display modes' sizes
// 640x480 (mode 1) and 1280x768 (mode 7), plus the caution screen of a 4:3
// display. A drawing that stands in for the program's keeps each text's
// glyph quads (window pixels, as the font draws them; shadows left out) and
// the debug text's character quads (the 5:3 bookkeeping histograms); a
// page fails when glyphs of two texts overlap or a glyph leaves the window.
// SCREEN_TEXT_TRACE=1 prints each page's texts; SCREEN_TEXT_PICTURES=<folder>
// writes a PNG of each page.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "platform/state_paths.h"
#include "test/app/test_main.h"
#include "test/draw/tcl_boot_paths.h"
#include "test/draw/tcl_gl_draw.h"
#include "test/host/game_test.h"
#include "test/menu/tcl_continuous_menu.h"
#include "test/menu/tcl_link_item.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tests/support/png_picture.h"
#include "tests/support/sim_cabinet.h"
#include "tests/support/text_overlap.h"
#include "tools/formats/boot_images.h"

namespace {

// The OpenGL drawing that keeps the quads of each text it draws.
class TextRecordingDraw : public TCL_GL_DRAW {
public:
    struct Glyph {
        float x0, y0, x1, y1;
    };
    struct Text {
        std::string text;
        std::vector<Glyph> glyphs;
    };

    void DrawShadowText(int x, int y, uint32_t colour, const char* text) override {
        if (text != nullptr) Keep(x, y, text);
        TCL_GL_DRAW::DrawShadowText(x, y, colour, text);
    }
    void Reset() { m_texts.clear(); }
    // The characters queued in the debug text (one text per row of quads in
    // the queue's order), as the 5:3 bookkeeping pages print their rows.
    void KeepDebugText(const QvDebugTextVertex* quads, int count) {
        float lastY = -1;
        for (int i = 0; i < count; ++i) {
            const QvDebugTextVertex* v = &quads[4 * i];
            const int c = int(std::lround(v[0].t * 16)) * 16 + int(std::lround(v[0].s * 16));
            Glyph g{v[0].x, v[0].y, v[0].x, v[0].y};
            for (int k = 1; k < 4; ++k) {
                g.x0 = std::min(g.x0, v[k].x), g.x1 = std::max(g.x1, v[k].x);
                g.y0 = std::min(g.y0, v[k].y), g.y1 = std::max(g.y1, v[k].y);
            }
            if (m_texts.empty() || g.y0 != lastY) m_texts.push_back({"", {}});
            lastY = g.y0;
            m_texts.back().text += char(c);
            if (c != ' ') m_texts.back().glyphs.push_back(g);
        }
    }
    const std::vector<Text>& Texts() const { return m_texts; }

private:
    // The quads of the glyphs with ink (a space has none), laid out as the
    // drawing lays them out.
    void Keep(int x, int y, const char* text) {
        Text kept{text, {}};
        TclLayOutGlyphs(GetGlyphTable(), float(x), float(y), float(GetCharWidth()),
                        float(GetCharHeight()), text,
                        [&kept](unsigned char code, const TCL_GLYPH&, float left, float top,
                                float right, float bottom) {
                            if (code != ' ') kept.glyphs.push_back({left, top, right, bottom});
                        });
        if (!kept.glyphs.empty()) m_texts.push_back(std::move(kept));
    }
    std::vector<Text> m_texts;
};

// Overlapping glyphs of two texts, glyphs outside the window.
std::vector<std::string> Faults(const std::vector<TextRecordingDraw::Text>& texts, int width, int height) {
    std::vector<InkText> inks;
    for (const auto& t : texts) {
        InkText ink{t.text, {}};
        for (const auto& g : t.glyphs) ink.glyphs.push_back({g.x0, g.y0, g.x1, g.y1});
        inks.push_back(std::move(ink));
    }
    return TextOverlapFaults(inks, width, height);
}

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

struct Mode {
    int number, width, height;
};

class ScreenText : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        m_window = std::make_unique<GlxTestWindow>(GetParam().width, GetParam().height);
        if (!m_window->Skip().empty()) GTEST_SKIP() << m_window->Skip();
        ASSERT_TRUE(m_window->Ok()) << m_window->Error();
        m_cabinet.Start(uint32_t(GetParam().width), uint32_t(GetParam().height));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WriteBootImages(PlatformMapPath(TCL_FONT_TEXTURE_PATH),
                                    PlatformMapPath(TCL_GLYPH_TABLE_PATH),
                                    PlatformMapPath(TCL_LOGO_PATH),
                                    m_cabinet.m_state.Path() + "/cursor.tga", false));
        m_draw = std::make_unique<TextRecordingDraw>();
        m_draw->Setup(0);
        // The program's library view and debug text, flushed after each
        // frame as it does.
        qvGlLoadEntryPoints(0);
        qvLibraryInit(GetParam().width, GetParam().height);
        qvDebugPrintInit(m_debugQuads.data(), m_debugText, m_debugQuads.size() * sizeof(float),
                         sizeof m_debugText, kDebugChars);
        m_host = std::make_unique<TCL_GAME_TEST>();
    }
    void TearDown() override {
        m_host.reset();
        qvDebugPrintFinish();
        m_draw.reset();
        m_cabinet.Stop();
        m_window.reset();
    }

    void Frame(bool test = false) {
        JvsInputState jvs;
        jvs.test = test;
        CBoard::UpdateOutputs();
        m_cabinet.Poll(jvs);
        m_draw->Reset();
        m_host->Frame();
        const auto* quads = reinterpret_cast<const QvDebugTextVertex*>(m_debugQuads.data());
        m_draw->KeepDebugText(quads, qvDebugTextQueued());
        qvDebugPrintFlush();
    }
    TCL_TEST& Driver() { return m_host->GetDriver(); }

    // The drawn texts of the screen checked; its picture and trace on asking.
    void Check(const std::string& screen) {
        const Mode& mode = GetParam();
        ++m_checked;
        for (const std::string& fault : Faults(m_draw->Texts(), mode.width, mode.height))
            ADD_FAILURE() << "mode " << mode.number << ", " << screen << ": " << fault;
        if (std::getenv("SCREEN_TEXT_TRACE") != nullptr) {
            std::string reading;
            for (const auto& t : m_draw->Texts()) reading += " / " + Trimmed(t.text);
            std::printf("mode %d, %s:%s\n", mode.number, screen.c_str(), reading.c_str());
        }
        if (const char* folder = std::getenv("SCREEN_TEXT_PICTURES")) {
            glFinish();
            const int w = mode.width, h = mode.height;
            std::vector<uint8_t> bottomUp(size_t(w) * h * 3), rgb(bottomUp.size());
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadBuffer(GL_BACK);
            glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
            for (int y = 0; y < h; ++y)
                std::copy_n(&bottomUp[size_t(h - 1 - y) * w * 3], size_t(w) * 3,
                            &rgb[size_t(y) * w * 3]);
            std::string name = screen;
            std::replace_if(name.begin(), name.end(),
                            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                            '_');
            WritePngPicture(std::string(folder) + "/menu-" + std::to_string(mode.number) + "-" +
                                name + ".png",
                            rgb, w, h);
        }
    }

    // The top page after a few frames, then every page its links open (and
    // the pages a continuous page shows one after another), each left again.
    void Walk(const std::string& screen) {
        for (int i = 0; i < 3; ++i) Frame();
        Check(screen);
        TCL_MENU* page = Driver().GetTop();
        ASSERT_NE(page, nullptr);
        const int depth = Driver().GetDepth();
        for (int k = 0; k < page->CountSelectable(); ++k) {
            auto* link = dynamic_cast<TCL_LINK_ITEM*>(page->GetItem(page->SetCursor(k)));
            if (link == nullptr || link->GetTarget() == nullptr) continue;
            Frame(true);
            Frame();
            const std::string path = screen + " > " + Trimmed(link->GetLabel());
            int shown = 0;
            for (int guard = 0; Driver().GetTop() != page && guard < 40; ++guard) {
                TCL_MENU* top = Driver().GetTop();
                // A continuous page opens its next page or leaves by itself.
                if (dynamic_cast<TCL_CONTINUOUS_MENU*>(top) == nullptr) {
                    Walk(++shown == 1 ? path : path + " #" + std::to_string(shown));
                    if (HasFatalFailure()) return;
                    Driver().Exit();
                }
                for (int i = 0; i < 3 && Driver().GetTop() == top; ++i) Frame();
            }
            ASSERT_EQ(Driver().GetDepth(), depth) << path << " was not left";
            ASSERT_EQ(Driver().GetTop(), page);
        }
    }

    static constexpr int kDebugChars = 2048;
    std::vector<float> m_debugQuads =
        std::vector<float>(kDebugChars * QV_DEBUG_TEXT_QUAD_BYTES / sizeof(float));
    char m_debugText[4096] = {};
    SimCabinet m_cabinet{1000};
    std::unique_ptr<GlxTestWindow> m_window;
    std::unique_ptr<TextRecordingDraw> m_draw;
    std::unique_ptr<TCL_GAME_TEST> m_host;
    int m_checked = 0;
};

// Every page, and on a 4:3 display the caution screen, which the program
// shows alone there in the domestic region.
TEST_P(ScreenText, EveryScreenOfTheTestProgram) {
    Walk("GAME TEST MENU");
    // The thirteen pages, their sub-pages and the bookkeeping's four.
    EXPECT_GE(m_checked, 20);
    if (CBackupMgr::GetAspectClass() != 1) return;
    glClear(GL_COLOR_BUFFER_BIT);
    m_draw->Reset();
    TestDrawCaution(m_draw.get());
    ASSERT_EQ(m_draw->Texts().size(), 2u);
    Check("caution");
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenText,
                         ::testing::Values(Mode{1, 640, 480}, Mode{7, 1280, 768}),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return "Mode" + std::to_string(info.param.number);
                         });

}  // namespace
