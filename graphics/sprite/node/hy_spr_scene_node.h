// The effect runtime's 2-D scene node (node kind 4): binds a loaded scene,
// texture list and texture, and once all three are bound plays them with a
// quad player of its own, drawn in immediate mode at the node's matrix.
#pragma once

#include <cstdint>

#include "effects/base/node/lck_node.h"

class HySprQuadPlayer;
class HySprScene;
class LckSprTexList;

class HySprSceneNode : public LckNode {
public:
    HySprSceneNode() = default;
    ~HySprSceneNode() override;
    HySprSceneNode(const HySprSceneNode&) = delete;
    HySprSceneNode& operator=(const HySprSceneNode&) = delete;

    // The node factory of kind 4: null when the runtime heap is exhausted.
    static LckNode* Create();
    static uint32_t Kind();

    // By the resource's tag: "SCNE" the scene, "TEXC" the texture list (its
    // texture cleared), "TEX " the bound list's texture. The player is made
    // on the first bind that completes all three. 1.
    int32_t SetResource(LckElement* resource) override;
    void Draw(int32_t pass) override;
    // Sets the frame and evaluates.
    void SetFrame(float frame) override;
    void SetChannelFrame(int32_t channel, float frame) override;
    // Animation n selected (looping) with the frame at its end.
    void PlayAnimation(int32_t animation) override;
    // Frames of the scene's animation 0 (300 when stored as 0); 0 without a
    // scene.
    float GetFrameCount() override;

    HySprQuadPlayer* GetPlayer() const { return m_player; }
    HySprScene* GetScene() const { return m_scene; }
    LckSprTexList* GetTexList() const { return m_texList; }

private:
    HySprQuadPlayer* m_player = nullptr;  // owned
    LckSprTexList* m_texList = nullptr;
    HySprScene* m_scene = nullptr;
};
