// The evaluation walk of the 2-D animation player: each part's element tree
// from its root chain, tracks at the current frame, transforms on the
// program-wide stack, image corners, colours and textures.
#include <cstring>

#include "graphics/sprite/effect/lck_xform_stack.h"
#include "graphics/sprite/anim/hy_spr_anim_marks.h"
#include "graphics/sprite/anim/hy_spr_anim_player.h"
#include "graphics/sprite/data/hy_spr_scene.h"

namespace {

// Full white is the neutral tint; callers test for it to skip the colour multiply.
bool WalkIsNoTint(const uint8_t c[4]) { return c[0] == 255 && c[1] == 255 && c[2] == 255 && c[3] == 255; }

// Takes the 2x2 linear part of `from` into `to`, keeping to's translation.
void WalkTakeLinear(LckMatrix3* to, const LckMatrix3& from) {
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) to->m[r][c] = from.m[r][c];
    }
}

// Track values of the element at the frame into its output and image state.
void WalkEvaluateTracks(const HySprElementAnim* a, const HySprImage* image, const HySprTexList* texList,
                        float frame, HySprElementOutput* o, HySprImageState* s) {
    a->x.Evaluate(&o->x, frame);
    a->y.Evaluate(&o->y, frame);
    a->scaleX.Evaluate(&o->scaleX, frame);
    a->scaleY.Evaluate(&o->scaleY, frame);
    a->rotation.Evaluate(&o->rotation, frame);
    // Cleared here and filled by WalkChain after the transform, so an element that culling drops
    // because of inherited invisibility ends with origin 0, 0.
    o->originX = o->originY = 0.0f;
    a->tint.Evaluate(o->tint, frame);
    for (int k = 0; k < 4; ++k) a->corners[k].Evaluate(o->corners[k], frame);
    std::memcpy(s->tint, o->tint, 4);
    // State corners run top-left, top-right, bottom-left, bottom-right.
    static constexpr int kTrackOfCorner[4] = {0, 2, 1, 3};
    // The tracks run top-left, bottom-left, top-right, bottom-right, so state corner 1 takes track
    // 2 and corner 2 takes track 1.
    for (int k = 0; k < 4; ++k) std::memcpy(s->cornerColours[k], o->corners[kTrackOfCorner[k]], 4);
    for (int k = 0; k < 3; ++k) a->user[k].Evaluate(&o->user[k], frame);
    // Other kinds have no cell to look up, so their texture index and rectangle stay as they were
    // before the walk.
    if (image->kind == HY_SPR_IMAGE_QUAD) {
        a->cell.EvaluateCell(&o->textureIndex, o->rect, frame, &image->cellRefs, texList);
        s->textureIndex = o->textureIndex;
        std::memcpy(s->rect, o->rect, sizeof s->rect);
    }
}

}  // namespace

// Resolves elements to their tracks by id when the animation changes, so the walk can index
// m_elementAnims instead of searching at every frame. An element the animation does not mention
// gets null. Indices run on across the parts: with parts of 6 and 5 elements, element 2 of the
// second part is entry 8.
void HySprAnimPlayer::CacheElementAnims(const HySprAnimation* animation) {
    int32_t base = 0;
    for (int32_t p = 0; p < items.scene->GetPartCount(); ++p) {
        const HySprElementList* list = items.scene->GetPart(p)->GetElementList();
        const int32_t count = list->GetCount();
        // Evaluate stops at the same part by the same test, so the walk does not read entries past
        // this point.
        if (count > m_elementCount - base) break;
        for (int32_t i = 0; i < count; ++i) {
            m_elementAnims[base + i] = animation->GetElementAnimById(list->GetElement(i)->id);
        }
        base += count;
    }
    m_cachedAnimation = animation;
}

bool HySprAnimPlayer::Evaluate(bool force) {
    if (items.scene == nullptr || items.texList == nullptr || items.items == nullptr || !m_prepared) return false;
    const HySprAnimation* animation = GetCurrentAnimation();
    if (animation == nullptr) return false;
    if (animation != m_cachedAnimation) CacheElementAnims(animation);
    LckXformStack* stack = HySprTransformStack::Get();
    LckSetTransformModes(items.noRotationInherit, items.noScaleInherit);
    m_partBase = 0;
    for (int32_t p = 0; p < items.scene->GetPartCount(); ++p) {
        const HySprPart* part = items.scene->GetPart(p);
        const int32_t count = part->GetElementList()->GetCount();
        if (count > m_elementCount - m_partBase) break;
        // The stack is shared by the whole program and by the parts, so each part starts from a
        // reset one.
        stack->Reset();
        if (count > 0) WalkChain(stack, part, 0, force);
        m_partBase += count;
    }
    return true;
}

// Follows siblings in a loop and children by recursion, so only nesting depth costs call stack.
// The element's transform, colour and visibility are written into the top state before its
// children are walked. m_partBase must already be set for the part, as it turns the part's element
// index into the scene-wide one.
void HySprAnimPlayer::WalkChain(LckXformStack* stack, const HySprPart* part, int32_t e, bool force) {
    const HySprElementList* elements = part->GetElementList();
    const HySprImageList* images = part->GetImageList();
    while (e >= 0) {
        const int32_t n = m_partBase + e;
        const uint8_t marks = m_marks[n];
        const HySprElement* element = elements->GetElement(e);
        const HySprImage* image =
            (marks & HY_SPR_MARK_NO_IMAGE) != 0 ? nullptr : images->GetImage(items.imageIndices[n]);
        // States are indexed by image, not by element: with part base 6 and image 3 this is state
        // 9, and elements showing the same image share it.
        HySprImageState* s = image != nullptr ? &items.states[m_partBase + items.imageIndices[n]] : nullptr;
        HySprElementOutput* o = &items.items[n];
        const HySprElementAnim* a = m_elementAnims[n];
        const uint32_t flags = element->flags;
        if (s != nullptr) s->used = 1;
        // Evaluated ahead of the other tracks because it decides whether they need evaluating at
        // all.
        if (a != nullptr) a->hide.Evaluate(&o->hide, m_frame);
        // An element without its image or its element animation is never drawn.
        bool drawn = s != nullptr && a != nullptr && o->hide == 0;
        const bool full = drawn || force || !m_cullHidden;
        // Without an image or an element animation the output keeps the values it already holds,
        // and the steps below still use them when full is set.
        if (full && a != nullptr && s != nullptr) WalkEvaluateTracks(a, image, items.texList, m_frame, o, s);

        LckXformState* c = stack->Peek();
        if (full) {
            if ((flags & HY_SPR_ELEMENT_RELATIVE) != 0) stack->Translate(o->x, o->y);
            uint8_t tint[4];
            // Working on a copy keeps o->tint at the track's own value; the product with the
            // inherited colour goes to the stack and the image state.
            std::memcpy(tint, o->tint, 4);
            if ((flags & HY_SPR_ELEMENT_INHERIT_COLOUR) != 0 && !WalkIsNoTint(c->colour)) {
                LckColorMul8(tint, tint, c->colour);
            }
            std::memcpy(c->colour, tint, 4);
            if (s != nullptr) std::memcpy(s->tint, tint, 4);
        }
        bool inherited = true;
        // c->visible still holds the inherited value here and is overwritten just below, so the
        // read has to come first.
        if ((flags & HY_SPR_ELEMENT_INHERIT_VISIBILITY) != 0) {
            inherited = c->visible != 0;
        }
        drawn = drawn && inherited;
        c->visible = drawn ? 1 : 0;

        // Tested afresh rather than through full, since inherited visibility may have cleared
        // drawn in between.
        if (drawn || force || !m_cullHidden) {
            if ((flags & HY_SPR_ELEMENT_INHERIT_ROTATION) == 0) {
                WalkTakeLinear(&c->a, c->b);
                LckIdentity3(&c->c);
            }
            // With both inherit flags clear, this replaces the linear part chosen by the branch
            // above, leaving a with an identity linear part and its translation.
            if ((flags & HY_SPR_ELEMENT_INHERIT_SCALE) == 0) {
                LckMatrix3 linear;
                LckIdentity3(&linear);
                WalkTakeLinear(&c->a, (flags & HY_SPR_ELEMENT_INHERIT_ROTATION) != 0 ? c->c : linear);
                LckIdentity3(&c->b);
            }
            // An absolute position overwrites the inherited translation; a relative one was
            // applied by Translate before the linear part could be replaced.
            if ((flags & HY_SPR_ELEMENT_RELATIVE) == 0) {
                c->a.m[0][2] = o->x;
                c->a.m[1][2] = o->y;
            }
            stack->Rotate(o->rotation);
            stack->Scale(o->scaleX, o->scaleY);
            o->originX = c->a.m[0][2];
            o->originY = c->a.m[1][2];
            // force also builds the quad of an image that is not shown.
            if (s != nullptr && a != nullptr && image->kind == HY_SPR_IMAGE_QUAD && (image->shown || force)) {
                const float w = float(image->width), h = float(image->height);
                const float px = element->pivotX, py = element->pivotY;
                // The pivot becomes the local origin: a 64 by 32 image with pivot 32, 16 spans
                // -32, -16 to 32, 16.
                const float local[4][2] = {{-px, -py}, {w - px, -py}, {-px, h - py}, {w - px, h - py}};
                s->drawMode = image->drawMode;
                const bool tinted = !WalkIsNoTint(s->tint);
                for (int k = 0; k < 4; ++k) {
                    // WalkEvaluateTracks has rewritten the corner colours during this same visit,
                    // so the tint does not accumulate from frame to frame.
                    if (tinted) LckColorMul8(s->cornerColours[k], s->cornerColours[k], s->tint);
                    s->corners[k][0] = local[k][0];
                    s->corners[k][1] = local[k][1];
                    HySprTransformStack::TransformPoint(s->corners[k], c);
                }
            } else {
                // Only this element's quad is dropped; c->visible was set earlier, so children
                // that inherit visibility are unaffected.
                drawn = false;
            }
        }
        if (s != nullptr) s->drawn = drawn ? 1 : 0;

        // A null from Push skips the children, and Pop runs only after a Push that succeeded.
        if (element->firstChild >= 0 && (marks & HY_SPR_MARK_CHILD_CUT) == 0 && stack->Push() != nullptr) {
            // Forcing stops at the root chain: below it, culling and the image's shown flag apply
            // as usual.
            WalkChain(stack, part, element->firstChild, false);
            stack->Pop();
        }
        e = (marks & HY_SPR_MARK_SIBLING_CUT) != 0 ? -1 : element->nextSibling;
    }
}
