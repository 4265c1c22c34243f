/*
 * Reads a line-based description of textures and shader programs and has the caller's functions
 * make them. Each line is matched to a keyword, its quoted value is cut out and stored in one
 * running state, and an end line turns that state into a resource. The resource is then handed to
 * the resource list, or destroyed again if the list refuses it. Values may come in any order
 * within a section, since nothing is made before its end line.
 */
#include "engine/buffer/buffer_ini.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/buffer/buffer.h"
#include "engine/buffer/buffer_resources.h"
#include "framework/core/debug.h"

namespace {

// Bytes of a line read: at most 1023 characters and the end zero.
constexpr int kLineBytes = 1024;

// The order matters twice: kKeywords is indexed by these values, and the four section keywords
// must stay at 1 to 4 because they are stored as resource kinds.
enum Keyword {
    kEnd,
    kTexture,
    kRenderTexture,
    kFramebuffer,
    kShader,
    kName,
    kColorFormat,
    kDepthFormat,
    kSizeW,
    kSizeH,
    kVertex,
    kFlagment,
    kPixel,
    kFx,
    kKeywordCount,
};

// In the order they are tried.
constexpr const char* kKeywords[kKeywordCount] = {
    "#end",   "#texture", "#render_texture", "#framebuffer", "#shader", "name",  "color_format",
    "depth_format", "size_w", "size_h", "vertex", "flagment", "pixel", "fx",
};

static_assert(kTexture == 1 && kShader == 4, "section keywords are their kinds");
constexpr int32_t kKindTexture = 1;
constexpr int32_t kKindFramebuffer = 3;
constexpr int32_t kKindShader = 4;

// One instance serves the whole file, so a section that omits a size or a shader name uses the
// value last set before it, or these defaults.
struct IniState {
    int32_t kind = 0;
    int32_t id = 0;
    int32_t width = 256;
    int32_t height = 256;
    char vertex[kLineBytes] = "";
    char fragment[kLineBytes] = "";
};

// The first keyword the line begins with, or kKeywordCount.
int FindKeyword(const char* line) {
    // Only the start of the line is compared, so leading spaces prevent a match, while text after
    // the keyword does not: "size_w_x" still counts as size_w.
    for (int k = 0; k < kKeywordCount; ++k) {
        if (std::strncmp(line, kKeywords[k], std::strlen(kKeywords[k])) == 0) return k;
    }
    return kKeywordCount;
}

// Converting a NaN or an out-of-range double to an integer is undefined, so those cases are
// settled before the cast.
int32_t ClampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return int32_t(value);  // toward zero
}

// A decimal integer as atoi reads it, held to the 32-bit range.
int32_t ParseInt(const char* text) {
    // Text without a leading number gives 0, and strtol itself saturates at the limits of long
    // before the clamp to 32 bits.
    const long value = std::strtol(text, nullptr, 10);
    return ClampToInt(double(value));
}

// "%" or "&" and a fraction of the layout size, else an integer.
int32_t SizeValue(const char* text, int32_t ampersandSize, int32_t percentSize) {
    if (text[0] == '%' || text[0] == '&') {
        // With a percent size of 1280, "%0.5" gives 640 and "%0.333" gives 426, as 426.24 is cut
        // toward zero.
        const double scale = text[0] == '%' ? percentSize : ampersandSize;
        return ClampToInt(std::atof(text + 1) * scale);
    }
    return ParseInt(text);
}

void CopyName(char* out, const char* value) {
    std::snprintf(out, kLineBytes, "%s", value);
}

// The value of a keyword line into the state.
void ApplyValue(IniState& s, int keyword, const char* value, const BufferIniScale& scale) {
    switch (keyword) {
        case kTexture:
        case kRenderTexture:
        case kFramebuffer:
        case kShader:
            s.id = ParseInt(value);
            s.kind = keyword;  // the section keywords are kinds 1 to 4
            break;
        case kSizeW:
            s.width = SizeValue(value, scale.w1, scale.w2);
            break;
        case kSizeH:
            s.height = SizeValue(value, scale.h1, scale.h2);
            break;
        case kVertex:
            CopyName(s.vertex, value);
            break;
        case kFlagment:
        case kPixel:
            CopyName(s.fragment, value);
            break;
        // One name fills both slots, so the same file is compiled as vertex and as fragment
        // shader; a later vertex or pixel line can still replace one of them.
        case kFx:
            CopyName(s.vertex, value);
            CopyName(s.fragment, value);
            break;
        default:  // name, color_format, depth_format
            break;
    }
}

// "#end": the section's resource, added to the table under (id, kind).
void CloseSection(const IniState& s, const BufferIniMakers& makers) {
    void* object = nullptr;
    // Kinds 1 to 3 all make the same plain texture. Kind 0, an end line before any section
    // keyword, matches neither branch and makes nothing.
    if (s.kind >= kKindTexture && s.kind <= kKindFramebuffer) {
        if (s.width < 1 || s.height < 1 || s.width > makers.maxTextureSize ||
            s.height > makers.maxTextureSize) {
            PlWarningPrintf("Buffer::Texture Size Error:%d, %d (id %d).", s.width, s.height, s.id);
            return;
        }
        object = makers.createTexture(s.width, s.height);
    } else if (s.kind == kKindShader) {
        // The program handle itself is stored in the pointer, not an address. A failed program, 0,
        // thus becomes null and is caught by the test below.
        object = reinterpret_cast<void*>(uintptr_t(makers.createShader(s.vertex, s.fragment)));
    }
    if (object == nullptr) return;
    // Until the add succeeds the object belongs to this function, so a refusal must destroy it
    // here.
    if (BufferResources_Add(uint32_t(s.id), s.kind, object) != 1) {
        PlWarningPrintf("Buffer::Resource Not Added:%d.", s.id);
        makers.destroy(object, s.kind);
    }
}

}  // namespace

// Works in place: size_w = "%0.5" becomes %0.5, and two adjacent quotes give an empty string. The
// result is shorter than the input, so the terminator fits.
int32_t Buffer::ExtractQuoted(char* line) {
    char* open = std::strchr(line, '"');
    if (open == nullptr) return 0;
    char* close = std::strchr(open + 1, '"');
    if (close == nullptr) return 0;
    const size_t length = size_t(close - open - 1);
    // Source and target overlap within the same buffer, which memmove allows and memcpy does not.
    std::memmove(line, open + 1, length);
    line[length] = '\0';
    return 1;
}

int32_t BufferIni_Read(const char* fileName, const BufferIniScale& scale,
                       const BufferIniMakers& makers) {
    FILE* file = fileName != nullptr ? std::fopen(fileName, "r") : nullptr;
    if (file == nullptr) {
        PlWarningPrintf("Buffer::Not Find Buffer Initialize file.");
        return 0;
    }
    IniState state;
    char line[kLineBytes];
    // A line longer than the buffer arrives in several reads, and each later piece is matched
    // against the keywords as if it were a line of its own.
    while (std::fgets(line, sizeof line, file) != nullptr) {
        const int keyword = FindKeyword(line);
        if (keyword == kKeywordCount) continue;
        if (keyword == kEnd) {
            // The state is not reset here, so a second end line would try to make the same
            // resource again.
            CloseSection(state, makers);
            continue;
        }
        if (Buffer::ExtractQuoted(line) != 1) {
            PlWarningPrintf("Buffer::Value Not Quoted:%s.", kKeywords[keyword]);
            continue;
        }
        ApplyValue(state, keyword, line, scale);
    }
    std::fclose(file);
    return 1;
}
