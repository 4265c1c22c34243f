/*
 * Samples the current animation at the player's current frame and turns it into matrices or corner
 * colours for one part of a scene. The free functions do the work for any CSprPlayer, and the
 * class's query methods pass themselves to them. Each query finds element 0 of the part, then
 * evaluates it alone or goes on through the first-child links. It returns 1 on success, or 0 with
 * the output untouched. The colour setters work differently: they write into a stored image state
 * of the player and compute nothing per frame.
 */
#include "game/sprite/handle/spr_anim_player.h"

#include <cmath>
#include <cstring>

#include "graphics/sprite/effect/lck_xform_stack.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/lib/math/qv_matrix.h"

namespace {

constexpr float kSprDegreesToRadians = 0.01745328f;
// Bounds both chain walks and sizes the array in the colour walk, so the two uses must change
// together.
constexpr int32_t kSprChainLimit = HY_SPR_TREE_DEPTH;

// Element 0 of part n, or null.
const HySprElement* SprPartRoot(const HySprScene* scene, int32_t n, const HySprPart** partOut) {
    // partOut is written only once the part is found; callers test the returned element, not the
    // part.
    if (scene == nullptr || n < 0 || n >= scene->GetPartCount()) return nullptr;
    const HySprPart* part = scene->GetPart(n);
    if (part == nullptr) return nullptr;
    *partOut = part;
    return part->GetElementList()->GetElement(0);
}

// Tracks are matched by element id, not by list position. A null result is valid and means the
// rest pose and white colours to the callers.
const HySprElementAnim* SprElementAnimOf(const HySprAnimation* animation,
                                         const HySprElement* element) {
    return animation != nullptr ? animation->GetElementAnimById(element->id) : nullptr;
}

// T(x, y) x R(deg) x S(sx, sy) of an element at a frame; rest values for
// tracks without keys.
void SprElementTransform(QvMatrix* out, const HySprElement* e, const HySprElementAnim* a,
                         float frame) {
    float x = e->x, y = e->y, sx = e->scaleX, sy = e->scaleY, rotation = e->rotation;
    if (a != nullptr) {
        a->x.Evaluate(&x, frame);
        a->y.Evaluate(&y, frame);
        a->scaleX.Evaluate(&sx, frame);
        a->scaleY.Evaluate(&sy, frame);
        a->rotation.Evaluate(&rotation, frame);
    }
    const float r = rotation * kSprDegreesToRadians;
    const float c = std::cos(r), s = std::sin(r);
    // Column-major with the translation in 12-14.
    qvMtxIdentity(out);
    // Scale multiplies whole columns, so it acts before the rotation. With 90 degrees, sx 2 and sy
    // 1, m[0] and m[5] are about 0, m[1] is 2 and m[4] is -1.
    out->m[0] = c * sx;
    out->m[1] = s * sx;
    out->m[4] = -s * sy;
    out->m[5] = c * sy;
    out->m[12] = x;
    out->m[13] = y;
}

void SprElementColours(uint8_t out[4][4], const HySprElementAnim* a, float frame) {
    uint8_t tint[4] = {255, 255, 255, 255};
    if (a != nullptr) a->tint.Evaluate(tint, frame);
    for (int k = 0; k < 4; ++k) {
        uint8_t corner[4];
        // corner has no starting value, so it may be read only when Evaluate reports that it
        // filled it.
        if (a != nullptr && a->corners[k].Evaluate(corner, frame)) {
            LckColorMul8(out[k], corner, tint);
        } else {
            std::memcpy(out[k], tint, 4);
        }
    }
}

// A negative index ends the chain. Only the first child is followed, so its siblings take no part
// in the chain queries.
const HySprElement* SprFirstChild(const HySprPart* part, const HySprElement* e) {
    return e->firstChild >= 0 ? part->GetElementList()->GetElement(e->firstChild) : nullptr;
}

}  // namespace

int32_t SprPlayerPartMatrix(const CSprPlayer& player, int32_t n, QvMatrix* out) {
    const HySprPart* part = nullptr;
    const HySprElement* e = SprPartRoot(player.GetScene(), n, &part);
    if (e == nullptr || out == nullptr) return 0;
    SprElementTransform(out, e, SprElementAnimOf(player.GetCurrentAnimation(), e), player.GetFrame());
    return 1;
}

int32_t SprPlayerPartChainMatrix(const CSprPlayer& player, int32_t n, QvMatrix* out) {
    const HySprPart* part = nullptr;
    const HySprElement* e = SprPartRoot(player.GetScene(), n, &part);
    if (e == nullptr || out == nullptr) return 0;
    const HySprAnimation* animation = player.GetCurrentAnimation();
    SprElementTransform(out, e, SprElementAnimOf(animation, e), player.GetFrame());
    // A chain that loops back on itself stops at the tree depth.
    int32_t depth = 0;
    for (e = SprFirstChild(part, e); e != nullptr && depth < kSprChainLimit;
         e = SprFirstChild(part, e), ++depth) {
        QvMatrix child;
        SprElementTransform(&child, e, SprElementAnimOf(animation, e), player.GetFrame());
        QvMatrix product;
        // The product goes to a separate matrix so that out is not overwritten while it is still
        // an operand. The chain so far is the first operand and the child the second; swapping
        // them changes the result once rotation or scale is involved.
        qvMtxMultiply(&product, out, &child);
        *out = product;
    }
    return 1;
}

int32_t SprPlayerPartColors(const CSprPlayer& player, int32_t n, uint8_t out[4][4]) {
    const HySprPart* part = nullptr;
    const HySprElement* e = SprPartRoot(player.GetScene(), n, &part);
    if (e == nullptr || out == nullptr) return 0;
    SprElementColours(out, SprElementAnimOf(player.GetCurrentAnimation(), e), player.GetFrame());
    return 1;
}

int32_t SprPlayerPartChainColors(const CSprPlayer& player, int32_t n, uint8_t out[4][4]) {
    const HySprPart* part = nullptr;
    const HySprElement* e = SprPartRoot(player.GetScene(), n, &part);
    if (e == nullptr || out == nullptr) return 0;
    // The chain's colours from its deepest element up: each element's
    // corners times its child's chain colours.
    const HySprElement* chain[kSprChainLimit + 1];
    int32_t length = 0;
    // The test lets in limit + 1 elements, exactly the array's size: the root and as many children
    // as the matrix walk takes. The root is not null here, so length is at least 1 and
    // chain[length - 1] exists.
    for (; e != nullptr && length <= kSprChainLimit; e = SprFirstChild(part, e))
        chain[length++] = e;
    const HySprAnimation* animation = player.GetCurrentAnimation();
    SprElementColours(out, SprElementAnimOf(animation, chain[length - 1]), player.GetFrame());
    for (int32_t i = length - 2; i >= 0; --i) {
        uint8_t own[4][4];
        SprElementColours(own, SprElementAnimOf(animation, chain[i]), player.GetFrame());
        // out[k] is operand and destination at once, so LckColorMul8 must keep accepting that.
        for (int k = 0; k < 4; ++k) LckColorMul8(out[k], own[k], out[k]);
    }
    return 1;
}

int32_t CSprAnimPlayer::GetPartMatrix(int32_t n, QvMatrix* out) const { return SprPlayerPartMatrix(*this, n, out); }
int32_t CSprAnimPlayer::GetPartChainMatrix(int32_t n, QvMatrix* out) const {
    return SprPlayerPartChainMatrix(*this, n, out);
}
int32_t CSprAnimPlayer::GetPartColors(int32_t n, uint8_t out[4][4]) const { return SprPlayerPartColors(*this, n, out); }
int32_t CSprAnimPlayer::GetPartChainColors(int32_t n, uint8_t out[4][4]) const {
    return SprPlayerPartChainColors(*this, n, out);
}

int32_t CSprAnimPlayer::SetElementColor(const uint8_t colors[4][4], int32_t n) {
    const HySprScene* scene = GetScene();
    const int32_t k = GetImageIndex(n);
    if (scene == nullptr || k < 0) return 0;
    // The states of a part start at its first element's number.
    int32_t base = 0;
    // Finds the part that holds n. With parts of 3 and 4 elements, n = 5 passes the first (base 3)
    // and stops in the second since 5 < 7, so the state index is 3 + k.
    for (int32_t p = 0; p < scene->GetPartCount(); ++p) {
        const int32_t count = scene->GetPart(p)->GetElementList()->GetCount();
        if (n < base + count) break;
        base += count;
    }
    HySprImageState* state = GetImageState(base + k);
    if (state == nullptr) return 0;
    // The size comes from the field because colors is a pointer here and its own sizeof would be
    // wrong.
    std::memcpy(state->cornerColours, colors, sizeof(state->cornerColours));
    return 1;
}

// Clearing stores 255 in all four bytes of every corner, and returns 0 in the same cases as
// SetElementColor.
int32_t CSprAnimPlayer::ClearElementColor(int32_t n) {
    uint8_t white[4][4];
    std::memset(white, 255, sizeof(white));
    return SetElementColor(white, n);
}
