/*
 * Connects the test menu to the board and runs it frame by frame. The constructor points the
 * settings at the board's state and pushes the root page; each frame then clears the screen,
 * converts the inputs, ticks the driver and draws while a page is left on the stack.
 */
#include "test/host/game_test.h"

#include <GL/gl.h>

#include <cstring>

#include "board/io/board.h"
#include "engine/helpers/input_raw.h"
#include "framework/core/clock.h"
#include "test/draw/tcl_draw.h"

namespace {

BoardIoState* BoardState() { return CBoard::GetState(0); }

}  // namespace

uint32_t TclGameTestRawBits() {
    uint32_t raw = 0;
    // SERVICE is taken from player 1's word and TEST from player 2's.
    if (InputRaw_GetP1() & INPUT_RAW_SERVICE) raw |= TCL_GAME_TEST_SERVICE;
    if (InputRaw_GetP2() & INPUT_RAW_TEST) raw |= TCL_GAME_TEST_TEST;
    return raw;
}

int32_t TclGameTestBlinkAt(int64_t usec) {
    // The remainder of a negative number is negative in C++, so a second is added and reduced
    // again: -100000 becomes 900000, which is blank.
    const int64_t micro = ((usec % 1000000) + 1000000) % 1000000;
    return micro >= 750000 ? 1 : 0;
}

TCL_GAME_TEST::TCL_GAME_TEST() : TCL_GAME_TEST(BoardState()) {}

// Without a board state the container holds no records; the pages then see
// their settings as unreadable.
TCL_GAME_TEST::TCL_GAME_TEST(BoardIoState* s)
    : m_settings(s ? &s->mainBoard : nullptr, s ? &s->networkType : nullptr,
                 s ? &s->mainNetwork : nullptr, s ? &s->extNetwork : nullptr,
                 s ? &s->extNetwork : nullptr, s ? &s->coin : nullptr, s ? &s->credit : nullptr,
                 s ? &s->mainBoard : nullptr, s ? &s->dip : nullptr, s ? &s->nodes[0] : nullptr,
                 nullptr) {
    // Pushed before the null check, so the menu also runs without a board.
    m_test.Push(&m_root);
    if (s == nullptr) return;
    int count = s->nodeCount;
    // The count is clamped because it bounds the copies into the node arrays below.
    if (count < 0) count = 0;
    if (count > TCL_TEST_SETTINGS::MAX_NODES) count = TCL_TEST_SETTINGS::MAX_NODES;
    m_settings.m_nodeCount = count;
    for (int i = 0; i < count; ++i) {
        const JvsNodeRecord& node = s->nodes[i];
        static_assert(sizeof(node.info) == TCL_TEST_SETTINGS::NODE_DATA_SIZE);
        // The node's info is a snapshot from construction, while the answer is referenced by
        // pointer and so follows the board's state, which must outlive this object.
        std::memcpy(m_settings.m_nodeData[i], &node.info, sizeof(node.info));
        m_settings.m_nodePointers[0][i] = node.answer.frame;
        m_settings.m_nodePointers[1][i] = &node.answer.length;
    }
}

TCL_GAME_TEST::~TCL_GAME_TEST() = default;

void TCL_GAME_TEST::Frame() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const uint32_t raw = TclGameTestRawBits();
    if (TCL_DRAW* draw = TCL_DRAW::GetCurrent()) {
        // Set ahead of the tick and the drawing so that both see this frame's blink phase.
        draw->SetBlink(TclGameTestBlinkAt(PlClockNowUsec()));
    }
    const int depth = m_test.Tick(raw);
    if (depth > 0) {
        m_test.Draw(TCL_POINT(11, 2));
    } else if (m_finished == 0) {
        // Once set, the flag stays set; later frames still clear and tick.
        m_finished = 1;
    }
}
