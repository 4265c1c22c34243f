#include "test/pages/storage_records.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The next line as fgets (buffer of 256) gives it: at most 255 bytes, the
// line end kept; false at the end of the data.
bool NextLine(const char* data, size_t size, size_t* at, std::string* line) {
    if (*at >= size) return false;
    line->clear();
    while (*at < size && line->size() < 255) {
        char c = data[(*at)++];
        if (c == '\0') break;  // fgets' text ends at a zero byte as read by %d and strlen
        line->push_back(c);
        if (c == '\n') break;
    }
    return true;
}

}  // namespace

bool TclParseInstallRecord(const char* data, size_t size, TCL_INSTALL_RECORD* out) {
    if (data == nullptr || out == nullptr) return false;
    size_t at = 0;
    std::string line;
    TCL_INSTALL_RECORD record;
    if (!NextLine(data, size, &at, &line) || line.size() <= 10) return false;
    if (std::sscanf(line.c_str(), "%d/%d/%d", &record.year, &record.month, &record.day) != 3) {
        return false;
    }
    if (!NextLine(data, size, &at, &line)) return false;
    if (!NextLine(data, size, &at, &line)) return false;
    if (line.empty() || line[0] == '\n') return false;
    if (std::sscanf(line.c_str(), "%d", &record.version) != 1) return false;
    if (!NextLine(data, size, &at, &line)) return false;
    size_t n = 0;
    while (n < 4 && n < line.size() && line[n] != '\n' && line[n] != '\r') {
        record.name[n] = line[n];
        ++n;
    }
    record.name[n] = '\0';
    *out = record;
    return true;
}

void TclGbidTitle(const uint8_t* chunk, uint32_t size, char (&title)[64]) {
    title[0] = '\0';
    if (chunk == nullptr || size <= TCL_GBID_TITLE_OFFSET) return;
    size_t n = 0;
    for (uint32_t i = TCL_GBID_TITLE_OFFSET; i < size && n < 63; ++i, ++n) {
        if (chunk[i] == 0) break;
        title[n] = char(chunk[i]);
    }
    title[n] = '\0';
}
