// Runs one game test page as the test program would: the simulated cabinet
// behind the board stand-in in a fresh state directory, the board path
// polling, the backup manager, the settings container over the board's
// records, the menu driver with the page and a drawing that records its calls.
// Each frame takes the driver's raw bits and one scripted JVS sample.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "test/menu/tcl_menu.h"
#include "test/menu/tcl_test.h"
#include "test/settings/tcl_test_settings.h"
#include "tests/support/sim_cabinet.h"
#include "tests/test/menu/tcl_test_support.h"

// Records lines, shadow texts and the screen size as well.
struct PageDraw : RecordingDraw {
    PageDraw(int width = 640, int height = 480, int columns = 80, int rows = 30)
        : RecordingDraw(columns, rows) {
        m_width = width;
        m_height = height;
    }
    int GetCharWidth() override { return m_width / m_columns; }
    int GetCharHeight() override { return m_height / m_rows; }
    void DrawShadowText(int x, int y, uint32_t, const char* text) override {
        shadows.push_back({x, y, text});
    }
    void DrawLine(int x0, int y0, int x1, int y1, uint32_t) override {
        lines.push_back({x0, y0, x1, y1});
    }
    // The text drawn on the row, or "" (the first call there).
    std::string Row(int row) const {
        for (const DrawCall& c : calls)
            if (c.cell.y == row) return c.text;
        return "";
    }
    // The first text drawn that contains the part, or "".
    std::string With(const std::string& part) const {
        for (const DrawCall& c : calls)
            if (c.text.find(part) != std::string::npos) return c.text;
        return "";
    }
    bool Shows(const std::string& text) const {
        for (const DrawCall& c : calls)
            if (c.text == text) return true;
        return false;
    }
    void Reset() {
        calls.clear();
        shadows.clear();
        lines.clear();
    }
    struct Shadow {
        int x, y;
        std::string text;
    };
    struct Line {
        int x0, y0, x1, y1;
    };
    std::vector<Shadow> shadows;
    std::vector<Line> lines;
};

// How often the text holds the part.
inline int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class GamePageHarness : public ::testing::Test {
protected:
    void SetUp() override {
        m_cabinet.Start();
        ASSERT_FALSE(HasFatalFailure());
        BoardIoState* s = CBoard::GetState(0);
        ASSERT_NE(s, nullptr);
        m_settings = std::make_unique<TCL_TEST_SETTINGS>(&s->mainBoard, &s->networkType,
                                                         &s->mainNetwork, &s->extNetwork,
                                                         &s->extNetwork, &s->coin, &s->credit);
    }
    void TearDown() override {
        m_settings.reset();
        m_cabinet.Stop();
    }

    // Opens the page (its enter event runs on the first frame).
    void Open(TCL_MENU* page) { ASSERT_EQ(m_test.Push(page), 0); }

    // One frame: a JVS sample, the board's frame, the driver's tick with the
    // raw bits, then the page drawn from (11, 2). Answers the driver's depth.
    int Frame(uint32_t raw = 0, const JvsInputState& jvs = JvsInputState{}) {
        CBoard::UpdateOutputs();
        m_cabinet.Poll(jvs);
        const int depth = m_test.Tick(raw);
        m_draw.Reset();
        m_test.Draw(TCL_POINT(11, 2));
        return depth;
    }
    // Runs frames until the page is open and idle.
    void Settle(int frames = 2) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    // SERVICE then release; TEST then release.
    void Service(int times = 1) {
        for (int i = 0; i < times; ++i) {
            Frame(kService);
            Frame();
        }
    }
    void Test(int times = 1) {
        for (int i = 0; i < times; ++i) {
            Frame(kTest);
            Frame();
        }
    }
    // The settings record as stored: the backup manager reloaded from memory.
    GameSettingsRecord StoredSettings() {
        CBackupMgr::Destroy();
        CBackupMgr::Create(640, 480);
        CBackupMgr::Load();
        return *CBackupMgr::GetSettings();
    }

    SimCabinet m_cabinet{1000};
    PlFakeClock& m_clock = m_cabinet.m_clock;
    std::unique_ptr<TCL_TEST_SETTINGS> m_settings;
    PageDraw m_draw;
    TCL_TEST m_test;
};
