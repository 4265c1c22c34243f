// The NETWORK SETTING pages over a fake "/proc" and "/sys", with the records
// read back from backup memory and the runner's vectors recorded.
#include "test/pages/network_setting_page.h"

#include "board/backup/am_sys_data.h"
#include "tests/support/debug_capture.h"
#include "tests/test/pages/board_pages_fixture.h"

namespace {

class NetworkSettingPage : public BoardPagesTest {
protected:
    // Reads through the backup layer instead of the settings object, which proves that the record
    // was really written. A failed read is reported but does not stop the test.
    SysNetworkTypeRecord StoredType() {
        SysNetworkTypeRecord back{};
        EXPECT_EQ(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_NETWORK_TYPE], &back), 0);
        return back;
    }
    // Opens the page (one frame for the enter event).
    void Open(TCL_TEST& driver, TCL_MENU& page) {
        driver.Push(&page);
        Frame(driver);
    }
    // Moves the cursor to the item and presses TEST on it.
    void Choose(TCL_TEST& driver, TCL_MENU& page, TCL_ITEM* item) {
        // The bound keeps an item the cursor cannot reach, such as a hidden one, from looping
        // forever. The ASSERT then leaves this helper but not the calling test.
        for (int i = 0; i < TCL_MENU::MAX_ITEMS && page.GetItem(page.GetCursor()) != item; ++i) {
            Press(driver, kService);
        }
        ASSERT_EQ(page.GetItem(page.GetCursor()), item);
        Press(driver, kTest);
    }
    // Relies on EXIT being the last item but one on the page; adding items after it breaks the
    // tests that use this.
    TCL_ITEM* Exit(TCL_MENU& page) { return page.GetItem(page.GetCount() - 2); }
};

TEST_F(NetworkSettingPage, DebugLineOnlyWithTheSecondPortAndExtendedNever) {
    {
        TCL_NETWORK_SETTING_MENU page;
        // Visibility is read before the page is pushed, so it is settled by the constructor. The
        // port's address file must therefore exist before the second page below is built.
        EXPECT_EQ(page.GetDebugLink()->IsVisible(), 0);
        EXPECT_EQ(page.GetExtendedLink()->IsVisible(), 0);
        TCL_TEST driver;
        Open(driver, page);
        for (int i = 0; i < 8; ++i) {
            Press(driver, kService);
            // The cursor steps over the hidden line, so it can be neither drawn nor chosen.
            EXPECT_NE(page.GetItem(page.GetCursor()), page.GetDebugLink());
        }
        EXPECT_EQ(DrawnLine("  DEBUG"), "");
    }
    Put("/sys/class/net/eth1/address", "00:1a:2b:3c:4d:5e\n");
    m_type.type = 1;
    TCL_NETWORK_SETTING_MENU page;
    EXPECT_EQ(page.GetDebugLink()->IsVisible(), 1);
    TCL_TEST driver;
    Open(driver, page);
    EXPECT_EQ(page.GetExtendedLink()->IsVisible(), 0);
}

TEST_F(NetworkSettingPage, NetworkTypeStoresMainWithAndWithoutTheModule) {
    // The pass with the module runs first; the unlink at the end of the body removes the module
    // list for the second pass.
    for (bool module : {true, false}) {
        if (module) Put("/proc/modules", "basebd 16384 0 - Live 0x0\n");
        // Type 1 is stored before the visit, so the 0 read back at the end can come only from the
        // page.
        m_type.type = 1;
        ASSERT_EQ(m_settings->WriteNetworkModeRecord(), 0);
        TCL_NETWORK_SETTING_MENU page;
        TCL_TEST driver;
        DebugCapture capture;
        Open(driver, page);
        Choose(driver, page, page.GetTypeLine());
        EXPECT_EQ(page.GetType(), 0) << module;
        EXPECT_EQ(std::string(page.GetTypeLine()->GetText()).find("MAIN+EXT"), std::string::npos);
        Choose(driver, page, Exit(page));
        // One more frame after the press lets the page leave the stack.
        Frame(driver);
        EXPECT_EQ(driver.GetDepth(), 0);
        EXPECT_EQ(StoredType().type, 0) << module;

        // A later visit that does not touch the line: with the module loaded the
        // changed flag was cleared on entry and nothing is written.
        capture.Clear();
        // The same page object is entered again, so state left from the first visit would show up
        // here.
        driver.Push(&page);
        Frame(driver);
        Choose(driver, page, Exit(page));
        Frame(driver);
        // Without the module the save message appears even though the line was not touched.
        EXPECT_EQ(capture.Contains("OnExit save setting"), !module) << module;
        ::unlink((m_root.Path() + "/proc/modules").c_str());
    }
}

TEST_F(NetworkSettingPage, MainPageDhcpStatesFromTheClient) {
    const struct {
        // A process with its pid file means a lease, a process alone means still waiting, and
        // neither means no client.
        bool process, pidFile;
        int32_t state;
    } cases[] = {
        {true, true, DHCP_OBTAINED},
        {true, false, DHCP_WAITING},
        {false, false, DHCP_NO_CLIENT},
    };
    // Bit 0 of m_Flag switches DHCP on; the static cases in this file clear it.
    m_main.m_Flag |= 1u;
    for (const auto& c : cases) {
        ::unlink((m_root.Path() + "/proc/77/cmdline").c_str());
        ::unlink((m_root.Path() + "/var/run/dhcpcd-eth0.pid").c_str());
        if (c.process) PutProcess(77, "dhcpcd-bin eth0");
        if (c.pidFile) Put("/var/run/dhcpcd-eth0.pid", "77\n");
        TCL_NETWORK_SETTING_MAIN_MENU page;
        TCL_TEST driver;
        driver.Push(&page);
        // A single Tick, with no Draw, already has to give the state; the three full frames after
        // it check that it holds.
        driver.Tick(0);
        EXPECT_EQ(page.GetDhcpState(), c.state) << c.process << c.pidFile;
        for (int i = 0; i < 3; ++i) Frame(driver);
        EXPECT_EQ(page.GetDhcpState(), c.state) << "the check repeats, the state holds";
        if (c.state != DHCP_OBTAINED) {
            EXPECT_NE(DrawnAfter("  IP ADDRESS").find("---"), std::string::npos)
                << DrawnAfter("  IP ADDRESS");
        }
    }
}

TEST_F(NetworkSettingPage, EnablingDhcpWaitsThenFindsNoClient) {
    m_main.m_Flag &= ~1u;
    m_main.m_IpAddress = AmSysDataIpv4(192, 0, 2, 10);
    TCL_NETWORK_SETTING_MAIN_MENU page;
    TCL_TEST driver;
    driver.Push(&page);
    Frame(driver);
    EXPECT_EQ(page.GetDhcpState(), DHCP_OFF);
    while (page.GetCursor() != page.GetDhcpLineIndex()) Press(driver, kService);
    // Tick and Draw are called separately to catch the state between them: Tick switches DHCP on
    // and sets WAITING, and the check made while drawing finds no process and turns it into
    // NO_CLIENT. A whole Frame would hide the first state.
    driver.Tick(kTest);
    EXPECT_EQ(page.GetDhcpChoice(), 1);
    EXPECT_EQ(page.GetDhcpState(), DHCP_WAITING);
    driver.Draw(TCL_POINT(0, 0));
    EXPECT_EQ(page.GetDhcpState(), DHCP_NO_CLIENT);
    // An idle frame releases TEST, so that the next press counts as a new one.
    Frame(driver, 0);
    Press(driver, kTest);  // back to DISABLE
    EXPECT_EQ(page.GetDhcpChoice(), 0);
    // Entry 3 of the shown values is the IP address; switching DHCP off brings back the static one
    // instead of the dashes.
    EXPECT_EQ(page.GetShown()[3], AmSysDataIpv4(192, 0, 2, 10)) << "the stored values return";
}

TEST_F(NetworkSettingPage, DebugPageExitsApplyVectors) {
    struct Case {
        const char* name;
        bool dhcp, client;
        // The complete list of commands in order, so an extra command fails the test too.
        std::vector<std::vector<std::string>> expected;
    };
    const Case cases[] = {
        {"static, gateway 0", false, false,
         {{"ifconfig", "eth1", "10.0.0.2", "netmask", "255.255.255.0"}}},
        {"dhcp with a running client", true, true, {}},
        {"dhcp without a client", true, false,
         {{"ifconfig", "eth1", "0.0.0.1"},
          {"route", "add", "-net", "default", "gw", "0.0.0.1", "eth1"},
          {"dhcpcd", "-R", "eth1"}}},
    };
    for (const Case& c : cases) {
        amSysDataInitExtNetwork(&m_ext);
        if (!c.dhcp) m_ext.m_Flag &= ~1u;
        ::unlink((m_root.Path() + "/proc/88/cmdline").c_str());
        if (c.client) PutProcess(88, "dhcpcd -R eth1");
        TCL_NETWORK_SETTING_DBG_MENU page;
        TCL_TEST driver;
        driver.Push(&page);
        Frame(driver);
        // Drops whatever was run on entry, so the comparison covers the exit alone.
        m_commands.clear();
        Press(driver, kTest);  // the cursor rests on EXIT
        Frame(driver);
        EXPECT_EQ(driver.GetDepth(), 0) << c.name;
        EXPECT_EQ(m_commands, c.expected) << c.name;
    }
}

TEST_F(NetworkSettingPage, DebugStaticStopsARunningClientFirst) {
    m_ext.m_Flag &= ~1u;
    // A gateway other than 0 adds the route command, making three: kill, ifconfig, route.
    m_ext.m_Gateway = AmSysDataIpv4(10, 0, 0, 254);
    PutProcess(88, "dhcpcd -R eth1");
    Put("/sys/class/net/eth1/address", "00:1a:2b:3c:4d:5e\n");
    TCL_NETWORK_SETTING_DBG_MENU page;
    TCL_TEST driver;
    driver.Push(&page);
    Frame(driver);
    EXPECT_STREQ(page.GetMacText(), "00:1A:2B:3C:4D:5E") << "as ifconfig prints it";
    m_commands.clear();
    Press(driver, kTest);
    Frame(driver);
    ASSERT_EQ(m_commands.size(), 3u);
    // With no cached pid, the client is found through its /proc entry, and that entry's number,
    // 88, goes to kill.
    EXPECT_EQ(m_commands[0], (std::vector<std::string>{"kill", "88"})) << "no cache yet";
    EXPECT_EQ(m_commands[2],
              (std::vector<std::string>{"route", "add", "-net", "default", "gw", "10.0.0.254",
                                        "eth1"}));
}

TEST_F(NetworkSettingPage, UnchangedExitAppliesButWritesNoRecord) {
    m_main.m_Flag &= ~1u;
    m_main.m_IpAddress = AmSysDataIpv4(192, 0, 2, 10);
    TCL_NETWORK_SETTING_MAIN_MENU page;
    TCL_TEST driver;
    DebugCapture capture;
    driver.Push(&page);
    Frame(driver);
    m_commands.clear();
    Press(driver, kTest);
    Frame(driver);
    EXPECT_EQ(driver.GetDepth(), 0);
    EXPECT_FALSE(CommandsOf("ifconfig").empty()) << "the setting is applied";
    EXPECT_FALSE(capture.Contains("save setting"));
    EXPECT_TRUE(capture.Contains("m_Eth0.m_IpAddress      0A0200C0"));
    // A read that fails is the expected result here: no visit has ever stored this record.
    SysNetworkRecord back{};
    EXPECT_NE(amBackupRecordRead(AmSystemRecordTable[AM_SYSREC_MAIN_NETWORK], &back), 0)
        << "never written";
}

// The stored record as the MAIN page shows, logs and applies it: a static
// 10.0.0.1 is shown, logged and given to eth0 as stored; with DHCP on and
// no client the lines show dashes, the record is logged as stored and eth0
// gets the placeholder 0.0.0.1 until the client it starts has a lease.
TEST_F(NetworkSettingPage, AStoredAddressIsShownLoggedAndAppliedAsStored) {
    struct Case {
        bool dhcp;
        const char* shown;
        const char* applied;
    };
    const Case cases[] = {{false, "     10.  0.  0.  1", "10.0.0.1"}, {true, "    ---.---.---.---", "0.0.0.1"}};
    for (const Case& c : cases) {
        amSysDataInitMainNetwork(&m_main);
        // Guards the expected texts below, which assume that the default address is 10.0.0.1.
        ASSERT_EQ(m_main.m_IpAddress, AmSysDataIpv4(10, 0, 0, 1));
        if (!c.dhcp) m_main.m_Flag &= ~1u;
        TCL_NETWORK_SETTING_MAIN_MENU page;
        TCL_TEST driver;
        DebugCapture capture;
        driver.Push(&page);
        Frame(driver);
        // Four octets padded to three places, three dots and four leading blanks make 19
        // characters; anything drawn after them is ignored.
        EXPECT_EQ(DrawnAfter("  IP ADDRESS").substr(0, 19), c.shown) << c.dhcp;
        m_commands.clear();
        Press(driver, kTest);  // EXIT
        Frame(driver);
        EXPECT_TRUE(capture.Contains("m_Eth0.m_IpAddress      0100000A")) << capture.Text();
        const auto ifconfig = CommandsOf("ifconfig");
        ASSERT_EQ(ifconfig.size(), 4u) << c.dhcp;
        // The second of the four ifconfig calls sets the address, so a change in the order of the
        // commands must be followed here.
        EXPECT_EQ(ifconfig[1], (std::vector<std::string>{"ifconfig", "eth0", c.applied})) << c.dhcp;
        // The client is started once with DHCP on and not at all for a static address.
        EXPECT_EQ(CommandsOf("dhcpcd").size(), c.dhcp ? 1u : 0u);
    }
}

}  // namespace
