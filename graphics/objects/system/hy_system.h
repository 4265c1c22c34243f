// The object layer's graphics system: the set-up record, the one block of
// graphics work memory carved into areas, the per-frame work memory and open
// pool, the main window's X display, drawable and GL context, the clear
// colour and the display information block.
//
// Main thread only. Started once by the graphics application (HyApplication)
// between HySystemInit and HySystemEnd; each frame runs from HyFrameBegin to
// HyFrameEnd, which empties the per-frame work memory and the open pool.
#pragma once

#include <cstdint>

typedef struct _XDisplay Display;
typedef struct __GLXcontextRec* GLXContext;
class PlHeap;
struct PlHeapInfo;

// The set-up record, in the order of its 24 words (the user pointer is a real
// pointer: the record never leaves the process).
struct HyGraphicsSetup {
    float refreshRate;          // 1  frames per second of the display
    int32_t modeWord;           // 2  copied into the display information
    uint32_t screenWidth;       // 3
    uint32_t screenHeight;      // 4
    uint32_t layoutWidth;       // 5  kept in the record only
    uint32_t layoutHeight;      // 6
    uint32_t secondWidth;       // 7
    uint32_t secondHeight;      // 8
    int32_t copiedWords[2];     // 9, 10
    void* userPointer;          // 11
    int32_t displayFlag;        // 12 inverted by the display toggle
    int32_t spareWord;          // 13
    uint32_t uniformCount;      // 14 user-uniform slots per draw context (at most 256)
    uint32_t reservedSize;      // 15 first area; nothing uses it
    uint32_t objectHeapSize;    // 16 0: the object manager uses the framework heap
    uint32_t textureHeapSize;   // 17
    int32_t textureEntryCount;  // 18
    uint32_t frameMemorySize;   // 19 budget of HyFrameAlloc
    uint32_t spareAreaSize;     // 20 laid out, never used
    uint32_t systemHeapSize;    // 21 0: no system heap
    int32_t debugPrintChars;    // 22 96 bytes a character
    uint32_t debugTextSize;     // 23
    uint32_t openPoolSize;      // 24 budget of HyFrameAllocOpen
};

// The display information block (cleared at start-up).
struct HyDisplayInfo {
    float refreshRate;
    int32_t modeWord;
    float userValue;
    float screenWidth;
    float screenHeight;
    float secondWidth;
    float secondHeight;
    int32_t copiedWords[2];
    void* userPointer;
    int32_t displayFlag;
    int32_t fogActive;
    uint32_t uniformCount;
};

constexpr uint32_t HY_DEBUG_PRINT_CHAR_BYTES = 96;
constexpr uint32_t HY_MAX_UNIFORMS = 256;

// The work memory a set-up record needs: the nine area sizes (the debug-print
// characters at 96 bytes each), each rounded up to 64, plus 640 bytes for the
// guard blocks and the rounding of the start. 0 when the sum does not fit.
uint64_t HyWorkMemorySize(const HyGraphicsSetup* setup);

// Starts the graphics system over the work memory (at least
// HyWorkMemorySize(setup) bytes, kept by the caller until after HySystemEnd).
// 1 when every part started; 0 otherwise (the other parts are started all
// the same, except after a failed draw-context, light or debug-print start).
int HySystemInit(Display* display, unsigned long drawable, GLXContext context,
                 const HyGraphicsSetup* setup, void* workMemory);
// Ends what HySystemInit started; 1.
int HySystemEnd();
// 1 between HySystemInit and HySystemEnd.
int HySystemIsStarted();

// Empties the debug-print state stack (the application's pre-frame hook).
void HyFrameBegin();
// The graphics frame end: main context current, debug text flushed, draw
// lists reset, per-frame work memory and open pool emptied, deferred object
// releases, frame-end time stamp. Every per-frame block becomes invalid.
void HyFrameEnd();

// A 64-byte aligned block of size rounded up to 64 from the per-frame work
// memory, or null when the budget would be exceeded (or the system is down).
void* HyFrameAlloc(uint32_t size);
// HyFrameAlloc without the error report.
void* HyFrameTryAlloc(uint32_t size);
// Gives a block back to the per-frame work memory when it is the last one
// taken (a temporary of one call); any other block stays taken until the
// frame end.
void HyFrameGiveBack(void* block);
uint32_t HyFrameMemSize();
uint32_t HyFrameMemFree();
// An open-ended allocation from the open pool: null when the pool is full
// or limit is not 0 and does not fit. HyFrameAllocClose(end) takes the bytes
// written up to end (rounded up to 64) and answers the new total used; an
// end past the pool is refused (reported, nothing taken, 0). Without an
// open allocation it answers the byte count and changes nothing.
void* HyFrameAllocOpen(uint32_t limit);
uint32_t HyFrameAllocClose(void* end);
uint32_t HyOpenPoolSize();
uint32_t HyOpenPoolFree();

// 1 after reporting code 9 (level 2) when the per-frame work memory has no
// room left, else 0.
int HyFrameMemOverrun();

// The system heap object, null when the record asked for none.
PlHeap* HyGetSysHeap();
// Blocks from the system heap, or from the framework heap when there is none.
void* HySysAlloc(uint32_t size);
void HySysFree(void* block);
// The system heap's statistics and 1, or 0 when there is no system heap.
int HySysHeapInfo(PlHeapInfo* info);

// Stores the swap interval and hands it to glXSwapIntervalSGI when the
// context offers GLX_SGI_swap_control.
void HySetSwapInterval(int32_t interval);
int32_t HyGetSwapInterval();
// Graphics frames ended since start-up.
int32_t HyGetFrameCounter();

// Clear colour: three floats with alpha 1.0, or four; stored and handed to
// glClearColor.
void HySetClearColor(const float rgb[3]);
void HySetClearColorRGBA(const float rgba[4]);
const float* HyGetClearColor();

// The three values given to HySystemInit (null / 0 while the system is down).
Display* HyGetDisplay();
unsigned long HyGetDrawable();
GLXContext HyGetGLContext();

// The display information block and its fields.
HyDisplayInfo* HyGetDisplayInfo();
float HyGetScreenWidth();
float HyGetScreenHeight();
void HySetScreenWidth(float width);
void HySetScreenHeight(float height);
float HyGetRefreshRate();
void HySetRefreshRate(float rate);
int32_t HyGetModeWord();
void HySetModeWord(int32_t word);
void* HyGetUserPointer();
void HySetUserPointer(void* pointer);
float HyGetUserValue();
void HySetUserValue(float value);
void HySetDisplayFlag(int32_t flag);
void HyToggleDisplayFlag();
uint32_t HyGetUniformCount();
// The frame clock's value at the last frame end (start-up's before the first).
int64_t HyGetFrameEndTime();

// The texture filter switch: a pointer-sized word, off (0) until set, that the
// texture set-up reads to choose between the two variants of a filter mode.
void HySetTextureFilterSwitch(intptr_t value);
intptr_t HyGetTextureFilterSwitch();
