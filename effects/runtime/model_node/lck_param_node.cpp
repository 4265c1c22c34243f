/*
 * Stores the animation inputs of a renderer node: setters keep a frame per channel, a blend pair
 * and a texture index, which a drawing subclass reads back through the getters.
 */
#include "effects/runtime/model_node/lck_param_node.h"

#include "framework/core/object.h"

namespace {

bool ValidParamChannel(int32_t channel) { return channel >= 0 && channel < LCK_CHANNEL_COUNT; }

}  // namespace

LckParamNode::LckParamNode() { m_tag = PlMakeTag("SBPM"); }

LckParamNode::~LckParamNode() = default;

int32_t LckParamNode::SetResource(LckElement*) { return 0; }

void LckParamNode::Draw(int32_t) {}

// Moves channel 0 only; the morph and material frames stay where they were.
void LckParamNode::SetFrame(float frame) { channelFrame[0] = frame; }

void LckParamNode::SetChannelFrame(int32_t channel, float frame) {
    if (ValidParamChannel(channel)) channelFrame[channel] = frame;
}

float LckParamNode::GetChannelFrame(int32_t channel) {
    return ValidParamChannel(channel) ? channelFrame[channel] : 0.0f;
}

// Stored unchecked; the model node's draw handles values outside its texture list.
void LckParamNode::SetTextureIndex(int32_t index) { textureIndex = index; }

int32_t LckParamNode::GetTextureIndex() { return textureIndex; }

float LckParamNode::GetBlendValue() { return blendValue; }

float LckParamNode::GetBlendWeight() { return blendWeight; }

void LckParamNode::SetBlend(float value, float weight) {
    blendValue = value;
    blendWeight = weight;
}

void LckParamNode::Reserved32() {}
