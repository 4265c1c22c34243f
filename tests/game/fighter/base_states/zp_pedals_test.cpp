// The pedal sides derived every frame: press, hold and repeat (window of 15
// frames, parameter word 97 of the sample record).
#include <gtest/gtest.h>

#include "tests/game/fighter/zp/zp_fixture.h"

namespace {

using namespace ZpFixture;

class Pedals : public ZpTest {};

// Sides read 0 for pedal A, 1 for pedal B and 2 for neither or both at once. The rows run on one
// fighter without a reset, so an expected repeat depends on the rows before it and their order
// matters.
TEST_F(Pedals, PressHoldAndRepeatSidesFrameByFrame) {
    LoggingZp* zp = Make();
    zp->Reset(Start(12));
    zp->SetActive(1);
    struct Row {
        const char* what;
        uint8_t aPressed, aHeld, bPressed, bHeld;
        int32_t press, hold, repeat;
    } rows[] = {
        {"nothing", 0, 0, 0, 0, 2, 2, 2},
        {"both pressed", 1, 1, 1, 1, 2, 2, 2},
        {"released", 0, 0, 0, 0, 2, 2, 2},
        {"B pressed: first frame, no repeat", 0, 0, 1, 1, 1, 1, 2},
        {"B held a second frame: repeat", 0, 0, 0, 1, 2, 1, 1},
        {"B held a third frame", 0, 0, 0, 1, 2, 1, 1},
        {"released", 0, 0, 0, 0, 2, 2, 2},
        {"released", 0, 0, 0, 0, 2, 2, 2},
        {"B again within the window: repeat at once", 0, 0, 1, 1, 1, 1, 1},
        {"A pressed: another side", 1, 1, 0, 0, 0, 0, 2},
    };
    for (const Row& r : rows) {
        zp->feed = InputFrame{};
        zp->feed.pedalAPressed = r.aPressed;
        zp->feed.pedalAHeld = r.aHeld;
        zp->feed.pedalBPressed = r.bPressed;
        zp->feed.pedalBHeld = r.bHeld;
        // One prepare pass per row stands for one frame, so adding or removing a row also changes
        // the gaps.
        m_system->RunPrepare();
        EXPECT_EQ(zp->GetPedalPressSide(), r.press) << r.what;
        EXPECT_EQ(zp->GetPedalHoldSide(), r.hold) << r.what;
        EXPECT_EQ(zp->GetPedalRepeatSide(), r.repeat) << r.what;
    }
    // B was last held in the sixth row and pressed again in the ninth: 9 - 6 = 3. The A press
    // after it is no repeat and leaves the gap alone.
    EXPECT_FLOAT_EQ(zp->GetPedalLastGap(), 3.0f) << "the gap of the last repeat: three frames";

    // Outside the window a press is a first press again.
    for (int i = 0; i < 15; ++i) {
        zp->feed = InputFrame{};
        m_system->RunPrepare();
    }
    zp->feed = InputFrame{};
    // The same pedal as in the last row, now 16 frames later, so only the elapsed time rules out a
    // repeat.
    zp->feed.pedalAPressed = zp->feed.pedalAHeld = 1;
    m_system->RunPrepare();
    EXPECT_EQ(zp->GetPedalRepeatSide(), 2);

    // A is still held from the frame before, so the hold side has to go from 0 back to 2 here.
    EXPECT_EQ(zp->ResetPedals(), 2);
    EXPECT_EQ(zp->GetCoverSide(), 2);
    EXPECT_EQ(zp->GetPedalHoldSide(), 2);
}

}  // namespace
