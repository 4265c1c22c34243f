// The cabinet's input scripts: frame counts, held inputs, coins in the first
// frame of their line, refused lines, and a followed file.
#include "platform/jvs_script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

TEST(JvsScript, LinesGiveFramesWithTheirInputs) {
    std::vector<JvsInputState> frames;
    std::string error;
    ASSERT_TRUE(JvsParseScript("# comment\n\n2\n3 test service\ncoin1 trigger\n1 -\n", &frames,
                               &error))
        << error;
    // The comment and the blank line give no frame. "2" gives frames 0 and 1, the next line frames
    // 2 to 4, the line without a count one frame, and "-" a last frame with no inputs: 2 + 3 + 1 +
    // 1 = 7.
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_FALSE(frames[0].test || frames[1].service);
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(frames[i].test && frames[i].service) << i;
    EXPECT_EQ(frames[5].coins[0], 1);
    EXPECT_TRUE(frames[5].trigger);
    EXPECT_FALSE(frames[6].trigger);
}

TEST(JvsScript, CoinsDropOnlyInTheFirstFrameOfTheirLine) {
    std::vector<JvsInputState> frames;
    std::string error;
    // Levels are held for the whole count, but a coin is an event: repeating it would turn one
    // coin into three.
    ASSERT_TRUE(JvsParseScript("3 coin2\n", &frames, &error));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].coins[1], 1);
    EXPECT_EQ(frames[1].coins[1], 0);
    EXPECT_EQ(frames[2].coins[1], 0);
}

TEST(JvsScript, BadLinesAreNamedAndNothingIsKept) {
    // The expected errors are prefixes, and lines count from 1. The cases cover a zero count, a
    // count too large for 32 bits, a "-" with text behind it, and aims that lack a coordinate, are
    // negative, too large or followed by stray characters.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1\nfire\n", "line 2: unknown input \"fire\""},
        {"0 test\n", "line 1: frame count \"0\""},
        {"99999999999 test\n", "line 1: frame count"},
        {"2 test -3\n", "line 1: unknown input \"-3\""},
        {"aim=10\n", "line 1: bad aim \"aim=10\""},
        {"1\naim=-1,5\n", "line 2: bad aim"},
        {"aim=3,200000 trigger\n", "line 1: bad aim"},
        {"aim=1x,2\n", "line 1: bad aim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with two entries so that a failed parse which cleared or extended the caller's
        // list would show.
        std::vector<JvsInputState> frames(2);
        std::string error;
        EXPECT_FALSE(JvsParseScript(c.text, &frames, &error));
        // A search from the back limited to position 0 is a test for "starts with".
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(frames.size(), 2u);
    }
    std::vector<JvsInputState> frames;
    std::string error;
    EXPECT_FALSE(JvsLoadScript("/nonexistent/script", &frames, &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(JvsScript, AnAimHoldsTheGunReadingUntilAnotherChangesIt) {
    std::vector<JvsInputState> frames;
    std::string error;
    bool aims = false;
    // Aims are given in pixels and turned into readings by the window size passed here, 640 by
    // 480. The aim set for frames 1 and 2 must also hold in frame 3, whose line names none.
    ASSERT_TRUE(JvsParseScript("1\n2 aim=100,240 trigger\n1 start\naim=600,40\n", &frames, &error, 640, 480,
                               &aims))
        << error;
    EXPECT_TRUE(aims);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].gunX, 0x8000);  // centred before the first aim
    for (size_t i : {1u, 2u, 3u}) {
        EXPECT_EQ(frames[i].gunX, JvsGunReading(100, 640)) << i;
        EXPECT_EQ(frames[i].gunY, JvsGunReading(240, 480)) << i;
    }
    EXPECT_TRUE(frames[2].trigger);
    EXPECT_TRUE(frames[3].start);
    EXPECT_EQ(frames[4].gunX, JvsGunReading(600, 640));
    EXPECT_EQ(frames[4].gunY, JvsGunReading(40, 480));
    // The same pixel in a wider window gives another reading. The new frames replace the old ones,
    // so index 0 is the new aim.
    ASSERT_TRUE(JvsParseScript("aim=100,240\n", &frames, &error, 1280, 768));
    EXPECT_EQ(frames[0].gunX, JvsGunReading(100, 1280));
    ASSERT_TRUE(JvsParseScript("start\n", &frames, &error, 640, 480, &aims));
    // The flag was true after the first parse, so false shows that the parser also clears it.
    EXPECT_FALSE(aims);
}

// "follow": the lines appended to the file later are played after the
// script, whole lines only, the aim carried over; the source asks for them
// when it has played everything it holds.
TEST(JvsScript, AFollowedScriptPlaysTheLinesAppendedToItsFile) {
    TempDir dir;
    const std::string path = dir.File("script");
    std::ofstream(path) << "aim=100,100\n2 start\nfollow\n";
    std::vector<JvsInputState> frames;
    std::string error;
    bool follows = false;
    size_t length = 0;
    ASSERT_TRUE(JvsLoadScript(path.c_str(), &frames, &error, 640, 480, nullptr, &follows, &length)) << error;
    EXPECT_TRUE(follows);
    ASSERT_EQ(frames.size(), 3u);  // the aim's line is a frame too
    // Starting at the length already loaded keeps the tail from playing the script's own lines
    // again.
    JvsScriptTail tail(path, length, 640, 480);
    JvsScriptedSource source(frames);
    // The callback holds a reference to the tail, which is declared before the source and so
    // outlives it.
    source.SetRefill([&tail](std::vector<JvsInputState>* more) { tail.Read(more); });
    JvsInputState state;
    for (int i = 0; i < 3; ++i) source.Sample(&state);
    source.Sample(&state);  // nothing appended: the last levels held
    EXPECT_TRUE(state.start);
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next sample. The last line has no newline yet.
    std::ofstream(path, std::ios::app) << "1 trigger\n1 aim=600,400 coin1\n1 pedal";
    source.Sample(&state);
    EXPECT_TRUE(state.trigger);
    EXPECT_FALSE(state.start);
    EXPECT_EQ(state.gunX, JvsGunReading(100, 640));  // the aim before carries over
    source.Sample(&state);
    EXPECT_EQ(state.coins[0], 1);
    EXPECT_EQ(state.gunX, JvsGunReading(600, 640));
    // With only a partial line to read, the source repeats the last levels but not the coin.
    source.Sample(&state);  // the unfinished line waits for its end
    EXPECT_EQ(state.coins[0], 0);
    EXPECT_FALSE(state.pedalA);
    // Completes the word to "pedala". Had the tail consumed "1 pedal" early, this input would be
    // lost.
    std::ofstream(path, std::ios::app) << "a\n";
    source.Sample(&state);
    EXPECT_TRUE(state.pedalA);
    // Without "follow" nothing says so.
    ASSERT_TRUE(JvsParseScript("2 start\n", &frames, &error, 640, 480, nullptr, &follows));
    // It was true from the load above, so the parser has to write false.
    EXPECT_FALSE(follows);
}
