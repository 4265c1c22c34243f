#include "graphics/sprite/node/hy_spr_scene_node.h"

#include <new>

#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/node/hy_spr_loaders.h"
#include "graphics/sprite/node/hy_spr_quad_player.h"
#include "graphics/sprite/player/spr_player.h"

HySprSceneNode::~HySprSceneNode() { delete m_player; }

LckNode* HySprSceneNode::Create() { return new HySprSceneNode; }

uint32_t HySprSceneNode::Kind() { return 4; }

int32_t HySprSceneNode::SetResource(LckElement* resource) {
    if (resource == nullptr) return 1;
    const uint32_t tag = resource->GetTag();
    if (tag == PlMakeTag("SCNE")) {
        if (auto* loader = dynamic_cast<HySprSceneLoader*>(resource)) m_scene = loader->scene;
    } else if (tag == PlMakeTag("TEXC")) {
        if (auto* loader = dynamic_cast<HySprTexListLoader*>(resource)) {
            m_texList = loader->list;
            if (m_texList != nullptr) m_texList->SetTexture(nullptr);
        }
    } else if (tag == PlMakeTag("TEX ")) {
        if (m_texList != nullptr) m_texList->SetTexture(resource);
    }
    if (m_scene != nullptr && m_texList != nullptr && m_player == nullptr &&
        m_texList->GetTexture() != nullptr) {
        m_player = new (std::nothrow) HySprQuadPlayer;
        if (m_player != nullptr)
            m_player->Bind(m_texList, m_scene, 1, 1.0f, SPR_DEFAULT_DRAW_ORDER);
    }
    return 1;
}

void HySprSceneNode::Draw(int32_t) {
    if (m_player != nullptr) m_player->DrawQuads(&matrix);
}

void HySprSceneNode::SetFrame(float frame) {
    if (m_player == nullptr) return;
    m_player->SetFrame(frame);
    m_player->Evaluate(false);
}

void HySprSceneNode::SetChannelFrame(int32_t, float frame) { SetFrame(frame); }

void HySprSceneNode::PlayAnimation(int32_t animation) {
    if (m_player == nullptr) return;
    m_player->QueueAnimation(animation);
    m_player->StartQueued();
}

float HySprSceneNode::GetFrameCount() {
    if (m_scene == nullptr) return 0.0f;
    const HySprAnimation* animation = m_scene->GetAnimation(0);
    return animation != nullptr ? float(animation->GetFrameCount()) : 0.0f;
}
