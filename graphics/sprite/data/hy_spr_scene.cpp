/*
 * Loads a scene block into a tree of owned arrays and answers lookups on it by index or id.
 * Reading follows file order: the parts, each with its elements and then its images, and after
 * them the animations with their tracks. Each list empties itself, checks its stored count against
 * the bytes left, allocates, then has its members read themselves. The first failing member ends
 * the load, and what was read up to then stays in place until the next Read or Release.
 */
#include "graphics/sprite/data/hy_spr_scene.h"

#include <new>

#include "framework/core/debug.h"
#include "graphics/sprite/data/hy_spr_stream.h"

namespace {

// Fewest bytes a member can take in the file.
constexpr int32_t kSceneElementBytes = 68;
// Two bytes, six words, 4 + 16 colour bytes, the second draw mode, two empty strings of 4 bytes
// and a u16 cell count: 2 + 24 + 20 + 4 + 8 + 2 = 60.
constexpr int32_t kSceneImageBytes = 60;
constexpr int32_t kSceneCellRefBytes = 4;
// Two u16 counts, for an empty element list and an empty image list.
constexpr int32_t kScenePartBytes = 4;
// The u16 member count and the 32-bit frame count.
constexpr int32_t kSceneAnimationBytes = 6;
// The id and at least 3 bytes for each track: 4 + 15 * 3 = 49.
constexpr int32_t kSceneElementAnimBytes = 4 + HY_SPR_TRACK_COUNT * 3;

// Resize for an array of runtime objects: new[] answers null when the
// runtime heap is exhausted.
template <typename T>
bool SceneResize(T** members, int32_t* count, int32_t n) {
    // The old array is freed and the count zeroed before anything can fail, so pointer and count
    // always agree. An n of 0 or less is a plain release and counts as success.
    delete[] *members;
    *members = nullptr;
    *count = 0;
    if (n <= 0) return true;
    *members = new T[size_t(n)];
    if (*members == nullptr) return false;
    *count = n;
    return true;
}

// Each member in order; false at the first that fails.
template <typename T>
bool SceneReadMembers(T* members, int32_t count, HySprStream* stream) {
    // After a failure the count still covers the whole array; members past the failing one keep
    // their default values.
    for (int32_t i = 0; i < count; ++i) {
        if (!members[i].Read(stream)) return false;
    }
    return true;
}

}  // namespace

bool HySprElement::Read(HySprStream* s) {
    // Each read stands to the left of && so that an earlier failure cannot short-circuit it; the
    // same pattern serves the image and the element animation.
    bool ok = s->Read32(&id);
    ok = s->Read32(&x) && ok;
    ok = s->Read32(&y) && ok;
    ok = s->Read32(&scaleX) && ok;
    ok = s->Read32(&scaleY) && ok;
    ok = s->Read32(&rotation) && ok;
    ok = s->Read32(&pivotX) && ok;
    ok = s->Read32(&pivotY) && ok;
    ok = s->Read32(&flags) && ok;
    ok = s->Read32(reserved, 3) && ok;
    ok = s->Read32(&imageId) && ok;
    ok = s->Read32(&reserved2) && ok;
    ok = s->Read32(&firstChild) && ok;
    ok = s->Read32(&nextSibling) && ok;
    ok = s->Read32(&reserved3) && ok;
    return ok;
}

HySprCellRefList::~HySprCellRefList() { Release(); }

void HySprCellRefList::Release() {
    delete[] m_refs;
    m_refs = nullptr;
    m_count = 0;
}

bool HySprCellRefList::Resize(int32_t n) {
    // m_count is raised only once the array exists, so a failed allocation leaves an empty list.
    Release();
    if (n <= 0) return true;
    m_refs = new (std::nothrow) HySprCellRef[size_t(n)]();
    if (m_refs == nullptr) return false;
    m_count = n;
    return true;
}

bool HySprCellRefList::Read(HySprStream* stream) {
    Release();
    int32_t count = 0;
    if (!HySprReadCount(stream, kSceneCellRefBytes, &count) || !Resize(count)) return false;
    for (int32_t i = 0; i < m_count; ++i) {
        uint16_t texture = 0, cell = 0;
        if (!stream->Read16(&texture) || !stream->Read16(&cell)) return false;
        // The stored halves are unsigned, so both ids come out between 0 and 65535.
        m_refs[i] = {texture, cell};
    }
    return true;
}

const HySprCellRef* HySprCellRefList::GetRef(int32_t i) const { return i >= 0 && i < m_count ? &m_refs[i] : nullptr; }

HySprImage::~HySprImage() {
    // Both strings come from new[] in ReadString or HySprSetString, and the image owns them.
    delete[] name;
    delete[] secondName;
}

bool HySprImage::Read(HySprStream* s) {
    // Signed, so a stored byte of 0xFF becomes kind -1.
    int8_t kindByte = 0;
    uint8_t shownByte = 0;
    bool ok = s->Read8(&kindByte);
    kind = kindByte;
    ok = s->Read8(&shownByte) && ok;
    shown = shownByte != 0;
    ok = s->Read32(&width) && ok;
    ok = s->Read32(&height) && ok;
    ok = s->Read32(&textureIndex) && ok;
    ok = s->Read32(&cellIndex) && ok;
    ok = s->Read32(&drawMode) && ok;
    ok = s->Read32(&id) && ok;
    ok = s->Read8(colour, 4) && ok;
    ok = s->Read8(corners, 16) && ok;
    ok = s->Read32(&drawMode) && ok;
    // An empty stored string leaves the pointer as it was, which is null in a freshly made image.
    ok = s->ReadString(&name) && ok;
    ok = s->ReadString(&secondName) && ok;
    ok = cellRefs.Read(s) && ok;
    return ok;
}

HySprElementList::~HySprElementList() { Release(); }

void HySprElementList::Release() { SceneResize(&m_elements, &m_count, 0); }

bool HySprElementList::Resize(int32_t n) { return SceneResize(&m_elements, &m_count, n); }

bool HySprElementList::Read(HySprStream* stream) {
    // Emptied before the count is read, so a refused count leaves no members of an earlier read
    // behind.
    Release();
    int32_t count = 0;
    if (!HySprReadCount(stream, kSceneElementBytes, &count) || !Resize(count)) return false;
    return SceneReadMembers(m_elements, m_count, stream);
}

HySprElement* HySprElementList::GetElement(int32_t i) const {
    return i >= 0 && i < m_count ? &m_elements[i] : nullptr;
}

int32_t HySprElementList::GetIndexById(uint32_t id) const {
    // Linear search: the first of several equal ids wins, and -1 means none.
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_elements[i].id == id) return i;
    }
    return -1;
}

HySprImageList::~HySprImageList() { Release(); }

void HySprImageList::Release() { SceneResize(&m_images, &m_count, 0); }

bool HySprImageList::Resize(int32_t n) { return SceneResize(&m_images, &m_count, n); }

bool HySprImageList::Read(HySprStream* stream) {
    Release();
    int32_t count = 0;
    if (!HySprReadCount(stream, kSceneImageBytes, &count) || !Resize(count)) return false;
    return SceneReadMembers(m_images, m_count, stream);
}

HySprImage* HySprImageList::GetImage(int32_t i) const { return i >= 0 && i < m_count ? &m_images[i] : nullptr; }

int32_t HySprImageList::GetIndexById(uint32_t id) const {
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_images[i].id == id) return i;
    }
    return -1;
}

// The images follow the elements directly, so their start is known only when the elements were
// read whole.
bool HySprPart::Read(HySprStream* stream) { return m_elements.Read(stream) && m_images.Read(stream); }

const HySprTrack* HySprElementAnim::GetTrack(int32_t i) const {
    // This order must match HySprTrackIndex, and it is also the order in which Read takes the
    // tracks from the file.
    const HySprTrack* tracks[HY_SPR_TRACK_COUNT] = {&x,          &y,          &rotation,   &scaleX,  &scaleY,
                                                    &tint,       &hide,       &cell,       &corners[0], &corners[1],
                                                    &corners[2], &corners[3], &user[0],    &user[1], &user[2]};
    return i >= 0 && i < HY_SPR_TRACK_COUNT ? tracks[i] : nullptr;
}

bool HySprElementAnim::Read(HySprStream* stream) {
    bool ok = stream->Read32(&id);
    for (int32_t i = 0; i < HY_SPR_TRACK_COUNT; ++i) {
        // The cast is sound because the tracks are members of this object, which is not const
        // here.
        ok = const_cast<HySprTrack*>(GetTrack(i))->Read(stream) && ok;
    }
    return ok;
}

HySprAnimation::~HySprAnimation() { Release(); }

void HySprAnimation::Release() { SceneResize(&m_anims, &m_count, 0); }

bool HySprAnimation::Resize(int32_t n) { return SceneResize(&m_anims, &m_count, n); }

bool HySprAnimation::Read(HySprStream* stream) {
    Release();
    uint16_t count = 0;
    // The frame count lies between the member count and the members, so HySprReadCount does not
    // fit: its bound would be tested before those 4 bytes were taken.
    const bool head = stream->Read16(&count);
    if (!stream->Read32(&m_frameCount) || !head) return false;
    if (int64_t(count) * kSceneElementAnimBytes > stream->Left() || !Resize(count)) return false;
    return SceneReadMembers(m_anims, m_count, stream);
}

HySprElementAnim* HySprAnimation::GetElementAnim(int32_t i) const {
    return i >= 0 && i < m_count ? &m_anims[i] : nullptr;
}

HySprElementAnim* HySprAnimation::GetElementAnimById(uint32_t id) const {
    for (int32_t i = 0; i < m_count; ++i) {
        // The id is stored signed here but unsigned in the element, so the bits are compared: -1
        // matches 0xFFFFFFFF.
        if (uint32_t(m_anims[i].id) == id) return &m_anims[i];
    }
    return nullptr;
}

HySprScene::HySprScene(const void* data, uint32_t size) {
    HySprDataBlock block;
    // Open reports its own failures, so this message appears only when the header was accepted and
    // the content was not.
    if (block.Open(data, size) && !Read(&block)) PlErrorPrintf("HySprScene: scene refused or cut short");
}

HySprScene::~HySprScene() { Release(); }

uint32_t HySprScene::GetTypeId() const { return LckTypeKey("SCNE"); }

void HySprScene::Release() {
    SceneResize(&m_parts, &m_partCount, 0);
    SceneResize(&m_animations, &m_animationCount, 0);
}

bool HySprScene::Read(HySprStream* stream) {
    // Comes before the tag test, so a stream with another tag also leaves the scene empty.
    Release();
    if (!stream->TagIs("SCNE")) return false;
    int32_t count = 0;
    if (!HySprReadCount(stream, kScenePartBytes, &count) || !SceneResize(&m_parts, &m_partCount, count)) return false;
    if (!SceneReadMembers(m_parts, m_partCount, stream)) return false;
    if (!HySprReadCount(stream, kSceneAnimationBytes, &count)) return false;
    if (!SceneResize(&m_animations, &m_animationCount, count)) return false;
    return SceneReadMembers(m_animations, m_animationCount, stream);
}

const HySprPart* HySprScene::GetPart(int32_t i) const { return i >= 0 && i < m_partCount ? &m_parts[i] : nullptr; }

const HySprAnimation* HySprScene::GetAnimation(int32_t i) const {
    return i >= 0 && i < m_animationCount ? &m_animations[i] : nullptr;
}

int32_t HySprScene::GetElementTotal() const {
    // Summed in 64 bits and clamped to INT32_MAX, so a huge scene cannot wrap to a negative total.
    int64_t total = 0;
    for (int32_t p = 0; p < m_partCount; ++p) total += m_parts[p].GetElementList()->GetCount();
    return total > INT32_MAX ? INT32_MAX : int32_t(total);
}
