/*
 * Collects finished item chunks per list and turns them into one chunk archive image. The typed
 * add calls make a payload, wrap it in a chunk header and pass it to AddChunk, so a failed payload
 * leaves the lists unchanged. Nothing is laid out until Write hands the stored chunks to the
 * archive writer in list order. Item numbers follow that order too, so adding to an earlier list
 * shifts the numbers of later lists.
 */
#include "tools/formats/bank_writer.h"

#include <cstdio>
#include <cstring>

#include "framework/chunk/chunk.h"
#include "platform/atomic_file.h"
#include "tools/formats/chunk_archive_writer.h"

namespace {

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Payloads start 16-byte aligned in the image: model files are relocated in place.
constexpr uint32_t kAlignment = 16;

}  // namespace

// Needs four tag bytes, with no closing null. The zero fill leaves the last two header words at 0;
// a payload of 100 bytes gives a chunk of 116.
std::vector<uint8_t> BankItemChunk(const char tag[4], const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> chunk(PL_CHUNK_HEADER_SIZE + payload.size(), 0);
    std::memcpy(chunk.data(), tag, 4);
    Put32(chunk, 4, uint32_t(payload.size()));
    Put32(chunk, 8, PL_CHUNK_HEADER_SIZE);
    if (!payload.empty()) std::memcpy(chunk.data() + PL_CHUNK_HEADER_SIZE, payload.data(), payload.size());
    return chunk;
}

std::vector<uint8_t> BankTexListChunk(const std::vector<uint32_t>& entries) {
    std::vector<uint8_t> chunk = DdsChunkTextureList(entries);
    uint32_t headerSize = 0;
    std::memcpy(&headerSize, chunk.data() + 8, sizeof headerSize);
    // The size field is set to what follows the header, whose length is read from the chunk
    // itself: 64 bytes in all with a header size of 48 would give 16.
    Put32(chunk, 4, uint32_t(chunk.size()) - headerSize);
    return chunk;
}

int BankWriter::AddChunk(uint32_t list, const std::vector<uint8_t>& chunk) {
    // Refuses anything too short for a header. This also keeps an empty vector out, which would
    // otherwise be taken for an empty slot.
    if (chunk.size() < PL_CHUNK_HEADER_SIZE) return 0;
    if (m_lists.size() <= list) m_lists.resize(size_t(list) + 1);
    m_lists[list].push_back(chunk);
    return 1;
}

int BankWriter::AddEmpty(uint32_t list) {
    if (m_lists.size() <= list) m_lists.resize(size_t(list) + 1);
    // The empty vector is the mark of an empty slot; it still counts as an item, so it holds a
    // number.
    m_lists[list].emplace_back();
    return 1;
}

int BankWriter::ItemCount() const {
    size_t count = 0;
    for (const auto& list : m_lists) count += list.size();
    return int(count);
}

int BankWriter::AddModel(uint32_t list, const ModelDesc& model) {
    const std::vector<uint8_t> file = ModelWriteFile(model);
    return file.empty() ? 0 : AddChunk(list, BankItemChunk("HMDL", file));
}

int BankWriter::AddTexture(uint32_t list, const DdsDesc& image, uint32_t seed) {
    const DdsImage dds = DdsMakeImage(image, seed);
    return dds.bytes.empty() ? 0 : AddChunk(list, BankItemChunk("HTEX", dds.bytes));
}

int BankWriter::AddTexList(uint32_t list, const std::vector<uint32_t>& entries) {
    return AddChunk(list, BankTexListChunk(entries));
}

int BankWriter::AddRaw(uint32_t list, const char tag[4], const std::vector<uint8_t>& payload) {
    return AddChunk(list, BankItemChunk(tag, payload));
}

std::vector<uint8_t> BankWriter::Write() {
    PlChunkArchiveWriter writer;
    // Chunks start on multiples of 16, so a payload behind a 16-byte header is aligned as well.
    writer.SetAlignment(kAlignment);
    for (uint32_t list = 0; list < m_lists.size(); ++list) {
        for (const std::vector<uint8_t>& chunk : m_lists[list]) {
            // A null pointer asks the archive writer for an empty slot. One refused chunk discards
            // the whole image.
            if (writer.AddChunk(list, chunk.empty() ? nullptr : chunk.data()) == 0) return {};
        }
    }
    return writer.WriteToVector();
}

bool BankWriter::WriteFile(const std::string& path) {
    const std::vector<uint8_t> image = Write();
    // The image is empty without lists, but also when the archive writer refused a chunk.
    if (image.empty()) {
        std::fprintf(stderr, "bank writer: nothing to write to %s\n", path.c_str());
        return false;
    }
    if (!PlatformWriteFileAtomic(path, image.data(), image.size())) {
        std::fprintf(stderr, "bank writer: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
