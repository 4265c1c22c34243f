// The pad assignment file at start-up: "gamepad.def" on "fsys+test" reaches
// the pad server with "PAD ASSIGN SUCCESS"; a missing file is silent and
// keeps the default assignment.
#include "game/flow/app/app_pad_assign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/file/file_server.h"
#include "framework/input/pad_server.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sample_data.h"

namespace {

class AppPadAssign : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_dir.File("fs/test"));
        ASSERT_EQ(PlFileServerCreate(), 1);
        ASSERT_EQ(PlFileServerAssign("fsys+", 1, m_dir.File("fs").c_str(), 1), 1);
        ASSERT_EQ(PlPadServerCreate(), 1);
    }
    void TearDown() override {
        PlPadServerDestroy();
        PlFileServerDestroy();
    }
    TempDir m_dir;
};

TEST_F(AppPadAssign, TheFileReachesThePadServer) {
    const std::string text = "PAD {\n  ASSIGN_PORT_A {\n    START (KIND = \"Btn\") { 9 }\n  }\n}\n";
    std::ofstream(m_dir.File("fs/test/gamepad.def")) << text;
    DebugCapture capture(3);
    EXPECT_EQ(AppLoadPadAssign(), 1);
    EXPECT_NE(PlPadGetServer()->GetAssignTree(), nullptr);
    ASSERT_NE(PlPadGetServer()->GetAssignText(), nullptr);
    EXPECT_EQ(std::string(PlPadGetServer()->GetAssignText()), text);
    EXPECT_TRUE(capture.Contains("PAD ASSIGN SUCCESS")) << capture.Text();
}

// The sample set's file loads, and the server's step walks it without a
// syntax error.
TEST_F(AppPadAssign, TheSampleSetsFileWalksWithoutComplaint) {
    std::ofstream(m_dir.File("fs/test/gamepad.def")) << SamplePadAssignText();
    DebugCapture capture(3);
    ASSERT_EQ(AppLoadPadAssign(), 1);
    ASSERT_NE(PlPadGetServer()->GetAssignTree(), nullptr);
    PlPadServerExecute();
    PlPadServerExecute();
    EXPECT_TRUE(capture.Contains("PAD ASSIGN SUCCESS")) << capture.Text();
    EXPECT_FALSE(capture.Contains("syntax-error")) << capture.Text();
}

TEST_F(AppPadAssign, AMissingFileIsSilent) {
    DebugCapture capture(3);
    EXPECT_EQ(AppLoadPadAssign(), 0);
    EXPECT_EQ(PlPadGetServer()->GetAssignTree(), nullptr);
    EXPECT_FALSE(capture.Contains("PAD ASSIGN SUCCESS"));
}

}  // namespace
