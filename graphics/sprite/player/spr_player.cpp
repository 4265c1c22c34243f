#include "graphics/sprite/player/spr_player.h"

#include "framework/core/frame_timer.h"
#include "graphics/sprite/player/spr_tex_list.h"

CSprPlayer::CSprPlayer() = default;

CSprPlayer::~CSprPlayer() = default;

void CSprPlayer::Setup(CSprTexList* list, HySprScene* scene, bool loop, float speed,
                       int32_t drawOrder) {
    SetTexList(list);
    SetScene(scene);
    SetLoop(loop);
    SetSpeed(speed);
    m_drawOrder = drawOrder;
    Prepare();
}

void CSprPlayer::Setup(HyTexture* texture, CSprTexList* list, HySprScene* scene, bool loop,
                       float speed, int32_t drawOrder) {
    m_texture = texture;
    Setup(list, scene, loop, speed, drawOrder);
}

void CSprPlayer::SetTexList(CSprTexList* list) {
    HySprAnimPlayer::SetTexList(list);
    m_texList = list;
}

void CSprPlayer::SetScene(HySprScene* scene) {
    HySprAnimPlayer::SetScene(scene);
    m_scene = scene;
    m_vertices.assign(size_t(GetElementCount()) * 4, HyPrimVertex{});
}

void CSprPlayer::TickAdvance(float step) {
    m_startDelay -= step;
    if (m_startDelay < 0.0f) {
        Advance(-m_startDelay);
        m_startDelay = 0.0f;
    }
    if (m_nextAnimation >= 0 && GetFrame() >= float(GetAnimLength())) {
        StartLooping(m_nextAnimation);
        m_nextAnimation = -1;
    }
}

void CSprPlayer::TickLife(float rate) {
    if (m_running != 0) TickAdvance(CFrameTimer::GetStep() * rate);
}

void CSprPlayer::TickLifeFrames(float rate) {
    if (m_running != 0) TickAdvance(float(CFrameTimer::GetElapsedFrames()) * rate);
}

int32_t CSprPlayer::GetAnimLength() const {
    return m_scene != nullptr ? GetCurrentFrameCount() : -1;
}

void CSprPlayer::SetPendingAnim(int32_t n) {
    m_nextAnimation = n;
    SetLoop(false);
}

void CSprPlayer::ApplyPendingAtEnd() {
    if (m_nextAnimation >= 0) {
        StartLooping(m_nextAnimation);
        m_nextAnimation = -1;
    }
    SetFrame(float(GetAnimLength()));
}

void CSprPlayer::SetColor(float r, float g, float b, float a) {
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
}

void CSprPlayer::GetColor(float* r, float* g, float* b, float* a) const {
    *r = m_colour[0];
    *g = m_colour[1];
    *b = m_colour[2];
    *a = m_colour[3];
}

void CSprPlayer::SetTrackOverride(int32_t slot, int32_t key, HyTexture* texture, int32_t mirrorV,
                                  int32_t mirrorU) {
    if (slot >= 0 && slot < 4) m_overrides[slot] = {key, texture, mirrorV, mirrorU};
}

void CSprPlayer::ClearTrackOverride(int32_t slot) {
    if (slot >= 0 && slot < 4) m_overrides[slot] = {-1, nullptr, 0, 0};
}

const CSprPlayer::TrackOverride* CSprPlayer::GetTrackOverride(int32_t slot) const {
    return slot >= 0 && slot < 4 ? &m_overrides[slot] : nullptr;
}
