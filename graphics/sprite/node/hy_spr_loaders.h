// The effect runtime's loaders of 2-D animation blocks ("DBLK" resources):
// scenes ("SCNE") and texture lists ("TEXC"). Each keeps what it made and
// deletes it with itself; its tag says what it holds once read.
#pragma once

#include <cstdint>

#include "effects/runtime/table/lck_element.h"

class HySprScene;
class LckSprTexList;
struct LckResourceRecord;

class HySprSceneLoader : public LckElement {
public:
    ~HySprSceneLoader() override;
    uint32_t GetTypeId() const override;
    // Tag "SCNE" and the scene built from the record's block; 0 only when
    // the heap cannot hold it.
    int32_t Read(const void* record) override;

    HySprScene* scene = nullptr;
};

class HySprTexListLoader : public LckElement {
public:
    ~HySprTexListLoader() override;
    uint32_t GetTypeId() const override;
    // Tag "TEXC" and the texture list built from the record's block.
    int32_t Read(const void* record) override;

    LckSprTexList* list = nullptr;
};

// The factory of resource type "DBLK": a scene or texture-list loader by the
// content tag at offset 4 of the record's block; null for any other tag, a
// block under 16 bytes or one without "DBLK".
LckElement* HySprCreateLoader(const LckResourceRecord* record);
