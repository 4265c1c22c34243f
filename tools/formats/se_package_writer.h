// SE package ("ASPK") writer: a 40-byte header, then the slot records with
// their entries and extra tables (see platform/sound_formats/se_package.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SePackageEntrySpec {
    uint16_t key = 0;
    uint32_t word = 0;  // at offset 4
    uint32_t word8 = 0; // at offset 8
    uint32_t word12 = 0;
};

struct SePackageSlotSpec {
    uint16_t id = 0;
    uint32_t bankKey = 0;
    uint32_t word = 0;
    std::vector<SePackageEntrySpec> entries;
    bool hasExtra = false;
    std::vector<uint32_t> extra;
};

class SePackageWriter {
public:
    explicit SePackageWriter(std::string name) : m_name(std::move(name)) {}
    void AddSlot(SePackageSlotSpec slot) { m_slots.push_back(std::move(slot)); }
    std::vector<uint8_t> Build() const;

private:
    std::string m_name;
    std::vector<SePackageSlotSpec> m_slots;
};
