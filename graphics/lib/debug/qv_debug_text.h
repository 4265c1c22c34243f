// On-screen debug text: a front end that formats printf-style text into
// character cells, and a back end that queues one textured quad per
// character over the built-in font and draws them all when flushed.
#pragma once

#include <cstddef>
#include <cstdint>

// One vertex of a character quad, OpenGL's interleaved T2F_C4UB_V3F layout.
struct QvDebugTextVertex {
    float s, t;
    uint8_t r, g, b, a;
    float x, y, z;
};
static_assert(sizeof(QvDebugTextVertex) == 24, "T2F_C4UB_V3F vertex");

constexpr size_t QV_DEBUG_TEXT_QUAD_BYTES = 4 * sizeof(QvDebugTextVertex);  // per character

// Front end.
// Sets up with the caller's quad buffer (quadBufferBytes long, at most
// quadBufferBytes / 96 characters are queued even when maxChars is larger)
// and text buffer; finishes an earlier set-up first. Enabled only when both
// buffers are given.
void qvDebugPrintInit(void* quadBuffer, char* textBuffer, size_t quadBufferBytes,
                      size_t textBufferBytes, int32_t maxChars);
void qvDebugPrintFinish();      // releases the font, then clears the set-up
void qvDebugPrintClearState();  // clears the set-up, keeps the font
void qvDebugPrintEnable();
void qvDebugPrintDisable();
int32_t qvDebugPrintIsEnabled();
// Colour as 0xAARRGGBB (initially opaque white).
void qvDebugPrintSetColor(uint32_t argb);
uint32_t qvDebugPrintGetColor();
// Cell size in pixels (initially 12 x 12). Only the width and height setters
// pass the size on to the back end.
void qvDebugPrintSetCellSize(int32_t n);
void qvDebugPrintSetCellWidth(int32_t w);
void qvDebugPrintSetCellHeight(int32_t h);
int32_t qvDebugPrintGetCellWidth();
int32_t qvDebugPrintGetCellHeight();
int32_t qvDebugPrintDefaultCellSize();
// Formats into the text buffer and queues the text at cell (x / width,
// y / height), truncating toward zero. Returns the text length, 0 when
// disabled (or with an empty cell size).
int32_t qvDebugPrintAt(int32_t x, int32_t y, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void qvDebugPrintFlush();
// Formats (at most 4094 characters) and writes to standard output; returns
// the length written, 0 when disabled.
int32_t qvDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Back end.
// capacity characters of quads in quadBuffer; texture 0 creates and owns the
// font texture (when an OpenGL context is current), else uses the one given.
void qvDebugTextInit(void* quadBuffer, int32_t capacity, uint32_t texture);
// Deletes an owned font texture and forgets the quad buffer and queue.
void qvDebugTextRelease();
void qvDebugTextSetCellSize(float w, float h);
void qvDebugTextSetColor(uint32_t rgba);  // 0xRRGGBBAA
// Queues one character; dropped when the queue is full.
void qvDebugTextPutChar(int32_t column, int32_t row, int32_t c);
// Nothing for row < 0; character j at column + j, skipped where negative.
void qvDebugTextPuts(int32_t column, int32_t row, const char* text);
// Formats (at most 255 characters), then as qvDebugTextPuts; returns the
// formatted length.
int32_t qvDebugTextPrintf(int32_t column, int32_t row, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Draws the queue in one call and empties it; no OpenGL call when empty.
void qvDebugTextFlush();

// Back-end queue, for inspection.
int32_t qvDebugTextQueued();
uint32_t qvDebugTextTexture();
