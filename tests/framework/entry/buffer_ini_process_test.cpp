// The game started as a new user starts it: the sample-data tool writes the
// data set and the working directory's "buffer.ini", and the game makes the
// file's textures and program at the layout size without a missing-file
// message.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/framework/entry/game_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(GameEntry, TheSampleBufferIniGivesItsResourcesWithoutAMissingFile) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    TempDir dir;
    GameProcess make(ToolPath("make_sample_data"), {dir.File("fs"), dir.File("game")},
                     Environment(false, dir.File("unused")));
    int status = 0;
    ASSERT_TRUE(make.Wait(kWait, &status)) << make.Output();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << make.Output();
    ASSERT_TRUE(FileExists(dir.File("game/buffer.ini")));

    std::ofstream(dir.File("dipsw")) << "0\n";  // monitor setting off: mode 1, 640 x 480
    GameProcess process(game, {}, PrivateEnvironment(server, dir.Path()), uid_t(-1),
                        dir.File("game"));
    ASSERT_TRUE(process.Started());
    ASSERT_TRUE(process.ReadUntil("bufferini 640, 480\n", kWait)) << process.Output();
    const std::string& out = process.Output();
    EXPECT_EQ(Count(out, "Buffer::Create Texture\n"), 3u) << out;
    EXPECT_EQ(Count(out, "Buffer::Create Shader \n"), 1u) << out;
    EXPECT_EQ(out.find("Buffer::Not Find"), std::string::npos) << out;
    EXPECT_EQ(out.find("No Exist"), std::string::npos) << out;
    EXPECT_EQ(out.find("Faild"), std::string::npos) << out;
    EndWithSigint(process);
}

}  // namespace
