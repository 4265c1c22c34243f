// What an execution of a draw context would draw, as bytes for the frame
// record: the view, the screen and every packet's records and list.
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/draw_context/hy_frame_record.h"
#include "graphics/objects/light/hy_light.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "graphics/objects/screen/hy_screen.h"

namespace {

// Writes the values a context's drawing depends on into a frame record: view and screen first,
// then each packet in list order. Records are added by content, because one changed in place keeps
// its address. Optional parts are preceded by a presence value or their pointer, which keeps an
// absent part distinct from a present one. RecordFrame can answer 0 after adding bytes, so the
// record is complete only on 1.
void RecordLight(const HyLight* light, HyFrameRecord* record) {
    record->AddValue(light);
    if (light == nullptr) return;
    record->AddValue(light->GetKind());
    record->AddValue(*light->GetRecord());
}

void RecordLightSet(const HyLightSet* set, HyFrameRecord* record) {
    record->AddValue(set != nullptr);
    if (set == nullptr) return;
    record->AddValue(set->enableMask);
    RecordLight(set->ambient, record);
    for (const HyLight* light : set->lights) RecordLight(light, record);
    record->AddValue(set->slots);
}

void RecordScreen(const HyScreen* screen, HyFrameRecord* record) {
    record->AddValue(screen != nullptr);
    if (screen == nullptr) return;
    // Holds four viewport values, four of the output rectangle and two of the centre, added as one
    // block.
    float v[10] = {};
    screen->GetViewport(&v[0], &v[1], &v[2], &v[3]);
    screen->GetOutputRect(&v[4], &v[5], &v[6], &v[7]);
    screen->GetCenter(&v[8], &v[9]);
    record->AddValue(v);
    record->AddValue(screen->GetWidth());
    record->AddValue(screen->GetHeight());
}

}  // namespace

int HyDrawContext::RecordFrame(HyFrameRecord* record) const {
    record->AddValue(m_packetCount);
    // An empty list contributes just its count of 0, and the runtime camera is not examined.
    if (m_packetCount == 0) return 1;
    if (m_view != nullptr) {
        const LckCamera* source = m_view->GetCamera();
        // DrawList would overwrite the context camera from this source, so the camera values
        // recorded below would not be the ones drawn with.
        if (m_view->cameraLock == 0 && source != nullptr && source->IsChanged() != 0) return 0;
    }
    record->AddValue(m_camera != nullptr);
    if (m_camera != nullptr) {
        record->AddValue(*m_camera->GetViewMatrixPtr());
        record->AddValue(m_camera->GetFovy());
        record->AddValue(m_camera->GetAspect());
        record->AddValue(m_camera->GetNear());
        record->AddValue(m_camera->GetFar());
    }
    record->AddValue(m_userProjection != nullptr);
    if (m_userProjection != nullptr) record->Add(m_userProjection, 16 * sizeof(float));
    RecordScreen(m_screen, record);
    record->AddValue(m_shaderMaskHigh);
    record->AddValue(m_shaderLevel);
    record->AddValue(m_cullSwitch);
    record->AddValue(m_shaderMaskLow);
    record->AddValue(m_meshHook);
    record->AddValue(m_uniformCount);
    for (int32_t i = 0; i < m_packetCount; ++i) {
        const HyDrawPacket& p = m_packets[i];
        // One packet of another sort is enough to give up on the whole context.
        if (p.kind != HY_PACKET_PRIM || p.callback != HyPrimListDraw) return 0;
        record->AddValue(p.flags);
        record->AddValue(p.priority);
        record->AddValue(p.keyA);
        record->AddValue(p.keyB);
        record->AddValue(*p.ModelMatrix());
        record->AddValue(p.attr != nullptr);
        if (p.attr != nullptr) record->AddValue(*p.attr);
        RecordLightSet(p.light, record);
        record->AddValue(p.uniforms != nullptr);
        // The length comes from the context, as in ApplyUniforms: a count of 3 adds three slots
        // for each packet that has uniforms.
        if (p.uniforms != nullptr) record->Add(p.uniforms, sizeof(HyUniformSlot) * size_t(m_uniformCount));
        // The list itself can also refuse, which ends the recording the same way.
        if (HyPrimListRecord(&p, record) == 0) return 0;
    }
    return 1;
}
