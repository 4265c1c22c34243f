// Writes data-bank files: chunk archives ("PLCA") whose chunks are the
// bank's items, each a 16-byte header {tag, payload size, header size 16,
// 0, 0} and its payload: model files ("HMDL"), DDS images ("HTEX"),
// texture lists ("BTTH", whose header size is their table offset) and raw
// data of any tag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/dds_writer.h"
#include "tools/formats/model_writer.h"

// One bank item chunk around a payload.
std::vector<uint8_t> BankItemChunk(const char tag[4], const std::vector<uint8_t>& payload);
// A "BTTH" texture list of unit indexes into its list's current texture.
std::vector<uint8_t> BankTexListChunk(const std::vector<uint32_t>& entries);

class BankWriter {
public:
    // Each call appends one item to the end of list `list` (lists up to it
    // are created as needed); items are numbered across lists in list order.
    // 0 when the payload cannot be made.
    int AddModel(uint32_t list, const ModelDesc& model);
    int AddTexture(uint32_t list, const DdsDesc& image, uint32_t seed = 1);
    int AddTexList(uint32_t list, const std::vector<uint32_t>& entries);
    int AddRaw(uint32_t list, const char tag[4], const std::vector<uint8_t>& payload);
    // Any chunk as it stands (a chunk of header size 16 or more).
    int AddChunk(uint32_t list, const std::vector<uint8_t>& chunk);
    // An empty slot.
    int AddEmpty(uint32_t list);
    // Items (and empty slots) of all lists so far: the next item's number.
    int ItemCount() const;

    // The bank image (empty without lists).
    std::vector<uint8_t> Write();
    // Writes the image to a file through a temporary file and a rename;
    // false with a message on standard error.
    bool WriteFile(const std::string& path);

private:
    std::vector<std::vector<std::vector<uint8_t>>> m_lists;  // empty vector: empty slot
};
