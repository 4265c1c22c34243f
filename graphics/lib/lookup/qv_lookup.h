// Small helpers of the drawing core: name and id tables, a word fill, the
// light record size and the mesh draw used with node matrices.
//
// Tables are file records used in place (the name references are address
// words, 0 = none). Mode words select the search.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_object.h"

struct QvNameTableEntry {
    int32_t id;
    uint32_t name;  // address word: zero-terminated name
};
struct QvNameTable {
    int32_t mode;   // 0 linear, 1 binary search by byte-wise name order
    int32_t count;
    QvNameTableEntry entries[1];  // count entries
};
struct QvIdTableEntry {
    int32_t key;
    int32_t value;
};
struct QvIdTable {
    int32_t mode;   // 0 binary search by ascending key, 1 linear
    int32_t count;
    QvIdTableEntry entries[1];  // count entries
};

// The id of `name`, or -1 (also for another mode or a null name).
int32_t qvNameTableFind(const QvNameTable* table, const char* name);
// The value of `key`, or 0 (also for another mode).
int32_t qvIdTableFind(const QvIdTable* table, int32_t key);
// Stores value into count words (nothing below 1); answers value.
uint32_t qvFillWords(uint32_t* words, int32_t count, uint32_t value);
// Bytes of count QvLight records.
int32_t qvLightRecordSize(int32_t count);
// The shaded model draw (qvModelDraw) with node matrices.
void qvNodeDrawMesh(const QvObject* model, const QvMatrix* matrices, const uint32_t* visibility,
                    uint32_t passMask, uint32_t drawFlags, uint32_t flags2);
