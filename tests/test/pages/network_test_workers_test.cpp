// The network test's workers against a loopback HTTP service of the test's own.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include "tests/support/debug_capture.h"
#include "tests/test/pages/loopback_http_server.h"
#include "test/pages/network_test/tcl_get_ip_by_name.h"
#include "test/pages/network_test/tcl_network_test_server.h"
#include "test/pages/network_test/tcl_network_service.h"

namespace {

// Runs the service check and the name lookup directly, without the page, on real threads and real
// time. A test points the global service setting at a loopback server, and RunToEnd then polls
// TCL_NETWORK_TEST_SERVER until it has a verdict or the wall time is used up. TCL_GET_IP_BY_NAME
// is started and polled in the same way. Besides the verdicts, the tests check the two rules
// between threads: a finished status means the result is already there, and workers are joined.
constexpr uint32_t kLoopback = 0x0100007F;  // 127.0.0.1

// Counts the entries of /proc/self/task, which has one directory per thread; the dot test drops
// "." and "..". Gives 0 if the directory cannot be opened.
int ThreadCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

class NetworkWorkers : public ::testing::Test {
protected:
    void UseService(int port, int timeoutSec = 1) {
        TCL_NETWORK_SERVICE service;
        service.hostName = "127.0.0.1";
        service.port = port;
        service.timeoutSec = timeoutSec;
        service.expectedText = "ZELMO-OK";
        TclSetNetworkService(service);
    }
    // Puts the default service back, since the setting is global and outlasts the test that made
    // it.
    void TearDown() override { TclSetNetworkService(TCL_NETWORK_SERVICE{}); }

    // Polls until the test has an answer; bounded by the wall time given.
    // With the service given, a good verdict on the first poll (a fast
    // worker) must come from this run's own connection, never an old result.
    static int RunToEnd(TCL_NETWORK_TEST_SERVER& server, int limitMs = 5000,
                        const LoopbackHttpServer* service = nullptr) {
        server.SetServerAddress(kLoopback);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        // Read before the first Poll, because a fast worker may connect during that call and would
        // then already be counted.
        const int connectionsBefore = service != nullptr ? service->Connections() : 0;
        int status = server.Poll();
        if (service != nullptr && status == NET_TEST_GOOD) {
            EXPECT_GT(service->Connections(), connectionsBefore) << "finished before the worker ran";
        }
        while (std::chrono::steady_clock::now() < end) {
            status = server.Poll();
            if (status != NET_TEST_RUNNING) return status;  // and back at step 0
            usleep(2000);
        }
        // Still running is not a verdict the tests expect, so a run that takes too long fails
        // there instead of blocking.
        return NET_TEST_RUNNING;
    }
};

TEST_F(NetworkWorkers, ReplyDecidesTheVerdict) {
    std::string pastByte256(300, 'x');
    // The text fills bytes 301 to 308, wholly outside the first 256, so it must not be found.
    pastByte256 += std::string_view("ZELMO-OK");
    std::string endingAt256(248, 'y');
    // 248 + 8 = 256: the text ends on the last byte that is searched, and the tail after it makes
    // no difference.
    endingAt256 += std::string_view("ZELMO-OKtail");
    const struct {
        const char* name;
        std::string reply;
        int expected;
    } cases[] = {
        {"text then close", "HTTP/1.0 200 OK\r\n\r\nhello ZELMO-OK bye", NET_TEST_GOOD},
        {"without the text", "HTTP/1.0 200 OK\r\n\r\nhello", NET_TEST_BAD},
        {"text only past byte 256", pastByte256, NET_TEST_BAD},
        {"text ending at byte 256", endingAt256, NET_TEST_GOOD},
    };
    for (const auto& c : cases) {
        LoopbackHttpServer service(c.reply);
        UseService(service.Port());
        TCL_NETWORK_TEST_SERVER server;
        EXPECT_EQ(RunToEnd(server, 5000, &service), c.expected) << c.name;
        EXPECT_EQ(service.LastRequest(), "GET /zelmotest.html HTTP/1.0\r\n\r\n") << c.name;
    }
}

TEST_F(NetworkWorkers, SilentServiceIsBadAfterTheTimeOut) {
    LoopbackHttpServer service("", true);
    UseService(service.Port(), 1);
    TCL_NETWORK_TEST_SERVER server;
    DebugCapture capture;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunToEnd(server, 5000), NET_TEST_BAD);
    // The time-out is 1 s; 900 ms leaves some slack for timer rounding while still ruling out an
    // early verdict.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    // Shows that the BAD came from waiting for the reply and not from a failed connection.
    EXPECT_TRUE(capture.Contains("select for nonblockRead timeout."));
}

TEST_F(NetworkWorkers, RefusedConnectionIsBadAtOnce) {
    // A 5 s time-out against the 2 s limit below: a refusal that waited for the time-out would be
    // caught.
    UseService(LoopbackHttpServer::RefusingPort(), 5);
    TCL_NETWORK_TEST_SERVER server;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunToEnd(server), NET_TEST_BAD);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(NetworkWorkers, TwoRunsConnectTwiceAndLeaveNoThread) {
    // Taken before the server exists and compared after the scopes below have destroyed the server
    // and both workers' owners, so their threads cannot blur the count.
    const int threadsBefore = ThreadCount();
    {
        LoopbackHttpServer service("ZELMO-OK");
        UseService(service.Port());
        {
            TCL_NETWORK_TEST_SERVER server;
            EXPECT_EQ(RunToEnd(server, 5000, &service), NET_TEST_GOOD);
            EXPECT_EQ(RunToEnd(server, 5000, &service), NET_TEST_GOOD);
            EXPECT_EQ(service.Connections(), 2);
        }
    }
    {
        TCL_GET_IP_BY_NAME lookup;
        ASSERT_EQ(lookup.StartLookup("127.0.0.1"), 0);
        // Started without waiting for the first result, so the object has to deal with its earlier
        // worker by itself.
        ASSERT_EQ(lookup.StartLookup("127.0.0.2"), 0) << "the first worker is joined";
    }
    // A joined thread can stay listed in /proc for a moment while the kernel
    // finishes its exit; a thread never joined stays for good.
    for (int i = 0; i < 200 && ThreadCount() != threadsBefore; ++i) usleep(5000);
    EXPECT_EQ(ThreadCount(), threadsBefore) << "every worker was joined";
}

TEST_F(NetworkWorkers, LookupNeverReadsFinishedBeforeItsResult) {
    TCL_GET_IP_BY_NAME lookup;
    EXPECT_EQ(lookup.StartLookup(nullptr), 1);
    for (int run = 0; run < 20; ++run) {
        // Alternating the two addresses makes a result left over from the run before show up as
        // the wrong address.
        ASSERT_EQ(lookup.StartLookup(run % 2 ? "127.0.0.2" : "127.0.0.1"), 0);
        for (int i = 0; i < 5000 && lookup.GetDnsStatus() == 1; ++i) usleep(200);
        ASSERT_EQ(lookup.GetDnsStatus(), 0);
        TCL_DNS_RESULT result;
        lookup.GetDnsResult(&result);
        ASSERT_EQ(result.addressCount, 1) << "finished means the result is there, run " << run;
        EXPECT_EQ(result.address, run % 2 ? 0x0200007Fu : kLoopback);
        EXPECT_EQ(result.addressLength, 4);
    }
}

}  // namespace
