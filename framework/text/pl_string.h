// C-style string functions in two widths: narrow strings of bytes and wide
// strings of 16-bit units, both ended by a zero unit. Arguments follow the
// order of the C library namesakes; functions that write answer their
// destination. Callers size destination buffers as for the C library.
#pragma once

#include <cstdint>

#include "framework/memory/mem_util.h"  // PlByteSwap16 for wide texts of the other byte order

// One unit of a wide string, compared and stored as an unsigned 16-bit value.
using PlWChar = uint16_t;

// Line-ending styles of the newline conversion.
enum : int32_t {
    PL_NEWLINE_CR = 0,
    PL_NEWLINE_LF = 1,
    PL_NEWLINE_CRLF = 2,
};

// Order of the four line-ending counts.
enum : int {
    PL_NEWLINE_COUNT_CR = 0,     // lone carriage returns
    PL_NEWLINE_COUNT_LF = 1,     // lone line feeds
    PL_NEWLINE_COUNT_CRLF = 2,   // carriage-return-line-feed pairs
    PL_NEWLINE_COUNT_TOTAL = 3,  // all line breaks
    PL_NEWLINE_COUNTS = 4,
};

// ---- Narrow strings ----
uint32_t PlStrLen(const char* s);
// Length + 1 bytes.
uint32_t PlStrSize(const char* s);
char* PlStrCat(char* dst, const char* src);
char* PlStrNCat(char* dst, const char* src, uint32_t n);
char* PlStrCpy(char* dst, const char* src);
char* PlStrNCpy(char* dst, const char* src, uint32_t n);
// Unsigned byte order; answers -1, 0 or 1.
int32_t PlStrCmp(const char* a, const char* b);
int32_t PlStrNCmp(const char* a, const char* b, uint32_t n);
char* PlStrChr(const char* s, int c);
char* PlStrRChr(const char* s, int c);
char* PlStrStr(const char* s, const char* pattern);
uint32_t PlStrCSpn(const char* s, const char* set);
uint32_t PlStrSpn(const char* s, const char* set);
char* PlStrTok(char* s, const char* delimiters);
char* PlStrPBrk(const char* s, const char* set);
// First byte not in the set; null when the string is empty or only set bytes.
char* PlStrSkip(const char* s, const char* set);
// Every byte before the terminator becomes c.
char* PlStrSet(char* s, int c);
// At most n bytes, stopping at the terminator.
char* PlStrNSet(char* s, int c, uint32_t n);
// Reverses the bytes in place.
char* PlStrRev(char* s);

// Fills the four line-ending counts (all 0 for a null text or a length of 0).
void PlStrCountNewlines(int32_t counts[PL_NEWLINE_COUNTS], const char* text, int32_t length);
// Size in bytes, terminator included, of the text converted to a style;
// 0 for a null text, a length of 0 or a style above 2.
int32_t PlStrNewlineSize(int32_t style, const char* text, int32_t length);
// Writes the converted text with its terminator into an output of
// PlStrNewlineSize bytes; answers the bytes written, terminator included.
int32_t PlStrConvertNewlines(char* output, int32_t style, const char* text, int32_t length);

// ---- Wide strings ----
uint32_t PlWcsLen(const PlWChar* s);
// (length + 1) x 2 bytes.
uint32_t PlWcsSize(const PlWChar* s);
PlWChar* PlWcsCat(PlWChar* dst, const PlWChar* src);
// Appends at most n units of the source, then a terminator.
PlWChar* PlWcsNCat(PlWChar* dst, const PlWChar* src, uint32_t n);
PlWChar* PlWcsCpy(PlWChar* dst, const PlWChar* src);
// Writes exactly n units: the source, then zero units; no terminator is added
// when the source has n or more units.
PlWChar* PlWcsNCpy(PlWChar* dst, const PlWChar* src, uint32_t n);
// The difference of the first differing units, 0 when equal.
int32_t PlWcsCmp(const PlWChar* a, const PlWChar* b);
int32_t PlWcsNCmp(const PlWChar* a, const PlWChar* b, uint32_t n);
// As PlWcsCmp with A-Z lowered in both strings.
int32_t PlWcsICmp(const PlWChar* a, const PlWChar* b);
int32_t PlWcsNICmp(const PlWChar* a, const PlWChar* b, uint32_t n);
// Searching for 0 finds the terminator.
PlWChar* PlWcsChr(const PlWChar* s, PlWChar c);
PlWChar* PlWcsRChr(const PlWChar* s, PlWChar c);
// Null for an empty string and for an empty pattern.
PlWChar* PlWcsStr(const PlWChar* s, const PlWChar* pattern);
uint32_t PlWcsCSpn(const PlWChar* s, const PlWChar* set);
uint32_t PlWcsSpn(const PlWChar* s, const PlWChar* set);
// As strtok, with its own continuation position.
PlWChar* PlWcsTok(PlWChar* s, const PlWChar* delimiters);
PlWChar* PlWcsPBrk(const PlWChar* s, const PlWChar* set);
PlWChar* PlWcsSkip(const PlWChar* s, const PlWChar* set);
PlWChar* PlWcsSet(PlWChar* s, PlWChar c);
PlWChar* PlWcsNSet(PlWChar* s, PlWChar c, uint32_t n);
PlWChar* PlWcsRev(PlWChar* s);
// A-Z to a-z in place.
PlWChar* PlWcsLwr(PlWChar* s);
// a-z to A-Z in place.
PlWChar* PlWcsUpr(PlWChar* s);

// 2 when size (in units) is at least 2 and the first unit is 0xFEFF or 0xFFFE, else 0.
int32_t PlWcsBomSize(const PlWChar* text, int32_t size);
// 1 in the same case, else 0.
int32_t PlWcsHasBom(const PlWChar* text, int32_t size);

void PlWcsCountNewlines(int32_t counts[PL_NEWLINE_COUNTS], const PlWChar* text, int32_t length);
// As the narrow forms, in bytes.
int32_t PlWcsNewlineSize(int32_t style, const PlWChar* text, int32_t length);
int32_t PlWcsConvertNewlines(PlWChar* output, int32_t style, const PlWChar* text, int32_t length);

// Decodes backslash escapes of at most length units (or up to a zero unit)
// into the output (length + 1 units suffice; null to count only). Answers the
// units decoded, terminator not counted; the output is always terminated.
// With an error position, an unknown escape or a trailing lone backslash stores
// the offending unit's address there and ends the decoding; without one, an
// unknown escape is dropped with its backslash.
int32_t PlWcsUnescape(PlWChar* output, const PlWChar* text, int32_t length,
                      const PlWChar** errorPosition);
// The same over the whole text.
int32_t PlWcsUnescape(PlWChar* output, const PlWChar* text, const PlWChar** errorPosition);
