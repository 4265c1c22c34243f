// Numbered errors of the graphics library and its message callback slot.
#pragma once

using QvMessageCallback = void (*)(const char* text);

// Stores the message callback; the library itself never calls it.
void qvSetMessageCallback(QvMessageCallback callback);
QvMessageCallback qvGetMessageCallback();
