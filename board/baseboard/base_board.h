// Base-board command library ("bc"): the host side of the base board reached
// through the driver node "/dev/lbb": start-up and driver-interface selection,
// commands with acknowledges, the shared-memory window, base-board memory
// copies (the backup SRAM among them) and the boot-sector operations.
//
// Tickets and statuses are signed integers; negative results:
//   -1  send failure or bad argument (also misaligned copies)
//   -11 driver request failure
//   -21 base board busy (also: no acknowledge before the deadline)
//   -22 bad ticket or null result pointer
#pragma once

#include <cstddef>
#include <cstdint>

enum : int32_t {
    BC_ERR_ARGUMENT = -1,
    BC_ERR_DRIVER = -11,
    BC_ERR_BUSY = -21,
    BC_ERR_TICKET = -22,
};

// bcWaitAck flags: bits 0-2 the number of result words to copy (0 and 1 copy
// one, at most 6); bit 8 polls once instead of waiting.
enum : uint32_t {
    BC_ACK_WORDS_MASK = 0x7,
    BC_ACK_POLL = 0x100,
};

// Base-board addresses.
constexpr uint32_t BC_SHM_BASE = 0x00F00000;     // shared memory as the base board sees it
constexpr uint32_t BC_BOOT_SECTOR = 0xFFFF0000;  // 64 KiB boot sector
constexpr uint32_t BC_BOOT_SECTOR_SIZE = 0x10000;
constexpr uint32_t BC_BOOT_FLASH_OFFSET = 0x3F0000;  // where the boot sector is flashed
constexpr uint32_t BC_VERSION_AREA_1 = 0xFFC10000;
constexpr uint32_t BC_VERSION_AREA_2 = 0xFFF10000;
constexpr uint32_t BC_SHM_ALLOC_LIMIT = 0x80000;  // larger allocations fail

// Command record (also the driver's command format): word 0 the code, 1-7 arguments.
struct BcCommand {
    uint32_t word[8];
};
static_assert(sizeof(BcCommand) == 32);

// Acknowledge record: word 0 identification (the ticket when asking, negative
// once arrived; slot in bits 24-30 for library-managed commands), word 1 the
// status (non-zero when done), words 2-7 result words 0-5.
struct BcAck {
    int32_t id;
    int32_t status;
    int32_t result[6];
};
static_assert(sizeof(BcAck) == 32);

// Base-board information record (command 0x120), 240 bytes. The version block
// selected by versionSelect (0: versionA, else versionB) has its words' byte
// order already reversed by bcGetBaseBoardInfo.
#pragma pack(push, 1)
struct BcBaseBoardInfo {
    uint32_t word0;
    char text[8];
    uint32_t versionSelect;
    uint8_t reserved1[16];
    uint32_t versionA[3];  // offset 32
    uint8_t reserved2[20];
    uint32_t versionB[3];  // offset 64
    uint8_t reserved3[164];
};
#pragma pack(pop)
static_assert(sizeof(BcBaseBoardInfo) == 240);

// The board's ROM information (boot sector and version areas).
#pragma pack(push, 1)
struct BcRomInfo {
    char name[32];     // bytes with bit 7 set read as 0; last byte 0
    uint8_t ether[6];  // offset 32
    uint8_t pad[2];
    uint32_t version1[2];  // offset 40: words 192, 196 of the area at 0xFFC10000
    uint32_t version2[2];  // offset 48: words 192, 196 of the area at 0xFFF10000
};
#pragma pack(pop)
static_assert(sizeof(BcRomInfo) == 56);

// Network settings: the word at boot-sector offset 304 and the 20 bytes at 320
// (address, mask, three further words).
#pragma pack(push, 1)
struct BcNetworkSettings {
    uint32_t word;
    uint8_t address[4];
    uint8_t mask[4];
    uint32_t extra[3];
};
#pragma pack(pop)
static_assert(sizeof(BcNetworkSettings) == 24);

// Time of day as the library's timing helpers use it.
struct BcTime {
    int64_t sec;
    int64_t usec;
};

// ---- Start and end ---------------------------------------------------------
int bcLibInit();  // 1 or 0
int bcLibExit();  // 1
void bcChangeDriverInterface(uint32_t version);
void bcCleanUpTargetCommandArea();
// The driver version (first reported byte most significant); 0 when unknown.
uint32_t bcGetDriverVersion();
// The driver version as text (bcFormatVersion of its bytes).
const char* bcGetDriverVersionText();
// Interface forms chosen from the driver version.
bool bcIsDriverShm();
bool bcIsDriverCmd();
// Formats four version bytes as the base board's version text; returns out.
char* bcFormatVersion(char* out, size_t size, const uint8_t bytes[4]);
// True while the library is started (descriptor open).
bool bcIsOpen();

// ---- Log output: "(BC):%s" when level & mask is non-zero --------------------
uint32_t bcSetLogMask(uint32_t mask);  // returns the old mask
void bcLog(uint32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---- Commands --------------------------------------------------------------
int32_t bcSendBaseCommand(const BcCommand* command);  // ticket >= 0 or negative
int32_t bcWaitAck(int32_t ticket, int32_t* results, uint32_t flags);
// Library-managed forms (drivers older than 0.15).
int32_t bcWriteHostCommand(const BcCommand* command);
int32_t bcWaitAckOld(int32_t ticket, int32_t* results, uint32_t flags);
// Reads one waiting acknowledge record into its slot: 1 read, 0 none, -11 failure.
int32_t bcFdRead();

// ---- Shared memory ---------------------------------------------------------
uint32_t bcShmAlloc(uint32_t size);  // offset, 0 on failure
int bcShmFree(uint32_t offset);      // 1, 0 when not found or offset 0
int32_t bcShmRead(uint32_t offset, void* destination, uint32_t length);    // bytes read or -11
int32_t bcShmWrite(uint32_t offset, const void* source, uint32_t length);  // bytes written or -11
int32_t bcShmRead32(uint32_t offset);
int32_t bcShmRead16(uint32_t offset);                   // sign-extended
int32_t bcShmRead8(uint32_t offset);                    // sign-extended
int32_t bcShmWrite32(uint32_t offset, uint32_t value);  // 4 or -11
int32_t bcShmWrite16(uint32_t offset, uint16_t value);  // 2 or -11
int32_t bcShmWrite8(uint32_t offset, uint8_t value);    // 1 or -11

// ---- Base-board memory copies ----------------------------------------------
// Both addresses and the length must be multiples of 4 (host address too):
// -1 otherwise, nothing copied. Result: the length, or -11 when a piece fails.
int32_t bcSramCopyFrom(void* destination, uint32_t source, uint32_t length);
int32_t bcSramCopyTo(uint32_t destination, const void* source, uint32_t length);
int32_t bcSramSet(uint32_t address, uint8_t value, uint32_t length);

// ---- Command table ---------------------------------------------------------
// Polls answer 0 while the acknowledge has not arrived; callers repeat them.
int32_t bcCmd110Send();
int32_t bcPoll1(int32_t ticket, int32_t* result);                     // one result word
int32_t bcPoll2(int32_t ticket, int32_t* result0, int32_t* result1);  // -22 for a null pointer
int32_t bcPoll3(int32_t ticket, int32_t result[3]);
// 0x120: 1 on success, 0 when the buffer cannot be allocated or the status is not positive.
int bcGetBaseBoardInfo(BcBaseBoardInfo* info);
// 0x180: writes shared memory to flash; the status, or -1 when it is below 1.
int32_t bcWriteFlash(uint32_t flashOffset, uint32_t shmOffset, uint32_t length);
// 0x210: sense line of the JVS bus.
int32_t bcJvsSenseSend();
int32_t bcJvsSensePoll(int32_t ticket, int32_t* sense);
int32_t bcJvsSenseWait(int32_t ticket, int32_t* sense);
// 0x220: JVS request through shared memory; the poll gives the answer's offset and length.
int32_t bcJvsTransferSend(uint32_t requestOffset, uint32_t requestLength, uint32_t answerOffset,
                          uint32_t answerSize);
int32_t bcJvsTransferPoll(int32_t ticket, int32_t* answerOffset, int32_t* answerLength);
// 0x360 (poll pauses 300 ms after completion) and 0x370 (also pauses after sending).
int32_t bcCmd360Send(uint32_t a, uint32_t b, uint32_t c);
int32_t bcCmd360Poll(int32_t ticket, int32_t* result);
int bcCmd360Run(uint32_t a, uint32_t b, uint32_t c);  // send and wait; 1 when positive
int32_t bcCmd370Send(uint32_t a, uint32_t b, uint32_t c);
int32_t bcCmd370Poll(int32_t ticket, int32_t* result);
int bcCmd370Run(uint32_t a, uint32_t b, uint32_t c);
// Send-only commands.
int32_t bcCmd410Send();
int32_t bcCmd440Send();
int32_t bcCmd430Send(uint32_t a, uint32_t b);
int32_t bcCmdF10Send(uint32_t first, uint32_t second);  // words 1, 2 = second, first
// 0x810, 0x820, 0x830, 0x880 (one further word), 0x840 (two further words),
// 0x850, 0x860, 0x870 (none): three words and a pair; -1 for another code.
int32_t bcCmd8Send(uint32_t code, const uint32_t three[3], const uint32_t pair[2],
                   const uint32_t* further);
// 0xE30, 0xE40, 0xE50, 0xE60: the status; -1 for another code.
int32_t bcCmdESend(uint32_t code);
int bcCmdERun(uint32_t code);  // 1 when positive, 0 when the send failed or not positive
// 0xF60: base-board memory into shared memory (pauses 300 ms after sending and
// after a completed poll); -1 unless the addresses and length are multiples of 4.
int32_t bcLoadToShmSend(uint32_t shmOffset, uint32_t address, uint32_t length);
int32_t bcLoadToShmPoll(int32_t ticket, int32_t* result);

// ---- Further operations ----------------------------------------------------
int32_t bcWriteBase40();  // six 16-bit values 0xFFFF, 0xFFFF, 0x0200, 0, 0, 0 at 0x40
int32_t bcReadBase44();   // first two bytes at 0x44 as big-endian signed 16-bit; -11 on failure
void bcInitRecord16(void* record);  // 0x5555AAAA, 0, eight bytes 0xFF
char* bcFormatRecordNumber(char* out, size_t size, const uint8_t record[4]);  // "%u" of byte 3
char* bcFormatRecordDate(char* out, size_t size,
                         const uint8_t record[4]);  // "%02hhx%02hhx/%hhx/%hhx"

// ---- Timing helpers (the project clock) ------------------------------------
BcTime bcGetTime();
void bcUsleep(uint32_t microseconds);  // sleeps from 1 ms on, spins shorter pauses
void bcTimerStart(int slot);
int64_t bcTimerElapsed(int slot);                          // microseconds since the slot's start
int64_t bcTimeDiff(const BcTime& from, const BcTime& to);  // 2000000000 when >= 2000 s or negative
bool bcTimeOver10s(const BcTime& from, const BcTime& to);

// ---- Boot sector -------------------------------------------------------------
int bcGetRomInfo(BcRomInfo* info);                            // 1 or 0
int bcSetBoardName(const char* name);                         // at most 31 characters; 1 or 0
int bcSetEtherAddress(const uint8_t address[6]);              // 1 or 0
int bcGetNetworkSettings(BcNetworkSettings* settings);        // 1 or 0 (cleared on failure)
int bcSetNetworkSettings(const BcNetworkSettings* settings);  // 1 or 0
// Builds the boot line for the settings into a cleared 256-byte area; its
// length, or -1 (also when the login or password setting is unusable). The
// boot-host login and password are settings: GAME_BOOT_LOGIN and
// GAME_BOOT_PASSWORD, else "login=" and "password=" lines of
// <state>/baseboard_boot.conf, else the built-in defaults. The text carries
// the password: never log it.
int bcMakeBootLine(char out[256], const BcNetworkSettings* settings);
