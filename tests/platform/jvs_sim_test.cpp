// The simulated JVS bus and node, byte for byte, and their input sources.
#include <gtest/gtest.h>

#include <vector>

#include "platform/jvs_input_source.h"
#include "platform/jvs_key_map.h"
#include "platform/jvs_sim_bus.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Adds the bytes from "from" up to but not including "to", modulo 256.
uint8_t Sum(const Bytes& b, size_t from, size_t to) {
    unsigned s = 0;
    for (size_t i = from; i < to; ++i) s += b[i];
    return uint8_t(s);
}

// A request frame (escaped) to the address with the given data bytes.
Bytes Request(uint8_t address, const Bytes& data) {
    // The length byte counts the data and the checksum, hence the 1 added.
    Bytes f{0xE0, address, uint8_t(data.size() + 1)};
    f.insert(f.end(), data.begin(), data.end());
    // The checksum leaves out the sync byte and is taken before escaping, so it covers the plain
    // values.
    f.push_back(Sum(f, 1, f.size()));
    // The leading sync goes out unescaped, and the loop starts behind it. Any later 0xE0 or 0xD0
    // is escaped, so a raw 0xE0 marks only a frame start.
    Bytes wire{0xE0};
    for (size_t i = 1; i < f.size(); ++i) {
        if (f[i] == 0xE0 || f[i] == 0xD0) {
            wire.push_back(0xD0);
            // The escaped byte is sent one lower: 0xE0 becomes 0xD0 0xDF, and 0xD0 becomes 0xD0
            // 0xCF.
            wire.push_back(uint8_t(f[i] - 1));
        } else {
            wire.push_back(f[i]);
        }
    }
    return wire;
}

// The unescaped answer frame to the master with the body (status, reports).
Bytes Frame(const Bytes& body) {
    Bytes f{0xE0, 0x00, uint8_t(body.size() + 1)};
    f.insert(f.end(), body.begin(), body.end());
    // For the body {1, 1} the length is 3 and the checksum 0 + 3 + 1 + 1 = 5. The result is
    // unescaped, so an answer that may hold escapes goes through Plain before it is compared.
    f.push_back(Sum(f, 1, f.size()));
    return f;
}

class JvsSimTest : public ::testing::Test {
protected:
    // Sends a frame; the answer bytes, or the negative code as one element list.
    Bytes Send(const Bytes& wire, int32_t* code = nullptr) {
        uint8_t out[256];
        int32_t n = m_bus.Transfer(wire.data(), uint32_t(wire.size()), out, sizeof out);
        if (code != nullptr) *code = n;
        // Zero and negative counts both give an empty list; a caller that must tell them apart
        // passes "code".
        return n > 0 ? Bytes(out, out + n) : Bytes{};
    }
    // Unescapes an answer.
    static Bytes Plain(const Bytes& wire) {
        Bytes f;
        // The increment inside the expression consumes the byte behind the escape mark. Index 0 is
        // copied as it is, being the sync byte.
        for (size_t i = 0; i < wire.size(); ++i)
            f.push_back(i > 0 && wire[i] == 0xD0 ? uint8_t(wire[++i] + 1) : wire[i]);
        return f;
    }
    // Attaches the node and gives it address 1 by a broadcast to 0xFF. Tests that send requests to
    // address 1 call this first.
    void Address() {
        m_bus.Attach(&m_node);
        ASSERT_EQ(Send(Request(0xFF, {0xF1, 0x01})), Frame({1, 1}));
    }

    // Declared before the node, which keeps a pointer to it, so the source is destroyed after the
    // node.
    JvsScriptedSource m_source;
    JvsSimBoard m_node{&m_source};
    JvsSimBus m_bus;
};

}  // namespace

TEST_F(JvsSimTest, SenseResetAndAddressSetting) {
    // The sense line reads 2 with no node attached, 3 while an attached node still lacks an
    // address, and 1 once all of them have one.
    EXPECT_EQ(m_bus.Sense(), 2);
    JvsSimBoard far;
    m_bus.Attach(&m_node);
    m_bus.Attach(&far);
    EXPECT_EQ(m_bus.Sense(), 3);
    // Written out as literal bytes, so this answer is checked without relying on the Frame helper.
    EXPECT_EQ(Send(Request(0xFF, {0xF1, 0x01})), (Bytes{0xE0, 0x00, 0x03, 0x01, 0x01, 0x05}));
    EXPECT_EQ(far.Address(), 1);  // the farthest node first
    EXPECT_EQ(m_bus.Sense(), 3);
    Send(Request(0xFF, {0xF1, 0x02}));
    EXPECT_EQ(m_node.Address(), 2);
    EXPECT_EQ(m_bus.Sense(), 1);
    int32_t code = 99;
    Send(Request(0xFF, {0xF1, 0x03}), &code);
    EXPECT_EQ(code, JVS_SIM_NO_ANSWER);  // nobody left to take it
    // The reset reaches both nodes and clears their addresses. It gives 0, which is distinct from
    // the code for a request that nobody took.
    Send(Request(0xFF, {0xF0, 0xD9}), &code);
    EXPECT_EQ(code, 0);  // no answer to a reset
    EXPECT_EQ(m_node.Address(), 0);
    EXPECT_EQ(far.Address(), 0);
    EXPECT_EQ(m_bus.Sense(), 3);
}

TEST_F(JvsSimTest, NodeAnswersInputsByteForByte) {
    JvsInputState s;
    s.gunX = 0x1000;
    // The low byte 0xE0 forces an escape into the answer, which the size comparison below depends
    // on.
    s.gunY = 0xF0E0;
    s.trigger = s.pedalA = s.test = true;
    s.coins[1] = 3;
    m_source.Append(s);
    Address();
    const Bytes wire =
        Send(Request(1, {0x20, 0x02, 0x02, 0x21, 0x02, 0x22, 0x03}));
    // One request carries three commands, and each report begins with its own 1. The set switches
    // appear as 0x80 and 0x06, and the 16-bit values go high byte first: 3 coins as 00 03, gunX as
    // 10 00.
    EXPECT_EQ(Plain(wire), Frame({1, 1, 0x80, 0x06, 0x00, 0x00, 0x00,  // switches
                                  1, 0x00, 0x00, 0x00, 0x03,            // coins
                                  1, 0x10, 0x00, 0xF0, 0xE0, 0x00, 0x00}));  // analog
    EXPECT_NE(wire.size(), Plain(wire).size());  // 0xE0 went escaped
    // The three reports come from a single sample, so they describe the same moment.
    EXPECT_EQ(m_node.Samples(), 1u);

    // Out-of-range parameters are refused per report; the checksum-bad frame as a whole.
    EXPECT_EQ(Plain(Send(Request(1, {0x20, 0x03, 0x02, 0x21, 0x03}))), Frame({1, 3, 3}));
    Bytes bad = Request(1, {0x11});
    // The checksum goes from 0x14 to 0x15; neither needs an escape, so the frame stays well formed
    // apart from the sum.
    ++bad.back();
    EXPECT_EQ(Plain(Send(bad)), Frame({3}));
    // The valid 0x11 ahead of the unsupported command gets no report either: the answer is the
    // status alone.
    EXPECT_EQ(Plain(Send(Request(1, {0x11, 0x23, 0x01}))), Frame({2}));  // rotary unsupported
    int32_t code = 0;
    Send(Request(2, {0x11}), &code);
    EXPECT_EQ(code, JVS_SIM_NO_ANSWER);  // no node at address 2
}

TEST_F(JvsSimTest, CountersOutputsAndRetransmit) {
    Address();
    m_node.SetCoinCount(1, 10);
    // Slots count from 1 and amounts are high byte first. 0x30 takes 4 from the 10 in slot 1, and
    // 0x35 adds 0xE0 to slot 2.
    const Bytes answer = Send(Request(1, {0x30, 0x01, 0x00, 0x04, 0x35, 0x02, 0x00, 0xE0,
                                          0x32, 0x03, 0x40, 0x80, 0x01, 0x38, 0x00, 0x01}));
    // One status and four reports, one for each command.
    EXPECT_EQ(Plain(answer), Frame({1, 1, 1, 1, 1}));
    EXPECT_EQ(m_node.CoinCount(1), 6);
    EXPECT_EQ(m_node.CoinCount(2), 0xE0);
    // The first output byte is the lowest: 0x40, 0x80 and 0x01 give 0x018040, then 0x38 turns byte
    // 0 into 0x41.
    EXPECT_EQ(m_node.OutputWord(), 0x018041u);
    // Takes 0x0100, that is 256, from a count of 6.
    Send(Request(1, {0x30, 0x01, 0x01, 0x00}));
    EXPECT_EQ(m_node.CoinCount(1), 0);  // never below zero
    EXPECT_EQ(Plain(Send(Request(1, {0x37, 0x03, 0xFF}))), Frame({1, 3}));  // only 3 bytes
    const Bytes last = Send(Request(1, {0x11}));
    // The repeat is compared on the wire bytes, escapes included.
    EXPECT_EQ(Send(Request(1, {0x2F})), last);
}

TEST_F(JvsSimTest, InjectedFaultsShapeTheNextAnswersOnly) {
    Address();
    const Bytes good = Send(Request(1, {0x11}));
    ASSERT_EQ(good, Frame({1, 1, 0x13}));
    struct Case {
        JvsSimFault fault;
        Bytes expect;
    } cases[] = {
        {JvsSimFault::Truncate, Bytes(good.begin(), good.end() - 2)},
        {JvsSimFault::BadChecksum, [&] { Bytes b = good; ++b.back(); return b; }()},
        {JvsSimFault::TrailingEscape, [&] { Bytes b = good; b.push_back(0xD0); return b; }()},
        {JvsSimFault::WrongStatus, Frame({2, 1, 0x13})},
        {JvsSimFault::NoSync, [&] { Bytes b = good; b[0] = 0; return b; }()},
        {JvsSimFault::CountMismatch, Bytes{0xE0, 0x00, 0x05, 0x01, 0x01, 0x13, 0x1A}},
    };
    for (const Case& c : cases) {
        m_bus.InjectFault(c.fault);
        EXPECT_EQ(Send(Request(1, {0x11})), c.expect) << int(c.fault);
    }
    // A count of 2 spoils two answers, and the third must be good again.
    m_bus.InjectFault(JvsSimFault::NoAnswer, 2);
    int32_t code = 0;
    Send(Request(1, {0x11}), &code);
    EXPECT_EQ(code, JVS_SIM_NO_ANSWER);
    Send(Request(1, {0x11}), &code);
    EXPECT_EQ(code, JVS_SIM_NO_ANSWER);
    EXPECT_EQ(Send(Request(1, {0x11})), good);
}

TEST(JvsInputSources, ScriptedSourcePlaysFramesThenHoldsWithoutCoins) {
    JvsInputState a, b;
    a.coins[0] = 2;
    a.trigger = true;
    b.start = true;
    b.coins[1] = 1;
    JvsScriptedSource source({a, b});
    JvsInputState s;
    source.Sample(&s);
    EXPECT_TRUE(s.trigger);
    EXPECT_EQ(s.coins[0], 2);
    source.Sample(&s);
    EXPECT_TRUE(s.start);
    EXPECT_FALSE(s.trigger);
    EXPECT_EQ(s.coins[1], 1);
    source.Sample(&s);
    EXPECT_TRUE(s.start);
    EXPECT_EQ(s.coins[0], 0);
    EXPECT_EQ(s.coins[1], 0);
    // The third sample only repeated the last levels, so the position stays at the two frames
    // played.
    EXPECT_EQ(source.Position(), 2u);
}

TEST(JvsInputSources, GunReadingMatchesTheDefaultCalibrationMarks) {
    EXPECT_EQ(JvsGunReading(320, 640), 0x8000);
    // Marks 32 pixels from the edges read 0x1000 and 0xF000, with a straight line between them. At
    // 320 of 640, (320 - 32) / 576 is one half, giving 0x1000 + 0x7000 = 0x8000. Positions far
    // outside are clamped to 0 and 0xFFFF.
    EXPECT_EQ(JvsGunReading(32, 640), 0x1000);
    EXPECT_EQ(JvsGunReading(640 - 32, 640), 0xF000);
    EXPECT_EQ(JvsGunReading(240, 480), 0x8000);
    EXPECT_EQ(JvsGunReading(448, 480), 0xF000);
    EXPECT_EQ(JvsGunReading(-500, 640), 0);
    EXPECT_EQ(JvsGunReading(5000, 640), 0xFFFF);
    EXPECT_EQ(JvsGunReading(3, 10), 0x8000);  // no room for the marks
}

TEST(JvsInputSources, LiveSourceUsesTheDefaultMap) {
    JvsLiveSource live;
    live.SetWindowSize(640, 480);
    live.OnPointer(32, 448, true);
    live.OnButton(1, true);
    live.OnKey(XK_1, true);
    live.OnKey(XK_9, true);
    live.OnKey(XK_F2, true);
    live.OnKey(XK_x, true);
    live.OnKey(XK_5, true);
    live.OnKey(XK_5, true);  // key repeat while held: one coin
    live.OnKey(XK_5, false);
    live.OnKey(XK_5, true);
    JvsInputState s;
    live.Sample(&s);
    EXPECT_EQ(s.gunX, 0x1000);
    EXPECT_EQ(s.gunY, 0xF000);
    EXPECT_TRUE(s.trigger);
    EXPECT_TRUE(s.start);
    EXPECT_TRUE(s.service);
    EXPECT_TRUE(s.test);
    EXPECT_TRUE(s.pedalA);
    EXPECT_FALSE(s.pedalB);
    EXPECT_FALSE(s.offScreen);
    // The repeat without a release adds nothing, while the press after the release does: 2 coins.
    EXPECT_EQ(s.coins[0], 2);
    live.Sample(&s);
    EXPECT_EQ(s.coins[0], 0);  // counted once

    live.OnButton(1, false);
    live.OnButton(3, true);  // aim off the screen
    live.Sample(&s);
    EXPECT_FALSE(s.trigger);
    EXPECT_TRUE(s.offScreen);
    live.OnButton(3, false);
    // Button 3 is already released, so only the pointer outside the window can set offScreen here.
    live.OnPointer(700, 10, false);
    live.Sample(&s);
    EXPECT_TRUE(s.offScreen);

    // Pressed and released between two samples: held in the next sample only.
    live.OnPointer(100, 100, true);
    live.OnButton(1, true);
    live.OnButton(1, false);
    live.OnKey(XK_z, true);
    live.OnKey(XK_z, false);
    live.Sample(&s);
    EXPECT_TRUE(s.trigger);
    EXPECT_TRUE(s.pedalB);
    live.Sample(&s);
    EXPECT_FALSE(s.trigger);
    EXPECT_FALSE(s.pedalB);

    // A map of the caller's own.
    const JvsKeyBinding keys[] = {{XK_c, JvsInputAction::Coin2}};
    // One key binding and no button bindings. The default meanings of the 5 key and button 1 must
    // not apply beside a caller's map.
    JvsLiveSource custom(keys, 1, nullptr, 0);
    custom.OnKey(XK_c, true);
    custom.OnKey(XK_5, true);
    custom.OnButton(1, true);
    custom.Sample(&s);
    EXPECT_EQ(s.coins[0], 0);
    EXPECT_EQ(s.coins[1], 1);
    EXPECT_FALSE(s.trigger);
}
