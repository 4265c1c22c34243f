// Wide string functions on 16-bit units.
#include "framework/text/pl_string.h"

namespace {

// Continuation position of PlWcsTok, separate from the C library's.
PlWChar* g_wcsTokNext = nullptr;

// Only ASCII letters change, here by +32; accented and full-width letters pass through, so the
// case-blind compares treat their two cases as different.
PlWChar Lower(PlWChar c) { return (c >= 'A' && c <= 'Z') ? PlWChar(c + ('a' - 'A')) : c; }
PlWChar Upper(PlWChar c) { return (c >= 'a' && c <= 'z') ? PlWChar(c - ('a' - 'A')) : c; }

// The zero unit is never found, because the loop ends on it before comparing.
bool InSet(PlWChar c, const PlWChar* set) {
    for (; *set != 0; ++set) {
        if (*set == c) return true;
    }
    return false;
}

}  // namespace

uint32_t PlWcsLen(const PlWChar* s) {
    const PlWChar* p = s;
    while (*p != 0) ++p;
    return static_cast<uint32_t>(p - s);
}

// Size in bytes with the terminator: 3 units give 8.
uint32_t PlWcsSize(const PlWChar* s) { return (PlWcsLen(s) + 1) * 2; }

PlWChar* PlWcsCat(PlWChar* dst, const PlWChar* src) {
    PlWcsCpy(dst + PlWcsLen(dst), src);
    return dst;
}

// At most n units are taken from src, but the terminator comes on top, so dst needs room for its
// own length plus n plus 1.
PlWChar* PlWcsNCat(PlWChar* dst, const PlWChar* src, uint32_t n) {
    PlWChar* out = dst + PlWcsLen(dst);
    for (; n > 0 && *src != 0; --n) *out++ = *src++;
    *out = 0;
    return dst;
}

PlWChar* PlWcsCpy(PlWChar* dst, const PlWChar* src) {
    PlWChar* out = dst;
    while ((*out++ = *src++) != 0) {
    }
    return dst;
}

// Exactly n units are written. Text abc with n = 5 is padded with two zeros; with n = 3 it gets no
// terminator.
PlWChar* PlWcsNCpy(PlWChar* dst, const PlWChar* src, uint32_t n) {
    uint32_t i = 0;
    for (; i < n && src[i] != 0; ++i) dst[i] = src[i];
    for (; i < n; ++i) dst[i] = 0;
    return dst;
}

// Orders by unit value. A text that is a prefix of the other sorts first, since its zero is
// subtracted against a larger unit.
int32_t PlWcsCmp(const PlWChar* a, const PlWChar* b) {
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return int32_t(*a) - int32_t(*b);
}

int32_t PlWcsNCmp(const PlWChar* a, const PlWChar* b, uint32_t n) {
    for (; n > 0; --n, ++a, ++b) {
        if (*a != *b) return int32_t(*a) - int32_t(*b);
        // Both texts end here; going on would read past their terminators.
        if (*a == 0) break;
    }
    return 0;
}

int32_t PlWcsICmp(const PlWChar* a, const PlWChar* b) {
    for (;; ++a, ++b) {
        PlWChar ca = Lower(*a);
        PlWChar cb = Lower(*b);
        if (ca != cb) return int32_t(ca) - int32_t(cb);
        if (ca == 0) return 0;
    }
}

int32_t PlWcsNICmp(const PlWChar* a, const PlWChar* b, uint32_t n) {
    for (; n > 0; --n, ++a, ++b) {
        PlWChar ca = Lower(*a);
        PlWChar cb = Lower(*b);
        if (ca != cb) return int32_t(ca) - int32_t(cb);
        if (ca == 0) break;
    }
    return 0;
}

PlWChar* PlWcsChr(const PlWChar* s, PlWChar c) {
    for (;; ++s) {
        // Tested before the end check, so searching for 0 finds the terminator.
        if (*s == c) return const_cast<PlWChar*>(s);
        if (*s == 0) return nullptr;
    }
}

PlWChar* PlWcsRChr(const PlWChar* s, PlWChar c) {
    const PlWChar* p = s + PlWcsLen(s);
    for (;; --p) {
        // Comparing before the start check lets the first unit match and keeps p from moving below
        // s.
        if (*p == c) return const_cast<PlWChar*>(p);
        if (p == s) return nullptr;
    }
}

PlWChar* PlWcsStr(const PlWChar* s, const PlWChar* pattern) {
    // An empty pattern answers null, unlike the C library's wcsstr, which answers the text itself.
    if (*s == 0 || *pattern == 0) return nullptr;
    for (; *s != 0; ++s) {
        uint32_t i = 0;
        while (pattern[i] != 0 && s[i] == pattern[i]) ++i;
        if (pattern[i] == 0) return const_cast<PlWChar*>(s);
    }
    return nullptr;
}

// The zero test is what ends the scan in a text without set units, as InSet is false for zero.
uint32_t PlWcsCSpn(const PlWChar* s, const PlWChar* set) {
    uint32_t n = 0;
    while (s[n] != 0 && !InSet(s[n], set)) ++n;
    return n;
}

uint32_t PlWcsSpn(const PlWChar* s, const PlWChar* set) {
    uint32_t n = 0;
    while (s[n] != 0 && InSet(s[n], set)) ++n;
    return n;
}

// Cuts the text in place and keeps its position in one global, so two texts can't be split in
// turns. For a,,b with a comma as delimiter the calls give a, b, then null.
PlWChar* PlWcsTok(PlWChar* s, const PlWChar* delimiters) {
    if (s == nullptr) s = g_wcsTokNext;
    if (s == nullptr) return nullptr;
    s += PlWcsSpn(s, delimiters);
    if (*s == 0) {
        // Further calls with a null text keep answering null until a new text is given.
        g_wcsTokNext = nullptr;
        return nullptr;
    }
    PlWChar* end = s + PlWcsCSpn(s, delimiters);
    if (*end != 0) {
        *end = 0;
        g_wcsTokNext = end + 1;
    } else {
        // The position stays on the terminator, so the next call finds nothing left and answers
        // null.
        g_wcsTokNext = end;
    }
    return s;
}

PlWChar* PlWcsPBrk(const PlWChar* s, const PlWChar* set) {
    for (; *s != 0; ++s) {
        if (InSet(*s, set)) return const_cast<PlWChar*>(s);
    }
    return nullptr;
}

PlWChar* PlWcsSkip(const PlWChar* s, const PlWChar* set) {
    const PlWChar* p = s + PlWcsSpn(s, set);
    // Null, not a pointer to the terminator, when the text holds only units of the set.
    return *p != 0 ? const_cast<PlWChar*>(p) : nullptr;
}

PlWChar* PlWcsSet(PlWChar* s, PlWChar c) {
    for (PlWChar* p = s; *p != 0; ++p) *p = c;
    return s;
}

PlWChar* PlWcsNSet(PlWChar* s, PlWChar c, uint32_t n) {
    for (PlWChar* p = s; n > 0 && *p != 0; ++p, --n) *p = c;
    return s;
}

PlWChar* PlWcsRev(PlWChar* s) {
    uint32_t n = PlWcsLen(s);
    // j is one past the unit to swap, so an empty text never computes 0 - 1. With n = 3, units 0
    // and 2 swap, then i = 1 and j = 2 end the loop.
    for (uint32_t i = 0, j = n; i + 1 < j; ++i, --j) {
        PlWChar t = s[i];
        s[i] = s[j - 1];
        s[j - 1] = t;
    }
    return s;
}

PlWChar* PlWcsLwr(PlWChar* s) {
    for (PlWChar* p = s; *p != 0; ++p) *p = Lower(*p);
    return s;
}

PlWChar* PlWcsUpr(PlWChar* s) {
    for (PlWChar* p = s; *p != 0; ++p) *p = Upper(*p);
    return s;
}

int32_t PlWcsBomSize(const PlWChar* text, int32_t size) { return PlWcsHasBom(text, size) ? 2 : 0; }

int32_t PlWcsHasBom(const PlWChar* text, int32_t size) {
    // The size is in bytes: two are needed to read the first unit.
    if (text == nullptr || size < 2) return 0;
    // Either byte order of the mark counts, and the answer doesn't tell which was found.
    return (text[0] == 0xFEFF || text[0] == 0xFFFE) ? 1 : 0;
}
