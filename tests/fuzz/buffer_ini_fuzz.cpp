// "buffer.ini" text through the Buffer module's reader with its GL side
// recorded, not called: the first four bytes give the layout width and
// height (signed 16-bit, little-endian), the rest is the file. Every texture
// asked for has a size inside 1 to the maximum; every made resource is either
// kept by the resource table or destroyed at once, and the release destroys
// each kept one exactly once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "effects/runtime/startup/lck_runtime.h"
#include "engine/buffer/buffer_ini.h"
#include "engine/buffer/buffer_resources.h"
#include "framework/core/debug.h"
#include "framework/memory/address_reservation.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

constexpr int32_t kMaxTextureSize = 8192;
constexpr uint32_t kHeap = 1u << 20;

std::set<uintptr_t> g_live;
uintptr_t g_nextProgram = 0;

void* RecordTexture(int32_t width, int32_t height) {
    if (width < 1 || height < 1 || width > kMaxTextureSize || height > kMaxTextureSize) std::abort();
    void* block = std::malloc(16);
    if (block != nullptr) g_live.insert(reinterpret_cast<uintptr_t>(block));
    return block;
}

// Every third program fails, as a missing file or a compile error would.
uint32_t RecordShader(const char* vertex, const char* fragment) {
    if (std::strlen(vertex) > 1023 || std::strlen(fragment) > 1023) std::abort();
    if (++g_nextProgram % 3 == 0) return 0;
    g_live.insert(g_nextProgram);
    return uint32_t(g_nextProgram);
}

void RecordDestroy(void* object, int32_t kind) {
    if (kind < 1 || kind > 4 || g_live.erase(reinterpret_cast<uintptr_t>(object)) != 1) std::abort();
    if (kind != 4) std::free(object);
}

constexpr BufferIniMakers kRecorder = {kMaxTextureSize, RecordTexture, RecordShader, RecordDestroy};

std::string g_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    g_file = FuzzStateDir() + "/buffer.ini";
    void* area = PlReservationAlloc(kHeap, 64);
    if (area == nullptr) std::abort();
    LckRuntimeInit(area, kHeap);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const auto width = int16_t(uint16_t(data[0] | data[1] << 8));
    const auto height = int16_t(uint16_t(data[2] | data[3] << 8));
    FILE* file = std::fopen(g_file.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data + 4, 1, size - 4, file);
    std::fclose(file);

    g_nextProgram = 0;
    if (BufferIni_Read(g_file.c_str(), {width, height, width, height}, kRecorder) != 1) std::abort();
    BufferResources_ReleaseAll(RecordDestroy);
    if (!g_live.empty()) std::abort();
    return 0;
}
