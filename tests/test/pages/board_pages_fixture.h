// Shared set-up of the board pages' tests: the board's records (see
// board_records_fixture.h) behind a test settings container, a fake clock, a runner
// hook that records vectors and answers scripted statuses, and a recording
// drawing.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/osinfo/am_osinfo.h"
#include "framework/core/fake_clock.h"
#include "platform/command_runner.h"
#include "test/menu/tcl_menu.h"
#include "test/menu/tcl_test.h"
#include "test/settings/tcl_test_settings.h"
#include "tests/test/board_records_fixture.h"
#include "tests/test/menu/tcl_test_support.h"

class BoardPagesTest : public BoardRecordsTest {
protected:
    void SetUp() override {
        BoardRecordsTest::SetUp();
        m_settings = std::make_unique<TCL_TEST_SETTINGS>(&m_board, &m_type, &m_main, &m_ext,
                                                         &m_ext, &m_coin, &m_credit, m_extra);
        PlatformSetCommandHook([this](const std::vector<std::string>& argv) {
            m_commands.push_back(argv);
            return m_answer ? m_answer(argv) : 0;
        });
    }
    void TearDown() override {
        PlatformSetCommandHook(nullptr);
        m_settings.reset();
        BoardRecordsTest::TearDown();
    }

    // A process in the fake "/proc" with its command line (arguments by blanks).
    void PutProcess(int pid, const std::string& commandLine) {
        std::string cmdline = commandLine;
        for (char& c : cmdline) {
            if (c == ' ') c = '\0';
        }
        Put("/proc/" + std::to_string(pid) + "/cmdline", cmdline + '\0');
    }
    // Vectors whose first argument is the program.
    std::vector<std::vector<std::string>> CommandsOf(const std::string& program) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& argv : m_commands) {
            if (!argv.empty() && argv[0] == program) out.push_back(argv);
        }
        return out;
    }
    // One frame of the driver with the raw switches, then the drawing.
    void Frame(TCL_TEST& driver, uint32_t raw = 0) {
        driver.Tick(raw);
        m_draw.calls.clear();
        driver.Draw(TCL_POINT(0, 0));
    }
    // A press: one frame held, one released.
    void Press(TCL_TEST& driver, uint32_t raw) {
        Frame(driver, raw);
        Frame(driver, 0);
    }
    // The text of the first drawn line that starts with the label.
    std::string DrawnLine(const std::string& label) const {
        for (const DrawCall& call : m_draw.calls) {
            if (call.text.rfind(label, 0) == 0) return call.text;
        }
        return "";
    }

    // The text drawn right after the line that starts with the label.
    std::string DrawnAfter(const std::string& label) const {
        for (size_t i = 0; i + 1 < m_draw.calls.size(); ++i) {
            if (m_draw.calls[i].text.rfind(label, 0) == 0) return m_draw.calls[i + 1].text;
        }
        return "";
    }

    PlFakeClock m_clock{1000000000, 0};
    uint8_t m_extra[TCL_TEST_SETTINGS::EXTRA_SIZE] = {'G', 'A', 'M', 'E', 0, 1};
    std::unique_ptr<TCL_TEST_SETTINGS> m_settings;
    RecordingDraw m_draw;
    std::vector<std::vector<std::string>> m_commands;
    std::function<int(const std::vector<std::string>&)> m_answer;
};
