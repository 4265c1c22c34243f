// Building, cutting, formatting and case changes of MlStrings.
#include <cstdio>
#include <cstring>

#include "framework/memory/heap.h"
#include "framework/text/char_cursor.h"
#include "framework/text/ml_string.h"

namespace {

constexpr int kLocalFormatSize = 512;
constexpr int64_t kFirstHeapFormatSize = 1024;
// Totals are added in 64 bits and checked against this limit before they are narrowed to int32_t,
// so a sum of two lengths cannot wrap.
constexpr int32_t kMaxLength = INT32_MAX - 1;

// The new handle takes over the buffer's one reference, so the count is not raised.
MlString FromBuffer(MlStringBuffer* buffer) {
    MlString s;
    s.Adopt(buffer);
    return s;
}

// A buffer of the string's own that holds need characters: its buffer when
// unique and large enough, otherwise a new one (with a copy of the text when
// keepText). The old buffer is left alone until Commit, so bytes taken from it
// stay valid while the new one is written. Null when the heap refuses.
MlStringBuffer* Writable(const MlString& s, int64_t need, bool keepText) {
    if (need > kMaxLength) return nullptr;
    MlStringBuffer* buffer = s.Buffer();
    // A count of 1 means no other handle can see the coming writes, and a capacity above need
    // leaves a byte for the terminator.
    if (buffer != nullptr && buffer->refCount == 1 && buffer->capacity > uint64_t(need)) {
        return buffer;
    }
    return keepText ? MlStringMake(s.Text(), s.Length(), int32_t(need))
                    : MlStringNew(int32_t(need));
}

// Second half of a change begun with Writable: the caller has filled in length characters, and
// this closes the text and installs the buffer. Up to this point the string still shows its old
// length.
void Commit(MlString& s, MlStringBuffer* buffer, int32_t length) {
    buffer->length = uint32_t(length);
    buffer->Text()[length] = 0;
    // After an edit in place the string already holds this buffer, and Adopt would free it.
    if (buffer != s.Buffer()) s.Adopt(buffer);
}

// Joins two byte runs into a new string.
MlString Join(const char* a, int32_t lengthA, const char* b, int32_t lengthB) {
    int64_t total = int64_t(lengthA) + lengthB;
    if (total > kMaxLength) return MlString();
    // Room for the total is asked for at once, so the second run is copied in without growing:
    // lengths 2 and 3 ask for 5 and get a capacity of 16. A total above the limit or a refusal by
    // the heap gives the empty string.
    MlStringBuffer* buffer = MlStringMake(a, lengthA, int32_t(total));
    if (buffer == nullptr) return MlString();
    if (lengthB > 0) std::memcpy(buffer->Text() + lengthA, b, size_t(lengthB));
    buffer->length = uint32_t(total);
    buffer->Text()[total] = 0;
    return FromBuffer(buffer);
}

int32_t TextLength(const char* text) {
    if (text == nullptr) return 0;
    size_t n = std::strlen(text);
    return n > size_t(kMaxLength) ? kMaxLength : int32_t(n);
}

// Formats into the local buffer or, when longer, into a heap buffer of 1024,
// 2048, ... bytes, then hands the text to the sink. Answers false for a
// formatting error or when the heap refuses.
template <typename Sink>
bool FormatWith(const char* format, va_list args, Sink sink) {
    // The sink must copy what it keeps, because the text lives in a local array or in a heap block
    // freed right after the call.
    if (format == nullptr) return false;
    char local[kLocalFormatSize];
    va_list copy;
    // Formatting uses up a va_list, and a long text is formatted twice, so each run works on its
    // own copy of args.
    va_copy(copy, args);
    int length = std::vsnprintf(local, kLocalFormatSize - 1, format, copy);
    va_end(copy);
    if (length < 0) return false;
    // The formatter was given 511 bytes, so up to 510 characters plus the zero arrived whole. From
    // 511 on the text was cut and is formatted again on the heap.
    if (length <= kLocalFormatSize - 2) return sink(local, int32_t(length));

    // The same margin of two applies: length 1022 still fits 1024, while 1023 takes 2048.
    int64_t size = kFirstHeapFormatSize;
    while (size - 2 < length) size *= 2;
    if (size > int64_t(UINT32_MAX)) return false;
    auto* heapText = static_cast<char*>(PlHeapAlloc(uint32_t(size), 0));
    if (heapText == nullptr) return false;
    va_copy(copy, args);
    int again = std::vsnprintf(heapText, size_t(size - 1), format, copy);
    va_end(copy);
    // The text is passed on only if the second run gave the same length as the first, for which
    // the block was sized.
    bool ok = again == length && sink(heapText, int32_t(length));
    PlHeapFree(heapText, 0);
    return ok;
}

// Shifts the 26 letters starting at from to those starting at to; with 'A' and 'a', 'C' becomes 67
// - 65 + 97 = 99, which is 'c'.
bool ChangeCase(MlString& s, char from, char to) {
    if (s.IsEmpty()) return true;
    MlStringBuffer* buffer = Writable(s, s.Length(), true);
    if (buffer == nullptr) return false;
    // Installed before the cursor is made, so that the cursor walks the same buffer that is
    // written through text.
    Commit(s, buffer, s.Length());
    char* text = buffer->Text();
    MlSjisCursor cursor(&s);
    do {
        // The second byte of a double-byte character can have the value of a letter, as in 0x83
        // 0x41, and must stay as it is.
        if (cursor.GetKind() == ML_CHAR_SINGLE) {
            char& c = text[cursor.GetPosition()];
            if (c >= from && c <= from + 25) c = char(c - from + to);
        }
    } while (cursor.Forward(1) != 0);
    return true;
}

}  // namespace

MlString MlStringConcat(const MlString& a, const MlString& b) {
    // Only an empty first part leads to sharing; with an empty b the result is still a fresh copy
    // of a.
    if (a.IsEmpty()) return b;
    return Join(a.Text(), a.Length(), b.Text(), b.Length());
}

MlString MlStringConcatText(const MlString& a, const char* text) {
    if (a.IsEmpty()) return MlString(text);
    return Join(a.Text(), a.Length(), text, TextLength(text));
}

MlString MlStringTextConcat(const char* text, const MlString& b) {
    int32_t length = TextLength(text);
    if (length == 0) return b;
    return Join(text, length, b.Text(), b.Length());
}

bool MlStringAppend(MlString& s, const char* bytes, int32_t length) {
    if (bytes == nullptr || length <= 0) return true;
    int32_t old = s.Length();
    MlStringBuffer* buffer = Writable(s, int64_t(old) + length, true);
    if (buffer == nullptr) return false;
    // The bytes may come from this string's own text. Then memmove copes with an overlap in place,
    // and if a new buffer was needed the old one lives until Commit.
    std::memmove(buffer->Text() + old, bytes, size_t(length));
    Commit(s, buffer, old + length);
    return true;
}

bool MlStringFill(MlString& s, int32_t n, char c) {
    if (n <= 0) {
        s.Adopt(nullptr);
        return true;
    }
    // The old text is overwritten as a whole, so it is not copied into a new buffer.
    MlStringBuffer* buffer = Writable(s, n, false);
    if (buffer == nullptr) return false;
    std::memset(buffer->Text(), c, size_t(n));
    Commit(s, buffer, n);
    return true;
}

bool MlStringAppendFill(MlString& s, int32_t n, char c) {
    if (n <= 0) return true;
    int32_t old = s.Length();
    MlStringBuffer* buffer = Writable(s, int64_t(old) + n, true);
    if (buffer == nullptr) return false;
    std::memset(buffer->Text() + old, c, size_t(n));
    Commit(s, buffer, old + n);
    return true;
}

bool MlStringFormatV(MlString& s, const char* format, va_list args) {
    return FormatWith(format, args, [&s](const char* text, int32_t length) {
        if (length == 0) {
            s.Adopt(nullptr);
            return true;
        }
        // The formatted text is complete in separate storage before the old buffer is released, so
        // the string's own text may be among the arguments.
        MlStringBuffer* buffer = MlStringMake(text, length, 0);
        if (buffer == nullptr) return false;
        s.Adopt(buffer);
        return true;
    });
}

bool MlStringFormat(MlString& s, const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool ok = MlStringFormatV(s, format, args);
    va_end(args);
    return ok;
}

bool MlStringAppendFormatV(MlString& s, const char* format, va_list args) {
    return FormatWith(format, args, [&s](const char* text, int32_t length) {
        return MlStringAppend(s, text, length);
    });
}

bool MlStringAppendFormat(MlString& s, const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool ok = MlStringAppendFormatV(s, format, args);
    va_end(args);
    return ok;
}

MlString MlStringLeft(const MlString& s, int32_t n) {
    if (n < 1) return MlString();
    if (n >= s.Length()) return s;
    // n counts bytes, so the cut can fall between the two bytes of a double-byte character.
    return MlString(s.Text(), n);
}

MlString MlStringRight(const MlString& s, int32_t n) {
    if (n < 1) return MlString();
    if (n >= s.Length()) return s;
    return MlString(s.Text() + (s.Length() - n), n);
}

MlString MlStringMid(const MlString& s, int32_t start, int32_t count) {
    if (start < 0) start = 0;
    if (count <= 0 || start >= s.Length()) return MlString();
    int32_t left = s.Length() - start;
    // Comparing count with what is left avoids adding start and count, which could overflow. For
    // length 10, start 7 and count 5, 3 bytes are left and copied.
    return MlString(s.Text() + start, count < left ? count : left);
}

bool MlStringToLower(MlString& s) { return ChangeCase(s, 'A', 'a'); }

bool MlStringToUpper(MlString& s) { return ChangeCase(s, 'a', 'A'); }
