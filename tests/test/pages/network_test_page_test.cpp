// The NETWORK TEST page: steps on a fake clock, pings as scripted runner
// statuses, the service check against a loopback HTTP service.
#include "test/pages/network_test_page.h"

#include <unistd.h>

#include "board/backup/am_sys_data.h"
#include "tests/support/debug_capture.h"
#include "tests/test/pages/board_pages_fixture.h"
#include "tests/test/pages/loopback_http_server.h"
#include "test/pages/network_test/tcl_network_service.h"

namespace {

// Drives TCL_NETWORK_TEST_MENU through its numbered steps and checks the five-character verdicts
// it leaves on its lines. A test sets the board records and command answers, pushes the page on a
// TCL_TEST, then lets RunTest draw frames until step 6, where the status is shown. The page's
// waits follow m_clock while the service check runs on real threads, so RunTest has to serve both
// kinds of time. Records and answers must be in place before the page runs.
constexpr int64_t kFrameUsec = 16683;

class NetworkTestPage : public BoardPagesTest {
protected:
    void SetUp() override {
        BoardPagesTest::SetUp();
        m_main.m_Flag &= ~1u;  // static address
        m_main.m_Gateway = AmSysDataIpv4(127, 0, 0, 2);
        m_answer = [](const std::vector<std::string>& argv) {
            return argv[0] == "ping" ? 0 : 0;
        };
    }
    void TearDown() override {
        // The setting lives outside the fixture, so a port left in it would point the next test at
        // a server that is gone.
        TclSetNetworkService(TCL_NETWORK_SERVICE{});
        BoardPagesTest::TearDown();
    }
    void UseService(int port) {
        TCL_NETWORK_SERVICE service;
        service.hostName = "127.0.0.1";
        service.port = port;
        service.timeoutSec = 1;
        TclSetNetworkService(service);
    }
    // Frames until the test has shown STATUS (bounded); the frames taken.
    int RunTest(TCL_TEST& driver, TCL_NETWORK_TEST_MENU& page, uint32_t raw = 0) {
        int frames = 0;
        // 2000 frames of 16683 us are about 33 s on the fake clock; a page that gets stuck ends
        // the loop and fails the caller's checks instead of hanging the run.
        for (; frames < 2000 && page.GetTestStep() != 6; ++frames) {
            // Raw input goes in on odd frames and is released on even ones, so the page sees
            // separate presses rather than one held button.
            Frame(driver, (frames & 1) ? raw : 0);
            m_clock.Advance(kFrameUsec);
            if (page.GetTestStep() == 4) usleep(1000);  // the workers run on real time
        }
        return frames;
    }
    std::string Text(TCL_NETWORK_TEST_MENU& page, int index) { return page.GetValueText(index); }
};

using M = TCL_NETWORK_TEST_MENU;

TEST_F(NetworkTestPage, StaticAddressReadsDhcpBadAndCanStillEndGood) {
    LoopbackHttpServer service("HTTP/1.0 200 OK\r\n\r\nZELMO-OK");
    UseService(service.Port());
    M page;
    TCL_TEST driver;
    driver.Push(&page);
    RunTest(driver, page);
    EXPECT_EQ(Text(page, M::TEXT_DHCP), "BAD  ");
    EXPECT_EQ(Text(page, M::TEXT_LOOPBACK), "GOOD ");
    EXPECT_EQ(Text(page, M::TEXT_GATEWAY), "GOOD ");
    EXPECT_EQ(Text(page, M::TEXT_SERVER), "GOOD ");
    // The total is GOOD in spite of the BAD above, so the DHCP line does not count towards it.
    EXPECT_EQ(Text(page, M::TEXT_STATUS), "GOOD ");
    EXPECT_EQ(Text(page, M::TEXT_CHECKING), "100% ");
    EXPECT_EQ(service.Connections(), 1);
    const auto pings = CommandsOf("ping");
    ASSERT_EQ(pings.size(), 2u);
    EXPECT_EQ(pings[0], (std::vector<std::string>{"ping", "-w", "1", "-c", "1", "127.0.0.1"}));
    EXPECT_EQ(pings[1].back(), "127.0.0.2");
}

TEST_F(NetworkTestPage, NoGatewayIsNotAvailableTwiceWithoutLookup) {
    m_main.m_Gateway = 0;
    M page;
    TCL_TEST driver;
    driver.Push(&page);
    DebugCapture capture;
    RunTest(driver, page);
    EXPECT_EQ(Text(page, M::TEXT_GATEWAY), "N/A  ");
    EXPECT_EQ(Text(page, M::TEXT_SERVER), "N/A  ");
    EXPECT_EQ(Text(page, M::TEXT_STATUS), "GOOD ");
    EXPECT_FALSE(capture.Contains("GetDnsResult")) << "no lookup";
    EXPECT_EQ(CommandsOf("ping").size(), 1u) << "only the loopback ping";
}

TEST_F(NetworkTestPage, PingVerdictsComeOnlyAfterTheLimit) {
    const struct {
        int status;
        const char* text;
    } cases[] = {{0, "GOOD "}, {1, "BAD  "}, {2, "BAD  "}};
    for (const auto& c : cases) {
        // Without a gateway the loopback ping is the one verdict that varies here, so the final
        // status follows c.status.
        m_main.m_Gateway = 0;
        m_answer = [&c](const std::vector<std::string>&) { return c.status; };
        M page;
        TCL_TEST driver;
        driver.Push(&page);
        const int64_t start = m_clock.Peek();
        int64_t shownAt = -1;
        for (int frame = 0; frame < 400 && page.GetTestStep() < 3; ++frame) {
            Frame(driver);
            // Sampled before the clock moves on, so shownAt is the time of the frame that reached
            // step 3.
            if (shownAt < 0 && Text(page, M::TEXT_LOOPBACK) != "\tCHECK\t" &&
                page.GetTestStep() >= 3) {
                shownAt = m_clock.Peek();
            }
            m_clock.Advance(kFrameUsec);
        }
        EXPECT_EQ(Text(page, M::TEXT_LOOPBACK), c.text) << c.status;
        EXPECT_GE(shownAt - start, M::PING_LIMIT_USEC) << c.status;
        RunTest(driver, page);
        EXPECT_EQ(Text(page, M::TEXT_STATUS), c.status == 0 ? "GOOD " : "BAD  ") << c.status;
    }
}

TEST_F(NetworkTestPage, OffTheBoardAPingIsNotRunAndNotAFailure) {
    // With no hook there is no exit status to judge, so the line reads N/A and the total does not
    // hold it against the board.
    PlatformSetCommandHook(nullptr);
    m_main.m_Gateway = 0;
    M page;
    TCL_TEST driver;
    driver.Push(&page);
    RunTest(driver, page);
    EXPECT_EQ(Text(page, M::TEXT_LOOPBACK), "N/A  ");
    EXPECT_EQ(Text(page, M::TEXT_STATUS), "GOOD ");
}

TEST_F(NetworkTestPage, TestLeavesOnlyAfterStatusShows) {
    m_main.m_Gateway = 0;
    M page;
    TCL_TEST driver;
    driver.Push(&page);
    RunTest(driver, page, kTest);  // TEST pressed every other frame while running
    // Presses made before step 6 neither leave the page nor are saved up to leave it later.
    EXPECT_EQ(driver.GetDepth(), 1);
    EXPECT_EQ(page.GetTestStep(), 6);
    Press(driver, kTest);
    EXPECT_EQ(driver.GetDepth(), 0);
    EXPECT_EQ(Text(page, M::TEXT_LOOPBACK), "     ") << "blanked on exit";
    EXPECT_EQ(Text(page, M::TEXT_STATUS), "GOOD ") << "kept until the next visit";
}

TEST_F(NetworkTestPage, DhcpStatesOfTheMainPort) {
    m_main.m_Flag |= 1u;
    m_main.m_Gateway = 0;
    // Client running without its pid file: the step waits.
    PutProcess(321, "dhcpcd-bin eth0");
    M page;
    TCL_TEST driver;
    driver.Push(&page);
    for (int i = 0; i < 10; ++i) Frame(driver);
    EXPECT_EQ(page.GetTestStep(), 1);
    EXPECT_EQ(Text(page, M::TEXT_DHCP), "\tCHECK\t");
    // The file holds the pid of the running client, 321. Once the two agree, the wait at step 1
    // ends with GOOD.
    Put("/var/run/dhcpcd-eth0.pid", "321\n");
    RunTest(driver, page);
    EXPECT_EQ(Text(page, M::TEXT_DHCP), "GOOD ");
}

}  // namespace
