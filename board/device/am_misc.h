// Board library utilities (amMisc): table CRCs, MD5, hexadecimal dumps, time
// of day and differences, the console tone and hardware-address stepping.
#pragma once

#include <cstdint>

// Verbosity of the module (0 at start): messages appear at 1 or more.
extern int32_t amMiscDebugLevel;

// ---- CRCs ------------------------------------------------------------------
// Table of the reflected CRC-32 (polynomial 0xEDB88320), 256 entries.
void amMiscCrc32Table(uint32_t* table);
// Table CRC without final inversion. With the start value 0xFFFFFFFF this is
// CRC-32/JAMCRC ("123456789" gives 0x340BC6D9).
uint32_t amMiscCrc32(const uint32_t* table, uint32_t length, const void* data, uint32_t start);
// The same with the reflected 16-bit polynomial 0x8408.
void amMiscCrc16Table(uint16_t* table);
uint16_t amMiscCrc16(const uint16_t* table, uint32_t length, const void* data, uint16_t start);

// ---- MD5 (RFC 1321) ----------------------------------------------------------
struct AmMiscMd5Context {
    uint32_t state[4];
    uint64_t bitCount;
    uint8_t buffer[64];
    uint8_t digest[16];  // valid after amMiscMd5Final
};
void amMiscMd5Init(AmMiscMd5Context* context);
void amMiscMd5Update(AmMiscMd5Context* context, uint32_t length, const void* data);
void amMiscMd5Final(AmMiscMd5Context* context);

// ---- Hexadecimal dumps (through PlPrintf) -------------------------------------
// The title, then "%02X " per byte, 16 per line; each line starts with the
// line format applied to the offset of its first byte; a line break after every
// 16th byte and at the end.
void amMiscDumpHex(const char* title, const char* lineFormat, uint32_t startOffset,
                   const void* data, uint32_t count);
// amMiscDumpHex with the line format "  " and offset 0.
void amMiscDump(const char* title, const void* data, uint32_t count);

// ---- Time ------------------------------------------------------------------
struct AmMiscTime {
    int64_t sec;
    int64_t usec;
};
// The time of day into the record (from the program's clock source); returns
// the record, null when none is given.
AmMiscTime* amMiscGetTime(AmMiscTime* time);
// Microseconds from one time to the other; -1 when either is null.
int64_t amMiscElapsedUsec(const AmMiscTime* from, const AmMiscTime* to);
// Whole seconds from one time to the other; -1 when either is null.
int64_t amMiscElapsedSec(const AmMiscTime* from, const AmMiscTime* to);

// ---- Console tone ------------------------------------------------------------
// Sounds the tone on "/dev/console" and sleeps for the duration (0 ms means
// 125 ms, pitch 0 means 0x637); 0, or -1 when the console cannot be opened
// ("oepn error\n") or refuses the request ("ioctl error\n").
int amMiscBeep(uint32_t durationMs, uint32_t pitch);

// ---- Hardware addresses ------------------------------------------------------
// The board maker's vendor prefix (first three bytes of the board's addresses).
extern const uint8_t AM_MISC_VENDOR_PREFIX[3];
// With the vendor prefix: copies the address, counts its last three bytes up
// by one (most significant first) and returns the new 24-bit value. -1 when the
// prefix differs, the last three bytes are all 0xFF or a pointer is null
// (the output is then untouched).
int32_t amMiscNextMacAddress(const uint8_t* address, uint8_t* next);
