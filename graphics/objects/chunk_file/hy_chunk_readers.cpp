// The six readers of model-library chunk files.
#include <cstdint>
#include <cstring>

#include "framework/core/address_word.h"
#include "framework/core/debug.h"
#include "graphics/lib/camera/qv_camera.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_check.h"
#include "graphics/objects/chunk_file/hy_chunk_file.h"
#include "graphics/objects/system/hy_error.h"

namespace {

constexpr int32_t kChunkErrorLevel = 3;
constexpr int32_t kChunkBadModel = 62;
constexpr int32_t kBadMotionChunk = 64;
// A texture work array of count x 16 + 8 bytes stays within 32 bits.
constexpr int32_t kMaxTextures = (INT32_MAX - 8) / 16;
// A texture list's data: its count word, then one word a texture.
constexpr size_t kTextureEntryBytes = 4;

// Puts the first letter in the lowest byte, so a tag equals the file's four bytes read as a
// little-endian word: "QEND" gives 0x444E4551. The array type admits only four letters and their
// terminator.
constexpr uint32_t Tag(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}

// Walks with a callable that answers false to stop.
template <class F>
int WalkWith(void* file, size_t size, const char* who, F f) {
    // The library takes a plain function and a context pointer, so the callable's address travels
    // as the context. f is this function's own parameter and stays alive for the whole walk.
    return qvChunkFileWalk(
        file, size, who,
        [](const QvChunk* chunk, void* context) { return (*static_cast<F*>(context))(*chunk) ? 1 : 0; },
        &f);
}

int Refuse(int32_t code) {
    HyErrorHook(kChunkErrorLevel, code);
    return 0;
}

// Refuses a fixed-up copy whose content is broken: the fix-up is undone,
// so the refused copy keeps its file bytes.
int RefuseFixedUp(void* file, size_t size, int32_t code) {
    // For use only after the reader's own fix-up succeeded. HyFindMaterialChunk takes plain Refuse
    // instead, because its copy was fixed up earlier and has to stay so.
    qvModelFileUnload(file, size);
    return Refuse(code);
}

// True for a word-aligned address with the given bytes left before c.end. p <= c.end is tested
// before the subtraction, since a negative difference would become a huge size_t. The lower bound
// is left to callers such as CameraRecordFits.
bool Fits(const QvChunk& c, const void* at, size_t bytes) {
    const uint8_t* p = static_cast<const uint8_t*>(at);
    return p != nullptr && reinterpret_cast<uintptr_t>(p) % 4 == 0 && p <= c.end &&
           bytes <= size_t(c.end - p);
}

bool FixUp(void* file, size_t size, const char* who) {
    return qvChunkFileFixUp(file, size, who) != 0;
}

// A camera record {form word, address word of its parameters} whose
// parameters lie inside the copy.
bool CameraRecordFits(const QvChunk& c, const uint8_t* image) {
    if (!Fits(c, c.data, 8)) return false;
    uint32_t form;
    std::memcpy(&form, c.data, 4);
    const uint8_t* params = PlAddrWordGet<const uint8_t>(reinterpret_cast<const uint32_t*>(c.data + 4));
    // The form decides how many parameter bytes are needed. The comparison with image adds the
    // lower bound that Fits does not test.
    return params != nullptr && params >= image && Fits(c, params, size_t(qvCameraDataSize(form)));
}

}  // namespace

// The walk only notes the texture list and whether a model exists; the model is fetched and
// checked afterwards. Both outputs are filled after the last check, so a refusal leaves them null.
int HyFindModelChunks(QvObject** model, void** textureList, void* file, size_t size) {
    static const char kWho[] = "HyFindModelChunks";
    *model = nullptr;
    *textureList = nullptr;
    if (!FixUp(file, size, kWho)) return Refuse(kChunkBadModel);
    void* list = nullptr;
    bool hasModel = false;
    bool broken = false;
    const int walked = WalkWith(file, size, kWho, [&](const QvChunk& c) {
        if (c.tag == Tag("QKOB")) {
            hasModel = true;
            return false;
        }
        if (c.tag == Tag("QKTL")) {
            // The count sizes the holder's texture work: no more textures
            // than the entries between the count word and the chunk's end.
            int32_t count = -1;
            // If the count word does not lie inside the chunk, count stays -1 and is refused by
            // the same test as a negative count.
            if (Fits(c, c.data, 4) && c.data >= c.head && c.data + 4 <= c.chunkEnd) {
                std::memcpy(&count, c.data, 4);
            }
            // With 20 bytes from the data to the chunk's end, (20 - 4) / 4 leaves room for 4
            // textures, so a count of 5 is refused and 0 to 4 pass.
            const size_t inside = count >= 0 ? size_t(c.chunkEnd - c.data - 4) / kTextureEntryBytes : 0;
            if (count < 0 || count > kMaxTextures || size_t(count) > inside) {
                PlErrorPrintf("%s: bad texture list", kWho);
                broken = true;
                return false;
            }
            list = c.data;
        }
        return c.tag != Tag("QEND");
    });
    // A callback that stops early does not make the walk fail, so broken is needed to tell a bad
    // list from a normal stop.
    if (!walked || broken) return RefuseFixedUp(file, size, kChunkBadModel);
    if (hasModel) {
        QvObject* found = qvChunkFileModel(file, size, kWho);
        if (found == nullptr) return RefuseFixedUp(file, size, kChunkBadModel);
        *model = found;
    }
    *textureList = list;
    return 1;
}

int HyFindMaterialChunk(void** material, void* file, size_t size) {
    static const char kWho[] = "HyFindMaterialChunk";
    *material = nullptr;
    // Data that does not start with this word gets a quiet 0, without an error report. The size
    // test keeps the four-byte comparison inside the data.
    if (file == nullptr || size < 4 || std::memcmp(file, "QKIF", 4) != 0) return 0;
    // Asks instead of fixing up, since a second fix-up on one copy is refused.
    if (!qvChunkFileIsFixedUp(file, size)) {
        PlErrorPrintf("%s: file not fixed up", kWho);
        return Refuse(kChunkBadModel);
    }
    void* found = nullptr;
    const int walked = WalkWith(file, size, kWho, [&](const QvChunk& c) {
        // Going on after a match lets a later material replace an earlier one. Finding none still
        // answers 1, with a null material.
        if (c.tag == Tag("QKMT")) found = c.data;
        return true;
    });
    if (!walked) return Refuse(kChunkBadModel);
    *material = found;
    return 1;
}

int HyFindMotionChunk(void** motion, void* file, size_t size) {
    static const char kWho[] = "HyFindMotionChunk";
    *motion = nullptr;
    if (!FixUp(file, size, kWho)) return Refuse(kBadMotionChunk);
    void* found = nullptr;
    const int walked = WalkWith(file, size, kWho, [&](const QvChunk& c) {
        if (c.tag == Tag("QKMA") || c.tag == Tag("QKMC") || c.tag == Tag("QKML") ||
            c.tag == Tag("QKMO")) {
            found = c.data;
            return false;
        }
        return true;
    });
    uint8_t* end = static_cast<uint8_t*>(file) + size;
    // A copy without a motion chunk is accepted and answers 1 with a null motion; the check
    // applies only to a motion that was found.
    if (!walked ||
        (found != nullptr && !qvMotionCheck(static_cast<const QvMotion*>(found), file, end, kWho))) {
        return RefuseFixedUp(file, size, kBadMotionChunk);
    }
    *motion = found;
    return 1;
}

int HyFindCameraChunk(void** cameraRecord, void* file, size_t size) {
    static const char kWho[] = "HyFindCameraChunk";
    *cameraRecord = nullptr;
    if (!FixUp(file, size, kWho)) return Refuse(kChunkBadModel);
    void* found = nullptr;
    bool broken = false;
    const uint8_t* image = static_cast<const uint8_t*>(file);
    const int walked = WalkWith(file, size, kWho, [&](const QvChunk& c) {
        if (c.tag != Tag("QKCA")) return true;
        // The first camera chunk settles the result: a bad one is not skipped in favour of a later
        // one.
        broken = !CameraRecordFits(c, image);
        found = c.data;
        return false;
    });
    if (!walked || broken) {
        if (broken) PlErrorPrintf("%s: camera record outside the file", kWho);
        return RefuseFixedUp(file, size, kChunkBadModel);
    }
    *cameraRecord = found;
    // No camera gives 0 without an error report, and the copy stays fixed up.
    return found != nullptr ? 1 : 0;
}

namespace {

// The first record chunk and the first motion chunk of a copy.
int FindPair(HyPairedHolder* pair, void* file, size_t size, const char* who, uint32_t recordTag,
             uint32_t motionTag) {
    pair->Clear();
    if (!FixUp(file, size, who)) return Refuse(kChunkBadModel);
    // Collected apart from pair, which stays cleared unless the whole walk succeeds.
    HyPairedHolder found{nullptr, nullptr};
    bool broken = false;
    const uint8_t* image = static_cast<const uint8_t*>(file);
    uint8_t* end = static_cast<uint8_t*>(file) + size;
    const int walked = WalkWith(file, size, who, [&](const QvChunk& c) {
        if (c.tag == recordTag && found.record == nullptr) {
            const bool fits = recordTag == Tag("QKCA") ? CameraRecordFits(c, image) : Fits(c, c.data, 4);
            if (!fits) {
                PlErrorPrintf("%s: record outside the file", who);
                broken = true;
                return false;
            }
            found.record = c.data;
        } else if (c.tag == motionTag && found.motion == nullptr) {
            if (!qvMotionCheck(reinterpret_cast<const QvMotion*>(c.data), file, end, who)) {
                broken = true;
                return false;
            }
            found.motion = c.data;
        }
        // Runs on until both are found. If one is missing, its pointer stays null and the answer
        // is still 1.
        return found.record == nullptr || found.motion == nullptr;
    });
    if (!walked || broken) return RefuseFixedUp(file, size, kChunkBadModel);
    *pair = found;
    return 1;
}

}  // namespace

int HyFindCameraMotionChunks(HyPairedHolder* pair, void* file, size_t size) {
    return FindPair(pair, file, size, "HyFindCameraMotionChunks", Tag("QKCA"), Tag("QKMC"));
}

int HyFindLightChunks(HyPairedHolder* pair, void* file, size_t size) {
    return FindPair(pair, file, size, "HyFindLightChunks", Tag("QKLI"), Tag("QKML"));
}
