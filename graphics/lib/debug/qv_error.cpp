/*
 * Keeps a fixed table of numbered error messages and finds a message by its code through 32 hash
 * buckets, whose chains run through the table rows themselves, so nothing is allocated. The init
 * call has to come first: until it has linked the rows, every lookup gives null. Reporting is
 * separate from the texts: it hands the bare level and code to the registered callback, which can
 * look the message up itself. The buckets, level and callbacks are file-wide state without
 * locking.
 */
#include "graphics/lib/debug/qv_error.h"

namespace {

// Code 70 ends the table and is never inserted.
QvErrorRow g_rows[] = {
    {1, "Bad compiler setting.", nullptr},
    {2, "Bad data tag.", nullptr},
    {3, "Bad data align.", nullptr},
    {4, "Bad memory align.", nullptr},
    {5, "Bad handle.", nullptr},
    {6, "Bad model data.", nullptr},
    {7, "Bad motion data.", nullptr},
    {8, "Bad texture data.", nullptr},
    {9, "Bad CLUT data.", nullptr},
    {10, "Bad camera data.", nullptr},
    {11, "Bad camera-motion data.", nullptr},
    {12, "Bad light data.", nullptr},
    {13, "Bad light-motion data.", nullptr},
    {14, "Bad screen data.", nullptr},
    {15, "Bad screen-motion data.", nullptr},
    {16, "Bad motion blend data.", nullptr},
    {17, "Bad stack release.", nullptr},
    {18, "Stack overflowed.", nullptr},
    {19, "Bad texture id.", nullptr},
    {20, "Bad texture stage.", nullptr},
    {21, "Bad texture scroll layer.", nullptr},
    {22, "Invalid texture handle.", nullptr},
    {23, "Invalid clut handle.", nullptr},
    {24, "Bad motion version.", nullptr},
    {25, "Bad node number.", nullptr},
    {26, "Bad node count.", nullptr},
    {27, "Unknown texture type.", nullptr},
    {28, "Unknown clut type.", nullptr},
    {29, "POF0 is not found.", nullptr},
    {30, "POF0 is already applied.", nullptr},
    {31, "POF0 is not applied.", nullptr},
    {32, "Doublebuffer memory short.", nullptr},
    {33, "Doublebuffer re-enter.", nullptr},
    {34, "Doublebuffer not begin.", nullptr},
    {35, "Doublebuffer not end.", nullptr},
    {36, "OP tag buffer overruns.", nullptr},
    {37, "PT tag buffer overruns.", nullptr},
    {38, "TR tag buffer overruns.", nullptr},
    {39, "Data buffer overruns.", nullptr},
    {40, "Doublebuffer clushed.", nullptr},
    {41, "Plugin id is not found.", nullptr},
    {42, "Bad store setup.", nullptr},
    {43, "Null packet.", nullptr},
    {44, "Bad primitive packet.", nullptr},
    {45, "Bad render texture size.", nullptr},
    {46, "Bad render texture format.", nullptr},
    {47, "Bad MacroBlock texture format.", nullptr},
    {48, "Bad matrix access.", nullptr},
    {49, "Frame buffer capture failed.", nullptr},
    {50, "Texture capture failed.", nullptr},
    {51, "Unknown texture surface format.", nullptr},
    {52, "Bad texture mipmap level.", nullptr},
    {53, "Function is not implemented.", nullptr},
    {54, "Bad Argument.", nullptr},
    {55, "Bad shape data.", nullptr},
    {56, "Bad morph data.", nullptr},
    {57, "Bad morph list data.", nullptr},
    {58, "Bad morph motion data.", nullptr},
    {59, "Bad particle birth type.", nullptr},
    {60, "Bad particle divishion type.", nullptr},
    {61, "Bad particle rotation pattern anime type.", nullptr},
    {62, "Bad sprite data.", nullptr},
    {63, "Bad sprite action number.", nullptr},
    {64, "Bad sprite shot data.", nullptr},
    {65, "Bad Ik data.", nullptr},
    {66, "Bad Ik data number.", nullptr},
    {67, "Bad LOD level.", nullptr},
    {68, "Bad Attach setting.", nullptr},
    {69, "Sablewind Buffer is not enough.", nullptr},
    {70, nullptr, nullptr},
};
// The build loop has no other bound, so this must equal the code of the table's last row. Adding a
// message with code 70 means moving the end code both here and there.
constexpr int32_t kEndCode = 70;

// The size must stay in step with the mask 0x1F, which yields indexes 0 to 31.
QvErrorRow* g_buckets[QV_ERROR_BUCKETS] = {};
QvErrorCallback g_errorCallback = nullptr;
int32_t g_errorLevel = 0;
QvMessageCallback g_messageCallback = nullptr;

}  // namespace

void qvInitErrorTable() {
    // Needed when init runs again: with the old heads left in place, row 5 would link to row 69,
    // which still leads through 37 back to 5, and a search for an unknown code in that bucket
    // would never end.
    qvClearErrorBuckets();
    for (QvErrorRow* row = g_rows; row->code != kEndCode; ++row) {
        // Codes 5, 37 and 69 all give bucket 5; as each goes in at the front, the chain ends up
        // 69, 37, 5.
        QvErrorRow** head = &g_buckets[row->code & 0x1F];
        row->next = *head;
        *head = row;
    }
    g_errorLevel = 3;
    // A callback registered before init is lost here, so register callbacks afterwards.
    g_messageCallback = nullptr;
    g_errorCallback = nullptr;
}

void qvClearErrorBuckets() {
    // The rows keep their old next links, which no lookup can reach without a head and which the
    // next init overwrites.
    for (QvErrorRow*& head : g_buckets) head = nullptr;
}

const QvErrorRow* qvErrorBucket(int index) {
    if (index < 0 || index >= QV_ERROR_BUCKETS) return nullptr;
    return g_buckets[index];
}

const char* qvErrorText(int32_t code) {
    // The mask gives a valid index even for a negative code: -1 lands in bucket 31, matches
    // neither 63 nor 31, and yields null.
    for (const QvErrorRow* row = g_buckets[code & 0x1F]; row != nullptr; row = row->next) {
        if (row->code == code) return row->text;
    }
    return nullptr;
}

void qvReportError(int32_t level, int32_t code) {
    // The code is passed on unchecked, so the callback may receive one that has no text.
    if (g_errorCallback != nullptr) g_errorCallback(level, code);
}

void qvSetErrorCallback(QvErrorCallback callback) { g_errorCallback = callback; }
QvErrorCallback qvGetErrorCallback() { return g_errorCallback; }
void qvSetErrorLevel(int32_t level) { g_errorLevel = level; }
int32_t qvGetErrorLevel() { return g_errorLevel; }
void qvSetMessageCallback(QvMessageCallback callback) { g_messageCallback = callback; }
QvMessageCallback qvGetMessageCallback() { return g_messageCallback; }
