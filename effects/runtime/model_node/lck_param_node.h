// The parameter node (tag "SBPM"): the frames, blend and texture index that
// modules drive on model-like renderer nodes. Draws nothing itself.
#pragma once

#include <cstdint>

#include "effects/base/node/lck_node.h"

// Channels of the frame operations: node, morph and material motion.
constexpr int32_t LCK_CHANNEL_COUNT = 3;

class LckParamNode : public LckNode {
public:
    LckParamNode();
    ~LckParamNode() override;

    int32_t SetResource(LckElement* resource) override;
    void Draw(int32_t pass) override;
    void SetFrame(float frame) override;
    // Channels outside 0..2 are ignored (the getter answers 0.0).
    void SetChannelFrame(int32_t channel, float frame) override;
    float GetChannelFrame(int32_t channel) override;
    void SetTextureIndex(int32_t index) override;
    int32_t GetTextureIndex() override;
    float GetBlendValue() override;
    float GetBlendWeight() override;
    void SetBlend(float value, float weight) override;
    void Reserved32() override;

    int32_t reserved[3] = {0, 0, 0};
    float channelFrame[LCK_CHANNEL_COUNT] = {0.0f, 0.0f, 0.0f};
    float blendValue = 0.0f;
    float blendWeight = 0.0f;
    int32_t reserved2 = 0;
    int32_t textureIndex = -1;
};
