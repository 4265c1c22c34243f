// The game's interface to the board: starts the per-frame board input/output
// path, switches the polling on, hands out the board state block and the JVS
// node records, and owns the cabinet's output word (start lamp, gun knocking,
// cabinet panel, six LEDs), sent to the first node once per frame. Every
// query answers null while the board is disabled or not yet polling.
//
// Also the two process-wide board flags: board I/O enabled and polling on.
#pragma once

#include <cstdint>

#include "board/io/board_io.h"

// Output word bits (bits 0 to 23 reach the board).
enum : uint32_t {
    BOARD_OUT_GUN_KNOCK = 0x40,
    BOARD_OUT_START_LAMP = 0x80,
    BOARD_OUT_LEDS = 0x7E00,  // bit 9 LED 1 ... bit 14 LED 6
    BOARD_OUT_PANEL = 0x8000,
};
constexpr int BOARD_OUT_LED_SHIFT = 9;
// Frames of the knocking lock that starts with an accepted knocking pulse.
constexpr int32_t BOARD_KNOCK_LOCK_FRAMES = 3;

class CBoard {
public:
    // Creates the instance when missing and resets it (outputs and knocking counter 0).
    static CBoard* Create();
    // Starts the board path; 2 once the library stage is reached.
    static int StartIo();
    // With the board enabled: the device initialisation's result; otherwise 0.
    static int InitDevices();
    // With the board enabled and its devices ready: polling on, 1; otherwise 0.
    static int StartPolling();
    // Once per frame: the output word to node record 0, with the knocking lock.
    static void UpdateOutputs();
    // The state block when force is non-zero or the board is enabled and polling.
    static BoardIoState* GetState(int32_t force);
    // Node record n (below 31) when enabled and polling, else null.
    static JvsNodeRecord* GetJvsNode(int32_t n);
    // When enabled and polling: stores the test-mode flag, answers the block.
    static BoardIoState* SetTestMode(int32_t flag);
    static uint32_t GetOutputs();
    static void SetOutputs(uint32_t word);
    static void SetStartLamp(int32_t on);
    static void SetCabinetPanel(int32_t on);
    static void SetCabinetLeds(uint32_t mask);
    // Raises or clears the knocking request; 1 when no knocking lock runs.
    static int SetGunKnocking(int32_t on);
    static int32_t GetKnockCounter();
    static int IsReady();
    // The I/O board's error kind; 0 until set.
    static int32_t GetIoErrorKind() { return s_ioErrorKind; }
    static void SetIoErrorKind(int32_t kind) { s_ioErrorKind = kind; }
    static int ShutdownIo();
    // Shuts the board path down and deletes the instance.
    static int Finalize();

private:
    CBoard() = default;
    static CBoard* Instance();

    static CBoard* s_instance;
    static inline int32_t s_ioErrorKind = 0;
    uint32_t m_outputs = 0;
    int32_t m_knockCounter = 0;
};

int32_t IsBoardEnabled();
void SetBoardEnabled(int32_t value);
// The polling flag when board I/O is enabled, else 0.
int32_t IsBoardPolling();
// Nothing while board I/O is disabled; otherwise polling := (on != 0).
void SetBoardPolling(int32_t on);
