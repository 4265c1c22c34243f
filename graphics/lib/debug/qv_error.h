// Numbered errors of the graphics library (codes 1 to 69 with message
// texts), the error and message callback slots.
#pragma once

#include <cstdint>

using QvErrorCallback = void (*)(int32_t level, int32_t code);
using QvMessageCallback = void (*)(const char* text);

// One row of the message table; rows of the same bucket (code & 0x1F) are
// chained through next, the last inserted first.
struct QvErrorRow {
    int32_t code;
    const char* text;
    QvErrorRow* next;
};

constexpr int QV_ERROR_BUCKETS = 32;
constexpr int32_t QV_ERROR_LAST = 69;

// Builds the buckets from the table; level := 3, both callbacks := null.
void qvInitErrorTable();
// Clears the bucket heads only.
void qvClearErrorBuckets();
// Head of one bucket (null when empty or index out of range).
const QvErrorRow* qvErrorBucket(int index);
// The message of a code through the buckets, or null for an unknown code.
const char* qvErrorText(int32_t code);

// Calls the error callback with (level, code) when one is set.
void qvReportError(int32_t level, int32_t code);
void qvSetErrorCallback(QvErrorCallback callback);
QvErrorCallback qvGetErrorCallback();
// The level word; the report path does not consult it.
void qvSetErrorLevel(int32_t level);
int32_t qvGetErrorLevel();

// Stores the message callback; the library itself never calls it.
void qvSetMessageCallback(QvMessageCallback callback);
QvMessageCallback qvGetMessageCallback();
