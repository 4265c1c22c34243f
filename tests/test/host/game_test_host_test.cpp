// The game's test host in process: the simulated cabinet's scripted source
// behind the board path over a temporary state directory, the host's frames
// with a recording drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board/backup/backup_mgr.h"
#include "test/app/test_main.h"
#include "test/app/test_modes.h"
#include "test/host/game_test.h"
#include "tests/test/pages/game_page_harness.h"

namespace {

// Runs the game's test menu frame by frame against a simulated cabinet and judges it by the
// recorded text, the cursor and the stack of pages. HostFrame carries one switch sample through
// the board to the host and clears the recorded calls first, so RowOf sees the latest frame alone.
// The host is made after the harness is set up and dropped before it is taken down. The last two
// tests cover the program's own loop around a host and the choice of the screen mode.
class GameTestHost : public GamePageHarness {
protected:
    void SetUp() override {
        GamePageHarness::SetUp();
        m_host = std::make_unique<TCL_GAME_TEST>();
    }
    void TearDown() override {
        m_host.reset();
        GamePageHarness::TearDown();
    }
    // One frame of the cabinet: its sample, the board's frame, the host's frame.
    void HostFrame(const JvsInputState& jvs = JvsInputState{}) {
        // The order matters: the sample is polled before the host's frame, so a switch passed in
        // here acts in this same frame.
        CBoard::UpdateOutputs();
        m_cabinet.Poll(jvs);
        m_draw.Reset();
        m_host->Frame();
    }
    void Press(bool test) {
        JvsInputState held;
        (test ? held.test : held.service) = true;
        HostFrame(held);
        // The frame with the switch released ends the press; without it the next Press would look
        // like a switch still held and do nothing.
        HostFrame();
    }
    int Cursor() { return m_host->GetRoot().GetCursor(); }
    // The row the label is drawn on, or -1.
    int RowOf(const std::string& label) const {
        // Takes the first call whose text contains the label, so a label should not be part of
        // another line drawn earlier.
        for (const DrawCall& c : m_draw.calls)
            if (c.text.find(label) != std::string::npos) return c.cell.y;
        return -1;
    }
    std::unique_ptr<TCL_GAME_TEST> m_host;
};

TEST_F(GameTestHost, CursorStartsOnExitAndTestThereFinishes) {
    HostFrame();
    TCL_GAME_TEST_MENU& root = m_host->GetRoot();
    EXPECT_EQ(root.GetItem(Cursor()), root.GetLink(TCL_GAME_TEST_MENU::EXIT_LINK));
    EXPECT_EQ(root.GetCount(), 17);
    EXPECT_NE(RowOf("GAME TEST MENU"), -1);
    EXPECT_EQ(m_host->IsFinished(), 0);

    JvsInputState test;
    test.test = true;
    HostFrame(test);  // EXIT asks the driver to leave
    // Leaving takes effect one frame after the press, so the host is not finished yet.
    EXPECT_EQ(m_host->IsFinished(), 0);
    HostFrame();  // the root page is popped: nothing drawn
    EXPECT_EQ(m_host->IsFinished(), 1);
    EXPECT_TRUE(m_draw.calls.empty());
}

TEST_F(GameTestHost, HeldServiceMovesTheCursorOnce) {
    HostFrame();
    const int start = Cursor();
    JvsInputState service;
    service.service = true;
    // The switch acts when pressed, not in each frame it is held, so thirty frames move the cursor
    // by one.
    for (int i = 0; i < 30; ++i) HostFrame(service);
    HostFrame();
    // From EXIT the cursor wraps to the first link.
    EXPECT_NE(Cursor(), start);
    EXPECT_EQ(m_host->GetRoot().GetItem(Cursor()), m_host->GetRoot().GetLink(0));
}

TEST_F(GameTestHost, GameAssignmentsHiddenOnTheSecondLinkedCabinet) {
    struct Case {
        uint8_t mode, id;
        bool shown;
    } cases[] = {{1, 1, false}, {1, 0, true}, {0, 1, true}, {0, 0, true}};
    // The link is hidden only when both mode and id are 1; the other three combinations show it.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " id " << int(c.id));
        CBackupMgr::GetSettings()->communicationMode = c.mode;
        CBackupMgr::GetSettings()->cabinetId = c.id;
        // The settings change under a running host, so it must run again before rows are read.
        HostFrame();
        HostFrame();
        const int assignments = RowOf("GAME ASSIGNMENTS");
        const int gun = RowOf("GUN ADJUSTMENT");
        EXPECT_EQ(assignments != -1, c.shown);
        // A hidden line leaves no gap: with OUTPUT TEST on row 11, GUN ADJUSTMENT moves up to row
        // 12.
        EXPECT_EQ(gun, c.shown ? assignments + 1 : RowOf("OUTPUT TEST") + 1);
        EXPECT_EQ(RowOf("OUTPUT TEST"), 11);
        // Walking the links never lands on a hidden one.
        TCL_GAME_TEST_MENU& root = m_host->GetRoot();
        for (int i = 0; i < 15; ++i) {
            Press(false);
            // When the link is shown, the comparison with null only checks that the cursor rests
            // on an item.
            EXPECT_NE(root.GetItem(Cursor()),
                      c.shown ? nullptr : root.GetLink(TCL_GAME_TEST_MENU::GAME_ASSIGNMENTS_LINK));
        }
    }
}

TEST_F(GameTestHost, FooterRowsFollowTheScreen) {
    HostFrame();
    // 640 x 480: 4:3, 30 rows.
    EXPECT_EQ(RowOf("SELECT WITH SERVICE BUTTON"), 26);
    EXPECT_EQ(RowOf("AND PRESS TEST BUTTON"), 27);
    CBackupMgr::Destroy();
    CBackupMgr::Create(800, 480);
    CBackupMgr::Load();
    // This screen has 24 rows instead of 30, so both footer lines move up by six, 26 to 20 and 27
    // to 21.
    HostFrame();
    EXPECT_EQ(RowOf("SELECT WITH SERVICE BUTTON"), 20);
    EXPECT_EQ(RowOf("AND PRESS TEST BUTTON"), 21);
}

TEST_F(GameTestHost, BlinkIsBlankInTheLastQuarterOfEachSecond) {
    // The part below a second decides: 5749999 leaves 749999 and shows the text, 5750000 leaves
    // 750000 and blanks it.
    const struct {
        int64_t usec;
        int32_t blink;
    } cases[] = {{5000000, 0}, {5749999, 0}, {5750000, 1}, {5999999, 1}, {6000000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usec);
        EXPECT_EQ(TclGameTestBlinkAt(c.usec), c.blink);
        m_clock.Set(c.usec);
        // The frame is run without a cabinet sample, since the phase comes from the clock alone.
        m_host->Frame();
        EXPECT_EQ(m_draw.GetBlink(), c.blink);
    }
}

TEST_F(GameTestHost, EachLinkOpensItsPageWhoseWayOutReturnsWithTheCursorKept) {
    HostFrame();
    TCL_GAME_TEST_MENU& root = m_host->GetRoot();
    TCL_TEST& driver = m_host->GetDriver();
    // Each round relies on the one before: the cursor starts on EXIT, and every page returns to
    // the link that opened it, so one press reaches the next.
    for (int link = 0; link < TCL_GAME_TEST_MENU::EXIT_LINK; ++link) {
        SCOPED_TRACE(link);
        Press(false);  // the next link (wrapping from EXIT to the first)
        ASSERT_EQ(root.GetItem(Cursor()), root.GetLink(link));
        const int cursor = Cursor();
        JvsInputState test;
        test.test = true;
        HostFrame(test);
        // The root page and the page just opened.
        ASSERT_EQ(driver.GetDepth(), 2);
        EXPECT_EQ(driver.GetTop(), root.GetLink(link)->GetTarget());
        // Releases TEST, so that the next one counts as a new press inside the page.
        HostFrame();
        // The page's own way out.
        if (link == 6) {
            JvsInputState service;
            service.service = true;
            JvsInputState both = service;
            both.test = true;
            HostFrame(service);
            HostFrame(both);  // the input test: TEST with SERVICE held
        } else {
            // EXIT, where the cursor starts; a TEST per monitor picture and per
            // bookkeeping page.
            const int tests = link == 2 ? 2 : link == 11 ? 4 : 1;
            for (int i = 0; i < tests; ++i) {
                HostFrame(test);
                // The first of these frames releases the switch; the others give the page time to
                // act before the next press.
                for (int k = 0; k < 12; ++k) HostFrame();
            }
        }
        // Needed above all after the input test, whose branch ends with both switches still held.
        for (int k = 0; k < 12; ++k) HostFrame();
        EXPECT_EQ(driver.GetTop(), &root);
        EXPECT_EQ(Cursor(), cursor);
        EXPECT_EQ(m_host->IsFinished(), 0);
    }
}

TEST_F(GameTestHost, SettingsHoldTheBoardsNodes) {
    const BoardIoState* s = CBoard::GetState(0);
    TCL_TEST_SETTINGS& settings = m_host->GetSettings();
    // Node 0 is read below, so the board must have found at least one.
    ASSERT_GE(s->nodeCount, 1);
    EXPECT_EQ(settings.m_nodeCount, s->nodeCount);
    EXPECT_EQ(0, std::memcmp(settings.m_nodeData[0], &s->nodes[0].info, 356));
    // The pointers are compared, not the contents: the settings refer to the board's own buffers.
    // The first index picks frame or length, the second the node.
    EXPECT_EQ(settings.m_nodePointers[0][0], s->nodes[0].answer.frame);
    EXPECT_EQ(settings.m_nodePointers[1][0], &s->nodes[0].answer.length);
    EXPECT_EQ(settings.GetSystemRecord(), &s->mainBoard);
}

TEST_F(GameTestHost, TheProgramRunsTheHostUntilItEndsAndClearsTheTestMode) {
    // The program makes a host of its own, so the fixture's is dropped first.
    m_host.reset();
    // Set beforehand, so that the 0 expected at the end shows that the program cleared it.
    CBoard::SetTestMode(1);
    {
        TCL_TEST_APP app;
        ASSERT_EQ(TCL_TEST_APP::Get(), &app);
        TestRunHost(&app);  // the host is made on the first frame
        ASSERT_NE(app.host, nullptr);
        JvsInputState test;
        test.test = true;
        // The press is fed in by hand, because HostFrame would run the fixture's host, which no
        // longer exists.
        m_cabinet.m_source.Append(test);
        CBoard::UpdateOutputs();
        BoardIoStartRequests();
        BoardIoPoll();
        TestRunHost(&app);  // TEST on EXIT
        TestRunHost(&app);  // the root page closes
        EXPECT_EQ(app.finished, 1);
        EXPECT_EQ(app.host, nullptr);
        // One frame each for making the host, the press and the closing page; the call after the
        // end is not counted.
        EXPECT_EQ(app.frames, 3);
        EXPECT_EQ(CBoard::GetState(0)->testMode, 0);
        TestRunHost(&app);  // nothing once finished
        EXPECT_EQ(app.frames, 3);
    }
    EXPECT_EQ(TCL_TEST_APP::Get(), nullptr);
}

TEST(TestModes, TheMonitorBytesTopBitsPickTheMode) {
    const struct {
        uint8_t monitor;
        const char* mode;
        int width, height;
    } cases[] = {{0x9F, "800x600:32@60", 800, 600},
                 {0xE5, "1360x768:32@60", 1360, 768},
                 {0x1F, "640x480:32@60", 640, 480},
                 {0x60, "1280x768:32@60", 1280, 768}};
    for (const auto& c : cases) {
        // 0x9F and 0x1F share their low seven bits, so the top bit alone separates 800 x 600 from
        // 640 x 480.
        const TCL_TEST_MODE& mode = TestModeFor(c.monitor);
        EXPECT_STREQ(mode.gameMode, c.mode);
        EXPECT_EQ(mode.width, c.width);
        EXPECT_EQ(mode.height, c.height);
    }
}

}  // namespace
