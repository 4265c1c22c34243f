// Messages about a framework object, prefixed with its four-character tag.
// Output goes straight to PlDebugOutput, whatever the debug level.
#pragma once

class PlObject;

// "(TAG)/message\n".
void PlTagPrintf(const PlObject* object, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// "00000000(TAG)/message\n".
void PlTagWarning(const PlObject* object, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// "00000000(TAG)/<code text>message\n".
void PlTagCodeWarning(const PlObject* object, int code, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
