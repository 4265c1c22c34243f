// Text helpers of amOsinfo: fields, line searches, the process list and the
// route table.
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "board/osinfo/am_osinfo_internal.h"

namespace {

// Imitates small shell tools on strings and files, and splits text for the other helpers. The
// searches return 0 for a hit, 1 for none and higher numbers for some failures, and keep their
// results within the limit set here. They append to the caller's string, so it should start empty,
// while awk replaces it. OsinfoLines and OsinfoFields have no length limit.
constexpr size_t kLimit = 512;  // lines and results, with the terminating NUL

// isspace is undefined for negative values, so bytes from 0x80 up need the cast. Line ends count
// as blank here, unlike in OsinfoFields.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool AllDigits(const char* text) {
    // Without this test an empty name would pass as a number.
    if (*text == '\0') return false;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9') return false;
    }
    return true;
}

}  // namespace

// Fields count from 1 and run on across line ends. Field 2 of "a b\n" is "b", but "a b" gives 1
// because nothing follows the b. The output changes only on success.
int awk(int n, const char* text, std::string* out) {
    if (text == nullptr || out == nullptr) return 1;
    int count = 0;
    const char* p = text;
    for (;;) {
        while (*p != '\0' && IsBlank(*p)) ++p;
        const char* start = p;
        while (*p != '\0' && !IsBlank(*p)) ++p;
        if (p == start || *p == '\0') return 1;  // a field counts only with white space after it
        if (++count != n) continue;
        const size_t length = size_t(p - start);
        if (length > kLimit - 2) {
            OsinfoLog("%s:%s: output overflow\n", "am_osinfo.c", "awk");
            return 3;
        }
        out->assign(start, length);
        return 0;
    }
}

// The pattern is a plain substring. Returns 2 when an argument is null or the file cannot be
// opened.
int grepFile(const char* pattern, const char* file, std::string* out) {
    if (pattern == nullptr || file == nullptr) return 2;
    std::string text;
    if (!OsinfoReadFile(file, &text)) return 2;
    bool found = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;  // with its line end
        const std::string line = text.substr(pos, end - pos);
        pos = end;
        // An overlong line ends the search even if it does not match; lines already appended stay
        // in the output.
        if (line.size() >= kLimit) {
            OsinfoLog("%s:%s: Err too long line %s\n", "am_osinfo.c", "grepFile", file);
            return 3;
        }
        if (line.find(pattern) == std::string::npos) continue;
        found = true;
        if (out == nullptr) continue;
        // Text the caller left in the string counts towards the 511 characters.
        if (out->size() + line.size() > kLimit - 1) {
            OsinfoLog("%s:%s: Err output overflow\n", "am_osinfo.c", "grepFile");
            return 3;
        }
        out->append(line);
    }
    return found ? 0 : 1;
}

// Unlike grepFile it appends lines without their ends, so matches run together: "a" in "ab\nac"
// gives "abac".
int grep(const char* pattern, const char* text, std::string* out) {
    if (pattern == nullptr || text == nullptr) return 1;
    bool found = false;
    const char* p = text;
    while (*p != '\0') {
        const char* end = std::strchr(p, '\n');
        const size_t length = end != nullptr ? size_t(end - p) : std::strlen(p);
        const std::string line(p, length);
        // Steps over the line end if there is one; a last line without it leaves p on the
        // terminator and ends the loop.
        p += length + (end != nullptr ? 1 : 0);
        if (line.size() > kLimit - 2) {
            OsinfoLog("%s:%s: Err too long line %s\n", "am_osinfo.c", "grep", pattern);
            return 3;
        }
        if (line.find(pattern) == std::string::npos) continue;
        found = true;
        if (out == nullptr) continue;
        if (out->size() + line.size() > kLimit - 1) {
            OsinfoLog("%s:%s: Err output overflow\n", "am_osinfo.c", "grep");
            return 3;
        }
        out->append(line);
    }
    return found ? 0 : 1;
}

int amOsinfoFindProcess(const char* pattern, std::string* out) {
    if (pattern == nullptr || out == nullptr) return 1;
    const std::string proc = OsinfoPath("/proc");
    std::vector<std::pair<long, std::string>> processes;
    if (DIR* dir = opendir(proc.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            // At most nine digits, so the number fits even a 32 bit long.
            if (AllDigits(entry->d_name) && std::strlen(entry->d_name) < 10) {
                processes.emplace_back(std::atol(entry->d_name), entry->d_name);
            }
        }
        closedir(dir);
    }
    // Pairs compare by number first, so process 9 comes before 10, which text order would reverse.
    std::sort(processes.begin(), processes.end());
    bool matched = false;
    for (const auto& [number, name] : processes) {
        std::string command;
        // A process may end between the listing and this read; it is then skipped.
        if (!OsinfoReadFile(proc + "/" + name + "/cmdline", &command, kLimit - 1)) continue;
        // The kernel separates arguments with NUL. Blanks let a pattern span several arguments.
        std::replace(command.begin(), command.end(), '\0', ' ');
        if (command.find(pattern) == std::string::npos) continue;
        // Set before the size test, so a match returns 0 even when its line no longer fits.
        matched = true;
        const std::string line = name + " " + command + "\n";
        if (out->size() + line.size() > kLimit - 1) break;
        out->append(line);
    }
    return matched ? 0 : 1;
}

int amOsinfoReadRouteTable(std::string* out) {
    if (out == nullptr) return -1;
    return OsinfoReadFile(OsinfoPath("/proc/net/route"), out) ? 0 : -1;
}

// Blank lines are kept, so indexes match line positions: "a\n\nb\n" gives "a", "" and "b". A final
// line end adds no extra entry.
std::vector<std::string> OsinfoLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// Runs of blanks and tabs separate once, so no field is empty, and a blank line gives an empty
// list.
std::vector<std::string> OsinfoFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while ((pos = line.find_first_not_of(" \t", pos)) != std::string::npos) {
        size_t end = line.find_first_of(" \t", pos);
        if (end == std::string::npos) end = line.size();
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}
