// Shift-JIS aware searching in MlStrings: the text is walked one character at
// a time, so a trail byte is never taken for a character of its own.
#include <cstring>

#include "framework/text/char_cursor.h"
#include "framework/text/ml_string.h"

namespace {

// Only the low byte of c counts, and both sides are made unsigned, so 0x83 and -125 match the same
// byte whether or not char is signed.
bool CharMatches(const MlString& s, int32_t position, int c) {
    return uint8_t(s.Text()[position]) == uint8_t(c);
}

bool TextMatches(const MlString& s, int32_t position, const char* text, size_t length) {
    // Keeps memcmp inside the text; an empty search text passes and matches at the first position
    // tried.
    if (size_t(s.Length() - position) < length) return false;
    return std::memcmp(s.Text() + position, text, length) == 0;
}

template <typename Test>
int32_t FindForward(const MlString& s, int32_t start, Test test) {
    // The walk begins at 0 even for a later start, since a byte's role depends on those before it.
    // In 0x83 0x41 0x41, a search for 'A' from 1 steps from 0 to 2 and answers 2.
    MlSjisCursor cursor(&s);
    while (cursor.GetKind() != ML_CHAR_END) {
        if (cursor.GetPosition() >= start && test(cursor.GetPosition())) {
            return cursor.GetPosition();
        }
        cursor.Forward(1);
    }
    return -1;
}

template <typename Test>
int32_t FindBackward(const MlString& s, Test test) {
    MlSjisCursor cursor;
    cursor.Attach(&s);
    // An empty string has no position to test, so even an empty search text gives -1 here.
    if (cursor.SeekLast() == 0) return -1;
    for (;;) {
        if (test(cursor.GetPosition())) return cursor.GetPosition();
        // Back answers 0 only when asked to step from position 0, which has been tested by then.
        if (cursor.Back(1) == 0) return -1;
    }
}

}  // namespace

int32_t MlStringFindChar(const MlString& s, int c, int32_t start) {
    return FindForward(s, start, [&](int32_t p) { return CharMatches(s, p, c); });
}

int32_t MlStringFind(const MlString& s, const char* text, int32_t start) {
    if (text == nullptr) return -1;
    size_t length = std::strlen(text);
    return FindForward(s, start, [&](int32_t p) { return TextMatches(s, p, text, length); });
}

int32_t MlStringFindLastChar(const MlString& s, int c) {
    return FindBackward(s, [&](int32_t p) { return CharMatches(s, p, c); });
}

int32_t MlStringFindLast(const MlString& s, const char* text) {
    if (text == nullptr) return -1;
    size_t length = std::strlen(text);
    return FindBackward(s, [&](int32_t p) { return TextMatches(s, p, text, length); });
}
