// Root of the 2-D animation data classes: an element of the effect runtime
// (allocated from its heap) that reads itself from a block stream, and the
// counted container base.
#pragma once

#include <cstdint>

#include "effects/runtime/table/lck_element.h"

class HySprStream;

class HySprObject : public LckElement {
public:
    HySprObject() = default;
    ~HySprObject() override;

    // "SPEB"; the scene and the texture list answer their content tags.
    uint32_t GetTypeId() const override;
    // A bare record carries no size to bound the reads: refused (0). Blocks
    // are read through HySprDataBlock::Open with their item's size.
    int32_t Read(const void* record) final;
    virtual bool Read(HySprStream* stream);
};

class HySprArray : public HySprObject {
public:
    using HySprObject::Read;
    int32_t GetCount() const { return m_count; }
    // Release, then n default members; the base does nothing.
    virtual bool Resize(int32_t n);
    virtual void Release();

protected:
    int32_t m_count = 0;
};

// Reads a u16 member count and refuses it (false, nothing allocated) when
// count x leastBytes exceeds what the stream has left.
bool HySprReadCount(HySprStream* stream, int32_t leastBytes, int32_t* count);

// Frees a string read by HySprStream::ReadString and copies text (null for
// null) into a new one.
void HySprSetString(char** text, const char* value);
