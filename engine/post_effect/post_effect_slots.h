// The program slots' files, samplers and value uniforms with their initial
// values, shared between the post-effect manager's files.
#pragma once

#include <cstdint>

struct PostEffectManager;

// What a value uniform starts at: a constant, or a measure of the "Game"
// pass's screen (w x h).
enum class PeInit : uint8_t { Const, InvW, InvH, Inv8W, Inv8H, W, H };

struct PeValueDesc {
    const char* name;
    PeInit init;
    float value;  // PeInit::Const
};

struct PeSamplerDesc {
    const char* name;
    int32_t unit;
};

struct PeSlotDesc {
    const char* program;  // file stem; null for the copies
    const char* firstSampler;
    int32_t samplerCount;
    PeSamplerDesc samplers[2];
    int32_t valueCount;
    PeValueDesc values[12];
};

// Slots 0 to 11 (the copies take their description from slot 4 or 5).
constexpr int32_t PE_LOADED_SLOTS = 12;
const PeSlotDesc& PeSlotDescription(int32_t slot);
// The slot that a copy (12 to 17) copies: 4 or 5; the slot itself below 12.
int32_t PeSlotSource(int32_t slot);

// The render-pass side: targets and screens.
constexpr int32_t PE_SMALL = 256;
// Passes 5, 6, 7, 9, 10: 256 x 256; 8, 11: the layout size; with their
// screens and camera aspects. createTargets: also make the render textures.
void PeSetUpPasses(const PostEffectManager* m, int createTargets, int32_t first, int32_t last);
