// Growable shared strings: a handle to a reference-counted, copy-on-write
// byte buffer on the framework heap. Text is treated as Shift-JIS by the
// searches and case changes.
#pragma once

#include <cstdarg>
#include <cstdint>

// One heap block: this header, then capacity bytes of characters. The
// capacity is a power of two of at least 16 and greater than the length; the
// text is followed by a zero byte.
struct MlStringBuffer {
    uint32_t capacity;
    uint32_t length;
    uint32_t refCount;

    char* Text() { return reinterpret_cast<char*>(this + 1); }
    const char* Text() const { return reinterpret_cast<const char*>(this + 1); }
};
static_assert(sizeof(MlStringBuffer) == 12, "buffer header is three 32-bit words");

// ---- Buffer management (raw handles; each answer carries one reference) ----

// Drops one reference; frees the buffer at zero. Null does nothing.
void MlStringRelease(MlStringBuffer* buffer);
// A new buffer (reference count 1) holding a copy of the bytes, with a capacity
// greater than both length and minimum; null when the heap refuses.
MlStringBuffer* MlStringMake(const char* bytes, int32_t length, int32_t minimumCapacity);
// An empty buffer with room for length characters.
MlStringBuffer* MlStringNew(int32_t length);
// A buffer that holds n characters: the same one when n <= 0 or it is large
// enough, a new one for null, else a larger copy (the old reference dropped).
// When the heap refuses, the buffer comes back unchanged.
MlStringBuffer* MlStringReserve(MlStringBuffer* buffer, int32_t n);
// A buffer of the caller's own that holds n characters: a shared buffer loses
// one reference and is copied. When the heap refuses, the buffer comes back
// unchanged (still shared).
MlStringBuffer* MlStringMakeUnique(MlStringBuffer* buffer, int32_t n);

// ---- Handle ----

class MlString {
public:
    MlString() = default;
    // A copy of the text; null or "" gives the empty string.
    MlString(const char* text);  // NOLINT(google-explicit-constructor): texts convert freely
    MlString(const char* bytes, int32_t length);
    MlString(const MlString& other);
    MlString(MlString&& other) noexcept;
    MlString& operator=(const MlString& other);
    MlString& operator=(MlString&& other) noexcept;
    ~MlString();

    // The text; a shared empty text for a null handle.
    const char* Text() const;
    int32_t Length() const;
    // 0 for a null handle.
    int32_t Capacity() const;
    bool IsEmpty() const { return Length() == 0; }

    // The buffer, or null; the handle keeps its reference.
    MlStringBuffer* Buffer() const { return m_buffer; }
    // Releases the current buffer and takes over one reference of the given one.
    void Adopt(MlStringBuffer* buffer);
    // Hands the buffer and its reference to the caller; the handle becomes null.
    MlStringBuffer* Detach();

    // Conversion to Shift-JIS: not supported; reports so and changes nothing.
    void MakeSJIS();

private:
    MlStringBuffer* m_buffer = nullptr;
};

// ---- Building and cutting ----
// Mutators answer false, leaving the string unchanged, when the heap refuses.

// Both texts; when the first part is empty the result shares the second's buffer.
MlString MlStringConcat(const MlString& a, const MlString& b);
MlString MlStringConcatText(const MlString& a, const char* text);
MlString MlStringTextConcat(const char* text, const MlString& b);
bool MlStringAppend(MlString& s, const char* bytes, int32_t length);
// Replaces the content with n copies of the character (empty for n <= 0).
bool MlStringFill(MlString& s, int32_t n, char c);
bool MlStringAppendFill(MlString& s, int32_t n, char c);
// printf-style; an empty result leaves a null handle.
bool MlStringFormat(MlString& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool MlStringFormatV(MlString& s, const char* format, va_list args);
// printf-style; an empty result leaves the string unchanged.
bool MlStringAppendFormat(MlString& s, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
bool MlStringAppendFormatV(MlString& s, const char* format, va_list args);
// The first n bytes; the whole string (shared) when n reaches its length.
MlString MlStringLeft(const MlString& s, int32_t n);
// The last n bytes; the whole string (shared) when n reaches its length.
MlString MlStringRight(const MlString& s, int32_t n);
// count bytes from start (a negative start counts as 0), cut at the end.
MlString MlStringMid(const MlString& s, int32_t start, int32_t count);
// A-Z / a-z in single-byte characters only.
bool MlStringToLower(MlString& s);
bool MlStringToUpper(MlString& s);

// ---- Searching (byte positions of Shift-JIS characters; -1 when not found) ----
int32_t MlStringFindChar(const MlString& s, int c, int32_t start);
int32_t MlStringFind(const MlString& s, const char* text, int32_t start);
int32_t MlStringFindLastChar(const MlString& s, int c);
int32_t MlStringFindLast(const MlString& s, const char* text);
