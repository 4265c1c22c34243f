// Path resolution: "letter+sub-path" and a file name to a host path.
#include <cstring>
#include <string>

#include "framework/core/debug.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"

namespace {

constexpr size_t kScan = 17;          // characters searched for "+"
constexpr size_t kMemoryResult = 31;  // memory assigns build in 32 bytes

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

void AppendSlashed(std::string& out, const char* text) {
    for (; *text != '\0'; ++text) out += *text == '\\' ? '/' : *text;
}

// True when a "/" or "\" separated component of the text is "..".
bool HasParentComponent(const char* text) {
    // Each separator or the final terminator closes a component, and only one of exactly two dots
    // counts. "a/../b" and "a/.." match, while "a../b" and ".../b" do not.
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == '\0' || IsSeparator(*p)) {
            if (p - start == 2 && start[0] == '.' && start[1] == '.') return true;
            if (*p == '\0') return false;
            start = p + 1;
        }
    }
}

// Hands the text over as a heap block that the caller must release with PlHeapFree. When
// allocation fails, *out keeps the null that ResolvePath stored, and -1 replaces the result passed
// in.
int32_t Finish(char** out, const std::string& text, int32_t result) {
    char* copy = static_cast<char*>(PlHeapAlloc(uint32_t(text.size() + 1), 0));
    if (copy == nullptr) {
        PlWarningPrintf("Filename allocation fail.");
        return -1;
    }
    std::memcpy(copy, text.c_str(), text.size() + 1);
    *out = copy;
    return result;
}

}  // namespace

int32_t PlFileServer::ResolvePath(char** out, const char* path, const char* name) {
    if (out == nullptr) {
        // Only the result is wanted.
        char* text = nullptr;
        // The second call gets a real pointer, so it takes the normal route once. The text is
        // freed here because the caller has no way to reach it.
        const int32_t result = ResolvePath(&text, path, name);
        if (text != nullptr) PlHeapFree(text, 0);
        return result;
    }
    *out = nullptr;
    if (path == nullptr) path = "";
    if (name == nullptr) name = "";

    size_t plus = 0;
    bool plain = false;
    for (;; ++plus) {
        // The "+" may sit at index 16 at most, which leaves room in key for the terminator. A path
        // without "+" also fails once it is longer than 16 characters.
        if (plus == kScan) return -1;
        if (path[plus] == '\0') {
            plain = true;
            break;
        }
        if (path[plus] == '+') break;
    }

    std::string result;
    if (plain) {
        // Path "data" with name "x.bin" gives "/data/x.bin", "/data/" gives the same, and an empty
        // path gives "/x.bin".
        result = "/";
        if (path[0] != '\0') {
            if (IsSeparator(path[0])) result.clear();
            AppendSlashed(result, path);
            if (result.back() != '/') result += '/';
        }
        result += name;
        return Finish(out, result, 0);
    }

    char key[kScan + 1];
    // Assign names are stored in upper case, so "a+x" and "A+x" ask for the same record.
    for (size_t i = 0; i < plus; ++i) key[i] = Upper(path[i]);
    key[plus] = '\0';
    const PlFileAssign* assign = Find(key, nullptr);
    if (assign == nullptr) {
        PlWarningPrintf("Assign is not found.");
        return -1;
    }
    const char* subPath = path + plus + 1;
    // The name and sub-path come from callers' data: they stay inside the
    // assign's directory.
    if (IsSeparator(name[0]) || HasParentComponent(name) || HasParentComponent(subPath)) {
        PlErrorPrintf("PLFS: refused file name outside its assign: %s%s", subPath, name);
        return -1;
    }

    // The result has the form "NAME:file"; the sub-path and the assign's directory do not enter
    // it.
    if (assign->openMode == PLFS_MODE_ROFS) {
        result = assign->name;
        result += ':';
        result += name;
        return Finish(out, result, int32_t(assign->deviceType));
    }

    result = assign->directory;
    // Directory "/snd" with sub-path "bgm" and name "x" gives "/snd/bgm/x". A kit assign with an
    // empty directory gives "bgm/x" instead, without a leading slash.
    const bool joined = (assign->openMode != PLFS_MODE_KIT && assign->openMode != PLFS_MODE_ROFS) ||
                        (assign->directory[0] != '\0' && assign->deviceType == PLFS_DEVICE_HOST);
    if (joined) {
        if (subPath[0] == '\0') {
            result += '/';
        } else {
            if (!IsSeparator(subPath[0])) result += '/';
            AppendSlashed(result, subPath);
            if (result.back() != '/') result += '/';
        }
    } else if (subPath[0] != '\0') {
        // Stays relative: no leading separator; an inner path keeps one
        // separator before the name.
        AppendSlashed(result, IsSeparator(subPath[0]) ? subPath + 1 : subPath);
        // Sub-path "/" with an empty directory leaves nothing in result, and back() must not be
        // called on an empty string.
        if (!result.empty() && result.back() != '/') result += '/';
    }
    AppendSlashed(result, name);
    if (assign->deviceType == PLFS_DEVICE_MEMORY && result.size() > kMemoryResult) {
        // An overlong memory result loses its tail and still counts as a success.
        result.resize(kMemoryResult);
    }
    return Finish(out, result, int32_t(assign->deviceType));
}
