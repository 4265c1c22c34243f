// Writes the character parameter table "csd.bin" (format:
// game/fighter/csd/csd_record.h): the records one after the other, each as
// 113 little-endian words, no header. Also the sample table of the project's
// data set.
#pragma once

#include <cstdint>
#include <vector>

#include "game/fighter/csd/csd_record.h"

std::vector<uint8_t> CsdWrite(const std::vector<CsdRecord>& records);

// A plausible record for row n: life rising with the rank, magazine,
// damage, speeds, turns, route offsets, timings; rows 168 .. 173 also carry
// boss words (variants 0, 1, 2 twice over). The story's rivals (rows 45 .. 54
// and the missions' rows 65 .. 173) go down after a few hits, so that a story
// plays through in minutes, but for the practice's training dummy (row 66),
// which stands the whole practice; versus keeps its even fights.
CsdRecord CsdSampleRecord(int32_t n);
// All 174 rows.
std::vector<CsdRecord> CsdSampleTable();
