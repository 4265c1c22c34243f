/*
 * Keeps the sound objects in a list chained through their own next pointers and has each one mix
 * into the same two buffers. The list does not own its objects, so an object must be unlinked
 * before it goes away.
 */
#include "platform/sound_middleware/cri_renderer.h"

#include <cstring>

#include "platform/sound_middleware/cri_au_obj.h"

CriSoundRendererBasic* CriSoundRendererBasic::Create(CriHeap heap, float rate, int32_t parameter) {
    if (rate <= 0.0f) {
        criErr_Notify("E_CRISOUNDRENDERER: bad rate");
        return nullptr;
    }
    return CriHeapNew<CriSoundRendererBasic>(heap, heap, rate, parameter);
}

void CriSoundRendererBasic::Destroy() { CriHeapDelete(m_heap, this); }

void CriSoundRendererBasic::Link(CriAuObj* object) {
    object->next = m_objects;
    m_objects = object;
}

void CriSoundRendererBasic::Unlink(CriAuObj* object) {
    // p points at the link that leads to the object, so the head needs no special case; an object
    // not in the list changes nothing.
    for (CriAuObj** p = &m_objects; *p != nullptr; p = &(*p)->next) {
        if (*p == object) {
            *p = object->next;
            object->next = nullptr;
            return;
        }
    }
}

int32_t CriSoundRendererBasic::Render(int32_t channels, int32_t frames, float** buffers,
                                      int32_t* err) {
    if (err != nullptr) *err = 0;
    if (buffers == nullptr || channels <= 0 || frames <= 0) return 0;
    for (int32_t c = 0; c < channels; ++c) {
        if (buffers[c] != nullptr) std::memset(buffers[c], 0, size_t(frames) * sizeof(float));
    }
    // Without both output buffers no object is mixed, yet the frames count as written: the buffers
    // present hold silence.
    if (channels < 2 || buffers[0] == nullptr || buffers[1] == nullptr) return frames;
    for (CriAuObj* o = m_objects; o != nullptr; o = o->next) o->Mix(buffers[0], buffers[1], uint32_t(frames));
    return frames;
}
