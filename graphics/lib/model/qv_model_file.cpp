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
constexpr uint64_t kFixUpMarkAt = 16;
constexpr uint64_t kListAt = 20;
constexpr uint64_t kChunkHeadBytes = 12;  // tag, bytes, data offset
constexpr uint64_t kEndChunkBytes = 16;
constexpr uint64_t kListCountAt = 8;
constexpr uint64_t kListEntriesAt = 16;
constexpr uint32_t kFixUpMark = 0x58494651;  // "QFIX": the copy has been fixed up

uint32_t ModelRead32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Write32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, sizeof v); }

uint32_t Tag(const char* t) {
    uint32_t v;
    std::memcpy(&v, t, 4);
    return v;
}

struct Span {
    uint64_t begin, end;
};

// The offset of the chunk after the one at `at`: its 8-byte head plus the
// byte count the head gives.
uint64_t NextChunk(const uint8_t* img, uint64_t at) {
    return at + 8 + uint64_t(ModelRead32(img + at + 4));
}

bool Fail(const char* who, const char* what) {
    PlErrorPrintf("%s: %s", who, what);
    return false;
}

// The one chunk walk: from the first chunk, every head (and the data offset
// of every chunk but the end chunk) checked inside the copy, up to the end
// chunk or the chunk count. visit answers false to stop early.
template <class Visit>
bool Walk(const uint8_t* img, uint64_t size, const char* who, Visit visit) {
    const int32_t count = int32_t(ModelRead32(img + kChunkCountAt));
    const uint64_t area = ModelRead32(img + kChunkAreaAt);
    // Nothing the walk reads may lie in the header, whose word 16 the fix-up
    // changes.
    if (count > 0 && area < kHeaderBytes) return Fail(who, "first chunk inside the file header");
    uint64_t at = area;
    for (int32_t i = 0; i < count; ++i) {
        if (at + 8 > size) return Fail(who, "chunk head outside the file");
        const uint32_t tag = ModelRead32(img + at);
        if (tag == Tag("QEND")) {
            if (at + kEndChunkBytes > size) return Fail(who, "end chunk outside the file");
            visit(at, tag, uint64_t(0));
            return true;
        }
        if (at + kChunkHeadBytes > size) return Fail(who, "chunk head outside the file");
        const uint64_t data = area + ModelRead32(img + at + 8);
        if (data > size) return Fail(who, "chunk data outside the file");
        if (!visit(at, tag, data)) return true;
        at = NextChunk(img, at);
    }
    return true;
}

// True when a listed word [w, w + 4) meets a span.
bool Overlaps(const std::vector<uint64_t>& sortedWords, const Span& s) {
    auto it = std::lower_bound(sortedWords.begin(), sortedWords.end(),
                               s.begin >= 3 ? s.begin - 3 : 0);
    return it != sortedWords.end() && *it < s.end;
}

// Reads and checks the relocation list; in file form the words it names
// must each hold 0 or an offset whose target lies in the image and is not
// the word itself. words gets the listed words' offsets from the image start.
bool ReadList(const uint8_t* img, uint64_t size, const char* who, bool fileForm,
              std::vector<uint64_t>* words, std::vector<Span>* protectedSpans) {
    const uint64_t area = ModelRead32(img + kChunkAreaAt);
    const uint64_t list = ModelRead32(img + kListAt);
    if (list < kHeaderBytes) return Fail(who, "relocation list inside the file header");
    if (list + kListEntriesAt > size) return Fail(who, "relocation list outside the file");
    const int32_t signedCount = int32_t(ModelRead32(img + list + kListCountAt));
    const uint64_t count = signedCount > 0 ? uint64_t(signedCount) : 0;
    if (list + kListEntriesAt + count * 4 > size) {
        return Fail(who, "relocation list runs past the file");
    }
    protectedSpans->push_back({list, list + kListEntriesAt + count * 4});
    words->resize(count);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t at = area + (ModelRead32(img + list + kListEntriesAt + i * 4) & ~3u);
        if (at + 4 > size) return Fail(who, "listed word outside the file");
        const uint32_t offset = ModelRead32(img + at);
        if (fileForm && offset != 0) {
            const uint64_t target = area + offset;
            if (target > size) return Fail(who, "listed word points outside the file");
            if (target == at) return Fail(who, "listed word points at itself");
        }
        (*words)[i] = at;
    }
    std::vector<uint64_t> sorted = *words;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        return Fail(who, "word listed twice");
    }
    for (const Span& s : *protectedSpans) {
        if (Overlaps(sorted, s)) return Fail(who, "listed word inside the file header, list or a chunk head");
    }
    return true;
}

bool CheckHeader(const uint8_t* img, size_t size, const char* who) {
    if (img == nullptr || size < kHeaderBytes) return Fail(who, "file too small for a header");
    if (size > size_t(INT32_MAX)) return Fail(who, "file too large");
    if (reinterpret_cast<uintptr_t>(img) % 4 != 0) return Fail(who, "file image misaligned");
    if (std::memcmp(img, "QKIF", 4) != 0) return Fail(who, "not a model-library chunk file");
    return true;
}

// The whole framing: header, every chunk, the list. fileForm: the listed
// words still hold file offsets (checked), and the copy must not carry the
// fix-up mark; otherwise it must carry it.
bool ReadLayout(const uint8_t* img, size_t size, const char* who, bool fileForm,
                std::vector<uint64_t>* words) {
    if (!CheckHeader(img, size, who)) return false;
    const uint32_t mark = ModelRead32(img + kFixUpMarkAt);
    if (fileForm && mark == kFixUpMark) return Fail(who, "file already fixed up");
    // Un-relocation writes the word back as 0: any other value could not be
    // given back.
    if (fileForm && mark != 0) return Fail(who, "fix-up mark word not 0");
    if (!fileForm && mark != kFixUpMark) return Fail(who, "file not fixed up");
    std::vector<Span> spans{{0, kHeaderBytes}};
    const bool walked = Walk(img, size, who, [&](uint64_t at, uint32_t tag, uint64_t) {
        spans.push_back({at, at + (tag == Tag("QEND") ? kEndChunkBytes : kChunkHeadBytes)});
        return true;
    });
    return walked && ReadList(img, size, who, fileForm, words, &spans);
}

void UnrelocateAll(uint8_t* img, const std::vector<uint64_t>& words) {
    uint8_t* area = img + ModelRead32(img + kChunkAreaAt);
    for (uint64_t at : words) PlAddrWordUnrelocate(reinterpret_cast<uint32_t*>(img + at), area);
    Write32(img + kFixUpMarkAt, 0);
}

}  // namespace

int qvChunkFileFixUp(void* image, size_t size, const char* who) {
    uint8_t* img = static_cast<uint8_t*>(image);
    std::vector<uint64_t> words;
    if (!ReadLayout(img, size, who, true, &words)) return 0;
    uint8_t* area = img + ModelRead32(img + kChunkAreaAt);
    for (uint64_t at : words) {
        PlAddrWordRelocate(reinterpret_cast<uint32_t*>(img + at), area, img, img + size);
    }
    Write32(img + kFixUpMarkAt, kFixUpMark);
    return 1;
}

int qvChunkFileIsFixedUp(const void* image, size_t size) {
    const uint8_t* img = static_cast<const uint8_t*>(image);
    return img != nullptr && size >= kHeaderBytes && ModelRead32(img + kFixUpMarkAt) == kFixUpMark;
}

int qvChunkFileWalk(void* image, size_t size, const char* who, QvChunkVisit visit, void* context) {
    uint8_t* img = static_cast<uint8_t*>(image);
    if (!CheckHeader(img, size, who)) return 0;
    return Walk(img, size, who, [&](uint64_t at, uint32_t tag, uint64_t data) {
               const QvChunk chunk{tag, img + at, tag == Tag("QEND") ? nullptr : img + data,
                                   img + size, img + std::min<uint64_t>(NextChunk(img, at), size)};
               return visit(&chunk, context) != 0;
           })
               ? 1
               : 0;
}

QvObject* qvModelFileLoad(void* image, size_t size) {
    static const char kWho[] = "qvModelFileLoad";
    uint8_t* img = static_cast<uint8_t*>(image);
    if (!qvChunkFileFixUp(img, size, kWho)) return nullptr;
    QvObject* model = qvChunkFileModel(img, size, kWho);
    if (model == nullptr) {
        qvModelFileUnload(img, size);
        return nullptr;
    }
    return model;
}

QvObject* qvChunkFileModel(void* image, size_t size, const char* who) {
    uint8_t* img = static_cast<uint8_t*>(image);
    uint8_t* found = nullptr;
    const bool walked = Walk(img, size, who, [&](uint64_t, uint32_t tag, uint64_t data) {
        if (tag != Tag("QKOB")) return true;
        found = img + data;
        return false;
    });
    if (!walked) return nullptr;
    if (found == nullptr) {
        Fail(who, "no model chunk");
        return nullptr;
    }
    if (uint64_t(found - img) + sizeof(QvObject) > size) {
        Fail(who, "model record outside the file");
        return nullptr;
    }
    if (uint64_t(found - img) % alignof(QvObject) != 0) {
        Fail(who, "model record misaligned");
        return nullptr;
    }
    QvObject* model = reinterpret_cast<QvObject*>(found);
    return qvModelCheck(model, img, img + size, who) ? model : nullptr;
}

int qvModelFileUnload(void* image, size_t size) {
    uint8_t* img = static_cast<uint8_t*>(image);
    std::vector<uint64_t> words;
    if (!ReadLayout(img, size, "qvModelFileUnload", false, &words)) return 0;
    UnrelocateAll(img, words);
    return 1;
}

size_t qvModelFileLength(const void* image, size_t size) {
    const uint8_t* img = static_cast<const uint8_t*>(image);
    if (img == nullptr || size < 8 || std::memcmp(img, "QKIF", 4) != 0) return 0;
    for (uint64_t at = 0; at + 8 <= size; at = NextChunk(img, at)) {
        if (std::memcmp(img + at, "QEND", 4) == 0) {
            return at + kEndChunkBytes <= size ? size_t(at + kEndChunkBytes) : 0;
        }
    }
    return 0;
}
