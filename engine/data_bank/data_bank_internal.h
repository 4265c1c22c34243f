// The data-bank manager and the helpers its load, free and getter units share.
#pragma once

#include <cstdint>

#include "engine/data_bank/data_bank.h"

class PlFile;
class HyTexture;

struct DataBankMgr {
    int32_t operation;
    uint32_t argument;
    int32_t step;  // -1 idle
    PlFile* file;
    int32_t bank;
    int32_t modelFlag;
    DataBankRecord* record;
    uint8_t* image;
    uint32_t imageSize;
    uint32_t listCount;
    uint32_t chunkCount;  // of the current list
    uint32_t list;
    uint32_t chunk;  // within the current list
    int32_t nextItem;
    HyTexture* currentTexture;
    int32_t listFirstItem;
    int32_t freeAllBusy;
};

DataBankMgr* DataBankMgrGet();
// The bank's own stem (before variants); "" outside 0..491.
const char* DataBankRowStem(int32_t bank);
// The record of a bank in 0..491 while the manager exists, else null.
DataBankRecord* DataBankRecordGet(int32_t bank);

// Load steps (data_bank_load.cpp).
int32_t DataBank_LoadStep(DataBankMgr* m);
// The chunk of a relocated image's entry when it lies whole inside the
// image (header of at least 16 bytes, payload inside); null for an empty slot.
// *bad is set when the entry is there but does not fit.
const uint8_t* DataBankChunkAt(const uint8_t* image, uint32_t imageSize, uint32_t list,
                               uint32_t index, bool* bad);

// Items (data_bank_items.cpp).
// The kind of a chunk tag (0 for an unknown tag).
uint32_t DataBankKindOfTag(uint32_t tag);
// Builds the item of a checked chunk into *item (kind set even when the
// object failed or is built later, as texture lists are).
void DataBank_BuildItem(DataBankMgr* m, const uint8_t* chunk, DataBankItem* item);
// The texture list of a "BTTH" chunk over the list's current texture; null
// when it ends up without a table.
HyResource* DataBank_BuildTexList(const uint8_t* chunk, HyTexture* current);
// Pairs models with texture lists by rank into the record's object array.
bool DataBank_PairObjects(DataBankRecord* record);
// Releases every item (last to first) and the item array.
void DataBankReleaseItems(DataBankRecord* record);
// Releases every object instance (last to first) and the object array.
void DataBankReleaseObjects(DataBankRecord* record);

// Frees a loaded bank (state 2): objects, then items; state 0.
void DataBank_Free(int32_t bank);
