// Drawing the body in the current pass: the part objects with their faces
// under the world matrix (translucent at the opacity, in the colour), the
// listeners, and the shadow caster and second extra model on their own.
#include <optional>

#include "game/chara/model_obj/translucent_bracket.h"
#include "game/chara/motion/motion_player.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

constexpr uint32_t kColourBit = 2;  // attribute words 0 to 2 hold the colour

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
    std::optional<TranslucentBracket> translucent;
    if (m_translucent) translucent.emplace(context, m_alpha, TranslucentBracket::Restore::Exact);
    HyRenderAttr* attr = context->WritableAttr();
    attr->SetFlags(~0u, kColourBit);
    attr->colour[0] = m_colour[0];
    attr->colour[1] = m_colour[1];
    attr->colour[2] = m_colour[2];
    DrawBody();
    for (CMotionListener* listener : m_listeners) {
        if (listener != nullptr) listener->OnDraw(context->GetMatrix());
    }
    context->WritableAttr()->SetFlags(~kColourBit, 0);
    translucent.reset();
    context->PopMatrix();
}

void CMotionPlayer::DrawBody() {
    for (int32_t i = 0; i < 3; ++i) {
        if (m_parts[i] != nullptr) m_parts[i]->Draw();
        if (m_setup.faceNode != -1 && m_faceVariant == i && m_faces[i] != nullptr)
            m_faces[i]->Draw();
    }
}

void CMotionPlayer::DrawIdentity() { DrawModel(&kQvMtxIdentity); }

void CMotionPlayer::DrawShadow(const QvMatrix* world) { DrawAlone(m_shadowCaster, world); }

void CMotionPlayer::DrawSecond(const QvMatrix* world) { DrawAlone(m_secondExtra, world); }
