/*
 * Builds one line of text from an object's tag and a printf-style message and hands it to
 * PlDebugOutput. The public functions differ only in the lead and code text they pass to Output,
 * and each opens and closes its own va_list around that call.
 */
#include "framework/core/tag_print.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "framework/core/debug.h"
#include "framework/core/object.h"

namespace {

constexpr int kMessageSize = 512;  // at most 511 characters

void Output(const char* lead, const PlObject* object, const char* code, const char* format,
            va_list args) {
    // A null object gives tag 0, which prints as four spaces between the parentheses.
    const uint32_t tag = object != nullptr ? object->GetTag() : 0;
    char tagText[5];
    for (int i = 0; i < 4; ++i) {
        const char c = char((tag >> (8 * i)) & 0xFF);
        tagText[i] = c != '\0' ? c : ' ';
    }
    tagText[4] = '\0';
    char message[kMessageSize];
    std::vsnprintf(message, sizeof(message), format, args);
    // Lead, tag, punctuation and terminator take at most 17 of the extra 64 bytes, which leaves 48
    // for the code text.
    char text[kMessageSize + 64];
    std::snprintf(text, sizeof(text), "%s(%s)/%s%s\n", lead, tagText, code, message);
    PlDebugOutput(text);
}

}  // namespace

void PlTagPrintf(const PlObject* object, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Output("", object, "", format, args);
    va_end(args);
}

void PlTagWarning(const PlObject* object, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Output("00000000", object, "", format, args);
    va_end(args);
}

void PlTagCodeWarning(const PlObject* object, int code, const char* format, ...) {
    char codeText[PL_CODE_TEXT_SIZE];
    PlCodeText(codeText, code);
    va_list args;
    va_start(args, format);
    Output("00000000", object, codeText, format, args);
    va_end(args);
}
