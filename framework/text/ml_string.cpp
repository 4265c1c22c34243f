// MlString buffers on the framework heap and the handle that shares them.
#include "framework/text/ml_string.h"

#include <cstring>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"

namespace {

const char kEmptyText[1] = {0};

constexpr uint32_t kMinimumCapacity = 16;
constexpr uint32_t kCallerTag = 0;

// Smallest capacity 16, 32, 64, ... above max(n, m); 0 when none fits 32 bits.
uint32_t CapacityFor(int32_t n, int32_t m) {
    // The capacity must be strictly greater than the need so that the closing zero byte fits: a
    // need of 15 gives 16, a need of 16 gives 32.
    int64_t need = n > m ? n : m;
    uint64_t capacity = kMinimumCapacity;
    while (int64_t(capacity) <= need) capacity <<= 1;
    if (capacity + sizeof(MlStringBuffer) > UINT32_MAX) return 0;
    return uint32_t(capacity);
}

}  // namespace

void MlStringRelease(MlStringBuffer* buffer) {
    if (buffer == nullptr) return;
    // Other handles still use the buffer, so only the count drops; the last reference falls
    // through to the free.
    if (buffer->refCount > 1) {
        --buffer->refCount;
        return;
    }
    buffer->refCount = 0;
    PlHeapFree(buffer, kCallerTag);
}

MlStringBuffer* MlStringMake(const char* bytes, int32_t length, int32_t minimumCapacity) {
    // Null bytes make an empty buffer whatever the length says; MlStringNew relies on this to get
    // room without content.
    if (length < 0 || bytes == nullptr) length = 0;
    uint32_t capacity = CapacityFor(length, minimumCapacity);
    if (capacity == 0) return nullptr;
    void* block = PlHeapAlloc(uint32_t(sizeof(MlStringBuffer)) + capacity, kCallerTag);
    if (block == nullptr) return nullptr;
    auto* buffer = static_cast<MlStringBuffer*>(block);
    buffer->capacity = capacity;
    buffer->length = uint32_t(length);
    buffer->refCount = 1;
    if (length > 0) std::memcpy(buffer->Text(), bytes, size_t(length));
    buffer->Text()[length] = 0;
    return buffer;
}

MlStringBuffer* MlStringNew(int32_t length) { return MlStringMake(nullptr, 0, length); }

MlStringBuffer* MlStringReserve(MlStringBuffer* buffer, int32_t n) {
    if (n <= 0) return buffer;
    if (buffer == nullptr) return MlStringNew(n);
    // Strictly greater, because n characters need one more byte for the terminator.
    if (buffer->capacity > uint32_t(n)) return buffer;
    // The copy is made before the old reference is dropped, so a refusal by the heap leaves the
    // caller's buffer and text intact.
    MlStringBuffer* larger = MlStringMake(buffer->Text(), int32_t(buffer->length), n);
    if (larger == nullptr) return buffer;
    MlStringRelease(buffer);
    return larger;
}

MlStringBuffer* MlStringMakeUnique(MlStringBuffer* buffer, int32_t n) {
    if (buffer == nullptr || buffer->refCount < 2) return MlStringReserve(buffer, n);
    MlStringBuffer* copy = MlStringMake(buffer->Text(), int32_t(buffer->length), n);
    if (copy == nullptr) return buffer;
    // The count is at least 2 here, so a plain decrement cannot leave the buffer without an owner.
    --buffer->refCount;
    return copy;
}

MlString::MlString(const char* text)
    : MlString(text, text != nullptr ? int32_t(std::strlen(text)) : 0) {}

MlString::MlString(const char* bytes, int32_t length) {
    if (bytes != nullptr && length > 0) m_buffer = MlStringMake(bytes, length, 0);
}

MlString::MlString(const MlString& other) : m_buffer(other.m_buffer) {
    if (m_buffer != nullptr) ++m_buffer->refCount;
}

MlString::MlString(MlString&& other) noexcept : m_buffer(other.m_buffer) {
    other.m_buffer = nullptr;
}

MlString& MlString::operator=(const MlString& other) {
    // Counting up before the release keeps self-assignment working: a sole owner goes from 1 to 2
    // and back to 1, where the other order would free the buffer and then store it again.
    if (other.m_buffer != nullptr) ++other.m_buffer->refCount;
    MlStringRelease(m_buffer);
    m_buffer = other.m_buffer;
    return *this;
}

MlString& MlString::operator=(MlString&& other) noexcept {
    // Moving a handle onto itself would otherwise release its buffer and leave it null.
    if (this != &other) {
        MlStringRelease(m_buffer);
        m_buffer = other.m_buffer;
        other.m_buffer = nullptr;
    }
    return *this;
}

MlString::~MlString() { MlStringRelease(m_buffer); }

const char* MlString::Text() const { return m_buffer != nullptr ? m_buffer->Text() : kEmptyText; }

int32_t MlString::Length() const { return m_buffer != nullptr ? int32_t(m_buffer->length) : 0; }

int32_t MlString::Capacity() const { return m_buffer != nullptr ? int32_t(m_buffer->capacity) : 0; }

// The given buffer must bring a reference of its own. Passing the buffer already held, without an
// extra reference, would release it and then keep the pointer.
void MlString::Adopt(MlStringBuffer* buffer) {
    MlStringRelease(m_buffer);
    m_buffer = buffer;
}

MlStringBuffer* MlString::Detach() {
    MlStringBuffer* buffer = m_buffer;
    m_buffer = nullptr;
    return buffer;
}

void MlString::MakeSJIS() { PlWarningPrintf("MlString::MakeSJIS() is not support yet..."); }
