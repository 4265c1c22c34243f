// amOsinfo: processor, system information and the base board's identity.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/baseboard/base_board.h"
#include "board/device/am_lib.h"
#include "board/osinfo/am_osinfo_internal.h"

namespace {

// Copies at most size - 1 bytes and terminates.
void CopyText(char* field, size_t size, const std::string& text) {
    // The size must be at least 1, or size - 1 wraps round. Longer text is cut, and bytes after
    // the terminator keep their old content.
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// Takes the size from the array type, so it cannot disagree with the field. A plain pointer needs
// the form with an explicit size.
template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    CopyText(field, N, text);
}

// Field n (from 1) as awk splits a record: runs of blanks and tabs.
std::string AwkField(const std::string& line, int n) {
    const std::vector<std::string> fields = OsinfoFields(line);
    return n >= 1 && size_t(n) <= fields.size() ? fields[size_t(n) - 1] : "";
}

// The video card: the sixth field of the line after the first line naming
// the device at bus 1, device 0, function 0 of "/proc/pci", as the numbered
// context output of a line search shows it.
std::string VideoCard() {
    std::string text;
    if (!OsinfoReadFile(OsinfoPath("/proc/pci"), &text)) return "";
    const std::vector<std::string> lines = OsinfoLines(text);
    const char* pattern = "Bus  1, device   0, function  0:";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(pattern) == std::string::npos) continue;
        // The wanted text is on the following line, so a match on the last line yields nothing.
        if (i + 1 >= lines.size()) return "";
        const bool match = lines[i + 1].find(pattern) != std::string::npos;
        const std::string shown = std::to_string(i + 2) + (match ? ":" : "-") + lines[i + 1];
        return AwkField(shown, 6) + "\n";
    }
    return "";
}

// Fields of the PCI lines naming the audio controller, cut at '%' (field 3)
// as a line cutter does: lines without the delimiter whole.
std::string SoundCardLines(const std::string& pci, const char* pattern) {
    std::string out;
    for (const std::string& line : OsinfoLines(pci)) {
        if (line.find(pattern) == std::string::npos) continue;
        if (line.find('%') == std::string::npos) {
            out += line + "\n";
            continue;
        }
        size_t first = line.find('%');
        size_t second = line.find('%', first + 1);
        // One '%' makes two fields, so the third is empty but still gives a line end.
        if (second == std::string::npos) {
            out += "\n";
            continue;
        }
        size_t third = line.find('%', second + 1);
        // For "a%b%c%d" the delimiters are at 1, 3 and 5, so one character from position 4 is
        // taken: "c". Without a third '%' the field runs to the end of the line.
        out += line.substr(second + 1,
                           third == std::string::npos ? std::string::npos : third - second - 1) +
               "\n";
    }
    return out;
}

std::string VideoBios() {
    std::string lines;
    if (grepFile("Video BIOS:", OsinfoPath("/proc/driver/nvidia/cards/0").c_str(), &lines) != 0) {
        return "";
    }
    const size_t end = lines.find('\n');
    // grepFile may deliver several matching lines; the first is used, with its line end.
    const std::string line = end == std::string::npos ? lines : lines.substr(0, end + 1);
    const size_t tab = line.find('\t');
    // The value starts two characters after the tab, past one more separator. The test keeps
    // substr within the line, where a start beyond the end would throw.
    if (tab == std::string::npos || tab + 2 > line.size()) return "";
    return line.substr(tab + 2);
}

// A file that is missing, short or not hex leaves the boot fields as the caller passed them.
void BootVersion(SystemInfo* info) {
    std::string text;
    uint32_t v = 0;
    if (!OsinfoReadFile(OsinfoPath("/boot/version"), &text, 64) || text.size() < 8 ||
        !OsinfoParseHexWord(text.substr(0, 8), &v)) {
        return;
    }
    // The casts cut the word into parts: "01020304" gives major 1, minor 2 and build 0x0304, shown
    // as "1.02(BUILD 0304)".
    info->bootMajor = uint8_t(v >> 24);
    info->bootMinor = uint8_t(v >> 16);
    info->bootBuild = uint16_t(v);
    char version[sizeof info->bootVersion];
    snprintf(version, sizeof version, "%X.%02X(BUILD %04X)", info->bootMajor, info->bootMinor,
             info->bootBuild);
    CopyText(info->bootVersion, version);
}

// The first word of the version block the information record selects, as
// the base board wrote it (most significant byte first).
int BaseBoardVersionBytes(uint8_t bytes[4]) {
    BcBaseBoardInfo board;
    // Readiness is tested first, so the board is not asked before it is ready. Only a result of 1
    // counts as success.
    if (amLibIsBaseBoardReady() == 0 || bcGetBaseBoardInfo(&board) != 1) return -1;
    const uint32_t word = board.versionSelect == 0 ? board.versionA[0] : board.versionB[0];
    // The shifts run 24, 16, 8, 0, so 0x01020304 becomes the bytes 1, 2, 3, 4.
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(word >> (24 - 8 * i));
    return 0;
}

}  // namespace

// Returns 1 or 2 for the two names searched, 0 for any other model, and -1 for every nonzero
// grepFile result, including its 3 for overlong text.
int amOsinfoGetCpuType() {
    std::string lines;
    if (grepFile("model name", OsinfoPath("/proc/cpuinfo").c_str(), &lines) != 0) return -1;
    if (lines.find("Pentium(R) 4") != std::string::npos) return 1;
    if (lines.find("Celeron(R)") != std::string::npos) return 2;
    return 0;
}

// Returns 1 on success and 0 for a null pointer or an unreadable meminfo; osRelease may be filled
// by then. Other missing sources do not fail the call.
int amOsinfoGetSystemInfo(SystemInfo* info) {
    if (info == nullptr) return 0;
    std::string text;
    if (OsinfoReadFile(OsinfoPath("/proc/sys/kernel/osrelease"), &text, 16)) {
        CopyText(info->osRelease, text);
    }

    const std::string meminfo = OsinfoPath("/proc/meminfo");
    // Only tests that the file can be read; the content is fetched again by grepFile.
    if (!OsinfoReadFile(meminfo, &text)) return 0;
    std::string line, field;
    if (grepFile("MemTotal", meminfo.c_str(), &line) == 0 && awk(2, line.c_str(), &field) == 0) {
        // The kernel gives kB, so a field of 2048000 becomes 2000.
        info->memoryMb = uint32_t(std::strtoul(field.c_str(), nullptr, 10) / 1024);
    }

    CopyText(info->videoCard, VideoCard());
    CopyText(info->videoBios, VideoBios());

    const std::string pci = OsinfoListPci();
    std::string sound = SoundCardLines(pci, "Multimedia audio controller: %Creative");
    // Under 10 characters means no usable line, at most stray line ends, so the search is repeated
    // without the maker's name.
    if (sound.size() < 10) sound = SoundCardLines(pci, "Multimedia audio controller:");
    CopyText(info->soundCard, sound);

    info->diskCapacityMb = 0;
    if (OsinfoReadFile(OsinfoPath("/proc/ide/hdb/capacity"), &text, 64)) {
        // The capacity counts 512 byte sectors, 2048 to a megabyte: 4096000 gives 2000.
        info->diskCapacityMb = uint32_t(std::strtoull(text.c_str(), nullptr, 10) / 2048);
    }
    // A failed open leaves text untouched, so without clear the capacity digits would be copied as
    // the model.
    if (!OsinfoReadFile(OsinfoPath("/proc/ide/hdb/model"), &text, 64)) text.clear();
    CopyText(info->diskModel, text);

    BootVersion(info);

    // Both signs are needed: the device in the PCI listing and the loaded module. The null output
    // asks grepFile only whether there is a match.
    const bool baseBoard = pci.find("MPC8272") != std::string::npos &&
                           grepFile("basebd", OsinfoPath("/proc/modules").c_str(), nullptr) == 0;
    if (baseBoard) {
        if (amOsinfoGetBaseBoardId(info->baseBoardId) != 0) CopyText(info->baseBoardId, "Unknown");
        if (amOsinfoGetBaseBoardVersion(info->baseBoardVersion) != 0) {
            CopyText(info->baseBoardVersion, "Unknown");
        }
    } else {
        // Without a base board only the version gets a placeholder; baseBoardId is not written.
        CopyText(info->baseBoardVersion, "-.--");
    }
    return 1;
}

// The caller's buffer must hold AM_OSINFO_TEXT_SIZE bytes. Returns -2 for null and -1 when the
// board gives no information.
int amOsinfoGetBaseBoardId(char* out) {
    if (out == nullptr) return -2;
    BcBaseBoardInfo board;
    if (amLibIsBaseBoardReady() == 0 || bcGetBaseBoardInfo(&board) != 1) return -1;
    // strnlen bounds the read in case the board's text fills its array without a terminator.
    CopyText(out, AM_OSINFO_TEXT_SIZE,
             std::string(board.text, strnlen(board.text, sizeof board.text)));
    return 0;
}

int amOsinfoGetBaseBoardVersion(char* out) {
    if (out == nullptr) return -2;
    uint8_t bytes[4];
    if (BaseBoardVersionBytes(bytes) != 0) return -1;
    bcFormatVersion(out, AM_OSINFO_TEXT_SIZE, bytes);
    return 0;
}

// Keeps only the upper two bytes: 0x01020304 is returned as 0x01020000.
int amOsinfoGetBaseBoardVersionWord(uint32_t* out) {
    if (out == nullptr) return -2;
    uint8_t bytes[4];
    if (BaseBoardVersionBytes(bytes) != 0) return -1;
    *out = (uint32_t(bytes[0]) << 24) + (uint32_t(bytes[1]) << 16);
    return 0;
}

// Tests bit 6 of byte 32, so a record must be at least 33 bytes long. Null gives -1, which a plain
// truth test would take as set.
int amOsinfoTestFlag(const void* record) {
    if (record == nullptr) return -1;
    return (static_cast<const uint8_t*>(record)[32] & 0x40) != 0 ? 1 : 0;
}
