// Kept sources, paths, switches, the shader set, the variant cache and the
// shared source record.
#include <cstdlib>
#include <cstring>

#include "effects/base/table/lck_named_table.h"
#include "framework/memory/heap.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/shader/qv_shader_build.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "graphics/objects/shader/hy_std_shader_state.h"

namespace {

// Keeps the standard shader loader's settings and buffers: setters write into one static
// HyStdShaderState or go straight to the qvShader library. Source texts are copied to the heap and
// handed to the library with a work buffer; the same pointers can then be published in a named
// record, so HyStdShader_SetDataBuffer needs stored sources first. Buffers are withdrawn from the
// library or the name table before they are freed.
constexpr char kDataBufferName[] = "STD_SHADER_DATA_BUFF";
constexpr size_t kWorkExtraBytes = 6002;

const int32_t* DefaultSet() {
    static int32_t pairs[38 * 2 + 2];
    // Fills the table on the first call. Pair 0 is {0, 0} and pair 1 is {0, 2}, so a pairs[3] of 2
    // marks it as built.
    if (pairs[1] == 0 && pairs[3] == 0) {
        // 6 modes x 3 adds x 2 options give 36 pairs; two more and the -1, -1 end pair bring the
        // table to its 78 words.
        const int32_t modes[] = {0, 0x10000, 0x20000, 0x40000, 0x50000, 0x60000};
        const int32_t adds[] = {0, 0x20000000, 0x40000000};
        int n = 0;
        for (int32_t mode : modes) {
            for (int32_t add : adds) {
                for (int32_t option : {0, 2}) {
                    pairs[n++] = mode + add;
                    pairs[n++] = option;
                }
            }
        }
        for (int32_t option : {0x3FDFC00, 0x3FDFC02}) {
            pairs[n++] = int32_t(0x800004C0u);
            pairs[n++] = option;
        }
        pairs[n++] = -1;
        pairs[n++] = -1;
    }
    return pairs;
}

// Null keeps the current value. strncpy adds no terminator when the text fills the limit, so the
// last slot is set by hand.
void SetPath(char* out, const char* value) {
    if (value == nullptr) return;
    std::strncpy(out, value, kHyShaderPathChars);
    out[kHyShaderPathChars] = 0;
}

// Needs length >= 0; text may be unterminated. Length 0 yields an empty string, so null means a
// failed allocation.
char* CopyText(const char* text, int32_t length) {
    char* copy = static_cast<char*>(PlHeapAlloc(uint32_t(length) + 1, 0));
    if (copy == nullptr) return nullptr;
    if (length > 0) std::memcpy(copy, text, size_t(length));
    copy[length] = 0;
    return copy;
}

void FreeSources(HyStdShaderState& s) {
    for (char** p : {&s.vertex, &s.fragment, &s.workBuffer}) {
        if (*p != nullptr) PlHeapFree(*p, 0);
        *p = nullptr;
    }
    s.vertexLength = s.fragmentLength = 0;
}

}  // namespace

HyStdShaderState& HyStdShaderStateGet() {
    static HyStdShaderState state = [] {
        HyStdShaderState s;
        // strcpy checks no bounds: kHyShaderPathChars must hold at least the 17 characters of the
        // longest default, the cache directory.
        std::strcpy(s.sourceDir, "../shader");
        std::strcpy(s.cacheDir, "../compiledshader");
        std::strcpy(s.baseName, "qvstdshader");
        std::strcpy(s.vertexExt, ".vert");
        std::strcpy(s.fragmentExt, ".frag");
        s.shaderSet = DefaultSet();
        return s;
    }();
    return state;
}

const int32_t* HyDefaultShaderSet() { return DefaultSet(); }

int32_t HyStdShader_SetSources(const char* vertex, int32_t vertexLength, const char* fragment,
                               int32_t fragmentLength) {
    HyStdShaderState& s = HyStdShaderStateGet();
    qvShaderClearSources();
    // The old texts go before the arguments are checked, so a refused call leaves no sources. The
    // arguments must not point into the stored copies.
    FreeSources(s);
    if (vertex == nullptr || fragment == nullptr || vertexLength < 0 || fragmentLength < 0) return 0;
    s.vertex = CopyText(vertex, vertexLength);
    s.fragment = CopyText(fragment, fragmentLength);
    // Lengths 1000 and 500 make work 7502; the buffer takes that or the library's figure,
    // whichever is larger.
    const size_t work = size_t(vertexLength) + size_t(fragmentLength) + kWorkExtraBytes;
    const size_t needed = qvShaderSourceBufferSize(size_t(vertexLength), size_t(fragmentLength));
    s.workBuffer = static_cast<char*>(PlHeapAlloc(uint32_t(work > needed ? work : needed), 0));
    // One failed allocation drops all three buffers, so the state holds a full set or none.
    if (s.vertex == nullptr || s.fragment == nullptr || s.workBuffer == nullptr) {
        FreeSources(s);
        return 0;
    }
    s.vertexLength = vertexLength;
    s.fragmentLength = fragmentLength;
    qvShaderSetSources(s.workBuffer, s.vertex, s.fragment, size_t(vertexLength),
                       size_t(fragmentLength));
    return 0;
}

int32_t HyStdShader_Release() {
    qvShaderClearSources();
    FreeSources(HyStdShaderStateGet());
    return 0;
}

void HyStdShader_SetPaths(const char* sourceDir, const char* cacheDir, const char* baseName,
                          const char* vertexExt, const char* fragmentExt) {
    HyStdShaderState& s = HyStdShaderStateGet();
    SetPath(s.sourceDir, sourceDir);
    SetPath(s.cacheDir, cacheDir);
    SetPath(s.baseName, baseName);
    SetPath(s.vertexExt, vertexExt);
    SetPath(s.fragmentExt, fragmentExt);
}

const char* HyStdShader_GetSourceDir() { return HyStdShaderStateGet().sourceDir; }
const char* HyStdShader_GetCacheDir() { return HyStdShaderStateGet().cacheDir; }
const char* HyStdShader_GetBaseName() { return HyStdShaderStateGet().baseName; }

void HyStdShader_SetPrecompiled(int32_t on) { HyStdShaderStateGet().precompiled = on; }
int32_t HyStdShader_GetPrecompiled() { return HyStdShaderStateGet().precompiled; }
void HyStdShader_SetCompileEnabled(int32_t on) { HyStdShaderStateGet().compileEnabled = on; }
int32_t HyStdShader_GetCompileEnabled() { return HyStdShaderStateGet().compileEnabled; }
void HySetShaderBuildDeferred(void* word) { HyStdShaderStateGet().deferred = word; }
void* HyGetShaderBuildDeferred() { return HyStdShaderStateGet().deferred; }

// Stores the pointer, not a copy, so the array must outlive its use. Null is refused and keeps the
// current set.
int32_t HySetShaderSet(const int32_t* pairs) {
    if (pairs == nullptr) return 0;
    HyStdShaderStateGet().shaderSet = pairs;
    return 1;
}

const int32_t* HyGetShaderSet() { return HyStdShaderStateGet().shaderSet; }

int32_t HyShaderGen_SetOptions(const QvShaderProfile* profile, int32_t capacity) {
    HyStdShaderState& s = HyStdShaderStateGet();
    // Binds a null cache first, so that the block freed next is no longer the bound one.
    qvShaderCacheBind(profile, nullptr, 0);
    if (s.variantCache != nullptr) PlHeapFree(s.variantCache, 0);
    s.variantCache = nullptr;
    if (capacity > 0) {
        s.variantCache = PlHeapAlloc(uint32_t(qvShaderProgramRecordSize(capacity)), 0);
    }
    qvShaderCacheBind(profile, s.variantCache, s.variantCache != nullptr ? capacity : 0);
    return 0;
}

int32_t HyStdShader_SetDataBuffer() {
    HyStdShaderState& s = HyStdShaderStateGet();
    // Refuses missing or empty texts, and a second record while one is still registered.
    if (s.workBuffer == nullptr || s.vertex == nullptr || s.fragment == nullptr ||
        s.vertexLength == 0 || s.fragmentLength == 0 || s.dataBuffer != nullptr) {
        return 0;
    }
    auto* record = static_cast<HyStdShaderData*>(PlHeapAlloc(sizeof(HyStdShaderData), 0));
    if (record == nullptr) return 0;
    *record = {s.workBuffer, s.vertex, s.fragment, s.vertexLength, s.fragmentLength};
    if (!LckRegisterNamed(record, kDataBufferName, 0, 0)) {
        PlHeapFree(record, 0);
        return 0;
    }
    // Set only after registration succeeded, so non-null means there is a name to remove.
    s.dataBuffer = record;
    return 1;
}

void HyStdShader_ReleaseDataBuffer() {
    HyStdShaderState& s = HyStdShaderStateGet();
    if (s.dataBuffer == nullptr) return;
    // The name goes first, so that no lookup by it can reach the freed record.
    LckRemoveNamed(kDataBufferName);
    PlHeapFree(s.dataBuffer, 0);
    s.dataBuffer = nullptr;
}

// Only null or non-null counts; the pointer is not read through.
void HyStdShader_SetLibrarySwitch(const void* on) { qvShaderSetAutoRegister(on != nullptr ? 1 : 0); }
