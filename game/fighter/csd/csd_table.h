// The character parameter table: "csd.bin" (file-server prefix "csd_bin+"),
// 174 records read once at power-on and kept, read-only, for the life of the
// process.
#pragma once

#include <cstdint>

#include "game/fighter/csd/csd_record.h"

// Reads the file and fills the table. A missing or short file leaves the
// table zero past the bytes read, with a message; a longer one gives its
// first 78,648 bytes.
void CsdLoad();
// Record index (0..173), null outside.
const CsdRecord* CsdGetRecord(int32_t index);
