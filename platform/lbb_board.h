// The simulated base board behind the "/dev/lbb" stand-in: its memory map
// (SRAM and flash kept in files, the shared-memory window in memory) and the
// commands its firmware answers. Used only by platform/lbb_device.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/lbb_device.h"

// Outcome of one command: the acknowledge status and result words.
struct LbbCommandResult {
    int32_t status = 0;
    int32_t result[6] = {0, 0, 0, 0, 0, 0};
};

class LbbBoard {
public:
    LbbBoard() = default;
    ~LbbBoard();
    LbbBoard(const LbbBoard&) = delete;
    LbbBoard& operator=(const LbbBoard&) = delete;

    // Opens the SRAM and flash images; a missing or empty image is made at its
    // size, filled with zeros. An image of another size, a symbolic link or an
    // open that fails is reported (once per path) and refused: false, and the
    // file is left as it is.
    bool Open(const std::string& sramPath, const std::string& flashPath);
    void Close();
    // The SRAM image's descriptor (the device's descriptor), -1 when closed.
    int Descriptor() const { return m_sramFd; }

    // Base-board memory access; false for a range outside one area or an I/O
    // failure. Writes reach SRAM only (flash through WriteFlash).
    bool Read(uint32_t address, void* out, uint32_t length);
    bool Write(uint32_t address, const void* in, uint32_t length);
    bool WriteFlash(uint32_t flashOffset, const void* in, uint32_t length);

    std::vector<uint8_t>& Shm() { return m_shm; }

    // Runs one command of the firmware.
    LbbCommandResult Execute(const uint32_t command[8], const LbbConfig& config, LbbJvsBus* bus);

private:
    bool ShmRange(uint32_t offset, uint32_t length) const;

    int m_sramFd = -1;
    int m_flashFd = -1;
    std::vector<uint8_t> m_shm = std::vector<uint8_t>(LBB_SHM_SIZE, 0);
};
