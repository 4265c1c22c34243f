// The graphics system: start and end, the work memory layout, per-frame work
// memory, the main window's handles, the clear colour and the display block.
#include "graphics/objects/system/hy_system.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstring>

#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "framework/input/keyboard_server.h"
#include "framework/memory/heap.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_hooks.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/draw_pass/hy_frame_callback.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/light/hy_light_set.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "graphics/objects/render_target/hy_main_context.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/system/hy_debug_print.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/texture/hy_tex_system.h"

namespace {

constexpr uint64_t kGranule = 64;
constexpr uint32_t kGuardTag = 0x41475948;  // "HYGA" in memory order
// Must equal the number of Guard calls in LayOut, which index the guards array. HyWorkMemorySize
// also counts on it in its fixed part.
constexpr int kGuardCount = 9;

// Rounds up to the next multiple of 64: 0 stays 0, 1 gives 64 and 65 gives 128. The 64-bit type
// keeps sizes near 4 GiB from wrapping.
uint64_t Round64(uint64_t n) { return (n + kGranule - 1) & ~(kGranule - 1); }

struct HeapArea {
    uint8_t* start = nullptr;
    uint32_t size = 0;
    PlHeap* heap = nullptr;
    bool ready = false;
};

// A block of memory handed out front to back; used grows in steps of 64 and returns to 0 at the
// frame end. The frame pool works with last, the open pool with open.
struct Pool {
    uint8_t* start = nullptr;
    uint32_t size = 0;
    uint32_t used = 0;
    uint32_t last = UINT32_MAX;  // offset of the last block taken, if it can be given back
    bool ready = false;
    bool open = false;
};

// All state of the system. HySystemInit overwrites it with a fresh value, which does not delete
// the heap objects it points to, so HySystemEnd has to come before a second start.
struct HySystem {
    bool started = false;
    HyGraphicsSetup setup = {};
    uint8_t* firstGuard = nullptr;
    uint8_t* guards[kGuardCount] = {};
    uint8_t* reservedArea = nullptr;
    HeapArea sysHeap;
    HeapArea objectHeap;
    HeapArea textureHeap;
    Pool frame;
    Pool openPool;
    uint8_t* spareArea = nullptr;
    uint8_t* debugChars = nullptr;
    char* debugText = nullptr;
    // Each flag is set once its part has started, so HySystemEnd undoes only what was reached.
    bool drawContextReady = false;
    bool lightReady = false;
    bool debugPrintReady = false;
    bool objectManagerReady = false;
    bool textureReady = false;
    Display* display = nullptr;
    unsigned long drawable = 0;
    GLXContext context = nullptr;
    float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    HyDisplayInfo info = {};
    int64_t stamps[4] = {0, 0, 0, 0};
    int32_t frameCounter = 0;
    int32_t swapInterval = 0;
};

HySystem g_system;

// Lays a guard block at p and answers the address after it.
uint8_t* Guard(uint8_t* p, int index) {
    // Sixteen words of four bytes fill exactly one granule.
    uint32_t words[16];
    for (uint32_t& w : words) w = kGuardTag;
    std::memcpy(p, words, sizeof words);
    g_system.guards[index] = p;
    return p + kGranule;
}

// Carves the work memory into its areas, in the record's order.
void LayOut(void* workMemory) {
    const HyGraphicsSetup& s = g_system.setup;
    // Rounding the start up can skip as many as 63 bytes, which HyWorkMemorySize allows for.
    uint8_t* p = reinterpret_cast<uint8_t*>(Round64(reinterpret_cast<uintptr_t>(workMemory)));
    g_system.firstGuard = p;
    int guard = 0;
    g_system.reservedArea = p;
    p += Round64(s.reservedSize);

    // Places a guard and then the area, so writing past the end of one area hits a guard before
    // the next area.
    auto heapArea = [&](HeapArea& area, uint32_t size) {
        p = Guard(p, guard++);
        area.start = p;
        area.size = uint32_t(Round64(size));
        p += area.size;
    };
    heapArea(g_system.sysHeap, s.systemHeapSize);
    heapArea(g_system.objectHeap, s.objectHeapSize);
    heapArea(g_system.textureHeap, s.textureHeapSize);

    // Two guards stand before the frame memory, and both are counted in kGuardCount.
    p = Guard(p, guard++);
    p = Guard(p, guard++);
    g_system.frame.start = p;
    g_system.frame.size = uint32_t(Round64(s.frameMemorySize));
    p += g_system.frame.size;

    p = Guard(p, guard++);
    g_system.spareArea = p;
    p += Round64(s.spareAreaSize);

    p = Guard(p, guard++);
    g_system.debugChars = p;
    p += Round64(uint64_t(s.debugPrintChars > 0 ? s.debugPrintChars : 0) *
                 HY_DEBUG_PRINT_CHAR_BYTES);

    p = Guard(p, guard++);
    g_system.debugText = reinterpret_cast<char*>(p);
    p += Round64(s.debugTextSize);

    // The last area, so p is not moved past it. An area added to this layout must be added to
    // HyWorkMemorySize as well, or the layout runs past the block.
    p = Guard(p, guard++);
    g_system.openPool.start = p;
    g_system.openPool.size = uint32_t(Round64(s.openPoolSize));
}

void FillDisplayInfo() {
    const HyGraphicsSetup& s = g_system.setup;
    HyDisplayInfo& d = g_system.info;
    d = HyDisplayInfo{};
    d.refreshRate = s.refreshRate;
    d.modeWord = s.modeWord;
    d.userValue = 0.0f;
    d.screenWidth = float(s.screenWidth);
    d.screenHeight = float(s.screenHeight);
    d.secondWidth = float(s.secondWidth);
    d.secondHeight = float(s.secondHeight);
    d.copiedWords[0] = s.copiedWords[0];
    d.copiedWords[1] = s.copiedWords[1];
    d.userPointer = s.userPointer;
    d.displayFlag = s.displayFlag;
    d.fogActive = 0;
    // Capped here, so readers of the block never see more than HY_MAX_UNIFORMS.
    d.uniformCount = s.uniformCount > HY_MAX_UNIFORMS ? HY_MAX_UNIFORMS : s.uniformCount;
}

// A heap object over an area, or null (the failed object deleted).
PlHeap* MakeHeap(HeapArea& area) {
    PlHeap* heap = new PlHeap(area.start, area.size, uint32_t(kGranule));
    if (heap->IsFailed()) {
        delete heap;
        return nullptr;
    }
    return heap;
}

bool StartSysHeap() {
    // Size 0 means no system heap, which is no failure: HySysAlloc then uses the framework heap.
    if (g_system.setup.systemHeapSize == 0) return true;
    g_system.sysHeap.heap = MakeHeap(g_system.sysHeap);
    if (g_system.sysHeap.heap == nullptr) {
        HyErrorHook(4, HY_ERR_SYS_HEAP_NOT_READY);
        return false;
    }
    g_system.sysHeap.ready = true;
    return true;
}

bool StartTextureSystem() {
    PlHeap* heap = MakeHeap(g_system.textureHeap);
    // The area is marked ready only when both the heap and the texture system exist; otherwise the
    // heap is deleted below, where null is harmless.
    if (heap != nullptr && HyTexSysCreate(heap, g_system.setup.textureEntryCount) == 1) {
        g_system.textureHeap.heap = heap;
        g_system.textureHeap.ready = true;
        g_system.textureReady = true;
        return true;
    }
    delete heap;
    HyErrorHook(4, HY_ERR_TEXTURE_SYSTEM_NOT_READY);
    return false;
}

bool StartObjectManager() {
    HyObjectManager_Reset();
    PlHeap* heap = nullptr;
    bool ok = true;
    // With size 0 the manager is created on a null heap, so it can be ready while its heap area is
    // not.
    if (g_system.setup.objectHeapSize > 0) {
        heap = MakeHeap(g_system.objectHeap);
        ok = heap != nullptr;
    }
    if (ok && HyObjectManager_Create(heap) == 1) {
        g_system.objectHeap.heap = heap;
        g_system.objectHeap.ready = heap != nullptr;
        g_system.objectManagerReady = true;
        return true;
    }
    delete heap;
    HyObjectManager_CheckAbsent();
    HyErrorHook(4, HY_ERR_OBJECT_MANAGER_NOT_READY);
    return false;
}

void StoreClearColor(const float rgba[4]) {
    std::memcpy(g_system.clearColor, rgba, sizeof g_system.clearColor);
    // This needs a current GL context. It only sets the value for later clears and clears nothing
    // itself.
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

}  // namespace

uint64_t HyWorkMemorySize(const HyGraphicsSetup* s) {
    if (s == nullptr) return 0;
    const uint64_t chars = uint64_t(s->debugPrintChars > 0 ? s->debugPrintChars : 0);
    const uint64_t areas[] = {s->reservedSize,
                              s->systemHeapSize,
                              s->objectHeapSize,
                              s->textureHeapSize,
                              s->frameMemorySize,
                              s->spareAreaSize,
                              chars * HY_DEBUG_PRINT_CHAR_BYTES,
                              s->debugTextSize,
                              s->openPoolSize};
    // Nine guards of 64 bytes make 576, and 64 more cover aligning the start. Each area is rounded
    // up as in LayOut, so a text size of 256 adds 256 and one of 257 adds 320.
    uint64_t total = 640;
    for (uint64_t a : areas) total += Round64(a);
    return total;
}

// A missing set-up or work block is refused before any state changes. A failed heap, texture
// system or object manager lets the start go on and shows in the result, while a failed draw
// context or light system returns at once.
int HySystemInit(Display* display, unsigned long drawable, GLXContext context,
                 const HyGraphicsSetup* setup, void* workMemory) {
    if (setup == nullptr || workMemory == nullptr) return 0;
    HyErrorTableInit();
    HySetErrorLevel(3);
    g_system = HySystem{};
    g_system.setup = *setup;
    // Set before anything can fail, so HySystemEnd also cleans up after a partial start.
    g_system.started = true;

    HyFrameCallbackInit();
    HyGLStateInit();
    qvSetGLStateCalls(HyGLStateApply, HyGLStateInit);

    g_system.display = display;
    PlKeyboardSetDisplay(display);
    g_system.drawable = drawable;
    g_system.context = context;
    // Needs the copied set-up, and has to run before the heaps, pools and debug print use their
    // areas.
    LayOut(workMemory);

    FillDisplayInfo();
    const int64_t now = PlFrameClockGetCount();
    for (int64_t& stamp : g_system.stamps) stamp = now;
    g_system.frameCounter = 0;

    const bool heapOk = StartSysHeap();

    // From here on the pools hand out blocks, also to the parts started below.
    g_system.frame.ready = true;
    g_system.openPool.ready = true;

    const bool textureOk = StartTextureSystem();
    const bool managerOk = StartObjectManager();

    if (HyDrawContextSystemInit() != 1) {
        HyErrorHook(4, HY_ERR_ENV_NOT_READY);
        return 0;
    }
    g_system.drawContextReady = true;
    if (HyLightSystemInit() != 1) {
        HyErrorHook(4, HY_ERR_LIGHT_NOT_READY);
        return 0;
    }
    g_system.lightReady = true;
    HyPrimSystemReset();

    HyDebugPrintReset();

    const float clear[4] = {0.1f, 0.1f, 0.3f, 1.0f};
    StoreClearColor(clear);
    const uint32_t chars = uint32_t(setup->debugPrintChars > 0 ? setup->debugPrintChars : 0);
    // Buffers and sizes must match LayOut, so a negative character count is taken as 0 here too.
    qvDebugPrintInit(g_system.debugChars, g_system.debugText,
                     size_t(chars) * HY_DEBUG_PRINT_CHAR_BYTES, setup->debugTextSize,
                     int32_t(chars));
    g_system.debugPrintReady = true;

    // A 0 here can leave most of the system running; the caller still has to call HySystemEnd
    // before it frees the work memory.
    return heapOk && textureOk && managerOk ? 1 : 0;
}

int HySystemEnd() {
    // A second call, or one without a start, does nothing and counts as success.
    if (!g_system.started) return 1;
    if (g_system.debugPrintReady) qvDebugPrintFinish();
    g_system.debugPrintReady = false;
    HyPrimSystemReset();
    if (g_system.lightReady) HyLightSystemEnd();
    g_system.lightReady = false;
    if (g_system.drawContextReady) HyDrawContextSystemClear();
    g_system.drawContextReady = false;
    // The manager goes before the heap it was created on, and the texture system below follows the
    // same order.
    if (g_system.objectManagerReady) {
        if (HyObjectManager_Destroy() != 1) HyErrorHook(3, HY_ERR_NO_OBJECT_MANAGER);
        if (HyObjectManager_CheckAbsent() != 1) HyErrorHook(3, HY_ERR_OBJECT_MANAGER_REMAINING);
    }
    delete g_system.objectHeap.heap;
    g_system.objectHeap = HeapArea{};
    g_system.objectManagerReady = false;
    if (g_system.textureReady) HyTexSysDestroy();
    delete g_system.textureHeap.heap;
    g_system.textureHeap = HeapArea{};
    g_system.textureReady = false;
    g_system.openPool.ready = false;
    g_system.frame.ready = false;
    // The first heap started is the last deleted. Deleting null is harmless when the set-up asked
    // for none.
    delete g_system.sysHeap.heap;
    g_system.sysHeap = HeapArea{};
    HyGLStateInvalidate();
    HyFrameCallbackClear();
    HyErrorTableClear();
    g_system.display = nullptr;
    PlKeyboardSetDisplay(nullptr);
    g_system.drawable = 0;
    g_system.context = nullptr;
    g_system.started = false;
    return 1;
}

int HySystemIsStarted() { return g_system.started ? 1 : 0; }

// Only the debug print stack is reset here; the per-frame memory was already rewound at the
// previous frame end.
void HyFrameBegin() { HyDebugPrintFrameBegin(); }

void HyFrameEnd() {
    if (!g_system.started) return;
    // The main context comes back first, so the debug text is flushed after the switch. The stack
    // check and the draw context reset come before the rewind, while this frame's blocks are still
    // intact.
    HyRestoreMainContext();
    HyDebugPrintFrameEnd(g_system.debugPrintReady);
    HyDrawContextResetAll();
    // Rewinding takes back all blocks at once and runs no destructors. Pointers into the pool must
    // not be kept across this point, since the next frame hands out the same addresses.
    g_system.frame.used = 0;
    g_system.frame.last = UINT32_MAX;
    g_system.openPool.used = 0;
    g_system.openPool.open = false;
    HyObjectManager_Frame();
    g_system.stamps[1] = PlFrameClockGetCount();
    g_system.frameCounter++;
}

void* HyFrameTryAlloc(uint32_t size) {
    Pool& f = g_system.frame;
    // Sizes are rounded up and added in 64 bits, so a huge request cannot wrap past the check.
    // With used at 128, a request of 100 gets offset 128 and moves used to 256. Size 0 gives an
    // address but takes nothing, so the next block shares it.
    const uint64_t rounded = Round64(size);
    if (!f.ready || uint64_t(f.used) + rounded > f.size) return nullptr;
    void* block = f.start + f.used;
    f.last = f.used;
    f.used += uint32_t(rounded);
    return block;
}

void* HyFrameAlloc(uint32_t size) {
    void* block = HyFrameTryAlloc(size);
    // The only difference from HyFrameTryAlloc, which suits callers that have a fallback.
    if (block == nullptr) HyErrorHook(3, HY_ERR_ENTRY_WORK_FAILED);
    return block;
}

void HyFrameGiveBack(void* block) {
    Pool& f = g_system.frame;
    if (!f.ready || block == nullptr || f.last == UINT32_MAX) return;
    // Only the newest block can go back, and only one step deep. With A and then B taken, giving
    // back B works, but A then stays until the frame end because last no longer holds an offset.
    if (static_cast<uint8_t*>(block) != f.start + f.last) return;
    f.used = f.last;
    f.last = UINT32_MAX;
}

uint32_t HyFrameMemSize() { return g_system.frame.size; }
// A multiple of 64, since size and used both are.
uint32_t HyFrameMemFree() { return g_system.frame.size - g_system.frame.used; }

// Hands out the rest of the pool for a caller that does not yet know how much it will write.
// Nothing is taken until HyFrameAllocClose, so a second open before that gets the same address. A
// limit of 0 asks only that some room is left.
void* HyFrameAllocOpen(uint32_t limit) {
    Pool& o = g_system.openPool;
    if (!o.ready || o.used >= o.size) return nullptr;
    if (limit != 0 && uint64_t(o.used) + limit > o.size) return nullptr;
    o.open = true;
    return o.start + o.used;
}

uint32_t HyFrameAllocClose(void* end) {
    Pool& o = g_system.openPool;
    const uint8_t* from = o.start + o.used;
    const uint8_t* to = static_cast<const uint8_t*>(end);
    // An end at or before the start counts as nothing written.
    const uint64_t written = to > from ? uint64_t(to - from) : 0;
    // Without an open block nothing is taken, and the answer is the plain byte count.
    if (!o.open) return uint32_t(written);
    o.open = false;
    // Too much written is reported and answered with 0, and used stays where it was.
    if (written > o.size - o.used) {
        PlErrorPrintf("HyFrameAllocClose: %llu bytes written, %u left in the open pool",
                      static_cast<unsigned long long>(written), o.size - o.used);
        return 0;
    }
    // The pool's size is a multiple of 64, so the rounded end stays inside.
    o.used += uint32_t(Round64(written));
    // The answer is the pool's total use and not the block's size: with used at 64 and 100 bytes
    // written, the result is 192.
    return o.used;
}

uint32_t HyOpenPoolSize() { return g_system.openPool.size; }
uint32_t HyOpenPoolFree() { return g_system.openPool.size - g_system.openPool.used; }

PlHeap* HyGetSysHeap() { return g_system.sysHeap.heap; }

void* HySysAlloc(uint32_t size) {
    PlHeap* heap = g_system.sysHeap.heap;
    // HySysFree makes the same choice by the same test, so a block must be freed while the system
    // heap is in the state it had at the allocation.
    return heap != nullptr ? heap->Alloc(size, 0) : PlHeapAlloc(size, 0);
}

void HySysFree(void* block) {
    PlHeap* heap = g_system.sysHeap.heap;
    if (heap != nullptr) {
        heap->Free(block, 0);
    } else {
        PlHeapFree(block, 0);
    }
}

int HySysHeapInfo(PlHeapInfo* info) {
    if (g_system.sysHeap.heap == nullptr || info == nullptr) return 0;
    g_system.sysHeap.heap->GetInfo(info, 0);
    return 1;
}

int HyFrameMemOverrun() {
    const Pool& f = g_system.frame;
    // HyFrameTryAlloc never moves used past size, so this answers 1 when the pool is exactly full,
    // or has size 0.
    if (f.used < f.size) return 0;
    HyErrorHook(2, HY_ERR_BUFFER_OVERRUN);
    return 1;
}

void HySetSwapInterval(int32_t interval) {
    g_system.swapInterval = interval;
    // The pointer is null where the GLX extension is absent. The interval is stored even then, so
    // HyGetSwapInterval answers the value asked for and not proof that it took effect.
    if (qvgl::glXSwapIntervalSGI != nullptr) qvgl::glXSwapIntervalSGI(interval);
}

int32_t HyGetSwapInterval() { return g_system.swapInterval; }

int32_t HyGetFrameCounter() { return g_system.frameCounter; }

void HySetClearColor(const float rgb[3]) {
    // Callers pass three floats and alpha becomes 1; HySetClearColorRGBA takes an alpha of its
    // own.
    const float rgba[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
    StoreClearColor(rgba);
}

void HySetClearColorRGBA(const float rgba[4]) { StoreClearColor(rgba); }

// Points at the live value, so a later change of the colour shows through it.
const float* HyGetClearColor() { return g_system.clearColor; }

Display* HyGetDisplay() { return g_system.display; }
unsigned long HyGetDrawable() { return g_system.drawable; }
GLXContext HyGetGLContext() { return g_system.context; }

HyDisplayInfo* HyGetDisplayInfo() { return &g_system.info; }
// Until the first frame ends, this is the time of the system's start.
int64_t HyGetFrameEndTime() { return g_system.stamps[1]; }

namespace {
// Kept outside g_system, so a restart of the system does not reset it.
intptr_t g_textureFilterSwitch = 0;
}  // namespace

void HySetTextureFilterSwitch(intptr_t value) { g_textureFilterSwitch = value; }
intptr_t HyGetTextureFilterSwitch() { return g_textureFilterSwitch; }
