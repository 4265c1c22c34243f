/*
 * Plays a scene's animation by keeping a fractional frame and loop counters, and prepares the
 * per-element arrays that go with it. SetScene sizes the arrays, and Prepare must then succeed
 * before image indices can be read. Prepare numbers the elements consecutively across the parts
 * and marks broken or repeated tree links. Advance moves the frame by speed and time and applies
 * the loop rules at both ends. All players share one transform stack.
 */
#include "graphics/sprite/anim/hy_spr_anim_player.h"

#include <cmath>
#include <cstring>
#include <new>

#include "graphics/sprite/effect/lck_xform_stack.h"
#include "graphics/sprite/anim/hy_spr_anim_marks.h"
#include "graphics/sprite/data/hy_spr_scene.h"

HySprAnimPlayer::~HySprAnimPlayer() { FreeBuffers(); }

void HySprAnimPlayer::FreeBuffers() {
    items.Resize(0);
    delete[] m_marks;
    delete[] m_elementAnims;
    m_marks = nullptr;
    m_elementAnims = nullptr;
    m_elementCount = 0;
    m_cachedAnimation = nullptr;
    m_prepared = false;
}

void HySprAnimPlayer::AllocateBuffers(int32_t n) {
    FreeBuffers();
    if (n <= 0) return;
    items.Resize(n);
    m_marks = new (std::nothrow) uint8_t[size_t(n)]();
    m_elementAnims = new (std::nothrow) const HySprElementAnim*[size_t(n)]();
    // If one allocation fails, all are released and m_elementCount stays 0, so the index checks of
    // the getters refuse every element.
    if (items.items == nullptr || m_marks == nullptr || m_elementAnims == nullptr) {
        FreeBuffers();
        return;
    }
    m_elementCount = n;
}

void HySprAnimPlayer::SetScene(HySprScene* scene) {
    items.scene = scene;
    AllocateBuffers(scene != nullptr ? scene->GetElementTotal() : 0);
}

bool HySprAnimPlayer::Prepare() {
    if (m_marks == nullptr || items.Rebuild() == 0) return false;
    int32_t base = 0;
    for (int32_t p = 0; p < items.scene->GetPartCount(); ++p) {
        const HySprPart* part = items.scene->GetPart(p);
        const int32_t count = part->GetElementList()->GetCount();
        // A part is prepared whole or not at all. With 8 elements held and parts of 5 and 4, the
        // second part does not fit in the remaining 3, so elements 5 to 7 are marked unprepared.
        if (count > m_elementCount - base) break;
        MarkPart(part, base);
        base += count;
    }
    m_cachedAnimation = nullptr;
    for (int32_t i = base; i < m_elementCount; ++i) m_marks[i] = HY_SPR_MARK_UNPREPARED;
    m_prepared = true;
    return true;
}

void HySprAnimPlayer::MarkPart(const HySprPart* part, int32_t base) {
    const int32_t count = part->GetElementList()->GetCount();
    const int32_t images = part->GetImageList()->GetCount();
    // This pass assigns the marks and the walk after it only adds bits; in the other order the
    // visited and cut marks would be lost.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t k = items.imageIndices[base + i];
        // An image position past the part's elements has no state of its own.
        m_marks[base + i] = k < 0 || k >= count || k >= images ? HY_SPR_MARK_NO_IMAGE : 0;
    }
    if (count > 0) MarkChain(part, base, 0, 0);
}

// Siblings are followed by the loop and children by recursion, so only child levels add to depth.
// Marking an element visited before its links are read stops cycles, even an element that names
// itself as its child.
void HySprAnimPlayer::MarkChain(const HySprPart* part, int32_t base, int32_t e, int32_t depth) {
    const HySprElementList* list = part->GetElementList();
    const int32_t count = list->GetCount();
    for (;;) {
        m_marks[base + e] |= HY_SPR_MARK_VISITED;
        const HySprElement* element = list->GetElement(e);
        const int32_t child = element->firstChild;
        if (child >= 0) {
            if (child >= count || (m_marks[base + child] & HY_SPR_MARK_VISITED) != 0 || depth >= HY_SPR_TREE_DEPTH) {
                m_marks[base + e] |= HY_SPR_MARK_CHILD_CUT;
            } else {
                MarkChain(part, base, child, depth + 1);
            }
        }
        const int32_t next = element->nextSibling;
        if (next < 0) return;
        if (next >= count || (m_marks[base + next] & HY_SPR_MARK_VISITED) != 0) {
            m_marks[base + e] |= HY_SPR_MARK_SIBLING_CUT;
            return;
        }
        e = next;
    }
}

const HySprAnimation* HySprAnimPlayer::GetCurrentAnimation() const {
    return items.scene != nullptr ? items.scene->GetAnimation(m_animation) : nullptr;
}

void HySprAnimPlayer::SetLoop(bool loop) {
    m_looping = loop;
    m_loopCount = loop ? -1 : 1;
}

void HySprAnimPlayer::SetLoopCount(int32_t n) {
    m_loopCount = n;
    m_looping = n < 0 || n > 1;
}

// With a count of 3, the first two ends wrap (3 to 2, 2 to 1) and the third is refused, which
// makes three plays. A negative count is never used up.
bool HySprAnimPlayer::TakeLoop() {
    if (!m_looping) return false;
    if (m_loopCount < 0) return true;
    if (m_loopCount < 2) return false;
    --m_loopCount;
    return true;
}

int32_t HySprAnimPlayer::GetCurrentFrameCount() const {
    const HySprAnimation* animation = GetCurrentAnimation();
    return animation != nullptr ? animation->GetFrameCount() : 0;
}

void HySprAnimPlayer::StartLooping(int32_t n) {
    SetAnimation(n);
    SetFrame(0.0f);
    SetLoop(true);
}

void HySprAnimPlayer::Advance(float dt) {
    const HySprAnimation* animation = GetCurrentAnimation();
    if (animation == nullptr) return;
    const int32_t count = animation->GetFrameCount();
    if (count <= 0) return;  // a count above 2^31 - 1 read as negative
    const double n = count;
    m_frame += m_speed * dt;
    if (m_frame >= float(count)) {
        if (TakeLoop()) {
            const double whole = std::trunc(double(m_frame));
            // Only the whole part goes through the remainder, and the fraction is added back:
            // frame 125.5 of 60 becomes 5.5. Crossing several lengths in one step takes only one
            // loop.
            m_frame = float(std::fmod(whole, n) + (double(m_frame) - whole));
        } else {
            // Playback stops on the frame count itself, one past the last whole frame number.
            m_frame = float(count);
            m_loopCount = 0;
            m_looping = false;
        }
    }
    if (m_frame < 0.0f) {
        if (TakeLoop()) {
            // The remainder keeps the sign of the dividend.
            const double whole = std::trunc(double(m_frame));
            const double f = std::fmod(whole, n) + (double(m_frame) - whole);
            // Frame -10.25 of 60 gives f = -10.25 and wraps to 49.75; exactly -60 gives 0 and
            // stays there.
            m_frame = float(f >= 0.0 ? f : n + f);
        } else {
            m_frame = 0.0f;
            m_loopCount = 0;
            m_looping = false;
        }
    }
}

HySprImageState* HySprAnimPlayer::GetImageState(int32_t i) const {
    return i >= 0 && i < m_elementCount ? &items.states[i] : nullptr;
}

HySprElementOutput* HySprAnimPlayer::GetElementOutput(int32_t i) const {
    return i >= 0 && i < m_elementCount ? &items.items[i] : nullptr;
}

int32_t HySprAnimPlayer::GetImageIndex(int32_t i) const {
    if (!m_prepared || i < 0 || i >= m_elementCount || (m_marks[i] & HY_SPR_MARK_NO_IMAGE) != 0) return -1;
    return items.imageIndices[i];
}

LckXformStack* HySprTransformStack::Get() {
    // Built on the first call and shared by every caller, so one user's pushed states are visible
    // to the next.
    static LckXformStack stack;
    return &stack;
}

void HySprTransformStack::TransformPoint(float point[2], const LckXformState* state) {
    const LckMatrix3& m = state->a;
    // Both inputs are saved first, because the second row still needs the old x after point[0] is
    // overwritten. With rows (1, 0, 10) and (0, 1, 20), point (2, 3) becomes (12, 23).
    const float x = point[0], y = point[1];
    point[0] = m.m[0][0] * x + m.m[0][1] * y + m.m[0][2];
    point[1] = m.m[1][0] * x + m.m[1][1] * y + m.m[1][2];
}
