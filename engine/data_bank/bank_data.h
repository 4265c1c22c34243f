// Raw bank items ("DCNT"): a resource keeping a private copy of one whole
// bank chunk (header and payload) for game code to read in place.
#pragma once

#include <cstdint>

#include "graphics/objects/resource/hy_resource.h"

class CBankData : public HyResource {
public:
    // The chunk's header size plus payload size bytes are copied; the caller
    // has checked them against the data it holds.
    CBankData(const void* chunk, uint32_t size);
    ~CBankData() override;

    void DataMoving(void*, void*) override {}
    void DataMoved(void*, void*) override {}

    // The payload of the copy (copy plus header size); null without data.
    void* GetData() const;
    // The payload's bytes; 0 without data.
    uint32_t GetDataSize() const;
};
