// The raw test and service switches from the board state block.
#include "engine/helpers/input_raw.h"

#include <gtest/gtest.h>

#include <cstring>

#include "board/io/board.h"

namespace {

// Writes switch bytes straight into the shared board state block and checks the words packed from
// them: InputRaw_GetP1 gives the held switches, InputRaw_GetP2 the newly pressed ones. The block
// outlives a test, so the fixture saves it, clears it and puts it back at the end.
class InputRawTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_block = BoardIoGetBlock();
        m_saved = *m_block;
        // Starts with all switches off, so only the bytes a case sets can reach the words.
        std::memset(static_cast<void*>(m_block), 0, sizeof(*m_block));
        SetBoardEnabled(1);
        SetBoardPolling(1);
    }
    void TearDown() override {
        SetBoardPolling(0);
        SetBoardEnabled(0);
        *m_block = m_saved;
    }
    BoardIoState* m_block = nullptr;
    BoardIoState m_saved{};
};

TEST_F(InputRawTest, HeldAndPressedSwitchesArePackedFromTheirBytes) {
    struct Case {
        uint8_t system, dip, player1;
        uint32_t word;
    } cases[] = {
        {0x80, 0x00, 0x00, INPUT_RAW_JVS_TEST},
        {0x00, 0x01, 0x00, INPUT_RAW_BOARD_TEST},
        {0x00, 0x02, 0x00, INPUT_RAW_BOARD_SERVICE},
        {0x00, 0x00, 0x40, INPUT_RAW_JVS_SERVICE},
        {0x7F, 0xFC, 0xBF, 0},  // every other bit
        {0xFF, 0xFF, 0xFF, INPUT_RAW_TEST | INPUT_RAW_SERVICE},
    };
    // The system and player bytes are read from node 0 alone; the dip byte belongs to the whole
    // block.
    JvsNodeRecord& node = m_block->nodes[0];
    for (const Case& c : cases) {
        // Held from the current bytes, pressed from the edges: each set alone.
        node.system = BoardIoSwitch{c.system, 0, 0, 0};
        node.player1 = BoardIoSwitch{c.player1, 0, 0, 0};
        m_block->dip.current = c.dip;
        m_block->dip.turnedOn = 0;
        EXPECT_EQ(InputRaw_GetP1(), c.word);
        EXPECT_EQ(InputRaw_GetP2(), 0u);
        node.system = BoardIoSwitch{0, 0, c.system, 0};
        node.player1 = BoardIoSwitch{0, 0, c.player1, 0};
        m_block->dip.current = 0;
        m_block->dip.turnedOn = c.dip;
        EXPECT_EQ(InputRaw_GetP1(), 0u);
        EXPECT_EQ(InputRaw_GetP2(), c.word);
    }
}

// Switches are set that would give non-zero words, and only polling is turned off, so the zeros
// come from the missing state.
TEST_F(InputRawTest, NoBoardStateGivesZero) {
    m_block->nodes[0].system = BoardIoSwitch{0x80, 0, 0x80, 0};
    m_block->dip.current = 3;
    SetBoardPolling(0);
    EXPECT_EQ(InputRaw_GetP1(), 0u);
    EXPECT_EQ(InputRaw_GetP2(), 0u);
}

}  // namespace
