// Drawing the body in the current pass: the part objects with their faces
// under the world matrix (translucent at the opacity, in the colour), the
// listeners, and the shadow caster and second extra model on their own.
#include "game/chara/motion/motion_player.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

constexpr uint32_t kColourBit = 2;       // attribute words 0 to 2 hold the colour
constexpr uint32_t kTranslucentBit = 8;  // attribute word 3 holds the opacity

// Draws the object (when there is one) under the matrix in the current pass.
void DrawAlone(HyObject* object, const QvMatrix* world) {
    HyDrawContext* context = HyDrawContextGetCurrent();
    if (object == nullptr || context == nullptr || world == nullptr) return;
    if (context->PushMatrix() == nullptr) return;
    context->LoadMatrix(world->m);
    object->Draw();
    context->PopMatrix();
}

}  // namespace

void CMotionPlayer::DrawModel(const QvMatrix* world) {
    HyDrawContext* context = HyDrawContextGetCurrent();
    if (context == nullptr || world == nullptr) return;
    for (MaterialRecord& r : m_materials) {
        if (r.copy != nullptr && r.motion != nullptr) r.copy->CalcMotion(r.motion, r.frame);
    }
    if (context->PushMatrix() == nullptr) return;
    context->LoadMatrix(world->m);
    uint8_t saved86 = 0, saved88 = 0;
    HyRenderAttr* attr = context->WritableAttr();
    if (m_translucent) {
        attr->SetFlags(~0u, kTranslucentBit);
        attr->stageValue = m_alpha;
        // Bytes 86 to 88 of the record: the depth-write switches of the
        // opaque, third and translucent passes.
        saved86 = attr->depthWriteOffOpaque;
        saved88 = attr->depthWriteOffTranslucent;
        const uint8_t on = saved86 != 0 ? 1 : 0;
        attr->depthWriteOffOpaque = on;
        attr->depthWriteOffThird = on;
        attr->depthWriteOffTranslucent = 0;
    }
    attr->SetFlags(~0u, kColourBit);
    attr->colour[0] = m_colour[0];
    attr->colour[1] = m_colour[1];
    attr->colour[2] = m_colour[2];
    DrawBody();
    for (CMotionListener* listener : m_listeners) {
        if (listener != nullptr) listener->OnDraw(context->GetMatrix());
    }
    attr = context->WritableAttr();
    attr->SetFlags(~kColourBit, 0);
    if (m_translucent) {
        attr->SetFlags(~kTranslucentBit, 0);
        attr->depthWriteOffOpaque = saved86;
        attr->depthWriteOffThird = saved86;
        attr->depthWriteOffTranslucent = saved88;
    }
    context->PopMatrix();
}

void CMotionPlayer::DrawBody() {
    for (int32_t i = 0; i < 3; ++i) {
        if (m_parts[i] != nullptr) m_parts[i]->Draw();
        if (m_setup.faceNode != -1 && m_faceVariant == i && m_faces[i] != nullptr) m_faces[i]->Draw();
    }
}

void CMotionPlayer::DrawIdentity() { DrawModel(&kQvMtxIdentity); }

void CMotionPlayer::DrawShadow(const QvMatrix* world) { DrawAlone(m_shadowCaster, world); }

void CMotionPlayer::DrawSecond(const QvMatrix* world) { DrawAlone(m_secondExtra, world); }
