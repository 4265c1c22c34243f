// The boot environment's installation facts that the storage page shows:
// installed-program record files ("/tmp/vexaboot/<n>") and the program title
// of the "GBID" chunk. Pure parsers over bytes, so bad files are refused safely.
#pragma once

#include <cstddef>
#include <cstdint>

struct TCL_INSTALL_RECORD {
    int32_t year = 0, month = 0, day = 0;
    int32_t version = 0;
    char name[5] = {};  // at most four characters
};

// Four text lines, each read as fgets reads with a 256-byte buffer: the date
// "%d/%d/%d" on a line longer than 10 characters, a line ignored, the
// version in decimal on a non-empty line, the program name. False when a
// line is missing or breaks its rule.
bool TclParseInstallRecord(const char* data, size_t size, TCL_INSTALL_RECORD* out);

// Offset of the title text in the "GBID" chunk.
constexpr uint32_t TCL_GBID_TITLE_OFFSET = 96;
// The title at byte 96 of the chunk's bytes (at most 63 characters, ending
// at a zero byte or the chunk's end); empty for a chunk too short to hold one.
void TclGbidTitle(const uint8_t* chunk, uint32_t size, char (&title)[64]);
