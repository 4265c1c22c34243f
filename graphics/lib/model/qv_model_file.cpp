#include "graphics/lib/model/qv_model_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/address_word.h"
#include "framework/core/debug.h"

namespace {

constexpr uint64_t kHeaderBytes = 24;
constexpr uint64_t kChunkCountAt = 8;
constexpr uint64_t kChunkAreaAt = 12;
constexpr uint64_t kListAt = 20;
constexpr uint64_t kChunkHeadBytes = 12;  // tag, bytes, data offset
constexpr uint64_t kListCountAt = 8;
constexpr uint64_t kListEntriesAt = 16;

uint32_t Read32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

struct Span {
    uint64_t begin, end;
};

// The framing of one image: where the chunk area, the model and the
// listed words are.
struct Layout {
    uint64_t chunkArea = 0;
    uint64_t model = 0;
    std::vector<uint64_t> words;  // offsets from the image start
};

// The offset of the chunk after the one at `at`: its 8-byte head plus the
// byte count the head gives.
uint64_t NextChunk(const uint8_t* img, uint64_t at) {
    return at + 8 + uint64_t(Read32(img + at + 4));
}

bool Fail(const char* who, const char* what) {
    PlErrorPrintf("%s: %s", who, what);
    return false;
}

bool WalkChunks(const uint8_t* img, uint64_t size, const char* who, Layout* out,
                std::vector<Span>* heads) {
    const int32_t count = int32_t(Read32(img + kChunkCountAt));
    if (count <= 0) return Fail(who, "file holds no chunks");
    const uint64_t area = Read32(img + kChunkAreaAt);
    out->chunkArea = area;
    uint64_t at = area;
    for (int32_t i = 0; i < count; ++i) {
        if (at + kChunkHeadBytes > size) return Fail(who, "chunk head outside the file");
        heads->push_back({at, at + kChunkHeadBytes});
        if (std::memcmp(img + at, "QEND", 4) == 0) break;
        if (std::memcmp(img + at, "QKOB", 4) == 0) {
            out->model = area + Read32(img + at + 8);
            if (out->model + sizeof(QvObject) > size) {
                return Fail(who, "model record outside the file");
            }
            if (out->model % alignof(QvObject) != 0) return Fail(who, "model record misaligned");
            return true;
        }
        at = NextChunk(img, at);
    }
    return Fail(who, "no model chunk");
}

// True when a listed word [w, w + 4) meets a span.
bool Overlaps(const std::vector<uint64_t>& sortedWords, const Span& s) {
    auto it = std::lower_bound(sortedWords.begin(), sortedWords.end(),
                               s.begin >= 3 ? s.begin - 3 : 0);
    return it != sortedWords.end() && *it < s.end;
}

// Reads and checks the relocation list; the words it names must each hold 0
// or an offset whose target lies in the image and is not the word itself.
bool ReadList(const uint8_t* img, uint64_t size, const char* who, bool fileForm, Layout* out,
              std::vector<Span>* protectedSpans) {
    const uint64_t list = Read32(img + kListAt);
    if (list + kListEntriesAt > size) return Fail(who, "relocation list outside the file");
    const int32_t signedCount = int32_t(Read32(img + list + kListCountAt));
    const uint64_t count = signedCount > 0 ? uint64_t(signedCount) : 0;
    if (list + kListEntriesAt + count * 4 > size) {
        return Fail(who, "relocation list runs past the file");
    }
    protectedSpans->push_back({list, list + kListEntriesAt + count * 4});
    out->words.resize(count);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t at = out->chunkArea + (Read32(img + list + kListEntriesAt + i * 4) & ~3u);
        if (at + 4 > size) return Fail(who, "listed word outside the file");
        const uint32_t offset = Read32(img + at);
        if (fileForm && offset != 0) {
            const uint64_t target = out->chunkArea + offset;
            if (target > size) return Fail(who, "listed word points outside the file");
            if (target == at) return Fail(who, "listed word points at itself");
        }
        out->words[i] = at;
    }
    std::vector<uint64_t> sorted = out->words;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        return Fail(who, "word listed twice");
    }
    for (const Span& s : *protectedSpans) {
        if (Overlaps(sorted, s)) return Fail(who, "listed word inside the file header, list or a chunk head");
    }
    return true;
}

// fileForm: the listed words still hold file offsets (checked).
bool ReadLayout(const uint8_t* img, size_t size, const char* who, bool fileForm, Layout* out) {
    if (img == nullptr || size < kHeaderBytes) return Fail(who, "file too small for a header");
    if (size > size_t(INT32_MAX)) return Fail(who, "file too large");
    if (reinterpret_cast<uintptr_t>(img) % 4 != 0) return Fail(who, "file image misaligned");
    if (std::memcmp(img, "QKIF", 4) != 0) return Fail(who, "not a model-library chunk file");
    std::vector<Span> spans{{0, kHeaderBytes}};
    return WalkChunks(img, size, who, out, &spans) && ReadList(img, size, who, fileForm, out, &spans);
}

void UnrelocateAll(uint8_t* img, const Layout& layout) {
    for (uint64_t at : layout.words) {
        PlAddrWordUnrelocate(reinterpret_cast<uint32_t*>(img + at), img + layout.chunkArea);
    }
}

}  // namespace

QvObject* qvModelFileLoad(void* image, size_t size) {
    static const char kWho[] = "qvModelFileLoad";
    uint8_t* img = static_cast<uint8_t*>(image);
    Layout layout;
    if (!ReadLayout(img, size, kWho, true, &layout)) return nullptr;
    for (uint64_t at : layout.words) {
        PlAddrWordRelocate(reinterpret_cast<uint32_t*>(img + at), img + layout.chunkArea, img,
                           img + size);
    }
    QvObject* model = reinterpret_cast<QvObject*>(img + layout.model);
    if (!qvModelCheck(model, img, img + size, kWho)) {
        UnrelocateAll(img, layout);
        return nullptr;
    }
    return model;
}

int qvModelFileUnload(void* image, size_t size) {
    uint8_t* img = static_cast<uint8_t*>(image);
    Layout layout;
    if (!ReadLayout(img, size, "qvModelFileUnload", false, &layout)) return 0;
    UnrelocateAll(img, layout);
    return 1;
}

size_t qvModelFileLength(const void* image, size_t size) {
    constexpr uint64_t kEndChunkBytes = 16;
    const uint8_t* img = static_cast<const uint8_t*>(image);
    if (img == nullptr || size < 8 || std::memcmp(img, "QKIF", 4) != 0) return 0;
    for (uint64_t at = 0; at + 8 <= size; at = NextChunk(img, at)) {
        if (std::memcmp(img + at, "QEND", 4) == 0) {
            return at + kEndChunkBytes <= size ? size_t(at + kEndChunkBytes) : 0;
        }
    }
    return 0;
}
