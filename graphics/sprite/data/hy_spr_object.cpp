/*
 * Supplies the do-nothing defaults that concrete data classes override, and the helpers they share
 * for bounded counts and owned strings.
 */
#include "graphics/sprite/data/hy_spr_object.h"

#include <cstring>
#include <new>

#include "graphics/sprite/data/hy_spr_stream.h"

HySprObject::~HySprObject() = default;

uint32_t HySprObject::GetTypeId() const { return LckTypeKey("SPEB"); }

int32_t HySprObject::Read(const void*) { return 0; }

bool HySprObject::Read(HySprStream*) { return true; }

bool HySprArray::Resize(int32_t) { return true; }

void HySprArray::Release() {}

bool HySprReadCount(HySprStream* stream, int32_t leastBytes, int32_t* count) {
    uint16_t stored = 0;
    if (!stream->Read16(&stored)) return false;
    // The product is taken in 64 bits so it cannot overflow; 10 members of 68 bytes need 680 bytes
    // left.
    if (int64_t(stored) * leastBytes > stream->Left()) return false;
    *count = stored;
    return true;
}

void HySprSetString(char** text, const char* value) {
    // The old text goes first, so value must not point into it.
    delete[] *text;
    *text = nullptr;
    if (value == nullptr) return;
    const size_t length = std::strlen(value);
    *text = new (std::nothrow) char[length + 1];
    if (*text != nullptr) std::memcpy(*text, value, length + 1);
}
