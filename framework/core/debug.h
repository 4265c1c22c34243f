// Levelled debug output of the framework: every diagnostic text goes through here.
#pragma once

#include <cstdint>

using PlDebugCallback = void (*)(const char* text);

enum : uint32_t {
    PL_DEBUG_TO_STDERR = 0x01,
    PL_DEBUG_TO_CALLBACK = 0x10,
};

// Writes the text to the standard error stream and/or the output callback.
void PlDebugOutput(const char* text);

// Always prints; no newline added.
void PlPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Level 3 and above; a newline follows.
void PlDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Level 2 and above; location prefix, text, newline.
void PlWarningPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Level 1 and above; location prefix, text, newline.
void PlErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Level 2 and above; location prefix, code text, text, newline.
void PlCodePrintf(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Size a buffer handed to PlCodeText must have at least.
constexpr int PL_CODE_TEXT_SIZE = 32;
// Writes "File Read: " style code texts, or "Code %d: " for codes without text.
char* PlCodeText(char* buffer, int code);

// Output flags 1, no callback, level 2; installs the output as the graphics
// library's message callback.
void PlDebugInit();
// Stop hook of the debug module; does nothing.
void PlDebugStop();

PlDebugCallback PlDebugSetCallback(PlDebugCallback callback);
PlDebugCallback PlDebugGetCallback();
uint32_t PlDebugSetFlags(uint32_t flags);
uint32_t PlDebugGetFlags();
int32_t PlDebugSetLevel(int32_t level);
int32_t PlDebugGetLevel();
void* PlDebugSetUserData(void* data);
void* PlDebugGetUserData();
