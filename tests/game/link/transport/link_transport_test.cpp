// The transports on loopback (127.0.0.1 and 127.0.0.2, free ports) and the
// serial line on a pseudo-terminal.
#include <arpa/inet.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "game/link/packet/link_record.h"
#include "game/link/transport/link_address.h"
#include "game/link/transport/serial_port.h"
#include "game/link/transport/socket_util.h"
#include "game/link/transport/tcp_link.h"
#include "game/link/transport/udp_link.h"
#include "platform/command_runner.h"
#include "platform/state_paths.h"
#include "tests/support/debug_capture.h"
#include "tests/support/udp_relay.h"

namespace {

// Passes real packets through the UDP and TCP links and real text through the serial port, and
// compares what comes out with what went in. Ends gives the two sides mirrored addresses on one
// free port, and Packet builds the bytes they exchange. The waits for data are loops with a limit,
// so bytes that do not arrive fail a test instead of hanging it. Environment variables and the
// mapped terminal paths outlive a test, so the tests that set them also remove them.
constexpr uint32_t kFirst = 0x7F000001u;
constexpr uint32_t kSecond = 0x7F000002u;

// Role 0 owns the first address and role 1 the second, each naming the other as its peer. One port
// serves both ends because a socket is bound to address and port together, and the addresses
// differ.
LinkAddresses Ends(int32_t role, uint16_t port) {
    LinkAddresses a;
    a.own = role == 0 ? kFirst : kSecond;
    a.peer = role == 0 ? kSecond : kFirst;
    a.ownPort = a.peerPort = port;
    return a;
}

// The record is built first because its size, which depends on the type, sets the packet's:
// header, record and check bytes together. A LINK_RECORD_SYNCH packet comes to 20 bytes, a
// LINK_RECORD_FILLER one to 396.
std::vector<uint8_t> Packet(int32_t sequence, int32_t type) {
    uint8_t record[LINK_RECORD_MAX_BYTES];
    const int32_t size = LinkBuildRecord(record, type, nullptr, 0, nullptr, 0);
    std::vector<uint8_t> p(size_t(LINK_HEADER_BYTES + size + LINK_CHECK_BYTES));
    LinkMakePacket(p.data(), sequence, record, size);
    return p;
}

TEST(LinkAddressTest, CabinetsRolesAndTheRefusedAddresses) {
    unsetenv("GAME_LINK_PORT");
    unsetenv("GAME_LINK_PEER");
    std::string error;
    LinkAddresses a;
    ASSERT_TRUE(LinkResolveAddresses(LinkRoleOfCabinet(1), &a, &error));
    EXPECT_EQ(a.own, kSecond);
    EXPECT_EQ(a.peer, kFirst);
    EXPECT_EQ(a.ownPort, 5320);
    EXPECT_EQ(LinkRoleOfCabinet(0), 0);
    EXPECT_EQ(LinkRoleOfCabinet(1), 1);
    EXPECT_EQ(LinkIfconfigCommand(1),
              (std::vector<std::string>{"ifconfig", "eth0", "10.0.0.2", "netmask",
                                        "255.255.255.0"}));
    setenv("GAME_LINK_PORT", "6000", 1);
    setenv("GAME_LINK_PEER", "127.0.0.2:6001", 1);
    ASSERT_TRUE(LinkResolveAddresses(0, &a, &error));
    EXPECT_EQ(a.ownPort, 6000);
    EXPECT_EQ(a.peerPort, 6001);
    // The cabinet's own address and port: it would answer its own probes.
    setenv("GAME_LINK_PEER", "127.0.0.1:6000", 1);
    EXPECT_FALSE(LinkResolveAddresses(0, &a, &error));
    EXPECT_NE(error.find("own address"), std::string::npos) << error;
    setenv("GAME_LINK_PEER", "127.0.0.1:6001", 1);
    EXPECT_TRUE(LinkResolveAddresses(0, &a, &error)) << "another port of the same address";
    // In turn: an address outside loopback, a loopback address that is neither cabinet's, a port
    // above 65535, and text with no address in it.
    for (const char* bad : {"192.168.1.5:6000", "127.0.0.3:6000", "127.0.0.2:99999", "x"}) {
        setenv("GAME_LINK_PEER", bad, 1);
        EXPECT_FALSE(LinkResolveAddresses(0, &a, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    unsetenv("GAME_LINK_PORT");
    unsetenv("GAME_LINK_PEER");
}

// The stranger's datagram goes out between two good ones, so the slave has to get past it to read
// the second; two packets read therefore mean that it has been met and counted as foreign.
TEST(LinkTransportTest, UdpBetweenTheTwoAddressesDropsStrangers) {
    const uint16_t port = LinkFreePort();
    ASSERT_NE(port, 0);
    CUdpLink master, slave;
    ASSERT_TRUE(master.Open(Ends(0, port)));
    ASSERT_TRUE(slave.Open(Ends(1, port)));
    const std::vector<uint8_t> p = Packet(3, LINK_RECORD_SYNCH);
    ASSERT_EQ(master.Write(p.data(), int32_t(p.size())), 1);
    // A stranger on the master's address but another port.
    int stranger = socket(AF_INET, SOCK_DGRAM, 0);
    // Port 0 lets the system choose a free port, which cannot be the master's, already bound on
    // this address. Only the port then tells the stranger from the master.
    sockaddr_in from = LinkSocketAddress(kFirst, 0);
    ASSERT_EQ(bind(stranger, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
    const sockaddr_in to = LinkSocketAddress(kSecond, port);
    sendto(stranger, p.data(), p.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    close(stranger);
    ASSERT_EQ(master.Write(p.data(), int32_t(p.size())), 1);
    uint8_t buffer[LINK_PACKET_MAX_BYTES];
    int32_t got = 0;
    for (int i = 0; i < 1000 && got < 2; ++i) {
        const int32_t n = slave.Read(buffer, sizeof buffer);
        if (n == 0) {
            usleep(1000);
            continue;
        }
        EXPECT_EQ(n, int32_t(p.size()));
        EXPECT_EQ(std::memcmp(buffer, p.data(), p.size()), 0);
        ++got;
    }
    EXPECT_EQ(got, 2);
    EXPECT_EQ(slave.ForeignDropped(), 1);
}

// TCP carries a stream without packet borders, so one write may hold several packets and one
// packet may take several writes. Read still has to hand over exactly one whole packet per call.
TEST(LinkTransportTest, TcpPacketsSplitOrMergedArriveWhole) {
    const uint16_t port = LinkFreePort();
    ASSERT_NE(port, 0);
    CTcpLink master, slave;
    ASSERT_TRUE(master.Open(0, Ends(0, port)));
    ASSERT_TRUE(slave.Open(1, Ends(1, port)));
    int connected = 0;
    // Neither call waits for the other end, so one thread can drive both. The sum is made anew in
    // each round, so a side that connected earlier must report 1 again for the total to reach 2.
    for (int i = 0; i < 2000 && connected < 2; ++i) {
        connected = slave.Connect() + master.Accept();
        if (connected < 2) usleep(1000);
    }
    ASSERT_EQ(connected, 2);
    // Three packets in one write, then one in two writes.
    std::vector<uint8_t> stream;
    for (int32_t s = 0; s < 3; ++s) {
        const std::vector<uint8_t> p = Packet(s, s == 1 ? LINK_RECORD_FILLER : LINK_RECORD_SYNCH);
        stream.insert(stream.end(), p.begin(), p.end());
    }
    ASSERT_EQ(master.Write(stream.data(), int32_t(stream.size())), 1);
    const std::vector<uint8_t> last = Packet(3, LINK_RECORD_STATUS);
    ASSERT_EQ(master.Write(last.data(), 5), 1);
    std::vector<int32_t> sizes;
    uint8_t buffer[LINK_PACKET_MAX_BYTES];
    bool rest = false;
    for (int i = 0; i < 2000 && sizes.size() < 4; ++i) {
        const int32_t n = slave.Read(buffer, sizeof buffer);
        if (n > 0) {
            // The packet's first word is its sequence number, so it must equal the count of
            // packets read so far; a lost or swapped packet shows here.
            EXPECT_EQ(int32_t(LinkReadWord(buffer)), int32_t(sizes.size()));
            sizes.push_back(n);
            continue;
        }
        // The other 51 of the 56 bytes go out only once three packets are read and a further read
        // has given nothing, so the 5 bytes alone were not handed over as a packet.
        if (sizes.size() == 3 && !rest) {
            ASSERT_EQ(master.Write(last.data() + 5, int32_t(last.size()) - 5), 1);
            rest = true;
        }
        usleep(1000);
    }
    EXPECT_EQ(sizes, (std::vector<int32_t>{20, 396, 20, 56}));
}

// A pseudo-terminal as the board's "/dev/ttyS0" in the state directory.
class SerialTest : public ::testing::Test {
protected:
    // The port is opened last, since Open has to find the link to the pseudo-terminal in place.
    // The unlink comes first because symlink fails where the path already exists.
    void SetUp() override {
        char name[256] = {};
        ASSERT_EQ(openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        const std::string mapped = PlatformMapPath("/dev/ttyS0");
        unlink(mapped.c_str());
        ASSERT_EQ(symlink(name, mapped.c_str()), 0);
        ASSERT_GE(m_port.Open(1, 0), 0);
    }
    void TearDown() override {
        m_port.Close();
        close(m_slave);
        close(m_master);
        unlink(PlatformMapPath("/dev/ttyS0").c_str());
    }
    // What the port wrote up to its line end, read from the other side; a
    // pseudo-terminal may hand the line over in pieces.
    std::string Line() {
        std::string line;
        while (line.empty() || line.back() != '\n') {
            pollfd ready{m_master, POLLIN, 0};
            if (poll(&ready, 1, 5000) <= 0) break;
            char text[4096];
            const ssize_t n = read(m_master, text, sizeof text);
            if (n <= 0) break;
            line.append(text, size_t(n));
        }
        return line;
    }
    int m_master = -1, m_slave = -1;
    CSerialPort m_port;
};

// Each byte becomes two hex digits and the line ends with a slash and a line feed, so 511 bytes
// fill 1022 + 2 = 1024 characters, while 512 would need 1026.
TEST_F(SerialTest, SendTakes511BytesAndRefuses512) {
    DebugCapture capture(3);
    std::vector<uint8_t> bytes(512, 0xAB);
    EXPECT_EQ(m_port.Send(bytes.data(), 512), 0);
    EXPECT_TRUE(capture.Contains("SERIAL ERROR:SEND DATA SIZE TOO LARGE!!"));
    EXPECT_EQ(m_port.Send(bytes.data(), 511), 1);
    EXPECT_EQ(m_port.Send(bytes.data(), 1), 0);  // no room left in the frame's line
    m_port.Flush();
    const std::string line = Line();
    ASSERT_EQ(line.size(), 1024u);
    EXPECT_EQ(line.substr(0, 4), "abab");
    EXPECT_EQ(line.substr(1022), "/\n");
}

TEST_F(SerialTest, TheDecoderTakesRecordsAndReportsWhatIsNotHex) {
    DebugCapture capture(3);
    const char text[] = "0100/\n";
    ASSERT_EQ(write(m_master, text, sizeof text - 1), ssize_t(sizeof text - 1));
    for (int i = 0; i < 1000 && m_port.Waiting() == 0; ++i) {
        m_port.Pump();
        if (m_port.Waiting() == 0) usleep(1000);
    }
    uint8_t record[CSerialPort::kRecordBytes];
    ASSERT_EQ(m_port.Receive(record), 2);
    EXPECT_EQ(record[0], 0x01);
    EXPECT_EQ(record[1], 0x00);
    // The first slash completes the record ff; the second is reported by its character code, 47,
    // and queues nothing, so one Receive gives 1 byte and the next gives 0.
    m_port.Decode("ff//", 4);
    EXPECT_TRUE(capture.Contains("SERIAL ERROR:RECEIVE DATA INVALID:47"));
    EXPECT_EQ(m_port.Receive(record), 1);
    EXPECT_EQ(m_port.Receive(record), 0);
}

// 512 digits make the 256 bytes a record can hold, each pair "77" giving 0x77, and 514 digits make
// 257, one too many. The queue takes 99 records; the hundredth is refused and those already
// waiting stay.
TEST_F(SerialTest, The256ByteRecordFitsLongerOnesAndTheHundredthAreRefused) {
    DebugCapture capture(3);
    std::string full(512, '7');
    full += '/';
    m_port.Decode(full.c_str(), int32_t(full.size()));
    uint8_t record[CSerialPort::kRecordBytes];
    ASSERT_EQ(m_port.Receive(record), 256);
    EXPECT_EQ(record[255], 0x77);
    std::string over(514, '7');
    over += '/';
    m_port.Decode(over.c_str(), int32_t(over.size()));
    EXPECT_EQ(m_port.Waiting(), 0);
    EXPECT_TRUE(capture.Contains("SERIAL ERROR:RECEIVE DATA TOO LARGE"));
    for (int i = 0; i < 99; ++i) m_port.Decode("01/", 3);
    EXPECT_EQ(m_port.Waiting(), 99);
    EXPECT_FALSE(capture.Contains("PUT QUEUE ERROR"));
    m_port.Decode("02/", 3);
    EXPECT_TRUE(capture.Contains("PUT QUEUE ERROR"));
    EXPECT_EQ(m_port.Waiting(), 99);
}

TEST(SerialOpenTest, OnlyTerminalsOpenAndBadModesAreRefused) {
    CSerialPort port;
    EXPECT_EQ(port.Open(1, 2), -1);
    const std::string mapped = PlatformMapPath("/dev/ttyS1");
    // An ordinary file can be opened, so the refusal below comes from its not being a terminal and
    // not from a missing path.
    FILE* f = std::fopen(mapped.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    DebugCapture capture(3);
    EXPECT_EQ(port.Open(2, 0), -1);  // a plain file
    unlink(mapped.c_str());
    EXPECT_EQ(port.Open(2, 0), -1);  // nothing there
}

}  // namespace
