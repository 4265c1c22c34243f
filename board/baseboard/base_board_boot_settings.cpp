// Boot-host login and password written into the base board's boot line.
// They are settings, never logged or printed:
//   1. the environment variables GAME_BOOT_LOGIN and GAME_BOOT_PASSWORD;
//   2. else the lines "login=<text>" and "password=<text>" of the file
//      "baseboard_boot.conf" in the state directory;
//   3. else the defaults ("bootusr" and the base board's built-in password).
// A value must be 1 to 31 printable characters without blanks (a blank would
// start another boot parameter).
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/baseboard/base_board_state.h"
#include "framework/core/debug.h"
#include "platform/atomic_file.h"
#include "platform/state_paths.h"

namespace {

constexpr const char* kDefaultLogin = "bootusr";
constexpr const char* kDefaultPassword = "plomtey";
constexpr size_t kMaxValue = 31;
constexpr size_t kMaxFile = 4096;

bool Valid(const std::string& value) {
    if (value.empty() || value.size() > kMaxValue) return false;
    for (char c : value) {
        if (c <= ' ' || c > '~') return false;
    }
    return true;
}

// The value of "key=" in the settings file; false when absent.
bool FromFile(const char* key, std::string& value) {
    std::vector<uint8_t> bytes;
    if (!PlatformReadFile(PlatformStateDir() + "/baseboard_boot.conf", bytes) ||
        bytes.size() > kMaxFile)
        return false;
    std::string text(bytes.begin(), bytes.end());
    const std::string prefix = std::string(key) + "=";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(prefix, 0) == 0) {
            value = line.substr(prefix.size());
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool Setting(const char* env, const char* key, const char* fallback, const char* what, char* out,
             size_t size) {
    std::string value;
    const char* e = std::getenv(env);
    if (e != nullptr && *e != '\0')
        value = e;
    else if (!FromFile(key, value))
        value = fallback;
    if (!Valid(value) || value.size() >= size) {
        PlErrorPrintf("bcMakeBootLine: the boot %s setting is not usable.", what);
        return false;
    }
    memcpy(out, value.c_str(), value.size() + 1);
    return true;
}

}  // namespace

bool BcBootLogin(char* out, size_t size) {
    return Setting("GAME_BOOT_LOGIN", "login", kDefaultLogin, "login", out, size);
}

bool BcBootPassword(char* out, size_t size) {
    return Setting("GAME_BOOT_PASSWORD", "password", kDefaultPassword, "password", out, size);
}
