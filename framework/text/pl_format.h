// Formatted printing: the guarded narrow snprintf, the framework's own
// formatting engine for wide (16-bit) strings, and conversions between numbers
// and wide text. Every writer takes the size of its output and never writes
// past it.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "framework/text/pl_string.h"

// Units of the scratch buffer PlWcsSnprintf hands to the engine.
constexpr uint32_t PL_WCS_FORMAT_SCRATCH = 384;

// 0 when the buffer or the format is null or the size is 0; otherwise the C
// library's vsnprintf into the buffer, with its result.
int PlSnprintf(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Wide formatted output into a buffer of size units. 0 when the buffer or the
// format is null or the size is 0; otherwise the units written, terminator not
// counted. When the output fills the whole buffer, formatting stops there and
// no terminator is written.
//
// Directives: "%" [flags - + 0 space #] [width digits or *] [. precision digits
// or *] [h or l] conversion. Conversions: d i u o x X (int; h makes it 16-bit),
// c (low byte of an int), s (const PlWChar*; precision limits the units), p (a
// pointer in upper-case hexadecimal), f e E g G (double). "%n" stores nothing:
// its pointer argument is taken and ignored. Any other unit is written as it
// is, right-justified in the width.
int32_t PlWcsSnprintf(PlWChar* buffer, uint32_t size, const PlWChar* format, ...);

// The engine: each converted argument is built in the scratch buffer
// (scratchSize units; text longer than that is cut) before it is placed in its
// width in the output (size units).
int32_t PlWcsFormat(PlWChar* scratch, uint32_t scratchSize, PlWChar* output, uint32_t size,
                    const PlWChar* format, va_list args);

// ---- Numbers and wide text ----

// Writes a signed value in a base from 2 to 36 (digits 0-9 then a-z) into an
// output of size units, terminator included. Base 10 writes "-" and the
// magnitude of a negative value; other bases write the value's 32 bits as an
// unsigned number. Answers the output, or null when the output is null, the
// base is outside 2 to 36 or the text does not fit (the output is then left
// empty when it has room for a terminator).
PlWChar* PlWcsFromInt(int32_t value, PlWChar* output, uint32_t size, int32_t base);
PlWChar* PlWcsFromUInt(uint32_t value, PlWChar* output, uint32_t size, int32_t base);

// Parses an optional sign and digits of the base after leading white space;
// the first other unit ends the number. At most count units are read after the
// white space (the sign counts as one). 0 for a null text, a count of 0 or a
// base outside 2 to 36. Without a count the whole text is read.
int32_t PlWcsToInt(const PlWChar* text, int32_t base);
int32_t PlWcsToInt(const PlWChar* text, uint32_t count, int32_t base);

// Parses a single-precision value: white space, sign, integer digits, then a
// point and fraction digits; an exponent ("e" or "E", white space, sign,
// digits) is read only after a fraction part with at least two units of count
// left. 0 for a null text or a count of 0.
float PlWcsToFloat(const PlWChar* text);
float PlWcsToFloat(const PlWChar* text, uint32_t count);

// Writes a value as fixed-point text of at most budget units plus a
// terminator: the output holds budget + 1 units. Trailing fraction zeros are
// removed (one digit after the point stays). Zero gives "0", "0." or "0.0".
// Answers the output, or null when the output is null, the budget is 0, the
// sign and integer digits do not fit the budget, or the magnitude lies outside
// [2^-8, 2^21) (infinities and NaN included); the output is then left empty.
PlWChar* PlWcsFromFloat(float value, uint32_t budget, PlWChar* output);
