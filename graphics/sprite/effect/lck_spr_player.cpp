/*
 * Extends the animation player with drawing settings and a one-place queue for the next animation.
 * QueueAnimation stores an index, and AdvanceQueued, called for each step, starts it when the
 * current animation ends. An index of -1 means that nothing is queued.
 */
#include "graphics/sprite/effect/lck_spr_player.h"

#include "graphics/sprite/data/hy_spr_scene.h"

LckSprPlayer::LckSprPlayer() {
    for (int32_t i = 0; i < 4; ++i) ClearParam(i);
}

void LckSprPlayer::Bind(LckSprTexList* list, HySprScene* scene, int32_t loop, float speed,
                        int32_t elementLimit) {
    m_texList = list;
    m_scene = scene;
    SetTexList(list);
    SetScene(scene);
    SetLoop(loop != 0);
    SetSpeed(speed);
    m_elementLimit = elementLimit;
    Prepare();
}

// Looping goes off so that the frame can come to rest at the end, which AdvanceQueued waits for. A
// second call replaces the first index.
void LckSprPlayer::QueueAnimation(int32_t index) {
    m_queued = index;
    SetLoop(false);
}

void LckSprPlayer::StartQueued() {
    if (m_queued >= 0) {
        StartLooping(m_queued);
        m_queued = -1;
    }
    // The count is read after the start above, so it belongs to the newly started animation.
    SetFrame(float(GetCurrentFrameCount()));
}

void LckSprPlayer::AdvanceQueued(float step) {
    Advance(step);
    if (m_queued >= 0 && GetFrame() >= float(GetCurrentFrameCount())) {
        StartLooping(m_queued);
        m_queued = -1;
    }
}

int32_t LckSprPlayer::GetFrameCount() const {
    if (items.scene == nullptr) return -1;
    return GetCurrentFrameCount();
}

void LckSprPlayer::SetColour(float r, float g, float b, float a) {
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
}

void LckSprPlayer::SetParam(int32_t slot, int32_t id, uint32_t a, uint32_t b, uint32_t c) {
    if (slot < 0 || slot >= 4) return;
    m_params[slot] = {id, {a, b, c}};
}

void LckSprPlayer::ClearParam(int32_t slot) { SetParam(slot, -1, 0, 0, 0); }

const LckSprParamSlot* LckSprPlayer::GetParam(int32_t slot) const {
    if (slot < 0 || slot >= 4) return nullptr;
    return &m_params[slot];
}
