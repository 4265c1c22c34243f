// PCI devices as lspci lists them, from "/sys/bus/pci/devices": one line per
// device, "bb:dd.f <class name>: <vendor> <device>", the names from a
// "pci.ids" list when one is installed, else "Device vvvv:dddd".
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "board/osinfo/am_osinfo_internal.h"

namespace {

// Builds a text listing of the PCI devices from sysfs. OsinfoListPci sorts the device directories,
// reads the class, vendor and device numbers of each and joins them with names. Class names come
// from the fixed table below, the others from a pci.ids list that LoadIds parses into maps on
// every listing that finds devices. Devices with unreadable numbers are left out, and missing
// names fall back to the numbers. amOsinfoGetSystemInfo searches the finished text, so its wording
// matters.
struct ClassName {
    uint16_t code;  // base class and subclass
    const char* name;
};

// Searched from the top, so order is free as long as codes are unique. The sound card search
// depends on the exact text of entry 0x0401.
constexpr ClassName kClasses[] = {
    {0x0100, "SCSI storage controller"},
    {0x0101, "IDE interface"},
    {0x0104, "RAID bus controller"},
    {0x0106, "SATA controller"},
    {0x0108, "Non-Volatile memory controller"},
    {0x0180, "Mass storage controller"},
    {0x0200, "Ethernet controller"},
    {0x0280, "Network controller"},
    {0x0300, "VGA compatible controller"},
    {0x0302, "3D controller"},
    {0x0380, "Display controller"},
    {0x0400, "Multimedia video controller"},
    {0x0401, "Multimedia audio controller"},
    {0x0403, "Audio device"},
    {0x0480, "Multimedia controller"},
    {0x0500, "RAM memory"},
    {0x0580, "Memory controller"},
    {0x0600, "Host bridge"},
    {0x0601, "ISA bridge"},
    {0x0604, "PCI bridge"},
    {0x0680, "Bridge"},
    {0x0700, "Serial controller"},
    {0x0780, "Communication controller"},
    {0x0880, "System peripheral"},
    {0x0b20, "PowerPC"},
    {0x0b40, "Co-processor"},
    {0x0c00, "FireWire (IEEE 1394)"},
    {0x0c03, "USB controller"},
    {0x0c05, "SMBus"},
};

// Reads exactly the given count of digits from the start and ignores what follows, so "10ab  Name"
// with 4 gives 0x10ab. Up to 8 digits fit the result, which is written only on success.
bool ParseHex(const std::string& text, size_t digits, uint32_t* value) {
    if (text.size() < digits) return false;
    uint32_t v = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = text[i];
        uint32_t d;
        if (c >= '0' && c <= '9') {
            d = uint32_t(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            d = uint32_t(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            d = uint32_t(c - 'A' + 10);
        } else {
            return false;
        }
        v = v << 4 | d;
    }
    *value = v;
    return true;
}

// A sysfs attribute "0x...." as a number.
bool ReadAttribute(const std::string& path, uint32_t* value) {
    std::string text;
    // The 64 byte limit is ample for a short number and its line end.
    if (!OsinfoReadFile(path, &text, 64)) return false;
    if (text.compare(0, 2, "0x") != 0) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str() + 2, &end, 16);
    // No digit after "0x" means no value; the line end after the digits is simply where strtoul
    // stops.
    if (end == text.c_str() + 2) return false;
    *value = uint32_t(v);
    return true;
}

// Vendor names (key: vendor) and device names (key: vendor << 16 | device).
struct IdNames {
    std::map<uint32_t, std::string> vendors;
    std::map<uint32_t, std::string> devices;
};

IdNames LoadIds() {
    IdNames names;
    std::string text;
    // The second place is tried only when the first cannot be opened. Each read stops at 16 MiB,
    // and without a list both maps stay empty.
    if (!OsinfoReadFile(OsinfoPath("/usr/share/misc/pci.ids"), &text, 16u << 20) &&
        !OsinfoReadFile(OsinfoPath("/usr/share/hwdata/pci.ids"), &text, 16u << 20)) {
        return names;
    }
    // Device lines do not repeat their vendor, so the last vendor line is carried from line to
    // line.
    uint32_t vendor = 0;
    bool haveVendor = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (line.compare(0, 2, "C ") == 0) break;  // the class list follows the vendors
        uint32_t id;
        if (line[0] != '\t') {
            // A vendor line is four hex digits, two blanks and the name from column 6. Any other
            // unindented line clears haveVendor, so the indented lines after it are not booked
            // under the previous vendor.
            haveVendor = ParseHex(line, 4, &id) && line.size() > 6;
            if (haveVendor) {
                vendor = id;
                names.vendors[vendor] = line.substr(6);
            }
        } else if (haveVendor && line.size() > 7 && line[1] != '\t' &&
                   ParseHex(line.substr(1), 4, &id)) {
            // The leading tab moves the name to column 7; lines with two tabs are subsystems and
            // are skipped. Vendor 0x10ab with device 0x0123 gives key 0x10ab0123.
            names.devices[vendor << 16 | id] = line.substr(7);
        }
    }
    return names;
}

std::string ClassText(uint32_t classCode) {
    // The low byte of the sysfs class is the programming interface, which the table leaves out:
    // 0x040100 becomes 0x0401.
    const uint16_t code = uint16_t(classCode >> 8);
    for (const ClassName& entry : kClasses) {
        if (entry.code == code) return entry.name;
    }
    char text[16];
    snprintf(text, sizeof text, "Class %04x", code);
    return text;
}

}  // namespace

// Returns an empty string when the directory is missing or holds no devices.
std::string OsinfoListPci() {
    const std::string base = OsinfoPath("/sys/bus/pci/devices");
    std::vector<std::string> slots;
    if (DIR* dir = opendir(base.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') slots.emplace_back(entry->d_name);
        }
        closedir(dir);
    }
    // Leaving here spares the parse of the whole name list.
    if (slots.empty()) return "";
    // readdir promises no order. Names like "0000:00:1f.2" have fixed-width hex parts, so text
    // order is bus order.
    std::sort(slots.begin(), slots.end());
    const IdNames ids = LoadIds();
    std::string out;
    for (const std::string& slot : slots) {
        uint32_t classCode = 0, vendor = 0, device = 0;
        const std::string dir = base + "/" + slot;
        if (!ReadAttribute(dir + "/class", &classCode) ||
            !ReadAttribute(dir + "/vendor", &vendor) || !ReadAttribute(dir + "/device", &device)) {
            continue;
        }
        std::string name;
        const auto v = ids.vendors.find(vendor);
        // Used only when the vendor was found as well.
        const auto d = ids.devices.find(vendor << 16 | device);
        char text[32];
        if (v == ids.vendors.end()) {
            // An unknown vendor shows both numbers, as in "Device 10ab:0123"; a known one keeps
            // its name and shows only the device number.
            snprintf(text, sizeof text, "Device %04x:%04x", vendor, device);
            name = text;
        } else if (d == ids.devices.end()) {
            snprintf(text, sizeof text, " Device %04x", device);
            name = v->second + text;
        } else {
            name = v->second + " " + d->second;
        }
        // PCI domain 0 is not shown: "0000:00:1f.2" becomes "00:1f.2". Other domains stay visible.
        const std::string shown = slot.compare(0, 5, "0000:") == 0 ? slot.substr(5) : slot;
        out += shown + " " + ClassText(classCode) + ": " + name + "\n";
    }
    return out;
}
