// Stands in for the graphics library's error module until it is built.
#include "graphics/lib/qv_error.h"

namespace {
QvMessageCallback g_messageCallback = nullptr;
}

void qvSetMessageCallback(QvMessageCallback callback) { g_messageCallback = callback; }
QvMessageCallback qvGetMessageCallback() { return g_messageCallback; }
