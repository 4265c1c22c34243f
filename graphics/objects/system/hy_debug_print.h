// The object layer's on-screen debug print: wrappers around the graphics
// library's debug print, a stack of saved print states (colour and cell
// size) kept in per-frame work memory, and a stored offset and scale.
#pragma once

#include <cstdint>

void HyDebugPrintEnable();
void HyDebugPrintDisable();
int32_t HyDebugPrintIsEnabled();
// Colour as 0xAARRGGBB (-1: opaque white).
void HyDebugPrintSetColor(uint32_t argb);
uint32_t HyDebugPrintGetColor();
// Cell size in pixels: both sides, or one.
void HyDebugPrintSetCellSize(int32_t n);
void HyDebugPrintSetCellWidth(int32_t w);
void HyDebugPrintSetCellHeight(int32_t h);
int32_t HyDebugPrintGetCellWidth();
int32_t HyDebugPrintGetCellHeight();
// Offset and scale are only stored and answered.
void HyDebugPrintSetOffset(float x, float y);
void HyDebugPrintGetOffset(float* x, float* y);
void HyDebugPrintSetScale(float x, float y);
void HyDebugPrintGetScale(float* x, float* y);

// Saves colour and cell size on the stack (16 bytes of per-frame work
// memory); 0 when that memory is exhausted (error 84), else 1.
int HyDebugPrintPush();
// Restores the last saved state; 0 on an empty stack (error 85), else 1.
int HyDebugPrintPop();

// The graphics system's side: offset 0, 0, scale 1, 1 and an empty stack at
// start-up; the stack emptied at frame begin; at frame end a state left on
// the stack is reported (error 86) and the queued debug text is flushed.
void HyDebugPrintReset();
void HyDebugPrintFrameBegin();
void HyDebugPrintFrameEnd(bool flushText);
