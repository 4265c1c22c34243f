// Narrow string functions: the framework's own ones and thin forwarders to the C library.
#include "framework/text/pl_string.h"

#include <cstring>

// Works on zero-terminated byte strings, mostly by forwarding to the C library, with its own loops
// for copying, comparing, filling and reversing. Pointers are used without a null test, and
// writers rely on the caller for enough room.
uint32_t PlStrLen(const char* s) { return static_cast<uint32_t>(std::strlen(s)); }

uint32_t PlStrSize(const char* s) { return PlStrLen(s) + 1; }

char* PlStrCat(char* dst, const char* src) {
    std::strcpy(dst + std::strlen(dst), src);
    return dst;
}

// strncat adds a terminator after the n bytes, so dst needs room for its length + n + 1.
char* PlStrNCat(char* dst, const char* src, uint32_t n) { return std::strncat(dst, src, n); }

char* PlStrCpy(char* dst, const char* src) {
    char* out = dst;
    while ((*out++ = *src++) != '\0') {
    }
    return dst;
}

// As strncpy: pads with zeros up to n, but adds no terminator when src has n or more bytes.
char* PlStrNCpy(char* dst, const char* src, uint32_t n) { return std::strncpy(dst, src, n); }

int32_t PlStrCmp(const char* a, const char* b) {
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    while (*ua != 0 && *ua == *ub) {
        ++ua;
        ++ub;
    }
    if (*ua == *ub) return 0;
    return *ua < *ub ? -1 : 1;
}

// Only the sign of the result has meaning, unlike the fixed -1 and 1 of PlStrCmp.
int32_t PlStrNCmp(const char* a, const char* b, uint32_t n) { return std::strncmp(a, b, n); }

char* PlStrChr(const char* s, int c) { return const_cast<char*>(std::strchr(s, c)); }

char* PlStrRChr(const char* s, int c) { return const_cast<char*>(std::strrchr(s, c)); }

char* PlStrStr(const char* s, const char* pattern) {
    return const_cast<char*>(std::strstr(s, pattern));
}

uint32_t PlStrCSpn(const char* s, const char* set) {
    return static_cast<uint32_t>(std::strcspn(s, set));
}

uint32_t PlStrSpn(const char* s, const char* set) {
    return static_cast<uint32_t>(std::strspn(s, set));
}

// strtok writes terminators into s and keeps its position between calls, shared with direct users
// of strtok; pass null to continue.
char* PlStrTok(char* s, const char* delimiters) { return std::strtok(s, delimiters); }

char* PlStrPBrk(const char* s, const char* set) { return const_cast<char*>(std::strpbrk(s, set)); }

char* PlStrSkip(const char* s, const char* set) {
    const char* p = s + std::strspn(s, set);
    return *p != '\0' ? const_cast<char*>(p) : nullptr;
}

char* PlStrSet(char* s, int c) {
    // The pointer moves on before the next test, so a c of 0 still clears the whole string.
    for (char* p = s; *p != '\0'; ++p) *p = static_cast<char>(c);
    return s;
}

char* PlStrNSet(char* s, int c, uint32_t n) {
    for (char* p = s; n > 0 && *p != '\0'; ++p, --n) *p = static_cast<char>(c);
    return s;
}

char* PlStrRev(char* s) {
    size_t n = std::strlen(s);
    // j is one past the right-hand byte, so an empty string, with n at 0, never computes n - 1.
    for (size_t i = 0, j = n; i + 1 < j; ++i, --j) {
        char t = s[i];
        s[i] = s[j - 1];
        s[j - 1] = t;
    }
    return s;
}
